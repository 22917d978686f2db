// Plane geometry: angles in the three units, quadrants, line equations, intersections at the
// tolerance limits and segment positions.
#include "kxcad/kxgeom2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vek {
namespace {

KX_LINE_2D Seg(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

TEST(KxAngles, DirectionAngleInEachKind) {
    const KX_PNT_2D o{0, 0};
    const struct {
        KX_PNT_2D q;
        std::int8_t kind;
        double expected, tolerance;
    } cases[] = {
        {{0, 5}, 1, 90, 0},
        {{-3, 0}, 1, 180, 0},
        {{0, -2}, 1, 270, 0},
        {{1, 1}, 1, 45, 1e-10},
        {{1, 1}, 0, 0.41421356237309503, 1e-15},  // tan 22.5°
        {{-1, -1}, 0, 2.41421356237309503, 1e-15},
        {{0, 5}, 2, 1.5707963268, 0},  // the library's pi/2
        {{-3, 0}, 2, 3.1415926536, 0},
        {{0, 0}, 1, 0, 0},  // from a point to itself
        {{1, 1}, 5, 0, 0},  // unknown kind
    };
    for (const auto& c : cases) {
        const double a = KX_ARCANGLE(c.kind, &o, &c.q);
        if (c.tolerance == 0)
            EXPECT_EQ(a, c.expected) << c.q.x << "," << c.q.y << " kind " << int(c.kind);
        else
            EXPECT_NEAR(a, c.expected, c.tolerance) << c.q.x << "," << c.q.y;
    }
}

TEST(KxAngles, TangentParameterBackToAnAngle) {
    EXPECT_EQ(KX_ANGLEPARMTAN(1, 2), 3.1415926536);
    EXPECT_EQ(KX_ANGLEPARMTAN(0, 5), 90);  // reduced by whole turns
    EXPECT_EQ(KX_ANGLEPARMTAN(0, -0.5), 0);
    EXPECT_EQ(KX_ANGLEPARMTAN(2, 3), 270);  // any other unit is degrees
    // 2·atan(tan 22.5°) = 45°, plus one quarter turn.
    EXPECT_NEAR(KX_ANGLEPARMTAN(0, 1.41421356237309503), 135, 1e-9);
    // A huge parameter is reduced without looping for ever.
    EXPECT_TRUE(std::isfinite(KX_ANGLEPARMTAN(0, 1e300)));
}

TEST(KxAngles, PointAtAngleAndDistance) {
    const KX_PNT_2D o{0, 0}, one{1, 1};
    KX_PNT_2D out;
    KX_PNTANGLEDIST(0, &o, 3, 90, &out);  // degrees: the tiny cosine is snapped
    EXPECT_EQ(out.x, 0);
    EXPECT_NEAR(out.y, 3, 1e-12);
    KX_PNTANGLEDIST(0, &one, 3, 90, &out);  // the snap is applied to the result, not the offset
    EXPECT_NEAR(out.x, 1, 1e-9);
    EXPECT_NEAR(out.y, 4, 1e-12);
    KX_PNTANGLEDIST(2, &o, 2, 3, &out);  // tangent parameter 3: straight down
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, -2);
    KX_PNTANGLEDIST(0, &o, -2, 0, &out);  // degrees take the distance signed
    EXPECT_EQ(out.x, -2);
    KX_PNTANGLEDIST(2, &o, -2, 0, &out);  // the parameter kind takes its absolute value
    EXPECT_EQ(out.x, 2);
    KX_PNTANGLEDIST(1, &o, 1, 3.1415926536 * 1.25, &out);  // radians, third quadrant
    EXPECT_NEAR(out.x, -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(out.y, -std::sqrt(0.5), 1e-9);
    KX_PNTANGLEDIST(0, &o, 1, -90, &out);  // negative angles are raised by whole turns
    EXPECT_EQ(out.x, 0);
    EXPECT_NEAR(out.y, -1, 1e-12);
    KX_PNTANGLEDIST(2, &o, 1, 0.41421356237309503, &out);  // 45°
    EXPECT_NEAR(out.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(out.y, std::sqrt(0.5), 1e-12);
}

TEST(KxAngles, SweepAndQuadrants) {
    EXPECT_EQ(KX_ANGLE_DIFF(350, 10), 20);
    EXPECT_EQ(KX_ANGLE_DIFF(10, 350), 340);
    EXPECT_EQ(KX_ANGLE_DIFF(10, 10), 0);

    const struct {
        double x, y;
        int16 q;
    } points[] = {
        {0, 0, 1},   {1, 0, 1},  {0, 1, 1},  {-1, 0, 2},
        {-1, -1, 3}, {0, -1, 4}, {1, -1, 4}, {-5e-8, -5e-8, 1},
    };
    for (const auto& c : points) {
        const KX_PNT_2D p{c.x, c.y};
        EXPECT_EQ(KX_QUADRANT_PNT(&p), c.q) << c.x << "," << c.y;
        EXPECT_EQ(KX_QUADRANT(0, 0, &p), c.q);
    }
    const struct {
        double deg;
        int16 q;
    } angles[] = {
        {0, 1},   {90, 1},  {90.0001, 2}, {180, 2},      {270, 3},
        {300, 4}, {-90, 3}, {360, 1},     {720 + 45, 1}, {-1e12, 0},
    };
    for (const auto& c : angles) {
        if (c.q == 0) {
            EXPECT_GE(KX_QUADRANT_DEG(c.deg), 1);  // a far angle is classified, not looped on
            continue;
        }
        EXPECT_EQ(KX_QUADRANT_DEG(c.deg), c.q) << c.deg;
        EXPECT_EQ(KX_QUADRANT(2, c.deg, nullptr), c.q) << c.deg;
        EXPECT_EQ(KX_QUADRANT_RAD(c.deg * 0.01745329252), c.q) << c.deg;
    }
    // A tangent parameter only tells its boundary values apart.
    EXPECT_EQ(KX_QUADRANT(1, 0, nullptr), 1);
    EXPECT_EQ(KX_QUADRANT(1, 1, nullptr), 2);
    EXPECT_EQ(KX_QUADRANT(1, 6, nullptr), 3);
    EXPECT_EQ(KX_QUADRANT(1, 0.5, nullptr), 4);
}

TEST(KxLines, EquationsAndNormalisation) {
    const KX_PNT_2D p1{1, 1}, p2{4, 5};
    KX_ILE l{9, 9, 9};
    EXPECT_EQ(KX_LINEEQ_ILE(&p1, &p2, &l), 0);
    EXPECT_EQ(l.a, -4);
    EXPECT_EQ(l.b, 3);
    EXPECT_EQ(l.c, 5 * 1 - 1 * 4);
    const KX_PNT_2D left{0, 5};  // positive on the left of p1 -> p2
    EXPECT_GT(l.a * left.x + l.b * left.y + l.c, 0);
    const KX_PNT_2D nearP1{1 + 5e-8, 1 - 5e-8};
    KX_ILE untouched{7, 7, 7};
    EXPECT_EQ(KX_LINEEQ_ILE(&p1, &nearP1, &untouched), 2);
    EXPECT_EQ(untouched.a, 7);

    for (KX_ILE e : {KX_ILE{0, 2, -4}, KX_ILE{0, -2, 4}}) {
        EXPECT_EQ(KX_NORMAL_ILE(&e), 0);
        EXPECT_EQ(e.a, 0);
        EXPECT_EQ(e.b, 1);
        EXPECT_EQ(e.c, -2);
    }
    KX_ILE through{0, -3, 0};  // through the origin: b not below zero
    KX_NORMAL_ILE(&through);
    EXPECT_EQ(through.b, 1);
    KX_ILE degenerate{1e-4, 1e-4, 3};
    EXPECT_EQ(KX_NORMAL_ILE(&degenerate), 3);
    EXPECT_EQ(degenerate.c, 3);

    KX_PLE ple;
    EXPECT_EQ(KX_LINEEQ_PLE(&p1, &p2, &ple), 0);
    EXPECT_EQ(KX_NORMAL_PLE(&ple), 0);
    EXPECT_DOUBLE_EQ(ple.dx, 0.6);
    EXPECT_DOUBLE_EQ(ple.dy, 0.8);
    KX_PLE shortPle{0, 0, 1e-4, 0};
    EXPECT_EQ(KX_NORMAL_PLE(&shortPle), 4);

    const KX_PNT_2D o{0, 0}, two{2, 0};
    KX_ILE bis;
    EXPECT_EQ(KX_LINEBISECTOR(&o, &two, &bis), 0);
    EXPECT_EQ(bis.a, -2);
    EXPECT_EQ(bis.b, 0);
    EXPECT_EQ(bis.c, 2);
    EXPECT_EQ(KX_LINEBISECTOR(&o, &o, &bis), 2);
}

// Perpendicular lines give 1.5707963268, parallel ones 0 (also where the unit
// normals' product rounds above 1), a line that cannot be normalised 0; the
// angle never exceeds pi/2 (a line and its reverse, 135 degrees apart: 45).
TEST(KxLines, AngleBetweenLines) {
    const KX_ILE xAxis{0, 1, 0}, yAxis{1, 0, 0}, reversed{0, -3, 6}, none{0, 0, 1};
    const KX_ILE diagonal{-1, 1, 0}, antiDiagonal{1, 1, 0}, steep{1, -1, 0};
    EXPECT_DOUBLE_EQ(KX_ANGLE_LINES_RAD(&xAxis, &yAxis), 1.5707963268);
    EXPECT_DOUBLE_EQ(KX_ANGLE_LINES_RAD(&xAxis, &reversed), 0.0);
    EXPECT_NEAR(KX_ANGLE_LINES_RAD(&diagonal, &steep), 0.0, 1e-7);  // acos of 1 - 2e-16
    EXPECT_DOUBLE_EQ(KX_ANGLE_LINES_RAD(&xAxis, &none), 0.0);
    EXPECT_NEAR(KX_ANGLE_LINES_RAD(&xAxis, &diagonal), M_PI / 4, 1e-12);
    EXPECT_NEAR(KX_ANGLE_LINES_RAD(&xAxis, &antiDiagonal), M_PI / 4, 1e-12);
    const KX_ILE slope{3, 4, 0}, parallel{3, 4, -5};  // unit normals (0.6, 0.8): product 1 + 2e-16
    EXPECT_DOUBLE_EQ(KX_ANGLE_LINES_RAD(&slope, &parallel), 0.0);
}

TEST(KxLines, Distances) {
    const KX_PNT_2D p{3, 4}, o{0, 0};
    EXPECT_EQ(KX_DISTANCE(&o, &p), 5);
    // Signed: the line y = 1 normalises to (0, 1, -1); a point above is +3.
    const KX_LINE_2D s = Seg(0, 1, 5, 1);
    EXPECT_DOUBLE_EQ(KX_DISTPNTLN_LS(&p, &s), 3);
    EXPECT_DOUBLE_EQ(KX_DISTPNTLN_LS(&o, &s), -1);
    const KX_LINE_2D dot = Seg(0, 0, 0, 0);
    EXPECT_EQ(KX_DISTPNTLN_LS(&p, &dot), 5);
    const KX_PLE l{0, 1, 2, 0};
    EXPECT_EQ(KX_DISTPNTLN_PLE(&p, &l), 3);
    const KX_PLE zero{0, 1, 0, 0};
    EXPECT_EQ(KX_DISTPNTLN_PLE(&p, &zero), 0);  // no direction: 0, not a division by zero
}

TEST(KxLines, IntersectionsOfEquations) {
    KX_PNT_2D out{-9, -9};
    const KX_ILE x1{1, 0, -1}, y2{0, 1, -2}, x1b{2, 0, -3};
    EXPECT_EQ(KX_INTERSECT_ILE(&x1, &y2, &out), 1);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 2);
    out = {-9, -9};
    EXPECT_EQ(KX_INTERSECT_ILE(&x1, &x1, &out), 0);   // the same equation
    EXPECT_EQ(KX_INTERSECT_ILE(&x1, &x1b, &out), 0);  // parallel
    EXPECT_EQ(out.x, -9);

    const KX_PLE a{0, 0, 1, 1}, b{2, 0, 0, 1}, c{5, 5, 2, 2};
    EXPECT_EQ(KX_INTERSECT_PLE(&a, &b, &out), 1);
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(KX_INTERSECT_PLE(&a, &c, &out), 0);
}

// Segment against segment: the parameter band is [-1e-7, 1 + 2e-7].
TEST(KxLines, SegmentIntersectionAtTheToleranceLimits) {
    const struct {
        KX_LINE_2D s1, s2;
        int16 result;
        std::int8_t status;
        double x, y;
    } cases[] = {
        {Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), 1, 0, 1, 1},
        {Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), 1, 0, 1, 0},   // touching end points
        {Seg(0, 0, 2, 0), Seg(1, 0, 3, 0), 0, 1, 0, 0},   // collinear overlap
        {Seg(0, 0, 1, 0), Seg(0, 1, 1, 1), 0, 1, 0, 0},   // parallel
        {Seg(0, 0, 1, 0), Seg(2, -1, 2, 1), 0, 2, 0, 0},  // lines meet outside
        {Seg(0, 0, 1, 0), Seg(1.00000015, -1, 1.00000015, 1), 1, 0, 1.00000015, 0},
        {Seg(0, 0, 1, 0), Seg(-0.00000015, -1, -0.00000015, 1), 0, 2, 0, 0},
        {Seg(-1, -1e-8, 1, 1e-8), Seg(0, -1, 0, 1), 1, 0, 0, 0},  // snapped to exact 0
    };
    for (const auto& c : cases) {
        KX_PNT_2D out{-9, -9};
        std::int8_t status = -1;
        EXPECT_EQ(KX_INTERSECTLS(&c.s1, &c.s2, &out, &status), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(KX_INTERSECT_LS(&c.s1, &c.s2, &out), c.result);
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(out.x, c.x);
            EXPECT_EQ(out.y, c.y);
        } else {
            EXPECT_EQ(out.x, -9);  // nothing written
        }
    }
}

