/*
 * Ties the input dialogs to the document manager, the menu and the graphic views, with a dialog's
 * view name as the key. Registration adds one template under the name a dialog class returns; the
 * openers later find that template by name and either show an open dialog or create one through
 * it. The templates must therefore be added before an opener runs: a name without a template opens
 * nothing and gives null.
 */
#include "dialogs/dlgtpl.h"

#include <iterator>

#include "dialogs/barrrdlg.h"
#include "dialogs/bldngdlg.h"
#include "dialogs/contdlg.h"
#include "dialogs/elevdlg.h"
#include "dialogs/recvrdlg.h"
#include "dialogs/grndzdlg.h"
#include "dialogs/prefbase.h"
#include "dialogs/emisdlg.h"
#include "dialogs/rodwydlg.h"
#include "dialogs/treedilg.h"
#include "dialogs/trfctdlg.h"
#include "nobject/commands.h"
#include "resources/ids.h"
#include "views/fobjview.h"
#include "views/viewnames.h"
#include "views/viewtpl.h"

namespace vek {

namespace {
template <class Dialog>
void RegisterOpener(FCommandRegistry& registry, uint32 command) {
    // The lambda needs no captures, because Dialog settles the view name at compile time. A run
    // that is not an FZORDocument leaves the command without effect.
    registry.Register(command, [](TWindow*, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run))
            ShowInputDialog(*document, Dialog::StaticName());
    });
}
}  // namespace

void RegisterDialogTemplates(TDocManager& manager) {
    AddInputDialogTemplate<FElevationLineDialog>(manager);
    AddInputDialogTemplate<FRoadwayDialog>(manager);
    AddInputDialogTemplate<FBarrierDialog>(manager);
    AddInputDialogTemplate<FTreeDialog>(manager);
    AddInputDialogTemplate<FBuildingDialog>(manager);
    AddInputDialogTemplate<FReceiverDialog>(manager);
    AddInputDialogTemplate<FGroundZoneDialog>(manager);
    AddInputDialogTemplate<FContourZoneDialog>(manager);
    AddInputDialogTemplate<FTrafficDialog>(manager);
    AddInputDialogTemplate<FEmissionDialog>(manager);
}

TView* ShowInputDialog(FZORDocument& document, const char* viewName) {
    TDocTemplate* tpl = FindViewTemplate(document.GetDocManager(), viewName);
    return tpl ? ShowOrCreateView(document, *tpl, viewName) : nullptr;
}

TView* CreateInputDialog(FZORDocument& document, const char* viewName) {
    TDocTemplate* tpl = FindViewTemplate(document.GetDocManager(), viewName);
    // The null in place of the view name is what sets this apart from ShowInputDialog: no open
    // dialog is matched, so a new one is made.
    return tpl ? ShowOrCreateView(document, *tpl, nullptr) : nullptr;
}

void RegisterDialogCommands(FCommandRegistry& registry) {
    RegisterOpener<FElevationLineDialog>(registry, kCmInputTerrainLines);
    RegisterOpener<FRoadwayDialog>(registry, kCmInputRoadways);
    RegisterOpener<FBarrierDialog>(registry, kCmInputBarriers);
    RegisterOpener<FTreeDialog>(registry, kCmInputTreeZones);
    RegisterOpener<FBuildingDialog>(registry, kCmInputBuildingRows);
    RegisterOpener<FReceiverDialog>(registry, kCmInputReceivers);
    RegisterOpener<FGroundZoneDialog>(registry, kCmInputGroundZones);
    RegisterOpener<FContourZoneDialog>(registry, kCmInputContourZones);
    RegisterPreferencesCommands(registry);
    RegisterOpener<FEmissionDialog>(registry, kCmUserVehicles);
    // Every Go To The Traffic Choice Dialog opens another traffic dialog.
    registry.Register(kCmInputTraffic, [](TWindow*, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run)) OpenTrafficDialog(*document);
    });
}

const char* InputDialogNameOfKind(int16 kind) {
    // In the order of the kind indices, which is not the order of the names' table.
    static const char* const names[] = {
        kInputDialogNames[1], kInputDialogNames[7], kInputDialogNames[0], kInputDialogNames[2],
        kInputDialogNames[4], kInputDialogNames[5], kInputDialogNames[3], kInputDialogNames[6]};
    constexpr int16 kinds = static_cast<int16>(std::size(names));
    // The eight names make kinds 0 to 7 valid. Kind 0 takes entry 1 of kInputDialogNames and kind
    // 7 entry 6, while 8 or a negative kind, such as the -1 of the user vehicle dialog, gives
    // null.
    return kind >= 0 && kind < kinds ? names[kind] : nullptr;
}

void InstallInputDialogs() {
    SetInputDialogOpener([](FZORDocument& document, int16 kind) -> FZORView* {
        const char* name = InputDialogNameOfKind(kind);
        // Null reaches the graphic view in three cases: the kind has no name, the name has no
        // template, or the view made is not an FZORView.
        return name ? dynamic_cast<FZORView*>(ShowInputDialog(document, name)) : nullptr;
    });
}

}  // namespace vek
