// paracros.cpp — the cross-section table of a parallel-barrier design.
#include "tables/paracros.h"

#include "platform/db/ptbase.h"

namespace vek {

void FParallelCrossRow::WriteCells(tablestream& out) {
    if (!db_) return;
    PtHolder<PtObject> surface, point;
    if (position_ == kCrossFirstPoint && db_->Load(surface_, surface.out()) != PtOK) return;
    if (db_->Load(point_, point.out()) != PtOK) return;
    auto* p = dynamic_cast<TLSurfacePoint*>(point.get());
    auto* s = dynamic_cast<TLSurface*>(surface.get());
    if (!p || (position_ == kCrossFirstPoint && !s)) return;
    const int16 units = out.GetUnits();
    if (position_ == kCrossFirstPoint) out.PadCell().PutName(s->name_.str());
    out.EndCell();
    out.EndCell();  // the divider column
    out.Int(p->number_).PadCell().EndCell();
    out.SetPrecision(1);
    out.Float(p->x_.Get(units)).PadCell().EndCell();
    out.SetPrecision(2);
    out.Float(p->y_.Get(units)).PadCell().EndCell();
    // The last point begins no segment.
    if (position_ != kCrossLastPoint) out.Float(p->nrc_);
    out.EndRow();
}

void FParallelCrossRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 6; ++c) grid.SetCellNumeric(c, row, true);
}

void FParallelCrossSegmentNoteRow::WriteCells(tablestream& out) {
    if (!db_ || point_ == kNoObject) return;
    PtHolder<PtObject> surface, point;
    if (db_->Load(point_, point.out()) != PtOK || db_->Load(surface_, surface.out()) != PtOK)
        return;
    auto* p = dynamic_cast<TLSurfacePoint*>(point.get());
    auto* s = dynamic_cast<TLSurface*>(surface.get());
    if (!p || !s) return;
    out.PutText(s->name_.str() + "::" + std::to_string(p->number_) + "  " + p->notes_.str());
    out.EndRow();
}

void FParallelCrossInputTable::AddMemberRows(FPolylineObject& member) {
    FPointOnDemandLSet* points = member.GetPoints();
    if (!points) return;
    const long n = points->GetNum();
    for (long i = 0; i < n; ++i) {
        const PtRefBase* ref = points->At(i);
        if (!ref) continue;
        const int16 position = i == 0       ? kCrossFirstPoint
                               : i == n - 1 ? kCrossLastPoint
                                            : kCrossInnerPoint;
        InsertRow(dataMark_++, std::make_unique<FParallelCrossRow>(GetDatabase(), member.GetId(),
                                                                   ref->GetId(), position));
        FPoint* loaded = nullptr;
        if (const int16 st = points->Get(loaded, i, PtSTART); st != PtOK) {
            ReportError(st, __LINE__);
            return;
        }
        const auto* vertex = dynamic_cast<const TLSurfacePoint*>(loaded);
        const bool noted = vertex && !vertex->notes_.IsEmpty();
        loaded->Release();
        if (!noted) continue;
        InsertRow(dataMark_ + noteOffset_ + segmentNoteOffset_,
                  std::make_unique<FParallelCrossSegmentNoteRow>(GetDatabase(), member.GetId(),
                                                                 ref->GetId()));
        ++segmentNoteOffset_;
    }
}

}  // namespace vek
