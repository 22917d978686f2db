// treztbl.cpp — the tree zone input table.
#include "tables/treztbl.h"

namespace vek {

void FTreeZoneInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldPoint;
    FTreeZone* zone = nullptr;
    FPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, zone, point)) return;
    const bool first = GetPosition() == kFirstPoint;
    const int16 units = out.GetUnits();
    if (first) out.PadCell().PutName(zone->name_.str());
    out.EndCell();
    out.SetPrecision(2);
    if (first) out.Float(zone->averageHeight_.Get(units)).PadCell();
    out.EndCell();
    out.EndCell();
    WritePointCells(out, *point, true);
}

void FTreeZoneInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 7; ++c) grid.SetCellNumeric(c, row, true);
}

void FTreeZoneInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddPointRows<FTreeZoneInputRow>(id, object);
}

}  // namespace vek
