// trfctbl.h — the traffic input tables: the traffic of every roadway segment, point by point, in
// one traffic entry type (hourly volumes, hourly percentages, Ldn, Lden), for the standard or for
// the user-defined vehicles. A table closes when the run's entry type changes to another one.
#pragma once
#include "tables/inputtbl.h"
#include "tables/trfcrows.h"

namespace vek {

class FTrafficInputTable : public FInputTable {
public:
    FTrafficInputTable(FRun& run, int16 trafficType, bool userDefined);

    std::string GetViewName() const override;
    std::string GetTableHeading() const override;
    const TableColumns* Columns() const override { return &TrafficColumns(trafficType_); }
    int16 GetHeaderValue(char digit) const override { return vehicles_.VehicleOfCode(digit); }
    int16 GetTrafficType() const { return trafficType_; }
    bool IsUserDefined() const { return vehicles_.IsUserDefined(); }
    int16 SlotOfVehicle(int16 type) const { return vehicles_.SlotOfVehicle(type); }
    // Another entry type in the run's settings closes the table.
    FAfter PreferencesChanged() override;
    // The row of the point is written again when the grid holds it.
    FAfter TrafficChanged(PtObjectId roadway, PtObjectId point) override;

    // The dialog template of a traffic entry type's tables (0 for none).
    static uint32 DialogOf(int16 trafficType);

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;

private:
    int16 trafficType_;
    const FVehicleInterface& vehicles_;
};

template <int16 Type, bool User>
class FTrafficTableOf : public FTrafficInputTable {
public:
    explicit FTrafficTableOf(FRun& run) : FTrafficInputTable(run, Type, User) {}
};
using FPredefinedLEQTrafficInputTable = FTrafficTableOf<kTrafficLeq, false>;
using FUserDefinedLEQTrafficInputTable = FTrafficTableOf<kTrafficLeq, true>;
using FPredefinedLEQPTrafficInputTable = FTrafficTableOf<kTrafficLeqPercent, false>;
using FUserDefinedLEQPTrafficInputTable = FTrafficTableOf<kTrafficLeqPercent, true>;
using FPredefinedLDNTrafficInputTable = FTrafficTableOf<kTrafficLdn, false>;
using FUserDefinedLDNTrafficInputTable = FTrafficTableOf<kTrafficLdn, true>;
using FPredefinedCNELTrafficInputTable = FTrafficTableOf<kTrafficLden, false>;
using FUserDefinedCNELTrafficInputTable = FTrafficTableOf<kTrafficLden, true>;

}  // namespace vek
