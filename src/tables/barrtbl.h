// barrtbl.h — the barrier input table: one row per barrier point with the barrier's type, height
// range and unit costs on its first point, the point's coordinates and height on every point and
// the perturbation settings and flags of the segment that starts at every point but the last;
// then the barriers' notes and the segments' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBarrierInputRow : public FObjectPointRowOf<FBarrier, FBarrierPoint> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FBarrier* barrier, const FBarrierPoint& point) override;
};

class FBarrierInputTable : public FPointInputTable<FBarrierInputRow, FBarrierPoint> {
public:
    explicit FBarrierInputTable(FRun& run)
        : FPointInputTable(run, FBarrier::StaticClassInfo(),
                           {"Barrier Input Table", "INPUT:", "BARRIERS", "BARRTBL", 2}) {}
};

}  // namespace vek
