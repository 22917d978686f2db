/*
 * Connects two plan view commands to the input dialogs' work. Each handler finds the plan view it
 * was started from and hands it functions to call: one that fills the list, and for adjustment
 * factors also one that asks for the factor. The view thus needs no knowledge of the dialogs.
 */
#include "dialogs/plandlgs.h"

#include "dialogs/barrrdlg.h"
#include "dialogs/editdlgs.h"
#include "dialogs/recvrdlg.h"
#include "document/zordoc.h"
#include "nobject/commands.h"
#include "platform/core/messagebox.h"
#include "resources/ids.h"
#include "views/planview.h"

namespace vek {

namespace {
// Enabled from a plan view of the run.
bool FromPlanViewOfRun(TWindow* source, FRun& run) {
    // A null source or another kind of window fails the cast and disables the command. The
    // document is converted to FRun before the addresses are compared, so both pointers have the
    // same type.
    const auto* view = dynamic_cast<const FPlanView*>(source);
    return view && static_cast<const FRun*>(&view->GetZORDocument()) == &run;
}

int AskAdjustmentFactor(TWindow* parent, double& factor) {
    FSetAdjustmentFactorDialog dialog(parent);
    const int answer = dialog.Execute();
    // The caller's factor changes only on IDOK.
    if (answer == IDOK) factor = dialog.GetFactor();
    return answer;
}

bool AdjustSegments(TWindow* window, FRoadAdjustmentOnDemandLSet& list, double factor,
                    const FScreenEntityList& selection, FZORDocument& run) {
    return AddRoadAdjustmentsToSelectedReceivers(window, list, factor, selection, run);
}
}  // namespace

void RegisterPlanViewCommands(FCommandRegistry& registry) {
    registry.Register(
        kCmStructureBarriers,
        [](TWindow* source, FRun&) {
            if (auto* view = dynamic_cast<FPlanView*>(source))
                view->CmShieldedRoadways(AddShieldedRoadsToSelectedBarriers);
        },
        FromPlanViewOfRun);
    registry.Register(
        kCmAdjustmentFactors,
        [](TWindow* source, FRun&) {
            if (auto* view = dynamic_cast<FPlanView*>(source))
                view->CmAdjustmentFactors(AskAdjustmentFactor, AdjustSegments);
        },
        FromPlanViewOfRun);
}

}  // namespace vek
