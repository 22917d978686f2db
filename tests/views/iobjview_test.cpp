// Object entry and point drags in the program's plan view, driven by synthetic
// mouse, key and tablet input: the creation tools, the band, the end of entry,
// snapping, the removal of the last point, the lock between mouse and puck,
// the Ctrl-drag of selected points with its Undo, and the registration picks.
#include "views/iobjview.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTimer>
#include <QtTest/QTest>

#include "app/zorbars.h"
#include "nobject/fobject.h"
#include "nobject/vncodes.h"
#include "platform/tablet/qttablet.h"
#include "viewfixture.h"

namespace vek::test {
namespace {

class ObjectEntry : public TimedViews {
protected:
    void TearDown() override {
        TimedViews::TearDown();
        SetTabletSource(nullptr);
    }
    FPlanView* Open(const SampleStudy& study) {
        OpenRun(WriteRun("entry", study));
        FPlanView* view = FindView<FPlanView>();
        EXPECT_NE(view, nullptr);
        if (view) Picture(view);
        boxes_->Clear();
        return view;
    }
    static void Send(FPlanView* view, QEvent::Type type, QPoint p, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      mods);
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    static void Press(FPlanView* v, QPoint p, Qt::KeyboardModifiers m = {}) {
        Send(v, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
    }
    static void Release(FPlanView* v, QPoint p, Qt::KeyboardModifiers m = {}) {
        Send(v, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
    }
    static void Move(FPlanView* v, QPoint p, Qt::MouseButtons b = {},
                     Qt::KeyboardModifiers m = {}) {
        Send(v, QEvent::MouseMove, p, Qt::NoButton, b, m);
    }
    static void Click(FPlanView* v, QPoint p) {
        Press(v, p);
        Release(v, p);
    }
    // A double click as the window system sends it.
    static void DoubleClick(FPlanView* v, QPoint p) {
        Click(v, p);
        Send(v, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Release(v, p);
    }
    static void Key(FPlanView* v, Qt::Key key) { QTest::keyClick(v->GetHandle(), key); }
    FZORControlBar* ToolBar() { return app_->GetToolBar(); }
    // The user presses a creation tool: its button goes down and sends the command.
    void Tool(uint32 id) {
        ToolBar()->FindButton(id)->SetButtonState(TButtonGadget::TState::Down);
        EXPECT_TRUE(app_->RouteCommand(id));
    }
    bool Down(uint32 id) {
        return ToolBar()->FindButton(id)->GetButtonState() == TButtonGadget::TState::Down;
    }
    template <class T>
    long Count() {
        return PtAllSet<T>(Doc()->GetDatabase()).GetNum();
    }
    // The points of the object of the selection's first entity.
    std::vector<FPoint> SelectedPoints(FPlanView* view) {
        std::vector<FPoint> result;
        if (view->GetSelection().empty()) return result;
        FPolylineObject* object = nullptr;
        EXPECT_EQ(view->GetSelection().front()->ObjectRef().Get(object), PtOK);
        FPointOnDemandLSet* points = object->GetPoints();
        for (long i = 0; i < points->GetNum(); ++i) {
            FPoint* p = nullptr;
            EXPECT_EQ(points->Get(p, i, PtSTART), PtOK);
            result.push_back(*p);
            p->Release();
        }
        object->Release();
        return result;
    }
    template <class F>
    void ChangePreferences(F change) {
        PtHolder<FPreferences> p = Doc()->GetPreferences();
        change(*p);
        EXPECT_EQ(p->Store(), PtOK);
        p.reset();
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_->Boxes()) texts.push_back(b.text);
        return texts;
    }
    int BlackBetween(const QImage& image, QPoint a, QPoint b) {
        int black = 0;
        for (int i = 1; i < 10; ++i) {
            const QPoint p = a + (b - a) * i / 10;
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (image.valid(p + QPoint(dx, dy)) && IsBlack(image.pixel(p + QPoint(dx, dy))))
                        found = true;
            if (found) ++black;
        }
        return black;
    }
};

TEST_F(ObjectEntry, ARoadwayOfThreeClicksEndsWithADoubleClick) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetViewType(), "Input Object View");
    const long roadways = Count<FRoadway>();
    Tool(kCmNewRoadway);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectStarted);
    EXPECT_EQ(view->GetHandle()->cursor().shape(), Qt::BitmapCursor);  // cursor 24002
    EXPECT_EQ(view->GetHandle()->cursor().hotSpot(), QPoint(0, 0));    // the arrow's tip
    view->SetDigitizingCursor(false);
    EXPECT_EQ(view->GetHandle()->cursor().hotSpot(), QPoint(0, 0));
    view->SetInputCursor(false);
    // Zooming and panning wait until the entry ends.
    EXPECT_FALSE(app_->IsCommandEnabled(kCmZoomIn));
    EXPECT_FALSE(app_->IsCommandEnabled(kCmPanLeft));

