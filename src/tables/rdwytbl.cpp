// rdwytbl.cpp — the roadway input table.
#include "tables/rdwytbl.h"

namespace vek {

namespace {
void WriteRoadRow(tablestream& out, const FRoadway* roadway, const FRoadPoint& point,
                  int16 position) {
    const int16 units = out.GetUnits();
    const bool first = roadway != nullptr;
    const bool segment = position != kLastPoint;
    out.SetPrecision(1);
    PutObjectName(out, roadway);
    if (first) out.Float(roadway->width_.Shown(units)).PadCell();
    out.EndCell();
    out.EndCell();
    FObjectPointRow::PutNamedPointCells(out, point);
    const bool device = first && roadway->controlDevice_ != kControlNone;
    if (device) out.PadCell().PutControlDevice(roadway->controlDevice_);
    out.EndCell();
    if (device) out.Float(roadway->speedConstraint_.Shown(units)).PadCell();
    out.EndCell();
    if (device) out.Int(roadway->percentAffected_).PadCell();
    out.EndCell();
    if (segment) out.PadCell().PutPavementType(point.pavementType_);
    out.EndCell();
    if (segment) out.PutChar(tablestream::YesMark(point.onStructure_ != 0));
    out.EndRow();
}

void FormatRoadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 5; c <= 11; ++c) grid.SetCellNumeric(c, row, c != 9);
    grid.SetCellNumeric(2, row, true);
    grid.SetCellCentred(13, row);  // the on-structure mark
}
}  // namespace

FRoadwayInputTable::FRoadwayInputTable(FRun& run)
    : FPointInputTable(run, {"Roadway Input Table", "INPUT:", "ROADWAYS", "RDWYTBL", 1},
                       {.write = WriteRoadRow, .format = FormatRoadRow}) {}

}  // namespace vek
