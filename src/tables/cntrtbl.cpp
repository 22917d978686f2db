// cntrtbl.cpp — the contour zone input table.
#include "tables/cntrtbl.h"

namespace vek {

namespace {
void WriteZoneRow(tablestream& out, const FContourZone* zone, const FPoint& point, int16) {
    const int16 units = out.GetUnits();
    PutObjectName(out, zone);
    out.SetPrecision(2);
    if (zone) out.Float(zone->gridHeight_.Get(units)).PadCell();
    out.EndCell();
    if (zone) out.Float(zone->minimumGridSpacing_.Get(units)).PadCell();
    out.EndCell();
    if (zone) out.Int(zone->tolerance_).PadCell();
    out.EndCell();
    out.EndCell();
    FObjectPointRow::WritePointCells(out, point, false);
}

void FormatZoneRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 8; ++c) grid.SetCellNumeric(c, row, true);
}
}  // namespace

FContourZoneInputTable::FContourZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Contour Zone Input Table", "INPUT:", "CONTOUR ZONES", "CNTRTBL", 7},
                       {WriteZoneRow, FormatZoneRow}) {}

}  // namespace vek
