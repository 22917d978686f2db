// rcvrtbl.h — the receiver input table: one row per receiver with its position, dwelling units,
// height and the levels and criteria entered for it; then the receivers' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FReceiverInputTable : public FInputTable {
public:
    explicit FReceiverInputTable(FRun& run)
        : FInputTable(run, FReceiver::StaticClassInfo(),
                      {"Receiver Input Table", "INPUT:", "RECEIVERS", "RCVRTBL", 0}) {}
    const TableColumns* Columns() const override { return &ReceiverColumns(); }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
