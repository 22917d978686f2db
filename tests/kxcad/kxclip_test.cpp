// Window clipping in both modes, and points inside or on polygon outlines.
#include "kxcad/kxclip.h"

#include <gtest/gtest.h>

#include <vector>

#include "kxcad/kxutil.h"

namespace vek {
namespace {

KX_LINE_2D Seg(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

// EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so a computed crossing
// need not match bit for bit. The checks do not stop the test, and `what` names the table row that
// failed.
void ExpectSeg(const KX_LINE_2D& got, const KX_LINE_2D& want, const char* what) {
    EXPECT_DOUBLE_EQ(got.start.x, want.start.x) << what;
    EXPECT_DOUBLE_EQ(got.start.y, want.start.y) << what;
    EXPECT_DOUBLE_EQ(got.end.x, want.end.x) << what;
    EXPECT_DOUBLE_EQ(got.end.y, want.end.y) << what;
}

TEST(KxClip, BothModesAgainstTheWindow) {
    const KX_RECT_2D w{0, 0, 10, 10};
    // A piece that does not exist comes back as this all-zero segment, so no expected piece that
    // does exist may be all zeros.
    const KX_LINE_2D z{};
    // Mode 0 is checked against `inside`, mode 1 against `before` and `after`. For "leaves",
    // (5,5)-(5,20) is cut at y = 10: inside is (5,5)-(5,10), before is empty and after is
    // (5,10)-(5,20). A segment wholly outside counts as `before`, with `after` empty. "within tol"
    // runs 0.0000005 past the edge and still stays whole.
    const struct {
        const char* what;
        KX_LINE_2D s, inside, before, after;
    } cases[] = {
        {"across", Seg(-5, 5, 15, 5), Seg(0, 5, 10, 5), Seg(-5, 5, 0, 5), Seg(10, 5, 15, 5)},
        {"inside", Seg(2, 2, 8, 8), Seg(2, 2, 8, 8), z, z},
        {"both above", Seg(-5, 12, 15, 11), z, Seg(-5, 12, 15, 11), z},
        {"corners", Seg(-5, -5, 15, 15), Seg(0, 0, 10, 10), Seg(-5, -5, 0, 0), Seg(10, 10, 15, 15)},
        {"leaves", Seg(5, 5, 5, 20), Seg(5, 5, 5, 10), z, Seg(5, 10, 5, 20)},
        {"enters", Seg(-4, 2, 4, 2), Seg(0, 2, 4, 2), Seg(-4, 2, 0, 2), z},
        {"within tol", Seg(5, 5, 10.0000005, 5), Seg(5, 5, 10.0000005, 5), z, z},
        // Starts above-left, passes the corner region without touching the window.
        {"misses", Seg(-5, 8, 3, 16), z, Seg(-5, 8, 3, 16), z},
    };
    for (const auto& c : cases) {
        // The outputs start as nines, so one that mode 0 leaves unwritten fails the comparison
        // with zero. Mode 1 then has to replace what mode 0 left in them.
        KX_LINE_2D o1 = Seg(9, 9, 9, 9), o2 = Seg(9, 9, 9, 9);
        KX_CLIPWINDOW(&w, &c.s, 0, &o1, &o2);
        ExpectSeg(o1, c.inside, c.what);
        ExpectSeg(o2, z, c.what);
        KX_CLIPWINDOW(&w, &c.s, 1, &o1, &o2);
        ExpectSeg(o1, c.before, c.what);
        ExpectSeg(o2, c.after, c.what);
    }
}

TEST(KxClip, WindowGivenAsDiagonalAndUnknownModes) {
    const KX_LINE_2D diagonal = Seg(0, 0, 10, 10), s = Seg(-5, 5, 15, 5);
    KX_LINE_2D o1, o2;
    // The window argument accepts a line from corner to corner as well as a KX_RECT_2D, and gives
    // the same cut as the "across" row above.
    KX_CLIPWINDOW(&diagonal, &s, 0, &o1, &o2);
    ExpectSeg(o1, Seg(0, 5, 10, 5), "diagonal window");
    KX_LINE_2D keep = Seg(1, 2, 3, 4), keep2 = Seg(5, 6, 7, 8);
    KX_CLIPWINDOW(&diagonal, &s, 2, &keep, &keep2);
    ExpectSeg(keep, Seg(1, 2, 3, 4), "mode 2 writes nothing");
    ExpectSeg(keep2, Seg(5, 6, 7, 8), "mode 2 writes nothing");
}

// Builds a vertex list in the order given, numbered from 0, and owns it until the destructor
// purges it. Use it in place and do not copy it, since the list must be purged once. The first
// vertex is not repeated at the end.
struct Polygon {
    LL_LIST_HDR* hdr = LL_CREATE_LIST();
    explicit Polygon(std::vector<KX_PNT_2D> pts, bool threeD = false) {
        int16 n = 0;
        for (const auto& p : pts) {
            if (threeD) {
                KX_POLY_3D* v = KX_CREATE_POLY_3D();
                KX_SET_POLY_3D(p.x, p.y, 99, n++, v);
                LL_ADD_LIST_ITEM(hdr, 1, v, 63);
            } else {
                KX_POLY_2D* v = KX_CREATE_POLY_2D();
                *v = {n++, p.x, p.y};
                // The item's type number has to match the record: 62 goes with KX_POLY_2D and 63
                // with KX_POLY_3D.
                LL_ADD_LIST_ITEM(hdr, 1, v, 62);
            }
        }
    }
    ~Polygon() { EXPECT_EQ(KX_PURGE_POLYGON(hdr), 0); }
};

TEST(KxPolygon, InsideOnAndOutside) {
    const Polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A point on the outline is not inside, so `in` and `on` are never both 1. A point 0.0000001
    // above the top edge still counts as on it, while one 0.001 within the corner is inside.
    const struct {
        KX_PNT_2D p;
        int16 in, on;
    } cases[] = {
        {{5, 5}, 1, 0}, {{10, 5}, 0, 1}, {{0, 0}, 0, 1},          {{15, 5}, 0, 0},
        {{5, 0}, 0, 1}, {{-1, 5}, 0, 0}, {{5, 10.0000001}, 0, 1}, {{9.999, 0.001}, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KX_INPOLYGONL(&c.p, square.hdr), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(KX_ONPOLYGONL(&c.p, square.hdr), c.on) << c.p.x << "," << c.p.y;
    }
}

// Rays through vertices and along edges: each passage of the outline counts once.
TEST(KxPolygon, RaysThroughVerticesAndAlongEdges) {
    const KX_PNT_2D origin{0, 0};
    // In "run on the ray" the edge (4,2)-(6,2) lies on the ray from (2,2). Its neighbours (4,0)
    // and (6,4) are on opposite sides, so the whole run is one passage, the count is odd and the
    // point is inside.
    const struct {
        const char* what;
        std::vector<KX_PNT_2D> pts;
        KX_PNT_2D p;
        int16 in;
    } cases[] = {
        {"triangle, vertex left of the point", {{-2, 0}, {2, 2}, {2, -2}}, origin, 1},
        {"diamond", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, origin, 1},
        {"diamond reversed", {{-1, 0}, {0, 1}, {1, 0}, {0, -1}}, origin, 1},
        {"run on the ray", {{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {0, 4}}, {2, 2}, 1},
        {"run reversed", {{0, 4}, {6, 4}, {6, 2}, {4, 2}, {4, 0}, {0, 0}}, {2, 2}, 1},
        // The ray only touches a vertex from below: no passage.
        {"touching vertex", {{0, -2}, {4, -2}, {3, 0}, {2, -1}, {0, -1}}, {1, 0}, 0},
        // A run on the ray whose neighbours are both above: the outline only touches it, and
        // only the right-hand edge is crossed.
        {"touching run", {{0, -2}, {6, -2}, {6, 1}, {4, 0}, {3, 0}, {2, 1}, {0, 1}}, {1, 0}, 1},
        // The run closes the outline: it starts at the last vertex and ends at the first.
        {"run across the closing edge",
         {{6, 2}, {6, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 2}},
         {2, 2},
         1},
        {"vertical run merged", {{0, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {0, 3}}, {2, 2}, 1},
        {"point right of everything", {{0, 0}, {4, 0}, {4, 4}}, {8, 1}, 0},
    };
    for (const auto& c : cases) {
        const Polygon poly(c.pts);
        EXPECT_EQ(KX_INPOLYGONL(&c.p, poly.hdr), c.in) << c.what;
        const Polygon poly3(c.pts, true);  // the 3-D vertices' z is ignored
        EXPECT_EQ(KX_INPOLYGONL(&c.p, poly3.hdr), c.in) << c.what << " (3-D)";
    }
}

TEST(KxPolygon, TooFewVertices) {
    const Polygon two({{0, 0}, {4, 0}});
    const KX_PNT_2D mid{2, 0}, above{2, 1};
    const KX_LINE_2D ray{mid, {1000, 0}};
    EXPECT_EQ(KX_INPOLYGONL(&mid, two.hdr), 0);
    // Called directly with a ray of its own, to show that two vertices enclose nothing here too,
    // without going through KX_INPOLYGONL.
    EXPECT_EQ(XX_INSIDE(two.hdr, &above, &ray), 0);
    EXPECT_EQ(KX_ONPOLYGONL(&mid, two.hdr), 1);  // its two edges are still tested
    EXPECT_EQ(KX_ONPOLYGONL(&above, two.hdr), 0);
    // A null list answers 0 in both functions, the same as a point that is elsewhere.
    EXPECT_EQ(KX_INPOLYGONL(&mid, nullptr), 0);
    EXPECT_EQ(KX_ONPOLYGONL(&mid, nullptr), 0);
}

}  // namespace
}  // namespace vek
