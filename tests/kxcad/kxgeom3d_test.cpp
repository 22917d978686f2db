// Space geometry: planes, lines, vectors, spherical points and the 3-D point lists.
#include "kxcad/kxgeom3d.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "kxcad/kxalloc.h"
#include "kxcad/kxutil.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Owns one list header for a test. The destructor hands the list to KX_PURGE_POLYGON and expects
// 0, so the points that library calls append are released at scope end, and a failed purge fails
// the test. Points() copies the vertices by value from head to tail, so the copies don't depend on
// the list.
struct PointList {
    LL_LIST_HDR* hdr = LL_CREATE_LIST();
    ~PointList() { EXPECT_EQ(KX_PURGE_POLYGON(hdr), 0); }
    std::vector<KX_POLY_3D> Points() const {
        std::vector<KX_POLY_3D> v;
        for (LL_LIST_ITEM* i = hdr->head; i != nullptr; i = i->next) {
            // The cast below is valid only for items tagged 63, the tag a hand-made vertex must
            // also be added with.
            EXPECT_EQ(i->dataType, 63);
            v.push_back(*static_cast<KX_POLY_3D*>(i->data));
        }
        return v;
    }
};

TEST(KxSpace, PointsLinesAndBoxes) {
    const KX_PNT_3D a{0, 0, 0}, b{2, -4, 6}, nearA{5e-8, -5e-8, 1e-7};
    EXPECT_EQ(KX_SAMEPNT3D(&a, &nearA), 1);
    // The offsets are within 1e-7 on each axis, so the result is exactly 0, not the true length of
    // about 1.2e-7.
    EXPECT_EQ(KX_DISTANCESPACE(&a, &nearA), 0);
    EXPECT_DOUBLE_EQ(KX_DISTANCESPACE(&a, &b), std::sqrt(56.0));
    KX_PNT_3D mid;
    const KX_LINE_3D s{a, b};
    KX_MPLINESPACE(&s, &mid);
    EXPECT_EQ(mid.x, 1);
    EXPECT_EQ(mid.y, -2);
    EXPECT_EQ(mid.z, 3);
    KX_RECT_3D box;
    // x falls while y rises along this segment, so the box has to sort each axis separately;
    // copying start and end would give xmin 1.
    const KX_LINE_3D t{{1, 5, 0}, {0, 6, 0}};
    KX_BOX_LINE3D(&t, &box);
    const double want[6] = {0, 5, 0, 1, 6, 0};
    const double got[6] = {box.xmin, box.ymin, box.zmin, box.xmax, box.ymax, box.zmax};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;

    // The nines show that a refused call, here for coinciding points, writes nothing.
    KX_PLE_3D l{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(KX_LINEEQSPACE(&a, &nearA, &l), 2);
    EXPECT_EQ(l.x0, 9);
    EXPECT_EQ(KX_LINEEQSPACE(&a, &b, &l), 0);
    EXPECT_EQ(l.dz, 6);
}

TEST(KxSpace, PlanesThroughPointsAndLineCrossings) {
    const KX_PNT_3D o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, x2{2, 0, 0};
    KX_PLANE e;
    EXPECT_EQ(KX_PLANEEQ_3P(&o, &x, &y, &e), 0);
    EXPECT_EQ(e.a, 0);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.c, 1);
    EXPECT_EQ(e.d, 0);
    EXPECT_EQ(KX_PLANEEQ_3P(&o, &x, &x2, &e), 25);  // collinear
    KX_PLANE untouched{7, 7, 7, 7};
    // The third point repeats the first. That has its own code, 24, apart from 25 for distinct
    // points on one line.
    EXPECT_EQ(KX_PLANEEQ_3P(&o, &x, &o, &untouched), 24);
    EXPECT_EQ(untouched.a, 7);

    const KX_PLANE ground{0, 0, 1, 0}, tilted{1, 1, 1, -3};
    const KX_PLE_3D down{0, 0, 5, 0, 0, -1}, flat{0, 0, 5, 1, 0, 0};
    KX_PNT_3D p{9, 9, 9};
    EXPECT_EQ(KX_INTLINEPLANE_PLE(&down, &ground, &p), 1);
    EXPECT_EQ(p.z, 0);
    p = {9, 9, 9};
    // The direction is at right angles to the plane's normal, so there is no crossing and p keeps
    // its nines.
    EXPECT_EQ(KX_INTLINEPLANE_PLE(&flat, &ground, &p), 0);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(KX_INTLINEPLANE_PLE(&down, &tilted, &p), 1);  // x + y + z = 3 at (0, 0, 3)
    EXPECT_EQ(p.z, 3);
}

