// bldltbl.cpp — the building row input table.
#include "tables/bldltbl.h"

namespace vek {

namespace {
void WriteBuildingCells(tablestream& out, const FBuilding* building) {
    out.SetPrecision(2);
    if (building) out.Float(building->averageHeight_.Get(out.GetUnits())).PadCell();
    out.EndCell();
    if (building) out.Int(building->buildingPercentage_).PadCell();
    out.EndCell();
}
}  // namespace

FBuildingLineInputTable::FBuildingLineInputTable(FRun& run)
    : FPointInputTable(run, {"Building Row Input Table", "INPUT:", "BUILDING ROWS", "BLDLTBL", 3},
                       {.write = WriteOutlineRow<FBuilding, WriteBuildingCells, true>,
                        .firstNumeric = 2,
                        .lastNumeric = 8}) {}

}  // namespace vek
