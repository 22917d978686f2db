// plandlgs.h — the plan view's commands whose work lies with the input dialogs: the
// shielding and adjustment lists filled from the plan selection, with the adjustment-factor
// question.
#pragma once

namespace vek {

class FCommandRegistry;

// Registers Specify Shielded Roadways (287) and Adjustment Factors (300), carried out on the
// plan view the command route starts in and enabled while there is one.
void RegisterPlanViewCommands(FCommandRegistry& registry);

}  // namespace vek
