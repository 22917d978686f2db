// barsegd.cpp — the barrier-segment descriptions.
#include "tables/barsegd.h"

#include "nobject/barrdesn.h"
#include "nobject/setiter.h"

namespace vek {

namespace {
constexpr const char* kModule = "BARSEGD";
}  // namespace

void FBarrierSegDetailsRow::Recompute() {
    // Cleared first, so that a blank row or a failed read shows zeros and not the figures of an
    // earlier computation.
    measure_ = FSegmentMeasure{};
    average_ = cost_ = 0;
    if (mode_ == kBlank) return;
    PtHolder<PtObject> heldBarrier, heldFirst, heldSecond, heldPerturb;
    FBarrier* barrier = nullptr;
    FBarrierPoint* first = nullptr;
    FBarrierPoint* second = nullptr;
    FPerturb* perturb = nullptr;
    int16 step = 0;
    PtObjectId secondId = second_;
    // A design row takes its second point and step from the perturbation on every call, which is
    // how it follows a changed step. A run row uses the second point given to its constructor.
    if (perturb_ != kNoObject) {
        if (!LoadObjectAs(db_, perturb_, kModule, heldPerturb, perturb)) return;
        step = perturb->step_;
        secondId = perturb->second_.GetId();
    }
    if (!LoadObjectAs(db_, object_, kModule, heldBarrier, barrier) ||
        !LoadObjectAs(db_, point_, kModule, heldFirst, first) ||
        !LoadObjectAs(db_, secondId, kModule, heldSecond, second))
        return;
    // The choice between step and input heights hangs on the perturbation being there, not on the
    // step's value, so step 0 is still looked up as a step.
    measure_ = MeasureSegment(*barrier, *first, *second, perturb ? &step : nullptr);
    // The length is 0 for a segment that does not count or whose points coincide; the average then
    // stays 0. Otherwise an area of 600 over a length of 50 gives 12.
    if (measure_.length != 0) average_ = measure_.area / measure_.length;
    // Rounding is done per segment, so the rows need not add up to a rounded sum: two segments of
    // 149 show 100 each, although together they come to 298.
    cost_ = RoundToHundreds(BarrierCost(*barrier, measure_.area, measure_.volume, measure_.length));
}

void FBarrierSegDetailsRow::WriteCells(tablestream& out) {
    if (mode_ == kBlank) {
        out.EndRow();
        return;
    }
    PtHolder<PtObject> heldBarrier, heldPoint;
    FBarrier* barrier = nullptr;
    FBarrierPoint* point = nullptr;
    // Names and flags are read afresh here, while the quantities are those of the last Recompute.
    // A changed height therefore shows only after the row is computed again.
    if (!LoadObjectAs(db_, object_, kModule, heldBarrier, barrier) ||
        !LoadObjectAs(db_, point_, kModule, heldPoint, point))
        return;
    const int16 units = out.GetUnits();
    FColumnCells cells(out, BarrierSegmentColumns());
    if (mode_ == kFirst)
        PutNameAndType(cells, *barrier);
    else
        cells.Empty().Empty();
    cells.Empty();
    cells.Text(point->name_.str()).Int(point->number_);
    PutHeightsAndLength(cells, measure_.h1, average_, measure_.h2, measure_.length);
    // Both branches write four cells so that the cost falls in the same column: a wall fills area
    // and the two flags, any other type fills only the volume.
    if (barrier->barrierType_ == kBarrierWall) {
        cells.Number(InUnits<Float32SquareMetersFeet>(measure_.area, units));
        cells.Mark(tablestream::YesMark(point->onStructure_ != 0));
        cells.Mark(tablestream::YesMark(point->importantReflections_ != 0));
        cells.Empty();
    } else {
        cells.Empty().Empty().Empty();
        cells.Number(InUnits<Float32CuMeterYard>(measure_.volume, units));
    }
    cells.Number(cost_);
}

void FBarrierSegDetailsRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    if (mode_ != kBlank) FormatColumns(grid, row, BarrierSegmentColumns());
}

// --- the table ---------------------------------------------------------------------

std::vector<PtObjectId> FBarrierSegmentDetailsTable::OrderedBarriers() {
    if (!design_) return BarrierIds();
    std::vector<PtObjectId> ids;
    FBarrierWrapper* wrapper = nullptr;
    // The walk starts at entry 0 and then moves one on from the current entry. Each wrapper is
    // released before the next is fetched, and a status other than kEndOfSet at the end is
    // reported as an error.
    int16 st = design_->wrappers_.Get(wrapper, 0, PtSTART);
    for (; st == PtOK; st = design_->wrappers_.Get(wrapper, 1, PtCURRENT)) {
        ids.push_back(wrapper->barrier_.GetId());
        wrapper->Release();
    }
    if (st != kEndOfSet) ReportError(st, __LINE__);
    return ids;
}

PtObjectId FBarrierSegmentDetailsTable::WrapperOf(PtObjectId barrier) {
    if (!design_) return kNoObject;
    FBarrierWrapper* wrapper = nullptr;
    int16 st = design_->wrappers_.Get(wrapper, 0, PtSTART);
    for (; st == PtOK; st = design_->wrappers_.Get(wrapper, 1, PtCURRENT)) {
        const bool found = wrapper->barrier_.GetId() == barrier;
        // The id is copied before Release, since the wrapper must not be touched afterwards.
        // Releasing ahead of the test covers the early return as well.
        const PtObjectId id = wrapper->GetId();
        wrapper->Release();
        if (found) return id;
    }
    if (st != kEndOfSet) ReportError(st, __LINE__);
    return kNoObject;
}

void FBarrierSegmentDetailsTable::FillRows() { AddBarrierRows(); }

