// plandlgs.h — what the plan view's commands take from the input dialogs: the puck's z
// entry and the filling of shielding and adjustment lists from the plan selection.
#pragma once

namespace vek {

// Installs them into the plan view's targets (the program's start does this once).
void InstallPlanViewDialogs();

}  // namespace vek
