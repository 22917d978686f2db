#include "acoustics/vgzone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "acoustics/vgpoint.h"

namespace vek {
namespace {

// Tree boundaries as the zone list makes them: from far below to the top.
HSegment TreeBoundary(float32 x, float32 top) {
    return HSegment(HPoint(x, kHUndefined), HPoint(x, top));
}

HVGTreeZone Trees(float32 x1, float32 x2, float32 ground, float32 height) {
    HVGTreeZone zone(height, "Woods", TreeBoundary(x1, ground + height), HSegment());
    zone.SetSecondBoundary(TreeBoundary(x2, ground + height));
    return zone;
}

struct PathCase {
    const char* what;
    HPoint start, end;
    float32 inside;  // metres
};

// Trees 5 m high between x = 10 and x = 30. The same cases on ground 100 m
// up must measure the same: the treetops stand on the ground, not at the
// trees' height above sea level.
TEST(TreeZoneLength, PartsOfAPathUnderTheTreetops) {
    const PathCase cases[] = {
        {"level under the tops: the whole chord", HPoint(0, 2), HPoint(40, 2), 20},
        // slope 0.5 from (15, 1) meets the top line y = 5 at x = 23: sqrt(8^2 + 4^2)
        {"rising out through the top", HPoint(15, 1), HPoint(35, 11), std::sqrt(80.0f)},
        // slope -0.8 from (15, 9) meets y = 5 at x = 20: sqrt(5^2 + 4^2) to the end
        {"falling in through the top", HPoint(15, 9), HPoint(25, 1), std::sqrt(41.0f)},
        {"in through the first boundary, ending inside", HPoint(0, 2), HPoint(25, 2), 15},
        {"starting inside, out through the second", HPoint(20, 2), HPoint(40, 2), 10},
        // enters at (10, 2), slope 0.2, leaves through the top at x = 25
        {"in through the side, out through the top", HPoint(0, 0), HPoint(40, 8),
         std::sqrt(15 * 15 + 3 * 3.0f)},
        {"wholly inside", HPoint(12, 1), HPoint(28, 2), 0},
        {"above the trees", HPoint(0, 7), HPoint(40, 7), 0},
    };
    for (float32 ground : {0.0f, 100.0f}) {
        const HVGTreeZone zone = Trees(10, 30, ground, 5);
        for (const PathCase& c : cases) {
            const HSegment path(HPoint(c.start.X(), c.start.Y() + ground),
                                HPoint(c.end.X(), c.end.Y() + ground));
            EXPECT_NEAR(TreeZoneLengthInside(zone, path), c.inside, 2e-4)
                << c.what << " at " << ground;
        }
    }
}

// The first boundary of a tree zone is the crossing that reached the list
// first, which may be the far one; the way in is still the near one.
TEST(TreeZoneLength, BoundariesInEitherOrder) {
    HVGTreeZone reversed(5, "Woods", TreeBoundary(30, 5), HSegment());
    reversed.SetSecondBoundary(TreeBoundary(10, 5));
    EXPECT_NEAR(TreeZoneLengthInside(reversed, HSegment(HPoint(0, 2), HPoint(25, 2))), 15, 1e-4);
    EXPECT_NEAR(TreeZoneLengthInside(reversed, HSegment(HPoint(20, 2), HPoint(40, 2))), 10, 1e-4);
}

TEST(VGZone, OrderByFirstBoundaryStartAndInclusiveContains) {
    const HVGZone3D a(HPoint(10, 0), HPoint(10, 0), HPoint(30, 5), HPoint(30, 9), kZoneOfList);
    const HVGZone3D b(HPoint(10, 0), HPoint(10, 7), HPoint(50, 5), HPoint(50, 5), kZoneOfList);
    const HVGZone3D c(HPoint(12, -1), HPoint(12, -1), HPoint(20, 0), HPoint(20, 0), kZoneOfList);
    EXPECT_TRUE(a == b);  // one start, whatever else
    EXPECT_FALSE(a < b || b < a);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c > b);
    EXPECT_TRUE(a != c);

    for (const HPoint& p : {HPoint(10, 0), HPoint(30, 5), HPoint(20, 2.5f), HPoint(10, 5)})
        EXPECT_EQ(a.Contains(p), 1) << p;
    for (const HPoint& p :
         {HPoint(9.99f, 2), HPoint(30.01f, 2), HPoint(20, -0.01f), HPoint(20, 5.01f)})
        EXPECT_EQ(a.Contains(p), 0) << p;
}

TEST(VGZone, BoundariesNamesAndText) {
    HVGGroundZone zone(300, "Grass", HSegment(HPoint(4, 1), HPoint(4, 1)), HSegment());
    EXPECT_EQ(zone.IsComplete(), 0);
    EXPECT_EQ(zone.GetType(), kZoneOfList);
    zone.SetSecondBoundary(HSegment(HPoint(-0.01f, 0), HPoint(-0.01f, 5)));
    EXPECT_EQ(zone.IsComplete(), 1);
    zone.SwapBoundaries();
    EXPECT_FLOAT_EQ(zone.GetFirstBoundary().Start().X(), -0.01f);
    EXPECT_FLOAT_EQ(zone.GetSecondBoundary().Start().X(), 4);
    EXPECT_FLOAT_EQ(zone.GetFlowResistivity(), 300);

    std::ostringstream out;
    out << zone;
    EXPECT_EQ(out.str(),
              "Three Dimensional Zone \n  through (-0.01,0)->(-0.01,5)\n  and     (4,1)->(4,1)\n  "
              "Name Grass");
    out.str("");
    out << HVGZone2D(HPoint(1, 2), HPoint(3, 4), kZoneOfList);
    EXPECT_EQ(out.str(), "Two Dimensional Zone \n  through (1,2)->(3,4)");
}

TEST(VGSegment, CarriesTheImpedanceOfItsFirstPointUnlessAReceiver) {
    HVGGroundPoint ground(HPoint(0, 0), 300, kIgnoreMay, 0, 0);
    HVGReceiverPoint receiver(HPoint(10, 0));
    const HVGSegment fromGround(ground, receiver);
    EXPECT_EQ(fromGround.GetImpedance(), &ground.GetImpedance());
    EXPECT_EQ(fromGround.Start(), HPoint(0, 0));
    EXPECT_EQ(fromGround.End(), HPoint(10, 0));
    EXPECT_EQ(HVGSegment(receiver, ground).GetImpedance(), nullptr);
    EXPECT_EQ(HVGSegment(HVGPoint(1, 1, 0), ground).GetImpedance(), nullptr);
    EXPECT_EQ(HVGSegment().GetImpedance(), nullptr);
}

}  // namespace
}  // namespace vek
