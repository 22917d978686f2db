#include "acoustics/pgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "acoustics/bldgatt.h"
#include "enginefix.h"
#include "platform/core/messagebox.h"

namespace vek {
namespace {

using testing::EngineTest;
using testing::kPi;

class GeometryTest : public EngineTest {
protected:
    // Builds from the lines, null-terminated.
    ReflectGeometry Build(std::vector<const HRegressionLineSegment*> lines, HPoint first,
                          HPoint last, HVGGroundPoint* receiver) {
        lines.push_back(nullptr);
        return ReflectGeometry(lines.data(), first, last, receiver, deflections);
    }
    void ExpectVertices(const std::vector<VPoint>& expected) {
        ASSERT_EQ(deflections.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(deflections[i].Vertex().X()),
                        static_cast<double>(expected[i].X()), 1e-6)
                << i;
            EXPECT_NEAR(static_cast<double>(deflections[i].Vertex().Y()),
                        static_cast<double>(expected[i].Y()), 1e-6)
                << i;
        }
    }

    std::vector<Deflection> deflections;
};

// Source, two ground breaks and the receiver: four deflections joined by
// three segments, flat wedges of pi, one region; the source and receiver
// vertices are the acoustic points, the segments run on the ground.
TEST_F(GeometryTest, FlatProfile) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGGroundPoint* g1 = Ground(10, 0);
    HVGGroundPoint* g2 = Ground(20, 0);
    HVGReceiverPoint* r = Receiver(30, 0, 1.5f);
    const ReflectGeometry g =
        Build({Line(s, {0, 0}, {10, 0}), Line(g1, {10, 0}, {20, 0}), Line(g2, {20, 0}, {30, 0})},
              {0, 0.5f}, {30, 1.5f}, r);
    ExpectVertices({{0, 0.5L}, {10, 0}, {20, 0}, {30, 1.5L}});
    ASSERT_EQ(g.SegmentCount(), 3);
    EXPECT_EQ(g.Segment(0).Start(), VPoint(0, 0));
    EXPECT_EQ(g.Segment(2).End(), VPoint(30, 0));
    for (int s2 = 0; s2 < 3; ++s2) EXPECT_EQ(g.Segment(s2).Region(), 0);
    EXPECT_NEAR(g.WedgeAngle(0), kPi, 1e-6);
    EXPECT_NEAR(g.WedgeAngle(1), kPi, 1e-6);
    EXPECT_EQ(g.SourceRegion(), 0);
    EXPECT_EQ(g.WallSegment(), 0);
    EXPECT_EQ(g.Source(), VPoint(0, 0.5L));
    // Each ground segment reflects with the ground it starts on.
    EXPECT_EQ(g.Segment(0).Impedance(), &s->GetImpedance());
    EXPECT_EQ(g.Segment(1).Impedance(), &g1->GetImpedance());
    EXPECT_EQ(g.Segment(0).Kind(), kVGSource);
    EXPECT_EQ(g.Segment(1).Kind(), kVGGround);
    EXPECT_EQ(deflections.back().ProfilePoint(), r);
}

// A wall of 3 m at x = 10 gives (10, 0), (10.01, 3), (10.02, 0): its faces
// take the wall's side impedances, the ground behind it the wall's ground.
// The wedge at the top is 2 atan(0.01 / 3) = 0.0066666; at the foot the solid
// angle is 3pi/2 - atan(0.01 / 3) = 4.7090555.
TEST_F(GeometryTest, ThinWall) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGBarrierPoint* w = Wall(10, 0, 3);
    HVGReceiverPoint* r = Receiver(20, 0, 1.5f);
    w->SetTopIsHPP(1);
    const ReflectGeometry g =
        Build({Line(s, {0, 0}, {10, 0}), Line(w, {10, 0}, {20, 0})}, {0, 0.5f}, {20, 1.5f}, r);
    ExpectVertices({{0, 0.5L}, {10, 0}, {10.01L, 3}, {10.02L, 0}, {20, 1.5L}});
    ASSERT_EQ(g.SegmentCount(), 4);
    EXPECT_EQ(g.Segment(1).Impedance(), &w->GetLeftFaceImpedance());
    EXPECT_EQ(g.Segment(2).Impedance(), &w->GetRightFaceImpedance());
    EXPECT_EQ(g.Segment(3).Impedance(), &w->GetImpedance());
    EXPECT_EQ(g.Segment(1).Kind(), kVGBarrier);
    EXPECT_EQ(g.Segment(3).Kind(), kVGGround);
    EXPECT_EQ(g.Segment(1).Descending(), 0);
    EXPECT_EQ(g.Segment(2).Descending(), 0);
    EXPECT_NEAR(g.WedgeAngle(1), 0.0066666, 1e-6);
    EXPECT_NEAR(g.WedgeAngle(0), 4.7090555, 1e-6);
    EXPECT_NEAR(g.WedgeAngle(2), 4.7090555, 1e-6);
    // The top is an HPP: a fixed vertex that ends a section.
    ASSERT_EQ(g.SectionEndCount(), 3);
    EXPECT_EQ(g.SectionEnd(1), 2);
    EXPECT_EQ(g.SectionEnd(2), 4);
    EXPECT_EQ(deflections[2].Fixed(), 1);
    EXPECT_EQ(deflections[2].ProfilePoint(), nullptr);
}

