#include "acoustics/zonelist.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fakeleg.h"

namespace vek {
namespace {

using testing::FakeLeg;
using testing::FakeRun;

constexpr float32 kLeg = 100;  // metres

class ZoneListTest : public ::testing::Test {
protected:
    FakeRun run;
    FakeLeg leg{kLeg};
    std::ostringstream trace;

    void CrossGround(HGroundZoneList& list, FGroundZone& zone, float32 x) {
        list.AddGroundZone(&leg.Cross(&zone, nullptr, x, 2), leg.Length());
    }
    void CrossTrees(HTreeZoneList& list, FTreeZone& zone, float32 x) {
        list.AddTreeZone(&leg.Cross(&zone, nullptr, x, 0, 3), leg.Length());
    }
    static float32 FirstX(const HVGZone3D& z) { return z.GetFirstBoundary().Start().X(); }
    static float32 SecondX(const HVGZone3D& z) { return z.GetSecondBoundary().Start().X(); }
};

TEST_F(ZoneListTest, GroundCrossingsPairIntoZones) {
    HGroundZoneList none(&trace);
    EXPECT_EQ(none.Finish(), kZoneListOpen);

    // Entered and left: one zone between the crossings, on the crossings' ground.
    HGroundZoneList two(&trace);
    CrossGround(two, run.grass, 60);
    CrossGround(two, run.grass, 20);
    EXPECT_EQ(two.Finish(), kZoneListValid);
    ASSERT_EQ(two.GetZones().size(), 1u);
    EXPECT_NEAR(FirstX(*two.GetZones()[0]), 20, 1e-4);
    EXPECT_NEAR(SecondX(*two.GetZones()[0]), 60, 1e-4);
    EXPECT_NEAR(two.GetZones()[0]->GetFirstBoundary().Start().Y(), 2, 1e-5);
    EXPECT_FLOAT_EQ(two.GetZones()[0]->GetFlowResistivity(), 300);
    EXPECT_EQ(two.HasZone("Grass"), 1);
    EXPECT_EQ(two.HasZone("Gravel"), 0);
    EXPECT_EQ(trace.str(), "End AddGroundZone() Grass\nEnd AddGroundZone() Grass\n");

    // Three crossings and nothing known of the receiver: the leg starts
    // inside, so the first crossing closes a zone from just before the source.
    HGroundZoneList three(&trace);
    for (float32 x : {10.0f, 30.0f, 50.0f}) CrossGround(three, run.grass, x);
    EXPECT_EQ(three.Finish(), kZoneListValid);
    ASSERT_EQ(three.GetZones().size(), 2u);
    EXPECT_FLOAT_EQ(FirstX(*three.GetZones()[0]), -0.01f);
    EXPECT_NEAR(SecondX(*three.GetZones()[0]), 10, 1e-4);
    EXPECT_NEAR(FirstX(*three.GetZones()[1]), 30, 1e-4);
    EXPECT_NEAR(SecondX(*three.GetZones()[1]), 50, 1e-4);
}

// When the receiver is the end inside the zone, the crossings pair from the
// source end and the last one opens a zone that runs past the receiver.
TEST_F(ZoneListTest, OddCrossingsPairFromTheEndThatLiesInside) {
    HGroundZoneList three(&trace);
    for (float32 x : {50.0f, 10.0f, 30.0f}) CrossGround(three, run.grass, x);
    three.SetReceiverInside(1);
    EXPECT_EQ(three.Finish(), kZoneListValid);
    ASSERT_EQ(three.GetZones().size(), 2u);
    EXPECT_NEAR(FirstX(*three.GetZones()[0]), 10, 1e-4);
    EXPECT_NEAR(SecondX(*three.GetZones()[0]), 30, 1e-4);
    EXPECT_NEAR(FirstX(*three.GetZones()[1]), 50, 1e-4);
    EXPECT_NEAR(SecondX(*three.GetZones()[1]), kLeg + 0.01f, 1e-4);

    // Clear forgets it.
    three.Clear();
    CrossGround(three, run.grass, 40);
    EXPECT_EQ(three.Finish(), kZoneListValid);
    EXPECT_FLOAT_EQ(FirstX(*three.GetZones()[0]), -0.01f);
}

TEST_F(ZoneListTest, CrossingsOfDifferentGroundZonesThatDoNotPairAreInvalid) {
    // Grass entered at 10, gravel at 30, grass left at 50, gravel left at 70: nested.
    HGroundZoneList nested(&trace);
    CrossGround(nested, run.grass, 10);
    CrossGround(nested, run.gravel, 30);
    CrossGround(nested, run.grass, 50);
    CrossGround(nested, run.gravel, 70);
    EXPECT_EQ(nested.Finish(), kZoneListInvalid);

    // Side by side they pair.
    HGroundZoneList apart(&trace);
    for (float32 x : {10.0f, 20.0f}) CrossGround(apart, run.grass, x);
    for (float32 x : {40.0f, 60.0f}) CrossGround(apart, run.gravel, x);
    EXPECT_EQ(apart.Finish(), kZoneListValid);
    ASSERT_EQ(apart.GetZones().size(), 2u);
    EXPECT_EQ(apart.GetZones()[1]->GetName(), "Gravel");

    // A copy is a list of its own.
    HGroundZoneList copy(apart);
    apart.Clear();
    EXPECT_EQ(copy.GetZones().size(), 2u);
    EXPECT_EQ(copy.GetStatus(), kZoneListValid);
}

TEST_F(ZoneListTest, TreeCrossingsCloseTheirZone) {
    HTreeZoneList empty(&trace);
    EXPECT_EQ(empty.Finish(), kZoneListValid);
    EXPECT_FLOAT_EQ(empty.TreeZoneLength(HSegment(HPoint(0, 1), HPoint(100, 1))), 0);

    // Four crossings (the leg enters twice): the first two make the zone.
    HTreeZoneList twice(&trace);
    for (float32 x : {20.0f, 40.0f, 60.0f, 80.0f}) CrossTrees(twice, run.woods, x);
    EXPECT_EQ(twice.Finish(), kZoneListValid);
    ASSERT_EQ(twice.GetZones().size(), 1u);
    const HVGTreeZone& zone = *twice.GetZones()[0];
    EXPECT_NEAR(FirstX(zone), 20, 1e-4);
    EXPECT_NEAR(SecondX(zone), 40, 1e-4);
    EXPECT_NEAR(zone.GetHeight(), 10, 1e-5);  // 10 m of trees
    EXPECT_NEAR(zone.GetSecondBoundary().End().Y(), 3, 1e-5);
    EXPECT_EQ(twice.GetLastZone(), &zone);
    EXPECT_NEAR(twice.TreeZoneLength(HSegment(HPoint(0, 1), HPoint(100, 1))), 20, 1e-4);
    EXPECT_NE(trace.str().find("Woods Was appended to previous zone\nEnd AddTreeZone()Woods"),
              std::string::npos)
        << trace.str();
}

TEST_F(ZoneListTest, ATreeZoneCrossedOnceLeavesTheLegFreeOfTrees) {
    HTreeZoneList once(&trace);
    CrossTrees(once, run.orchard, 10);
    CrossTrees(once, run.orchard, 20);
    CrossTrees(once, run.woods, 70);  // the receiver stands in the woods
    EXPECT_EQ(once.Finish(), kZoneListOpen);
    EXPECT_FLOAT_EQ(once.TreeZoneLength(HSegment(HPoint(0, 1), HPoint(100, 1))), 0);
}

// The crossings of two tree zones pair by name even when the second zone's
// first crossing sorts before the first zone.
TEST_F(ZoneListTest, TwoTreeZonesPairInAnyOrder) {
    HTreeZoneList list(&trace);
    CrossTrees(list, run.woods, 50);
    CrossTrees(list, run.woods, 10);
    CrossTrees(list, run.orchard, 5);
    CrossTrees(list, run.orchard, 8);
    EXPECT_EQ(list.Finish(), kZoneListValid);
    ASSERT_EQ(list.GetZones().size(), 2u);
    EXPECT_EQ(list.GetZones()[0]->GetName(), "Orchard");
    // 3 m of orchard and 40 m of woods under a path 1 m up.
    EXPECT_NEAR(list.TreeZoneLength(HSegment(HPoint(0, 1), HPoint(100, 1))), 43, 1e-3);
}

}  // namespace
}  // namespace vek
