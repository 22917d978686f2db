// The object view in the program: clicks, double clicks, holds and bands from
// synthetic mouse input timed by the manual clock, the zoom arithmetic and the
// keys, selection by click, shift-click, rectangle and kind with its description
// in the status bar, and the marks and bands in the back buffer.
#include <QMouseEvent>
#include <QtTest/QTest>

#include "app/zorbars.h"
#include "nobject/fobject.h"
#include "platform/gdi/qtdc.h"
#include "viewfixture.h"
#include "views/fobjview.h"

namespace vek::test {
namespace {

class ObjectViews : public TimedViews {
protected:
    void TearDown() override {
        SetInputDialogOpener({});
        TimedViews::TearDown();
    }
    // The standard study with its roadway named Main, opened in a plan view 800 x 500.
    FPlanView* OpenMain() {
        SampleStudy study = StandardSampleRun();
        study.roadways.front().name = "Main";
        OpenRun(WriteRun("main", study));
        FPlanView* view = FindView<FPlanView>();
        EXPECT_NE(view, nullptr);
        if (view) Picture(view);
        return view;
    }
    std::string StatusBar() const { return TheStatusBar ? TheStatusBar->GetStatusText() : ""; }
};

TEST_F(ObjectViews, OneClickAfter300msAndADoubleClickWithoutIt) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    const QPoint road = At(view, 1500, 0);
    Press(view, road);
    Release(view, road);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::ClickPending);
    clock_->Advance(299);
    EXPECT_EQ(view->GetStatusText(), "");
    clock_->Advance(1);
    // The segment from point 2 to point 3 of the roadway.
    EXPECT_EQ(view->GetStatusText(), "Roadway : Main::2");
    EXPECT_EQ(StatusBar(), "Roadway : Main::2");
    EXPECT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);

    // A second release within 300 ms: the whole roadway, and no click after it.
    Press(view, road);
    Release(view, road);
    clock_->Advance(200);
    Press(view, road);
    Release(view, road);
    EXPECT_EQ(view->GetStatusText(), "Roadway : Main::");
    EXPECT_EQ(view->GetSelection().size(), 2u);  // both segments
    clock_->Advance(2000);
    EXPECT_EQ(view->GetStatusText(), "Roadway : Main::");
    EXPECT_EQ(view->GetSelection().size(), 2u);
}

TEST_F(ObjectViews, AHeldPressPansAndFivePixelsStartABand) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    const QPoint p = At(view, 1000, 300);
    const float32 lowerX = view->GetLowerCorner().x;
    FKXPoint a, b;
    ASSERT_TRUE(view->DeviceToWorld(p.x(), p.y(), a));
    ASSERT_TRUE(view->DeviceToWorld(p.x() + 60, p.y(), b));

    Press(view, p);
    clock_->Advance(999);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    clock_->Advance(1);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Panning);
    EXPECT_EQ(view->GetHandle()->cursor().shape(), Qt::BitmapCursor);  // cursor 24003
    Drag(view, p + QPoint(60, 0));
    Release(view, p + QPoint(60, 0));
    // The drawing moved 60 pixels to the right: the rectangle 60 pixels' worth to the left.
    EXPECT_NEAR(view->GetLowerCorner().x, lowerX - (b.x - a.x), 0.5);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
    clock_->Advance(1000);
    EXPECT_EQ(view->GetStatusText(), "");  // the release was no click

    // 4 pixels are no band, 5 are.
    const QPoint q = At(view, 900, 80);
    Press(view, q);
    Drag(view, q + QPoint(4, 4));
    EXPECT_EQ(view->GetButtonState(), FButtonState::Waiting);
    Drag(view, q + QPoint(0, 5));
    EXPECT_EQ(view->GetButtonState(), FButtonState::RubberBand);
    EXPECT_EQ(view->GetMouseMode(), FMouseMode::SelectionRectangle);
    // Around the three receivers (1000, 100..300) and nothing else.
    const QPoint end = At(view, 1100, 350);
    Drag(view, end);
    Release(view, end);
    ASSERT_EQ(view->GetSelection().size(), 3u);
    for (FScreenEntity* e : view->GetSelection()) EXPECT_EQ(e->GetEntityType(), kEntityReceiver);
    clock_->Advance(1000);
    EXPECT_EQ(view->GetSelection().size(), 3u);
}

