// paracros.cpp — the cross-section table of a parallel-barrier design.
#include "tables/paracros.h"

#include "platform/db/ptbase.h"

namespace vek {

namespace {
// A point of the cross section: the surface's name on its first point, the point's number and
// position, and the NRC of the segment it begins. The design's rows are read quietly: one whose
// objects cannot be read writes nothing.
void WriteCrossRow(FColumnCells& cells, const TLSurface* surface, const TLSurfacePoint& point,
                   int16 position) {
    PutObjectName(cells, surface);
    cells.Empty();  // the divider column
    cells.Int(point.number_);
    PutSectionPosition(cells, point);
    // The last point begins no segment.
    if (position != kLastPoint)
        cells.BareNumber(point.nrc_);
    else
        cells.Empty();
}
}  // namespace

void FParallelCrossSegmentNoteRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> surface, point;
    TLSurface* s = nullptr;
    TLSurfacePoint* p = nullptr;
    if (!LoadAs(surface, point, s, p)) return;
    out.PutText(s->name_.str() + "::" + std::to_string(p->number_) + "  " + p->notes_.str());
    out.EndRow();
}

void FParallelCrossInputTable::AddMemberRows(FPolylineObject& member) {
    const PtObjectId id = member.GetId();
    AddPointRows<TLSurfacePoint, FParallelCrossSegmentNoteRow>(
        id, member, [&](PtObjectId point, int16 position) {
            return std::make_unique<FPointRowOf<TLSurface, TLSurfacePoint>>(
                GetDatabase(), GetModuleName(), id, point, position,
                FPointRowKind<TLSurface, TLSurfacePoint>{
                    .write = WriteCrossRow, .columns = &ParallelCrossColumns(), .quiet = true});
        });
}

}  // namespace vek
