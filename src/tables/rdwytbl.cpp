// rdwytbl.cpp — the roadway input table.
#include "tables/rdwytbl.h"

namespace vek {

namespace {
// Writes the cells of one roadway point. A null roadway marks a point after the first, whose
// roadway cells stay empty; kLastPoint marks a point where no segment starts, so its pavement and
// structure cells stay empty. Each branch fills as many columns as its counterpart, which keeps
// later cells under their headings.
void WriteRoadRow(FColumnCells& cells, const FRoadway* roadway, const FRoadPoint& point,
                  int16 position) {
    const int16 units = cells.GetUnits();
    const bool first = roadway != nullptr;
    const bool segment = position != kLastPoint;
    PutObjectName(cells, roadway);
    if (first)
        cells.Number(roadway->width_.Shown(units));
    else
        cells.Empty();
    cells.Empty();
    FObjectPointRow::PutNamedPointCells(cells, point);
    if (first && roadway->controlDevice_ != kControlNone) {
        cells.Cell(
            [&](tablestream& out) { out.PadCell().PutControlDevice(roadway->controlDevice_); });
        cells.Number(roadway->speedConstraint_.Shown(units));
        cells.Int(roadway->percentAffected_);
    } else {
        // Stands for device, speed and percentage, both on later points and on a first point
        // without a control device.
        cells.Empty().Empty().Empty();
    }
    if (segment) {
        cells.Cell([&](tablestream& out) { out.PadCell().PutPavementType(point.pavementType_); });
        cells.Mark(tablestream::YesMark(point.onStructure_ != 0));
    } else {
        cells.EmptyRest();
    }
}
}  // namespace

FRoadwayInputTable::FRoadwayInputTable(FRun& run)
    : FPointInputTable(run, {"Roadway Input Table", "INPUT:", "ROADWAYS", "RDWYTBL", 1},
                       {.write = WriteRoadRow, .columns = &RoadwayColumns()}) {}

}  // namespace vek
