// The perspective view: its rotation steps and their limits as plain arithmetic, and the
// program's view driven offscreen — New View > Perspective, the Rotate commands and keys,
// Page Up and Down, the greyed pans, a zoom rectangle released over a receiver, and a
// click that makes the selected object the centre of the next zoom.
#include "views/persview.h"

#include <QMouseEvent>
#include <QtTest/QTest>
#include <cmath>

#include "viewfixture.h"

namespace vek::test {
namespace {

constexpr double kInitialPolar = 54.735610317245346;  // acos(1 / sqrt 3), in degrees

// From (1, -1, 1) the azimuth is taken as the conversion gives it, negative.
TEST(PerspectiveAngles, InitialDirection) {
    const FViewAngles a = AnglesOfDirection({1, -1, 1});
    EXPECT_NEAR(a.azimuth, -45.0, 1e-9);
    EXPECT_NEAR(a.polar, kInitialPolar, 1e-9);
}

TEST(PerspectiveAngles, StepsWrapAndStopAtThePoles) {
    const struct {
        double azimuth, polar;
        int azimuthSteps, polarSteps;
        bool taken;
        double azimuthAfter, polarAfter;
    } cases[] = {
        {-45, kInitialPolar, 1, 0, true, 320, kInitialPolar},   // -40 wrapped
        {-45, kInitialPolar, -1, 0, true, 310, kInitialPolar},  // -50 wrapped
        {355, 90, 1, 0, true, 360, 90},                         // 360 itself stays
        {360, 90, 1, 0, true, 5, 90},
        {0, 90, -1, 0, true, 355, 90},
        {10, 5, 0, -1, true, 10, 0},      // exactly 0 is accepted
        {10, 175, 0, 1, true, 10, 180},   // exactly 180 too
        {10, 0, 0, -1, false, 10, 0},     // below 0: refused, nothing changes
        {10, 180, 0, 1, false, 10, 180},  // above 180
    };
    for (const auto& c : cases) {
        FViewAngles a{c.polar, c.azimuth};
        EXPECT_EQ(RotateViewAngles(a, c.azimuthSteps, c.polarSteps), c.taken) << c.azimuth;
        EXPECT_NEAR(a.azimuth, c.azimuthAfter, 1e-9) << c.azimuth << " " << c.polar;
        EXPECT_NEAR(a.polar, c.polarAfter, 1e-9) << c.azimuth << " " << c.polar;
    }
}

// Down can be taken ten times from the initial direction, up twenty-five times.
TEST(PerspectiveAngles, HowFarTheViewTurnsUpAndDown) {
    for (const int step : {-1, 1}) {
        FViewAngles a = AnglesOfDirection({1, -1, 1});
        int taken = 0;
        while (RotateViewAngles(a, 0, step)) ++taken;
        EXPECT_EQ(taken, step < 0 ? 10 : 25);
        EXPECT_NEAR(a.polar, step < 0 ? 4.7356103 : 179.7356103, 1e-6);
    }
}

TEST(PerspectiveAngles, DirectionKeepsItsLength) {
    KX_PNT_3D d{1, -1, 1};
    ASSERT_TRUE(DirectionFromAngles({90, 90}, d));
    EXPECT_NEAR(d.x, 0, 1e-9);
    EXPECT_NEAR(d.y, std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(d.z, 0, 1e-9);
    // The negative azimuth of the set-up is refused and the direction stays what it was.
    KX_PNT_3D same{1, -1, 1};
    EXPECT_FALSE(DirectionFromAngles({kInitialPolar, -45}, same));
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.y, -1);
    EXPECT_EQ(same.z, 1);
}

class PerspectiveViewTest : public TimedViews {
protected:
    FPerspectiveView* Open(const SampleStudy& study) {
        OpenRun(WriteRun("persp", study));
        EXPECT_TRUE(app_->IsCommandEnabled(kCmNewPerspectiveView));
        EXPECT_TRUE(app_->RouteCommand(kCmNewPerspectiveView));
        QApplication::processEvents();
        auto* view = FindView<FPerspectiveView>();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->GetHandle()->resize(800, 500);
        view->GetHandle()->setFocus();
        QApplication::processEvents();
        Grab(view);
        boxes_->Clear();
        return view;
    }
    static QImage Grab(FPerspectiveView* view) {
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    static QPoint At(FKXCADWindow* view, double x, double y, double z = 0) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(view->WorldToDevice({x, y, z}, dx, dy));
        return {dx, dy};
    }
    static void Mouse(FKXCADWindow* view, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      {});
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    static void Key(FKXCADWindow* view, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(view->GetHandle(), key, mods);
    }
    static double Width(FKXCADWindow* v) { return v->GetUpperCorner().x - v->GetLowerCorner().x; }
    static double Height(FKXCADWindow* v) { return v->GetUpperCorner().y - v->GetLowerCorner().y; }
};

TEST_F(PerspectiveViewTest, NewViewShowsTheRunWithTheAttitudeIndicator) {
    FPerspectiveView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetViewName(), "Perspective View");
    EXPECT_EQ(view->GetViewKind(), 58);
    EXPECT_NEAR(view->GetAzimuth(), -45.0, 1e-9);
    EXPECT_NEAR(view->GetPolarAngle(), kInitialPolar, 1e-9);
    EXPECT_TRUE(view->GetDisplayState().AttitudeShown());
    EXPECT_TRUE(view->GetDisplayState().BarriersShown());
    // The plan and this view draw the same entities.
    FPlanView* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(&view->GetDrawingData()->Entities(), &plan->GetDrawingData()->Entities());
    // The wall (red) shows; black lines of the highway and the axes too.
    const QImage picture = Grab(view);
    int red = 0, black = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) {
            red += IsRed(picture.pixel(x, y));
            black += IsBlack(picture.pixel(x, y));
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(black, 200);
    Save(picture, "perspective_view.png");
    // A second New View makes a second perspective.
    EXPECT_TRUE(app_->RouteCommand(kCmNewPerspectiveView));
    int count = 0;
    for (TView* v : Doc()->Views()) count += dynamic_cast<FPerspectiveView*>(v) != nullptr;
    EXPECT_EQ(count, 2);
}

TEST_F(PerspectiveViewTest, RotateCommandsKeysAndTheirLimits) {
    FPerspectiveView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    for (const uint32 id : {kCmPanLeft, kCmPanRight, kCmPanUp, kCmPanDown})
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id;
    for (const uint32 id :
         {kCmRotateClockwise, kCmRotateCounterClockwise, kCmRotateUp, kCmRotateDown})
        EXPECT_TRUE(app_->IsCommandEnabled(id)) << id;

    const QImage before = Grab(view);
    EXPECT_TRUE(app_->RouteCommand(kCmRotateClockwise));
    EXPECT_NEAR(view->GetAzimuth(), 320.0, 1e-9);
    // The picture turned with the view.
    EXPECT_NE(Grab(view), before);
    Key(view, Qt::Key_Right, Qt::ControlModifier);  // counter-clockwise
    Key(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(view->GetAzimuth(), 310.0, 1e-9);
    Key(view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(view->GetAzimuth(), 315.0, 1e-9);

    // Down ten times, the eleventh beeps and changes nothing.
    for (int i = 0; i < 10; ++i) Key(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NEAR(view->GetPolarAngle(), 4.7356103, 1e-6);
    EXPECT_EQ(ui_->beeps, 0);
    EXPECT_TRUE(app_->RouteCommand(kCmRotateDown));
    EXPECT_EQ(ui_->beeps, 1);
    EXPECT_NEAR(view->GetPolarAngle(), 4.7356103, 1e-6);
    for (int i = 0; i < 35; ++i) app_->RouteCommand(kCmRotateUp);
    EXPECT_NEAR(view->GetPolarAngle(), 179.7356103, 1e-6);
    EXPECT_EQ(ui_->beeps, 1);
    app_->RouteCommand(kCmRotateUp);
    EXPECT_EQ(ui_->beeps, 2);

    // The arrow keys without Ctrl pan nothing.
    const FKXPoint lower = view->GetLowerCorner(), upper = view->GetUpperCorner();
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) Key(view, k);
    EXPECT_EQ(view->GetLowerCorner().x, lower.x);
    EXPECT_EQ(view->GetUpperCorner().y, upper.y);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// The wheel and the middle button as in the plan view, tilted and turned.
TEST_F(PerspectiveViewTest, WheelZoomsAboutThePointerAndTheMiddleButtonDragsTheDrawing) {
    FPerspectiveView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    ExpectWheelAndDragFollowThePointer(view, 0.1);
    Key(view, Qt::Key_Left, Qt::ControlModifier);
    Key(view, Qt::Key_Up, Qt::ControlModifier);
    ExpectWheelAndDragFollowThePointer(view, 0.1);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(PerspectiveViewTest, PageUpAndDownZoomAboutTheCentre) {
    FPerspectiveView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const double w = Width(view), h = Height(view);
    const double cx = (view->GetLowerCorner().x + view->GetUpperCorner().x) / 2;
    Key(view, Qt::Key_PageUp);
    EXPECT_NEAR(Width(view), w * 3 / 5, w * 1e-5);
    EXPECT_NEAR(Height(view), h * 3 / 5, h * 1e-5);
    EXPECT_NEAR((view->GetLowerCorner().x + view->GetUpperCorner().x) / 2, cx, w * 1e-5);
    Key(view, Qt::Key_PageDown);
    EXPECT_NEAR(Width(view), w * 3 / 5 * 7 / 5, w * 1e-5);
}

// A click selects the receiver and makes it the centre of the next zoom.
TEST_F(PerspectiveViewTest, ClickedObjectCentresTheNextZoom) {
    FPerspectiveView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const QPoint r1 = At(view, 1000, 100, 0);
    Mouse(view, QEvent::MouseButtonPress, r1, Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, r1, Qt::LeftButton, Qt::NoButton);
    clock_->Advance(300);
    ASSERT_FALSE(view->GetSelection().empty());
    EXPECT_EQ(view->GetSelection().front()->GetEntityType(), kEntityReceiver);
    EXPECT_NEAR((view->GetLowerCorner().x + view->GetUpperCorner().x) / 2, 1000, 1e-2);
    EXPECT_NEAR((view->GetLowerCorner().y + view->GetUpperCorner().y) / 2, 100, 1e-2);
    // The attitude indicator stands at the receiver now.
    const KX_INSERT_ENT* attitude = view->GetDrawingData()->GetAttitudeInsert();
    ASSERT_NE(attitude, nullptr);
    EXPECT_EQ(attitude->insertion.x, 1000);
    EXPECT_EQ(attitude->insertion.y, 100);
}

TEST_F(PerspectiveViewTest, ZoomRectangleOverAReceiverRecentresOnIt) {
    FPerspectiveView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const QPoint r2 = At(view, 1000, 200, 0);
    // A band whose centre lies on the receiver R2, but off-centre about it.
    const QPoint press = r2 + QPoint(-30, -20), release = r2 + QPoint(40, 20);
    FKXPoint a, b;
    ASSERT_TRUE(view->DeviceToWorld(press.x(), press.y(), a));
    ASSERT_TRUE(view->DeviceToWorld(release.x(), release.y(), b));
    const double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
    ASSERT_TRUE(app_->RouteCommand(kCmZoomIn));
    Mouse(view, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_NEAR(Width(view), w, w * 1e-4);
    EXPECT_NEAR(Height(view), h, h * 1e-4);
    EXPECT_NEAR((view->GetLowerCorner().x + view->GetUpperCorner().x) / 2, 1000, 1e-2);
    EXPECT_NEAR((view->GetLowerCorner().y + view->GetUpperCorner().y) / 2, 200, 1e-2);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    Save(Grab(view), "perspective_zoomed.png");

    // Over empty space the dragged rectangle itself is shown.
    const QPoint p = At(view, 1300, 150, 0), q = p + QPoint(60, 40);
    ASSERT_TRUE(view->DeviceToWorld(p.x(), p.y(), a));
    ASSERT_TRUE(view->DeviceToWorld(q.x(), q.y(), b));
    ASSERT_TRUE(app_->RouteCommand(kCmZoomIn));
    Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, q, Qt::NoButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, q, Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(view->GetLowerCorner().x, std::min(a.x, b.x), 1e-2);
    EXPECT_NEAR(view->GetUpperCorner().y, std::max(a.y, b.y), 1e-2);

    // A flat band zooms nothing.
    const FKXPoint lower = view->GetLowerCorner();
    ASSERT_TRUE(app_->RouteCommand(kCmZoomIn));
    Mouse(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, p + QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, p + QPoint(50, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->GetLowerCorner().x, lower.x);
    // The next move ends the drag.
    Mouse(view, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
}

}  // namespace
}  // namespace vek::test
