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
}  // namespace

FContourZoneInputTable::FContourZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Contour Zone Input Table", "INPUT:", "CONTOUR ZONES", "CNTRTBL", 7},
                       {.write = WriteZoneRow, .firstNumeric = 2, .lastNumeric = 8}) {}

}  // namespace vek
