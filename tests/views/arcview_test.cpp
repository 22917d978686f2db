// The roadway profile view: the regrading as plain arithmetic, and the program's view
// driven offscreen — profile point input switched by tool 181, clicks that set a point's
// elevation or insert a point, the interpolate-Z regrading, the cross hair following the
// mouse, the errors of a click beside the roadway and of an unregistered puck, and the
// fixed flags kept by a right click and cleared by the tool.
#include "views/arcview.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QtTest/QTest>

#include "app/zorbars.h"
#include "viewfixture.h"

namespace vek::test {
namespace {

// Points along plan x, with their fixed flags.
std::vector<FGradePoint> Line(std::initializer_list<std::pair<double, int16>> xs) {
    std::vector<FGradePoint> points;
    for (const auto& [x, fixed] : xs) points.push_back({x, 0, 0, fixed});
    return points;
}

TEST(Regrade, BetweenTheNearestFixedPointsOnEachSide) {
    // Fixed: 0 (z 10), 3 (z 40, the point just set), 5 (z 0); 6 beyond stays.
    std::vector<FGradePoint> p =
        Line({{0, 1}, {10, 0}, {15, 1}, {30, 1}, {40, 0}, {50, 1}, {60, 0}});
    p[0].z = 10, p[1].z = 99, p[2].z = 77, p[3].z = 40, p[4].z = 99, p[5].z = 0, p[6].z = 5;
    // Backwards from 3 the first fixed point is 2: nothing lies between them.
    EXPECT_EQ(RegradeAround(p, 3), (std::vector<std::size_t>{4}));
    EXPECT_DOUBLE_EQ(p[4].z, 20);  // half way from 40 to 0
    EXPECT_DOUBLE_EQ(p[1].z, 99);
    EXPECT_DOUBLE_EQ(p[6].z, 5);

    // Distances are summed along the roadway, not taken straight.
    std::vector<FGradePoint> bend{{0, 0, 0, 1}, {30, 40, 7, 0}, {30, 0, 7, 0}, {60, 0, 90, 1}};
    EXPECT_EQ(RegradeAround(bend, 3), (std::vector<std::size_t>{1, 2}));
    EXPECT_DOUBLE_EQ(bend[1].z, 90.0 * 50 / 120);
    EXPECT_DOUBLE_EQ(bend[2].z, 90.0 * 90 / 120);

    // One set point alone changes nothing; fixed points are never changed.
    std::vector<FGradePoint> alone = Line({{0, 0}, {10, 1}, {20, 0}});
    EXPECT_TRUE(RegradeAround(alone, 1).empty());
    // Points that share one plan position take the first end's elevation.
    std::vector<FGradePoint> stacked{{5, 5, 3, 1}, {5, 5, 9, 0}, {5, 5, 12, 1}};
    EXPECT_EQ(RegradeAround(stacked, 2), (std::vector<std::size_t>{1}));
    EXPECT_DOUBLE_EQ(stacked[1].z, 3);
}

class ProfileView : public TimedViews {
protected:
    void TearDown() override {
        TimedViews::TearDown();
        SetTabletSource(nullptr);
    }
    // A level roadway at z 10: stations 0, 100, 200, 300 along plan x.
    FArcView* Open() {
        SampleStudy study;
        SampleRoadway road;
        road.name = "Main";
        road.points = {{0, 0, 10}, {100, 0, 10}, {200, 0, 10}, {300, 0, 10}};
        study.roadways.push_back(road);
        OpenRun(WriteRun("profile", study));
        FRoadway* roadway = Doc()->GetFirstMember(Doc()->roadwaySet.get());
        EXPECT_NE(roadway, nullptr);
        FArcView* view = NewArcView(*Doc());
        EXPECT_NE(view, nullptr);
        if (!view || !roadway) return nullptr;
        view->SetRoadway(roadway);
        roadway->Release();
        view->GetHandle()->resize(800, 500);
        view->GetHandle()->setFocus();
        Grab(view);
        boxes_->Clear();
        return view;
    }
    static QImage Grab(FArcView* view) {
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    static QPoint At(FArcView* view, double station, double z) {
        int32 dx = 0, dy = 0;
        EXPECT_TRUE(view->WorldToDevice({station, z, 0}, dx, dy));
        return {dx, dy};
    }
    static void Mouse(FArcView* view, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(view->GetHandle()->mapToGlobal(p)), button, buttons,
                      {});
        QApplication::sendEvent(view->GetHandle(), &e);
    }
    static void ClickAt(FArcView* v, QPoint p) {
        Mouse(v, QEvent::MouseMove, p, Qt::NoButton, {});
        Mouse(v, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(v, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    FZORControlBar* ToolBar() { return app_->GetToolBar(); }
    void Tool(uint32 id) {
        TButtonGadget* button = ToolBar()->FindButton(id);
        button->SetButtonState(button->GetButtonState() == TButtonGadget::TState::Down
                                   ? TButtonGadget::TState::Up
                                   : TButtonGadget::TState::Down);
        EXPECT_TRUE(app_->RouteCommand(id));
    }
    struct Pt {
        double x, y, z;
        int16 fixed;
    };
    std::vector<Pt> Points(FArcView* view) {
        std::vector<Pt> out;
        FRoadPointOnDemandLSet* list = view->GetRoadway()->GetPoints();
        for (long i = 0; i < list->GetNum(); ++i) {
            FRoadPoint* p = nullptr;
            EXPECT_EQ(list->Get(p, i, PtSTART), PtOK);
            out.push_back({p->x_.Value(), p->y_.Value(), p->z_.Value(), p->elevationFixed_});
            p->Release();
        }
        return out;
    }
};

TEST_F(ProfileView, ClicksSetElevationsAndInsertPoints) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetViewName(), "Roadway Profile View");
    EXPECT_FALSE(app_->IsCommandEnabled(kCmInterpolateZ));
    for (const uint32 id :
         {kCmAddPointInSegment, kCmSubdivideSegment, kCmDivideObject, kCmCombineObjects,
          kCmEditDelete, kCmDeleteStartPoint, kCmDeleteEndPoint})
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id;
    Tool(kCmNewRoadway);
    ASSERT_EQ(view->GetInputMode(), FInputMode::ProfilePointInput);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmInterpolateZ));
    EXPECT_EQ(view->GetSelection().size(), 3u);

