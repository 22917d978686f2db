// The sound levels table's receiver rows and dwelling-unit summary.
#include "tables/sndrrows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "resources/resource.h"

namespace vek {
namespace {

// The inverse of 10 * log10, since the rows take energies and not levels: 70 gives 1e7.
double Energy(double level) { return std::pow(10.0, level / 10.0); }

// The arguments are positional: Inputs(0, 71) changes the existing level and the criterion and
// keeps the other defaults.
FReceiverRowInputs Inputs(double existing, double criterion = 66, double increase = 10,
                          int16 dus = 1, double goal = 8) {
    FReceiverRowInputs in;
    in.name = "R1";
    in.number = 3;
    in.dwellingUnits = dus;
    in.existingLevel = existing;
    in.impactCriterion = criterion;
    in.substantialIncrease = increase;
    in.noiseReductionGoal = goal;
    return in;
}

TEST(ReceiverResultsRow, ImpactTypes) {
    struct Case {
        double existing, l0;
        int16 type;
    } cases[] = {
        {0, 80, kImpactLevel},                          // existing level 0: never an increase
        {0, 60, kImpactNone},   {50, 66, kImpactBoth},  // at the criterion, increase 16
        {56, 66, kImpactBoth},                          // increase exactly 10
        {57, 66, kImpactLevel}, {50, 60, kImpactIncrease}, {55, 60, kImpactNone},
    };
    for (const Case& c : cases) {
        // The level with barriers is 5 lower, so a type judged on it would show: 56 and 66 would
        // give 61, below the criterion and up by only 5.
        FResultsByReceiverRow row(kNoObject, kNoObject, Inputs(c.existing), true, Energy(c.l0),
                                  Energy(c.l0 - 5));
        EXPECT_EQ(row.ImpactType(), c.type) << c.existing << " " << c.l0;
    }
}

TEST(ReceiverResultsRow, LevelsAndTheirCells) {
    LoadApplicationResources();
    PtObjectId receiver = 5;
    // The level is rounded to tenths before the reduction is taken: 70.0 - 62.0 gives 8.0, where
    // 70.04 would give 8.04.
    FResultsByReceiverRow row(receiver, kNoObject, Inputs(60), true, Energy(70.04), Energy(62.0));
    EXPECT_DOUBLE_EQ(row.LevelWithoutBarriers(), 70.0);
    EXPECT_NEAR(row.LevelWithBarriers(), 62.0, 1e-9);
    EXPECT_NEAR(row.NoiseReduction(), 8.0, 1e-9);
    exportstream csv;
    row.WriteCells(csv);
    EXPECT_EQ(csv.Str(), "\"R1\",3,1,60.0,70.0,66,10.0,10,\"Both\",62.0,8.0,8,0.0\n");

    // The logarithm of 0 is minus infinity, so a row without energy needs this case of its own.
    FResultsByReceiverRow zero(receiver, kNoObject, Inputs(60), true, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(zero.LevelWithoutBarriers(), 0.0) << "no energy: 0.0";

    FResultsByReceiverRow invalid(receiver, kNoObject, Inputs(60), false, Energy(70), Energy(60));
    csv.Rewind();
    invalid.WriteCells(csv);
    EXPECT_EQ(csv.Str(),
              "\"R1\",3,1,60.0,\"invalid\",66,\"invalid\",10,\"invalid\",\"invalid\",\"invalid\","
              "8,\"invalid\"\n");
}

TEST(ReceiverResultsRow, StepOfTheDesignAndChangedInputsRecompute) {
    FResultsByReceiverRow row(kNoObject, kNoObject, Inputs(60), true, Energy(70), Energy(65));
    // The energy goes in as a difference, here negative, which takes the sum from 65 down to 62.
    row.AddBarrierEnergy(Energy(62) - Energy(65));
    row.Recompute();
    EXPECT_NEAR(row.LevelWithBarriers(), 62.0, 1e-9);
    EXPECT_NEAR(row.NoiseReduction(), 8.0, 1e-9);
    // Existing level 0 rules out an increase, and 70 is below 71. No Recompute() follows, so
    // SetInputs() must renew the type itself.
    row.SetInputs(Inputs(0, 71));
    EXPECT_EQ(row.ImpactType(), kImpactNone);
}

TEST(DwellingSummary, LinesCountTheirRows) {
    LoadApplicationResources();
    FSpreadRowList rows;
    AppendDwellingSummary(rows, 13);
    ASSERT_EQ(rows.Count(), 9);
    auto* all = dynamic_cast<FDwellingSumLine*>(rows.At(5));
    ASSERT_NE(all, nullptr);
    exportstream out;
    all->WriteCells(out);
    EXPECT_EQ(out.Str(),
              "\"All Selected\",\"\",0,0.0,0.0,0.0,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\n");

    PtObjectId a = 1, b = 2, c = 3;
    // The reductions are 10, 5 and, for the invalid row, 0. The average is taken per row, (10 + 5
    // + 0) / 3 = 5.0; weighted by dwelling units it would be 35 / 9.
    rows.Insert(0, std::make_unique<FResultsByReceiverRow>(a, kNoObject, Inputs(0, 66, 10, 2), true,
                                                           Energy(70), Energy(60)));
    rows.Insert(1, std::make_unique<FResultsByReceiverRow>(b, kNoObject, Inputs(0, 66, 10, 3), true,
                                                           Energy(60), Energy(55)));
    rows.Insert(2, std::make_unique<FResultsByReceiverRow>(c, kNoObject, Inputs(0, 66, 10, 4),
                                                           false, 0, 0));
    RecomputeSummaryLines(rows);
    // Three rows inserted in front move index 5 to 8; the casts are unchecked, so these indexes
    // must follow the inserts.
    auto* selected = static_cast<FDwellingSumLine*>(rows.At(8));
    auto* impacted = static_cast<FDwellingSumLine*>(rows.At(9));
    auto* goal = static_cast<FDwellingSumLine*>(rows.At(10));
    EXPECT_EQ(selected->TotalDwellingUnits(), 9);
    EXPECT_NEAR(selected->Minimum(), 0.0, 1e-9) << "an invalid row counts with 0";
    EXPECT_NEAR(selected->Average(), 5.0, 1e-9);
    EXPECT_NEAR(selected->Maximum(), 10.0, 1e-9);
    // Only the first row reaches 66, and existing level 0 leaves no increase to count; the 5 of
    // the second also misses the goal of 8.
    EXPECT_EQ(impacted->TotalDwellingUnits(), 2);
    EXPECT_NEAR(impacted->Average(), 10.0, 1e-9);
    EXPECT_EQ(goal->TotalDwellingUnits(), 2);
}

}  // namespace
}  // namespace vek
