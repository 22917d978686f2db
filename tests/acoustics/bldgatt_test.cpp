#include "acoustics/bldgatt.h"

#include <gtest/gtest.h>

#include "acoustics/loslink.h"
#include "enginefix.h"

namespace vek {
namespace {

class BuildingRowsTest : public testing::EngineTest {
protected:
    // The rows of a regression line from x = 0 to 30 standing for the points.
    HABuildingAttenuator Rows(std::vector<HVGGroundPoint*> points) {
        points.insert(points.begin(), Ground(0, 0));
        return HABuildingAttenuator(Line(points.front(), {0, 0}, {30, 0}, points));
    }
    float out[kNumBands];
    int16 crossed = -1;
};

// Only building points become rows, the latest first; a row's image is its
// top mirrored in its ground.
TEST_F(BuildingRowsTest, RowsOfARegressionLine) {
    HVGBuildingPoint* near = Building(10, 0, 5, 0);
    HVGBuildingPoint* far = Building(20, 1, 8, 0.2f);
    const HABuildingAttenuator rows = Rows({near, Ground(15, 0), far});
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Rows()[0].GetBuildingPoint(), far);
    EXPECT_EQ(rows.Rows()[0].Image(), VPoint(20, -6));
    EXPECT_FLOAT_EQ(rows.Rows()[0].GapFraction(), 0.2f);
    EXPECT_EQ(Rows({Ground(15, 0)}).Count(), 0);
}

// A line above the tops or below the images passes no row.
TEST_F(BuildingRowsTest, LinesThatMissTheRows) {
    const HABuildingAttenuator rows = Rows({Building(15, 0, 8, 0.2f)});
    for (const VSegment& line : {VSegment({0, 10}, {30, 10}), VSegment({0, -10}, {30, -10})}) {
        rows.Attenuation(line, crossed, out, HBandRange{});
        EXPECT_EQ(crossed, 0);
        for (float v : out) EXPECT_EQ(v, 0.0f);
    }
}

// From (0, 1) to (30, 1) past tops (10, 5) and (20, 8): at 630 Hz (the test
// band) the rows attenuate 19.4546 and 23.9979 dB (N = 2 delta f / 345 with
// delta = 3.3962 for the taller), so the taller row's spectrum is taken:
// 13.5580 dB at 50 Hz, 20.0621 at 250 Hz, 25 (the limit) at 1000 Hz.
TEST_F(BuildingRowsTest, TwoRowsCrossedGiveTheStrongerSpectrum) {
    const HABuildingAttenuator rows = Rows({Building(10, 0, 5, 0), Building(20, 0, 8, 0)});
    const VSegment line({0, 1}, {30, 1});
    rows.Attenuation(line, crossed, out, HBandRange{});
    EXPECT_EQ(crossed, 2);
    EXPECT_NEAR(out[6], 13.557957f, 1e-4);
    EXPECT_NEAR(out[7], 20.062087f, 1e-4);
    EXPECT_NEAR(out[11], 23.997922f, 1e-4);
    EXPECT_NEAR(out[13], 25.0f, 1e-4);
    for (int b : {0, 5, 21, 23}) EXPECT_EQ(out[b], 0.0f) << b;

    // The test band keeps its value outside the band range.
    rows.Attenuation(line, crossed, out, HBandRange{6, 8});
    EXPECT_NEAR(out[11], 23.997922f, 1e-4);
    EXPECT_NEAR(out[8], 21.039208f, 1e-4);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[13], 0.0f);
}

// Mirrored rows move with the ground they stand on.
TEST_F(BuildingRowsTest, MirroredRows) {
    HABuildingAttenuator rows = Rows({Building(15, 0, 8, 0)});
    rows.MirrorAll(VSegment({0, 0}, {30, 0}));
    EXPECT_EQ(rows.Rows()[0].Top(), VPoint(15, -8));
    EXPECT_EQ(rows.Rows()[0].Image(), VPoint(15, 8));
    rows.Attenuation(VSegment({0, -1}, {30, -1}), crossed, out, HBandRange{});
    EXPECT_EQ(crossed, 1);
}

}  // namespace
}  // namespace vek
