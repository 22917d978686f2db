#include "calcsnd/planegeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kxcad/kxalloc.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Points and segments that live only in the test (never in a database).
class PlaneGeometry : public ::testing::Test {
protected:
    FPoint* P(double x, double y, double z = 0) {
        auto* p = new FPoint;
        p->x_.SetValue(static_cast<float>(x));
        p->y_.SetValue(static_cast<float>(y));
        p->z_.SetValue(static_cast<float>(z));
        points_.emplace_back(p);
        return p;
    }
    FSegment& S(double x1, double y1, double x2, double y2, double z1 = 0, double z2 = 0) {
        segments_.emplace_back(new FSegment(P(x1, y1, z1), P(x2, y2, z2)));
        return *segments_.back();
    }

    std::vector<PtHolder<FPoint>> points_;
    std::vector<PtHolder<FSegment>> segments_;
};

TEST_F(PlaneGeometry, SideOfSegment) {
    const struct {
        double x1, y1, x2, y2, px, py;
        int16 side;
    } cases[] = {
        {0, 0, 10, 0, 5, 1, 0},                            // left of the directed line
        {0, 0, 10, 0, 5, -1, 1},                           // right
        {0, 0, 10, 0, 20, 0, 2},                           // on the line, beyond the end
        {0, 0, 0, 10, 1, 5, 1},                            // vertical: x > 0 is right of north
        {0, 0, 0, 10, -1, 5, 0}, {0, 0, 0, -10, 1, 5, 0},  // pointing south the sides swap
        {10, 0, 0, 0, 5, 1, 1},                            // reversed direction
        {3, 3, 3, 3, 5, 1, 2},                             // no direction
        {0, 0, 10, 10, 2, 2, 2},                           // on a diagonal
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideOfSegment(S(c.x1, c.y1, c.x2, c.y2), *P(c.px, c.py)), c.side)
            << c.px << "," << c.py;
    EXPECT_EQ(SideOfSegment(FSegment(), *P(1, 1)), 2);  // a segment without points
}

