#include "acoustics/hpoint.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vek {
namespace {

const HPoint kUndefinedPoint(-1.0e30f, -1.0e30f);

TEST(HPoint, UndefinedPointAndExactOrdering) {
    EXPECT_EQ(HPoint(), kUndefinedPoint);
    // Lexicographic and exact.
    EXPECT_LT(HPoint(1, 5), HPoint(2, 0));
    EXPECT_GT(HPoint(1, 5), HPoint(1, 4));
    EXPECT_FALSE(HPoint(1, 5) < HPoint(1, 5));
    EXPECT_FALSE(HPoint(1, 5) > HPoint(1, 5));
    EXPECT_LE(HPoint(1, 5), HPoint(1, 5));
    EXPECT_GE(HPoint(1, 5), HPoint(1, 5));
    EXPECT_NE(HPoint(1, 5), HPoint(1, 5.000001f));
    EXPECT_GE(HPoint(2, 0), HPoint(1, 5));
    EXPECT_FALSE(HPoint(1, 4) >= HPoint(1, 5));
}

// Stream output goes through the virtual Print, so derived points print themselves.
TEST(HPoint, PrintsThroughTheVirtualPrint) {
    struct Tagged : HPoint {
        using HPoint::HPoint;
        void Print(std::ostream& out) const override {
            out << "T";
            HPoint::Print(out);
        }
    };
    std::ostringstream out;
    const Tagged t(1.5f, 2);
    const HPoint& asBase = t;
    out << HPoint(3, 4) << ' ' << asBase << ' ' << HSegment(HPoint(0, 1), HPoint(10, 2));
    EXPECT_EQ(out.str(), "(3,4) T(1.5,2) (0,1)->(10,2)");
}

TEST(HLineEquation, SlopeInterceptAndVerticalLines) {
    const HLineEquation l(HPoint(1, 3), HPoint(3, 7));  // y = 2x + 1
    EXPECT_EQ(l.Vertical(), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(l.Slope()), 2.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(l.Intercept()), 1.0);

    // dx = 0.000005 lies inside the open band of +-1e-5: vertical at the second point's x.
    const HLineEquation v(HPoint(2, 0), HPoint(2.000005f, 5));
    EXPECT_EQ(v.Vertical(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(v.VerticalX()), 2.000005f);
    EXPECT_EQ(v.Slope(), -1.0e30L);
    EXPECT_EQ(v.Intercept(), -1.0e30L);
}

TEST(HLineEquation, IntersectSetsOnlyItsOwnFlags) {
    HLineEquation a(HPoint(0, 0), HPoint(1, 1));  // y = x
    HLineEquation b(HPoint(0, 2), HPoint(1, 1));  // y = 2 - x
    HLineEquation c(HPoint(0, 1), HPoint(1, 2));  // y = x + 1
    HLineEquation d(HPoint(2, 2), HPoint(3, 3));  // y = x again
    HLineEquation v(HPoint(4, 0), HPoint(4, 1));  // x = 4
    HLineEquation w(HPoint(5, 0), HPoint(5, 1));  // x = 5

    EXPECT_EQ(a.Intersect(b), HPoint(1, 1));
    EXPECT_EQ(a.Parallel() + a.Coincident(), 0);

    EXPECT_EQ(a.Intersect(c), HPoint());
    EXPECT_EQ(a.Parallel(), 1);
    EXPECT_EQ(c.Parallel(), 0);  // the other line is not changed

    EXPECT_EQ(a.Intersect(d), HPoint());
    EXPECT_EQ(a.Coincident(), 1);
    EXPECT_EQ(a.Parallel(), 0);  // cleared by the new call

    EXPECT_EQ(a.Intersect(v), HPoint(4, 4));
    EXPECT_EQ(v.Intersect(b), HPoint(4, -2));
    EXPECT_EQ(v.Intersect(w), HPoint());
    EXPECT_EQ(v.Parallel(), 1);
}

TEST(HSegment, LengthAndSlope) {
    EXPECT_FLOAT_EQ(HSegment(HPoint(0, 0), HPoint(3, 4)).Length(), 5.0f);
    const HSegment point(HPoint(2, 2), HPoint(2, 2));
    EXPECT_EQ(point.Slope(), 0.0L);
    EXPECT_EQ(point.Length(), 0.0f);
    EXPECT_DOUBLE_EQ(static_cast<double>(HSegment(HPoint(0, 1), HPoint(10, 2)).Slope()), 0.1);
    // Nearly vertical: the sign of the slope follows the direction of y.
    EXPECT_EQ(HSegment(HPoint(2, 0), HPoint(2.000005f, 5)).Slope(), 1.0e30L);
    EXPECT_EQ(HSegment(HPoint(2, 5), HPoint(2.000005f, 0)).Slope(), -1.0e30L);
    // The empty segment lies between undefined points on a vertical line.
    const HSegment empty;
    EXPECT_EQ(empty.Start(), HPoint());
    EXPECT_EQ(empty.Line().Vertical(), 1);
}

// Moving an end point in place keeps the equation; Set and copies make it afresh.
TEST(HSegment, EquationFollowsSetAndCopiesButNotInPlaceEdits) {
    HSegment s(HPoint(0, 0), HPoint(1, 1));
    s.End().Set(1, 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Line().Slope()), 1.0);
    const HSegment copy(s);
    EXPECT_DOUBLE_EQ(static_cast<double>(copy.Line().Slope()), 3.0);
    s.Set(HPoint(0, 0), HPoint(2, 1));
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Line().Slope()), 0.5);
}

