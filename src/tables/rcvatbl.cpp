// rcvatbl.cpp — the receiver adjustment factor table.
#include "tables/rcvatbl.h"

namespace vek {

void FReceiverAdjustmentInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldAdjustment;
    bool failed = false;
    FReceiver* receiver = nullptr;
    if (GetPosition() == kFirstPoint) {
        receiver = LoadRowObjectAs<FReceiver>(GetDatabase(), GetObjectRef(), held, GetModuleName(),
                                              __LINE__, failed);
        if (!receiver) return;
    }
    auto* adjustment = LoadRowObjectAs<FRoadAdjustment>(GetDatabase(), adjustment_, heldAdjustment,
                                                        GetModuleName(), __LINE__, failed);
    if (failed) return;
    out.SetPrecision(1);
    PutObjectName(out, receiver);
    if (receiver) out.Int(receiver->sequenceNumber_).PadCell();
    out.EndCell();
    if (receiver) out.Float(receiver->adjustment_ / 100.0).PadCell();
    out.EndCell();
    FRoadway* roadway = adjustment ? adjustment->GetRoadway() : nullptr;
    FRoadPoint* point = adjustment ? adjustment->GetRoadPoint() : nullptr;
    PutObjectName(out, roadway);
    PutObjectName(out, point);
    if (point) out.Int(point->number_).PadCell();
    out.EndCell();
    if (adjustment) out.Float(adjustment->adjustment_ / 100.0).PadCell();
    out.EndRow();
}

void FReceiverAdjustmentInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 7; ++c) grid.SetCellNumeric(c, row, c != 4 && c != 5);
}

void FReceiverAdjustmentTable::AddRows(PtObjectId id, FPolylineObject& object) {
    auto* receiver = dynamic_cast<FReceiver*>(&object);
    if (!receiver) return;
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
