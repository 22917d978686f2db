// treztbl.cpp — the tree zone input table.
#include "tables/treztbl.h"

namespace vek {

namespace {
// A null zone still writes one empty cell, so the row gets the same number of cells either way and
// whatever follows stays in its own column.
void WriteZoneCells(FColumnCells& cells, const FTreeZone* zone) {
    if (zone)
        cells.Number(zone->averageHeight_.Get(cells.GetUnits()));
    else
        cells.Empty();
}
}  // namespace

FTreeZoneInputTable::FTreeZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Tree Zone Input Table", "INPUT:", "TREE ZONES", "TREZTBL", 6},
                       {.write = WriteOutlineRow<FTreeZone, WriteZoneCells, true>,
                        .columns = &TreeZoneColumns()}) {}

}  // namespace vek
