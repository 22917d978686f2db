// Polyline drawing: thin and closed polylines, bulge chords, widths and their corners,
// tapered arcs, extrusion, meshes and polyface meshes, and the vertex array that grows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawfixture.h"

namespace vek {
namespace {

using test::DevLine;
using test::DrawFixture;
using V = DrawFixture::V;

class KxPolyline : public DrawFixture {
protected:
    // The drawing vertices a polyline collects, with the polyline's flags in force.
    KX_POLY_VERTEX_ARRAY Collect(KX_ENTITY* pl) {
        s_->polylineState = static_cast<KX_POLYLINE_ENT*>(pl->data)->flags;
        KX_POLY_VERTEX_ARRAY a;
        KX_GET_POLY_VERTICES(s_, static_cast<KX_POLYLINE_ENT*>(pl->data)->vertices, &a);
        return a;
    }
    int32 Estimate(KX_ENTITY* pl, int16* wide) {
        s_->polylineState = static_cast<KX_POLYLINE_ENT*>(pl->data)->flags;
        return KX_NR_POLY_VERTICES(s_, static_cast<KX_POLYLINE_ENT*>(pl->data)->vertices, wide);
    }
    std::vector<std::vector<gdi::POINT>> Polygons() const {
        std::vector<std::vector<gdi::POINT>> out;
        for (const auto& p : dc_.OfKind(gdi::TRecordedPrimitive::Kind::Polygon))
            out.push_back(p.points);
        return out;
    }
};

// Four lines, the closing one first, each in the colour of its first vertex.
TEST_F(KxPolyline, ClosedThinPolyline) {
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 0, .colour = 1},
                                  {.x = 10, .y = 0, .colour = 2},
                                  {.x = 10, .y = 10, .colour = 3},
                                  {.x = 0, .y = 10, .colour = 5}},
                                 1));
    EXPECT_EQ(KX_DRAW_ENTITY(s_, pl), 0);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{0, 380, 0, 480, test::kBlue},
                                             {0, 480, 100, 480, test::kRed},
                                             {100, 480, 100, 380, test::kYellow},
                                             {100, 380, 0, 380, test::kGreen}}));
}

// Bulge 1 is a half circle: trunc(180 / 7.5) = 24 chords, 25 points running counter-clockwise
// from (0, 0) below the chord to (10, 0); the estimate adds trunc(180 / 2) = 90 for it and 1
// for the straight end vertex, which is collected again at the arc's end.
TEST_F(KxPolyline, BulgeChords) {
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 0, .bulge = 1}, {.x = 10, .y = 0}}));
    int16 wide = -1;
    EXPECT_EQ(Estimate(pl, &wide), 91);
    EXPECT_EQ(wide, 0);
    KX_POLY_VERTEX_ARRAY a = Collect(pl);
    ASSERT_EQ(a.count, 26);
    EXPECT_NEAR(a.items[0].x, 0, 1e-9);
    EXPECT_NEAR(a.items[12].x, 5, 1e-9);
    EXPECT_NEAR(a.items[12].y, -5, 1e-9);
    EXPECT_NEAR(a.items[24].x, 10, 1e-9);
    EXPECT_EQ(a.items[25].x, 10);
    KX_FREE_POLY_VERTICES(&a);
    KX_DRAW_ENTITY(s_, pl);
    EXPECT_EQ(Lines().size(), 25u);
    // A bulge of 1e-7 or less is straight.
    KX_ENTITY* flat = Add(Polyline({{.x = 0, .y = 0, .bulge = 1e-7}, {.x = 10, .y = 0}}));
    a = Collect(flat);
    EXPECT_EQ(a.count, 2);
    KX_FREE_POLY_VERTICES(&a);
}

// Consecutive arcs share their joint; an open polyline's last bulge has no end vertex.
TEST_F(KxPolyline, ArcJointsAndOpenEnd) {
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 0, .bulge = 1},
                                  {.x = 10, .y = 0, .bulge = 1},
                                  {.x = 20, .y = 0, .bulge = 1}}));
    KX_POLY_VERTEX_ARRAY a = Collect(pl);
    EXPECT_EQ(a.count, 25 + 24);
    KX_FREE_POLY_VERTICES(&a);
}

