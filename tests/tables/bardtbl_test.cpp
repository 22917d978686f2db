// The barrier descriptions table and the segment quantities it sums: a wall's area and cost, a
// berm's volume (with and without a rise), the rounding of costs, the total row, and a design's
// chosen steps with their changes.
#include "tables/bardtbl.h"

#include <gtest/gtest.h>

#include "calcsnd/calcfixture.h"
#include "nobject/barrdesn.h"
#include "tables/tablesfixture.h"
#include "tests/support/databaserun.h"
#include "tests/support/designrun.h"

namespace vek::test {
namespace {

// Checks the barrier descriptions table against figures worked out by hand. The helpers store
// barriers, and a design of them, in the fixture's database; a table set up on the run then holds
// one row per barrier and a total row at the end. The tests read the rows' own figures, the text
// the recording grid received and the exported text. Later changes reach the table only through
// the calls that tell it of them, so a test first changes the object and then makes the call.
class BarrierDescriptions : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        grid.headerRows = 14;
    }
    // A barrier of points at (x, 0) with these heights, 1 ft increments, 2 steps each way.
    FBarrier* Barrier(std::vector<std::pair<double, double>> xh, int16 type = kBarrierWall) {
        // Both unit costs are set whatever the type: a wall is priced by area at 20, a berm by
        // volume at 10. The rise is left at its default, which the table shows as 2.0:1.0.
        auto* b = new FBarrier;
        b->barrierType_ = type;
        b->wallCost_.SetValue(20);
        b->bermCost_.SetValue(10);
        b->bermTopWidth_.SetValue(2);
        EXPECT_EQ(b->Assign(&db_), PtOK);
        for (auto [x, h] : xh) EXPECT_EQ(b->points_.Append(BarrierPoint(x, 0, h, 1, 2, 2)), PtOK);
        return Stored(b);
    }
    FBarrierDesign* Design(std::vector<FBarrier*> barriers) {
        auto* design = new FBarrierDesign;
        EXPECT_EQ(design->Assign(&db_), PtOK);
        for (FBarrier* b : barriers) {
            // The design refers to a barrier through a wrapper, which is stored before it is
            // appended; the design itself is stored last, with its list complete.
            auto* wrapper = new FBarrierWrapper(b);
            Stored(wrapper);
            EXPECT_EQ(design->wrappers_.Append(wrapper), PtOK);
        }
        return Stored(design);
    }
    // The cast leaves out the header and total rows, so index 0 is the first barrier. The pointers
    // are the table's own rows: fetch them again after a call that adds or removes rows.
    static std::vector<FBarrierDetailsRow*> DataRows(FTableCore& table) {
        std::vector<FBarrierDetailsRow*> rows;
        for (int32 i = 0; i < table.Rows().Count(); ++i)
            if (auto* row = dynamic_cast<FBarrierDetailsRow*>(table.Rows().At(i)))
                rows.push_back(row);
        return rows;
    }

    FDatabaseRun run{&db_};
    FRecordingGrid grid{11};
};

// For example 149.99 + 50 = 199.99 is cut to 100, while 150 + 50 = 200 stays. Cutting goes towards
// zero, so -120 + 50 = -70 gives 0 and not -100.
TEST(BarrierCosts, RoundToHundredsAddsFiftyAndTruncates) {
    const std::pair<double, double> cases[] = {{149.99, 100},     {150, 200},     {0, 0},
                                               {12349.99, 12300}, {12350, 12400}, {-120, 0}};
    for (auto [cost, rounded] : cases) EXPECT_DOUBLE_EQ(RoundToHundreds(cost), rounded) << cost;
}

TEST_F(BarrierDescriptions, WallAreaBermVolumesAndTheTotal) {
    Barrier({{0, 10}, {100, 14}});
    Barrier({{0, 3}, {27, 3}}, kBarrierBerm);
    FBarrier* flatBerm = Barrier({{0, 3}, {27, 3}}, kBarrierBerm);
    flatBerm->bermRise_ = 0;
    // Stored a second time, since the helper had already stored the berm with its default rise.
    ASSERT_EQ(flatBerm->Store(), PtOK);
    Barrier({{0, 10}});  // one point: zeros
    FBarrierDetailsTable table(run, nullptr);
    table.SetUp(grid);
    const auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 4u);
    // The wall averages (10 + 14) / 2 = 12 ft over 100 ft, which is 1200 sq ft, and at 20 each
    // costs 24000.
    EXPECT_DOUBLE_EQ(rows[0]->Area(), 1200);
    EXPECT_DOUBLE_EQ(rows[0]->AverageHeight(), 12);
    EXPECT_DOUBLE_EQ(rows[0]->MinHeight(), 10);
    EXPECT_DOUBLE_EQ(rows[0]->MaxHeight(), 14);
    EXPECT_DOUBLE_EQ(rows[0]->Cost(), 24000);
    // 27 x (2 x 3 + 3 x 3 x 2) / 27 cubic yards; without a rise only the top: 2 x 3 x 27 / 27.
    EXPECT_NEAR(rows[1]->Volume(), 24, 1e-9);
    EXPECT_NEAR(rows[2]->Volume(), 6, 1e-9);
    EXPECT_DOUBLE_EQ(rows[1]->Cost(), 200) << "24 cu yd at $10, rounded";
    EXPECT_DOUBLE_EQ(rows[3]->Length(), 0);
    EXPECT_DOUBLE_EQ(rows[3]->Cost(), 0);
    ASSERT_NE(table.GetTotalRow(), nullptr);
    // The total adds the costs already rounded: the flat berm's 6 cu yd at 10 make 60, which
    // counts as 100.
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), 24000 + 200 + 100);
    EXPECT_EQ(table.ExportText().substr(0, 40), "\"Barrier\",\"W\",10.00,12.00,14.00,100,1200")
        << table.ExportText();
    // QueryRows counts rows from 1 and Rows().At from 0, so the first barrier is at HeaderRows() +
    // 1 in the grid and the total, after four barriers, at + 5.
    table.QueryRows(1, table.Rows().Count());
    EXPECT_EQ(grid.rowText[table.HeaderRows() + 2].substr(0, 40),
              " Barrier\tB\t3.00 \t3.00 \t3.00 \t27 \t\t24 \t2 ");
    EXPECT_NE(grid.rowText[table.HeaderRows() + 2].find("\t2.0:1.0 \t200 "), std::string::npos);
    EXPECT_EQ(grid.rowText[table.HeaderRows() + 5], "\t\t\t\t\t\t\t\t\t Total Cost\t24300 \r\n");
}

