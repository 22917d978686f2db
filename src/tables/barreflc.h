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
    explicit FBarrierSegmentInputTable(FRun& run) : FDesignTableCore(run, nullptr) {}

    bool IsTableObject(int16 kind) const override { return kind == 2; }
    std::string GetSectionLabel() const override { return "INPUT:"; }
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

class FReflectorBarrierInputRow : public FSpreadRow {
public:
    FReflectorBarrierInputRow(PtBase* db, PtObjectId barrier, PtObjectId point, bool continuation)
        : db_(db), barrier_(barrier), point_(point), continuation_(continuation) {}
    PtObjectId GetObjectRef() const override { return barrier_; }
    PtObjectId GetPointRef() const override { return point_; }
    int16 GetRowKind() const override { return kRowData; }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    PtBase* db_;
    PtObjectId barrier_, point_;
    bool continuation_;
};

class FReflectorBarrierTable : public FBarrierSegmentInputTable {
public:
    using FBarrierSegmentInputTable::FBarrierSegmentInputTable;
    static const char* StaticName() { return "Barrier Noise Reduction Coefficients"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "BARRIER NOISE REDUCTION COEFFICIENTS"; }
    const char* GetModuleName() const override { return "BARREFLC"; }

protected:
    bool AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) override;
};

class FStructureBarrierInputRow : public FSpreadRow {
public:
    FStructureBarrierInputRow(PtBase* db, PtObjectId barrier, PtObjectId point, PtObjectId roadway,
                              PtObjectId roadPoint, bool continuation)
        : db_(db),
          barrier_(barrier),
          point_(point),
          roadway_(roadway),
          roadPoint_(roadPoint),
          continuation_(continuation) {}
    PtObjectId GetObjectRef() const override { return barrier_; }
    PtObjectId GetPointRef() const override { return point_; }
    int16 GetRowKind() const override { return kRowData; }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

private:
    PtBase* db_;
    PtObjectId barrier_, point_, roadway_, roadPoint_;
    bool continuation_;
};

class FStructureBarrierTable : public FBarrierSegmentInputTable {
public:
    using FBarrierSegmentInputTable::FBarrierSegmentInputTable;
    static const char* StaticName() { return "Structure Barrier Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "\"STRUCTURE\" BARRIERS"; }
    const char* GetModuleName() const override { return "BARSTRUC"; }

protected:
    bool AddSegmentRows(FBarrier& barrier, FBarrierPoint& point, bool first) override;
};

}  // namespace vek
