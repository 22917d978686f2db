// barsegd.h — the barrier-segment descriptions: every segment of the barriers with its heights,
// length, face area (walls) or earth volume (berms), the wall's structure and reflection flags,
// and its cost; a blank row closes each barrier. For a barrier design the heights are those of
// the steps chosen in the design, and a segment's row follows its step changes.
#pragma once
#include "tables/bargeom.h"
#include "tables/dsgntbl.h"

namespace vek {

class FBarrierSegDetailsRow : public FObjectDataRow {
public:
    enum FMode : int16 { kFirst = 0, kFurther = 1, kBlank = 2 };
    // A segment of the run from first to second, at input heights.
    FBarrierSegDetailsRow(PtBase* db, PtObjectId barrier, PtObjectId first, PtObjectId second,
                          FMode mode)
        : FObjectDataRow(db, barrier, first), second_(second), mode_(mode) {}
    // A segment of a design: the perturbation names its points and its chosen step.
    FBarrierSegDetailsRow(PtBase* db, PtObjectId barrier, PtObjectId wrapper, PtObjectId perturb,
                          PtObjectId first, FMode mode)
        : FObjectDataRow(db, barrier, first), wrapper_(wrapper), perturb_(perturb), mode_(mode) {}

    PtObjectId GetWrapperRef() const { return wrapper_; }
    PtObjectId GetPerturbRef() const { return perturb_; }
    double GetTotalValue() const override { return cost_; }
    void Recompute() override;
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

    const FSegmentMeasure& Measure() const { return measure_; }
    double AverageHeight() const { return average_; }
    double Cost() const { return cost_; }

private:
    PtObjectId second_ = kNoObject;
    PtObjectId wrapper_ = kNoObject, perturb_ = kNoObject;
    FMode mode_;
    FSegmentMeasure measure_;
    double average_ = 0, cost_ = 0;
};

class FBarrierSegmentDetailsTable : public FDesignTableCore {
public:
    const TableColumns* Columns() const override { return &BarrierSegmentColumns(); }
    FBarrierSegmentDetailsTable(FRun& run, FBarrierDesign* design)
        : FDesignTableCore(run, design,
                           {"Barrier-Segment Descriptions",
                            "RESULTS:", "BARRIER-SEGMENT DESCRIPTIONS", "BARSEGD", 2, 1}) {}

    void FillRows() override;
    // A wrapper of the design or a barrier (with a design: its wrapper's rows).
    void AddObjectRows(PtObjectId object, bool created) override;
    // The data end placed where the barrier's rows belong.
    void UpdateObjectRows(PtObjectId barrier) override;
    // A barrier made while a design is shown is not the design's.
    void ObjectCreated(PtObjectId barrier) override;
    void ObjectChanged(PtObjectId barrier) override;
    void ObjectDeleted(PtObjectId barrier) override { DeleteObjectRows(barrier); }
    FAfter PerturbChanged(const PerturbNotificationStruct& change) override;
    // The table does not depend on calculated levels.
    FAfter LevelsCalculated() override { return FAfter::kNothing; }

private:
    // The barriers in the table's order: the design's wrappers' or the run's.
    std::vector<PtObjectId> OrderedBarriers();
    PtObjectId WrapperOf(PtObjectId barrier);
};

}  // namespace vek
