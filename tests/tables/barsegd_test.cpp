// The barrier-segment descriptions and the diagnosis by vehicle type: a wall's and a berm's
// segments with their quantities and the blank row after each barrier, a design's step moving
// one segment only, and the rows per listed vehicle type with the total over all of them.
#include "tables/barsegd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/calcfixture.h"
#include "tables/sndbyveh.h"
#include "tables/tablesfixture.h"
#include "tests/support/databaserun.h"
#include "tests/support/designrun.h"

namespace vek::test {
namespace {

// Checks the segment descriptions table and the diagnosis by vehicle type. For the first, the
// helper stores barriers, and the rows of the table built on them are compared with lengths, areas
// and volumes worked out by hand, with and without a design. For the second, energies are written
// straight into a receiver's stored results, so that the levels follow from known numbers and no
// calculation is needed. Both tables are then asked for their rows, and the recording grid keeps
// the text.
class SegmentDescriptions : public CalcRunTest {
protected:
    FBarrier* Barrier(std::vector<std::pair<double, double>> xh, int16 type = kBarrierWall) {
        auto* b = new FBarrier;
        b->barrierType_ = type;
        b->wallCost_.SetValue(20);
        b->bermTopWidth_.SetValue(2);
        EXPECT_EQ(b->Assign(&db_), PtOK);
        // Each point has a 1 ft increment and two steps down and up. The points are not numbered,
        // which is why the painted row shows point 0.
        for (auto [x, h] : xh) EXPECT_EQ(b->points_.Append(BarrierPoint(x, 0, h, 1, 2, 2)), PtOK);
        return Stored(b);
    }
    // The blank row that closes a barrier is of this type too, so it takes up an index: after a
    // wall of two segments, rows[2] is blank and rows[3] starts the next barrier.
    static std::vector<FBarrierSegDetailsRow*> DataRows(FTableCore& table) {
        std::vector<FBarrierSegDetailsRow*> rows;
        for (int32 i = 0; i < table.Rows().Count(); ++i)
            if (auto* row = dynamic_cast<FBarrierSegDetailsRow*>(table.Rows().At(i)))
                rows.push_back(row);
        return rows;
    }

