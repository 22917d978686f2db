// rcvatbl.cpp — the receiver adjustment factor table.
#include "tables/rcvatbl.h"

namespace vek {

// Turns a receiver's roadway adjustments into table rows and writes their cells. AddRows walks the
// adjustments and inserts rows that keep object ids, not objects; WriteCells loads the objects
// again when a row is written. The row's position links the two: a kFirstPoint row shows the
// receiver's own cells, and later rows leave them empty. Factors are divided by 100 for display,
// so a stored 150 is written as 1.5.
void FReceiverAdjustmentInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldAdjustment;
    bool failed = false;
    FReceiver* receiver = nullptr;
    if (GetPosition() == kFirstPoint) {
        receiver = LoadRowObjectAs<FReceiver>(GetDatabase(), GetObjectRef(), held, GetModuleName(),
                                              __LINE__, failed);
        if (!receiver) return;
    }
    // A row of the default factor alone carries kNoObject here, so a null adjustment without the
    // failed flag is a normal case and just leaves its cells empty.
    auto* adjustment = LoadRowObjectAs<FRoadAdjustment>(GetDatabase(), adjustment_, heldAdjustment,
                                                        GetModuleName(), __LINE__, failed);
    if (failed) return;
    FColumnCells cells(out, AdjustmentColumns());
    PutObjectName(cells, receiver);
    if (receiver)
        cells.Int(receiver->sequenceNumber_).Number(receiver->adjustment_ / 100.0);
    else
        cells.Empty().Empty();
    FRoadway* roadway = adjustment ? adjustment->GetRoadway() : nullptr;
    FRoadPoint* point = adjustment ? adjustment->GetRoadPoint() : nullptr;
    PutObjectName(cells, roadway);
    PutObjectName(cells, point);
    if (point)
        cells.Int(point->number_);
    else
        cells.Empty();
    if (adjustment)
        cells.Number(adjustment->adjustment_ / 100.0);
    else
        cells.Empty();
}

void FReceiverAdjustmentInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, AdjustmentColumns());
}

void FReceiverAdjustmentTable::AddRows(PtObjectId id, FPolylineObject& object) {
    auto* receiver = dynamic_cast<FReceiver*>(&object);
    if (!receiver) return;
    // Doubles as the sign that no row has been inserted yet, since it changes only after an
    // insert. If the first adjustment is skipped and two complete ones follow, those two get
    // kFirstPoint and kInnerPoint, so the receiver's name still appears.
    int16 position = kFirstPoint;
    for (long i = 0; i < receiver->adjustments_.GetNum(); ++i) {
        FRoadAdjustment* adjustment = nullptr;
        const int16 st = receiver->adjustments_.Get(adjustment, i, PtSTART);
        if (st != PtOK) {
            if (st != PtErrEndOfSet) ReportError(st, __LINE__);
            break;
        }
        PtHolder<FRoadAdjustment> held(adjustment);
        // An adjustment that names no segment is not listed.
        if (!adjustment->GetRoadway() || !adjustment->GetRoadPoint()) continue;
        InsertData(std::make_unique<FReceiverAdjustmentInputRow>(GetDatabase(), id,
                                                                 adjustment->GetId(), position));
        position = kInnerPoint;
    }
    // A receiver with no complete adjustment shows its default factor, when it has one.
    if (position == kFirstPoint && receiver->adjustment_ != 0)
        InsertData(std::make_unique<FReceiverAdjustmentInputRow>(GetDatabase(), id, kNoObject,
                                                                 kFirstPoint));
}

}  // namespace vek
