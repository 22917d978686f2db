// Graphics set-up and viewports: device rectangles, the view matrix and projection, zoom,
// the nearest-pixel rule, the vertical device factor, screen set-up, saved view parameters and
// the inverse mapping.
#include "kxdraw/kxgraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "drawfixture.h"

namespace vek {
namespace {

using test::DrawFixture;

class KxGraph : public DrawFixture {
protected:
    KX_VPORT_TBL* V() { return area_->vportSlots[0]; }
    gdi::POINT Device(double x, double y, double z = 0) {
        const KX_PNT_3D v = KX_WORLD_TO_VPORT(s_, V(), {x, y, z});
        return {KX_GET_VPORT_X(s_, v.x), KX_GET_VPORT_Y(s_, v.y)};
    }
};

TEST_F(KxGraph, FullClientViewportCoversTheDevice) {
    const KX_VPORT_STATE& st = V()->state;
    EXPECT_EQ(st.left, 0);
    EXPECT_EQ(st.top, 0);
    EXPECT_EQ(st.right, 640);
    EXPECT_EQ(st.bottom, 480);
    EXPECT_EQ(st.width, 640);
    EXPECT_EQ(st.height, 480);
    EXPECT_EQ(s_->deviceWidth, 640);
    EXPECT_EQ(s_->deviceHeight, 480);
    // The lower right quarter: x from 0.5 to 1, y (upwards) from 0 to 0.5.
    KX_SET_VPORT_BDRY(0.5, 0, 1, 0.5, V());
    KX_RESET_VPORT(s_, 0);
    EXPECT_EQ(st.left, 320);
    EXPECT_EQ(st.top, 240);
    EXPECT_EQ(st.right, 640);
    EXPECT_EQ(st.bottom, 480);
}

// Zoom (0, 0)-(100, 50) on 640 x 480 looking straight down: the projected window is 1e-4 by
// 5e-5, x scale 640 / 1e-4 = 6.4e6, y scale 480 / 5e-5 = 9.6e6, scale the smaller; the centre
// (50, 25) lands on (320, 240) for any target, and the corners on (0, 400) and (640, 80).
TEST_F(KxGraph, ZoomShowsTheWholeRectangleWhateverTheTarget) {
    const KX_PNT_3D targets[] = {{0, 0, 0}, {30, -7, 0}, {1000, 2000, 5}};
    for (const KX_PNT_3D& t : targets) {
        KX_SET_VPORT_VIEW(0, 0, 1, t.x, t.y, t.z, 50, V());
        const KX_RECT_2D r{0, 0, 100, 50};
        EXPECT_EQ(KX_ZOOM_VPORT(s_, 0, &r), 0);  // slot 0 answers its number, 0
        KX_RESET_VPORT(s_, 0);
        const KX_VPORT_STATE& st = V()->state;
        EXPECT_NEAR(std::fabs(st.cornerB.x - st.cornerA.x), 100 / 1e6, 1e-12);
        EXPECT_NEAR(std::fabs(st.cornerB.y - st.cornerA.y), 50 / 1e6, 1e-12);
        EXPECT_NEAR(st.xScale, 6.4e6, 1);
        EXPECT_NEAR(st.yScale, 9.6e6, 1);
        EXPECT_EQ(st.scale, st.xScale);
        EXPECT_EQ(Device(50, 25), (gdi::POINT{320, 240})) << t.x;
        EXPECT_EQ(Device(0, 0), (gdi::POINT{0, 400})) << t.x;
        EXPECT_EQ(Device(100, 50), (gdi::POINT{640, 80})) << t.x;
        EXPECT_EQ(V()->target.z, t.z);  // put back after the matrix was built
    }
    s_->singleViewport = 3;
    const KX_RECT_2D r{0, 0, 10, 10};
    KX_ZOOM_VPORT(s_, 0, &r);
    EXPECT_EQ(s_->singleViewport, -1);
    EXPECT_EQ(KX_ZOOM_VPORT(s_, 5, &r), 0);  // an empty slot
    EXPECT_EQ(KX_ZOOM_VPORT(nullptr, 0, &r), 0);
}

// A fraction rounds up only beyond one half; a negative coordinate keeps its integer part.
// Device y counts down from the bottom: 480 - r.
TEST_F(KxGraph, NearestPixelRule) {
    const struct {
        double v;
        int x, y;
    } cases[] = {{10.5, 10, 470}, {10.6, 11, 469},      {10.4, 10, 470},
                 {-2.7, -2, 482}, {0.50000001, 0, 480}, {7.0, 7, 473}};
    for (const auto& c : cases) {
        EXPECT_EQ(KX_GET_VPORT_X(s_, c.v), c.x) << c.v;
        EXPECT_EQ(KX_GET_VPORT_Y(s_, c.v), c.y) << c.v;
    }
    // Truncation instead: 10.6 gives 10 and 480 - 10.6 = 469.4 gives 469.
    EXPECT_EQ(KX_GET_SCREEN_X(s_, 10.6), 10);
    EXPECT_EQ(KX_GET_SCREEN_Y(s_, 10.6), 469);
    EXPECT_EQ(KX_GET_VPORT_X(nullptr, 5), 0);
}

// Every device y is scaled when the factor is not 1: (480 - 10) x 0.75 = 352.5 gives 352, and
// by truncation 469 x 0.75 = 351.75 gives 351.
TEST_F(KxGraph, VerticalDeviceFactor) {
    const struct {
        int16 type;
        double factor;
    } types[] = {{0, 1.0},   {1, 0.4167}, {2, 0.4167}, {3, 1.0},   {4, 0.45},
                 {5, 0.775}, {6, 0.45},   {7, 0.775},  {8, 0.775}, {9, 0.75},
                 {10, 0.45}, {11, 0.775}, {12, 1.0},   {13, 1.0}};
    for (const auto& t : types) {
        s_->graphicsOn = 0;
        KX_INIT_GRAPHICS(s_, t.type);
        EXPECT_EQ(s_->verticalFactor, t.factor) << t.type;
    }
    // Graphics already on: nothing changes.
    KX_INIT_GRAPHICS(s_, 9);
    EXPECT_EQ(s_->verticalFactor, 1.0);
    s_->verticalFactor = 0.75;
    EXPECT_EQ(KX_GET_VPORT_Y(s_, 10.5), 352);
    EXPECT_EQ(KX_GET_SCREEN_Y(s_, 10.5), 351);
}

TEST_F(KxGraph, ViewDirections) {
    // (0, 0, 1): x to the right and y up.
    EXPECT_EQ(Device(10, 10), (gdi::POINT{100, 380}));
    EXPECT_EQ(Device(20, 10), (gdi::POINT{200, 380}));
    EXPECT_EQ(Device(10, 20), (gdi::POINT{100, 280}));
    // (1, 0, 0), theta 0, phi pi/2: rows (0, -cos phi, -1), (1, 0, 0), (0, 1, -cos phi),
    // (0, 0, 1e6); world y runs to the right and z up.
    KX_SET_VPORT_VIEW(1, 0, 0, 0, 0, 0, 50, V());
    V()->centre = {0, 0};
    KX_RESET_VPORT(s_, 0);
    const KX_MATRIX_3D& m = V()->state.viewMatrix;
    const double expected[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1e6}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-9) << r << c;
    // The window box is seen edge on; its width (world y) sets the scale.
    const gdi::POINT o = Device(0, 0, 0), right = Device(0, 10, 0), up = Device(0, 0, 10);
    EXPECT_EQ(o, (gdi::POINT{320, 240}));
    EXPECT_GT(right.x, o.x);
    EXPECT_EQ(right.y, o.y);
    EXPECT_LT(up.y, o.y);
    EXPECT_EQ(up.x, o.x);
    EXPECT_EQ(Device(25, 0, 0), o);  // along the view axis
}

// A twist of 90 degrees turns the drawing by 90 degrees: (10, 0) right of the centre goes above.
TEST_F(KxGraph, ViewTwist) {
    V()->centre = {0, 0};
    KX_RESET_VPORT(s_, 0);
    EXPECT_EQ(Device(0, 0), (gdi::POINT{320, 240}));
    EXPECT_EQ(Device(10, 0), (gdi::POINT{420, 240}));
    V()->twist = 90;
    KX_RESET_VPORT(s_, 0);
    EXPECT_EQ(Device(10, 0), (gdi::POINT{320, 140}));
    EXPECT_EQ(Device(0, 10), (gdi::POINT{220, 240}));
}

TEST_F(KxGraph, RectangularToSpherical) {
    const struct {
        KX_PNT_3D p;
        double rho, theta, phi;
    } cases[] = {
        {{0, 0, 0}, 0, 0, 0},
        {{3, 4, 0}, 5, std::atan2(4.0, 3.0), KX_HALF_PI},
        {{-2, 0, 0}, 2, KX_PI, KX_HALF_PI},
        {{0, -3, 0}, 3, KX_THREE_HALF_PI, KX_HALF_PI},
        {{0, 0, 2}, 2, 0, 0},
        {{0, 0, -2}, 2, 0, KX_PI},
        {{1, 1, 1}, std::sqrt(3.0), std::atan2(1.0, 1.0), std::acos(1 / std::sqrt(3.0))},
        // x not above the tolerance: a whole turn is added to atan2.
        {{-1, 1, 1},
         std::sqrt(3.0),
         std::atan2(1.0, -1.0) + KX_TWO_PI,
         std::acos(1 / std::sqrt(3.0))},
        {{0, 2, 2}, std::sqrt(8.0), KX_HALF_PI, std::acos(2 / std::sqrt(8.0))},
    };
    for (const auto& c : cases) {
        KX_SPHER_PNT s;
        KX_RECTTOSPHER(&c.p, &s);
        EXPECT_NEAR(s.rho, c.rho, 1e-12) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_NEAR(s.theta, c.theta, 1e-12) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_NEAR(s.phi, c.phi, 1e-12) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

TEST_F(KxGraph, ScreenSetUpInitialisesTheViewportsOnce) {
    s_->deviceRect[2] = 640;
    s_->deviceRect[3] = 480;
    EXPECT_EQ(KX_SET_UP_SCREEN(area_), 1);
    // The screen's rectangle, then the one viewport cleared.
    EXPECT_EQ(dc_.OfKind(gdi::TRecordedPrimitive::Kind::Rectangle).size(), 2u);
    // Limits (0, 0)-(12, 9) became the view of slot 0: 640 / 12 = 53.3 against 480 / 9.
    EXPECT_EQ(V()->height, 9);
    EXPECT_EQ(s_->worldXScale, 640.0 / 12);
    dc_.Clear();
    EXPECT_EQ(KX_SET_UP_SCREEN(area_), 1);
    EXPECT_TRUE(dc_.Primitives().empty());
}

// Only 16 viewports get slots; the records after them keep their status, and a record that is
// not on is switched off.
TEST_F(KxGraph, ScreenSetUpTakesAtMostSixteenViewports) {
    std::vector<KX_VPORT_TBL*> made;
    for (int i = 0; i < 17; ++i) {
        KX_VPORT_TBL* v = KX_CREATE_VPORT_TBL();
        v->status = i == 3 ? 2 : 1;
        LL_ADD_LIST_ITEM(area_->vports, LL_TAIL, v, KX_VPORT_TYPE);
        made.push_back(v);
    }
    KX_SET_UP_SCREEN(area_);
    EXPECT_EQ(area_->vportCount, 16);
    EXPECT_EQ(area_->vportSlots[0], area_->vports->head->data);  // the data area's own record first
    EXPECT_EQ(area_->vportSlots[1], made[0]);
    EXPECT_EQ(area_->vportSlots[3], made[2]);
    EXPECT_EQ(area_->vportSlots[4], made[4]);  // made[3] was skipped
    EXPECT_EQ(area_->vportSlots[15], made[15]);
    EXPECT_EQ(made[3]->status, 0);
    EXPECT_EQ(made[16]->status, 1);  // beyond the 16: untouched
}

TEST_F(KxGraph, SavedViewParametersRestoreTheMapping) {
    const KX_VPORT_STATE before = V()->state;
    KX_VIEW_PARAMS* p = SaveViewportParams(nullptr, V());
    ASSERT_NE(p, nullptr);
    RestoreViewportParams(p, V());
    EXPECT_EQ(std::memcmp(&before, &V()->state, sizeof(before)), 0);
    // Another zoom, then the saved mapping back: the same pixel again.
    const KX_RECT_2D r{10, 10, 20, 20};
    KX_ZOOM_VPORT(s_, 0, &r);
    KX_RESET_VPORT(s_, 0);
    EXPECT_NE(Device(30, 30), (gdi::POINT{300, 180}));
    KX_VIEW_PARAMS reused;
    EXPECT_EQ(SaveViewportParams(&reused, V()), &reused);
    RestoreViewportParams(p, V());
    EXPECT_EQ(Device(30, 30), (gdi::POINT{300, 180}));
    kxalloc::Free(p);
    kxalloc::FailAllocation(1);
    EXPECT_EQ(SaveViewportParams(nullptr, V()), nullptr);
}

TEST_F(KxGraph, DeviceToWorldInAPlanView) {
    const struct {
        double dx, dy, wx, wy;
    } cases[] = {{320, 240, 32, 24}, {100, 380, 10, 10}, {0, 480, 0, 0}, {645, -5, 64.5, 48.5}};
    for (const auto& c : cases) {
        double wx = 0, wy = 0;
        EXPECT_EQ(KX_GET_WORLD_PNT(s_, c.dx, c.dy, &wx, &wy), 0);
        EXPECT_NEAR(wx, c.wx, 1e-9);
        EXPECT_NEAR(wy, c.wy, 1e-9);
    }
    double wx, wy;
    EXPECT_EQ(KX_GET_WORLD_PNT(nullptr, 0, 0, &wx, &wy), 1);
    int32 rect[4];
    // Truncated: viewport (100.5, 100.5) gives x 100 and y trunc(480 - 100.5) = 379.
    const KX_PNT_3D a{10.05, 10.05, 0}, b{20.05, 30.05, 0};
    EXPECT_EQ(KX_GET_DEVICE_WINDOW(s_, V(), &a, &b, rect), 0);
    EXPECT_EQ(rect[0], 100);
    EXPECT_EQ(rect[1], 379);
    EXPECT_EQ(rect[2], 200);
    EXPECT_EQ(rect[3], 179);
}

// Selecting validates the client area and invalidates the viewport's rectangle without
// erasing; an empty slot is refused.
TEST_F(KxGraph, SelectingAViewport) {
    EXPECT_EQ(KX_SET_VIEWPORT(s_, 0), 1);
    EXPECT_EQ(window_.Validations(), 1);
    ASSERT_EQ(window_.Invalidations().size(), 1u);
    EXPECT_EQ(window_.Invalidations()[0].rect, (gdi::RECT{0, 0, 640, 480}));
    EXPECT_FALSE(window_.Invalidations()[0].erase);
    EXPECT_EQ(KX_SET_VIEWPORT(s_, 2), 0);
    EXPECT_EQ(KX_SET_VIEWPORT(s_, -1), 0);
    EXPECT_EQ(KX_SET_VIEWPORT(nullptr, 0), 0);
    EXPECT_EQ(s_->currentViewport, 0);
    EXPECT_EQ(window_.Validations(), 1);
    EXPECT_EQ(KX_CLEAR_VIEWPORT(s_, 2), 0);
    EXPECT_EQ(KX_CLEAR_VIEWPORT(s_, 0), 1);
    const auto rects = dc_.OfKind(gdi::TRecordedPrimitive::Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].brush, test::kBlack);  // background colour 0
}

TEST_F(KxGraph, ViewportAxisQuadrant) {
    const KX_PNT_2D p{5, 5};
    const struct {
        KX_PNT_2D q;
        int16 axis;
    } cases[] = {{{1, 1}, 2}, {{1, 9}, 1}, {{9, 1}, 3}, {{9, 9}, 0}, {{5, 5}, 2}};
    for (const auto& c : cases) EXPECT_EQ(KX_GET_VIEWPORT_AXIS(&p, &c.q), c.axis);
}

// Device coordinates are 32-bit: far points keep their pixel instead of wrapping at 16 bits,
// and an undefined coordinate is held at 0.
TEST_F(KxGraph, DeviceCoordinatesAreNotTruncatedToSixteenBits) {
    EXPECT_EQ(Device(5000, 0), (gdi::POINT{50000, 480}));
    EXPECT_EQ(Device(-4000.03, -7000.03), (gdi::POINT{-40000, 70480}));
    // A point at the eye's depth (z = 1e6 straight down) has no projection: it is put on the
    // view's centre line, viewport (0, 0), instead of at infinity.
    EXPECT_EQ(Device(10, 10, 1e6), (gdi::POINT{0, 480}));
    EXPECT_EQ(KX_GET_VPORT_X(s_, 1e30), 1073741824);
    EXPECT_EQ(KX_GET_VPORT_X(s_, std::nan("")), 0);
    KX_SET_VPORT_BDRY(0, 0, 100, 100, V());  // a viewport a hundred clients wide
    KX_RESET_VPORT(s_, 0);
    EXPECT_EQ(V()->state.right, 64000);
    EXPECT_EQ(V()->state.top, -47520);
}

TEST_F(KxGraph, WorldCoordinatesViewSlotZero) {
    s_->deviceRect[2] = 640;
    s_->deviceRect[3] = 480;
    EXPECT_EQ(KX_SET_WORLD_COORDINATES(s_, 0, 0, 128, 48), V());
    EXPECT_EQ(s_->worldXScale, 5);
    EXPECT_EQ(s_->worldYScale, 10);
    EXPECT_EQ(s_->worldScale, 5);
    EXPECT_EQ(V()->height, 48);
    EXPECT_EQ(V()->aspect, 128.0 / 48);
    EXPECT_EQ(V()->centre.x, 64);
    EXPECT_EQ(V()->centre.y, 24);
    EXPECT_EQ(KX_SET_WORLD_COORDINATES(nullptr, 0, 0, 1, 1), nullptr);
    // Extents and limits go to the header.
    const KX_PNT_3D lo{1, 2, 3}, hi{4, 5, 6};
    KX_SET_DWG_EXTENTS(s_, &lo, &hi);
    EXPECT_EQ(area_->header->EXTMAX.z, 6);
    const KX_PNT_2D l2{-1, -2}, h2{7, 8};
    KX_SET_DWG_LIMITS(s_, &l2, &h2);
    EXPECT_EQ(area_->header->LIMMIN.y, -2);
    EXPECT_EQ(area_->header->LIMMAX.x, 7);
}

TEST_F(KxGraph, GraphicsReturnGivesTheContextBack) {
    gdi::TDC* dc = window_.GetDC();
    s_->dc = dc;
    G_GRAPHICSRETURN(s_);
    EXPECT_EQ(s_->graphicsOn, 0);
    EXPECT_EQ(s_->dc, nullptr);
    EXPECT_EQ(window_.Releases(), 1);
    // Without a window the device's own size is the client area.
    s_->window = nullptr;
    s_->dc = &dc_;
    EXPECT_EQ(KX_GETMAXX(s_), 640);
    EXPECT_EQ(KX_GETMAXY(s_), 480);
}

}  // namespace
}  // namespace vek
