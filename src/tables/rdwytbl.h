// rdwytbl.h — the roadway input table: one row per roadway point with the roadway's width and
// flow control on its first point and the pavement and structure of the segment that starts at
// every point but the last; then the roadways' notes and the segments' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FRoadInputRow : public FObjectPointRowOf<FRoadway, FRoadPoint> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FRoadway* roadway, const FRoadPoint& point) override;
};

class FRoadwayInputTable : public FPointInputTable<FRoadInputRow, FRoadPoint> {
public:
    explicit FRoadwayInputTable(FRun& run)
        : FPointInputTable(run, FRoadway::StaticClassInfo(),
                           {"Roadway Input Table", "INPUT:", "ROADWAYS", "RDWYTBL", 1}) {}
};

}  // namespace vek