    // Within 4 pixels of the second point: only its elevation changes.
    ClickAt(view, At(view, 100, 25) + QPoint(3, 0));
    EXPECT_TRUE(boxes_->Boxes().empty());
    std::vector<Pt> p = Points(view);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1].x, 100);
    EXPECT_EQ(p[1].y, 0);
    EXPECT_NEAR(p[1].z, 25, 0.5);
    EXPECT_EQ(p[1].fixed, 1);
    EXPECT_EQ(p[2].z, 10);
    EXPECT_EQ(p[2].fixed, 0);

    // Between the third and fourth: a new point before the fourth, on the plan line.
    ClickAt(view, At(view, 250, 40));
    p = Points(view);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(p[3].x, 250, 0.5);
    EXPECT_EQ(p[3].y, 0);
    EXPECT_NEAR(p[3].z, 40, 0.5);
    EXPECT_EQ(p[3].fixed, 1);
    EXPECT_EQ(p[4].x, 300);
    // The profile and the plan were rebuilt: four segments now.
    EXPECT_EQ(view->GetDrawingData()->Entities().size(), 4u);
    EXPECT_TRUE(Doc()->IsDirty());

    // Undo takes the last edit back, and the profile shows the roadway as it was.
    EXPECT_EQ(Doc()->GetUndoOwner(), view);
    EXPECT_TRUE(Doc()->UndoEdit(false));
    EXPECT_EQ(Points(view).size(), 4u);
    // The plan's entities of the roadway are its four points' again.
    auto* plan = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(DrawingOf(*plan), FreshDrawingOf(*Doc()));
    Grab(view);
    EXPECT_EQ(view->GetDrawingData()->Entities().size(), 3u);
    // Beside the roadway's stations: the box, and nothing changes.
    ClickAt(view, At(view, -60, 10));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Point Input Error");
    EXPECT_EQ(boxes_->Boxes()[0].text, "Unable to find Location to Insert new Point.");
    EXPECT_EQ(Points(view).size(), 4u);
}