TEST_F(BarrierDescriptions, ARunWithoutBarriersShowsTheTotalOfNothing) {
    FBarrierDetailsTable table(run, nullptr);
    table.SetUp(grid);
    // The one row after the header is the total. It is not exported, hence the empty text below.
    ASSERT_EQ(table.Rows().Count(), table.HeaderRows() + 1) << "no empty-table line";
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), 0);
    EXPECT_EQ(table.ExportText(), "");
}

// A segment whose chosen step is 0 starts at the ground and ends at the difference of its input
// heights: kept as the design's own rule, though such a segment is questionable.
TEST_F(BarrierDescriptions, DesignStepsGiveTheHeightsAndFollowChanges) {
    FBarrier* wall = Barrier({{0, 10}, {100, 14}, {200, 14}});
    FBarrierDesign* design = Design({wall});
    FBarrierDetailsTable table(run, design);
    table.SetUp(grid);
    auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0]->Area(), 1200 + 1400) << "input heights at the base step";
    table.QueryRows(1, table.Rows().Count());
    // Emptied so that whatever stands here later was painted after the step.
    grid.rowText.clear();

    // Only the first segment moves. The second keeps its 14 ft over 100 ft, the 1400 in the new
    // area.
    const PerturbNotificationStruct change = StepDesignSegment(*design, 0, 0);
    EXPECT_EQ(table.PerturbChanged(change), FRunTableCore::FAfter::kNothing);
    EXPECT_DOUBLE_EQ(rows[0]->MinHeight(), 0) << "h1 = 0";
    EXPECT_DOUBLE_EQ(rows[0]->Area(), 200 + 1400) << "h2 = 4: (4 / 2) x 100";
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), rows[0]->Cost());
    EXPECT_TRUE(rows[0]->Is(kRowStale));
    EXPECT_TRUE(grid.rowText.empty()) << "repainted on 29";
    table.RefreshStaleRows();
    // The total depends on the barrier's cost, so it goes stale along with the barrier's row.
    EXPECT_EQ(grid.rowText.size(), 2u) << "the barrier and the total";

    // A barrier made while a design is shown is not the design's.
    FBarrier* other = Barrier({{0, 5}, {10, 5}});
    table.ObjectCreated(other->GetId());
    EXPECT_EQ(DataRows(table).size(), 1u);
    EXPECT_EQ(table.DesignDeleted({design}), FRunTableCore::FAfter::kClose);
}

TEST_F(BarrierDescriptions, CreatedChangedAndDeletedBarriersKeepTheTotal) {
    FBarrier* wall = Barrier({{0, 10}, {100, 14}});
    FBarrierDetailsTable table(run, nullptr);
    table.SetUp(grid);
    // Made after SetUp, so the table learns of it only from ObjectCreated. Its 10 ft by 10 ft at
    // 20 add 2000.
    FBarrier* second = Barrier({{0, 10}, {10, 10}});
    table.ObjectCreated(second->GetId());
    auto rows = DataRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(table.Rows().At(table.Rows().Count() - 1), table.GetTotalRow())
        << "the new row goes above the total";
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), 24000 + 2000);
    wall->wallCost_.SetValue(10);
    ASSERT_EQ(wall->Store(), PtOK);
    table.ObjectChanged(wall->GetId());
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), 12000 + 2000);
    // The barrier is still in the database here; the table drops the row on being told the id.
    table.ObjectDeleted(second->GetId());
    EXPECT_DOUBLE_EQ(table.GetTotalRow()->Total(), 12000);
    EXPECT_EQ(table.Rows().At(table.Rows().Count() - 1), table.GetTotalRow());
}

}  // namespace
}  // namespace vek::test
