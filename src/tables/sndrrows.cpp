// sndrrows.cpp — the receiver rows and the dwelling-unit summary of the sound levels table.
#include "tables/sndrrows.h"

#include <algorithm>
#include <cmath>

#include "resources/ids.h"
#include "tables/colcells.h"

namespace vek {

// Derives a receiver's levels, impact and noise reduction from its energies, and condenses the
// receiver rows into dwelling-unit lines. A row keeps its energy with barriers and its inputs, and
// Recompute works out the dependent values again whenever one of these changes. The summary lines
// read the same row list they stand in, so RecomputeSummaryLines has to follow any change to the
// receiver rows.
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

// Only the energy moves here. The level and the noise reduction stay as they were until Recompute
// is called, so a caller can add several steps and convert once.
void FResultsByReceiverRow::AddBarrierEnergy(double delta) { e1_ += delta; }

void FResultsByReceiverRow::Recompute() {
    if (e1_ > 0) l1_ = tenths(10.0 * std::log10(e1_));
    increase_ = l0_ - inputs_.existingLevel;
    // Reaching the criterion is enough: a level of 66 against a criterion of 66 is an impact.
    impact_ = l0_ >= inputs_.impactCriterion ? kImpactLevel : kImpactNone;
    // An existing level of 0 switches the increase test off. With an existing level of 55, a
    // criterion of 66 and a limit of 10, a level of 67 gives an increase of 12 and so both
    // impacts, while 65.5 gives the increase alone.
    if (inputs_.existingLevel > 0 && increase_ >= inputs_.substantialIncrease)
        impact_ = impact_ == kImpactLevel ? kImpactBoth : kImpactIncrease;
    nr_ = l0_ - l1_;
    nrMinusGoal_ = nr_ - inputs_.noiseReductionGoal;
}

void FResultsByReceiverRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, SoundLevelsColumns());
}

void FResultsByReceiverRow::WriteCells(tablestream& out) {
    const std::string invalid = TableText(kTableInvalid);
    FColumnCells cells(out, SoundLevelsColumns());
    // A value the calculation gave, or the word for a receiver whose results cannot be shown.
    auto computed = [&](auto write) {
        if (valid_)
            write();
        else
            cells.Text(invalid);
    };
    cells.Text(inputs_.name).Int(inputs_.number).Int(inputs_.dwellingUnits);
    cells.Number(inputs_.existingLevel);
    computed([&] { cells.Number(l0_); });
    cells.Number(inputs_.impactCriterion);
    computed([&] { cells.Number(increase_); });
    cells.Number(inputs_.substantialIncrease);
    computed([&] {
        // The ids of the impact words must follow kTableImpactNone in the order of FImpactType,
        // because the type is added to the first id.
        uint32 id = impact_ >= kImpactNone && impact_ <= kImpactBoth
                        ? kTableImpactNone + static_cast<uint32>(impact_)
                        : kTableImpactUnknown;
        cells.Text(TableText(id));
    });
    computed([&] { cells.Number(l1_); });
    computed([&] { cells.Number(nr_); });
    cells.Number(inputs_.noiseReductionGoal);
    computed([&] { cells.Number(nrMinusGoal_); });
}

void FDwellingSumLine::Recompute() {
    total_ = 0;
    min_ = avg_ = max_ = 0;
    double sum = 0;
    long count = 0;
    for (int32 i = 0; i < rows_.Count(); ++i) {
        // The list also holds separators, titles and the summary lines themselves; the cast passes
        // over them.
        auto* row = dynamic_cast<const FResultsByReceiverRow*>(rows_.At(i));
        if (row == nullptr || !Counts(*row)) continue;
        double nr = row->NoiseReduction();
        total_ += row->Inputs().dwellingUnits;
        sum += nr;
        // The first counted row sets both ends of the range. Starting from 0 would keep the
        // minimum at 0 for positive reductions.
        if (count == 0) {
            min_ = max_ = nr;
        } else {
            min_ = std::min(min_, nr);
            max_ = std::max(max_, nr);
        }
        ++count;
    }
    // The average is per row, not weighted by dwelling units: reductions of 6 and 8 give 7
    // whatever their units.
    if (count != 0)
        avg_ = sum / static_cast<double>(count);
    else
        min_ = max_ = 0;
}

// The label, the dwelling units under their column and the least, average and greatest noise
// reduction after them; every column's cell ends with its separator before the row ends.
void FDwellingSumLine::WriteCells(tablestream& out) {
    const TableColumns& columns = SoundLevelsColumns();
    out.SetPrecision(columns[kSoundLevelsNoiseReduction - 1].decimals);
    out.PadCell().PutText(Label());
    int32 ended = 0;
    // The label's cell is still open here. For a units column of 3, two ends are written: one for
    // the label and one for the empty cell after it.
    for (; ended + 1 < kSoundLevelsDwellingUnits; ++ended) out.EndCell();
    out.Int(total_).PadCell().EndCell();
    for (double value : {min_, avg_, max_}) out.Float(value).PadCell().EndCell();
    // Four cells were ended since the loop above, the units and the three figures; the remaining
    // columns get empty cells.
    for (ended += 4; ended < static_cast<int32>(columns.size()); ++ended) out.EndCell();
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
    // The closing line needs one tab fewer than there are columns, and the max keeps a column
    // count of 0 from giving a negative length.
    rows.Append(std::make_unique<FDwellingTitleLine>(
        std::string(static_cast<size_t>(std::max(columnCount - 1, 0)), '\t') + "\r\n"));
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
