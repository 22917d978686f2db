// cntrtbl.cpp — the contour zone input table.
#include "tables/cntrtbl.h"

namespace vek {

void FContourZoneInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held, heldPoint;
    FContourZone* zone = nullptr;
    FPoint* point = nullptr;
    if (!LoadAs(held, heldPoint, zone, point)) return;
    const bool first = GetPosition() == kFirstPoint;
    const int16 units = out.GetUnits();
    if (first) out.PadCell().PutName(zone->name_.str());
    out.EndCell();
    out.SetPrecision(2);
    if (first) out.Float(zone->gridHeight_.Get(units)).PadCell();
    out.EndCell();
    if (first) out.Float(zone->minimumGridSpacing_.Get(units)).PadCell();
    out.EndCell();
    if (first) out.Int(zone->tolerance_).PadCell();
    out.EndCell();
    out.EndCell();
    WritePointCells(out, *point, false);
}

void FContourZoneInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 8; ++c) grid.SetCellNumeric(c, row, true);
}

void FContourZoneInputTable::AddRows(PtObjectId id, FPolylineObject& object) {
    AddPointRows<FContourZoneInputRow>(id, object);
}

}  // namespace vek
