// runtable.cpp — the run's side of every table.
#include "tables/runtable.h"

#include "nobject/prefer.h"
#include "platform/db/dberror.h"

namespace vek {

// Gives tables access to their run: its identity from the preferences, the ids of its objects, and
// error reports under the table's module name. Without preferences the identity call answers false
// and leaves the output untouched.
bool FRunTableCore::GetRunIdentity(RunIdentity& out) const {
    PtHolder<FPreferences> preferences(run_.GetPreferences());
    if (!preferences) return false;
    out.organization = preferences->organization_.str();
    out.analyst = preferences->analyst_.str();
    out.project = preferences->project_.str();
    out.runTitle = preferences->runTitle_.str();
    out.trafficEntryType = preferences->trafficEntryType_;
    out.temperatureF = preferences->temperature_.Value();
    out.relativeHumidity = preferences->relativeHumidity_;
    return true;
}

void FRunTableCore::ReportError(int16 status, int line) const {
    ReportDBError(nullptr, status, GetModuleName(), line);
}

std::vector<PtObjectId> FRunTableCore::RunIds(const PtClassInfo& cls) const {
    std::vector<PtObjectId> ids;
    PtBase* db = GetDatabase();
    if (!db) return ids;
    if (const int16 st = db->ListIds(cls, ids); st != PtOK) {
        ReportError(st, __LINE__);
        // A failed listing may have filled part of the vector; clearing it means callers get a
        // whole list or an empty one.
        ids.clear();
    }
    return ids;
}

}  // namespace vek
