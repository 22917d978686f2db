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
// Enabled while a plan view of the run is active.
bool PlanViewOfRunActive(FRun& run) {
    const FPlanView* view = PlanViewOnCommandRoute();
    return view && static_cast<const FRun*>(&view->GetZORDocument()) == &run;
}

int AskAdjustmentFactor(TWindow* parent, double& factor) {
    FSetAdjustmentFactorDialog dialog(parent);
    const int answer = dialog.Execute();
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
        [](TWindow*, FRun&) {
            if (FPlanView* view = PlanViewOnCommandRoute())
                view->CmShieldedRoadways(AddShieldedRoadsToSelectedBarriers);
        },
        PlanViewOfRunActive);
    registry.Register(
        kCmAdjustmentFactors,
        [](TWindow*, FRun&) {
            if (FPlanView* view = PlanViewOnCommandRoute())
                view->CmAdjustmentFactors(AskAdjustmentFactor, AdjustSegments);
        },
        PlanViewOfRunActive);
}

}  // namespace vek