// A wall without height is ground.
TEST_F(GeometryTest, ZeroHeightWallIsGround) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGBarrierPoint* w = Wall(10, 0, 0);
    HVGReceiverPoint* r = Receiver(20, 0, 1.5f);
    Build({Line(s, {0, 0}, {10, 0}), Line(w, {10, 0}, {20, 0})}, {0, 0.5f}, {20, 1.5f}, r);
    ExpectVertices({{0, 0.5L}, {10, 0}, {20, 1.5L}});
}

// A reflective wall: the ground before it ends at its base, the wall runs
// from the top down to the base, the wedge before the wall is 3pi/2, the
// ground before it lies one region up, and so does the source.
TEST_F(GeometryTest, ReflectiveWall) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGReflectiveBarrierPoint* w = ReflectiveWall(10, 0, 3);
    HVGReceiverPoint* r = Receiver(20, 0, 1.5f);
    const ReflectGeometry g =
        Build({Line(s, {0, 0}, {10, 0}), Line(w, {10, 0}, {20, 0})}, {0, 0.5f}, {20, 1.5f}, r);
    ExpectVertices({{0, 0.5L}, {10, 3}, {10.01L, 0}, {20, 1.5L}});
    ASSERT_EQ(g.SegmentCount(), 3);
    EXPECT_EQ(g.Segment(0).End(), VPoint(10.01L, 0));
    EXPECT_EQ(g.Segment(1).Start(), VPoint(10, 3));
    EXPECT_EQ(g.Segment(1).End(), VPoint(10.01L, 0));
    EXPECT_EQ(g.Segment(1).Impedance(), &w->GetRightFaceImpedance());
    EXPECT_EQ(g.WallSegment(), 1);
    EXPECT_NEAR(g.WedgeAngle(0), 3 * kPi / 2, 1e-6);
    EXPECT_EQ(g.Segment(0).Region(), 1);
    EXPECT_EQ(g.Segment(1).Region(), 0);
    EXPECT_EQ(g.Segment(2).Region(), 0);
    EXPECT_EQ(g.SourceRegion(), 1);
}

// Elements the build cannot use are reported and leave no vertex behind
// without a position.
TEST_F(GeometryTest, SkippedElementsLeaveNoUndefinedVertex) {
    ScopedScriptedMessageBoxes boxes;
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGGroundPoint* g1 = Ground(20, 0);
    HVGReceiverPoint* r = Receiver(30, 0, 1.5f);
    HRegressionLineSegment* orphan = Line(Ground(10, 0), {10, 0}, {20, 0});
    orphan->SetParent(nullptr);
    HRegressionLineSegment* misplaced = Line(Receiver(25, 0, 1), {25, 0}, {25, 0});
    Build({Line(s, {0, 0}, {10, 0}), orphan, Line(g1, {20, 0}, {25, 0}), misplaced}, {0, 0.5f},
          {30, 1.5f}, r);
    ExpectVertices({{0, 0.5L}, {20, 0}, {30, 1.5L}});
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].text, "  No Parent for regression line  \nline 370 of PPRESSUR");
    EXPECT_EQ(boxes->Boxes()[1].text, "  Receiver out of Place  \nline 405 of PPRESSUR");

    // A wall cannot begin the profile.
    Build({Line(Wall(0, 0, 3), {0, 0}, {30, 0})}, {0, 0.5f}, {30, 1.5f}, r);
    EXPECT_EQ(boxes->Boxes().back().text, "  Barrier Starts Geometry  \nline 460 of PPRESSUR");
    ExpectVertices({{0, 0.5L}, {30, 1.5L}});
}