TEST(KxLines, EquationAgainstSegment) {
    const KX_ILE yIs1{0, 1, -1};
    KX_PNT_2D out;
    const KX_LINE_2D across = Seg(3, 0, 3, 2), below = Seg(3, -3, 3, -1);
    EXPECT_EQ(KX_INTERSECT_ILS(&yIs1, &across, &out), 1);
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, 1);
    EXPECT_EQ(KX_INTERSECT_ILS(&yIs1, &below, &out), 0);
    EXPECT_EQ(out.y, 1);  // the lines' crossing stays in the output
    const KX_LINE_2D dotOn = Seg(4, 1, 4, 1), dotOff = Seg(4, 1.00000001, 4, 1.00000001);
    EXPECT_EQ(KX_INTERSECT_ILS(&yIs1, &dotOn, &out), 1);
    EXPECT_EQ(KX_INTERSECT_ILS(&yIs1, &dotOff, &out), 0);  // exact test, no tolerance
}

TEST(KxLines, PositionCodes) {
    const struct {
        KX_LINE_2D a, b;
        int16 code;
    } cases[] = {
        {Seg(0, 0, 2, 0), Seg(1, -1, 1, 1), 1},
        {Seg(0, 0, 2, 0), Seg(0, 1, 2, 1), 2},
        {Seg(0, 0, 1, 0), Seg(-1, 0, 2, 0), 3},
        {Seg(0, 0, 3, 0), Seg(-1, 0, 2, 0), 4},
        {Seg(-3, 0, 0, 0), Seg(-1, 0, 2, 0), 5},
        {Seg(-1, 0, 2, 0), Seg(0, 0, 1, 0), 6},
        {Seg(0, 0, 5, 5), Seg(-1, -1, 1, 1), 4},
        {Seg(3, 0, 1, 0), Seg(0, 0, 2, 0), 5},
        {Seg(0, 0, 0, 5), Seg(1, 0, 3, 0), 7},
        {Seg(0, 5, 0, 0), Seg(1, 0, 3, 0), 10},
        // The side product's tolerance is absolute: a short B gives a product of -2.5e-9,
        // which is not "opposite sides", and only B's start (or end) lies on A.
        {Seg(0, 0, 1, 0), Seg(0.5, 0, 0.5, 1e-4), 8},
        {Seg(0, 0, 1, 0), Seg(0.5, 1e-4, 0.5, 0), 9},
        {Seg(0, 0, 2, 0), Seg(1, 0, 1, 3), 1},
        {Seg(0, 0, 1, 0), Seg(3, 0, 5, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX_LINELOC(&c.a, &c.b), c.code)
            << c.a.start.x << "," << c.a.start.y << "-" << c.a.end.x << "," << c.a.end.y;
}

TEST(KxPoints, OnSegmentAndInBoxes) {
    const struct {
        KX_LINE_2D s;
        KX_PNT_2D p;
        int16 on;
    } cases[] = {
        {Seg(1, 0, 1, 1), {1.00000005, 0.5}, 1},
        {Seg(1, 0, 1, 1), {1, 1.5}, 0},
        {Seg(0, 0, 4, 2), {2, 1}, 1},
        {Seg(0, 0, 4, 2), {2, 1.001}, 0},
        {Seg(0, 0, 4, 2), {4, 2}, 1},
        {Seg(0, 0, 4, 2), {6, 3}, 0},
        {Seg(5, 3, 0, 3), {2.5, 3.0000002}, 1},
        {Seg(5, 3, 0, 3), {5.1, 3}, 0},
        {Seg(2, 2, 2, 2), {2.0000001, 2}, 1},
        {Seg(2, 2, 2, 2), {2.1, 2}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX_POINTONLINE(&c.s, &c.p), c.on) << c.p.x << "," << c.p.y;

    const KX_LINE_2D s = Seg(10, 10, 0, 0);
    const KX_PNT_2D edge{10.000001, 0}, outside{10.00001, 0};
    EXPECT_EQ(KX_INBETWEEN(&s, &edge), 1);  // tol(10) = 1.1e-6
    EXPECT_EQ(KX_INBETWEEN(&s, &outside), 0);
    KX_RECT_2D r;
    KX_LINE_RECT(&s, &r);
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.ymax, 10);
    EXPECT_EQ(KX_IN_RECTANGLE(&r, &edge), 1);
    const KX_RECT_2D dot{3, 3, 3, 3};
    const KX_PNT_2D at{3.00000005, 3}, near{3.000001, 3};
    EXPECT_EQ(KX_IN_RECTANGLE(&dot, &at), 1);
    EXPECT_EQ(KX_IN_RECTANGLE(&dot, &near), 0);  // only the point itself, within 1e-7
    const KX_LINE_2D diag = Seg(0, 0, 10, 10);
    EXPECT_EQ(KX_IN_RECTANGLE(&diag, &edge), 1);
    const KX_PNT_2D a{1, 1}, b{1.00000009, 0.99999991}, c{1.0000002, 1};
    EXPECT_EQ(KX_SAMEPNT(&a, &b), 1);
    EXPECT_EQ(KX_SAMEPNT(&a, &c), 0);
}

}  // namespace
}  // namespace vek
