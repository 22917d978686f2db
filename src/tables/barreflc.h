// barreflc.h — the two input tables over the segments of every barrier: the noise reduction
// coefficients of both sides of each segment, and the roadway segments each barrier segment
// shields ("STRUCTURE" BARRIERS). A segment is named by the point that starts it, so a
// barrier's last point is never listed.
#pragma once
#include "tables/dsgntbl.h"

namespace vek {

// What the two tables share: every barrier of the run in database order, the rows of a created
// barrier behind the last data row and those of a changed one in its place.
class FBarrierSegmentInputTable : public FDesignTableCore {
public:
    // Both follow the barriers (kind 2) as input tables.
    FBarrierSegmentInputTable(FRun& run, const char* viewName, const char* heading,
                              const char* module)
        : FDesignTableCore(run, nullptr, {viewName, "INPUT:", heading, module, 2}) {}

    void FillRows() override;
    void AddObjectRows(PtObjectId barrier, bool created) override;
    void UpdateObjectRows(PtObjectId barrier) override;
    // Input tables follow no design and no calculation.
    FAfter LevelsCalculated() override { return FAfter::kNothing; }

protected:
    // The rows of the segment that starts at the point (first: the barrier's first segment);
    // false ends the walk after a database error.
    virtual bool AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) = 0;
};

// A row of one barrier segment, named by the barrier and the point that starts it; a
// continuation row of the same segment leaves the barrier's cells empty.
class FBarrierSegmentRow : public FObjectDataRow {
public:
    FBarrierSegmentRow(PtBase* db, PtObjectId barrier, PtObjectId point, bool continuation)
        : FObjectDataRow(db, barrier, point), continuation_(continuation) {}

protected:
    bool continuation_;
};

class FReflectorBarrierInputRow : public FBarrierSegmentRow {
public:
    using FBarrierSegmentRow::FBarrierSegmentRow;
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FReflectorBarrierTable : public FBarrierSegmentInputTable {
public:
    const TableColumns* Columns() const override { return &ReflectorBarrierColumns(); }
    explicit FReflectorBarrierTable(FRun& run)
        : FBarrierSegmentInputTable(run, "Barrier Noise Reduction Coefficients",
                                    "BARRIER NOISE REDUCTION COEFFICIENTS", "BARREFLC") {}

protected:
    bool AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) override;
};

// One roadway segment the barrier segment shields.
class FStructureBarrierInputRow : public FBarrierSegmentRow {
public:
    FStructureBarrierInputRow(PtBase* db, PtObjectId barrier, PtObjectId point, PtObjectId roadway,
                              PtObjectId roadPoint, bool continuation)
        : FBarrierSegmentRow(db, barrier, point, continuation),
          roadway_(roadway),
          roadPoint_(roadPoint) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    PtObjectId roadway_, roadPoint_;
};

class FStructureBarrierTable : public FBarrierSegmentInputTable {
public:
    const TableColumns* Columns() const override { return &StructureBarrierColumns(); }
    explicit FStructureBarrierTable(FRun& run)
        : FBarrierSegmentInputTable(run, "Structure Barrier Input Table", "\"STRUCTURE\" BARRIERS",
                                    "BARSTRUC") {}

protected:
    bool AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) override;
};

}  // namespace vek
