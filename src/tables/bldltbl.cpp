// bldltbl.cpp — the building row input table.
#include "tables/bldltbl.h"

namespace vek {

void FBuildingInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldPoint;
    FBuilding* building = nullptr;
    FPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, building, point)) return;
    const bool first = GetPosition() == kFirstPoint;
    const int16 units = out.GetUnits();
    if (first) out.PadCell().PutName(building->name_.str());
    out.EndCell();
    out.SetPrecision(2);
    if (first) out.Float(building->averageHeight_.Get(units)).PadCell();
    out.EndCell();
    if (first) out.Int(building->buildingPercentage_).PadCell();
    out.EndCell();
    out.EndCell();
    WritePointCells(out, *point, true);
}

void FBuildingInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 8; ++c) grid.SetCellNumeric(c, row, true);
}

void FBuildingLineInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddPointRows<FBuildingInputRow>(id, object);
}

}  // namespace vek