// Each way a zoom window or a selection band ends, from the press to the release: a band
// drawn out does its work, a flat one nothing, one whose button came up elsewhere is dropped
// at the next move, and Zoom Out disarms the zoom window; every way leaves the window idle.
TEST_F(ObjectViews, ZoomWindowsAndSelectionBandsEndIdleHoweverTheyEnd) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    enum class End { Drawn, Flat, ButtonUpElsewhere, ZoomOutFirst };
    const struct {
        const char* what;
        bool zoom;
        End end;
        bool zooms;       // the corners become the band's
        size_t selected;  // round the three receivers (1000, 100..300)
    } cases[] = {
        {"zoom window", true, End::Drawn, true, 0},
        {"flat zoom window", true, End::Flat, false, 0},
        {"zoom window dropped", true, End::ButtonUpElsewhere, false, 0},
        {"zoom window disarmed: a band", true, End::ZoomOutFirst, false, 3},
        {"selection band", false, End::Drawn, false, 3},
        {"flat selection band", false, End::Flat, false, 0},
        {"selection band dropped", false, End::ButtonUpElsewhere, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app_->RouteCommand(kCmFullView));
        ASSERT_TRUE(app_->RouteCommand(kCmDeselectEverything));
        QApplication::processEvents();
        view->GetHandle()->grab();
        const QPoint start = At(view, 900, 80), end = At(view, 1100, 350);
        const QPoint flat(end.x(), start.y());
        FKXPoint a, b;
        ASSERT_TRUE(view->DeviceToWorld(start.x(), start.y(), a));
        ASSERT_TRUE(view->DeviceToWorld(end.x(), end.y(), b));
        if (c.zoom) {
            ASSERT_TRUE(app_->RouteCommand(kCmZoomIn));
        }
        if (c.end == End::ZoomOutFirst) {
            ASSERT_TRUE(app_->RouteCommand(kCmZoomOut));
            ASSERT_TRUE(app_->RouteCommand(kCmFullView));
        }
        const FKXPoint lower = view->GetLowerCorner();
        const FKXPoint upper = view->GetUpperCorner();
        Press(view, start);
        Drag(view, start + QPoint(0, 5));
        Drag(view, c.end == End::Flat ? flat : end);
        if (c.end == End::ButtonUpElsewhere) {
            Send(view, QEvent::MouseMove, end + QPoint(5, 5), Qt::NoButton);
            EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
        }
        Release(view, c.end == End::Flat ? flat : end);
        clock_->Advance(1000);
        EXPECT_EQ(view->GetMouseMode(), FMouseMode::Idle);
        EXPECT_EQ(view->GetButtonState(), FButtonState::Up);
        if (c.zooms) {
            EXPECT_NEAR(view->GetLowerCorner().x, std::min(a.x, b.x), 0.5);
            EXPECT_NEAR(view->GetUpperCorner().y, std::max(a.y, b.y), 0.5);
        } else {
            EXPECT_EQ(view->GetLowerCorner().x, lower.x);
            EXPECT_EQ(view->GetUpperCorner().y, upper.y);
        }
        EXPECT_EQ(view->GetSelection().size(), c.selected);
        EXPECT_TRUE(boxes_->Boxes().empty());
    }
}