TEST(HSegment, EqualityAndOrderByStartPoint) {
    const HSegment a(HPoint(0, 0), HPoint(5, 5)), b(HPoint(0, 0), HPoint(6, 1));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, HSegment(HPoint(0, 0), HPoint(5, 5)));
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_LT(a, HSegment(HPoint(0, 1), HPoint(-3, -3)));
    EXPECT_GT(HSegment(HPoint(1, 0), HPoint(0, 0)), a);
}

// Hesse form with the sign against the intercept: the origin's side is negative.
TEST(HSegment, SignedDistance) {
    const struct {
        HPoint a, b, p;
        float expected;
    } cases[] = {
        // y = 1 (c = 1 > 0, s = -1): (0,0) lies on the origin's side at distance 1.
        {HPoint(0, 1), HPoint(10, 1), HPoint(0, 0), -1.0f},
        {HPoint(0, 1), HPoint(10, 1), HPoint(5, 4), 3.0f},
        // y = -2 (c <= -1e-5, s = +1): the origin is above, at -2; (0,-5) is 3 below.
        {HPoint(0, -2), HPoint(10, -2), HPoint(0, 0), -2.0f},
        {HPoint(0, -2), HPoint(10, -2), HPoint(3, -5), 3.0f},
        // y = x through the origin (c = 0, s = -1): (0, 2) at sqrt(2) positive.
        {HPoint(0, 0), HPoint(1, 1), HPoint(0, 2), 1.41421356f},
        // y = x + 1: (1, 0) is on the origin's side, |1 - 0 + 1| / sqrt(2) away.
        {HPoint(0, 1), HPoint(1, 2), HPoint(1, 0), -1.41421356f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(HSegment(c.a, c.b).SignedDistance(c.p), c.expected, 1e-6)
            << HSegment(c.a, c.b) << " " << c.p;
}

TEST(HSegment, Intersect) {
    const struct {
        const char* what;
        HSegment s, t;
        int answer;
        HPoint result;
    } cases[] = {
        {"crossing inside both", {{0, 0}, {4, 4}}, {{0, 4}, {4, 0}}, 1, {2, 2}},
        {"shared end point of collinear segments", {{0, 0}, {2, 2}}, {{2, 2}, {4, 4}}, 1, {2, 2}},
        {"shared start point of parallel-looking segments",
         {{1, 1}, {3, 1}},
         {{5, 0}, {1, 1}},
         1,
         {1, 1}},
        {"collinear, apart: the first segment's end",
         {{0, 0}, {1, 1}},
         {{2, 2}, {3, 3}},
         0,
         {1, 1}},
        {"parallel: undefined", {{0, 0}, {1, 1}}, {{0, 1}, {1, 2}}, 0, HPoint()},
        {"lines cross outside: the crossing still comes back",
         {{0, 0}, {1, 1}},
         {{3, 0}, {4, -1}},
         0,
         {1.5f, 1.5f}},
        {"touching at a closed range end", {{0, 0}, {2, 0}}, {{2, -1}, {2, 1}}, 1, {2, 0}},
    };
    for (auto c : cases) {
        HPoint result(99, 99);
        EXPECT_EQ(c.s.Intersect(c.t, result), c.answer) << c.what;
        EXPECT_EQ(result, c.result) << c.what << ": " << result;
    }
}

}  // namespace
}  // namespace vek