TEST_F(PlaneGeometry, MirrorKeepsZ) {
    FPoint out;
    MirrorAcrossSegmentLine(out, *P(5, 3, 7), S(0, 0, 10, 0));
    EXPECT_FLOAT_EQ(out.x_.Value(), 5);
    EXPECT_FLOAT_EQ(out.y_.Value(), -3);
    EXPECT_FLOAT_EQ(out.z_.Value(), 7);
    // In the diagonal y = x the image of (4, 0) is (0, 4).
    MirrorAcrossSegmentLine(out, *P(4, 0, 1), S(0, 0, 2, 2));
    EXPECT_NEAR(out.x_.Value(), 0, 1e-6);
    EXPECT_NEAR(out.y_.Value(), 4, 1e-6);
    // A line without length leaves the point where it is.
    MirrorAcrossSegmentLine(out, *P(4, 1, 2), S(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(out.x_.Value(), 4);
    EXPECT_FLOAT_EQ(out.y_.Value(), 1);
}

// A positive angle turns clockwise: (1, 0) about the origin by pi/2 is (0, -1).
TEST_F(PlaneGeometry, RotationDirection) {
    FPoint* p = P(1, 0, 3);
    RotateAboutPoint(*p, *P(0, 0), M_PI / 2);
    EXPECT_NEAR(p->x_.Value(), 0, 1e-6);
    EXPECT_NEAR(p->y_.Value(), -1, 1e-6);
    EXPECT_FLOAT_EQ(p->z_.Value(), 3);
    FPoint* q = P(12, 10);
    RotateAboutPoint(*q, *P(10, 10), -M_PI / 2);  // about (10, 10), anticlockwise
    EXPECT_NEAR(q->x_.Value(), 10, 1e-5);
    EXPECT_NEAR(q->y_.Value(), 12, 1e-5);
}

TEST_F(PlaneGeometry, SegmentsIntersect) {
    float t = -9, u = -9;
    // (0,0)-(10,0) against (5,-5)-(5,5): both halfway.
    EXPECT_EQ(SegmentsIntersectBoth(S(0, 0, 10, 0), S(5, -5, 5, 5), t, u), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(u, 0.5f);
    // End to end: t = 1 on the first.
    EXPECT_EQ(SegmentsIntersect(S(0, 0, 10, 0), S(10, 0, 10, 7), t), 1);
    EXPECT_FLOAT_EQ(t, 1.0f);
    // Lines that meet outside the segments: fractions written, no crossing.
    EXPECT_EQ(SegmentsIntersectBoth(S(0, 0, 10, 0), S(20, -5, 20, 5), t, u), 0);
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FLOAT_EQ(u, 0.5f);
    // Parallel, and a segment without length: 0 and nothing written.
    t = u = -9;
    EXPECT_EQ(SegmentsIntersectBoth(S(0, 0, 10, 0), S(0, 1, 10, 1), t, u), 0);
    EXPECT_EQ(SegmentsIntersectBoth(S(3, 3, 3, 3), S(0, 0, 10, 10), t, u), 0);
    EXPECT_FLOAT_EQ(t, -9);
    EXPECT_FLOAT_EQ(u, -9);
    // Just past the end: 1 + 1e-7 is on it, 1 + 1e-6 is not.
    EXPECT_EQ(SegmentsIntersect(S(0, 0, 1, 0), S(1 + 1e-7, -1, 1 + 1e-7, 1), t), 1);
    EXPECT_EQ(SegmentsIntersect(S(0, 0, 1, 0), S(1 + 1e-6, -1, 1 + 1e-6, 1), t), 0);
}

TEST_F(PlaneGeometry, AngleBetweenSegments) {
    FSegment& xAxis = S(0, 0, 10, 0);
    EXPECT_DOUBLE_EQ(AngleBetweenSegments(xAxis, S(5, -5, 5, 5)), 1.5707963268);
    EXPECT_NEAR(AngleBetweenSegments(xAxis, S(0, 1, 10, 11)), M_PI / 4, 1e-7);
    EXPECT_NEAR(AngleBetweenSegments(xAxis, S(10, 11, 0, 1)), M_PI / 4, 1e-7);  // 135: 45
    EXPECT_DOUBLE_EQ(AngleBetweenSegments(xAxis, S(3, 2, 8, 2)), 0.0);
    EXPECT_DOUBLE_EQ(AngleBetweenSegments(xAxis, S(4, 4, 4, 4)), 0.0);  // no length
    EXPECT_DOUBLE_EQ(AngleBetweenSegments(xAxis, FSegment()), 0.0);
    float t = 0;
    double angle = -1;
    EXPECT_EQ(SegmentsIntersectAngle(xAxis, S(5, -5, 5, 5), t, angle), 1);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_DOUBLE_EQ(angle, 1.5707963268);
    angle = -1;
    EXPECT_EQ(SegmentsIntersectAngle(xAxis, S(20, -5, 20, 5), t, angle), 0);
    EXPECT_DOUBLE_EQ(angle, -1);
}

TEST_F(PlaneGeometry, PointAtFractionAndDistance) {
    FPoint out;
    PointAtFraction(out, S(0, 0, 10, 20, 1, 3), 0.25);
    EXPECT_FLOAT_EQ(out.x_.Value(), 2.5f);
    EXPECT_FLOAT_EQ(out.y_.Value(), 5.0f);
    EXPECT_FLOAT_EQ(out.z_.Value(), 1.5f);
    EXPECT_DOUBLE_EQ(PointDistanceXY(*P(1, 2, 100), *P(4, 6, -50)), 5.0);  // 3-4-5, z ignored
    EXPECT_DOUBLE_EQ(SafeReciprocal(4.0), 0.25);
    EXPECT_DOUBLE_EQ(SafeReciprocal(1e-7), 0.0);
    EXPECT_DOUBLE_EQ(SafeReciprocal(-2e-7), -5e6);
}

// The viewpoint at the origin looks through the vertex (0, 5) at a segment
// from (-10, 10) to (10, 10): the sight line meets it halfway (t = 0.5) at
// twice the vertex's distance (s = 2, so u = 1 - 1/2 = 0.5): a proper crossing.
TEST_F(PlaneGeometry, ClassifyLineCrossing) {
    FLineRelation r;
    ClassifyLineCrossing(r, *P(0, 5), *P(0, 0), S(-10, 10, 10, 10));
    EXPECT_FLOAT_EQ(r.segmentFraction, 0.5f);
    EXPECT_FLOAT_EQ(r.lineFraction, 0.5f);
    EXPECT_EQ(r.flags, 0x0000);
    // The vertex beyond the segment (0, 20): s = 0.5, u = 1 - 2 = -1 (code 4).
    ClassifyLineCrossing(r, *P(0, 20), *P(0, 0), S(-10, 10, 10, 10));
    EXPECT_FLOAT_EQ(r.lineFraction, -1.0f);
    EXPECT_EQ(r.flags, 0x0004);
    // The vertex on the segment's end (10, 10): t = 1, u = 0.
    ClassifyLineCrossing(r, *P(10, 10), *P(0, 0), S(-10, 10, 10, 10));
    EXPECT_EQ(r.flags, 0x0026);
    // A sight line parallel to the segment: w = (5, 0), d = (20, 0), f = 5 * 20.
    ClassifyLineCrossing(r, *P(5, 0), *P(0, 0), S(-10, 10, 10, 10));
    EXPECT_EQ(r.flags, 0x1002);
    EXPECT_FLOAT_EQ(r.segmentFraction, 100.0f);
    // A segment without length.
    ClassifyLineCrossing(r, *P(5, 0), *P(0, 0), S(2, 2, 2, 2));
    EXPECT_EQ(r.flags, 0x8000);
    // In a range: t = 0.5 is the range's end.
    const float range[2] = {0.25f, 0.5f};
    ClassifyLineCrossing3(r, *P(0, 5), *P(0, 0), S(-10, 10, 10, 10), range);
    EXPECT_EQ(r.flags, 0x0302);
}

TEST_F(PlaneGeometry, SegmentInsideCircle) {
    float range[2] = {-9, -9};
    // From the centre outwards past the circle of radius 4: [0, 4/10].
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 4, S(0, 0, 10, 0), range), 1);
    EXPECT_FLOAT_EQ(range[0], 0.0f);
    EXPECT_FLOAT_EQ(range[1], 0.4f);
    // Wholly inside.
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 4, S(-1, 1, 2, -1), range), 1);
    EXPECT_FLOAT_EQ(range[0], 0.0f);
    EXPECT_FLOAT_EQ(range[1], 1.0f);
    // Through the circle: the chord of y = 3 in radius 5 runs from x = -4 to 4,
    // on (-10, 3)-(10, 3) the fractions 0.3 to 0.7.
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 5, S(-10, 3, 10, 3), range), 1);
    EXPECT_NEAR(range[0], 0.3f, 1e-6);
    EXPECT_NEAR(range[1], 0.7f, 1e-6);
    // Passing at a distance larger than the radius, and wholly beyond it.
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 2, S(-10, 3, 10, 3), range), 0);
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 4, S(5, 0, 10, 0), range), 0);
    // A point-like segment outside the circle: no part inside, no division by zero.
    range[0] = range[1] = -9;
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 4, S(6, 0, 6, 0), range), 0);
    EXPECT_FLOAT_EQ(range[0], -9);
    // ... and inside it: wholly inside.
    EXPECT_EQ(SegmentInsideCircle(*P(0, 0), 4, S(1, 0, 1, 0), range), 1);
}

