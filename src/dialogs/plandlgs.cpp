#include "dialogs/plandlgs.h"

#include "dialogs/barrrdlg.h"
#include "dialogs/recvrdlg.h"
#include "dialogs/zpuckdlg.h"
#include "views/planview.h"

namespace vek {

void InstallPlanViewDialogs() {
    FPlanViewTargets targets = PlanViewTargets();
    targets.runZPuckDialog = [](TWindow* parent, Float32Converter& value, FZORDocument& run) {
        FZPuckDialog dialog(parent, value, &run);
        return dialog.Execute();
    };
    targets.shieldSegments = [](TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                                const FScreenEntityList& selection, FZORDocument& run) {
        return AddShieldedRoadsToSelectedBarriers(window, list, selection, run);
    };
    targets.adjustSegments = [](TWindow* window, FRoadAdjustmentOnDemandLSet& list, double factor,
                                const FScreenEntityList& selection, FZORDocument& run) {
        return AddRoadAdjustmentsToSelectedReceivers(window, list, factor, selection, run);
    };
    SetPlanViewTargets(std::move(targets));
}

}  // namespace vek
