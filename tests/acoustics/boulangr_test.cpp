#include "acoustics/boulangr.h"

#include <gtest/gtest.h>

#include "enginefix.h"

namespace vek {
namespace {

// A reflected link of 20 m meeting the ground at 0.1 rad, 5 m from its start,
// at (5, 0). With c = 345 / (3 * 2 f), a = L/2 + c, b = sqrt(c (L + c)),
// Q = cos^2/a^2 + sin^2/b^2, tc = d0 cos / (a^2 Q) and th = sqrt(1/Q - d0^2
// sin^2 / (a^2 Q^2 b^2)) with d0 = L/2 - s = 5, the zone runs from
// xP + tc - th to xP + tc + th. Worked out (and checked that both ends have a
// path excess of 2c over L):
//   200 Hz:  -0.083218 .. 18.581152
//   1000 Hz:  0.742492 .. 14.594980
//   5000 Hz:  2.062442 ..  9.804055
constexpr float kL = 20, kTheta = 0.1f, kS = 5;

TEST(FresnelEllipse, ZoneHoldsTheReflectionPoint) {
    const FresnelEllipseObject e(kL, kTheta, kS, HPoint(5, 0));
    const struct {
        int16 band;
        float x1, x2;
    } cases[] = {
        {6, -0.083218f, 18.581152f}, {13, 0.742492f, 14.594980f}, {20, 2.062442f, 9.804055f}};
    for (const auto& c : cases) {
        float x1, x2;
        e.Extent(c.band, x1, x2);
        EXPECT_NEAR(x1, c.x1, 1e-4) << c.band;
        EXPECT_NEAR(x2, c.x2, 1e-4) << c.band;
        // The zone reaches further towards the far end of the link.
        EXPECT_LT(x1, 5.0f);
        EXPECT_GT(x2 - 5.0f, 5.0f - x1);
    }
}

TEST(FresnelEllipse, ClipAndPatchOverlap) {
    float x1 = -2, x2 = 8;
    Clip(x1, x2, 0, 5);
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(x2, 5.0f);
    x1 = 6, x2 = 8;
    Clip(x1, x2, 0, 5);  // misses: no width
    EXPECT_EQ(x2, x1);
    EXPECT_EQ(PatchOverlap(0, 3, 2, 8), 1.0f);
    EXPECT_EQ(PatchOverlap(3, 4, 2, 8), 1.0f);
    EXPECT_EQ(PatchOverlap(9, 12, 2, 8), 0.0f);
    EXPECT_EQ(PatchOverlap(4, 3, 2, 8), 0.0f);
}

// One entry per flow resistivity, up to twelve; the thirteenth is dropped.
TEST(FresnelEllipse, WeightsPerFlowResistivity) {
    std::vector<HGroundSurfaceImpedance> grounds;
    for (int i = 1; i <= 13; ++i) grounds.emplace_back(100.0f * i);
    ReflectionCoeffArray weights;
    for (auto& g : grounds) weights.Add(0.05f, &g);
    weights.Add(0.1f, &grounds[0]);
    EXPECT_EQ(weights.Count(), 12);
    EXPECT_FLOAT_EQ(weights[0].weight, 0.15f);
    EXPECT_FLOAT_EQ(weights[0].key, 100.0f);
    EXPECT_EQ(weights[11].impedance, &grounds[11]);
    weights.Clear();
    EXPECT_EQ(weights.Count(), 0);
}

class BoulangerTest : public testing::EngineTest {
protected:
    // A regression line from 0 to 30 m over ground points at the given x
    // with their flow resistivities.
    HRegressionLineSegment* Patches(std::vector<std::pair<float, float>> points) {
        std::vector<HVGGroundPoint*> covered;
        for (auto [x, cgs] : points) covered.push_back(Ground(x, 0, cgs));
        return Line(covered.front(), {0, 0}, {30, 0}, covered);
    }
    HComplex Q(float cgs, int band) {
        HGroundSurfaceImpedance z(cgs);
        return z.ReflectionCoefficient(kTheta, kBandCalculationFrequency[band], kL);
    }
    HComplex Weighted(const HRegressionLineSegment& line, int16 band, float from = 0,
                      float to = 30) {
        HBoulangerSurfaceImpedance b(kL, kTheta, kS, 5, 0);
        return b.WeightedReflectionCoefficient(kTheta, band, kL, line, from, to);
    }
};

void ExpectNear(HComplex a, HComplex b, const char* what) {
    EXPECT_NEAR(a.real(), b.real(), 1e-5) << what;
    EXPECT_NEAR(a.imag(), b.imag(), 1e-5) << what;
}

// At 1000 Hz the zone is 0.742492 .. 14.594980, 13.852488 wide.
TEST_F(BoulangerTest, PatchesWeightedByTheirShareOfTheZone) {
    ExpectNear(Weighted(*Patches({{0, 300}, {30, 300}}), 13), Q(300, 13), "one patch, all of it");
    ExpectNear(Weighted(*Patches({{0, 300}, {7, 300}, {30, 300}}), 13), Q(300, 13),
               "two patches of one ground share an entry");
    // 0 .. 7 soft and 7 .. 30 hard: shares 6.257508 and 7.594980 of 13.852488.
    ExpectNear(Weighted(*Patches({{0, 300}, {7, 20000}, {30, 20000}}), 13),
               0.451724 * Q(300, 13) + 0.548276 * Q(20000, 13), "two grounds");
    // One patch 0 .. 10 under a zone that runs on to 14.59: share 9.257508 / 13.852488.
    ExpectNear(Weighted(*Patches({{0, 300}, {10, 300}}), 13), 0.668293 * Q(300, 13),
               "a patch under part of the zone");
    // Clipped to a segment 0 .. 10, the one patch covers the zone.
    ExpectNear(Weighted(*Patches({{0, 300}, {30, 300}}), 13, 0, 10), Q(300, 13), "clipped");
}

TEST_F(BoulangerTest, ZoneOutsideTheSegmentReflectsNothing) {
    EXPECT_EQ(Weighted(*Patches({{0, 300}, {30, 300}}), 13, 20, 30), HComplex(0.0));
}

// At 5000 Hz the zone has shrunk to 2.062442 .. 9.804055: the hard ground
// beyond 11 m no longer counts.
TEST_F(BoulangerTest, HighBandsSeeFewerPatches) {
    const HRegressionLineSegment& line = *Patches({{0, 300}, {11, 20000}, {30, 20000}});
    ExpectNear(Weighted(line, 20), Q(300, 20), "5000 Hz");
    HBoulangerSurfaceImpedance b(kL, kTheta, kS, 5, 0);
    b.WeightedReflectionCoefficient(kTheta, 13, kL, line, 0, 30);
    EXPECT_EQ(b.Weights().Count(), 2);
}

}  // namespace
}  // namespace vek
