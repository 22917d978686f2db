// cntrtbl.cpp — the contour zone input table.
#include "tables/cntrtbl.h"

namespace vek {

namespace {
// Supplies the three zone cells, two lengths in the stream's units and the tolerance as a whole
// number, to the point rows that the constructor describes.
void WriteZoneCells(FColumnCells& cells, const FContourZone* zone) {
    if (!zone) {
        // Three cells are ended for three columns; one fewer would shift the point's number and
        // coordinates left.
        cells.Empty().Empty().Empty();
        return;
    }
    const int16 units = cells.GetUnits();
    cells.Number(zone->gridHeight_.Shown(units)).Number(zone->minimumGridSpacing_.Shown(units));
    cells.Int(zone->tolerance_);
}
}  // namespace

FContourZoneInputTable::FContourZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Contour Zone Input Table", "INPUT:", "CONTOUR ZONES", "CNTRTBL", 7},
                       {.write = WriteOutlineRow<FContourZone, WriteZoneCells, false>,
                        .columns = &ContourZoneColumns()}) {}

}  // namespace vek