void FBarrierSegmentDetailsTable::AddObjectRows(PtObjectId id, bool created) {
    PtBase* db = GetDatabase();
    if (created) dataEnd_ = Rows().Count();
    PtHolder<PtObject> object;
    PtObject* loaded = nullptr;
    if (!LoadObjectAs(db, id, kModule, object, loaded)) return;
    auto add = [&](std::unique_ptr<FBarrierSegDetailsRow> row) {
        // Computed before insertion, so the row enters the table with its quantities and cost
        // already set.
        row->Recompute();
        InsertRow(dataEnd_++, std::move(row));
    };
    using Row = FBarrierSegDetailsRow;
    if (auto* barrier = dynamic_cast<FBarrier*>(object.get())) {
        if (design_) {
            // The wrapper's rows are added by a second call that takes the wrapper branch below.
            // It passes created as false so that the dataEnd_ already set is kept. A barrier
            // without a wrapper in the design adds nothing.
            if (const PtObjectId wrapper = WrapperOf(id)) AddObjectRows(wrapper, false);
            return;
        }
        SingleSetSegIter<FBarrier, FBarrierPoint> segments(barrier);
        int16 st = segments.First();
        PtObjectId last = kNoObject;
        // The mode turns to kFurther after the first pass, so the barrier's name and type are
        // written once.
        for (Row::FMode mode = Row::kFirst; st == PtOK;
             st = segments.Next(), mode = Row::kFurther) {
            FBarrierPoint* a = segments.GetFirstPoint();
            FBarrierPoint* b = segments.GetSecondPoint();
            if (!a || !b) continue;
            add(std::make_unique<Row>(db, id, a->GetId(), b->GetId(), mode));
            last = b->GetId();
        }
        if (st != kEndOfSet) ReportError(st, __LINE__);
        // Without a segment the blank row is tied to the barrier's last point, if it has one. A
        // barrier with a single point thus gets just the blank row.
        if (last == kNoObject && barrier->points_.GetNum() > 0)
            last = barrier->points_.At(barrier->points_.GetNum() - 1)->GetId();
        add(std::make_unique<Row>(db, id, last, kNoObject, Row::kBlank));
        return;
    }
    auto* wrapper = dynamic_cast<FBarrierWrapper*>(object.get());
    if (!wrapper) return;
    const PtObjectId barrier = wrapper->barrier_.GetId();
    FPerturb* p = nullptr;
    int16 st = wrapper->perturbs_.Get(p, 0, PtSTART);
    PtObjectId lastPerturb = kNoObject, lastPoint = kNoObject;
    for (Row::FMode mode = Row::kFirst; st == PtOK;
         st = wrapper->perturbs_.Get(p, 1, PtCURRENT), mode = Row::kFurther) {
        // The row's object is the barrier, not the wrapper, so searches by barrier id work with
        // and without a design. The wrapper and perturbation ids are kept beside it for
        // PerturbChanged.
        add(std::make_unique<Row>(db, barrier, id, p->GetId(), p->first_.GetId(), mode));
        lastPerturb = p->GetId();
        lastPoint = p->second_.GetId();
        p->Release();
    }
    if (st != kEndOfSet) ReportError(st, __LINE__);
    // A wrapper without perturbations gets no rows, not even the blank one, unlike a run's barrier
    // without segments.
    if (lastPerturb != kNoObject)
        add(std::make_unique<Row>(db, barrier, id, lastPerturb, lastPoint, Row::kBlank));
}

void FBarrierSegmentDetailsTable::UpdateObjectRows(PtObjectId barrier) {
    // Passes over the rows of the barriers ahead of the given one. The walk must use the order in
    // which the rows were laid down, which with a design is that of its wrappers. The closing
    // blank rows carry the barrier's id and are passed over with the rest.
    dataEnd_ = HeaderRows();
    for (PtObjectId walked : OrderedBarriers()) {
        if (walked == barrier) return;
        while (dataEnd_ < Rows().Count() && Rows().At(dataEnd_)->GetRowKind() == kRowData &&
               Rows().At(dataEnd_)->GetObjectRef() == walked)
            ++dataEnd_;
    }
}

void FBarrierSegmentDetailsTable::ObjectCreated(PtObjectId barrier) {
    if (!design_) FRunTableCore::ObjectCreated(barrier);
}

void FBarrierSegmentDetailsTable::ObjectChanged(PtObjectId barrier) {
    // A result of 0 is taken to mean that the barrier has no row here, as when it is not part of
    // the design shown; its change is then ignored.
    if (RowOfObject(barrier, kNoObject) == 0) return;
    FRunTableCore::ObjectChanged(barrier);
}

FRunTableCore::FAfter FBarrierSegmentDetailsTable::PerturbChanged(
    const PerturbNotificationStruct& s) {
    if (!design_ || s.design.GetId() != design_->GetId()) return FAfter::kNothing;
    bool marked = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FBarrierSegDetailsRow*>(Rows().At(i));
        if (!row || row->GetWrapperRef() != s.wrapper.GetId()) continue;
        // A notice that names a perturbation concerns one segment; one without it has all rows of
        // the wrapper computed again.
        const bool one = !s.perturb.IsEmpty();
        if (one && row->GetPerturbRef() != s.perturb.GetId()) continue;
        row->Recompute();
        if (row->Is(kRowResident)) marked = true, row->Mark(kRowStale, true);
        // The closing blank row holds the last perturbation's id too, but it stands behind that
        // segment's own row, so the first match is the right one.
        if (one) break;
    }
    // The rows are computed again in either case; a refresh is asked for only if spare is set and
    // at least one resident row was marked stale.
    return s.spare != 0 && marked ? FAfter::kRefreshStale : FAfter::kNothing;
}

}  // namespace vek
