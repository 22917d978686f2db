// The ground under a contour zone: its window, the points it collects and
// the heights it answers.
#include "contour/surfmesh.h"

#include <gtest/gtest.h>

#include "contourfixture.h"

namespace vek {
namespace {

class SurfaceMeshTest : public test::ContourRunTest {
protected:
    FContourZone* Zone(double w, double h, double x0 = 0, double y0 = 0) {
        return test::StoreOutline<FContourZone, FPoint>(
            &db_, {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}});
    }
    static KX_POLY_3D At(double x, double y) {
        KX_POLY_3D v;
        v.x = x;
        v.y = y;
        return v;
    }
};

TEST_F(SurfaceMeshTest, WindowOverTheZone) {
    PtHolder<FContourZone> zone(Zone(600, 300));
    FSurfaceMesh mesh(zone.get());
    ASSERT_TRUE(mesh.IsReady());
    EXPECT_FLOAT_EQ(mesh.GetStep(), 50);
    EXPECT_EQ(mesh.Columns(), 13);
    EXPECT_EQ(mesh.Rows(), 7);
    EXPECT_DOUBLE_EQ(mesh.OutlineTolerance(), 65);
    EXPECT_FLOAT_EQ(mesh.LowerX(), 0);
    EXPECT_FLOAT_EQ(mesh.UpperY(), 300);

    // 610 wide: 12.2 steps become 12, and the window is centred, 5 ft in from each side.
    PtHolder<FContourZone> wide(Zone(610, 300));
    FSurfaceMesh inset(wide.get());
    EXPECT_EQ(inset.Columns(), 13);
    EXPECT_FLOAT_EQ(inset.LowerX(), 5);
    EXPECT_FLOAT_EQ(inset.UpperX(), 605);

    // Near the outline (within 65 ft) counts, farther away does not.
    EXPECT_TRUE(mesh.IsInsideOrNear(At(300, 150)));
    EXPECT_TRUE(mesh.IsInsideOrNear(At(660, 150)));
    EXPECT_FALSE(mesh.IsInsideOrNear(At(670, 150)));
    EXPECT_FALSE(mesh.Contains(At(610, 150)));

    PtHolder<FContourZone> flat(Zone(600, 5e-7));
    EXPECT_FALSE(FSurfaceMesh(flat.get()).IsReady());
    EXPECT_FALSE(FSurfaceMesh(nullptr).IsReady());
}

TEST_F(SurfaceMeshTest, PointsFromReceiversAndTerrainBearingSegments) {
    PtHolder<FContourZone> zone(Zone(600, 300));
    PtHolder<FReceiver> r(test::StoreOutline<FReceiver, FNamedPoint>(&db_, {{100, 100, 7}}));
    PtHolder<FReceiver> away(test::StoreOutline<FReceiver, FNamedPoint>(&db_, {{900, 100, 7}}));
    // A terrain line 120 ft long inside: samples at 0, 50 and 100 ft.
    PtHolder<FElevationLine> line(
        test::StoreOutline<FElevationLine>(&db_, {{200, 50, 10}, {320, 50, 22}}));
    // Ground zones never count; a roadway segment on a structure does not, its
    // next segment (from a point on the ground) does: 1 sample (0 ft) on 40 ft.
    PtHolder<FGroundZone> ground(
        test::StoreOutline<FGroundZone>(&db_, {{10, 10, 99}, {90, 10, 99}, {90, 90, 99}}));
    auto* road = new FRoadway;
    road->Assign(&db_);
    const double pts[3][2] = {{400, 250}, {450, 250}, {490, 250}};
    for (int k = 0; k < 3; ++k) {
        auto* p = new FRoadPoint;
        p->x_.SetValue(static_cast<float>(pts[k][0]));
        p->y_.SetValue(static_cast<float>(pts[k][1]));
        p->z_.SetValue(3);
        p->onStructure_ = k == 0 ? 1 : 0;
        p->Assign(&db_);
        p->Store();
        road->points_.Append(p);
        p->Release();
    }
    road->Store();
    road->Release();
    // A segment crossing the window: samples only on its part inside, from the clipped start.
    PtHolder<FElevationLine> crossing(
        test::StoreOutline<FElevationLine>(&db_, {{-100, 200, 0}, {100, 200, 20}}));

    FSurfaceMesh mesh(zone.get());
    mesh.Build(&db_);
    std::vector<std::array<double, 3>> got;
    for (const KX_POLY_3D& v : mesh.Points()) got.push_back({v.x, v.y, v.z});
    const std::vector<std::array<double, 3>> expected = {
        {100, 100, 7},                                 // the receiver inside
        {200, 50, 10}, {250, 50, 15}, {300, 50, 20},   // the terrain line
        {450, 250, 3},                                 // the roadway's ground segment
        {0, 200, 10},  {50, 200, 15}, {100, 200, 20},  // the crossing line, clipped
    };
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[k][c], expected[k][c], 1e-4) << k << c;
}

TEST_F(SurfaceMeshTest, HeightsByInverseDistance) {
    PtHolder<FContourZone> zone(Zone(600, 300));
    FSurfaceMesh mesh(zone.get());
    KX_POLY_3D q = At(300, 150);
    mesh.HeightAt(q);
    EXPECT_EQ(q.z, 0);  // no points: the mean of none
    mesh.AddPoint({0, 300, 150, 10});
    mesh.AddPoint({0, 310, 150, 30});  // same sector, farther
    q = At(300, 150);
    mesh.HeightAt(q);
    EXPECT_EQ(q.z, 10);  // on a known point exactly
    q = At(290, 150);
    mesh.HeightAt(q);
    // Weights 1/d^4: 1/10^4 and 1/20^4.
    const double w1 = 1e-4, w2 = 1.0 / 160000;
    EXPECT_NEAR(q.z, (10 * w1 + 30 * w2) / (w1 + w2), 1e-9);

    // Only the three nearest of one sector count.
    FSurfaceMesh one(zone.get());
    for (int k = 1; k <= 5; ++k) one.AddPoint({0, 300.0 + 10 * k, 150, k <= 3 ? 1.0 : 1000.0});
    q = At(300, 150);
    one.HeightAt(q);
    EXPECT_NEAR(q.z, 1.0, 1e-12);
}

TEST(SurfaceMeshSectors, EightDirections) {
    const struct {
        double dx, dy;
        int sector;
    } cases[] = {{1, 0, 1},    {1, 0.3, 1}, {1, 1, 1},   {0.3, 1, 2}, {0, 1, 2},    {-1, 1, 3},
                 {-1, 0.3, 4}, {-1, 0, 4},  {-1, -1, 5}, {0, -1, 7},  {0.3, -1, 7}, {1, -0.3, 8}};
    for (const auto& c : cases) EXPECT_EQ(SectorOf(c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

}  // namespace
}  // namespace vek
