// The sound levels table over a run with results: run and design modes, a design step followed
// row by row (28, then 29), the run's results state, and the design deleted or replaced.
#include "tables/sndrtbl.h"

#include <gtest/gtest.h>

#include "calcsnd/calcfixture.h"
#include "tables/tablesfixture.h"
#include "tests/support/designrun.h"

namespace vek::test {
namespace {

class SoundLevelsTable : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        grid.headerRows = 18;
    }
    // The data rows of the table, in order.
    static std::vector<FResultsByReceiverRow*> Receivers(FTableCore& table) {
        std::vector<FResultsByReceiverRow*> rows;
        for (int32 i = 0; i < table.Rows().Count(); ++i)
            if (auto* row = dynamic_cast<FResultsByReceiverRow*>(table.Rows().At(i)))
                rows.push_back(row);
        return rows;
    }
    static FDwellingSumLine* AllSelected(FTableCore& table) {
        for (int32 i = 0; i < table.Rows().Count(); ++i)
            if (auto* line = dynamic_cast<FDwellingSumAllLine*>(table.Rows().At(i))) return line;
        return nullptr;
    }
    // Moves the design's perturbation of the wall's segment k to the step and tells the table.
    void Step(FDesignRun& run, FSoundResultsByReceiverTable& table, long k, int16 step) {
        const PerturbNotificationStruct change = StepDesignSegment(*run.design(), k, step);
        ASSERT_FALSE(change.perturb.IsEmpty());
        table.PerturbChanged(change);
    }

    FRecordingGrid grid{13};
};

TEST_F(SoundLevelsTable, RunModeShowsEveryReceiverWithItsInputHeightLevels) {
    FDesignRun run(&db_, 3, 2);
    ASSERT_TRUE(run.ok());
    FSoundResultsByReceiverTable table(run.run(), nullptr);
    table.SetUp(grid);
    EXPECT_EQ(table.HeaderRows(), 19);
    const auto rows = Receivers(table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Inputs().name, "R1");
    EXPECT_DOUBLE_EQ(rows[0]->LevelWithoutBarriers(), 70.0);
    EXPECT_DOUBLE_EQ(rows[0]->LevelWithBarriers(), 63.0);  // 2e6
    EXPECT_NEAR(rows[0]->NoiseReduction(), 7.0, 1e-9);
    EXPECT_EQ(table.GetDataEnd(), 3);
    EXPECT_EQ(table.Rows().Count(), 19 + 3 + 9) << "receivers, then the dwelling-unit summary";
    ASSERT_NE(AllSelected(table), nullptr);
    EXPECT_EQ(AllSelected(table)->TotalDwellingUnits(), 3);
    EXPECT_FALSE(table.ShowsPerturbedHeights());
}

TEST_F(SoundLevelsTable, WithoutResultsOnlyTheEmptyLine) {
    FDesignRun run(&db_, 2, 2);
    ASSERT_TRUE(run.ok());
    for (int16 state : {0, 3}) {
        PtHolder<FPreferences> preferences(run.run().GetPreferences());
        preferences->resultsValid_ = state;
        ASSERT_EQ(preferences->Store(), PtOK);
        FSoundResultsByReceiverTable table(run.run(), nullptr);
        table.SetUp(grid);
        ASSERT_EQ(table.Rows().Count(), 20) << state;
        EXPECT_EQ(table.Rows().At(19)->GetRowKind(), kRowEmptyLine);
    }
}

// A step up in the design changes L1, NR and the summary of the rows concerned without a
// rebuild, to the values a table made afresh shows; the refill waits for 29.
TEST_F(SoundLevelsTable, DesignStepFollowedRowByRowAsAFreshTableShowsIt) {
    FDesignRun run(&db_, 2, 2);
    ASSERT_TRUE(run.ok());
    FSoundResultsByReceiverTable table(run.run(), run.design());
    table.SetUp(grid);
    EXPECT_TRUE(table.ShowsPerturbedHeights());
    auto rows = Receivers(table);
    ASSERT_EQ(rows.size(), 2u);
    // Unperturbed 1e6 plus 1e5 / 4 for each segment at its input height (step 3).
    EXPECT_DOUBLE_EQ(rows[0]->LevelWithBarriers(), tenths(10 * std::log10(1.05e6)));
    const double summaryBefore = AllSelected(table)->Average();
    table.QueryRows(1, table.Rows().Count());  // every row in the grid
    grid.rowText.clear();

    Step(run, table, 0, 0);  // the first segment taken down to the ground: 1e5 instead of 2.5e4
    const double expected = tenths(10 * std::log10(1e6 + 1e5 + 2.5e4));
    EXPECT_DOUBLE_EQ(rows[0]->LevelWithBarriers(), expected);
    EXPECT_DOUBLE_EQ(rows[1]->LevelWithBarriers(), expected);
    EXPECT_NEAR(rows[0]->NoiseReduction(), 70.0 - expected, 1e-9);
    EXPECT_LT(AllSelected(table)->Average(), summaryBefore);
    EXPECT_TRUE(rows[0]->Is(kRowStale));
    EXPECT_TRUE(AllSelected(table)->Is(kRowStale));
    EXPECT_TRUE(grid.rowText.empty()) << "nothing refilled before 29";
    EXPECT_EQ(table.DesignStepsChanged(), FRunTableCore::FAfter::kRefreshStale);
    table.RefreshStaleRows();
    EXPECT_FALSE(rows[0]->Is(kRowStale));
    EXPECT_EQ(grid.rowText.size(), 2u + 3u) << "two receivers and three sums refilled";

    FSoundResultsByReceiverTable fresh(run.run(), run.design());
    FRecordingGrid other(13);
    other.headerRows = 18;
    fresh.SetUp(other);
    EXPECT_DOUBLE_EQ(Receivers(fresh)[0]->LevelWithBarriers(), expected);
    EXPECT_DOUBLE_EQ(AllSelected(fresh)->Average(), AllSelected(table)->Average());

    // Run mode and another design's step leave the rows alone.
    FSoundResultsByReceiverTable runMode(run.run(), nullptr);
    runMode.SetUp(other);
    Step(run, runMode, 1, 0);
    EXPECT_DOUBLE_EQ(Receivers(runMode)[0]->LevelWithBarriers(), 63.0);
}

TEST_F(SoundLevelsTable, DesignDeletedClosesAndReplacedShowsTheNewDesign) {
    FDesignRun run(&db_, 2, 2);
    ASSERT_TRUE(run.ok());
    FSoundResultsByReceiverTable table(run.run(), run.design());
    table.SetUp(grid);
    FBarrierDesign other;
    EXPECT_EQ(table.DesignDeleted({&other}), FRunTableCore::FAfter::kNothing);
    auto* copy = new FBarrierDesign(*run.design());
    ASSERT_EQ(copy->Assign(&db_), PtOK);
    ASSERT_EQ(copy->Store(), PtOK);
    copy->name_ = "Copy";
    EXPECT_EQ(table.DesignReplaced({run.design(), copy}), FRunTableCore::FAfter::kNothing);
    EXPECT_EQ(table.GetDesignName(), "Copy");
    EXPECT_EQ(Receivers(table).size(), 2u) << "rebuilt over the new design's receivers";
    EXPECT_EQ(table.DesignDeleted({copy}), FRunTableCore::FAfter::kClose);
    EXPECT_EQ(table.GetDesign(), nullptr);
    copy->Release();
}

}  // namespace
}  // namespace vek::test