TEST_F(ObjectViews, ZoomKeysPanAndTurn) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    const FKXPoint lower = view->GetLowerCorner(), upper = view->GetUpperCorner();
    const float32 width = upper.x - lower.x, height = upper.y - lower.y;

    // Page Up shows 2/3 of the size, Page Down 1.5 times: back where it was.
    view->EvKeyDown(VK_PRIOR, 1, 0);
    EXPECT_NEAR(view->GetUpperCorner().x - view->GetLowerCorner().x, width * 2 / 3, 0.01);
    view->EvKeyDown(VK_NEXT, 1, 0);
    EXPECT_NEAR(view->GetLowerCorner().x, lower.x, 0.01);
    EXPECT_NEAR(view->GetUpperCorner().y, upper.y, 0.01);

    // Pan Left: one fifth of the width towards smaller x; an arrow with Control only beeps
    // (but left and right turn the plan view).
    view->EvKeyDown(VK_LEFT, 1, 0);
    EXPECT_NEAR(view->GetLowerCorner().x, lower.x - width / 5, 0.01);
    EXPECT_NEAR(view->GetLowerCorner().y, lower.y, 0.01);
    const float32 panned = view->GetLowerCorner().x;
    view->EvKeyDown(VK_UP, 1, MK_CONTROL);
    EXPECT_EQ(view->GetLowerCorner().x, panned);
    EXPECT_EQ(ui_->beeps, 1);
    EXPECT_TRUE(view->EvCommand(kCmPanRight));
    EXPECT_NEAR(view->GetLowerCorner().x, lower.x, 0.01);

    // Too small a rectangle is refused.
    boxes_->Clear();
    const FKXPoint before = view->GetLowerCorner();
    view->ZoomToBox({0, 100, 100, 0}, {0, 102.9f, 200, 0});
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Zoom Error");
    EXPECT_EQ(boxes_->Boxes()[0].text, "You have chosen a zoom area which is too small.");
    EXPECT_EQ(view->GetLowerCorner().x, before.x);
    (void)height;

    // 24 turns of 15 degrees leave 360, a 25th gives 15.
    for (int i = 0; i < 24; ++i) view->TurnStepForward();
    EXPECT_DOUBLE_EQ(view->GetTwist(), 360.0);
    view->TurnStepForward();
    EXPECT_DOUBLE_EQ(view->GetTwist(), 15.0);
    view->TurnStepBack();
    view->TurnStepBack();
    EXPECT_DOUBLE_EQ(view->GetTwist(), 345.0);
}

// After a band the status bar names what the band selected, not what a click picked before.
TEST_F(ObjectViews, ABandNamesWhatItSelected) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    Click(view, At(view, 500, 60));
    ASSERT_EQ(StatusBar(), "Barrier : Wall::1");
    const auto band = [&](QPoint start, QPoint end) {
        Press(view, start);
        Drag(view, start + QPoint(0, 5));
        Drag(view, end);
        Release(view, end);
    };
    // Round the three receivers (1000, 100..300) only.
    band(At(view, 900, 80), At(view, 1100, 350));
    ASSERT_EQ(view->GetSelection().size(), 3u);
    EXPECT_EQ(view->GetStatusText(), "Receiver : R1::1");
    EXPECT_EQ(StatusBar(), "Receiver : R1::1");
    // A band round nothing leaves nothing named.
    band(At(view, 300, 400), At(view, 350, 450));
    EXPECT_TRUE(view->GetSelection().empty());
    EXPECT_EQ(StatusBar(), "");
}

