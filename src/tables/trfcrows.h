// trfcrows.h — the rows of the traffic input tables: one per roadway point, with the roadway's
// name on its first point, the point's name and number, and on every point but the last the
// traffic of the segment that starts there in the table's traffic entry type: the total hourly
// volume or the average daily traffic first (percentage, Ldn and Lden tables), then one group
// of values per vehicle type.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

// Traffic entry types.
enum FTrafficType : int16 {
    kTrafficLeq = 0,
    kTrafficLeqPercent = 1,
    kTrafficLdn = 2,
    kTrafficLden = 3
};

// The vehicle types of a table's five column groups.
class FVehicleInterface {
public:
    virtual ~FVehicleInterface() = default;
    // The vehicle type of a header's "%v" digit (9 for none).
    virtual int16 VehicleOfCode(char code) const = 0;
    // The column group (0 to 4) of a vehicle type, or -1.
    virtual int16 SlotOfVehicle(int16 type) const = 0;
    virtual bool IsUserDefined() const = 0;
};

// Automobiles, medium and heavy trucks, buses and motorcycles.
class FPredefinedVehicleInterface : public FVehicleInterface {
public:
    int16 VehicleOfCode(char code) const override;
    int16 SlotOfVehicle(int16 type) const override;
    bool IsUserDefined() const override { return false; }
};

// User vehicles 1 to 4; the fifth group stays empty.
class FUserDefinedVehicleInterface : public FVehicleInterface {
public:
    int16 VehicleOfCode(char code) const override;
    int16 SlotOfVehicle(int16 type) const override;
    bool IsUserDefined() const override { return true; }
};

const FVehicleInterface& VehiclesOf(bool userDefined);

// The values of one vehicle type in one row; built afresh for every row written.
struct BaseVehicleInfo {
    bool valid = false;
    int32 values[3] = {};  // volume, or the one to three percentages
    double speed = 0;      // in the stream's units
    int16 count = 0;       // how many values
    // Takes the family's values of the flow, the speed in the given units.
    void Load(int16 trafficType, const FVehicleFlowStruct& flow, int16 units);
};

class FTrafficInputRow : public FObjectPointRow {
public:
    FTrafficInputRow(PtBase* db, PtObjectId roadway, PtObjectId point, int16 position,
                     int16 trafficType, const FVehicleInterface& vehicles)
        : FObjectPointRow(db, "TRFCTBL", roadway, point, position),
          trafficType_(trafficType),
          vehicles_(vehicles) {}
    int16 GetTrafficType() const { return trafficType_; }
    int16 SlotOfVehicle(int16 type) const { return vehicles_.SlotOfVehicle(type); }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    // The groups and the total from the point's traffic; false when the row is to write nothing.
    bool Collect(const FRoadPoint& point, int16 units, BaseVehicleInfo (&infos)[5], bool& haveTotal,
                 int32& total) const;

    int16 trafficType_;
    const FVehicleInterface& vehicles_;
};

}  // namespace vek
