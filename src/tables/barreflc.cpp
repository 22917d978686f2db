// barreflc.cpp — the noise reduction coefficients and structure barrier tables.
#include "tables/barreflc.h"

#include "tables/colcells.h"

namespace vek {

namespace {
constexpr const char* kReflcModule = "BARREFLC";
constexpr const char* kStrucModule = "BARSTRUC";

// The index behind the leading header rows and the data rows that follow them.
int32 BehindKinds(const FSpreadRowList& rows, bool dataToo) {
    // Relies on the header rows standing first and the data rows following without a gap. With 2
    // header rows and 3 data rows the result is 2 without dataToo and 5 with it.
    int32 i = 0;
    while (i < rows.Count() && rows.At(i)->GetRowKind() == kRowHeader) ++i;
    while (dataToo && i < rows.Count() && rows.At(i)->GetRowKind() == kRowData) ++i;
    return i;
}

// The object's name and, when asked, its number; empty cells for an object that cannot be read.
void PutLabel(FColumnCells& cells, PtBase* db, PtObjectId id, const char* module, bool number) {
    std::string name;
    long n = 0;
    const bool loaded = LoadObjectLabel(db, id, module, name, n);
    // A failed read still writes as many cells as a good one, one or two depending on number, so
    // the cells after it stay in their columns.
    if (loaded)
        cells.Text(name);
    else
        cells.Empty();
    if (!number) return;
    if (loaded)
        cells.Int(n);
    else
        cells.Empty();
}
}  // namespace

void FBarrierSegmentInputTable::FillRows() {
    // Rows go in behind whatever the table already holds. AddSegmentRows moves dataEnd_ on with
    // each insertion, which keeps barriers and segments in walking order.
    dataEnd_ = Rows().Count();
    for (PtObjectId id : BarrierIds()) AddObjectRows(id, false);
}

void FBarrierSegmentInputTable::AddObjectRows(PtObjectId id, bool created) {
    // A new barrier goes behind the last data row but ahead of rows of another kind that follow.
    // When created is false, dataEnd_ must already be at the right place, as FillRows and
    // UpdateObjectRows leave it.
    if (created) dataEnd_ = BehindKinds(Rows(), true);
    PtHolder<PtObject> held;
    FBarrier* barrier = nullptr;
    if (!LoadObjectAs(GetDatabase(), id, GetModuleName(), held, barrier)) return;
    const long count = barrier->points_.GetNum();
    // Stops one short of the last point, which starts no segment: 4 points give segments 0 to 2,
    // and a barrier with 0 or 1 points gives no rows.
    for (long i = 0; i + 1 < count; ++i) {
        FBarrierPoint* point = nullptr;
        if (const int16 st = barrier->points_.Get(point, i, PtSTART); st != PtOK) {
            ReportError(st, __LINE__);
            return;
        }
        PtHolder<FBarrierPoint> hold(point);
        if (!AddSegmentRows(*barrier, *point, i == 0)) return;
    }
}

void FBarrierSegmentInputTable::UpdateObjectRows(PtObjectId barrier) {
    // Starts at the first data row and steps over the rows of each barrier that precedes the given
    // one, so dataEnd_ ends where that barrier's rows belong. This needs the rows to be in the
    // order of BarrierIds. An earlier barrier without rows moves nothing.
    dataEnd_ = BehindKinds(Rows(), false);
    for (PtObjectId walked : BarrierIds()) {
        if (walked == barrier) return;
        while (dataEnd_ < Rows().Count() && Rows().At(dataEnd_)->GetRowKind() == kRowData &&
               Rows().At(dataEnd_)->GetObjectRef() == walked)
            ++dataEnd_;
    }
}

// --- noise reduction coefficients --------------------------------------------------

bool FReflectorBarrierTable::AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) {
    // The barrier's first segment carries its name; later ones are continuation rows.
    InsertRow(dataEnd_++, std::make_unique<FReflectorBarrierInputRow>(
                              GetDatabase(), barrier.GetId(), point.GetId(), !first));
    return true;
}

void FReflectorBarrierInputRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held;
    FBarrierPoint* point = nullptr;
    if (!LoadObjectAs(db_, point_, kReflcModule, held, point)) return;
    std::string barrierName;
    long unused = 0;
    // Both reads come before the first cell is written, so a failure leaves no half-written row. A
    // continuation row does not show the barrier's name and skips that read.
    if (!continuation_ && !LoadObjectLabel(db_, object_, kReflcModule, barrierName, unused)) return;
    FColumnCells cells(out, ReflectorBarrierColumns());
    if (continuation_)
        cells.Empty();
    else
        cells.Text(barrierName);
    cells.Text(point->name_.str()).Int(point->number_);
    cells.Number(point->nrcLeft_).Number(point->nrcRight_);
    cells.Empty();
    // The reflected roadways are not listed.
    cells.Text("---").Text("---");
    cells.Figure("---");
}

void FReflectorBarrierInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, ReflectorBarrierColumns());
}

// --- structure barriers ------------------------------------------------------------

bool FStructureBarrierTable::AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool) {
    // Counts within this point, not within the barrier, so the barrier and point names appear
    // again on the first row of each shielding segment. A point with an empty shielded list gets
    // no row at all.
    bool first = true;
    for (long i = 0; i < point.shieldedList_.GetNum(); ++i) {
        FRoadPortion* portion = nullptr;
        if (const int16 st = point.shieldedList_.Get(portion, i, PtSTART); st != PtOK) {
            ReportError(st, __LINE__);
            return false;
        }
        PtHolder<FRoadPortion> hold(portion);
        FRoadway* roadway = portion->GetRoadway();
        FRoadPoint* roadPoint = portion->GetRoadPoint();
        // A portion without its roadway or road point is passed over while first stays as it is,
        // so the next usable portion still gets the names.
        if (!roadway || !roadPoint) continue;
        InsertRow(dataEnd_++, std::make_unique<FStructureBarrierInputRow>(
                                  GetDatabase(), barrier.GetId(), point.GetId(), roadway->GetId(),
                                  roadPoint->GetId(), !first));
        first = false;
    }
    return true;
}

void FStructureBarrierInputRow::WriteCells(tablestream& out) {
    FColumnCells cells(out, StructureBarrierColumns());
    if (continuation_) {
        // Stands for the three cells of the other branch: barrier name, point name and point
        // number.
        cells.Empty().Empty().Empty();
    } else {
        PutLabel(cells, db_, object_, kStrucModule, false);
        PutLabel(cells, db_, point_, kStrucModule, true);
    }
    cells.Empty();
    PutLabel(cells, db_, roadway_, kStrucModule, false);
    PutLabel(cells, db_, roadPoint_, kStrucModule, true);
}

void FStructureBarrierInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, StructureBarrierColumns());
}

}  // namespace vek
