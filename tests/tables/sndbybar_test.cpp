// The diagnosis by barrier segment over runs with results: the segments sorted by energy with
// at most ten shown, the input-height index, a pair result on both its segments, the update of
// a design step (re-sorted, the number of rows kept, repainted on 29), invalid values and the
// design deleted.
#include "tables/sndbybar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/calcfixture.h"
#include "tables/tablesfixture.h"
#include "tests/support/designrun.h"

namespace vek::test {
namespace {

class BarrierDiagnosis : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        grid.headerRows = 16;
    }
    static std::vector<FResultsByBarSegRow*> DataRows(FTableCore& table) {
        std::vector<FResultsByBarSegRow*> rows;
        for (int32 i = 0; i < table.Rows().Count(); ++i)
            if (auto* row = dynamic_cast<FResultsByBarSegRow*>(table.Rows().At(i)))
                rows.push_back(row);
        return rows;
    }
    // The point ids the rows show, in order.
    static std::vector<PtObjectId> Points(const std::vector<FResultsByBarSegRow*>& rows) {
        std::vector<PtObjectId> ids;
        for (auto* row : rows) ids.push_back(row->GetElement() ? row->GetElement()->point : 0);
        return ids;
    }
    void Step(FDesignRun& run, FRunTableCore& table, long k, int16 step) {
        const PerturbNotificationStruct change = StepDesignSegment(*run.design(), k, step);
        ASSERT_FALSE(change.perturb.IsEmpty());
        table.PerturbChanged(change);
    }

    FRecordingGrid grid{7};
};

TEST_F(BarrierDiagnosis, WithoutValidResultsOnlyTheHeaderAndTheEmptyLine) {
    FDesignRun run(&db_, 2, 3);
    ASSERT_TRUE(run.ok());
    PtHolder<FPreferences> preferences(run.run().GetPreferences());
    preferences->resultsValid_ = 0;
    ASSERT_EQ(preferences->Store(), PtOK);
    FSoundResultsByBarrierTable table(run.run(), nullptr);
    table.SetUp(grid);
    EXPECT_EQ(table.HeaderRows(), 17);
    ASSERT_EQ(table.Rows().Count(), 18);
    EXPECT_EQ(table.Rows().At(17)->GetRowKind(), kRowEmptyLine);
}

// Fourteen segments, segment k carrying (k + 1) times the energy: the title shows the segment
// with most energy, nine rows follow in falling order, four are not shown; the total is the
// results' own at input heights.
TEST_F(BarrierDiagnosis, FourteenSegmentsShowTheTopOneAndNineMore) {
    FDesignRun run(&db_, 2, 14, [](int, int k) { return float(k + 1); });
    ASSERT_TRUE(run.ok());
    FSoundResultsByBarrierTable table(run.run(), nullptr);
    table.SetUp(grid);
    const auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 20u) << "two receivers of ten rows";
    ASSERT_TRUE(rows[0]->IsTitle());
    EXPECT_FALSE(rows[1]->IsTitle());
    EXPECT_TRUE(rows[10]->IsTitle());
    auto* title = static_cast<FGenericBarrierResultsTitle*>(rows[0]);
    EXPECT_EQ(title->Elements().size(), 14u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Points(rows)[size_t(i)], run.point(13 - i)) << i;
    // Input height: step down + 1 = 3, energy 1e5 / 4 times (k + 1).
    EXPECT_NEAR(rows[0]->GetElement()->level, 10 * std::log10(14 * 2.5e4), 1e-4);
    EXPECT_NEAR(title->TotalLevel(), 10 * std::log10(2e6), 1e-4) << "the results' own total";
    EXPECT_FALSE(table.ShowsPerturbedHeights());

    table.QueryRows(18, 2);
    EXPECT_EQ(grid.rowText[18].substr(0, 4), " R1\t");
    EXPECT_NE(grid.rowText[18].find("\t63.0 \t Barrier\t point\t"), std::string::npos)
        << grid.rowText[18];
    EXPECT_EQ(grid.rowText[19].substr(0, 4), "\t\t\t ") << "a segment row leaves the receiver";
    EXPECT_EQ(std::count(grid.rowText[19].begin(), grid.rowText[19].end(), '\t'), 6)
        << "seven cells and no more";
}

TEST_F(BarrierDiagnosis, InputHeightIndexAndAPairOnBothItsSegments) {
    auto* wall = Stored(new FBarrier);
    FBarrierPoint* a = BarrierPoint(0, 0, 10, 1, 2, 2);
    FBarrierPoint* b = BarrierPoint(100, 0, 10, 1, 1, 1);
    FPerturbEnergies single;
    single.point = a->GetId();
    FPointStepRanges ranges(&db_);
    EXPECT_EQ(InputHeightIndex(single, ranges), 3);
    FPerturbEnergies pair = single;
    pair.secondPoint = b->GetId();
    EXPECT_EQ(InputHeightIndex(pair, ranges), 4 * 3 + 2);

    // A receiver whose only result is that pair: both segments get its value, the total
    // stays the results' own.
    auto* results = new FReceiverResults;
    results->inputHeightEnergy_ = 5e6f;
    Stored(results);
    auto* matrix = new FPerturbMatrixResult(wall, a, wall, b);
    for (int i = 0; i < 24; ++i) matrix->levels.Append(i == 14 ? 3e5f : 1.0f);
    Stored(matrix);
    ASSERT_EQ(results->perturbResults.Append(matrix), PtOK);
    ASSERT_EQ(results->Store(), PtOK);
    FReceiverEnergies energies;
    ASSERT_EQ(ReadReceiverEnergies(*results, ranges, energies), PtOK);
    FFixedBarrierResultsTitle title(&db_, kNoObject, kNoObject);
    title.Sum(energies, ranges);
    title.SortElements();
    title.ComputeLevels();
    ASSERT_EQ(title.Elements().size(), 2u);
    EXPECT_DOUBLE_EQ(title.FindElement(a->GetId())->energy, 3e5);
    EXPECT_DOUBLE_EQ(title.FindElement(b->GetId())->energy, 3e5);
    EXPECT_DOUBLE_EQ(title.TotalEnergy(), 5e6);
}

