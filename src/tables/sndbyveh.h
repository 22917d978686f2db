// sndbyveh.h — the diagnosis by vehicle type: for each receiver with results its total level
// and the partial level of each vehicle type the run lists. A design only chooses the
// receivers; the levels are always those at the barriers' input heights.
#pragma once
#include "tables/dsgntbl.h"

namespace vek {

class FResultsByVehicleRow : public FObjectDataRow {
public:
    // valid false: the receiver's results cannot be shown. total: only on the receiver's first
    // row (continuation false).
    FResultsByVehicleRow(PtBase* db, PtObjectId receiver, PtObjectId point, int16 vehicleType,
                         bool continuation, bool valid, double partialLevel, double totalLevel)
        : FObjectDataRow(db, receiver, point),
          vehicleType_(vehicleType),
          continuation_(continuation),
          valid_(valid),
          partial_(partialLevel),
          total_(totalLevel) {}

    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

    int16 VehicleType() const { return vehicleType_; }
    double PartialLevel() const { return partial_; }
    double TotalLevel() const { return total_; }

private:
    int16 vehicleType_;
    bool continuation_;
    bool valid_;
    double partial_, total_;
};

class FSoundResultsByVehicleTable : public FDiagnosisTable {
public:
    const TableColumns* Columns() const override { return &DiagnosisByVehicleColumns(); }
    FSoundResultsByVehicleTable(FRun& run, FBarrierDesign* design)
        : FDiagnosisTable(run, design,
                          {"Diagnosis by Vehicle Type",
                           "RESULTS:", "SOUND-LEVEL DIAGNOSIS BY VEHICLE TYPE", "SNDBYVEH", 0, 3}) {
    }
    // The levels are those at input heights, with a design or without.
    bool ShowsPerturbedHeights() const override { return false; }

    void FillRows() override;
    void AddObjectRows(PtObjectId receiver, bool created) override;

    int16 GetVehicleMask() const { return mask_; }

private:
    int16 mask_ = 0x1f;
};

}  // namespace vek
