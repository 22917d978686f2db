// rcvrtbl.h — the receiver input table: one row per receiver with its position, dwelling units,
// height and the levels and criteria entered for it; then the receivers' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FReceiverInputRow : public FObjectPointRow {
public:
    FReceiverInputRow(PtBase* db, PtObjectId receiver, PtObjectId point)
        : FObjectPointRow(db, "RCVRTBL", receiver, point, kFirstPoint) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FReceiverInputTable : public FInputTable {
public:
    explicit FReceiverInputTable(FRun& run)
        : FInputTable(run, FReceiver::StaticClassInfo(), 0, "RCVRTBL") {}
    static const char* StaticName() { return "Receiver Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "RECEIVERS"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