// Equal energies are never exchanged by a comparison, though the sort as a whole is not stable.
TEST_F(BarrierDiagnosis, ShellSortLeavesEqualNeighboursAlone) {
    std::vector<FPerturbEnergies> results(4);
    const float energies[] = {1, 5, 5, 3};
    FReceiverEnergies copy;
    for (int i = 0; i < 4; ++i) {
        FPerturbEnergies& r = results[size_t(i)];
        r.point = PtObjectId(100 + i);
        r.levels = {energies[i]};
        copy.perturbs.push_back(r);
    }
    FChosenSteps steps;  // every segment at step 0
    FPointStepRanges ranges;
    FPerturbableBarrierResultsTitle title(nullptr, kNoObject, kNoObject, steps);
    title.Sum(copy, ranges);
    title.SortElements();
    std::vector<PtObjectId> order;
    for (auto* e : title.Elements()) order.push_back(e->point);
    EXPECT_EQ(order, (std::vector<PtObjectId>{102, 101, 103, 100}));
}

// In a design: taking segment 0 to the ground (step 0) makes it the strongest path; the rows
// are sorted again, keep their number and are repainted on 29. A negative value there shows
// "invalid" in the segment and the total, and is gone when the step moves on.
TEST_F(BarrierDiagnosis, DesignStepReordersTheRowsAndRepaintsOn29) {
    FDesignRun run(&db_, 2, 3, [](int, int k) { return float(k + 1); });
    ASSERT_TRUE(run.ok());
    FSoundResultsByBarrierTable table(run.run(), run.design());
    table.SetUp(grid);
    EXPECT_TRUE(table.ShowsPerturbedHeights());
    auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Points(rows)[0], run.point(2));
    table.QueryRows(1, table.Rows().Count());
    grid.rowText.clear();

    Step(run, table, 0, 0);  // segment 0: 1e5 instead of 2.5e4, the others 5e4 and 7.5e4
    rows = DataRows(table);
    ASSERT_EQ(rows.size(), 6u) << "the number of rows is kept";
    EXPECT_EQ(Points(rows), (std::vector<PtObjectId>{run.point(0), run.point(2), run.point(1),
                                                     run.point(0), run.point(2), run.point(1)}));
    auto* title = static_cast<FGenericBarrierResultsTitle*>(rows[0]);
    EXPECT_NEAR(title->TotalLevel(), 10 * std::log10(1e6 + 1e5 + 5e4 + 7.5e4), 1e-4);
    EXPECT_TRUE(rows[0]->Is(kRowStale));
    EXPECT_TRUE(grid.rowText.empty()) << "nothing repainted before 29";
    EXPECT_EQ(table.DesignStepsChanged(), FRunTableCore::FAfter::kRefreshStale);
    table.RefreshStaleRows();
    EXPECT_EQ(grid.rowText.size(), 6u);

    // The same values as a table made afresh on the design.
    FSoundResultsByBarrierTable fresh(run.run(), run.design());
    FRecordingGrid other(7);
    other.headerRows = 16;
    fresh.SetUp(other);
    EXPECT_EQ(Points(DataRows(fresh)), Points(rows));
    EXPECT_DOUBLE_EQ(static_cast<FGenericBarrierResultsTitle*>(DataRows(fresh)[0])->TotalLevel(),
                     title->TotalLevel());

    FBarrierDesign other2;
    EXPECT_EQ(table.DesignDeleted({&other2}), FRunTableCore::FAfter::kNothing);
    EXPECT_EQ(table.DesignDeleted({run.design()}), FRunTableCore::FAfter::kClose);
}

TEST_F(BarrierDiagnosis, NegativeValuesShowInvalidInTheBuildAndAfterAStep) {
    // Receiver 1's segment 1 holds -1 at every step; receiver 2 is clean.
    FDesignRun run(&db_, 2, 2, [](int r, int k) { return r == 0 && k == 1 ? -1e-5f : 1.0f; });
    ASSERT_TRUE(run.ok());
    FSoundResultsByBarrierTable table(run.run(), run.design());
    table.SetUp(grid);
    auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 4u);
    auto* title = static_cast<FGenericBarrierResultsTitle*>(rows[0]);
    EXPECT_TRUE(title->IsInvalid());
    EXPECT_TRUE(title->FindElement(run.point(1))->invalid);
    EXPECT_DOUBLE_EQ(title->FindElement(run.point(1))->level, 0.0) << "no energy: level 0";
    Step(run, table, 0, 4);
    EXPECT_TRUE(title->IsInvalid()) << "still met after the step";
    EXPECT_FALSE(static_cast<FGenericBarrierResultsTitle*>(rows[2])->IsInvalid());
    table.QueryRows(1, table.Rows().Count());
    EXPECT_NE(grid.rowText[18].find("invalid"), std::string::npos);
}

}  // namespace
}  // namespace vek::test
