// barrtbl.cpp — the barrier input table.
#include "tables/barrtbl.h"

#include <cstdio>

namespace vek {

namespace {
// A null barrier means that the row shows only the point's own values. The barrier's cells are
// then written empty rather than left out, so the point's cells keep their columns.
void WriteBarrierRow(FColumnCells& cells, const FBarrier* barrier, const FBarrierPoint& point,
                     int16 position) {
    const int16 units = cells.GetUnits();
    const bool first = barrier != nullptr;
    const bool wall = first && barrier->barrierType_ == kBarrierWall;
    const bool berm = first && barrier->barrierType_ == kBarrierBerm;
    // The cell of a value the barrier has, else an empty one.
    auto number = [&](bool has, auto value) {
        // The value comes as a callable and is run only when has is true; the lambdas below
        // dereference barrier, which may be null.
        if (has)
            cells.Number(value());
        else
            cells.Empty();
    };
    PutObjectName(cells, barrier);
    // A barrier that is neither wall nor berm gets no letter, and the wall and berm cells below
    // stay empty too.
    if (wall || berm)
        cells.Mark(wall ? 'W' : 'B');
    else
        cells.Empty();
    number(first, [&] { return barrier->minimumHeight_.Shown(units); });
    number(first, [&] { return barrier->maximumHeight_.Shown(units); });
    number(wall, [&] { return barrier->wallCost_.Shown(units); });
    number(berm, [&] { return barrier->bermCost_.Shown(units); });
    number(berm, [&] { return barrier->bermTopWidth_.Shown(units); });
    if (berm) {
        // Run and rise share one cell: a run of 2 and a rise of 1 show as 2.0:1.0.
        char runRise[96];
        std::snprintf(runRise, sizeof runRise, "%.1f:%.1f", double(barrier->bermRun_),
                      double(barrier->bermRise_));
        cells.Text(runRise);
    } else {
        cells.Empty();
    }
    number(first, [&] { return barrier->additionalCost_.Shown(units); });
    cells.Empty();
    FObjectPointRow::PutNamedPointCells(cells, point);
    // The last point starts no segment: its row ends with its height.
    if (position == kLastPoint) cells.EndRowAt(cells.Written() + 1);
    // This is the cell the row end was just set to, one past those written so far. That end has to
    // be set before this cell goes out, and for the last point nothing may follow it.
    cells.Number(point.height_.Shown(units));
    if (position == kLastPoint) return;
    cells.Number(point.increment_.Shown(units));
    cells.Int(point.stepsUp_).Int(point.stepsDown_);
    cells.Mark(tablestream::YesMark(point.onStructure_ != 0));
    cells.Mark(tablestream::YesMark(point.importantReflections_ != 0));
}
}  // namespace

FBarrierInputTable::FBarrierInputTable(FRun& run)
    : FPointInputTable(run, {"Barrier Input Table", "INPUT:", "BARRIERS", "BARRTBL", 2},
                       {.write = WriteBarrierRow, .columns = &BarrierColumns()}) {}

}  // namespace vek
