// rdwytbl.h — the roadway input table: one row per roadway point with the roadway's width and
// flow control on its first point and the pavement and structure of the segment that starts at
// every point but the last; then the roadways' notes and the segments' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FRoadwayInputTable : public FPointInputTable<FRoadway, FRoadPoint, true> {
public:
    explicit FRoadwayInputTable(FRun& run);
};

}  // namespace vek
