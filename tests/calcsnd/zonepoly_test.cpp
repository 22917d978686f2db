/*
 * Tests a zone outline's polygon, and the distance and projection functions used with it, against
 * answers that can be worked out by hand. The fixture builds a 10 by 10 square from coordinate
 * arrays; the other polygons come from a ground zone, an open roadway, two points or null. Queries
 * go in as points, plain coordinates or vertices, which the two helpers below make. The list that
 * GetPolygon returns is also what DistanceToPolyline walks, so the distance tests depend on its
 * layout too.
 */
#include "calcsnd/zonepoly.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcfixture.h"
#include "kxcad/kxutil.h"

namespace vek {
namespace {

FPoint At(double x, double y) {
    FPoint p;
    test::Place(p, x, y);
    return p;
}

KX_POLY_3D V(double x, double y, double z = 0) {
    KX_POLY_3D v;
    KX_SET_POLY_3D(x, y, z, 0, &v);
    return v;
}

// The square (0, 0), (10, 0), (10, 10), (0, 10).
class SquareZone : public ::testing::Test {
protected:
    // The arrays must stay declared above square_: members are initialised in declaration order,
    // and the polygon is constructed from these values.
    const float xs_[4] = {0, 10, 10, 0};
    const float ys_[4] = {0, 0, 10, 10};
    FZonePolygon square_{4, xs_, ys_};
};

// The callers rely on a point of the outline being on the boundary and not inside.
TEST_F(SquareZone, InsideVersusBoundary) {
    // The last two points lie 0.001 either side of the left edge, x = 0. Neither may count as
    // boundary, so any tolerance there has to be smaller than that.
    const struct {
        double x, y;
        bool inside, boundary;
    } cases[] = {
        {5, 5, true, false},      {10, 5, false, true},   {0, 0, false, true},
        {5, 10, false, true},     {0, 7, false, true},    {15, 5, false, false},
        {-1e-3, 5, false, false}, {1e-3, 5, true, false},
    };
    // The three containment calls differ only in how the point is passed and must agree on each
    // case.
    for (const auto& c : cases) {
        const FPoint p = At(c.x, c.y);
        EXPECT_EQ(square_.Contains(&p), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(square_.ContainsXY(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(square_.ContainsVertex(V(c.x, c.y)), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(square_.OnBoundary(&p), c.boundary) << c.x << "," << c.y;
    }
    EXPECT_FALSE(square_.Contains(nullptr));
    EXPECT_FALSE(square_.OnBoundary(nullptr));
}

TEST_F(SquareZone, CrossesLine) {
    // The last line starts 1e-8 to the right of x = 10 and runs away from the square, so an exact
    // comparison would find no crossing; true needs a tolerance at the line's end.
    const struct {
        double x1, y1, x2, y2;
        bool crosses;
        const char* why;
    } cases[] = {
        {-5, 5, 2, 5, true, "only the closing edge (0,10)-(0,0)"},
        {5, 5, 15, 5, true, "the right edge"},
        {2, 2, 8, 8, false, "wholly inside"},
        {2, 0, 8, 0, false, "along the bottom edge: parallel edges never count"},
        {-5, -5, -1, 20, false, "outside"},
        {10 + 1e-8, 5, 20, 5, true, "starting on the edge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(square_.CrossesLine({c.x1, c.y1}, {c.x2, c.y2}), c.crosses) << c.why;
}

TEST_F(SquareZone, CornersAndList) {
    // The starting values lie far from the results, so a corner left unwritten would show. The z
    // of 5 proves that GetMinCorner overwrites z as well.
    FPoint lo = At(99, 99), hi = At(-99, -99);
    lo.z_.SetValue(5);
    square_.GetMinCorner(lo);
    square_.GetMaxCorner(hi);
    EXPECT_FLOAT_EQ(lo.x_.Value(), 0);
    EXPECT_FLOAT_EQ(lo.y_.Value(), 0);
    EXPECT_FLOAT_EQ(lo.z_.Value(), 0);
    EXPECT_FLOAT_EQ(hi.x_.Value(), 10);
    EXPECT_FLOAT_EQ(hi.y_.Value(), 10);
    // The list runs first to last, not circular, numbered 0 to 3.
    const LL_LIST_HDR* list = square_.GetPolygon();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 4);
    EXPECT_EQ(list->head->previous, nullptr);
    // The closing edge is therefore not a link in the list: code that walks it has to join tail to
    // head itself.
    EXPECT_EQ(list->tail->next, nullptr);
    EXPECT_EQ(list->current, list->head);
    EXPECT_EQ(list->head->dataType, KX_POLY_3D_TYPE);
    EXPECT_EQ(static_cast<KX_POLY_3D*>(list->tail->data)->flag, 3);
}

// Two points or fewer, or an open object, make an empty polygon: every test
// answers false and the corners stay as they were.
TEST(ZonePolygon, EmptyPolygons) {
    const float xs[2] = {0, 10}, ys[2] = {0, 10};
    FZonePolygon two(2, xs, ys);
    FRoadway open;
    auto* p = new FRoadPoint;
    test::Place(*p, 1, 1);
    ASSERT_EQ(open.points_.Append(p), PtOK);
    // This gives up the test's own reference; the roadway's list still holds the point.
    p->Release();
    FZonePolygon fromOpen(&open);
    FZonePolygon fromNull(nullptr);
    for (const FZonePolygon* z : {&two, &fromOpen, &fromNull}) {
        // (1, 1) is the open roadway's only point and also lies on the line through the other two,
        // so a polygon that kept either would answer true somewhere below.
        const FPoint q = At(1, 1);
        EXPECT_FALSE(z->Contains(&q));
        EXPECT_FALSE(z->OnBoundary(&q));
        EXPECT_FALSE(z->CrossesLine({-5, 5}, {5, 5}));
        float zz = -1;
        EXPECT_FALSE(z->GetVertexZ(&q, zz));
        FPoint corner = At(7, 8);
        z->GetMinCorner(corner);
        z->GetMaxCorner(corner);
        EXPECT_FLOAT_EQ(corner.x_.Value(), 7);
        EXPECT_FLOAT_EQ(corner.y_.Value(), 8);
        EXPECT_EQ(z->GetPolygon(), nullptr);
    }
    // The count stays 2 although the polygon is empty, so emptiness shows in the null GetPolygon,
    // not in GetCount.
    EXPECT_EQ(two.GetCount(), 2);
}

// A ground zone's outline keeps its points' order and their z.
TEST(ZonePolygon, FromAClosedZone) {
    FGroundZone zone;
    // Each corner has its own z, so a height read back tells which vertex it came from.
    const double corners[4][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
    for (const auto& c : corners) {
        auto* p = new FNamedPoint;
        test::Place(*p, c[0], c[1], c[2]);
        ASSERT_EQ(zone.points_.Append(p), PtOK);
        p->Release();
    }
    FZonePolygon polygon(&zone);
    ASSERT_EQ(polygon.GetCount(), 4);
    EXPECT_DOUBLE_EQ(polygon.GetVertices()[2].z, 3);
    const FPoint inside = At(5, 5);
    EXPECT_TRUE(polygon.Contains(&inside));

    // Vertex look-up within tol(10) = 1.1e-6: 10.000001f is 10 + 9.5e-7.
    const struct {
        // 10.000002 as a float is two steps above 10, about 1.9e-6, and so falls outside the
        // tolerance.
        double x, y;
        bool found;
        float z;
    } cases[] = {
        {10, 10, true, 3}, {10.000001, 10, true, 3}, {10.000002, 10, false, 0},
        {0, 0, true, 1},   {5, 5, false, 0},
    };
    for (const auto& c : cases) {
        const FPoint p = At(c.x, c.y);
        float z = -1;
        EXPECT_EQ(polygon.GetVertexZ(&p, z), c.found) << c.x << "," << c.y;
        // The table's 0 for a miss is only a filler; what z holds then is not checked.
        if (c.found) {
            EXPECT_FLOAT_EQ(z, c.z);
        }
    }
}

TEST(ZonePolygon, Projection) {
    KX_POLY_3D foot;
    ProjectPointOnLine(foot, V(3, 4, 7), V(0, 0), V(10, 0));
    EXPECT_DOUBLE_EQ(foot.x, 3);
    EXPECT_DOUBLE_EQ(foot.y, 0);
    // The height is that of the projected point, not the line's 0.
    EXPECT_DOUBLE_EQ(foot.z, 7);
    // Onto y = x: the foot of (4, 0) is (2, 2).
    ProjectPointOnLine(foot, V(4, 0), V(0, 0), V(1, 1));
    // (2, 2) lies beyond the second end, (1, 1): the line is unbounded, and the foot is not
    // clamped to the segment.
    EXPECT_DOUBLE_EQ(foot.x, 2);
    EXPECT_DOUBLE_EQ(foot.y, 2);
    // a and b 1e-4 apart in x and y (d^2 = 2e-8 <= 1e-7): p itself.
    ProjectPointOnLine(foot, V(3, 4, 7), V(0, 0), V(1e-4, 1e-4));
    EXPECT_DOUBLE_EQ(foot.x, 3);
    EXPECT_DOUBLE_EQ(foot.y, 4);

    // (10, 0) is off the segment but a corner of its bounding box, and only the box counts.
    EXPECT_TRUE(PointInSegmentBox(V(10, 0), V(0, 0), V(10, 5)));  // bounds included
    // The ends may come in either order.
    EXPECT_TRUE(PointInSegmentBox(V(5, 2), V(10, 5), V(0, 0)));
    EXPECT_FALSE(PointInSegmentBox(V(10.001, 0), V(0, 0), V(10, 5)));
    // Heights are ignored: 3 and 4 across give 5, though z differs by 18.
    EXPECT_DOUBLE_EQ(PolyVertexDistanceXY(V(1, 2, 9), V(4, 6, -9)), 5.0);
}

TEST_F(SquareZone, DistanceToPolyline) {
    // Distances carry no sign, inside or out. Without the closing edge, (-2, 5) would measure
    // about 5.39 to a corner instead of 2.
    const struct {
        double x, y, distance;
    } cases[] = {
        {5, -3, 3},   // to the bottom edge
        {13, 14, 5},  // to the corner (10, 10): 3-4-5
        {5, 4, 4},    // inside: to the nearest edge
        {-2, 5, 2},   // to the closing edge
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DistanceToPolyline(square_.GetPolygon(), V(c.x, c.y)), c.distance)
            << c.x << "," << c.y;
    // No outline gives 0, the same as a point lying on one, so a caller has to tell the two apart
    // itself.
    EXPECT_DOUBLE_EQ(DistanceToPolyline(nullptr, V(1, 1)), 0.0);
    // A one-vertex outline: the distance to that vertex.
    KX_POLY_3D only = V(1, 1);
    // The list is made by hand because a polygon of so few points yields none.
    LL_LIST_ITEM item;
    item.data = &only;
    item.dataType = KX_POLY_3D_TYPE;
    LL_LIST_HDR list;
    list.head = list.tail = list.current = &item;
    list.count = 1;
    EXPECT_DOUBLE_EQ(DistanceToPolyline(&list, V(4, 5)), 5.0);
}

}  // namespace
}  // namespace vek
