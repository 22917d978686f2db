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
}  // namespace

FTreeZoneInputTable::FTreeZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Tree Zone Input Table", "INPUT:", "TREE ZONES", "TREZTBL", 6},
                       {.write = WriteZoneRow, .firstNumeric = 2, .lastNumeric = 7}) {}

}  // namespace vek
