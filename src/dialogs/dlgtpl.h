// dlgtpl.h — the input dialogs as view kinds of the run: one document template
// per dialog kind, the openers that bring an open dialog of a kind to the
// front or create one, and the menu commands that call them.
#pragma once
#include <memory>

#include "document/zordoc.h"
#include "platform/core/types.h"
#include "platform/docview/docview.h"

namespace vek {

class FCommandRegistry;
class FZORDocument;
class TDocManager;
class TView;

// The document template of an input dialog kind (or a parallel-barrier member's dialog), under
// the dialog's view name; hidden, since the dialogs open from menus and buttons only.
template <class Dialog>
void AddInputDialogTemplate(TDocManager& manager) {
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, Dialog>>(
        Dialog::StaticName(), "*", "", "RUN", dtAutoDelete | dtHidden));
}

// Registers the template of every input dialog kind that exists.
void RegisterDialogTemplates(TDocManager& manager);
// The open dialog with that view name brought to the front, else a new one made through the
// template of that name; none when there is no such template.
TView* ShowInputDialog(FZORDocument& document, const char* viewName);
// A further dialog of the view name's template, also when one is open.
TView* CreateInputDialog(FZORDocument& document, const char* viewName);
// The menu commands that open the input dialogs and the settings dialogs.
void RegisterDialogCommands(FCommandRegistry& registry);
// Lets the graphic views open the input dialog of an object kind (their Input menu).
void InstallInputDialogs();
// The view name of the input dialog of an object kind (the kind index the objects and
// notifications carry: 0 receivers, 1 roadways ... 7 contour zones); none for another kind.
const char* InputDialogNameOfKind(int16 kind);

}  // namespace vek
