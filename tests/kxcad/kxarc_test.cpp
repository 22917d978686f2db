// Arcs through three points, from bulges and tangents; end points, lengths, rectangles, point
// lists and crossings with segments.
#include "kxcad/kxarc.h"

#include <gtest/gtest.h>

#include <vector>

#include "kxcad/kxgeom2d.h"
#include "kxcad/kxutil.h"

namespace vek {
namespace {

KX_ARC_2D Arc(double x, double y, double r, int16 unit, double start, double end) {
    KX_ARC_2D a;
    KX_SET_ARC_2D(x, y, r, unit, start, end, &a);
    return a;
}

struct PointList {
    LL_LIST_HDR* hdr = LL_CREATE_LIST();
    ~PointList() { EXPECT_EQ(KX_PURGE_POLYGON(hdr), 0); }
    std::vector<KX_POLY_2D> Points() const {
        std::vector<KX_POLY_2D> v;
        for (LL_LIST_ITEM* i = hdr->head; i != nullptr; i = i->next)
            v.push_back(*static_cast<KX_POLY_2D*>(i->data));
        return v;
    }
};

TEST(KxArc, ThroughThreePoints) {
    const KX_PNT_2D a{1, 0}, b{0, 1}, c{-1, 0};
    for (bool reversed : {false, true}) {
        KX_ARC_2D arc;
        EXPECT_EQ(reversed ? KX_ARC_3PNTS(&c, &b, &a, &arc) : KX_ARC_3PNTS(&a, &b, &c, &arc), 0);
        EXPECT_NEAR(arc.x, 0, 1e-15);
        EXPECT_NEAR(arc.y, 0, 1e-15);
        EXPECT_DOUBLE_EQ(arc.radius, 1);
        EXPECT_EQ(arc.start, 0) << reversed;
        EXPECT_EQ(arc.end, 3.1415926536) << reversed;
        EXPECT_EQ(arc.unit, 0);
    }
    // Through the bottom instead: from (1, 0) round by (0, -1) to (-1, 0) runs from π to 0.
    const KX_PNT_2D bottom{0, -1};
    KX_ARC_2D lower;
    KX_ARC_3PNTS(&a, &bottom, &c, &lower);
    EXPECT_EQ(lower.start, 3.1415926536);
    EXPECT_EQ(lower.end, 0);

    KX_ARC_2D untouched = Arc(7, 7, 7, 1, 7, 7);
    const KX_PNT_2D d{2, 0};
    EXPECT_EQ(KX_ARC_3PNTS(&a, &c, &d, &untouched), 5);
    EXPECT_EQ(KX_ARC_3PNTS(&a, &a, &b, &untouched), 5);
    EXPECT_EQ(untouched.x, 7);
}

TEST(KxArc, FromBulge) {
    const KX_PNT_2D s{0, 0}, e{2, 0};
    KX_ARC_2D arc;
    KX_ARC_SEB(&s, &e, 1, &arc);  // counter-clockwise half circle: below the chord
    EXPECT_NEAR(arc.x, 1, 1e-12);
    EXPECT_NEAR(arc.y, 0, 1e-12);
    EXPECT_NEAR(arc.radius, 1, 1e-12);
    EXPECT_EQ(arc.start, 180);
    EXPECT_EQ(arc.end, 0);
    EXPECT_EQ(arc.unit, 1);
    KX_ARC_SEB(&s, &e, -1, &arc);  // clockwise: above
    EXPECT_EQ(arc.start, 0);
    EXPECT_EQ(arc.end, 180);

    // Bulge tan(22.5°): a counter-clockwise quarter circle, less than half a circle, so the
    // centre lies left of the chord (0,0)->(2,0): (1, 1), radius √2, from 225° to 315°.
    KX_ARC_SEB(&s, &e, std::tan(0.3926990816987), &arc);
    EXPECT_NEAR(arc.x, 1, 1e-9);
    EXPECT_NEAR(arc.y, 1, 1e-9);
    EXPECT_NEAR(arc.radius, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(arc.start, 225, 1e-8);
    EXPECT_NEAR(arc.end, 315, 1e-8);
    // Three quarters of a circle (bulge tan 67.5°): the centre moves to the right, (1, -1).
    KX_ARC_SEB(&s, &e, std::tan(1.1780972450962), &arc);
    EXPECT_NEAR(arc.x, 1, 1e-9);
    EXPECT_NEAR(arc.y, -1, 1e-9);
    EXPECT_NEAR(arc.start, 135, 1e-8);
    EXPECT_NEAR(arc.end, 45, 1e-8);
}

TEST(KxArc, TangentToALine) {
    // The line comes along +x to (0, 0); the arc to (2, 2) that leaves it tangentially is the
    // quarter circle about (0, 2), from 270° to 0°, and agrees with the bulge tan(22.5°).
    const KX_LINE_2D l{{-5, 0}, {0, 0}};
    const KX_PNT_2D s{0, 0}, e{2, 2};
    KX_ARC_2D arc;
    KX_ARC_LSEB(&l, &s, &e, std::tan(0.3926990816987), &arc);
    EXPECT_NEAR(arc.x, 0, 1e-9);
    EXPECT_NEAR(arc.y, 2, 1e-9);
    EXPECT_NEAR(arc.radius, 2, 1e-9);
    EXPECT_NEAR(arc.start, 270, 1e-8);
    EXPECT_NEAR(arc.end, 0, 1e-8);
    // A bulge that disagrees with the tangent arc (a half circle) gives the plain bulge arc.
    KX_ARC_2D plain, bulge;
    KX_ARC_LSEB(&l, &s, &e, 1, &plain);
    KX_ARC_SEB(&s, &e, 1, &bulge);
    EXPECT_EQ(plain.x, bulge.x);
    EXPECT_EQ(plain.start, bulge.start);
    // A line of no length gives the bulge arc too.
    const KX_LINE_2D dot{{0, 0}, {0, 0}};
    KX_ARC_LSEB(&dot, &s, &e, 1, &plain);
    EXPECT_EQ(plain.y, bulge.y);
}

TEST(KxArc, EndPointsAndLength) {
    const struct {
        int16 unit;
        double start, end, length;
    } cases[] = {
        {1, 0, 90, 1.5707963268 * 2},
        {0, 0, 1.5707963268, 1.5707963268 * 2},
        {1, 270, 90, 3.1415926536 * 2},
        {1, 45, 45, 0},
        {2, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const KX_ARC_2D a = Arc(1, 1, 2, c.unit, c.start, c.end);
        EXPECT_NEAR(KX_ARCLENGTH(&a), c.length, 1e-9) << c.unit << " " << c.start;
    }
    KX_PNT_2D s, e;
    const KX_ARC_2D deg = Arc(1, 1, 2, 1, 0, 90);
    KX_ARC_END_PNTS(&deg, &s, &e);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, 1);
    EXPECT_NEAR(e.x, 1, 1e-9);
    EXPECT_NEAR(e.y, 3, 1e-12);
    const KX_ARC_2D par = Arc(0, 0, 2, 2, 1, 2);  // tangent parameters: 90° and 180°
    KX_ARC_END_PNTS(&par, &s, &e);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 2);
    EXPECT_EQ(e.x, -2);
    EXPECT_EQ(e.y, 0);
}

TEST(KxArc, BoundingRectangles) {
    const KX_CIRCLE_2D unit{0, 0, 1};
    const struct {
        KX_PNT_2D s, e;
        KX_RECT_2D r;
    } cases[] = {
        {{1, 0}, {0, 1}, {0, 0, 1, 1}},
        {{0, 1}, {1, 0}, {-1, -1, 1, 1}},
        {{1, 0}, {1, 0}, {-1, -1, 1, 1}},
        {{0.6, 0.8}, {-0.6, 0.8}, {-0.6, 0.8, 0.6, 1}},  // over the top, 1 -> 2
        {{-0.6, 0.8}, {0.6, 0.8}, {-1, -1, 1, 0.8}},     // 2 -> 1, the long way
        {{0.6, -0.8}, {0.6, 0.8}, {0.6, -0.8, 1, 0.8}},  // 4 -> 1 through 0°
        {{-0.6, -0.8}, {-0.8, -0.6}, {-1, -1, 1, 1}},    // same quadrant 3, back round
        {{-0.8, -0.6}, {-0.6, -0.8}, {-0.8, -0.8, -0.6, -0.6}},
    };
    for (const auto& c : cases) {
        KX_RECT_2D r;
        KX_ARCRECTANGLE(&unit, &c.s, &c.e, &r);
        EXPECT_DOUBLE_EQ(r.xmin, c.r.xmin) << c.s.x << "," << c.s.y;
        EXPECT_DOUBLE_EQ(r.ymin, c.r.ymin) << c.s.x << "," << c.s.y;
        EXPECT_DOUBLE_EQ(r.xmax, c.r.xmax) << c.s.x << "," << c.s.y;
        EXPECT_DOUBLE_EQ(r.ymax, c.r.ymax) << c.s.x << "," << c.s.y;
        const KX_ARC_2D a = Arc(0, 0, 1, 1, 0, 0);
        KX_RECT_2D r2;
        KX_ARC_RECT(&a, &c.s, &c.e, &r2);
        EXPECT_EQ(r2.xmax, r.xmax);
    }
}

TEST(KxArc, PointLists) {
    PointList l;
    int16 count = -1;
    const KX_ARC_2D quarter = Arc(1, 2, 3, 1, 0, 90);
    EXPECT_EQ(KX_ARCPNTS(&quarter, 0, l.hdr, &count), 2);  // 0 chords is one chord
    EXPECT_EQ(count, 2);
    std::vector<KX_POLY_2D> pts = l.Points();
    EXPECT_EQ(pts[0].x, 4);
    EXPECT_EQ(pts[0].y, 2);
    EXPECT_EQ(pts[1].x, 1);  // exactly on the axes
    EXPECT_EQ(pts[1].y, 5);
    EXPECT_EQ(pts[1].flag, 1);

    EXPECT_EQ(KX_ARCPNTS(&quarter, 2, l.hdr, &count), 5);  // counts what was there before
    pts = l.Points();
    EXPECT_EQ(pts[2].flag, 0);
    EXPECT_NEAR(pts[3].x, 1 + 3 * std::sqrt(0.5), 1e-9);

    PointList none, same;
    EXPECT_EQ(KX_ARCPNTS(&quarter, -2, none.hdr, &count), 0);
    const KX_ARC_2D dot = Arc(0, 0, 1, 1, 30, 30);
    EXPECT_EQ(KX_ARCPNTS(&dot, 3, same.hdr, &count), 4);
    for (const auto& p : same.Points()) {
        EXPECT_NEAR(p.x, std::sqrt(3.0) / 2, 1e-9);
        EXPECT_NEAR(p.y, 0.5, 1e-9);
    }
    EXPECT_EQ(KX_ARCLENGTH(&dot), 0);
    EXPECT_EQ(KX_ARCPNTS(&quarter, 2, nullptr, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST(KxArc, CircleAgainstSegment) {
    const KX_CIRCLE_2D unit{0, 0, 1};
    const struct {
        KX_LINE_2D s;
        int16 count;
        KX_PNT_2D p1, p2;
    } cases[] = {
        {{{-2, 1}, {2, 1}}, 1, {0, 1}, {}},   // tangent
        {{{-2, 0}, {0, 0}}, 1, {-1, 0}, {}},  // only the first crossing lies on it
        {{{0, 0}, {2, 0}}, 1, {1, 0}, {}},    // only the second: copied into output 1
        {{{-2, 0}, {2, 0}}, 2, {-1, 0}, {1, 0}},
        {{{2, 0}, {-2, 0}}, 2, {1, 0}, {-1, 0}},  // in the order along the segment
        {{{-2, 3}, {2, 3}}, 0, {}, {}},
        {{{-0.5, 0}, {0.5, 0}}, 0, {}, {}},  // inside the circle
    };
    for (const auto& c : cases) {
        KX_PNT_2D p1, p2;
        int16 n = -1;
        EXPECT_EQ(KX_INTCIRCLELN_LS(&unit, &c.s, &p1, &p2, &n), c.count > 0 ? 1 : 0);
        EXPECT_EQ(n, c.count);
        if (c.count >= 1) {
            EXPECT_NEAR(p1.x, c.p1.x, 1e-12);
            EXPECT_NEAR(p1.y, c.p1.y, 1e-12);
        }
        if (c.count == 2) {
            EXPECT_NEAR(p2.x, c.p2.x, 1e-12);
        }
    }
    const KX_LINE_2D dot{{1, 0}, {1, 0}};
    KX_PNT_2D p1, p2;
    int16 n = -1;
    EXPECT_EQ(KX_INTCIRCLELN_LS(&unit, &dot, &p1, &p2, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST(KxArc, ArcAgainstSegment) {
    const KX_LINE_2D across{{-2, 0}, {2, 0}}, up{{0, -2}, {0, 2}}, far{{5, 5}, {6, 6}};
    const struct {
        KX_ARC_2D arc;
        const KX_LINE_2D* s;
        int16 count;
        double x1, y1;
    } cases[] = {
        {Arc(0, 0, 1, 1, 0, 0), &across, 2, -1, 0},                        // whole circle
        {Arc(0, 0, 1, 1, 0, 180), &up, 1, 0, 1},                           // upper half
        {Arc(0, 0, 1, 1, 180, 360), &up, 1, 0, -1},                        // lower half
        {Arc(0, 0, 1, 1, 270, 90), &across, 1, 1, 0},                      // through 0°
        {Arc(0, 0, 1, 0, 1.5707963268, 4.7123889804), &across, 1, -1, 0},  // radians
        {Arc(0, 0, 1, 1, 100, 170), &across, 0, 0, 0},
        {Arc(0, 0, 1, 1, 0, 0), &far, 0, 0, 0},
    };
    for (const auto& c : cases) {
        KX_PNT_2D p1{9, 9}, p2{9, 9};
        int16 n = -1;
        EXPECT_EQ(KX_INTARCLINE_LS(&c.arc, c.s, &p1, &p2, &n), c.count > 0 ? 1 : 0)
            << c.arc.start << " " << c.arc.end;
        EXPECT_EQ(n, c.count) << c.arc.start << " " << c.arc.end;
        if (c.count > 0) {
            EXPECT_NEAR(p1.x, c.x1, 1e-9) << c.arc.start;
            EXPECT_NEAR(p1.y, c.y1, 1e-9) << c.arc.start;
        }
    }
}

}  // namespace
}  // namespace vek
