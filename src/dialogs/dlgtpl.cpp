#include "dialogs/dlgtpl.h"

#include <iterator>

#include "dialogs/elevdlg.h"
#include "nobject/commands.h"
#include "resources/ids.h"
#include "views/fobjview.h"
#include "views/viewnames.h"
#include "views/viewtpl.h"

namespace vek {

namespace {
constexpr long kTemplateFlags = dtAutoDelete | dtHidden;

TDocTemplate* FindTemplate(TDocManager* manager, const char* description) {
    if (!manager) return nullptr;
    for (const auto& tpl : manager->Templates())
        if (tpl->GetDescription() == description) return tpl.get();
    return nullptr;
}

template <class Dialog>
void RegisterOpener(FCommandRegistry& registry, uint32 command) {
    registry.Register(command, [](TWindow*, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run))
            ShowInputDialog(*document, Dialog::StaticName());
    });
}
}  // namespace

void RegisterDialogTemplates(TDocManager& manager) {
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FElevationLineDialog>>(
        FElevationLineDialog::StaticName(), "*", "", "RUN", kTemplateFlags));
}

TView* ShowInputDialog(FZORDocument& document, const char* viewName) {
    TDocTemplate* tpl = FindTemplate(document.GetDocManager(), viewName);
    return tpl ? ShowOrCreateView(document, *tpl, viewName) : nullptr;
}

void RegisterDialogCommands(FCommandRegistry& registry) {
    RegisterOpener<FElevationLineDialog>(registry, kCmInputTerrainLines);
}

void InstallInputDialogs() {
    SetInputDialogOpener([](FZORDocument& document, int16 kind) -> FZORView* {
        constexpr int16 kinds = static_cast<int16>(std::size(kInputDialogNames));
        if (kind < 0 || kind >= kinds) return nullptr;
        return dynamic_cast<FZORView*>(ShowInputDialog(document, kInputDialogNames[kind]));
    });
}

}  // namespace vek