    const QPoint a = At(view, 200, 300), b = At(view, 800, 350), c = At(view, 1400, 300);
    // The press alone takes nothing: points come with the release.
    Press(view, a);
    EXPECT_EQ(view->GetPointCount(), 0);
    Release(view, a);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectPoints);
    Click(view, b);
    EXPECT_EQ(view->GetPointCount(), 2);

    // The band follows the pointer from the last point; drawn again it is gone.
    const QPoint band = At(view, 1200, 450);
    Move(view, band);
    EXPECT_GE(BlackBetween(view->BackBuffer(), b, band), 7);
    Save(view->GetHandle()->grab().toImage(), "entry-band.png");
    Move(view, b);
    Move(view, b + QPoint(0, 1));
    Move(view, b);

    // The third point and the end at once: the double click's second release is in place.
    DoubleClick(view, c);
    clock_->Advance(1000);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_EQ(Count<FRoadway>(), roadways + 1);
    EXPECT_FALSE(Down(kCmNewRoadway));
    // The new roadway is selected (two segments), described and drawn.
    ASSERT_EQ(view->GetSelection().size(), 2u);
    const std::vector<FPoint> points = SelectedPoints(view);
    ASSERT_EQ(points.size(), 3u);
    FKXPoint w;
    ASSERT_TRUE(view->DeviceToWorld(c.x(), c.y(), w));
    EXPECT_FLOAT_EQ(points[2].x_.Value(), w.x);
    EXPECT_EQ(points[2].z_.Value(), 0);
    EXPECT_EQ(view->GetStatusText().rfind("Roadway : ", 0), 0u);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmZoomIn));
    const QImage after = Picture(view);
    EXPECT_GE(BlackBetween(after, a, b), 7);
    EXPECT_GE(BlackBetween(after, b, c), 7);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ObjectEntry, ToolsSwitchOffStoreOnSwitchingAndEndWithTheRightButton) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const long barriers = Count<FBarrier>(), roadways = Count<FRoadway>();
    // The same tool twice: nothing stored, the button comes up.
    Tool(kCmNewBarrier);
    Tool(kCmNewBarrier);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_FALSE(Down(kCmNewBarrier));
    EXPECT_EQ(Count<FBarrier>(), barriers);

    // From the barrier to the roadway tool: the barrier is stored, the roadway button stays.
    Tool(kCmNewBarrier);
    Click(view, At(view, 300, 500));
    Click(view, At(view, 900, 500));
    Tool(kCmNewRoadway);
    EXPECT_EQ(Count<FBarrier>(), barriers + 1);
    EXPECT_TRUE(Down(kCmNewRoadway));
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectStarted);
    // The right button before a first point abandons the tool; nothing is stored.
    Send(view, QEvent::MouseButtonPress, At(view, 500, 500), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_FALSE(Down(kCmNewRoadway));
    EXPECT_EQ(Count<FRoadway>(), roadways);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// An entry that ends with fewer points than its kind is made of makes no object: the points
// already taken leave the run again, and the status bar says why. Two points are a roadway.
TEST_F(ObjectEntry, TooFewPointsMakeNoObject) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const struct {
        uint32 tool;
        int clicks;
        const char* status;
    } cases[] = {
        {kCmNewRoadway, 1, "Roadway not made: it needs at least 2 points."},
        {kCmNewBarrier, 1, "Barrier not made: it needs at least 2 points."},
        {kCmNewTerrainLine, 1, "Terrain Line not made: it needs at least 2 points."},
        {kCmNewBuildingRow, 1, "Building Row not made: it needs at least 2 points."},
        {kCmNewTreeZone, 2, "Tree Zone not made: it needs at least 3 points."},
        {kCmNewGroundZone, 2, "Ground Zone not made: it needs at least 3 points."},
    };
    const long objects = Count<FPolylineObject>(), points = Count<FPoint>();
    for (const auto& c : cases) {
        Tool(c.tool);
        for (int i = 0; i < c.clicks; ++i) Click(view, At(view, 300 + 200 * i, 250));
        Send(view, QEvent::MouseButtonPress, At(view, 700, 250), Qt::RightButton,
             Qt::RightButton);
        EXPECT_EQ(view->GetInputMode(), FInputMode::None) << c.status;
        EXPECT_EQ(Count<FPolylineObject>(), objects) << c.status;
        EXPECT_EQ(Count<FPoint>(), points) << c.status;
        EXPECT_EQ(view->GetStatusText(), c.status);
        EXPECT_TRUE(view->GetSelection().empty()) << c.status;
    }
    Tool(kCmNewRoadway);
    Click(view, At(view, 300, 250));
    Click(view, At(view, 500, 250));
    Send(view, QEvent::MouseButtonPress, At(view, 700, 250), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Count<FPolylineObject>(), objects + 1);
    EXPECT_EQ(view->GetStatusText().rfind("Roadway : ", 0), 0u);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ObjectEntry, EscapeTakesBackOnePointOnly) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    Tool(kCmNewTerrainLine);
    Click(view, At(view, 100, 400));
    Click(view, At(view, 600, 400));
    Click(view, At(view, 1100, 450));
    Key(view, Qt::Key_Escape);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectPoints);
    FPolylineObject* line = view->GetInputObject();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPoints()->GetNum(), 2);
    Key(view, Qt::Key_Escape);  // only one step back
    EXPECT_EQ(line->GetPoints()->GetNum(), 2);
    // The band hangs on the second point again: the next click continues from there.
    EXPECT_EQ(view->GetLastPoint().x, At(view, 600, 400).x());
    Click(view, At(view, 1500, 400));
    EXPECT_EQ(line->GetPoints()->GetNum(), 3);
    Send(view, QEvent::MouseButtonPress, At(view, 1500, 400), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);

    // Esc after the first point: no point left, back to waiting for the first.
    Tool(kCmNewTerrainLine);
    Click(view, At(view, 100, 500));
    Key(view, Qt::Key_Escape);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectStarted);
    EXPECT_EQ(view->GetInputObject()->GetPoints()->GetNum(), 0);
    EXPECT_EQ(view->GetLastPoint().x, -1);
}