TEST(KxSpace, VectorsAndUnitVectors) {
    KX_VECTOR_3D u, v, w;
    KX_SET_VECTOR_3D(1, 0, 0, 11, 12, &u);
    KX_SET_VECTOR_3D(0, 1, 0, 0, 0, &v);
    // All components must be computed before any is stored: writing dx = 0 into u first would turn
    // dz = 1*1 - 0*0 into 0.
    KX_CROSSPRODUCT(&u, &v, &u);  // the output may be an input
    EXPECT_EQ(u.dz, 1);
    EXPECT_EQ(u.dx, 0);
    EXPECT_EQ(u.a, 11);  // leading values are left alone
    KX_SET_VECTOR_3D(0, 3, 4, 0, 0, &v);
    KX_UNITVECTOR(&v, &w);
    EXPECT_DOUBLE_EQ(w.dy, 0.6);
    EXPECT_DOUBLE_EQ(w.dz, 0.8);
    KX_SET_VECTOR_3D(0, 0, 0.0001, 0, 0, &v);  // squared length 1e-8 is below the tolerance
    KX_UNITVECTOR(&v, &w);
    // w still held 0.8 from the previous call, so the 0 shows that a zero vector is written.
    EXPECT_EQ(w.dz, 0);
}

TEST(KxSpace, SphericalToRectangular) {
    test::TempDir link;
    // The message texts are looked up under KXLINK, and the error log is written to the same MSG
    // directory, so both must exist before the first refused conversion.
    std::filesystem::create_directories(link.path() / "MSG");
    std::ofstream(link.path() / "MSG" / "KXMSG.DAT") << "SPHRTHETA bad theta\nSPHRPHI bad phi\n";
    ::setenv("KXLINK", link.path().c_str(), 1);

    KX_PNT_3D p{9, 9, 9};
    const KX_SPHER_PNT badTheta{1, -0.5, 1}, badPhi{1, 0, 4}, tiny{0.00000005, 1, 1};
    EXPECT_EQ(KX_SPHERTORECT(&badTheta, &p), 59);
    EXPECT_EQ(KX_SPHERTORECT(&badPhi, &p), 60);
    EXPECT_EQ(p.x, 9);
    std::stringstream errors;
    errors << std::ifstream(link.path() / "MSG" / "KXERR.DAT").rdbuf();
    // Each refusal appends its record with no line break after the number, so the second message
    // follows "59" directly.
    EXPECT_EQ(errors.str(),
              "SPHRTHETA bad theta\nLocation: kx_sphertorect Error Nr: 59"
              "SPHRPHI bad phi\nLocation: kx_sphertorect Error Nr: 60");
    EXPECT_EQ(KX_SPHERTORECT(&tiny, &p), 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.z, 0);

    // An angle above a full turn is reduced, unlike a negative one, which is refused: 7 -
    // 6.2831853072 is about 0.717.
    const KX_SPHER_PNT wrapped{2, 7, 1.2}, reduced{2, 7 - 6.2831853072, 1.2};
    KX_PNT_3D q;
    EXPECT_EQ(KX_SPHERTORECT(&wrapped, &p), 0);
    KX_SPHERTORECT(&reduced, &q);
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    EXPECT_DOUBLE_EQ(p.z, 2 * std::cos(1.2));
    ::unsetenv("KXLINK");
}