TEST_F(ProfileView, InterpolateZRegradesBetweenTwoSetPoints) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    Tool(kCmNewRoadway);
    Tool(kCmInterpolateZ);
    ASSERT_TRUE(ToolBar()->IsInterpolateZOn());
    ClickAt(view, At(view, 0, 20));
    // One set point changes nothing else.
    std::vector<Pt> p = Points(view);
    EXPECT_NEAR(p[0].z, 20, 0.5);
    EXPECT_EQ(p[1].z, 10);
    EXPECT_EQ(p[2].z, 10);
    ClickAt(view, At(view, 300, 50));
    p = Points(view);
    const double z0 = p[0].z, z3 = p[3].z;
    EXPECT_NEAR(z3, 50, 0.5);
    EXPECT_NEAR(p[1].z, z0 + (z3 - z0) / 3, 1e-3);
    EXPECT_NEAR(p[2].z, z0 + (z3 - z0) * 2 / 3, 1e-3);
    EXPECT_EQ(p[1].fixed, 0);
    Grab(view);
    Mouse(view, QEvent::MouseMove, At(view, 150, 40), Qt::NoButton, {});
    Save(Grab(view), "profile_regraded.png");

    // A right click ends input and keeps the flags; the tool again clears them.
    Mouse(view, QEvent::MouseButtonPress, At(view, 150, 10), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    p = Points(view);
    EXPECT_EQ(p[0].fixed, 1);
    EXPECT_EQ(p[3].fixed, 1);
    Tool(kCmNewRoadway);
    EXPECT_EQ(view->GetInputMode(), FInputMode::ProfilePointInput);
    for (const Pt& q : Points(view)) EXPECT_EQ(q.fixed, 0);
    EXPECT_FALSE(ToolBar()->IsInterpolateZOn());
}

TEST_F(ProfileView, CrossHairFollowsTheMouse) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    Tool(kCmNewRoadway);
    Grab(view);  // the repaint the tool asked for
    const QPoint a = At(view, 120, 30), b = At(view, 180, 15);
    Mouse(view, QEvent::MouseMove, a, Qt::NoButton, {});
    EXPECT_EQ(view->GetCrossHair(), (TPoint{a.x(), a.y()}));
    Mouse(view, QEvent::MouseMove, b, Qt::NoButton, {});
    EXPECT_EQ(view->GetCrossHair(), (TPoint{b.x(), b.y()}));
    const QImage picture = Grab(view);
    // The lines at b are drawn across the whole window, those at a are gone.
    for (const int x : {5, 200, 700}) EXPECT_TRUE(IsBlack(picture.pixel(x, b.y()))) << x;
    for (const int y : {5, 300, 490}) EXPECT_TRUE(IsBlack(picture.pixel(b.x(), y))) << y;
    EXPECT_FALSE(IsBlack(picture.pixel(5, a.y())));
    EXPECT_FALSE(IsBlack(picture.pixel(a.x(), 5)));
    Save(picture, "profile_cross_hair.png");
    // A right click takes it off.
    Mouse(view, QEvent::MouseButtonPress, b, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(IsBlack(Grab(view).pixel(5, b.y())));
}

TEST_F(ProfileView, PuckOnAnUnregisteredProfileEndsInput) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    Tool(kCmNewRoadway);
    view->PuckButton(0, 100, 100);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Object Input Error");
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "You must first register the Roadway Profile View before creating objects with the "
              "digitizer.");
    EXPECT_EQ(Points(view)[1].z, 10);
}

