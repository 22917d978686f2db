// treztbl.cpp — the tree zone input table.
#include "tables/treztbl.h"

namespace vek {

namespace {
void WriteZoneCells(tablestream& out, const FTreeZone* zone) {
    out.SetPrecision(2);
    if (zone) out.Float(zone->averageHeight_.Get(out.GetUnits())).PadCell();
    out.EndCell();
}
}  // namespace

FTreeZoneInputTable::FTreeZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Tree Zone Input Table", "INPUT:", "TREE ZONES", "TREZTBL", 6},
                       {.write = WriteOutlineRow<FTreeZone, WriteZoneCells, true>,
                        .firstNumeric = 2,
                        .lastNumeric = 7}) {}

}  // namespace vek
