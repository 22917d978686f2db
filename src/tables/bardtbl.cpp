// bardtbl.cpp — the barrier descriptions table.
#include "tables/bardtbl.h"

#include <algorithm>

#include "nobject/barrdesn.h"
#include "nobject/converter.h"
#include "nobject/setiter.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {
constexpr const char* kModule = "BARDTBL";
}  // namespace

// The first segment that counts seeds both extremes. Without that, the 0 set by Recompute would
// remain the minimum: heights 10 and 14 would give 0 instead of 10. A skipped segment leaves the
// flag set for the next one.
void FBarrierDetailsRow::Add(const FSegmentMeasure& m, bool& first) {
    if (!m.Counts()) return;
    if (first) {
        min_ = max_ = m.h1;
        first = false;
    }
    min_ = std::min({min_, m.h1, m.h2});
    max_ = std::max({max_, m.h1, m.h2});
    length_ += m.length;
    area_ += m.area;
    volume_ += m.volume;
}

// Measures the barrier in one of two ways: without a wrapper from its own segments, with one from
// the wrapper's perturbed segments and their steps. Everything is zeroed first, so a failed load
// leaves zeros and not the figures of an earlier run.
void FBarrierDetailsRow::Recompute() {
    length_ = min_ = average_ = max_ = area_ = volume_ = cost_ = 0;
    PtHolder<PtObject> heldBarrier;
    FBarrier* barrier = nullptr;
    if (!LoadObjectAs(db_, object_, kModule, heldBarrier, barrier)) return;
    bool first = true;
    if (wrapper_ == kNoObject) {
        SingleSetSegIter<FBarrier, FBarrierPoint> segments(barrier);
        int16 st = segments.First();
        for (; st == PtOK; st = segments.Next())
            if (FBarrierPoint* a = segments.GetFirstPoint())
                if (FBarrierPoint* b = segments.GetSecondPoint())
                    Add(MeasureSegment(*barrier, *a, *b, nullptr), first);
        // The loop is expected to stop at the end of the set; any other status is reported, and
        // the figures then cover only the segments read so far.
        if (st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    } else {
        PtHolder<PtObject> heldWrapper;
        FBarrierWrapper* wrapper = nullptr;
        if (!LoadObjectAs(db_, wrapper_, kModule, heldWrapper, wrapper)) return;
        FPerturb* p = nullptr;
        int16 st = wrapper->perturbs_.Get(p, 0, PtSTART);
        for (; st == PtOK; st = wrapper->perturbs_.Get(p, 1, PtCURRENT)) {
            // Holds the record for one pass of the loop; the two points get holders of their own
            // below.
            PtHolder<FPerturb> hold(p);
            FBarrierPoint* a = nullptr;
            FBarrierPoint* b = nullptr;
            // The status is stored in st before the break, so the check after the loop reports a
            // failed point too.
            if ((st = p->first_.Get(a)) != PtOK) break;
            PtHolder<FBarrierPoint> holdA(a);
            if ((st = p->second_.Get(b)) != PtOK) break;
            PtHolder<FBarrierPoint> holdB(b);
            // The address of this copy tells MeasureSegment which step to measure; the plain
            // barrier above passes null instead.
            const int16 step = p->step_;
            Add(MeasureSegment(*barrier, *a, *b, &step), first);
        }
        if (st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    // This weights heights by length. 100 long at 10 and 300 long at 20 have an area of 7000,
    // which over 400 gives 17.5, not 15. With no length the average stays 0.
    if (length_ != 0) average_ = area_ / length_;
    cost_ = RoundToHundreds(BarrierCost(*barrier, area_, volume_, length_));
}

void FBarrierDetailsRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held;
    FBarrier* barrier = nullptr;
    if (!LoadObjectAs(db_, object_, kModule, held, barrier)) return;
    const int16 units = out.GetUnits();
    FColumnCells cells(out, BarrierDetailsColumns());
    PutNameAndType(cells, *barrier);
    PutHeightsAndLength(cells, min_, average_, max_, length_);
    // Both branches must fill four cells, or the cost would land in the wrong column. A wall gives
    // its area and three blanks; a berm gives a blank, then volume, top width and slope.
    if (barrier->barrierType_ == kBarrierWall) {
        cells.Number(InUnits<Float32SquareMetersFeet>(area_, units));
        cells.Empty().Empty().Empty();
    } else {
        cells.Empty();
        cells.Number(InUnits<Float32CuMeterYard>(volume_, units));
        cells.Number(barrier->bermTopWidth_.Shown(units));
        exportstream slope(units);  // the two numbers joined, as one cell
        slope.SetPrecision(1);
        slope.Float(barrier->bermRun_);
        std::string text = slope.Str() + ":";
        // Clears the run, so that the second Str adds only the rise: run 2 and rise 1 read
        // "2.0:1.0".
        slope.Rewind();
        slope.Float(barrier->bermRise_);
        text += slope.Str();
        cells.Figure(text);
    }
    cells.Number(cost_);
}

void FBarrierDetailsRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, BarrierDetailsColumns());
}