// Arcs of less than 2 degrees add nothing to the estimate yet expand to a chord each: the array
// grows, and the polyline is drawn whole.
TEST_F(KxPolyline, EstimateThatFallsShort) {
    std::vector<V> vs;
    for (int i = 0; i < 50; ++i) vs.push_back({.x = i * 0.5, .y = 1, .bulge = 0.001});
    KX_POLYLINE_ENT* d = KX_CREATE_POLYLINE_ENT();
    d->vertices = LL_CREATE_LIST();
    for (const V& v : vs) {
        KX_VERTEX_ENT* vd = KX_CREATE_VERTEX_ENT();
        vd->point = {v.x, v.y, 0};
        vd->bulge = v.bulge;
        LL_ADD_LIST_ITEM(d->vertices, LL_TAIL, Entity(KX_VERTEX, vd), KX_VERTEX);
    }
    KX_ENTITY* pl = Add(Entity(KX_POLYLINE, d, 7));
    int16 wide;
    EXPECT_EQ(Estimate(pl, &wide), 0);
    KX_POLY_VERTEX_ARRAY a = Collect(pl);
    EXPECT_EQ(a.count, 50);  // two points for the first arc, one more for each next
    KX_FREE_POLY_VERTICES(&a);
    KX_DRAW_ENTITY(s_, pl);
    EXPECT_EQ(Lines().size(), 49u);
    EXPECT_EQ(Lines().front().x1, 0);
    EXPECT_EQ(Lines().back().x2, 245);
}

TEST_F(KxPolyline, TaperedAndEvenArcWidths) {
    KX_ENTITY* taper =
        Add(Polyline({{.x = 0, .y = 0, .bulge = 1, .sw = 1, .ew = 3}, {.x = 10, .y = 0}}));
    int16 wide = 0;
    Estimate(taper, &wide);
    EXPECT_EQ(wide, 1);
    KX_POLY_VERTEX_ARRAY a = Collect(taper);
    ASSERT_EQ(a.count, 26);
    EXPECT_NEAR(a.items[0].startWidth, 1, 1e-9);
    EXPECT_NEAR(a.items[24].startWidth, 3, 1e-9);
    EXPECT_EQ(a.items[24].endWidth, 0);
    for (int k = 0; k < 24; ++k) {
        EXPECT_GT(a.items[k + 1].startWidth, a.items[k].startWidth) << k;
        EXPECT_EQ(a.items[k].endWidth, a.items[k + 1].startWidth) << k;
    }
    KX_FREE_POLY_VERTICES(&a);
    KX_ENTITY* even =
        Add(Polyline({{.x = 0, .y = 0, .bulge = 1, .sw = 2, .ew = 2}, {.x = 10, .y = 0}}));
    a = Collect(even);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(a.items[k].startWidth, 2) << k;
        EXPECT_EQ(a.items[k].endWidth, 2) << k;
    }
    KX_FREE_POLY_VERTICES(&a);
}

// Start width 2 and end width 4 on (0, 10)-(10, 10): the open start stands across the
// segment at half the start width, the end across it at half the end width.
TEST_F(KxPolyline, WideOpenSegmentIsOneQuad) {
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 10, .sw = 2, .ew = 4}, {.x = 10, .y = 10}}));
    s_->fillFlag = 1;
    KX_DRAW_ENTITY(s_, pl);
    EXPECT_EQ(Polygons(),
              (std::vector<std::vector<gdi::POINT>>{{{0, 370}, {100, 360}, {100, 400}, {0, 390}}}));
}

