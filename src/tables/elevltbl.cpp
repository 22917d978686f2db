// elevltbl.cpp — the terrain line input table.
#include "tables/elevltbl.h"

namespace vek {

namespace {
void WriteLineRow(tablestream& out, const FElevationLine* line, const FPoint& point, int16) {
    PutObjectName(out, line);
    out.EndCell();
    FObjectPointRow::WritePointCells(out, point, true);
}
}  // namespace

FElevationLineInputTable::FElevationLineInputTable(FRun& run)
    : FPointInputTable(run, {"Terrain Line Input Table", "INPUT:", "TERRAIN LINES", "ELEVLTBL", 4},
                       {.write = WriteLineRow, .firstNumeric = 3, .lastNumeric = 6}) {}

}  // namespace vek