// Seen from the origin, a segment T at y = 20 behind S at y = 10.
TEST_F(PlaneGeometry, SegmentOverlapAsSeenFrom) {
    float ab[2], cd[2];
    // T from x = -10 to 10 at y = 20 is seen through the middle half of S
    // (x = -5 to 5 of S from -10 to 10): ab = [0.25, 0.75], all of T.
    ASSERT_EQ(SegmentOverlapAsSeenFrom(*P(0, 0), S(-10, 10, 10, 10), S(-10, 20, 10, 20), ab, cd),
              1);
    EXPECT_FLOAT_EQ(ab[0], 0.25f);
    EXPECT_FLOAT_EQ(ab[1], 0.75f);
    EXPECT_FLOAT_EQ(cd[0], 0.0f);
    EXPECT_FLOAT_EQ(cd[1], 1.0f);
    // T wider than S's view: only its middle half is behind S; all of S covers it.
    ASSERT_EQ(SegmentOverlapAsSeenFrom(*P(0, 0), S(-5, 10, 5, 10), S(-20, 20, 20, 20), ab, cd), 1);
    EXPECT_FLOAT_EQ(ab[0], 0.0f);
    EXPECT_FLOAT_EQ(ab[1], 1.0f);
    EXPECT_FLOAT_EQ(cd[0], 0.25f);
    EXPECT_FLOAT_EQ(cd[1], 0.75f);
    // T in front of S hides nothing of it; T off to the side neither.
    EXPECT_EQ(SegmentOverlapAsSeenFrom(*P(0, 0), S(-10, 20, 10, 20), S(-10, 10, 10, 10), ab, cd),
              0);
    EXPECT_EQ(SegmentOverlapAsSeenFrom(*P(0, 0), S(-10, 10, 10, 10), S(30, 20, 40, 20), ab, cd), 0);
    // A degenerate S: nothing.
    EXPECT_EQ(SegmentOverlapAsSeenFrom(*P(0, 0), S(1, 10, 1, 10), S(-10, 20, 10, 20), ab, cd), 0);
}

