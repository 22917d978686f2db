// bldltbl.cpp — the building row input table.
#include "tables/bldltbl.h"

namespace vek {

void FBuildingInputRow::Write(tablestream& out, const FBuilding* building, const FPoint& point) {
    PutObjectName(out, building);
    out.SetPrecision(2);
    if (building) out.Float(building->averageHeight_.Get(out.GetUnits())).PadCell();
    out.EndCell();
    if (building) out.Int(building->buildingPercentage_).PadCell();
    out.EndCell();
    out.EndCell();
    WritePointCells(out, point, true);
}

void FBuildingInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 8; ++c) grid.SetCellNumeric(c, row, true);
}

}  // namespace vek
