// elevltbl.h — the terrain line input table: one row per point with the line's name on its first
// point, then the lines' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FTerrainLineInputRow : public FObjectPointRowOf<FElevationLine> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FElevationLine* line, const FPoint& point) override;
};

class FElevationLineInputTable : public FPointInputTable<FTerrainLineInputRow> {
public:
    explicit FElevationLineInputTable(FRun& run)
        : FPointInputTable(run, FElevationLine::StaticClassInfo(),
                           {"Terrain Line Input Table", "INPUT:", "TERRAIN LINES", "ELEVLTBL", 4}) {
    }
};

}  // namespace vek