TEST_F(KxPolyline, WideCorners) {
    s_->fillFlag = 1;
    // Collinear: the corners at the middle come from the incoming segment alone.
    KX_DRAW_ENTITY(s_, Add(Polyline({{.x = 0, .y = 10, .sw = 2, .ew = 2},
                                     {.x = 10, .y = 10, .sw = 2, .ew = 2},
                                     {.x = 20, .y = 10}})));
    EXPECT_EQ(Polygons(), (std::vector<std::vector<gdi::POINT>>{
                              {{0, 370}, {100, 370}, {100, 390}, {0, 390}},
                              {{100, 370}, {200, 370}, {200, 390}, {100, 390}}}));
    dc_.Clear();
    // A right angle: the offset lines meet at (9, 11) and (11, 9).
    KX_DRAW_ENTITY(s_, Add(Polyline({{.x = 0, .y = 10, .sw = 2, .ew = 2},
                                     {.x = 10, .y = 10, .sw = 2, .ew = 2},
                                     {.x = 10, .y = 20}})));
    EXPECT_EQ(Polygons(), (std::vector<std::vector<gdi::POINT>>{
                              {{0, 370}, {90, 370}, {110, 390}, {0, 390}},
                              {{90, 370}, {90, 280}, {110, 280}, {110, 390}}}));
    dc_.Clear();
    // A closed square: four quads, each corner mitred.
    KX_DRAW_ENTITY(s_, Add(Polyline({{.x = 0, .y = 0, .sw = 2, .ew = 2},
                                     {.x = 10, .y = 0, .sw = 2, .ew = 2},
                                     {.x = 10, .y = 10, .sw = 2, .ew = 2},
                                     {.x = 0, .y = 10, .sw = 2, .ew = 2}},
                                    1)));
    const auto polys = Polygons();
    ASSERT_EQ(polys.size(), 4u);
    EXPECT_EQ(polys[0], (std::vector<gdi::POINT>{{10, 470}, {90, 470}, {110, 490}, {-10, 490}}));
}

// A segment without width at either end, in a wide polyline, is a plain line; the corners at a
// vertex come from the segment arriving there.
TEST_F(KxPolyline, ZeroWidthSegmentOfAWidePolyline) {
    KX_DRAW_ENTITY(
        s_, Add(Polyline(
                {{.x = 0, .y = 10}, {.x = 10, .y = 10, .sw = 2, .ew = 2}, {.x = 20, .y = 10}})));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);  // one line and the outline of (10, 10), (20, 11), (20, 9)
    EXPECT_EQ(lines.front(), (DevLine{0, 380, 100, 380, test::kWhite}));
    EXPECT_EQ(lines[1], (DevLine{100, 380, 200, 370, test::kWhite}));
}

TEST_F(KxPolyline, Extrusion) {
    KX_ENTITY* plain = Add(Polyline({{.x = 3, .y = 4}, {.x = 5, .y = 4}}));
    plain->extrusion = {0, 0, 1};
    KX_DRAW_ENTITY(s_, plain);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{30, 440, 50, 440, test::kWhite}}));
    dc_.Clear();
    // Extrusion (0, 1, 0): (x, y, 0) is world (-x, 0, y).
    KX_ENTITY* turned = Add(Polyline({{.x = 3, .y = 4}, {.x = 5, .y = 4}}));
    turned->extrusion = {0, 1, 0};
    KX_DRAW_ENTITY(s_, turned);
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{-30, 480, -50, 480, test::kWhite}}));
}

// Vertices (m, n) of a 2 x 3 mesh at (10 n, 10 m).
TEST_F(KxPolyline, MeshLineCounts) {
    auto mesh = [&](int16 flags, int16 m, int16 n, int count) {
        std::vector<V> vs;
        for (int i = 0; i < count; ++i) vs.push_back({.x = 10.0 * (i % 3), .y = 10.0 * (i / 3)});
        KX_ENTITY* pl = Polyline({}, static_cast<int16>(flags | KX_PLINE_MESH), m, n);
        auto* d = static_cast<KX_POLYLINE_ENT*>(pl->data);
        for (const V& v : vs) {
            KX_VERTEX_ENT* vd = KX_CREATE_VERTEX_ENT();
            vd->point = {v.x, v.y, 0};
            LL_ADD_LIST_ITEM(d->vertices, LL_TAIL, Entity(KX_VERTEX, vd, 3), KX_VERTEX);
        }
        dc_.Clear();
        KX_DRAW_ENTITY(s_, Add(pl));
        return Lines();
    };
    auto lines = mesh(0, 2, 3, 6);
    ASSERT_EQ(lines.size(), 7u);                                   // 3 along M, 4 along N
    EXPECT_EQ(lines[0], (DevLine{0, 480, 0, 380, test::kGreen}));  // item 0 to item 3
    EXPECT_EQ(mesh(KX_PLINE_CLOSED | KX_PLINE_CLOSED_N, 2, 3, 6).size(), 12u);
    // Fewer vertices than M x N: nothing is read beyond the list, nothing drawn.
    EXPECT_TRUE(mesh(0, 3, 3, 5).empty());
    EXPECT_TRUE(mesh(0, 0, 3, 6).empty());
}

