#include "nobject/frun.h"

#include "nobject/prefer.h"
#include "nobject/storegroup.h"
#include "nobject/trafic.h"
#include "platform/db/dberror.h"
#include "platform/db/ptset.h"

namespace vek {
namespace {

constexpr const char* kModule = "FRUN";

}  // namespace

PtHolder<FPreferences> FRun::GetPreferences() { return PtHolder<FPreferences>(LoadPreferences()); }

bool MakeRunRecords(FRun& run) {
    PtBase* db = run.GetDatabase();
    if (!db) return false;
    if (PtAllSet<FPreferences>(db).GetNum() > 0 && PtAllSet<FEmission>(db).GetNum() > 0)
        return true;
    // Outside the run's transaction each of their stores would go in on its own, and a
    // failure part-way would leave the run with one and not the other.
    FStoreGroup group(db);
    if (const int16 st = group.Status(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return false;
    }
    {
        PtHolder<FPreferences> preferences(run.GetPreferences());
        PtHolder<FEmission> emission(preferences ? run.GetEmission() : nullptr);
        if (!emission) return false;  // the failure was told where it happened
    }
    if (const int16 st = group.Commit(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return false;
    }
    return true;
}

}  // namespace vek
