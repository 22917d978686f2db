// rcvrtbl.cpp — the receiver input table.
#include "tables/rcvrtbl.h"

namespace vek {

namespace {
void WriteReceiverRow(tablestream& out, const FReceiver* receiver, const FPoint& point, int16) {
    const int16 units = out.GetUnits();
    out.PadCell().PutName(receiver->name_.str());
    out.EndCell();
    out.Int(receiver->sequenceNumber_).PadCell().EndCell();
    out.Int(receiver->dwellingUnits_).PadCell().EndCell();
    FObjectPointRow::PutCoordinateCells(out, point, true);
    out.EndCell();
    out.Float(receiver->height_.Shown(units)).PadCell().EndCell();
    out.SetPrecision(0);
    out.Float(receiver->existingLevel_).PadCell().EndCell();
    out.Float(receiver->impactCriteria_).PadCell().EndCell();
    out.Float(receiver->substantialIncrease_).PadCell().EndCell();
    out.Float(receiver->noiseReductionGoal_).PadCell();
    out.EndRow();
}
}  // namespace

// Every row is a receiver's first: the receiver's cells are on each.
void FReceiverInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddNoteRow(id, object);
    for (PtObjectId point : PointIds(object))
        InsertData(std::make_unique<FPointRowOf<FReceiver>>(
            GetDatabase(), GetModuleName(), id, point, kFirstPoint,
            FPointRowKind<FReceiver>{
                .write = WriteReceiverRow, .firstNumeric = 2, .lastNumeric = 11}));
}

}  // namespace vek