TEST_F(KxPolyline, PolyfaceFaces) {
    auto face = [](int16 a, int16 b, int16 c, int16 d) {
        V v{.x = 0, .y = 0, .flags = 128};
        v.index[0] = a, v.index[1] = b, v.index[2] = c, v.index[3] = d;
        return v;
    };
    const V corners[4] = {{.x = 0, .y = 0, .flags = 192},
                          {.x = 10, .y = 0, .flags = 192},
                          {.x = 10, .y = 10, .flags = 192},
                          {.x = 0, .y = 10, .flags = 192}};
    auto draw = [&](V f) {
        dc_.Clear();
        KX_DRAW_ENTITY(s_, Add(Polyline({corners[0], corners[1], corners[2], corners[3], f},
                                        KX_PLINE_POLYFACE)));
        return Lines();
    };
    EXPECT_EQ(draw(face(1, 2, 3, 0)), (std::vector<DevLine>{{0, 480, 100, 480, test::kWhite},
                                                            {100, 480, 100, 380, test::kWhite},
                                                            {100, 380, 0, 480, test::kWhite}}));
    // Index -2 hides the two edges at the second corner.
    EXPECT_EQ(draw(face(1, -2, 3, 4)), (std::vector<DevLine>{{100, 380, 0, 380, test::kWhite},
                                                             {0, 380, 0, 480, test::kWhite}}));
    // A corner beyond the list: the face is refused, nothing read past the vertices.
    EXPECT_TRUE(draw(face(1, 2, 9, 0)).empty());
    EXPECT_TRUE(draw(face(1, 2, -300, 4)).empty());
}

TEST_F(KxPolyline, ResultsAndFrozenLayer) {
    Layer("ICE", 7, 1);
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 0}, {.x = 10, .y = 0}}));
    kxstr::Store(&pl->layer, "ICE");
    EXPECT_EQ(KX_DRAW_POLYLINE_ENTITY(s_, pl), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(KX_DRAW_POLYLINE_ENTITY(nullptr, pl), 3);
    EXPECT_EQ(KX_DRAW_POLYLINE_ENTITY(s_, nullptr), 3);
    EXPECT_EQ(KX_DRAW_POLYLINE_ENTITY(s_, Add(Entity(KX_POLYLINE, nullptr))), 2);
    // An empty vertex list draws nothing.
    EXPECT_EQ(KX_DRAW_POLYLINE_ENTITY(s_, Add(Polyline({}))), 0);
    EXPECT_TRUE(dc_.Primitives().empty());
}

TEST_F(KxPolyline, RefusedArrayIsReported) {
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 0}, {.x = 10, .y = 0}}));
    kxalloc::FailAllocation(1);
    EXPECT_EQ(KX_DRAW_ENTITY(s_, pl), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(Messages().find("NOMEMORY out of memory"), std::string::npos);
    EXPECT_NE(Messages().find("kx_draw_polyline_2d"), std::string::npos);
}

// A spline-fit polyline is drawn through its fitted vertices, not its frame.
TEST_F(KxPolyline, SplineFrameIsLeftOut) {
    KX_DRAW_ENTITY(s_, Add(Polyline({{.x = 0, .y = 0, .flags = 16},
                                     {.x = 0, .y = 0, .flags = 8},
                                     {.x = 30, .y = 40, .flags = 16},
                                     {.x = 10, .y = 0, .flags = 8},
                                     {.x = 10, .y = 0, .flags = 16}},
                                    KX_PLINE_SPLINE)));
    EXPECT_EQ(Lines(), (std::vector<DevLine>{{0, 480, 100, 480, test::kWhite}}));
}

// In two viewports a dashed polyline is drawn once in each, not once per viewport in each.
TEST_F(KxPolyline, DashedPolylineInTwoViewports) {
    SplitViewports();
    Linetype("T", {2, -1});
    KX_ENTITY* pl = Add(Polyline({{.x = 0, .y = 10}, {.x = 10, .y = 10}}));
    kxstr::Store(&pl->linetype, "T");
    KX_DRAW_ENTITY(s_, pl);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 16u);  // eight dashes in each viewport
    EXPECT_EQ(lines[0], (DevLine{0, 380, 8, 380, test::kWhite}));
    EXPECT_EQ(lines[8], (DevLine{320, 380, 328, 380, test::kWhite}));
}

}  // namespace
}  // namespace vek