// The contour output's points: kind 1 on its layer, colour BYLAYER, at the
// point's x, y and z; nothing when an entity cannot be made.
TEST_F(PlaneGeometry, AddPointEntity) {
    test::TempDir kxlink;  // where the drawing library logs refused allocations
    const char* old = std::getenv("KXLINK");
    const std::string saved = old ? old : "";
    ::setenv("KXLINK", kxlink.path().c_str(), 1);

    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_NE(area, nullptr);
    AddPointEntity(area, "Contr DXF", "BYLAYER", *P(1, 2, 3));
    ASSERT_EQ(LL_GET_LIST_COUNT(area->entities), 1);
    const auto* e = static_cast<const KX_ENTITY*>(area->entities->tail->data);
    EXPECT_EQ(e->type, KX_POINT);
    EXPECT_STREQ(e->layer, "Contr DXF");
    EXPECT_STREQ(e->linetype, "BYLAYER");
    EXPECT_EQ(e->colour, 256);
    EXPECT_DOUBLE_EQ(e->elevation, 0);
    EXPECT_DOUBLE_EQ(e->thickness, 0);
    EXPECT_TRUE(e->handle == nullptr || std::strlen(e->handle) == 0);
    const auto* p = static_cast<const KX_PNT_ENT*>(e->data);
    EXPECT_DOUBLE_EQ(p->point.x, 1);
    EXPECT_DOUBLE_EQ(p->point.y, 2);
    EXPECT_DOUBLE_EQ(p->point.z, 3);
    EXPECT_DOUBLE_EQ(p->angle, 0);

    for (int fail : {1, 2}) {  // the point entity, then the entity record
        kxalloc::FailAllocation(fail);
        AddPointEntity(area, "Contr DXF", "BYLAYER", *P(4, 5, 6));
        kxalloc::FailAllocation(0);
        EXPECT_EQ(LL_GET_LIST_COUNT(area->entities), 1) << fail;
    }
    AddPointEntity(nullptr, "Contr DXF", "BYLAYER", *P(4, 5, 6));  // freed again, not leaked
    KX_PURGE_DATA_AREA(area);

    if (old)
        ::setenv("KXLINK", saved.c_str(), 1);
    else
        ::unsetenv("KXLINK");
}

}  // namespace
}  // namespace vek