TEST_F(ObjectEntry, ASnapTakesTheVertexAndItsElevation) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    ToolBar()->PressSnapButton();
    Tool(kCmNewBarrier);
    // Near the ridge's middle vertex (1000, -180, z 12).
    Click(view, At(view, 1010, -170));
    ASSERT_EQ(view->GetPointCount(), 1);
    FPolylineObject* barrier = view->GetInputObject();
    FPoint* p = nullptr;
    ASSERT_EQ(barrier->GetPoints()->Get(p, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(p->x_.Value(), 1000);
    EXPECT_FLOAT_EQ(p->y_.Value(), -180);
    EXPECT_FLOAT_EQ(p->z_.Value(), 12);
    p->Release();
    // Without the snap a point has z 0 where the mouse was.
    ToolBar()->ReleaseSnapButton();
    Click(view, At(view, 1010, -100));
    ASSERT_EQ(barrier->GetPoints()->Get(p, 1, PtSTART), PtOK);
    EXPECT_EQ(p->z_.Value(), 0);
    EXPECT_NEAR(p->y_.Value(), -100, 5);
    p->Release();
    // The end of entry lets the snap button up too.
    ToolBar()->PressSnapButton();
    Send(view, QEvent::MouseButtonPress, At(view, 0, 0), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(ToolBar()->IsSnapOn());
}

TEST_F(ObjectEntry, EachReceiverClickMakesAReceiverUntilASecondClickInPlace) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    const long receivers = Count<FReceiver>();
    Tool(kCmNewReceiver);
    Click(view, At(view, 300, 600));
    EXPECT_EQ(Count<FReceiver>(), receivers + 1);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectStarted);  // the next receiver waits
    EXPECT_TRUE(Down(kCmNewReceiver));
    Click(view, At(view, 600, 600));
    EXPECT_EQ(Count<FReceiver>(), receivers + 2);
    Click(view, At(view, 600, 600));  // in place: the end
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_EQ(Count<FReceiver>(), receivers + 2);
    EXPECT_FALSE(Down(kCmNewReceiver));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ObjectEntry, ContourZonesNeverInvalidateResultsOtherKindsDo) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    ChangePreferences([](FPreferences& p) { p.resultsValid_ = 1; });
    Tool(kCmNewContourZone);
    for (const auto& [x, y] : {std::pair{0, 500}, {800, 500}, {800, 900}})
        Click(view, At(view, x, y));
    Tool(kCmNewContourZone);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(Doc()->IsDirty());

    Tool(kCmNewGroundZone);
    Click(view, At(view, 0, 500));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, ApplicationText(25616));
}