TEST_F(ObjectViews, ClicksShiftClicksRectanglesAndKinds) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    Click(view, At(view, 1000, 100));
    EXPECT_EQ(view->GetStatusText(), "Receiver : R1::1");
    // Shift adds, and takes away what is selected.
    Click(view, At(view, 1000, 200), Qt::ShiftModifier);
    EXPECT_EQ(view->GetSelection().size(), 2u);
    Click(view, At(view, 1000, 100), Qt::ShiftModifier);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    // Empty space without Shift: nothing selected, nothing described.
    Click(view, At(view, 300, 400));
    EXPECT_TRUE(view->GetSelection().empty());
    EXPECT_EQ(view->GetStatusText(), "");
    EXPECT_EQ(StatusBar(), "");

    // All Outside Rectangle: the next band takes what lies outside, the one after inside.
    EXPECT_TRUE(view->EvCommand(kCmSelectOutsideRect));
    EXPECT_EQ(view->GetRectangleMode(), 0);
    view->SelectInRect({0, static_cast<float32>(At(view, 900, 0).x()),
                        static_cast<float32>(At(view, 0, 350).y()), 0},
                       {0, static_cast<float32>(At(view, 1100, 0).x()),
                        static_cast<float32>(At(view, 0, 50).y()), 0});
    EXPECT_EQ(view->GetRectangleMode(), 1);
    for (FScreenEntity* e : view->GetSelection()) EXPECT_NE(e->GetEntityType(), kEntityReceiver);
    EXPECT_FALSE(view->GetSelection().empty());
    EXPECT_TRUE(view->EvCommand(kCmDeselectEverything));
    EXPECT_TRUE(view->GetSelection().empty());

    // By kind, enabled while the kind is shown.
    TCommandEnabler ce(kCmSelectRoadways);
    EXPECT_TRUE(view->EvCommandEnable(ce));
    EXPECT_TRUE(ce.GetEnabled());
    EXPECT_TRUE(view->EvCommand(kCmSelectRoadways));
    EXPECT_EQ(view->GetSelection().size(), 2u);
    EXPECT_TRUE(view->EvCommand(kCmSelectReceivers));
    EXPECT_EQ(view->GetSelection().size(), 5u);
    EXPECT_TRUE(view->EvCommand(kCmDeselectRoadways));
    EXPECT_EQ(view->GetSelection().size(), 3u);
}

// A dialog of the Input menu: what it was told through its handler of 21.
class FakeInputDialog : public FZORView {
public:
    explicit FakeInputDialog(FZORDocument& doc) : FZORView(doc) {}
    const char* GetViewName() override { return "Roadway Input"; }
    const char* GetViewType() override { return "Container Dialog"; }
    bool VnIsDirty() override { return false; }
    bool VnRevert(bool) override { return true; }
    bool VnCommit(bool) override { return true; }
    bool VnObjectSelected(const ViewNotificationStruct& p) override {
        FObject* o = nullptr;
        if (p.object.Get(o) == PtOK) {
            PtString name;
            o->GetDisplayName(name);
            shown = std::string(name);
            o->Release();
        }
        return true;
    }
    std::string shown;
};

TEST_F(ObjectViews, InputMenuHandsTheSelectedRoadwayToItsDialog) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->EvCommand(kCmInputRoadways));  // no opener: nothing happens
    FakeInputDialog dialog(*Doc());
    int16 asked = -1;
    SetInputDialogOpener([&](FZORDocument&, int16 kind) -> FZORView* {
        asked = kind;
        return &dialog;
    });
    Click(view, At(view, 1000, 100));
    Click(view, At(view, 500, 0), Qt::ShiftModifier);
    EXPECT_TRUE(view->EvCommand(kCmInputRoadways));
    EXPECT_EQ(asked, kEntityRoadway);
    EXPECT_EQ(dialog.shown, "Main");
}

