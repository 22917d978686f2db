// cntrtbl.cpp — the contour zone input table.
#include "tables/cntrtbl.h"

namespace vek {

namespace {
void WriteZoneCells(tablestream& out, const FContourZone* zone) {
    const int16 units = out.GetUnits();
    out.SetPrecision(2);
    if (zone) out.Float(zone->gridHeight_.Shown(units)).PadCell();
    out.EndCell();
    if (zone) out.Float(zone->minimumGridSpacing_.Shown(units)).PadCell();
    out.EndCell();
    if (zone) out.Int(zone->tolerance_).PadCell();
    out.EndCell();
}
}  // namespace

FContourZoneInputTable::FContourZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Contour Zone Input Table", "INPUT:", "CONTOUR ZONES", "CNTRTBL", 7},
                       {.write = WriteOutlineRow<FContourZone, WriteZoneCells, false>,
                        .firstNumeric = 2,
                        .lastNumeric = 8}) {}

}  // namespace vek