TEST_F(ObjectEntry, ADialogWithUnappliedChangesEndsEntryAndKeepsThePoints) {
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    Tool(kCmNewBarrier);
    Click(view, At(view, 300, 500));
    Click(view, At(view, 900, 500));
    FPolylineObject* barrier = view->GetInputObject();
    ASSERT_NE(barrier, nullptr);
    barrier->Hold();
    const int holds = barrier->HoldCount();
    HoldingDialog dialog(*Doc());
    Click(view, At(view, 1300, 500));
    EXPECT_EQ(dialog.prompts, std::vector<int32>{25617});
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    // The view let go of the barrier, and its two points are drawn and selected.
    EXPECT_EQ(barrier->HoldCount(), holds - 1);
    EXPECT_EQ(barrier->GetPoints()->GetNum(), 2);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection().front()->ObjectRef().GetId(), barrier->GetId());
    barrier->Release();
}

TEST_F(ObjectEntry, MouseAndPuckLockEachOtherOutAndThePuckNeedsARegisteredPlan) {
    auto source = std::make_unique<TFakeTabletSource>();
    TFakeTabletSource* puck = source.get();
    SetTabletSource(std::move(source));
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetContext(), 0);
    EXPECT_FALSE(view->IsTabletEnabled());

    // An unregistered plan: the puck ends the entry.
    Tool(kCmNewRoadway);
    EXPECT_TRUE(view->IsTabletEnabled());
    puck->Press(0, 300, 300);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ApplicationText(25601)});
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Object Input Error");
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_FALSE(view->IsTabletEnabled());

    // Registered: tablet units are world feet.
    ChangePreferences([](FPreferences& p) {
        p.planRegistered_ = 1;
        KX_GETIDMATRIX3D(&p.planRegistration_);
    });
    view->LoadRegistration();
    boxes_->Clear();
    Tool(kCmNewRoadway);
    Click(view, At(view, 200, 300));
    puck->Press(0, 800, 300);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ApplicationText(25603)});
    EXPECT_EQ(view->GetPointCount(), 1);
    Send(view, QEvent::MouseButtonPress, At(view, 0, 0), Qt::RightButton, Qt::RightButton);

    boxes_->Clear();
    const long roadways = Count<FRoadway>();
    Tool(kCmNewRoadway);
    puck->Press(0, 200, 300);
    puck->Release(0, 200, 300);
    puck->Move(800, 240);
    EXPECT_EQ(view->GetPuckCurrent().x, At(view, 800, 240).x());
    puck->Press(0, 800, 240);
    EXPECT_EQ(view->GetPointCount(), 2);
    Click(view, At(view, 1200, 300));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ApplicationText(25604)});
    EXPECT_EQ(view->GetPointCount(), 2);
    // The right button does not end puck entry; D takes the last point back, 3 ends.
    Send(view, QEvent::MouseButtonPress, At(view, 0, 0), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ObjectPoints);
    puck->Press(0, 1400, 300);
    puck->Press(13, 1400, 300);
    EXPECT_EQ(view->GetInputObject()->GetPoints()->GetNum(), 2);
    puck->Press(15, 0, 0);
    EXPECT_TRUE(ToolBar()->IsSnapOn());
    puck->Press(15, 0, 0);
    EXPECT_FALSE(ToolBar()->IsSnapOn());
    puck->Press(3, 0, 0);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_EQ(Count<FRoadway>(), roadways + 1);
    const std::vector<FPoint> points = SelectedPoints(view);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].x_.Value(), 800);
    EXPECT_FLOAT_EQ(points[1].y_.Value(), 240);
}