    FDatabaseRun run{&db_};
    FRecordingGrid grid{14};
};

TEST_F(SegmentDescriptions, WallAndBermSegmentsEachBarrierClosedByABlankRow) {
    Barrier({{0, 10}, {100, 14}, {150, 0}});
    Barrier({{0, 3}, {27, 3}}, kBarrierBerm);
    Barrier({{0, 5}});
    grid.headerRows = 14;
    FBarrierSegmentDetailsTable table(run, nullptr);
    table.SetUp(grid);
    const auto rows = DataRows(table);
    // Two segments, one and none, each with a blank row: a barrier of a single point still gets
    // its blank row.
    ASSERT_EQ(rows.size(), 3u + 2u + 1u) << "segments and one blank row per barrier";
    EXPECT_DOUBLE_EQ(rows[0]->Measure().area, 1200);
    EXPECT_DOUBLE_EQ(rows[0]->AverageHeight(), 12);
    EXPECT_DOUBLE_EQ(rows[0]->Cost(), 24000);
    // (14 + 0) / 2 x 50 = 350.
    EXPECT_DOUBLE_EQ(rows[1]->Measure().area, 350) << "14 ft down to the ground over 50 ft";
    // The berm's volume is 27 x (2 x 3 + 3 x 3 x 2) / 27 = 24 cu yd, with its rise left at the
    // default.
    EXPECT_NEAR(rows[3]->Measure().volume, 24, 1e-9);
    table.QueryRows(1, table.Rows().Count());
    const int32 first = table.HeaderRows() + 1;
    EXPECT_EQ(grid.rowText[first],
              " Barrier\tW\t\t point\t0 \t10.00 \t12.00 \t14.00 \t100 \t1200 \t \t "
              "\t\t24000 \r\n");
    // Cells are keyed by column, then row, both counted from 1. Column 2 is the type; 11 and 12
    // are blank for a wall but centred all the same.
    for (int32 c : {2, 11, 12}) EXPECT_TRUE(grid.centredCells.count({c, first})) << c;
    EXPECT_TRUE((grid.numericCells[{14, first}]));
    EXPECT_EQ(grid.rowText[first + 1].substr(0, 3), "\t\t\t") << "a further segment";
    EXPECT_EQ(grid.rowText[first + 2], "\r\n") << "the blank row";
    EXPECT_NE(grid.rowText[first + 3].find("\t\t\t\t24 \t"), std::string::npos)
        << grid.rowText[first + 3];
}

TEST_F(SegmentDescriptions, ADesignStepMovesOneSegmentOnly) {
    FBarrier* wall = Barrier({{0, 10}, {100, 10}, {200, 10}});
    auto* design = new FBarrierDesign;
    ASSERT_EQ(design->Assign(&db_), PtOK);
    auto* wrapper = new FBarrierWrapper(wall);
    Stored(wrapper);
    ASSERT_EQ(design->wrappers_.Append(wrapper), PtOK);
    Stored(design);
    grid.headerRows = 14;
    FBarrierSegmentDetailsTable table(run, design);
    table.SetUp(grid);
    auto rows = DataRows(table);
    // Two segments and the blank row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(table.ShowsPerturbedHeights());
    table.QueryRows(1, table.Rows().Count());
    // Step 5 is two above the input height's step, 3, so 10 + 2 x 1 = 12 ft at both ends of the
    // second segment. The first segment also touches the middle point but stays at 10.
    table.PerturbChanged(StepDesignSegment(*design, 1, 5));  // two steps up: 12 ft
    EXPECT_DOUBLE_EQ(rows[0]->Measure().h1, 10);
    EXPECT_DOUBLE_EQ(rows[1]->Measure().h1, 12);
    EXPECT_DOUBLE_EQ(rows[1]->Measure().h2, 12);
    EXPECT_TRUE(rows[1]->Is(kRowStale));
    // Only the moved segment's row needs painting again.
    EXPECT_FALSE(rows[0]->Is(kRowStale));
    // These rows show heights and quantities, which new sound levels do not change.
    EXPECT_EQ(table.LevelsCalculated(), FRunTableCore::FAfter::kNothing);
}

// Adds nothing to the base fixture; it gives the vehicle test a suite name of its own.
class VehicleDiagnosis : public CalcRunTest {};

TEST_F(VehicleDiagnosis, FiveRowsPerReceiverAndTheTotalOverEveryType) {
    FDesignRun run(&db_, 2, 1);
    ASSERT_TRUE(run.ok());
    // Receiver 1: autos 1e6, heavy trucks 1e5, user vehicle 3 (not listed) 9e5.
    std::vector<PtObjectId> ids;
    ASSERT_EQ(db_.ListIds(FReceiver::StaticClassInfo(), ids), PtOK);
    {
        // The holders let go of the receiver and its results at the end of this block, before the
        // table is built. The results are stored first, so the table can read the new energies.
        PtHolder<PtObject> object;
        ASSERT_EQ(db_.Load(ids[0], object.out()), PtOK);
        PtHolder<FReceiverResults> results;
        ASSERT_EQ(dynamic_cast<FReceiver*>(object.get())->results_.Get(results.out()), PtOK);
        results->vehicleEnergy_[0] = 1e6f;
        results->vehicleEnergy_[2] = 1e5f;
        // Slot 7 lies outside the mask 0x1f, which covers slots 0 to 4, so it gets no row and
        // shows up in the total only.
        results->vehicleEnergy_[7] = 9e5f;
        ASSERT_EQ(results->Store(), PtOK);
    }
    FRecordingGrid grid(5);
    grid.headerRows = 16;
    FSoundResultsByVehicleTable table(run.run(), run.design());
    table.SetUp(grid);
    EXPECT_FALSE(table.ShowsPerturbedHeights()) << "the levels are at input heights";
    EXPECT_EQ(table.GetVehicleMask(), 0x1f);
    std::vector<FResultsByVehicleRow*> rows;
    for (int32 i = 0; i < table.Rows().Count(); ++i)
        if (auto* row = dynamic_cast<FResultsByVehicleRow*>(table.Rows().At(i)))
            rows.push_back(row);
    // Two receivers with five listed types each.
    ASSERT_EQ(rows.size(), 10u);
    // 1e6 + 1e5 + 9e5 = 2e6, or about 63.0 dB; the listed types alone would give about 60.4. The
    // partial level for autos is 10 x log10(1e6) = 60.
    EXPECT_NEAR(rows[0]->TotalLevel(), 10 * std::log10(2e6), 1e-9);
    EXPECT_NEAR(rows[0]->PartialLevel(), 60, 1e-9);
    table.QueryRows(1, table.Rows().Count());
    const int32 first = table.HeaderRows() + 1;
    EXPECT_EQ(grid.rowText[first], " R1\t1 \t63.0 \t Autos\t60.0 \r\n");
    EXPECT_EQ(grid.rowText[first + 1], "\t\t\t MTrucks\t\r\n") << "no traffic: empty partial";
    // The logarithm of zero energy has no finite value, so the level is shown as 0.
    EXPECT_EQ(grid.rowText[first + 5].substr(0, 8), " R2\t2 \t0") << "no energy: level 0";
    EXPECT_EQ(table.ExportText().substr(0, 23), "\"R1\",1,63.0,Autos,60.0\n");
}

}  // namespace
}  // namespace vek::test