TEST(KxSpace, RegularPolygonPoints) {
    PointList l;
    const KX_PNT_3D c{0, 0, 5};
    int16 number = 0;
    // The number is a running counter, raised before each vertex is flagged: starting from 0, the
    // flags are 1 to 4 and it ends at 4.
    EXPECT_EQ(KX_REGPOLYXYZPNTS(&c, 1, 4, &number, 0, l.hdr), 4);
    EXPECT_EQ(number, 4);
    const std::vector<KX_POLY_3D> pts = l.Points();
    const double want[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ASSERT_EQ(pts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pts[i].flag, i + 1);
        EXPECT_NEAR(pts[i].x, want[i][0], 1e-9);
        EXPECT_NEAR(pts[i].y, want[i][1], 1e-9);
        EXPECT_EQ(pts[i].z, 5);
    }
    EXPECT_EQ(pts[1].x, 0);  // the near-zero coordinates are exactly 0
    EXPECT_EQ(pts[3].x, 0);

    PointList tri, dot;
    number = 10;
    EXPECT_EQ(KX_REGPOLYXYZPNTS(&c, 2, 2, &number, 90, tri.hdr), 3);  // at least a triangle
    EXPECT_EQ(number, 13);
    number = 0;
    // A zero radius returns 0, yet the centre is still stored as a single point and counted.
    EXPECT_EQ(KX_REGPOLYXYZPNTS(&c, 0, 6, &number, 0, dot.hdr), 0);
    ASSERT_EQ(dot.Points().size(), 1u);
    EXPECT_EQ(dot.Points()[0].z, 5);
    EXPECT_EQ(number, 1);

    PointList circle;
    int16 count = 0;
    // Here the return value is a status, and the number of points comes back through count.
    EXPECT_EQ(KX_CIRCLEPNTS_3D(1, 1, 0, 2, 8, &count, circle.hdr), 0);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(circle.Points().front().flag, 1);
    EXPECT_EQ(circle.Points().front().x, 3);
}

TEST(KxSpace, ArcPointsContinueTheNumbering) {
    PointList l;
    KX_POLY_3D* seven = KX_CREATE_POLY_3D();
    // The arc takes its numbering from the last flag in the list, so this seed of 7 makes its
    // three points 8, 9 and 10. The return value of 4 includes the seed.
    KX_SET_POLY_3D(0, 0, 0, 7, seven);
    LL_ADD_LIST_ITEM(l.hdr, 1, seven, 63);
    // A quarter circle of radius 2 about (1, 1, 4) in two chords.
    EXPECT_EQ(KX_ARCPNTS_3D(1, 1, 4, 2, 0, 1.5707963268, 2, l.hdr), 4);
    const std::vector<KX_POLY_3D> pts = l.Points();
    EXPECT_EQ(pts[1].flag, 8);
    EXPECT_EQ(pts[3].flag, 10);
    EXPECT_EQ(pts[1].x, 3);  // exactly on the axes at the ends
    EXPECT_EQ(pts[1].y, 1);
    EXPECT_EQ(pts[3].x, 1);
    EXPECT_EQ(pts[3].y, 3);
    EXPECT_NEAR(pts[2].x, 1 + std::sqrt(2.0), 1e-9);
    EXPECT_EQ(pts[2].z, 4);

    // From 3π/2 round through 0 to π/2: the sweep wraps.
    PointList wrap;
    // The half-turn sweep is split into two quarter turns, giving points at 270, 0 and 90 degrees.
    // In an empty list the flags start at 0, not 1.
    KX_ARCPNTS_3D(0, 0, 0, 1, 4.7123889804, 1.5707963268, 2, wrap.hdr);
    const std::vector<KX_POLY_3D> w = wrap.Points();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].flag, 0);
    EXPECT_EQ(w[0].y, -1);
    EXPECT_EQ(w[1].x, 1);
    EXPECT_EQ(w[2].y, 1);

    // A chord count of 0 is one chord rather than a division by zero.
    PointList zero;
    EXPECT_EQ(KX_ARCPNTS_3D(0, 0, 0, 1, 0, 1, 0, zero.hdr), 2);
    for (const auto& p : zero.Points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(KxSpace, RefusedVertexStopsThePointList) {
    test::TempDir link;
    ::setenv("KXLINK", link.path().c_str(), 1);
    PointList l;
    // Armed after the list header exists, so that creating it can't use up one of the counted
    // allocations.
    kxalloc::FailAllocation(3);  // the third vertex cannot be made
    const KX_PNT_3D c{0, 0, 0};
    int16 number = 0;
    KX_REGPOLYXYZPNTS(&c, 1, 6, &number, 0, l.hdr);
    kxalloc::FailAllocation(0);
    // The counter moves only for a vertex that was stored, so it agrees with the list after the
    // early stop.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(LL_GET_LIST_COUNT(l.hdr), 1);  // vertex 1, its list item, then the refusal
    ::unsetenv("KXLINK");
}

}  // namespace
}  // namespace vek
