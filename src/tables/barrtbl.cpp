// barrtbl.cpp — the barrier input table.
#include "tables/barrtbl.h"

#include <cstdio>

namespace vek {

namespace {
void WriteBarrierRow(tablestream& out, const FBarrier* barrier, const FBarrierPoint& point,
                     int16 position) {
    const int16 units = out.GetUnits();
    const bool first = barrier != nullptr;
    const bool wall = first && barrier->barrierType_ == kBarrierWall;
    const bool berm = first && barrier->barrierType_ == kBarrierBerm;
    PutObjectName(out, barrier);
    if (wall || berm) out.PutChar(wall ? 'W' : 'B');
    out.EndCell();
    out.SetPrecision(2);
    if (first) out.Float(barrier->minimumHeight_.Shown(units)).PadCell();
    out.EndCell();
    if (first) out.Float(barrier->maximumHeight_.Shown(units)).PadCell();
    out.EndCell();
    if (wall) out.Float(barrier->wallCost_.Shown(units)).PadCell();
    out.EndCell();
    if (berm) out.Float(barrier->bermCost_.Shown(units)).PadCell();
    out.EndCell();
    out.SetPrecision(1);
    if (berm) out.Float(barrier->bermTopWidth_.Shown(units)).PadCell();
    out.EndCell();
    if (berm) {
        char runRise[96];
        std::snprintf(runRise, sizeof runRise, "%.1f:%.1f", double(barrier->bermRun_),
                      double(barrier->bermRise_));
        out.PadCell().PutText(runRise);
    }
    out.EndCell();
    out.SetPrecision(2);
    if (first) out.Float(barrier->additionalCost_.Shown(units)).PadCell();
    out.EndCell();
    out.EndCell();
    FObjectPointRow::PutNamedPointCells(out, point);
    out.Float(point.height_.Shown(units)).PadCell();
    // The last point starts no segment: its row ends with its height.
    if (position != kLastPoint) {
        out.EndCell();
        out.Float(point.increment_.Shown(units)).PadCell().EndCell();
        out.Int(point.stepsUp_).PadCell().EndCell();
        out.Int(point.stepsDown_).PadCell().EndCell();
        out.PutChar(tablestream::YesMark(point.onStructure_ != 0));
        out.EndCell();
        out.PutChar(tablestream::YesMark(point.importantReflections_ != 0));
    }
    out.EndRow();
}

void FormatBarrierRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 19; ++c) grid.SetCellNumeric(c, row, c != 11);
    for (int32 c : {2, 20, 21}) grid.SetCellCentred(c, row);  // the type letter and the Y marks
}
}  // namespace

FBarrierInputTable::FBarrierInputTable(FRun& run)
    : FPointInputTable(run, {"Barrier Input Table", "INPUT:", "BARRIERS", "BARRTBL", 2},
                       {.write = WriteBarrierRow, .format = FormatBarrierRow}) {}

}  // namespace vek
