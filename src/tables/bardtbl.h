// bardtbl.h — the barrier descriptions table: one row per barrier with its lowest, mean and
// highest height, length, face area or berm volume, top width and slope, and its cost, then the
// total cost. For a barrier design the heights are those of the steps chosen in the design and
// the rows follow the design's step changes.
#pragma once
#include "tables/bargeom.h"
#include "tables/dsgntbl.h"

namespace vek {

class FBarrierDetailsRow : public FObjectDataRow {
public:
    // wrapper: the design's wrapper of the barrier, or none for a row of the run.
    FBarrierDetailsRow(PtBase* db, PtObjectId wrapper, PtObjectId barrier)
        : FObjectDataRow(db, barrier, kNoObject), wrapper_(wrapper) {}

    PtObjectId GetWrapperRef() const { return wrapper_; }
    double GetTotalValue() const override { return cost_; }
    // The quantities from the barrier's segments (database errors reported).
    void Recompute() override;
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

    double Length() const { return length_; }
    double MinHeight() const { return min_; }
    double AverageHeight() const { return average_; }
    double MaxHeight() const { return max_; }
    double Area() const { return area_; }
    double Volume() const { return volume_; }
    double Cost() const { return cost_; }

private:
    void Add(const FSegmentMeasure& m, bool& first);

    PtObjectId wrapper_;
    double length_ = 0, min_ = 0, average_ = 0, max_ = 0, area_ = 0, volume_ = 0, cost_ = 0;
};

// The sum of the rows' costs.
class FTotalCostRow : public FTotalRow {
public:
    using FTotalRow::FTotalRow;
    void Recompute() override;
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
    double Total() const { return total_; }

private:
    double total_ = 0;
};

class FBarrierDetailsTable : public FDesignTableCore {
public:
    const TableColumns* Columns() const override { return &BarrierDetailsColumns(); }
    FBarrierDetailsTable(FRun& run, FBarrierDesign* design)
        : FDesignTableCore(
              run, design,
              {"Barrier Descriptions Table", "RESULTS:", "BARRIER DESCRIPTIONS", "BARDTBL", 2, 1}) {
    }

    void FillRows() override;
    // A wrapper of the design or a barrier of the run.
    void AddObjectRows(PtObjectId object, bool created) override;
    // A barrier created while a design is shown does not belong to it.
    void ObjectCreated(PtObjectId barrier) override;
    void ObjectChanged(PtObjectId barrier) override;
    void ObjectDeleted(PtObjectId barrier) override;
    FAfter PerturbChanged(const PerturbNotificationStruct& change) override;
    // The table does not depend on calculated levels.
    FAfter LevelsCalculated() override { return FAfter::kNothing; }

    FTotalCostRow* GetTotalRow() const;

private:
    // The total computed again and refilled.
    void RefreshTotal();
};

}  // namespace vek
