// sndrrows.h — the rows of the sound levels table: one row per receiver with its levels
// without and with barriers, its impact and its noise reduction, and the dwelling-unit summary
// lines below them.
#pragma once
#include <string>

#include "tables/spreadrow.h"

namespace vek {

// A receiver's input values as the row shows and judges them.
struct FReceiverRowInputs {
    std::string name;
    long number = 0;
    int16 dwellingUnits = 1;
    double existingLevel = 0;         // dBA
    double impactCriterion = 66;      // dBA
    double substantialIncrease = 10;  // dB
    double noiseReductionGoal = 8;    // dB
};

// Impact types: none, sound level, substantial increase, both.
enum FImpactType : int16 {
    kImpactNone = 0,
    kImpactLevel = 1,
    kImpactIncrease = 2,
    kImpactBoth = 3
};

class FResultsByReceiverRow : public FObjectDataRow {
public:
    // valid false: the receiver's results cannot be shown. e0, e1: the energies without and
    // with barriers.
    FResultsByReceiverRow(PtObjectId receiver, PtObjectId point, FReceiverRowInputs inputs,
                          bool valid, double e0, double e1);

    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

    // A receiver's changed inputs: the derived values follow.
    void SetInputs(const FReceiverRowInputs& inputs);
    // The energy with barriers moved by a step of the design (delta may be negative).
    void AddBarrierEnergy(double delta);
    void SetInvalid() { valid_ = false; }
    void Recompute() override;

    bool IsValid() const { return valid_; }
    const FReceiverRowInputs& Inputs() const { return inputs_; }
    double LevelWithoutBarriers() const { return l0_; }
    double LevelWithBarriers() const { return l1_; }
    double Increase() const { return increase_; }
    int16 ImpactType() const { return impact_; }
    double NoiseReduction() const { return valid_ ? nr_ : 0.0; }
    double BarrierEnergy() const { return e1_; }

private:
    FReceiverRowInputs inputs_;
    bool valid_;
    double e1_;
    double l0_ = 0, l1_ = 0, increase_ = 0, nr_ = 0, nrMinusGoal_ = 0;
    int16 impact_ = kImpactNone;
};

// A fixed text row of the summary (kind -1).
class FDwellingTitleLine : public FSpreadRow {
public:
    explicit FDwellingTitleLine(std::string text) : text_(std::move(text)) {}
    void WriteCells(tablestream& out) override { out.Raw(text_); }

private:
    std::string text_;
};

// A summary line over the receiver rows of a row list.
class FDwellingSumLine : public FTotalRow {
public:
    using FTotalRow::FTotalRow;
    void Recompute() override;
    void WriteCells(tablestream& out) override;

    virtual bool Counts(const FResultsByReceiverRow& row) const = 0;
    virtual std::string Label() const = 0;

    long TotalDwellingUnits() const { return total_; }
    double Minimum() const { return min_; }
    double Average() const { return avg_; }
    double Maximum() const { return max_; }

private:
    long total_ = 0;
    double min_ = 0, avg_ = 0, max_ = 0;
};

class FDwellingSumAllLine : public FDwellingSumLine {
public:
    using FDwellingSumLine::FDwellingSumLine;
    bool Counts(const FResultsByReceiverRow&) const override { return true; }
    std::string Label() const override { return "All Selected"; }
};

class FDwellingSumImpactedLine : public FDwellingSumLine {
public:
    using FDwellingSumLine::FDwellingSumLine;
    bool Counts(const FResultsByReceiverRow& row) const override {
        return row.ImpactType() != kImpactNone;
    }
    std::string Label() const override { return "All Impacted"; }
};

class FDwellingSumNRGoalLine : public FDwellingSumLine {
public:
    using FDwellingSumLine::FDwellingSumLine;
    bool Counts(const FResultsByReceiverRow& row) const override {
        return row.NoiseReduction() >= row.Inputs().noiseReductionGoal;
    }
    std::string Label() const override { return "All that meet NR Goal"; }
};

// Appends the separator, titles, the three sum lines and the closing line after the receiver
// rows of the list.
void AppendDwellingSummary(FSpreadRowList& rows, int32 columnCount);
// Computes every summary line of the list again and marks the resident ones stale.
void RecomputeSummaryLines(FSpreadRowList& rows);

}  // namespace vek