TEST_F(ObjectEntry, APuckBeyondTheViewPansItOverThePuck) {
    SetTabletSource(std::make_unique<TFakeTabletSource>());
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    ChangePreferences([](FPreferences& p) {
        p.planRegistered_ = 1;
        KX_GETIDMATRIX3D(&p.planRegistration_);
    });
    view->LoadRegistration();
    Tool(kCmNewRoadway);
    auto* puck = static_cast<TFakeTabletSource*>(GetTabletSource());
    puck->Press(0, 1000, 0);
    const float32 width = view->GetUpperCorner().x - view->GetLowerCorner().x;
    puck->Move(9000, 0);
    EXPECT_NEAR((view->GetLowerCorner().x + view->GetUpperCorner().x) / 2, 9000, 1);
    EXPECT_NEAR(view->GetUpperCorner().x - view->GetLowerCorner().x, width, 1);
    // The band's anchor went with the drawing: it is still on the first point.
    EXPECT_NEAR(view->GetPuckLast().x, At(view, 1000, 0).x(), 1);
    EXPECT_NEAR(view->GetPuckLast().y, At(view, 1000, 0).y(), 1);
    EXPECT_EQ(view->GetPuckCurrent().x, At(view, 9000, 0).x());
}

TEST_F(ObjectEntry, ARoadwayFromSyntheticTabletEvents) {
    SetTabletSource(std::make_unique<TQtTabletSource>(true));
    FPlanView* view = Open(StandardSampleRun());
    ASSERT_NE(view, nullptr);
    QWidget* widget = view->GetHandle();
    // The registration that makes the screen under the view its world.
    FKXPoint o, e;
    ASSERT_TRUE(view->DeviceToWorld(0, 0, o));
    ASSERT_TRUE(view->DeviceToWorld(100, 100, e));
    const QPoint g = widget->mapToGlobal(QPoint(0, 0));
    const double sx = (e.x - o.x) / 100.0, sy = (e.y - o.y) / 100.0;
    ChangePreferences([&](FPreferences& p) {
        p.planRegistered_ = 1;
        KX_GETIDMATRIX3D(&p.planRegistration_);
        p.planRegistration_.m[0][0] = sx;
        p.planRegistration_.m[1][1] = sy;
        p.planRegistration_.m[3][0] = o.x - sx * g.x();
        p.planRegistration_.m[3][1] = o.y - sy * g.y();
    });
    view->LoadRegistration();
    QPointingDevice device("puck", 7, QInputDevice::DeviceType::Puck,
                           QPointingDevice::PointerType::Cursor, QInputDevice::Capability::Position,
                           1, 16);
    const auto tablet = [&](QEvent::Type type, QPoint p, Qt::MouseButton button) {
        const QPointF global = QPointF(widget->mapToGlobal(p));
        QTabletEvent event(type, &device, QPointF(p), global, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                           button, button);
        QApplication::sendEvent(widget, &event);
    };
    const long roadways = Count<FRoadway>();
    Tool(kCmNewRoadway);
    // Inside the view's rectangle: a puck beyond it pans the view.
    const QPoint a = At(view, 200, 100), b = At(view, 800, 150), c = At(view, 1400, 100);
    for (const QPoint& p : {a, b, c}) {
        tablet(QEvent::TabletMove, p - QPoint(20, 10), Qt::NoButton);
        tablet(QEvent::TabletMove, p, Qt::NoButton);
        tablet(QEvent::TabletPress, p, Qt::LeftButton);
        tablet(QEvent::TabletRelease, p, Qt::LeftButton);
    }
    EXPECT_EQ(view->GetPointCount(), 3);
    const QPoint end = At(view, 1600, 250);
    tablet(QEvent::TabletMove, end, Qt::NoButton);
    Save(widget->grab().toImage(), "entry-puck-band.png");
    // Button 0 twice in place ends the roadway.
    tablet(QEvent::TabletPress, end, Qt::LeftButton);
    tablet(QEvent::TabletPress, end, Qt::LeftButton);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_EQ(Count<FRoadway>(), roadways + 1);
    const std::vector<FPoint> points = SelectedPoints(view);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[1].x_.Value(), 800, 3);
    EXPECT_NEAR(points[1].y_.Value(), 150, 3);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(ObjectEntry, CtrlDragsOneVertexOrTheWholeSelectionAndUndoPutsThemBack) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    ChangePreferences([](FPreferences& p) { p.resultsValid_ = 1; });
    // The wall's first segment, selected by a click.
    const QPoint middle = At(view, 750, 60);
    Click(view, middle);
    clock_->Advance(300);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    const FScreenEntity* selected = view->GetSelection().front();
    const PtObjectId wall = selected->ObjectRef().GetId();
    const PtObjectId firstPoint = selected->FirstPointRef().GetId();

    // Near the segment's second end (1000, 60): that vertex only.
    const QPoint end = At(view, 1000, 60);
    Press(view, end - QPoint(3, 0), Qt::ControlModifier);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::PointDrag);
    const QPoint to = end + QPoint(0, 40);
    Move(view, end + QPoint(2, 20), Qt::LeftButton, Qt::ControlModifier);
    Move(view, to - QPoint(3, 0), Qt::LeftButton, Qt::ControlModifier);
    Save(view->GetHandle()->grab().toImage(), "entry-drag-lines.png");
    EXPECT_GE(BlackBetween(view->BackBuffer(), At(view, 500, 60), to), 6);
    EXPECT_GE(BlackBetween(view->BackBuffer(), to, At(view, 1500, 60)), 6);
    Release(view, to - QPoint(3, 0), Qt::ControlModifier);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    EXPECT_EQ(boxes_->Boxes().size(), 1u);  // results invalid
    std::vector<FPoint> points = SelectedPoints(view);
    ASSERT_EQ(points.size(), 3u);
    FKXPoint anchor, moved;
    ASSERT_TRUE(view->DeviceToWorld(end.x() - 3, end.y(), anchor));
    ASSERT_TRUE(view->DeviceToWorld(to.x() - 3, to.y(), moved));
    EXPECT_FLOAT_EQ(points[0].y_.Value(), 60);
    EXPECT_NEAR(points[1].x_.Value(), 1000, 0.01);
    EXPECT_NEAR(points[1].y_.Value(), 60 + (moved.y - anchor.y), 0.01);
    EXPECT_FLOAT_EQ(points[2].y_.Value(), 60);
    // The same segment is selected, as a new entity.
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection().front()->ObjectRef().GetId(), wall);
    EXPECT_EQ(view->GetSelection().front()->FirstPointRef().GetId(), firstPoint);

    // Undo takes the drag back, and with it the results' validity.
    EXPECT_TRUE(Doc()->UndoEdit(false));
    auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(DrawingOf(*drawing), FreshDrawingOf(*Doc()));
    view = FindView<FPlanView>();
    Picture(view);
    FBarrier* barrier = Doc()->FindBarrierByName("Wall");
    ASSERT_NE(barrier, nullptr);
    FPoint* p = nullptr;
    ASSERT_EQ(static_cast<FPolylineObject*>(barrier)->GetPoints()->Get(p, 1, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(p->y_.Value(), 60);
    p->Release();
    barrier->Release();
    PtHolder<FPreferences> preferences = Doc()->GetPreferences();
    EXPECT_EQ(preferences->resultsValid_, 1);
}

// A Ctrl-press that comes while a click still waits for its second release starts a drag all
// the same: the click's timer running out later neither turns the drag into a pan nor moves
// the drawing.
TEST_F(ObjectEntry, ACtrlDragRightAfterAClickStaysADrag) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    Click(view, At(view, 750, 60));
    clock_->Advance(300);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    const FKXPoint lower = view->GetLowerCorner();
    // A click on the selected segment, and within 300 ms the Ctrl-press at its second end.
    Click(view, At(view, 750, 60));
    ASSERT_EQ(view->GetMouseMode(), FMouseMode::ClickPending);
    const QPoint end = At(view, 1000, 60), grab = end - QPoint(3, 0), to = grab + QPoint(0, 40);
    Press(view, grab, Qt::ControlModifier);
    ASSERT_EQ(view->GetMouseMode(), FMouseMode::PointDrag);
    clock_->Advance(1000);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::PointDrag);
    Move(view, grab + QPoint(0, 20), Qt::LeftButton, Qt::ControlModifier);
    Move(view, to, Qt::LeftButton, Qt::ControlModifier);
    Release(view, to, Qt::ControlModifier);
    clock_->Advance(1000);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    EXPECT_EQ(view->GetLowerCorner().x, lower.x);
    EXPECT_EQ(view->GetLowerCorner().y, lower.y);
    FKXPoint anchor, moved;
    ASSERT_TRUE(view->DeviceToWorld(grab.x(), grab.y(), anchor));
    ASSERT_TRUE(view->DeviceToWorld(to.x(), to.y(), moved));
    FBarrier* barrier = Doc()->FindBarrierByName("Wall");
    ASSERT_NE(barrier, nullptr);
    FPoint* p = nullptr;
    ASSERT_EQ(static_cast<FPolylineObject*>(barrier)->GetPoints()->Get(p, 1, PtSTART), PtOK);
    EXPECT_NEAR(p->y_.Value(), 60 + (moved.y - anchor.y), 0.01);
    p->Release();
    barrier->Release();
}

