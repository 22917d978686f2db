// rcvatbl.h — the receiver adjustment factor table: receiver by receiver, the default adjustment
// factor and the adjustment factors it applies to single roadway segments. One section, no notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FReceiverAdjustmentInputRow : public FObjectPointRow {
public:
    // adjustment: the receiver's roadway adjustment, or none for a row of the default alone.
    FReceiverAdjustmentInputRow(PtBase* db, PtObjectId receiver, PtObjectId adjustment,
                                int16 position)
        : FObjectPointRow(db, "RCVATBL", receiver, kNoObject, position), adjustment_(adjustment) {}
    PtObjectId GetAdjustmentRef() const { return adjustment_; }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    PtObjectId adjustment_;
};

class FReceiverAdjustmentTable : public FInputTable {
public:
    explicit FReceiverAdjustmentTable(FRun& run)
        : FInputTable(run, FReceiver::StaticClassInfo(),
                      {"Receiver Adjustment Factors Input Table",
                       "INPUT:", "RECEIVER ADJUSTMENT FACTORS", "RCVATBL", 0}) {}
    const TableColumns* Columns() const override { return &AdjustmentColumns(); }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