// Registered (tablet units are station and elevation feet), the puck sets points; the mouse
// is locked out meanwhile, and a second press at the same place ends input.
TEST_F(ProfileView, PuckSetsPointsOnARegisteredProfile) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    PtHolder<FPreferences> preferences = Doc()->GetPreferences();
    preferences->profileRegistered_ = 1;
    KX_GETIDMATRIX3D(&preferences->profileRegistration_);
    EXPECT_EQ(preferences->Store(), PtOK);
    preferences.reset();
    view->LoadRegistration();
    Tool(kCmNewRoadway);
    Grab(view);
    view->PuckButton(0, 200, 35);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(view->IsPuckInput());
    EXPECT_NEAR(Points(view)[2].z, 35, 0.5);
    EXPECT_EQ(ui_->beeps, 1);
    // The mouse does nothing now.
    ClickAt(view, At(view, 100, 28));
    EXPECT_EQ(Points(view)[1].z, 10);
    view->PuckButton(0, 200, 35);
    EXPECT_EQ(view->GetInputMode(), FInputMode::None);
    EXPECT_EQ(Points(view).size(), 4u);
}

// Data Already Entered: three points picked in the profile go to the registration dialog, and
// what it stores reaches the digitizer.
TEST_F(ProfileView, RegistrationWithExistingInputPicksThreePoints) {
    FArcView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmRegisterProfileExisting));
    std::vector<FPoint> picked;
    FProfileRegistrationRunner previous = SetProfileRegistrationRunner(
        [&](FArcView&, FZORDocument& run, const FPoint& a, const FPoint& b, const FPoint& c) {
            picked = {a, b, c};
            PtHolder<FPreferences> p = run.GetPreferences();
            p->profileRegistered_ = 1;
            KX_GETIDMATRIX3D(&p->profileRegistration_);
            p->profileRegistration_.m[0][0] = p->profileRegistration_.m[1][1] = 2;
            EXPECT_EQ(p->Store(), PtOK);
            return IDOK;
        });
    EXPECT_TRUE(app_->IsCommandEnabled(kCmRegisterProfileExisting));
    EXPECT_TRUE(app_->RouteCommand(kCmRegisterProfileExisting));
    EXPECT_EQ(view->GetPickMode(), 2);
    for (const double station : {0.0, 100.0, 300.0}) {
        const QPoint at = At(view, station, 10);
        Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    SetProfileRegistrationRunner(previous);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_NEAR(picked[1].x_.Value(), 100, 1);
    EXPECT_NEAR(picked[1].y_.Value(), 10, 1);
    EXPECT_NEAR(picked[2].x_.Value(), 300, 1);
    EXPECT_EQ(view->GetPickMode(), -1);
    FPoint tablet, world;
    tablet.x_.SetValue(50);
    tablet.y_.SetValue(10);
    view->TabletToWorld(tablet, world);
    EXPECT_EQ(world.x_.Value(), 100);
    EXPECT_EQ(world.y_.Value(), 20);
}

// The plan's New View > Roadway Profile opens a profile of the selected roadway.
TEST_F(ProfileView, PlanOpensTheProfileOfItsSelectedRoadway) {
    OpenRun(WriteRun("plan", StandardSampleRun()));
    FPlanView* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);
    Picture(plan);
    boxes_->Clear();
    EXPECT_TRUE(app_->RouteCommand(kCmNewProfileView));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Arc View Error");
    EXPECT_EQ(FindView<FArcView>(), nullptr);
    Click(plan, TimedViews::At(plan, 500, 0));
    ASSERT_FALSE(plan->GetSelection().empty());
    EXPECT_TRUE(app_->RouteCommand(kCmNewProfileView));
    FArcView* profile = FindView<FArcView>();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->GetRoadway(), nullptr);
    PtString name;
    profile->GetRoadway()->GetDisplayName(name);
    EXPECT_EQ(std::string(name), "Highway");
    profile->GetHandle()->resize(800, 500);
    Grab(profile);
    // Stations 0, 1000 and 2000: two segments.
    EXPECT_EQ(profile->GetDrawingData()->Entities().size(), 2u);
    EXPECT_NEAR(profile->GetDrawingData()->GetMax().x, 2000, 1e-3);
}

}  // namespace
}  // namespace vek::test
