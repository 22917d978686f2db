// paracros.h — the cross-section table of a parallel-barrier design: every
// point of its cross section with its position and the NRC of the segment it
// begins, then the cross section's notes and the notes of its segments.
#pragma once
#include "tables/paraloc.h"

namespace vek {

// Where a point stands in its cross section's list.
enum : int16 { kCrossFirstPoint = 0, kCrossInnerPoint = 1, kCrossLastPoint = 2 };

class FParallelCrossRow : public FSpreadRow {
public:
    FParallelCrossRow(PtBase* db, PtObjectId surface, PtObjectId point, int16 position)
        : db_(db), surface_(surface), point_(point), position_(position) {}
    PtObjectId GetObjectRef() const override { return surface_; }
    PtObjectId GetPointRef() const override { return point_; }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
    int16 GetRowKind() const override { return kRowData; }

protected:
    PtBase* db_;
    PtObjectId surface_, point_;
    int16 position_;
};

// "name::number  note" of the segment that begins at the point.
class FParallelCrossSegmentNoteRow : public FParallelCrossRow {
public:
    FParallelCrossSegmentNoteRow(PtBase* db, PtObjectId surface, PtObjectId point)
        : FParallelCrossRow(db, surface, point, kCrossFirstPoint) {}
    void WriteCells(tablestream& out) override;
    int16 GetRowKind() const override { return kRowSegmentNote; }
};

class FParallelCrossInputTable : public FParallelDesignTable {
public:
    FParallelCrossInputTable(FRun& run, TLDesign* design)
        : FParallelDesignTable(run, design, "Parallel Cross Section Input Table", "CROSS SECTION",
                               "PARACROS", 12) {}

protected:
    PtListBase& MemberList() const override { return design_->surfaces_; }
    void AddMemberRows(FPolylineObject& member) override;
};

}  // namespace vek
