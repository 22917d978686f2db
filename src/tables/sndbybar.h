// sndbybar.h — the diagnosis by barrier segment: for each receiver with results its total level
// and the barrier segments through which most of its energy arrives, each with the partial level
// of that energy; the top segment on the receiver's title row and up to nine more below it. For
// a barrier design the energies are those of the steps chosen in the design, and the rows follow
// the design's step changes (sorted again, their number kept).
#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/colcells.h"
#include "tables/dsgntbl.h"
#include "tables/pertcache.h"

namespace vek {

// The energy that passes one barrier segment on its way to one receiver.
struct BarrierSortElement {
    PtObjectId point = kNoObject;  // starts the segment
    PtObjectId barrier = kNoObject;
    double energy = 0;
    bool invalid = false;  // a negative stored value was met
    bool changed = false;  // the last step change altered the energy
    double level = 0;

    // 10 log10 of the energy; 0 when there is no energy.
    void ComputeLevel();
};

// A segment row under a receiver.
class FResultsByBarSegRow : public FObjectDataRow {
public:
    FResultsByBarSegRow(PtBase* db, PtObjectId receiver, PtObjectId point,
                        BarrierSortElement* element)
        : FObjectDataRow(db, receiver, point), element_(element) {}

    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

    virtual bool IsTitle() const { return false; }
    virtual void ComputeLevels();
    BarrierSortElement* GetElement() const { return element_; }
    void SetElement(BarrierSortElement* element) { element_ = element; }

protected:
    // The barrier, segment and partial cells of the element (four empty cells without one).
    void WriteSegment(FColumnCells& cells);

    BarrierSortElement* element_;
};

// The first row of a receiver: its total and the elements of all its segments, sorted.
class FGenericBarrierResultsTitle : public FResultsByBarSegRow {
public:
    FGenericBarrierResultsTitle(PtBase* db, PtObjectId receiver, PtObjectId point)
        : FResultsByBarSegRow(db, receiver, point, nullptr) {}

    bool IsTitle() const override { return true; }
    void ComputeLevels() override;
    void WriteCells(tablestream& out) override;

    // Sums the results into the elements and the total (the elements made when missing, in
    // the order the results name them, and kept in the array order of the last sort).
    void Sum(const FReceiverEnergies& results, FPointStepRanges& ranges);
    // The shell sort of the array by falling energy; equal energies are never exchanged.
    void SortElements();
    // At most ten of the sorted elements get a place: the first on this row, the others on
    // the rows that follow (answered in order).
    std::vector<BarrierSortElement*> ShownElements() const;
    BarrierSortElement* FindElement(PtObjectId point) const;
    const std::vector<BarrierSortElement*>& Elements() const { return order_; }

    bool IsInvalid() const { return invalid_; }
    double TotalEnergy() const { return totalEnergy_; }
    double TotalLevel() const { return totalLevel_; }

protected:
    // The total the sum starts from, and the value of one result added to its segments
    // (false: the result adds nothing).
    virtual double BaseEnergy(const FReceiverEnergies& results) const = 0;
    virtual bool ValueOf(const FPerturbEnergies& r, FPointStepRanges& ranges,
                         float32& value) const = 0;
    // Whether the result's values count in the total.
    virtual bool ValuesInTotal() const = 0;

private:
    // slot: the element this result's segment added to last time, checked and then kept, so
    // that summing again after a step change looks up no segment.
    void AddSegmentEnergy(double value, PtObjectId barrier, PtObjectId point,
                          BarrierSortElement*& slot);

    double totalEnergy_ = 0;
    double totalLevel_ = 0;
    bool invalid_ = false;
    std::vector<std::unique_ptr<BarrierSortElement>> elements_;
    std::vector<BarrierSortElement*> order_;  // sorted
    std::unordered_map<PtObjectId, BarrierSortElement*> byPoint_;
    // By result: the elements of its first and second segment.
    std::vector<std::pair<BarrierSortElement*, BarrierSortElement*>> slots_;
};

// Without a design: every barrier at its input height; the total is the results' own.
class FFixedBarrierResultsTitle : public FGenericBarrierResultsTitle {
public:
    using FGenericBarrierResultsTitle::FGenericBarrierResultsTitle;

protected:
    double BaseEnergy(const FReceiverEnergies& results) const override {
        return results.inputHeightEnergy;
    }
    bool ValueOf(const FPerturbEnergies& r, FPointStepRanges& ranges,
                 float32& value) const override;
    bool ValuesInTotal() const override { return false; }
};

// With a design: the steps the design has chosen.
class FPerturbableBarrierResultsTitle : public FGenericBarrierResultsTitle {
public:
    FPerturbableBarrierResultsTitle(PtBase* db, PtObjectId receiver, PtObjectId point,
                                    const FChosenSteps& steps)
        : FGenericBarrierResultsTitle(db, receiver, point), steps_(steps) {}

protected:
    double BaseEnergy(const FReceiverEnergies& results) const override {
        return results.unperturbedEnergy;
    }
    bool ValueOf(const FPerturbEnergies& r, FPointStepRanges&, float32& value) const override {
        return r.EnergyAt(steps_.StepOf(r.point), steps_.StepOf(r.secondPoint), value);
    }
    bool ValuesInTotal() const override { return true; }

private:
    const FChosenSteps& steps_;
};

// The index of a result's energy at the barriers' input heights: step down + 1 of each point.
long InputHeightIndex(const FPerturbEnergies& r, FPointStepRanges& ranges);

class FSoundResultsByBarrierTable : public FDiagnosisTable {
public:
    const TableColumns* Columns() const override { return &DiagnosisByBarrierColumns(); }
    FSoundResultsByBarrierTable(FRun& run, FBarrierDesign* design)
        : FDiagnosisTable(run, design,
                          {"Diagnosis by Barrier Segment", "RESULTS:",
                           "SOUND-LEVEL DIAGNOSIS BY BARRIER SEGMENT", "SNDBYBAR", 0, 3}) {}

    void FillRows() override;
    void AddObjectRows(PtObjectId receiver, bool created) override;
    FAfter PerturbChanged(const PerturbNotificationStruct& change) override;
};

}  // namespace vek
