// bldltbl.cpp — the building row input table.
#include "tables/bldltbl.h"

namespace vek {

namespace {
// Supplies the height and percentage cells of a building row; the table's constructor hands this
// function to WriteOutlineRow, which passes null past the first point, and both cells must still
// be ended to keep later columns aligned.
void WriteBuildingCells(FColumnCells& cells, const FBuilding* building) {
    if (!building) {
        cells.Empty().Empty();
        return;
    }
    cells.Number(building->averageHeight_.Get(cells.GetUnits()));
    cells.Int(building->buildingPercentage_);
}
}  // namespace

FBuildingLineInputTable::FBuildingLineInputTable(FRun& run)
    : FPointInputTable(run, {"Building Row Input Table", "INPUT:", "BUILDING ROWS", "BLDLTBL", 3},
                       {.write = WriteOutlineRow<FBuilding, WriteBuildingCells, true>,
                        .columns = &BuildingRowColumns()}) {}

}  // namespace vek
