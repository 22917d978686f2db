// barrtbl.h — the barrier input table: one row per barrier point with the barrier's type, height
// range and unit costs on its first point, the point's coordinates and height on every point and
// the perturbation settings and flags of the segment that starts at every point but the last;
// then the barriers' notes and the segments' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBarrierInputTable : public FPointInputTable<FBarrier, FBarrierPoint, true> {
public:
    explicit FBarrierInputTable(FRun& run);
};

}  // namespace vek
