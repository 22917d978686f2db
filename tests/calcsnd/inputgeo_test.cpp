#include "calcsnd/inputgeo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcfixture.h"

namespace vek {
namespace {

FPoint At(double x, double y, double z = 0) {
    FPoint p;
    test::Place(p, x, y, z);
    return p;
}

// Equal within 1e-7 plus 1e-7 of the second operand.
TEST(InputGeometry, CoincidenceUsesTheRelativeTolerance) {
    EXPECT_TRUE(PointsCoincideXY(At(5e-8, 0), At(0, 0)));
    EXPECT_FALSE(PointsCoincideXY(At(2e-7, 0), At(0, 0)));
    // At 1000 the band is 1e-7 + 1e-4; one float step there is about 6e-5.
    EXPECT_TRUE(PointsCoincideXY(At(1000.00006, 7), At(1000, 7)));
    EXPECT_FALSE(PointsCoincideXY(At(1000.001, 7), At(1000, 7)));
    EXPECT_TRUE(PointsCoincideXY(At(1, 2, 3), At(1, 2, 4)));
    EXPECT_FALSE(PointsCoincideXYZ(At(1, 2, 3), At(1, 2, 4)));
    EXPECT_TRUE(SegmentsCoincide(At(0, 0, 1), At(5, 5, 2), At(5, 5, 2), At(0, 0, 1)));
    EXPECT_FALSE(SegmentsCoincide(At(0, 0, 1), At(5, 5, 2), At(0, 0, 1), At(5, 5, 3)));
}

TEST(InputGeometry, PointOnSegment) {
    const struct {
        FPoint p, a, b;
        int16 where;
    } cases[] = {
        {At(0, 0), At(0, 0), At(10, 0), kAtStart},
        {At(10, 0), At(0, 0), At(10, 0), kAtEnd},
        {At(4, 0), At(0, 0), At(10, 0), kInsideSegment},
        {At(11, 0), At(0, 0), At(10, 0), kNotOnSegment},
        {At(4, 1e-3), At(0, 0), At(10, 0), kNotOnSegment},
        {At(5, 5), At(0, 0), At(10, 10), kInsideSegment},
        {At(0, 7), At(0, 0), At(0, 10), kInsideSegment},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointOnSegment(c.p, c.a, c.b), c.where)
            << c.p.x_.Value() << "," << c.p.y_.Value();
        EXPECT_EQ(PointInsideSegment(c.p, c.a, c.b), c.where == kInsideSegment);
    }
}

// Touching includes the ends of both; crossing needs the interior of one;
// the interior test needs the interior of the first.
TEST(InputGeometry, TouchCrossAndInterior) {
    const struct {
        FPoint a, b, c, d;
        bool touch, cross, interior;
        const char* why;
    } cases[] = {
        {At(0, 0), At(10, 0), At(5, -5), At(5, 5), true, true, true, "an X"},
        {At(0, 0), At(10, 0), At(10, 0), At(10, 5), true, false, false, "end to end"},
        {At(0, 0), At(10, 0), At(5, 0), At(5, 5), true, true, true, "T on the interior of ab"},
        {At(5, 0), At(5, 5), At(0, 0), At(10, 0), true, true, false, "T on the interior of cd"},
        {At(0, 0), At(10, 0), At(20, -5), At(20, 5), false, false, false, "apart"},
        {At(0, 0), At(10, 0), At(5, 0), At(15, 0), false, true, false, "collinear overlap"},
        {At(0, 0), At(10, 0), At(10, 0), At(20, 0), false, false, false, "collinear, end to end"},
        {At(0, 0), At(10, 0), At(0, 1), At(10, 1), false, false, false, "parallel"},
        {At(0, 0), At(10, 0), At(4, 0), At(4, 0), true, false, true, "cd a point inside ab"},
        {At(3, 3), At(3, 3), At(3, 3), At(3, 3), true, false, false, "two equal points"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentsTouch(c.a, c.b, c.c, c.d), c.touch) << c.why;
        EXPECT_EQ(SegmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.why;
        EXPECT_EQ(SegmentCrossesInterior(c.a, c.b, c.c, c.d), c.interior) << c.why;
    }
}

TEST(InputGeometry, FoldsBack) {
    const struct {
        FPoint p, q, r;
        bool folds;
        const char* why;
    } cases[] = {
        {At(0, 0), At(10, 0), At(5, 0), true, "east then west"},
        {At(0, 10), At(0, 0), At(0, 5), true, "south then north"},
        {At(0, 0), At(10, 10), At(-5, -5), true, "north-east then south-west"},
        {At(0, 0), At(10, 0), At(20, 0), false, "straight on"},
        {At(0, 0), At(10, 0), At(10, 10), false, "a right angle"},
        {At(0, 0), At(10, 0), At(0, -0.01), false, "nearly back, but not on the line"},
    };
    for (const auto& c : cases) EXPECT_EQ(SegmentFoldsBack(c.p, c.q, c.r), c.folds) << c.why;
}

TEST(InputGeometry, DistanceToSegment) {
    const FPoint a = At(0, 0), b = At(10, 0);
    EXPECT_DOUBLE_EQ(DistanceToSegment(At(5, 4), a, b), 4.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment(At(13, 4), a, b), 5.0);  // to the end: 3-4-5
    EXPECT_DOUBLE_EQ(DistanceToSegment(At(-6, -8), a, b), 10.0);
    // Diagonal: (0, 10) lies sqrt(50) from the line y = x.
    EXPECT_NEAR(DistanceToSegment(At(0, 10), a, At(10, 10)), std::sqrt(50.0), 1e-6);
    // Beside segments along an axis at offsets a float cannot hold exactly: the
    // foot of the perpendicular counts as on the segment, not past its ends.
    EXPECT_NEAR(DistanceToSegment(At(50, 0.4), a, At(100, 0)), 0.4, 1e-6);
    EXPECT_NEAR(DistanceToSegment(At(0.3, 70), a, At(0, 100)), 0.3, 1e-6);
}

// A segment is tested against the object's own segments: its own one is passed
// over, its neighbours only count when the path folds back.
class ShapeTest : public test::CalcRunTest {
protected:
    FCheckShape Shape(const std::vector<std::pair<double, double>>& xy, bool closed) {
        FCheckShape s;
        s.closed = closed;
        for (const auto& [x, y] : xy) {
            auto* p = Stored(new FPoint);
            test::Place(*p, x, y);
            s.points.push_back(p);
        }
        return s;
    }
};

TEST_F(ShapeTest, SegmentsAndClosing) {
    const FCheckShape open = Shape({{0, 0}, {10, 0}, {10, 10}}, false);
    const FCheckShape closed = Shape({{0, 0}, {10, 0}, {10, 10}}, true);
    const FCheckShape lone = Shape({{0, 0}}, true);
    EXPECT_EQ(open.SegmentCount(), 2);
    EXPECT_EQ(closed.SegmentCount(), 3);
    EXPECT_EQ(lone.SegmentCount(), 0);
    EXPECT_EQ(&closed.End(2), &closed.Start(0));
    // Only the last segment of an open object examines its end point.
    EXPECT_FALSE(open.IsClosing(0));
    EXPECT_TRUE(open.IsClosing(1));
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(closed.IsClosing(s)) << s;
}

TEST_F(ShapeTest, SegmentCrossesObject) {
    // A bow tie: its first and third edges cross at (5, 5).
    const FCheckShape bow = Shape({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true);
    EXPECT_TRUE(SegmentCrossesObject(bow, bow.Start(0), bow.End(0)));
    const FCheckShape square = Shape({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(SegmentCrossesObject(square, square.Start(s), square.End(s))) << s;
    // Folding back at a shared point: the path 0 -> 10 -> 5 along the x axis.
    const FCheckShape fold = Shape({{0, 0}, {10, 0}, {5, 0}}, false);
    EXPECT_TRUE(SegmentCrossesObject(fold, fold.Start(0), fold.End(0)));
    // Another object's segment: touching the square's edge, and strictly inside it.
    EXPECT_TRUE(SegmentCrossesObject(square, At(-5, 5), At(0, 5)));
    EXPECT_FALSE(ObjectCrossesSegmentInterior(square, At(-5, 5), At(0, 5)));
    EXPECT_TRUE(ObjectCrossesSegmentInterior(square, At(-5, 5), At(5, 5)));
}

}  // namespace
}  // namespace vek
