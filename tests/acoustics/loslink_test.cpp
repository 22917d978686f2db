#include "acoustics/loslink.h"

#include <gtest/gtest.h>

#include "acoustics/pgeometry.h"
#include "enginefix.h"

namespace vek {
namespace {

using testing::kPi;

class LinkTest : public testing::EngineTest {
protected:
    // Source 1 m above ground at 0, a wall 5 m high at 10, a receiver 1 m
    // above ground at 20: deflections 0 source, 1 wall foot, 2 top, 3 far
    // foot, 4 receiver.
    void WallProfile() {
        HVGSourcePoint* s = Source(0, 0, 1);
        HVGBarrierPoint* w = Wall(10, 0, 5);
        HVGReceiverPoint* r = Receiver(20, 0, 1);
        const HRegressionLineSegment* lines[] = {Line(s, {0, 0}, {10, 0}, {s}),
                                                 Line(w, {10, 0}, {20, 0}, {w, r}), nullptr};
        g = ReflectGeometry(lines, {0, 1}, {20, 1}, r, d);
        mask.assign(d.size(), kNotACandidate);
    }
    bool Sees(int16 i, int16 j) {
        return SeesVertex(d[i], d[j], g, i, j, mask.data(), candidates, HBandRange{}, link);
    }

    ReflectGeometry g;
    std::vector<Deflection> d;
    std::vector<int16> mask;
    std::vector<int16> candidates;
    LOSlink link;
};

// Over a thin wall the source sees the top but neither the receiver nor the
// far foot; the top sees the receiver; the near foot cannot see through the
// wall to the far foot.
TEST_F(LinkTest, LinesOfSightOverAThinWall) {
    WallProfile();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_TRUE(Sees(0, 2));
    EXPECT_NEAR(link.Length(), 10.779615f, 1e-5);
    EXPECT_EQ(link.Target(), 2);
    EXPECT_EQ(link.DepartureAngle(), kNoLinkAngle);
    EXPECT_NEAR(link.EndWedgeAngle(), g.WedgeAngle(1), 1e-7);
    EXPECT_FALSE(Sees(0, 3));
    EXPECT_FALSE(Sees(0, 4));
    EXPECT_FALSE(Sees(1, 3));
    EXPECT_FALSE(Sees(1, 4));
    EXPECT_TRUE(Sees(2, 4));
    EXPECT_EQ(link.EndWedgeAngle(), kNoLinkAngle);
    EXPECT_EQ(link.ArrivalAngle(), kNoLinkAngle);
}

// Links along the profile: from the source and into the receiver their far
// angles are undefined (-400); along the up face the link arrives at the top
// against the face itself (angle 0).
TEST_F(LinkTest, LinksAlongSegments) {
    WallProfile();
    link.BuildAlongSegment(g, 0, HBandRange{});
    EXPECT_EQ(link.DepartureAngle(), kNoLinkAngle);
    EXPECT_NEAR(link.Length(), std::sqrt(101.0f), 1e-5);  // from the source to the foot
    link.BuildAlongSegment(g, 1, HBandRange{});
    EXPECT_EQ(link.ArrivalAngle(), 0.0f);
    link.BuildAlongSegment(g, 3, HBandRange{});
    EXPECT_EQ(link.EndWedgeAngle(), kNoLinkAngle);
    EXPECT_EQ(link.ArrivalAngle(), kNoLinkAngle);
    EXPECT_NEAR(link.Length(), std::sqrt(9.98f * 9.98f + 1), 1e-4);
    for (int b = 6; b <= 20; ++b) EXPECT_EQ(link.Factor(b), HComplex(1.0));
}

// A link along the ground into a reflective barrier's wall takes the wall's
// reflection: a rigid face reflects fully, a fully absorbing one nothing. The
// link down the wall itself meets no wall.
TEST_F(LinkTest, LinkIntoAReflectiveWall) {
    for (float nrc : {0.0f, 1.0f}) {
        HVGSourcePoint* s = Source(0, 0, 1);
        HVGReflectiveBarrierPoint* w = ReflectiveWall(10, 0, 3, nrc);
        HVGReceiverPoint* r = Receiver(20, 0, 1);
        const HRegressionLineSegment* lines[] = {Line(s, {0, 0}, {10, 0}, {s}),
                                                 Line(w, {10, 0}, {20, 0}, {w, r}), nullptr};
        g = ReflectGeometry(lines, {0, 1}, {20, 1}, r, d);
        ASSERT_EQ(g.WallSegment(), 1);
        link.BuildAlongSegment(g, 0, HBandRange{});
        for (int b = 6; b <= 20; ++b)
            EXPECT_EQ(link.Factor(b), HComplex(nrc == 0 ? 1.0 : 0.0)) << b;
        // Into a lower region: the arrival angle is negative.
        EXPECT_LT(link.ArrivalAngle(), 0.0f);
        link.BuildAlongSegment(g, 1, HBandRange{});
        for (int b = 6; b <= 20; ++b) EXPECT_EQ(link.Factor(b), HComplex(1.0)) << b;
    }
}

TEST(Pathmaker, PoolBoundNeverOverflows) {
    EXPECT_EQ(Pathmaker(2).Capacity(), 1u);
    EXPECT_EQ(Pathmaker(4).Capacity(), 4u);
    EXPECT_EQ(Pathmaker(22).Capacity(), std::uint64_t{1} << 20);
    EXPECT_EQ(Pathmaker(40).Capacity(), std::uint64_t{1} << 38);
}

TEST(Path, AppendAndCopy) {
    Path p(3);
    p.SetValid();
    p.Append(0, 0);
    p.Append(2, 1.5f);
    p.Append(4, 2.0f);
    p.Append(5, 9.0f);  // beyond the capacity: ignored
    EXPECT_EQ(p.Count(), 3);
    EXPECT_FLOAT_EQ(p.Length(), 3.5f);
    Path q(3);
    q.CopyFrom(p);
    EXPECT_TRUE(q.IsValid());
    EXPECT_EQ(q.Last(), 4);
    Path r(3);
    p.Invalidate();
    r.CopyFrom(p);  // an invalid path is not copied
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.Count(), 0);
}

}  // namespace
}  // namespace vek
