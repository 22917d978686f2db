#include "nobject/frun.h"

#include "nobject/prefer.h"

namespace vek {

PtHolder<FPreferences> FRun::GetPreferences() { return PtHolder<FPreferences>(LoadPreferences()); }

}  // namespace vek
