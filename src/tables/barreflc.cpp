// barreflc.cpp — the noise reduction coefficients and structure barrier tables.
#include "tables/barreflc.h"

namespace vek {

namespace {
constexpr const char* kReflcModule = "BARREFLC";
constexpr const char* kStrucModule = "BARSTRUC";

// The index behind the leading header rows and the data rows that follow them.
int32 BehindKinds(const FSpreadRowList& rows, bool dataToo) {
    int32 i = 0;
    while (i < rows.Count() && rows.At(i)->GetRowKind() == kRowHeader) ++i;
    while (dataToo && i < rows.Count() && rows.At(i)->GetRowKind() == kRowData) ++i;
    return i;
}

void PutLabel(tablestream& out, PtBase* db, PtObjectId id, const char* module, bool number) {
    std::string name;
    long n = 0;
    const bool loaded = LoadObjectLabel(db, id, module, name, n);
    if (loaded) out.PadCell().PutName(name);
    out.EndCell();
    if (!number) return;
    if (loaded) out.Int(n).PadCell();
    out.EndCell();
}
}  // namespace

void FBarrierSegmentInputTable::FillRows() {
    dataEnd_ = Rows().Count();
    for (PtObjectId id : BarrierIds()) AddObjectRows(id, false);
}

void FBarrierSegmentInputTable::AddObjectRows(PtObjectId id, bool created) {
    if (created) dataEnd_ = BehindKinds(Rows(), true);
    PtHolder<PtObject> held;
    FBarrier* barrier = nullptr;
    if (!LoadObjectAs(GetDatabase(), id, GetModuleName(), held, barrier)) return;
    const long count = barrier->points_.GetNum();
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
    if (!continuation_ && !LoadObjectLabel(db_, object_, kReflcModule, barrierName, unused)) return;
    out.SetPrecision(2);
    if (!continuation_) out.PadCell().PutName(barrierName);
    out.EndCell();
    out.PadCell().PutName(point->name_.str());
    out.EndCell();
    out.Int(point->number_).PadCell().EndCell();
    out.Float(point->nrcLeft_).PadCell().EndCell();
    out.Float(point->nrcRight_).PadCell().EndCell();
    out.EndCell();
    out.PadCell().PutText("---");
    out.EndCell();
    out.PadCell().PutText("---");
    out.EndCell();
    out.PutText("---");
    out.PadCell().EndRow();
    out.SetPrecision(1);
}

void FReflectorBarrierInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c : {3, 4, 5, 9}) grid.SetCellNumeric(c, row, true);
}

// --- structure barriers ------------------------------------------------------------

bool FStructureBarrierTable::AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool) {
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
        if (!roadway || !roadPoint) continue;
        InsertRow(dataEnd_++, std::make_unique<FStructureBarrierInputRow>(
                                  GetDatabase(), barrier.GetId(), point.GetId(), roadway->GetId(),
                                  roadPoint->GetId(), !first));
        first = false;
    }
    return true;
}

void FStructureBarrierInputRow::WriteCells(tablestream& out) {
    if (continuation_) {
        out.EndCell().EndCell().EndCell();
    } else {
        PutLabel(out, db_, object_, kStrucModule, false);
        PutLabel(out, db_, point_, kStrucModule, true);
    }
    out.EndCell();
    PutLabel(out, db_, roadway_, kStrucModule, false);
    std::string name;
    long number = 0;
    if (LoadObjectLabel(db_, roadPoint_, kStrucModule, name, number)) {
        out.PadCell().PutName(name);
        out.EndCell();
        out.Int(number).PadCell();
    } else {
        out.EndCell();
    }
    out.EndRow();
}

void FStructureBarrierInputRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    grid.SetCellNumeric(3, row, true);
    grid.SetCellNumeric(7, row, true);
}

}  // namespace vek