TEST_F(ObjectViews, BandsAndMarksLeaveTheBufferAsItWas) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    const QImage clean = view->BackBuffer().copy();
    // The band is inverted: moved away and back, its other outline is gone to the bit.
    const QPoint q = At(view, 700, 300);
    Press(view, q);
    Drag(view, q + QPoint(40, 30));
    const QImage small = view->BackBuffer().copy();
    EXPECT_NE(small, clean);
    Drag(view, q + QPoint(120, 80));
    EXPECT_NE(view->BackBuffer(), small);
    Drag(view, q + QPoint(40, 30));
    EXPECT_EQ(view->BackBuffer(), small);
    // A band that ends on its start's x does nothing; the repaint takes it off.
    Release(view, q + QPoint(0, 30));
    EXPECT_TRUE(view->GetSelection().empty());
    QApplication::processEvents();
    view->GetHandle()->grab();
    EXPECT_EQ(view->BackBuffer(), clean);

    // Marks on white, drawn and erased: a receiver alone.
    Click(view, At(view, 1000, 300));
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_NE(view->BackBuffer(), clean);
    view->EraseSelection();
    EXPECT_EQ(view->BackBuffer(), clean);

    // The picture with handles: the receiver, a roadway segment and a wall segment.
    Click(view, At(view, 1000, 300));
    Click(view, At(view, 1500, 0), Qt::ShiftModifier);
    Click(view, At(view, 750, 60), Qt::ShiftModifier);
    ASSERT_EQ(view->GetSelection().size(), 3u);
    QApplication::processEvents();
    const QImage marked = view->GetHandle()->grab().toImage();
    Save(marked, "plan-view-selection.png");
    // The 3-wide line between the corners of the roadway's segment.
    const QPoint mid = At(view, 1500, 0);
    EXPECT_TRUE(IsBlack(marked.pixel(mid.x(), mid.y() - 1)));
    EXPECT_TRUE(IsBlack(marked.pixel(mid.x(), mid.y() + 1)));
}

// The status bar shows where the mouse is, in the run's units: 1000 ft is 304.8 m.
TEST_F(ObjectViews, CursorPositionInTheRunsUnits) {
    SampleStudy study = StandardSampleRun();
    study.units = 1;
    OpenRun(WriteRun("metric", study));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    const QPoint p = At(view, 1000, 300);
    FKXPoint world;
    ASSERT_TRUE(view->DeviceToWorld(p.x(), p.y(), world));
    Send(view, QEvent::MouseMove, p, Qt::NoButton);
    ASSERT_NE(TheStatusBar, nullptr);
    EXPECT_EQ(TheStatusBar->GetFirstCoordinate(),
              FZORStatusBar::FormatCoordinate("X", world.x * 0.3048));
    EXPECT_EQ(TheStatusBar->GetSecondCoordinate(),
              FZORStatusBar::FormatCoordinate("Y", world.y * 0.3048));
    EXPECT_NEAR(world.x * 0.3048, 304.8, 1.0);
}

// One receiver alone, on opening and after (Recalculate) Full View: a 100 ft square around it
// at least, its small black square in the middle of white paper.
TEST_F(ObjectViews, FullViewOfOneReceiverShowsTheMinimumAroundIt) {
    SampleStudy study;
    study.units = 0;
    SampleReceiver r;
    r.name = "Alone";
    r.point = {500, 500, 0};
    study.receivers.push_back(r);
    OpenRun(WriteRun("alone", study));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    const auto shows = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage picture = Picture(view);
        Save(picture, (std::string("full-view-one-receiver-") + when + ".png").c_str());
        EXPECT_TRUE(boxes_->Boxes().empty());
        const FKXPoint lower = view->GetLowerCorner(), upper = view->GetUpperCorner();
        EXPECT_GE(upper.x - lower.x, FKXCADWindow::kMinimumFit);
        EXPECT_GE(upper.y - lower.y, FKXCADWindow::kMinimumFit);
        EXPECT_LE(std::min(upper.x - lower.x, upper.y - lower.y), 1.2f * FKXCADWindow::kMinimumFit);
        // The drawing data gives a drawing without size 10 ft of its own, up and to the right.
        EXPECT_NEAR((upper.x + lower.x) / 2, 500, 10);
        EXPECT_NEAR((upper.y + lower.y) / 2, 500, 10);
        int black = 0;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (IsBlack(picture.pixel(x, y))) ++black;
        EXPECT_GT(black, 0);
        EXPECT_LT(black, picture.width() * picture.height() / 20);
        EXPECT_TRUE(IsBlack(picture.pixel(At(view, 500, 500))));
    };
    shows("opened");
    EXPECT_TRUE(view->EvCommand(kCmFullView));
    shows("full");
    EXPECT_TRUE(view->EvCommand(kCmRecalcFullView));
    shows("recalculated");
}

