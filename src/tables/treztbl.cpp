// treztbl.cpp — the tree zone input table.
#include "tables/treztbl.h"

namespace vek {

void FTreeZoneInputRow::Write(tablestream& out, const FTreeZone* zone, const FPoint& point) {
    PutObjectName(out, zone);
    out.SetPrecision(2);
    if (zone) out.Float(zone->averageHeight_.Get(out.GetUnits())).PadCell();
    out.EndCell();
    out.EndCell();
    WritePointCells(out, point, true);
}

void FTreeZoneInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 7; ++c) grid.SetCellNumeric(c, row, true);
}

}  // namespace vek
