// treztbl.cpp — the tree zone input table.
#include "tables/treztbl.h"

namespace vek {

namespace {
void WriteZoneRow(tablestream& out, const FTreeZone* zone, const FPoint& point, int16) {
    PutObjectName(out, zone);
    out.SetPrecision(2);
    if (zone) out.Float(zone->averageHeight_.Get(out.GetUnits())).PadCell();
    out.EndCell();
    out.EndCell();
    FObjectPointRow::WritePointCells(out, point, true);
}

void FormatZoneRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 7; ++c) grid.SetCellNumeric(c, row, true);
}
}  // namespace

FTreeZoneInputTable::FTreeZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Tree Zone Input Table", "INPUT:", "TREE ZONES", "TREZTBL", 6},
                       {WriteZoneRow, FormatZoneRow}) {}

}  // namespace vek