// Reflections: a usable one mirrors the source and the segments before the
// mirror; one that leaves everything behind the mirror is refused but keeps
// the mirrored values; indexes outside the segments change nothing.
TEST_F(GeometryTest, ReflectIn) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGGroundPoint* g1 = Ground(10, 0);
    HVGReceiverPoint* r = Receiver(20, 0, 1.5f);
    const ReflectGeometry built =
        Build({Line(s, {0, 0}, {10, 0}), Line(g1, {10, 0}, {20, 2})}, {0, 0.5f}, {20, 3.5f}, r);

    ReflectGeometry ground = built;
    EXPECT_TRUE(ground.ReflectIn(0));
    EXPECT_EQ(ground.Source(), VPoint(0, -0.5L));
    EXPECT_EQ(ground.SourceRegion(), 1);
    EXPECT_EQ(built.Source(), VPoint(0, 0.5L));  // the copy only

    // Mirrored in the rising segment's line y = (x - 10) / 5, whose start is
    // the end of the ground before it.
    ReflectGeometry slope = built;
    EXPECT_TRUE(slope.ReflectIn(1));
    EXPECT_EQ(slope.Segment(0).Region(), 1);
    EXPECT_EQ(slope.Segment(0).End(), VPoint(10, 0));

    ReflectGeometry below(built);
    below.SetSource(VPoint(0, -0.5L));
    EXPECT_FALSE(below.ReflectIn(0));
    EXPECT_EQ(below.Source(), VPoint(0, 0.5L));
    EXPECT_EQ(below.SourceRegion(), 1);

    for (int16 a : {int16(-1), int16(2), int16(3)}) {
        ReflectGeometry g = built;
        EXPECT_FALSE(g.ReflectIn(a)) << a;
        EXPECT_EQ(g.SourceRegion(), 0) << a;
    }
    EXPECT_FALSE(ReflectGeometry().ReflectIn(0));
}

// A segment whose start point stands for building rows carries them.
TEST_F(GeometryTest, BuildingRowsRideOnTheirSegment) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGBuildingPoint* b = Building(15, 0, 8, 0.2f);
    HVGGroundPoint* g1 = Ground(10, 0);
    HVGReceiverPoint* r = Receiver(30, 0, 1.5f);
    const ReflectGeometry g =
        Build({Line(s, {0, 0}, {10, 0}, {s, g1}), Line(g1, {10, 0}, {30, 0}, {g1, b, r})},
              {0, 0.5f}, {30, 1.5f}, r);
    ASSERT_EQ(g.SegmentCount(), 2);
    EXPECT_EQ(g.Segment(0).Buildings(), nullptr);
    ASSERT_NE(g.Segment(1).Buildings(), nullptr);
    EXPECT_EQ(g.Segment(1).Buildings()->Count(), 1);
    // Copies and mirrors never share the rows.
    ReflectGeometry mirrored = g;
    mirrored.ReflectIn(1);
    EXPECT_NE(mirrored.Segment(1).Buildings(), g.Segment(1).Buildings());
}

TEST_F(GeometryTest, Print) {
    HVGSourcePoint* s = Source(0, 0, 0.5f);
    HVGReceiverPoint* r = Receiver(20, 0, 1.5f);
    const ReflectGeometry g = Build({Line(s, {0, 0}, {20, 0})}, {0, 0.5f}, {20, 1.5f}, r);
    std::ostringstream out;
    out << g;
    EXPECT_EQ(out.str(),
              "Geometry :\nSegs0 , 0,0,,20,0,,0,,300000 mks rayls\n S, 0,0.5,,0\n R, 20,1.5\n"
              " RSeg, 0\n\n");
}

}  // namespace
}  // namespace vek
