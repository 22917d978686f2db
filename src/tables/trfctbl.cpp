// trfctbl.cpp — the traffic input tables.
#include "tables/trfctbl.h"

#include "nobject/prefer.h"
#include "resources/ids.h"

namespace vek {

namespace {
// Indexed by traffic entry type, so the order must follow FTrafficType. The users mask the index
// with 3, which keeps it inside the four names: 5 would read entry 1.
const char* const kEntryNames[] = {"LAeq1h Volumes", "LAeq1h Percentages", "Ldn", "Lden"};
}  // namespace

FTrafficInputTable::FTrafficInputTable(FRun& run, int16 trafficType, bool userDefined)
    : FInputTable(run, FRoadway::StaticClassInfo(), {"", "INPUT:", "", "TRFCTBL", 1}),
      trafficType_(trafficType),
      vehicles_(VehiclesOf(userDefined)) {}

std::string FTrafficInputTable::GetViewName() const {
    return std::string("Traffic Input Table, ") + kEntryNames[trafficType_ & 3] +
           (IsUserDefined() ? ", User-defined Vehicles" : ", VEK Vehicles");
}

std::string FTrafficInputTable::GetTableHeading() const {
    return std::string("TRAFFIC FOR ") + kEntryNames[trafficType_ & 3];
}

uint32 FTrafficInputTable::DialogOf(int16 trafficType) {
    switch (trafficType) {
        case kTrafficLeq:
            return kTrafficLeqTableDialog;
        case kTrafficLeqPercent:
            return kTrafficLeqPercentTableDialog;
        case kTrafficLdn:
            return kTrafficLdnTableDialog;
        case kTrafficLden:
            return kTrafficLdenTableDialog;
        default:
            return 0;
    }
}

// The lambda captures id by reference, so it may be called only while this method is running.
void FTrafficInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddPointRows(id, object, [&](PtObjectId point, int16 position) {
        return std::make_unique<FTrafficInputRow>(GetDatabase(), id, point, position, trafficType_,
                                                  vehicles_);
    });
}

// The columns and the loaded values depend on the type fixed at construction, so the table cannot
// switch to another type and closes instead. If the preferences cannot be had, it stays open.
FRunTableCore::FAfter FTrafficInputTable::PreferencesChanged() {
    PtHolder<FPreferences> preferences(GetRun().GetPreferences());
    if (preferences && preferences->trafficEntryType_ != trafficType_) return FAfter::kClose;
    return FAfter::kNothing;
}

// The search stops at the first row of the point, passing over rows that have no object. A row
// that is not resident has nothing on the grid to correct, so it is not marked stale and no
// refresh is asked for.
FRunTableCore::FAfter FTrafficInputTable::TrafficChanged(PtObjectId, PtObjectId point) {
    for (int32 i = 0; i < Rows().Count(); ++i) {
        FSpreadRow* row = Rows().At(i);
        if (row->GetObjectRef() == kNoObject || row->GetPointRef() != point) continue;
        if (!row->Is(kRowResident)) return FAfter::kNothing;
        row->Mark(kRowStale, true);
        return FAfter::kRefreshStale;
    }
    return FAfter::kNothing;
}

}  // namespace vek