void FTotalCostRow::Recompute() {
    total_ = 0;
    for (int32 i = 0; i < rows_.Count(); ++i) total_ += rows_.At(i)->GetTotalValue();
}

// The label under the run-rise column, the sum under the costs.
void FTotalCostRow::WriteCells(tablestream& out) {
    const TableColumns& columns = BarrierDetailsColumns();
    FColumnCells cells(out, columns);
    cells.EmptyTo(static_cast<int>(columns.size()) - 1).Text("Total Cost").Number(total_);
}

void FTotalCostRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    // The column count is also the cost column's number, so with 11 columns the label is in 10 and
    // the sum in 11.
    const auto cost = static_cast<int32>(BarrierDetailsColumns().size());
    grid.SetCellNumeric(cost - 1, row, true);
    grid.SetCellNumeric(cost, row, true);
    grid.SetCellBold(cost - 1, row, true);
}

// --- the table ---------------------------------------------------------------------

void FBarrierDetailsTable::FillRows() {
    AddBarrierRows();
    auto total = std::make_unique<FTotalCostRow>(Rows());
    // The rows must be in place and computed by now, since the total only adds up what they hold.
    total->Recompute();
    InsertRow(dataEnd_++, std::move(total));
}

void FBarrierDetailsTable::AddObjectRows(PtObjectId id, bool) {
    PtBase* db = GetDatabase();
    if (!db || id == kNoObject) return;
    PtHolder<PtObject> object;
    if (const int16 st = db->Load(id, object.out()); st != PtOK) {
        ReportError(st, __LINE__);
        return;
    }
    // A wrapper gives a row for its barrier within a design, a plain barrier gives a row without a
    // wrapper, and any other object gives none.
    std::unique_ptr<FBarrierDetailsRow> row;
    if (auto* wrapper = dynamic_cast<FBarrierWrapper*>(object.get()))
        row = std::make_unique<FBarrierDetailsRow>(db, id, wrapper->barrier_.GetId());
    else if (dynamic_cast<FBarrier*>(object.get()))
        row = std::make_unique<FBarrierDetailsRow>(db, kNoObject, id);
    if (!row) return;
    row->Recompute();
    InsertRow(dataEnd_++, std::move(row));
}

FTotalCostRow* FBarrierDetailsTable::GetTotalRow() const {
    // The total is the last row, so searching from the end finds it soonest.
    for (int32 i = Rows().Count() - 1; i >= 0; --i)
        if (auto* total = dynamic_cast<FTotalCostRow*>(Rows().At(i))) return total;
    return nullptr;
}

void FBarrierDetailsTable::RefreshTotal() {
    FTotalCostRow* total = GetTotalRow();
    if (!total) return;
    total->Recompute();
    total->Mark(kRowStale, true);
    RefreshStaleRows();
}

void FBarrierDetailsTable::ObjectCreated(PtObjectId id) {
    if (design_ || id == kNoObject) return;
    // Points dataEnd_ at the total row, so that a new barrier goes in above it. With 2 header
    // rows, 3 barriers and the total, the count is 6 and the new row takes index 5, moving the
    // total to 6.
    dataEnd_ = std::max(HeaderRows(), Rows().Count() - 1);
    FRunTableCore::ObjectCreated(id);
    RefreshTotal();
}

void FBarrierDetailsTable::ObjectChanged(PtObjectId id) {
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FBarrierDetailsRow*>(Rows().At(i));
        if (!row || row->GetObjectRef() != id) continue;
        row->Recompute();
        // Only a resident row is marked for redrawing; for the others the mark is cleared, though
        // their figures are up to date.
        row->Mark(kRowStale, row->Is(kRowResident));
        break;
    }
    RefreshTotal();
}

void FBarrierDetailsTable::ObjectDeleted(PtObjectId id) {
    if (DeleteObjectRows(id) > 0) RefreshTotal();
}

FRunTableCore::FAfter FBarrierDetailsTable::PerturbChanged(const PerturbNotificationStruct& s) {
    // Changes to another design, or any such change while the table shows no design, leave the
    // rows alone.
    if (!design_ || s.design.GetId() != design_->GetId()) return FAfter::kNothing;
    bool marked = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FBarrierDetailsRow*>(Rows().At(i));
        if (!row || row->GetWrapperRef() != s.wrapper.GetId()) continue;
        row->Recompute();
        if (row->Is(kRowResident)) marked = true, row->Mark(kRowStale, true);
        break;
    }
    if (FTotalCostRow* total = GetTotalRow()) {
        total->Recompute();
        if (total->Is(kRowResident)) marked = true, total->Mark(kRowStale, true);
    }
    // The figures are recomputed in any case; a refresh is asked for only when spare is not 0 and
    // a resident row was marked.
    return s.spare != 0 && marked ? FAfter::kRefreshStale : FAfter::kNothing;
}

}  // namespace vek
