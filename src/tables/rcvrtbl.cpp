// rcvrtbl.cpp — the receiver input table.
#include "tables/rcvrtbl.h"

namespace vek {

namespace {
void WriteReceiverRow(FColumnCells& cells, const FReceiver* receiver, const FPoint& point, int16) {
    const int16 units = cells.GetUnits();
    cells.Text(receiver->name_.str());
    cells.Int(receiver->sequenceNumber_).Int(receiver->dwellingUnits_);
    FObjectPointRow::PutCoordinateCells(cells, point, true);
    cells.Number(receiver->height_.Shown(units));
    cells.Number(receiver->existingLevel_).Number(receiver->impactCriteria_);
    cells.Number(receiver->substantialIncrease_).Number(receiver->noiseReductionGoal_);
}
}  // namespace

// Every row is a receiver's first: the receiver's cells are on each.
void FReceiverInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddNoteRow(id, object);
    for (PtObjectId point : PointIds(object))
        InsertData(std::make_unique<FPointRowOf<FReceiver>>(
            GetDatabase(), GetModuleName(), id, point, kFirstPoint,
            FPointRowKind<FReceiver>{.write = WriteReceiverRow, .columns = &ReceiverColumns()}));
}

}  // namespace vek