TEST_F(ObjectEntry, ACtrlPressInTheMiddleMovesEverySelectedPointAndCtrlUpCancels) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    // Both segments of the wall.
    Click(view, At(view, 750, 60));
    Click(view, At(view, 750, 60));
    clock_->Advance(300);
    ASSERT_EQ(view->GetSelection().size(), 2u);
    const QPoint from = At(view, 1250, 60), to = from + QPoint(30, 0);

    // Ctrl let go during the move: nothing moves, the release is swallowed.
    Press(view, from, Qt::ControlModifier);
    Move(view, to, Qt::LeftButton, Qt::ControlModifier);
    Move(view, to + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::PointDragCancelled);
    Release(view, to);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    clock_->Advance(1000);
    EXPECT_FALSE(Doc()->IsDirty());
    EXPECT_EQ(view->GetSelection().size(), 2u);

    Press(view, from, Qt::ControlModifier);
    Move(view, to, Qt::LeftButton, Qt::ControlModifier);
    Release(view, to, Qt::ControlModifier);
    FKXPoint a, b;
    ASSERT_TRUE(view->DeviceToWorld(from.x(), from.y(), a));
    ASSERT_TRUE(view->DeviceToWorld(to.x(), to.y(), b));
    const std::vector<FPoint> points = SelectedPoints(view);
    ASSERT_EQ(points.size(), 3u);
    // The shared middle point moved once, like the others.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(points[i].x_.Value(), 500 + 500 * i + (b.x - a.x), 0.01) << i;
    EXPECT_EQ(view->GetSelection().size(), 2u);
    EXPECT_TRUE(Doc()->IsDirty());

    // A dialog holding changes: its message, and nothing moves.
    HoldingDialog dialog(*Doc());
    Press(view, from, Qt::ControlModifier);
    Move(view, to, Qt::LeftButton, Qt::ControlModifier);
    Release(view, to, Qt::ControlModifier);
    EXPECT_EQ(dialog.prompts, std::vector<int32>{25672});
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes().back().caption, "Barrier Input : " + Doc()->GetTitle());
    EXPECT_NEAR(SelectedPoints(view)[0].x_.Value(), 500 + (b.x - a.x), 0.01);
}

