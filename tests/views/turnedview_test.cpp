// The plan view turned: device and world points go through one mapping both ways, so that
// the cursor's read-out, a receiver entered with a click, a Ctrl-drag and a zoom window land
// on the world point under the cursor whatever the turn.
#include <QMouseEvent>
#include <cmath>
#include <set>
#include <utility>

#include "app/zorbars.h"
#include "nobject/fobject.h"
#include "viewfixture.h"
#include "views/iobjview.h"

namespace vek::test {
namespace {

class TurnedView : public TimedViews {
protected:
    FPlanView* Open(const SampleStudy& study) {
        OpenRun(WriteRun("turned", study));
        FPlanView* view = FindView<FPlanView>();
        EXPECT_NE(view, nullptr);
        if (view) Picture(view);
        boxes_->Clear();
        return view;
    }
    // Turns the view on to the twist through the program's own command, 15 degrees a step,
    // and the rest (not every angle is a whole number of steps) through the window's turn.
    void TurnTo(FPlanView* view, double twist) {
        const double turn = twist - view->GetTwist();
        const int steps = static_cast<int>(turn / FKXCADWindow::kTurnStep);
        for (int i = 0; i < steps; ++i) EXPECT_TRUE(app_->RouteCommand(kCmRotateCounterClockwise));
        if (const double rest = turn - steps * FKXCADWindow::kTurnStep; rest != 0)
            view->TurnView(rest);
        QApplication::processEvents();
        EXPECT_NEAR(view->GetTwist(), twist, 1e-9);
    }
    // Feet one pixel shows.
    static double FeetPerPixel(FPlanView* view) {
        FKXPoint a, b;
        EXPECT_TRUE(view->DeviceToWorld(100, 100, a));
        EXPECT_TRUE(view->DeviceToWorld(200, 100, b));
        return std::hypot(b.x - a.x, b.y - a.y) / 100;
    }
    static void MouseEvent(FPlanView* view, QEvent::Type type, QPoint p, Qt::MouseButton button,
                           Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      mods);
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    // The first points of every receiver of the run.
    std::set<std::pair<float32, float32>> ReceiverPoints() {
        std::set<std::pair<float32, float32>> points;
        PtAllSet<FReceiver> all(Doc()->GetDatabase());
        for (long i = 0; i < all.GetNum(); ++i) {
            FReceiver* r = nullptr;
            EXPECT_EQ(all.Get(r, i, PtSTART), PtOK);
            if (!r) continue;
            FPoint* p = nullptr;
            if (r->GetPoints()->GetNum() > 0 && r->GetPoints()->Get(p, 0, PtSTART) == PtOK) {
                points.insert({p->x_.Value(), p->y_.Value()});
                p->Release();
            }
            r->Release();
        }
        return points;
    }
};

// The wheel and the middle button, in the plan view straight and turned.
TEST_F(TurnedView, WheelZoomsAboutThePointerAndTheMiddleButtonDragsTheDrawing) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    for (const double twist : {0.0, 30.0, 275.0}) {
        SCOPED_TRACE(twist);
        TurnTo(view, twist);
        ExpectWheelAndDragFollowThePointer(view);
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Device to world and back, and world to device and back, in a table of turns: each point
// comes home within a pixel, and the view still shows the drawing about the same centre.
TEST_F(TurnedView, DeviceAndWorldPointsGoRoundTripAtEveryTurn) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    FKXPoint centreBefore;
    ASSERT_TRUE(view->DeviceToWorld(400, 250, centreBefore));
    for (const double twist : {0.0, 30.0, 90.0, 180.0, 275.0}) {
        SCOPED_TRACE(twist);
        TurnTo(view, twist);
        const double pixel = FeetPerPixel(view);
        ASSERT_GT(pixel, 0.5);
        // Turning keeps the magnification and the middle of the window.
        FKXPoint centre;
        ASSERT_TRUE(view->DeviceToWorld(400, 250, centre));
        EXPECT_NEAR(centre.x, centreBefore.x, 2 * pixel);
        EXPECT_NEAR(centre.y, centreBefore.y, 2 * pixel);
        for (const QPoint d :
             {QPoint(0, 0), QPoint(799, 0), QPoint(13, 481), QPoint(400, 250), QPoint(650, 120)}) {
            FKXPoint w;
            ASSERT_TRUE(view->DeviceToWorld(d.x(), d.y(), w));
            int32 x = 0, y = 0;
            ASSERT_TRUE(view->WorldToDevice({w.x, w.y, 0}, x, y));
            EXPECT_LE(std::abs(x - d.x()), 1) << d.x() << "," << d.y();
            EXPECT_LE(std::abs(y - d.y()), 1) << d.x() << "," << d.y();
        }
        // The highway's ends and the wall's corner.
        for (const auto& [wx, wy] : {std::pair{2000.0, 0.0}, {0.0, 0.0}, {1000.0, 60.0}}) {
            int32 x = 0, y = 0;
            ASSERT_TRUE(view->WorldToDevice({wx, wy, 0}, x, y));
            FKXPoint w;
            ASSERT_TRUE(view->DeviceToWorld(x, y, w));
            EXPECT_NEAR(w.x, wx, 1.5 * pixel) << wx << "," << wy;
            EXPECT_NEAR(w.y, wy, 1.5 * pixel) << wx << "," << wy;
        }
        // The status bar reads the world point under the mouse.
        const QPoint end = At(view, 2000, 0);
        MouseEvent(view, QEvent::MouseMove, end, Qt::NoButton, Qt::NoButton);
        ASSERT_NE(TheStatusBar, nullptr);
        FKXPoint shown;
        ASSERT_TRUE(view->DeviceToWorld(end.x(), end.y(), shown));
        EXPECT_EQ(TheStatusBar->GetFirstCoordinate(),
                  FZORStatusBar::FormatCoordinate("X", shown.x));
        EXPECT_EQ(TheStatusBar->GetSecondCoordinate(),
                  FZORStatusBar::FormatCoordinate("Y", shown.y));
        EXPECT_NEAR(shown.x, 2000, 1.5 * pixel);
        EXPECT_NEAR(shown.y, 0, 1.5 * pixel);
    }
}

// A receiver clicked in the turned plan is stored at the world point under the cursor.
TEST_F(TurnedView, AReceiverEnteredInATurnedViewIsStoredUnderTheCursor) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    TurnTo(view, 30);
    const double pixel = FeetPerPixel(view);
    const auto before = ReceiverPoints();
    app_->GetToolBar()->FindButton(kCmNewReceiver)->SetButtonState(TButtonGadget::TState::Down);
    ASSERT_TRUE(app_->RouteCommand(kCmNewReceiver));
    // An empty spot north of the highway's east end.
    const QPoint at = At(view, 1800, 300);
    Click(view, at);
    Click(view, at);  // in place: the end of entry
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    const auto after = ReceiverPoints();
    ASSERT_EQ(after.size(), before.size() + 1);
    std::pair<float32, float32> added{0, 0};
    for (const auto& p : after)
        if (!before.count(p)) added = p;
    EXPECT_NEAR(added.first, 1800, 1.5 * pixel);
    EXPECT_NEAR(added.second, 300, 1.5 * pixel);
    // Drawn where it was clicked.
    int32 x = 0, y = 0;
    ASSERT_TRUE(view->WorldToDevice({added.first, added.second, 0}, x, y));
    EXPECT_LE(std::abs(x - at.x()), 1);
    EXPECT_LE(std::abs(y - at.y()), 1);
    Save(Picture(view), "turned-view-receiver.png");
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A vertex dragged straight up the screen with Ctrl lands under the release point.
TEST_F(TurnedView, ACtrlDragMovesTheVertexToThePointUnderTheRelease) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    TurnTo(view, 90);
    // The wall's first segment, selected by a click, and its second end (1000, 60) dragged.
    Click(view, At(view, 750, 60));
    ASSERT_EQ(view->GetSelection().size(), 1u);
    // Grabbed a few pixels along the wall from its corner, so that the press is on the
    // selected segment rather than on the next.
    const QPoint end = At(view, 1000, 60), grab = At(view, 991, 60);
    const QPoint lift(0, -40), to = grab + lift;
    MouseEvent(view, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton,
               Qt::ControlModifier);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::PointDrag);
    MouseEvent(view, QEvent::MouseMove, grab + lift / 2, Qt::NoButton, Qt::LeftButton,
               Qt::ControlModifier);
    MouseEvent(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    MouseEvent(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
               Qt::ControlModifier);
    boxes_->Clear();
    FBarrier* barrier = Doc()->FindBarrierByName("Wall");
    ASSERT_NE(barrier, nullptr);
    FPoint* p = nullptr;
    ASSERT_EQ(static_cast<FPolylineObject*>(barrier)->GetPoints()->Get(p, 1, PtSTART), PtOK);
    int32 x = 0, y = 0;
    ASSERT_TRUE(view->WorldToDevice({p->x_.Value(), p->y_.Value(), 0}, x, y));
    EXPECT_LE(std::abs(x - (end + lift).x()), 1);
    EXPECT_LE(std::abs(y - (end + lift).y()), 1);
    p->Release();
    barrier->Release();
}

// A zoom window drawn round a point of the turned plan zooms about that point, and shows the
// rectangle's screen width and height.
TEST_F(TurnedView, AZoomWindowInATurnedViewZoomsAboutWhatItEncloses) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    TurnTo(view, 30);
    const double pixel = FeetPerPixel(view);
    const QPoint middle = At(view, 1000, 300);
    const QPoint a = middle - QPoint(120, 40), b = middle + QPoint(120, 40);
    ASSERT_TRUE(app_->RouteCommand(kCmZoomIn));
    Press(view, a);
    Drag(view, middle);
    Drag(view, b);
    Release(view, b);
    EXPECT_TRUE(boxes_->Boxes().empty());
    const FKXPoint lower = view->GetLowerCorner(), upper = view->GetUpperCorner();
    EXPECT_NEAR((lower.x + upper.x) / 2, 1000, pixel);
    EXPECT_NEAR((lower.y + upper.y) / 2, 300, pixel);
    EXPECT_NEAR(upper.x - lower.x, 240 * pixel, 2 * pixel);
    EXPECT_NEAR(upper.y - lower.y, 80 * pixel, 2 * pixel);
    // The point is now in the middle of the window.
    const QPoint now = At(view, 1000, 300);
    EXPECT_LE(std::abs(now.x() - 400), 2);
    EXPECT_LE(std::abs(now.y() - 250), 2);
}

}  // namespace
}  // namespace vek::test
