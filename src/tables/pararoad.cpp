// pararoad.cpp — the roadway tables of a parallel-barrier design.
#include "tables/pararoad.h"

#include "nobject/trafic.h"
#include "platform/db/dberror.h"
#include "platform/db/ptbase.h"

namespace vek {

namespace {
// Fills the rows of a design's roadway tables and marks a row for refilling when a roadway's
// traffic changes. The table adds a row for each point of a roadway through CreateRoadwayRow, and
// the row class made there decides by VehicleColumn which vehicle types it shows. A row keeps only
// ids until its cells are written; then it loads the roadway, gathers volume and speed by column,
// and writes them after the name, number, pavement and position.
constexpr const char* kModule = "PARAROAD";

// The traffic of one vehicle column.
struct LEQVehicleInfo {
    bool filled = false;
    int32 volume = 0;
    Float32KilometersMilesPerHour speed;
};
}  // namespace

void FParallelRoadwayRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> roadway, point;
    TLSource* w = nullptr;
    FPoint* p = nullptr;
    if (!LoadAs(roadway, point, w, p)) return;
    // The first flow of each shown type, its hourly group whatever the run's entry type.
    LEQVehicleInfo info[5];
    if (!w->traffic_.IsEmpty()) {
        FTrafficChoice* traffic = nullptr;
        if (const int16 st = w->traffic_.Get(traffic); st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
        } else {
            PtHolder<FTrafficChoice> held(traffic);
            int filled = 0;
            // The walk ends early once all five columns are filled, as later flows could only
            // repeat a type.
            for (long i = 0; i < traffic->flows_.GetNum() && filled < 5; ++i) {
                FVehicleFlowStruct* flow = nullptr;
                if (const int16 st = traffic->flows_.Get(flow, i, PtSTART); st != PtOK) {
                    ReportDBError(nullptr, st, kModule, __LINE__);
                    // Leaves before any cell is written, so a flow that cannot be read gives no
                    // row text at all rather than partial traffic.
                    return;
                }
                // In a user-defined row type 6 gives column 1, while type 2 gives -1 and is passed
                // over; its last column stays empty, as types 5 to 8 reach only columns 0 to 3.
                const int column = VehicleColumn(flow->vehicleType_);
                if (column >= 0 && column < 5 && !info[column].filled) {
                    info[column] = {true, flow->hourlyVolume_, flow->hourlySpeed_};
                    ++filled;
                }
                flow->Release();
            }
        }
    }
    const int16 units = out.GetUnits();
    FColumnCells cells(out, ParallelRoadwayColumns());
    cells.Text(w->name_.str()).Int(w->sequenceNumber_);
    cells.Cell([&](tablestream& o) { o.PadCell().PutPavementType(w->pavementType_); });
    PutSectionPosition(cells, *p);
    for (const LEQVehicleInfo& v : info) {
        // An unfilled column still takes its two cells, or the vehicles after it would shift to
        // the left.
        if (v.filled)
            cells.Int(v.volume).Number(v.speed.Shown(units));
        else
            cells.Empty().Empty();
    }
}

void FParallelRoadwayRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, ParallelRoadwayColumns());
}

void FParallelRoadwayInputTable::AddMemberRows(FPolylineObject& member) {
    for (PtObjectId point : PointIds(member))
        if (auto row = CreateRoadwayRow(member.GetId(), point)) InsertData(std::move(row));
}

FRunTableCore::FAfter FParallelRoadwayInputTable::ParallelTrafficChanged(
    const ParallelTrafficChoiceNotificationStruct& s) {
    if (!design_ || !s.design || s.design->GetId() != design_->GetId() || !s.source ||
        s.source->traffic_.IsEmpty())
        return FAfter::kNothing;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        FSpreadRow* row = Rows().At(i);
        if (row->GetObjectRef() != s.source->GetId()) continue;
        // A row that is not resident needs no mark, because WriteCells reads the traffic afresh
        // whenever it runs.
        if (!row->Is(kRowResident)) return FAfter::kNothing;
        row->Mark(kRowStale, true);
        return FAfter::kRefreshStale;
    }
    return FAfter::kNothing;
}

}  // namespace vek
