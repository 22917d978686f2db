// rcvrtbl.h — the receiver input table: one row per receiver with its position, dwelling units,
// height and the levels and criteria entered for it; then the receivers' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

// Every row is a receiver's first: the receiver's cells are on each.
class FReceiverInputRow : public FObjectPointRowOf<FReceiver> {
public:
    FReceiverInputRow(PtBase* db, const char* module, PtObjectId receiver, PtObjectId point)
        : FObjectPointRowOf(db, module, receiver, point, kFirstPoint) {}
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FReceiver* receiver, const FPoint& point) override;
};

class FReceiverInputTable : public FInputTable {
public:
    explicit FReceiverInputTable(FRun& run)
        : FInputTable(run, FReceiver::StaticClassInfo(),
                      {"Receiver Input Table", "INPUT:", "RECEIVERS", "RCVRTBL", 0}) {}

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
