// paracros.h — the cross-section table of a parallel-barrier design: every
// point of its cross section with its position and the NRC of the segment it
// begins, then the cross section's notes and the notes of its segments.
#pragma once
#include "tables/paraloc.h"

namespace vek {

// "name::number  note" of the segment that begins at the point; like the cross section's point
// rows, it writes nothing, quietly, when its objects cannot be read.
class FParallelCrossSegmentNoteRow : public FObjectPointRow {
public:
    FParallelCrossSegmentNoteRow(PtBase* db, const char* /*module*/, PtObjectId surface,
                                 PtObjectId point)
        : FObjectPointRow(db, nullptr, surface, point, kFirstPoint) {}
    void WriteCells(tablestream& out) override;
    int16 GetRowKind() const override { return kRowSegmentNote; }
};

class FParallelCrossInputTable : public FParallelDesignTable {
public:
    FParallelCrossInputTable(FRun& run, TLDesign* design)
        : FParallelDesignTable(run, design, "Parallel Cross Section Input Table", "CROSS SECTION",
                               "PARACROS", 12) {}
    const TableColumns* Columns() const override { return &ParallelCrossColumns(); }

protected:
    PtListBase& MemberList() const override { return design_->surfaces_; }
    void AddMemberRows(FPolylineObject& member) override;
};

}  // namespace vek
