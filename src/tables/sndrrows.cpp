// sndrrows.cpp — the receiver rows and the dwelling-unit summary of the sound levels table.
#include "tables/sndrrows.h"

#include <cmath>

#include "resources/ids.h"

namespace vek {

FResultsByReceiverRow::FResultsByReceiverRow(PtObjectId receiver, PtObjectId point,
                                             FReceiverRowInputs inputs, bool valid, double e0,
                                             double e1)
    : FObjectDataRow(nullptr, receiver, point), inputs_(std::move(inputs)), valid_(valid), e1_(e1) {
    if (valid_ && e0 > 0) l0_ = tenths(10.0 * std::log10(e0));
    Recompute();
}

void FResultsByReceiverRow::SetInputs(const FReceiverRowInputs& inputs) {
    inputs_ = inputs;
    Recompute();
}

void FResultsByReceiverRow::AddBarrierEnergy(double delta) { e1_ += delta; }

void FResultsByReceiverRow::Recompute() {
    if (e1_ > 0) l1_ = tenths(10.0 * std::log10(e1_));
    increase_ = l0_ - inputs_.existingLevel;
    impact_ = l0_ >= inputs_.impactCriterion ? kImpactLevel : kImpactNone;
    if (inputs_.existingLevel > 0 && increase_ >= inputs_.substantialIncrease)
        impact_ = impact_ == kImpactLevel ? kImpactBoth : kImpactIncrease;
    nr_ = l0_ - l1_;
    nrMinusGoal_ = nr_ - inputs_.noiseReductionGoal;
}

void FResultsByReceiverRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 13; ++c) grid.SetCellNumeric(c, row, c != 9);
}

void FResultsByReceiverRow::WriteCells(tablestream& out) {
    const std::string invalid = TableText(kTableInvalid);
    // Every cell but the last ends with the separator; the last one ends the row.
    constexpr int kColumns = 13;
    int column = 0;
    auto end = [&] { out.EndCellOf(column, kColumns); };
    auto number = [&](double value) {
        out.Float(value).PadCell();
        end();
    };
    auto whole = [&](double value) {
        out.SetPrecision(0);
        out.Float(value).PadCell();
        end();
        out.SetPrecision(1);
    };
    auto computed = [&](auto write) {
        if (valid_) {
            write();
        } else {
            out.PadCell().PutText(invalid);
            end();
        }
    };
    out.SetPrecision(1);
    out.PadCell().PutName(inputs_.name);
    end();
    out.Int(inputs_.number).PadCell();
    end();
    out.Int(inputs_.dwellingUnits).PadCell();
    end();
    number(inputs_.existingLevel);
    computed([&] { number(l0_); });
    whole(inputs_.impactCriterion);
    computed([&] { number(increase_); });
    whole(inputs_.substantialIncrease);
    computed([&] {
        uint32 id = impact_ >= kImpactNone && impact_ <= kImpactBoth
                        ? kTableImpactNone + static_cast<uint32>(impact_)
                        : kTableImpactUnknown;
        out.PadCell().PutText(TableText(id));
        end();
    });
    computed([&] { number(l1_); });
    computed([&] { number(nr_); });
    whole(inputs_.noiseReductionGoal);
    computed([&] { number(nrMinusGoal_); });
}

void FDwellingSumLine::Recompute() {
    total_ = 0;
    min_ = avg_ = max_ = 0;
    double sum = 0;
    long count = 0;
    for (int32 i = 0; i < rows_.Count(); ++i) {
        auto* row = dynamic_cast<const FResultsByReceiverRow*>(rows_.At(i));
        if (row == nullptr || !Counts(*row)) continue;
        double nr = row->NoiseReduction();
        total_ += row->Inputs().dwellingUnits;
        sum += nr;
        if (count == 0) {
            min_ = max_ = nr;
        } else {
            min_ = std::min(min_, nr);
            max_ = std::max(max_, nr);
        }
        ++count;
    }
    if (count != 0)
        avg_ = sum / static_cast<double>(count);
    else
        min_ = max_ = 0;
}

void FDwellingSumLine::WriteCells(tablestream& out) {
    out.SetPrecision(1);
    out.PadCell().PutText(Label());
    out.EndCell();
    out.EndCell();
    out.Int(total_).PadCell().EndCell();
    out.Float(min_).PadCell().EndCell();
    out.Float(avg_).PadCell().EndCell();
    out.Float(max_).PadCell().EndCell();
    for (int c = 7; c <= 13; ++c) out.EndCell();
    out.EndRow();
}

void AppendDwellingSummary(FSpreadRowList& rows, int32 columnCount) {
    rows.Append(std::make_unique<FSeparatorRow>(columnCount));
    rows.Append(std::make_unique<FDwellingTitleLine>(TableText(kTableDwellingTitle1)));
    rows.Append(std::make_unique<FDwellingTitleLine>(TableText(kTableDwellingTitle2)));
    rows.Append(std::make_unique<FDwellingTitleLine>(TableText(kTableDwellingTitle3)));
    rows.Append(std::make_unique<FSeparatorRow>(columnCount));
    const FSpreadRowList& list = rows;
    rows.Append(std::make_unique<FDwellingSumAllLine>(list));
    rows.Append(std::make_unique<FDwellingSumImpactedLine>(list));
    rows.Append(std::make_unique<FDwellingSumNRGoalLine>(list));
    rows.Append(std::make_unique<FDwellingTitleLine>(std::string(12, '\t') + "\r\n"));
    RecomputeSummaryLines(rows);
}

void RecomputeSummaryLines(FSpreadRowList& rows) {
    for (int32 i = 0; i < rows.Count(); ++i) {
        auto* line = dynamic_cast<FDwellingSumLine*>(rows.At(i));
        if (line == nullptr) continue;
        line->Recompute();
        if (line->Is(kRowResident)) line->Mark(kRowStale, true);
    }
}

}  // namespace vek
