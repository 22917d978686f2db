// elevltbl.cpp — the terrain line input table.
#include "tables/elevltbl.h"

namespace vek {

namespace {
void WriteLineRow(tablestream& out, const FElevationLine* line, const FPoint& point, int16) {
    PutObjectName(out, line);
    out.EndCell();
    FObjectPointRow::WritePointCells(out, point, true);
}

void FormatLineRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 6; ++c) grid.SetCellNumeric(c, row, true);
}
}  // namespace

FElevationLineInputTable::FElevationLineInputTable(FRun& run)
    : FPointInputTable(run, {"Terrain Line Input Table", "INPUT:", "TERRAIN LINES", "ELEVLTBL", 4},
                       {WriteLineRow, FormatLineRow}) {}

}  // namespace vek
