// barrtbl.h — the barrier input table: one row per barrier point with the barrier's type, height
// range and unit costs on its first point, the point's coordinates and height on every point and
// the perturbation settings and flags of the segment that starts at every point but the last;
// then the barriers' notes and the segments' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBarrierInputRow : public FObjectPointRow {
public:
    FBarrierInputRow(PtBase* db, PtObjectId barrier, PtObjectId point, int16 position)
        : FObjectPointRow(db, "BARRTBL", barrier, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FBarrierSegmentNoteRow : public FSegmentNoteRow {
public:
    FBarrierSegmentNoteRow(PtBase* db, PtObjectId barrier, PtObjectId point)
        : FSegmentNoteRow(db, "BARRTBL", barrier, point) {}
    std::string SegmentNotes(const PtObject& point) const override;
};

class FBarrierInputTable : public FInputTable {
public:
    explicit FBarrierInputTable(FRun& run)
        : FInputTable(run, FBarrier::StaticClassInfo(), 2, "BARRTBL") {}
    static const char* StaticName() { return "Barrier Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "BARRIERS"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