// Entities wholly outside the view are left out of a paint: the picture is the same to the bit
// with and without, zoomed in here and there, turned, and with labels raised above the ground.
TEST_F(ObjectViews, SkippingWhatLiesOutsideTheViewLeavesThePictureAsItWas) {
    OpenRun(WriteRun("long", GeneratedHighwayStudy(40, 30, 60, true)));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    const int w = view->GetHandle()->width(), h = view->GetHandle()->height();
    auto paint = [&](bool skip) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        gdi::TQtImageDC dc(image);
        view->SetSkipOutside(skip);
        static_cast<FKXCADWindow*>(view)->Paint(dc, true, {0, 0, w, h});
        view->SetSkipOutside(true);
        return image;
    };
    struct Case {
        float32 x0, y0, x1, y1;
        int turns;  // of 15 degrees
    };
    const Case cases[] = {
        {0, -200, 4000, 450, 0},     // everything
        {500, -100, 900, 200, 0},    // across the roadways, walls and first receivers
        {1610, 60, 1700, 140, 0},    // a few receivers and their raised labels
        {3000, -150, 3400, 100, 1},  // turned
        {1200, 0, 1500, 300, 7},    {-300, -300, 10, 10, 0},  // a corner of the drawing
    };
    int32 skipped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        view->ZoomToBox({0, c.x0, c.y0, 0}, {0, c.x1, c.y1, 0});
        for (int i = 0; i < c.turns; ++i) view->TurnStepForward();
        const QImage with = paint(true);
        const int32 left = view->GetSkippedInLastPaint();
        const QImage without = paint(false);
        EXPECT_EQ(view->GetSkippedInLastPaint(), 0);
        EXPECT_EQ(with, without);
        skipped += left;
        for (int i = 0; i < c.turns; ++i) view->TurnStepBack();
    }
    // Something was left out somewhere; everything shown leaves nothing out.
    EXPECT_GT(skipped, 0);
    view->ZoomToBox({0, 500, -100, 0}, {0, 900, 200, 0});
    paint(true);
    EXPECT_GT(view->GetSkippedInLastPaint(), 100);
}

// The nearest entity follows the view: the device positions an entity keeps are taken again
// after a pan, a zoom and a turn.
TEST_F(ObjectViews, TheNearestEntityFollowsTheView) {
    FPlanView* view = OpenMain();
    ASSERT_NE(view, nullptr);
    FKXData* data = view->theZORKXData;
    ASSERT_NE(data, nullptr);
    auto nearestTo = [&](double x, double y) -> FScreenEntity* {
        const QPoint p = At(view, x, y);
        return data->FindNearestEntity(view, {0, float32(p.x()), float32(p.y()), 0},
                                       view->GetDisplayState(), 20, 0, kEntityReceiver);
    };
    FScreenEntity* receiver = nearestTo(1000, 200);
    ASSERT_NE(receiver, nullptr);
    const QPoint before = At(view, 1000, 200);
    auto moved = [&] {
        EXPECT_EQ(nearestTo(1000, 200), receiver);
        const QPoint now = At(view, 1000, 200);
        if ((now - before).manhattanLength() > 60) {
            EXPECT_NE(
                data->FindNearestEntity(view, {0, float32(before.x()), float32(before.y()), 0},
                                        view->GetDisplayState(), 20, 0, kEntityReceiver),
                receiver);
        }
    };
    view->PanRight();
    moved();
    view->ZoomToBox({0, 900, 150, 0}, {0, 1100, 350, 0});
    moved();
    for (int i = 0; i < 6; ++i) view->TurnStepForward();
    moved();
}

}  // namespace
}  // namespace vek::test
