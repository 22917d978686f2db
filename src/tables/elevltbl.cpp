// elevltbl.cpp — the terrain line input table.
#include "tables/elevltbl.h"

namespace vek {

void FTerrainLineInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldPoint;
    FElevationLine* line = nullptr;
    FPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, line, point)) return;
    const bool first = GetPosition() == kFirstPoint;
    if (first) out.PadCell().PutName(line->name_.str());
    out.EndCell();
    out.EndCell();
    WritePointCells(out, *point, true);
}

void FTerrainLineInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 6; ++c) grid.SetCellNumeric(c, row, true);
}

void FElevationLineInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddPointRows<FTerrainLineInputRow>(id, object);
}

}  // namespace vek
