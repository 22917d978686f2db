// The noise reduction coefficients and structure barrier tables: one row per segment (the last
// point never), the coefficients with two decimals and the three unused roadway columns, and one
// row per shielded roadway segment with the barrier and point on the first only.
#include "tables/barreflc.h"

#include <gtest/gtest.h>

#include "calcsnd/calcfixture.h"
#include "tables/tablesfixture.h"
#include "tests/support/databaserun.h"

namespace vek::test {
namespace {

// Checks two input tables that list barriers by segment. The helper stores a wall of numbered
// points, and each test sets up a table on the run and compares its row count, painted text and
// heading with what that wall must give. A segment is listed under the point it starts from, so a
// wall of n points has n - 1 segments and its last point starts none. Both tests include a point
// of that kind to show that it adds no row.
class BarrierInputTables : public CalcRunTest {
protected:
    FBarrier* Wall(int points) {
        auto* b = new FBarrier;
        b->name_ = "W1";
        EXPECT_EQ(b->Assign(&db_), PtOK);
        for (int i = 0; i < points; ++i) {
            // Numbers start at 1 and points lie 10 ft apart. Only the left coefficient is set, so
            // the right one shows its default, 0.00.
            FBarrierPoint* p = BarrierPoint(10 * i, 0, 10, 1, 0, 0);
            p->number_ = int16(i + 1);
            p->nrcLeft_ = 0.8f;
            EXPECT_EQ(p->Store(), PtOK);
            EXPECT_EQ(b->points_.Append(p), PtOK);
        }
        return Stored(b);
    }
    FDatabaseRun run{&db_};
};

TEST_F(BarrierInputTables, CoefficientsOneRowPerSegment) {
    Wall(4);
    Wall(1);  // no segment: no row
    FRecordingGrid grid(9);
    grid.headerRows = 12;
    FReflectorBarrierTable table(run);
    table.SetUp(grid);
    EXPECT_EQ(table.GetTableHeading(), "BARRIER NOISE REDUCTION COEFFICIENTS");
    // Four points make three rows and the single point none; a table that listed last points would
    // have five.
    ASSERT_EQ(table.Rows().Count(), table.HeaderRows() + 3);
    table.QueryRows(1, table.Rows().Count());
    const int32 first = table.HeaderRows() + 1;
    EXPECT_EQ(grid.rowText[first], " W1\t point\t1 \t0.80 \t0.00 \t\t ---\t ---\t--- \r\n");
    // The barrier's name stands on its first row only, so this row starts with an empty cell.
    EXPECT_EQ(grid.rowText[first + 2].substr(0, 10), "\t point\t3 ")
        << "the last point is not listed";
    EXPECT_EQ(table.ExportText().substr(0, 34), "\"W1\",\"point\",1,0.80,0.00,\"\",\"---\",");
}

TEST_F(BarrierInputTables, StructureRowsPerShieldedRoadwaySegment) {
    FBarrier* wall = Wall(3);
    auto* road = new FRoadway;
    road->name_ = "Highway";
    ASSERT_EQ(road->Assign(&db_), PtOK);
    std::vector<FRoadPoint*> roadPoints;
    for (int i = 0; i < 4; ++i) {
        auto* p = new FRoadPoint;
        p->number_ = int16(i + 1);
        Stored(p);
        ASSERT_EQ(road->points_.Append(p), PtOK);
        roadPoints.push_back(p);
    }
    Stored(road);
    // The first segment shields three roadway segments, the last point (no segment) one.
    FBarrierPoint* first = nullptr;
    // Get hands over a reference, which the holder releases at the end of the test.
    ASSERT_EQ(wall->points_.Get(first, 0, PtSTART), PtOK);
    PtHolder<FBarrierPoint> holdFirst(first);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(
            first->shieldedList_.Append(Stored(new FRoadPortion(road, roadPoints[size_t(i)]))),
            PtOK);
    // The point was stored by the helper before its list was filled, so it is stored again for the
    // table to find the portions.
    ASSERT_EQ(first->Store(), PtOK);
    FBarrierPoint* last = nullptr;
    ASSERT_EQ(wall->points_.Get(last, 2, PtSTART), PtOK);
    PtHolder<FBarrierPoint> holdLast(last);
    ASSERT_EQ(last->shieldedList_.Append(Stored(new FRoadPortion(road, roadPoints[3]))), PtOK);
    ASSERT_EQ(last->Store(), PtOK);

    FRecordingGrid grid(7);
    grid.headerRows = 11;
    FStructureBarrierTable table(run);
    table.SetUp(grid);
    EXPECT_EQ(table.GetTableHeading(), "\"STRUCTURE\" BARRIERS");
    EXPECT_EQ(table.GetTableHeading().size(), 20u);
    // Four portions were attached but three rows appear: the one on the last point is left out.
    ASSERT_EQ(table.Rows().Count(), table.HeaderRows() + 3);
    table.QueryRows(1, table.Rows().Count());
    const int32 row = table.HeaderRows() + 1;
    EXPECT_EQ(grid.rowText[row], " W1\t point\t1 \t\t Highway\t point\t1 \r\n");
    // The first four cells are empty, as the barrier and its point are not repeated for a further
    // roadway segment.
    EXPECT_EQ(grid.rowText[row + 1], "\t\t\t\t Highway\t point\t2 \r\n");
    EXPECT_EQ(grid.rowText[row + 2], "\t\t\t\t Highway\t point\t3 \r\n");
}

}  // namespace
}  // namespace vek::test