// Presses a button of the next modal dialog as soon as it runs, and keeps its caption.
void AnswerModalDialog(int buttonId, std::string* caption) {
    QTimer::singleShot(0, [buttonId, caption] {
        auto* dialog =
            dynamic_cast<TDialog*>(TWindow::FromHandle(QApplication::activeModalWidget()));
        if (!dialog) return;
        *caption = dialog->GetCaption();
        dialog->EvCommand(static_cast<uint32>(buttonId));
    });
}

TEST_F(ObjectEntry, ThreePicksGoToTheRegistration) {
    FPlanView* view = Open(SampleRunOfEveryKind());
    ASSERT_NE(view, nullptr);
    ChangePreferences([](FPreferences& p) { p.popupHelp_ = 0; });
    view->StartPick(2, 184);
    EXPECT_EQ(view->GetHandle()->cursor().shape(), Qt::CrossCursor);
    ToolBar()->PressSnapButton();
    Click(view, At(view, 990, -175));  // snaps to the ridge's vertex
    ToolBar()->ReleaseSnapButton();
    Click(view, At(view, 400, 400));
    EXPECT_EQ(view->GetPickCount(), 2);
    EXPECT_FLOAT_EQ(view->GetPickPoint(0).z_.Value(), 12);
    EXPECT_NEAR(view->GetPickPoint(1).x_.Value(), 400, 5);
    // The existing-input dialog opens on the three points; its Retry (4) starts picking again.
    std::string caption;
    AnswerModalDialog(IDRETRY, &caption);
    Click(view, At(view, 1400, 400));
    EXPECT_EQ(caption, "Register Plan using Existing Input");
    EXPECT_EQ(view->GetPickMode(), 2);
    EXPECT_EQ(view->GetPickCount(), 0);
    // Cancel ends picking without storing anything.
    for (int i = 0; i < 2; ++i) Click(view, At(view, 400 + 500 * i, 400));
    AnswerModalDialog(IDCANCEL, &caption);
    Click(view, At(view, 1400, 900));
    EXPECT_EQ(view->GetPickMode(), -1);
    EXPECT_EQ(view->GetHandle()->cursor().shape(), Qt::ArrowCursor);
    PtHolder<FPreferences> preferences = Doc()->GetPreferences();
    EXPECT_EQ(preferences->planRegistered_, 0);
}

}  // namespace
}  // namespace vek::test
