// elevltbl.cpp — the terrain line input table.
#include "tables/elevltbl.h"

namespace vek {

void FTerrainLineInputRow::Write(tablestream& out, const FElevationLine* line,
                                 const FPoint& point) {
    PutObjectName(out, line);
    out.EndCell();
    WritePointCells(out, point, true);
}

void FTerrainLineInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 6; ++c) grid.SetCellNumeric(c, row, true);
}

}  // namespace vek
