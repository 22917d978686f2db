#include "acoustics/vertgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "acoustics/acsettng.h"
#include "fakeleg.h"

namespace vek {
namespace {

using testing::FakeIntersect;
using testing::FakeLeg;
using testing::FakeRun;
using testing::Feet;
using testing::kHalfPi;

constexpr float32 kLeg = 100;  // metres

class VerticalGeometryTest : public ::testing::Test {
protected:
    FakeRun run;
    std::ostringstream trace;
    HVerticalGeometry geometry{&trace};

    // The roadway segment that carries the source, at the leg's start, and
    // the receiver 1.5 m above the ground at its end; both on ground at base.
    void Ends(FakeLeg& leg, float32 base = 0) {
        const auto* road = leg.Segment(&run.roadway, &run.roadPoint);
        leg.SetSourceSegment(road);
        leg.Cross(road, 0, base);
        leg.Cross(&run.receiver, nullptr, kLeg, base, base + 1.5f);
    }
    void Terrain(FakeLeg& leg, float32 x, float32 y) { leg.Cross(&run.terrain, nullptr, x, y); }

    std::vector<float32> Xs() const {
        std::vector<float32> xs;
        for (const HVGGroundPoint* p : geometry.GetPointList()->GetPoints()) xs.push_back(p->X());
        return xs;
    }
    void ExpectXs(const std::vector<float32>& xs, const char* what) const {
        const HVGPointList& p = geometry.GetPointList()->GetPoints();
        ASSERT_EQ(p.size(), xs.size()) << what;
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(p[i]->X(), xs[i], 1e-4) << what << " point " << i;
    }
    void ExpectResistivities(const std::vector<float32>& cgs, const char* what) const {
        const HVGPointList& p = geometry.GetPointList()->GetPoints();
        ASSERT_EQ(p.size(), cgs.size()) << what;
        for (std::size_t i = 0; i < cgs.size(); ++i)
            EXPECT_FLOAT_EQ(p[i]->GetFlowResistivity(), cgs[i]) << what << " point " << i;
    }
};

TEST_F(VerticalGeometryTest, BuildsTheProfileOfALeg) {
    FakeLeg leg(kLeg);
    Terrain(leg, 40, 1);
    leg.Cross(&run.contour, nullptr, 50, 2, 7);  // not an obstacle
    Ends(leg);
    FakeIntersect& wall = leg.Cross(&run.wall, &run.barrierPoint, 60, 1, 4);
    EXPECT_EQ(geometry.GetStatus(), kGeometryNotBuilt);

    geometry.Reset();
    EXPECT_EQ(geometry.Build(&leg), 0);
    EXPECT_EQ(geometry.GetStatus(), kGeometryValid);
    ExpectXs({0, 1.83f, 40, 60, 100}, "built");
    const HSimpleGroundPointList& list = *geometry.GetPointList();
    EXPECT_EQ(list.GetSource(), list.GetPoints().front());
    EXPECT_EQ(list.GetReceiver(), list.GetPoints().back());
    EXPECT_EQ(list.GetPoints()[3]->GetSequence(), 5);  // the fifth record
    EXPECT_EQ(list.GetPoints()[3]->GetIntersection(), &wall);
    EXPECT_EQ(list.GetMaster(), list.GetPoints());
    EXPECT_EQ(leg.Released(), 5);
    EXPECT_EQ(geometry.HasReflectingBarrier(), 0);
    EXPECT_EQ(geometry.HasGroundZones(), 0);
    // An object that is no obstacle is flattened in its record.
    FakeIntersect* contour = nullptr;
    HIntersectView* i = nullptr;
    for (int16 st = leg.GetFirstIntersection(i); st == 0; st = leg.GetNextIntersection(i))
        if (i->GetCrossedSegment()->GetSegmentOwner() == &run.contour)
            contour = static_cast<FakeIntersect*>(i);
    ASSERT_NE(contour, nullptr);
    EXPECT_FLOAT_EQ(contour->top, contour->ground);

    // The leg's reflecting barrier stands in it as a reflective barrier.
    FakeLeg reflected(kLeg);
    Ends(reflected);
    const auto* mirror = reflected.Segment(&run.wall, &run.barrierPoint);
    reflected.SetReflectingSegment(mirror);
    reflected.Cross(mirror, 30, 0, 3);
    geometry.Reset();
    geometry.Build(&reflected);
    EXPECT_EQ(geometry.HasReflectingBarrier(), 1);
    ASSERT_NE(geometry.GetPointList()->GetReflectingBarrier(), nullptr);
    EXPECT_EQ(geometry.GetPointList()->GetReflectingBarrier()->GetKind(), kVGReflectiveBarrier);
}

TEST_F(VerticalGeometryTest, AProfileWithoutItsSourceIsInvalid) {
    // The source roadway's crossing 1e-5 along the leg is only a crossed roadway.
    FakeLeg late(kLeg);
    const auto* road = late.Segment(&run.roadway, &run.roadPoint);
    late.SetSourceSegment(road);
    late.Cross(road, 0, 0).fraction = 1e-5f;
    late.Cross(&run.receiver, nullptr, kLeg, 0, 1.5f);
    geometry.Reset();
    EXPECT_EQ(geometry.Build(&late), 0);
    EXPECT_EQ(geometry.GetStatus(), kGeometryInvalid);

    // Another roadway at the start is not the source either.
    FakeLeg other(kLeg);
    other.SetSourceSegment(other.Segment(&run.roadway, &run.roadPoint));
    other.Cross(&run.roadway, &run.roadPoint, 0, 0);
    other.Cross(&run.receiver, nullptr, kLeg, 0, 1.5f);
    geometry.Reset();
    geometry.Build(&other);
    EXPECT_EQ(geometry.GetStatus(), kGeometryInvalid);
}

// A stale profile is never taken for the next one.
TEST_F(VerticalGeometryTest, StatusAfterResetAndFailedBuilds) {
    FakeLeg leg(kLeg);
    Ends(leg);
    Terrain(leg, 50, 0);
    geometry.Build(&leg);
    ASSERT_EQ(geometry.GetStatus(), kGeometryValid);

    geometry.Reset();
    EXPECT_EQ(geometry.GetStatus(), kGeometryNotBuilt);
    EXPECT_TRUE(geometry.GetPointList()->GetPoints().empty());
    EXPECT_EQ(geometry.Build(), 1);
    EXPECT_EQ(geometry.GetStatus(), kGeometryInvalid);

    // A database error in the middle of the walk is answered; the half-read
    // leg is not a profile.
    leg.FailAt(2, -2003);
    geometry.Reset();
    EXPECT_EQ(geometry.Build(&leg), -2003);
    EXPECT_EQ(geometry.GetStatus(), kGeometryInvalid);
    EXPECT_EQ(leg.Released(), 3 + 2);
}

// Three crossings of a gravel zone (30, 50, 70) and nothing said of the
// receiver: the leg starts in the gravel. The source keeps its pavement; the
// boundary points carry on the ground each zone found where the path leaves.
TEST_F(VerticalGeometryTest, GroundZonesGiveTheirGroundToThePoints) {
    FakeLeg leg(kLeg);
    Ends(leg);
    for (float32 x : {10.0f, 20.0f, 40.0f, 60.0f, 80.0f}) Terrain(leg, x, 0);
    for (float32 x : {70.0f, 30.0f, 50.0f}) leg.Cross(&run.gravel, nullptr, x, 0);
    geometry.Build(&leg);
    ASSERT_EQ(geometry.GetStatus(), kGeometryValid);
    EXPECT_EQ(geometry.HasGroundZones(), 1);
    EXPECT_EQ(leg.InsideQueries(), 1);
    geometry.ApplyGroundZones();
    ExpectXs({0, 1.83f, 10, 20, 30, 40, 50, 60, 70, 80, 100}, "zoned");
    ExpectResistivities({20000, 5000, 5000, 5000, 300, 300, 5000, 5000, 300, 300, 300}, "zoned");

    // Restore gives the profile back as built.
    geometry.GetPointList()->Restore();
    ExpectResistivities({20000, 300, 300, 300, 300, 300, 300, 300}, "restored");
}

TEST_F(VerticalGeometryTest, AZoneBetweenTwoPointsAndAReceiverInsideAZone) {
    FakeLeg between(kLeg);
    Ends(between);
    Terrain(between, 10, 0);
    Terrain(between, 90, 0);
    between.Cross(&run.gravel, nullptr, 40, 0);
    between.Cross(&run.gravel, nullptr, 60, 0);
    geometry.Build(&between);
    geometry.ApplyGroundZones();
    ExpectXs({0, 1.83f, 10, 40, 60, 90, 100}, "between");
    ExpectResistivities({20000, 300, 300, 5000, 300, 300, 300}, "between");

    // One crossing at 70, and the receiver stands in the gravel: the zone
    // runs from the crossing to beyond the receiver, not from the source.
    FakeLeg inside(kLeg);
    Ends(inside);
    Terrain(inside, 60, 0);
    Terrain(inside, 80, 0);
    inside.Cross(&run.gravel, nullptr, 70, 0);
    inside.SetReceiverInside(&run.gravel);
    geometry.Reset();
    geometry.Build(&inside);
    ASSERT_EQ(geometry.GetStatus(), kGeometryValid);
    geometry.ApplyGroundZones();
    ExpectXs({0, 1.83f, 60, 70, 80, 100}, "inside");
    ExpectResistivities({20000, 300, 300, 5000, 5000, 5000}, "inside");
}

// Trees 3 m high from 40 to 60 under a path 1 m up: a fifth of the path.
TEST_F(VerticalGeometryTest, TreeZoneFraction) {
    FakeLeg leg(kLeg);
    Ends(leg);
    leg.Cross(&run.woods, nullptr, 40, 0, 3);
    leg.Cross(&run.woods, nullptr, 60, 0, 3);
    geometry.Build(&leg);
    ASSERT_EQ(geometry.GetStatus(), kGeometryValid);
    EXPECT_EQ(geometry.HasTreeZones(), 1);
    ExpectXs({0, 1.83f, 40, 60, 100}, "trees");  // each crossing is ground too
    const HPoint start(0, 1), end(100, 1), middle(50, 1);
    geometry.ComputeTreeZoneFraction(&start, &end, nullptr, nullptr);
    EXPECT_NEAR(geometry.GetTreeZoneFraction(), 0.2f, 1e-5);
    geometry.ComputeTreeZoneFraction(&start, &end, &middle, nullptr);
    EXPECT_NEAR(geometry.GetTreeZoneFraction(), 0.2f, 1e-5);
    geometry.ComputeTreeZoneFraction(&start, &start, nullptr, nullptr);
    EXPECT_FLOAT_EQ(geometry.GetTreeZoneFraction(), 0);

    // Crossed once (the receiver stands in the trees): no trees at all.
    FakeLeg once(kLeg);
    Ends(once);
    once.Cross(&run.woods, nullptr, 60, 0, 3);
    geometry.Reset();
    geometry.Build(&once);
    EXPECT_EQ(geometry.GetStatus(), kGeometryValid);
    geometry.ComputeTreeZoneFraction(&start, &end, nullptr, nullptr);
    EXPECT_FLOAT_EQ(geometry.GetTreeZoneFraction(), 0);
}

// The same leg on ground 100 m higher gives the same profile, shifted up,
// through building, thinning and ground zones as the design plane runs them.
TEST_F(VerticalGeometryTest, RaisingTheGroundRaisesTheProfileUnchanged) {
    run.berm.bermTopWidth_.SetValue(Feet(4));
    const HAcousticSettings& settings = AcousticSettings();
    std::vector<std::vector<HPoint>> profiles;
    for (float32 base : {0.0f, 100.0f}) {
        FakeLeg leg(kLeg);
        Ends(leg, base);
        // Rising ground with a hump 1.4 m above its chord, a dip, a berm,
        // a wall and a gravel zone.
        Terrain(leg, 10, base);
        Terrain(leg, 20, base + 3.4f);
        Terrain(leg, 30, base + 4);
        Terrain(leg, 35, base + 3.5f);
        Terrain(leg, 40, base + 4);
        leg.Cross(&run.berm, &run.barrierPoint, 60, base + 4, base + 7);
        Terrain(leg, 75, base + 4);
        leg.Cross(&run.wall, &run.barrierPoint, 85, base + 4, base + 8);
        Terrain(leg, 90, base + 4);
        for (float32 x : {25.0f, 45.0f}) leg.Cross(&run.gravel, nullptr, x, base + 4);
        geometry.Reset();
        geometry.Build(&leg);
        ASSERT_EQ(geometry.GetStatus(), kGeometryValid) << base;
        HSimpleGroundPointList& list = *geometry.GetPointList();
        list.Thin(settings.MAX_SMOOTH_DISTANCE_DOWN, settings.MAX_SMOOTH_DISTANCE_UP, -1, -1);
        geometry.ApplyGroundZones();
        list.Thin(settings.MAX_SMOOTH_DISTANCE_DOWN, settings.MAX_SMOOTH_DISTANCE_UP, -1, -1);
        std::vector<HPoint> shape;
        for (const HVGGroundPoint* p : list.GetPoints())
            shape.push_back(HPoint(p->X(), p->Y() - base));
        profiles.push_back(shape);
    }
    ASSERT_EQ(profiles[0].size(), profiles[1].size());
    for (std::size_t i = 0; i < profiles[0].size(); ++i) {
        EXPECT_NEAR(profiles[0][i].X(), profiles[1][i].X(), 1e-4) << i;
        EXPECT_NEAR(profiles[0][i].Y(), profiles[1][i].Y(), 1e-3) << i;
    }
    // The hump at 20 went on the rising ground; the zone's edges stand.
    bool hump = false, edge = false;
    for (const HPoint& p : profiles[0]) {
        hump = hump || std::fabs(p.X() - 20) < 1e-3;
        edge = edge || std::fabs(p.X() - 45) < 1e-3;
    }
    EXPECT_FALSE(hump);
    EXPECT_TRUE(edge);
}

TEST_F(VerticalGeometryTest, CopiesAndTraces) {
    FakeLeg leg(kLeg);
    Ends(leg);
    leg.Cross(&run.grass, nullptr, 20, 0);
    leg.Cross(&run.grass, nullptr, 40, 0);
    geometry.Build(&leg);
    EXPECT_NE(trace.str().find("End AddGroundZone() Grass\n"), std::string::npos);

    const HVerticalGeometry copy(geometry);
    EXPECT_EQ(copy.GetStatus(), kGeometryValid);
    EXPECT_EQ(copy.GetPointList()->GetPoints().size(), 3u);
    EXPECT_EQ(copy.GetGroundZoneList()->GetZones().size(), 1u);
    EXPECT_EQ(copy.HasGroundZones(), 1);

    const HVerticalGeometry fromLists(*geometry.GetPointList(), *geometry.GetGroundZoneList(),
                                      *geometry.GetTreeZoneList());
    EXPECT_EQ(fromLists.GetStatus(), kGeometryValid);
    EXPECT_EQ(fromLists.HasGroundZones(), 1);
    EXPECT_EQ(fromLists.HasTreeZones(), 0);

    trace.str("");
    geometry.Print();
    EXPECT_EQ(trace.str().rfind("Three Dimensional Zone \n", 0), 0u) << trace.str();
}

}  // namespace
}  // namespace vek
