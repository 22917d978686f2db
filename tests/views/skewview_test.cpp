// Cut lines drawn with two clicks in the program's plan view, offscreen: the skew section
// view they open, its cut line in every plan view and what closing or reverting does to it,
// the messages of a line that crosses nothing, and the new parallel-barrier design.
#include "views/skewview.h"

#include <QMouseEvent>

#include "nobject/fobject.h"
#include "nobject/tldesign.h"
#include "platform/owl/framewin.h"
#include "scrnenty/skewenty.h"
#include "viewfixture.h"
#include "views/pbaropen.h"
#include "views/plansect.h"

namespace vek::test {
namespace {

class SkewViews : public TimedViews {
protected:
    void TearDown() override {
        SetParallelBarrierViewMaker(std::move(previousMaker_));
        TimedViews::TearDown();
    }
    // Terrain lines at 0 and 100, a wall at 20, a berm at 40, a roadway at 60 and a receiver
    // at 80, all across the x axis.
    std::string WriteSectionRun() {
        SampleStudy study;
        study.outlines = {{kTypeElevationLine, "T1", {{0, -50, 0}, {0, 50, 0}}, 0},
                          {kTypeElevationLine, "T2", {{100, -50, 2}, {100, 50, 2}}, 0}};
        study.barriers = {{"Wall", {{20, -50, 0}, {20, 50, 0}}, 12, 1, 1, 2.0f},
                          {"Berm", {{40, -50, 0}, {40, 50, 0}}, 6}};
        study.roadways = {{"Road", {{60, -50, 0}, {60, 50, 0}}}};
        study.receivers = {{"Home", {80, 0, 1}, 5}};
        const std::string path = WriteRun("section", study);
        // The second barrier becomes a berm, 4 wide on top, sides of 2:1.
        PtBase db;
        PtDictionary* dictionary = nullptr;
        PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
        db.Connect();
        EXPECT_EQ(db.Open(path.c_str(), 2, dictionary, ProgramClassList()), PtOK);
        db.BeginTransaction();
        PtAllSet<FBarrier> barriers(&db);
        for (long i = 0; i < barriers.GetNum(); ++i) {
            FBarrier* b = nullptr;
            EXPECT_EQ(barriers.Get(b, i, PtSTART), PtOK);
            if (std::string(b->name_) == "Berm") {
                b->barrierType_ = kBarrierBerm;
                b->bermTopWidth_.SetValue(4);
                EXPECT_EQ(b->Store(), PtOK);
            }
            b->Release();
        }
        EXPECT_EQ(db.CommitTransaction(), PtOK);
        db.Close();
        PtBase::ReleaseDictionary(dictionary);
        return path;
    }
    FPlanView* OpenPlan() {
        OpenRun(WriteSectionRun());
        FPlanView* plan = FindView<FPlanView>();
        EXPECT_NE(plan, nullptr);
        if (plan) Picture(plan);
        boxes_->Clear();
        return plan;
    }
    // The two clicks of a cut line, in world coordinates of the plan.
    void DrawLine(FPlanView* plan, uint32 command, double x1, double y1, double x2, double y2) {
        EXPECT_TRUE(app_->RouteCommand(command));
        EXPECT_EQ(plan->GetInputMode(),
                  command == kCmNewSkewView ? FInputMode::SkewArmed : FInputMode::ParallelArmed);
        // Cursor 24006: drawn by the program, pointing with its top-left pixel.
        EXPECT_EQ(plan->GetHandle()->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(plan->GetHandle()->cursor().hotSpot(), QPoint(0, 0));
        Click(plan, At(plan, x1, y1));
        Drag(plan, At(plan, (x1 + x2) / 2, (y1 + y2) / 2));
        Click(plan, At(plan, x2, y2));
        EXPECT_EQ(plan->GetInputMode(), FInputMode::None);
        QApplication::processEvents();
    }
    int CutLineEntities() {
        FScreenEntityList found;
        if (auto* data = dynamic_cast<FKXData*>(Doc()->GetDrawingData()))
            data->FindEntitiesOfType(found, kEntitySectionLine);
        return static_cast<int>(found.size());
    }
    long LineObjects() { return PtAllSet<FSkewViewLine>(Doc()->GetDatabase()).GetNum(); }
    // Dark pixels along the plan's x axis from x1 to x2 (world), where only the cut line lies.
    int DarkOnAxis(FPlanView* plan, double x1, double x2) {
        const QImage image = Picture(plan);
        int dark = 0;
        const QPoint a = At(plan, x1, 0), b = At(plan, x2, 0);
        for (int x = a.x(); x <= b.x(); ++x)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(x, a.y() + dy) && qGray(image.pixel(x, a.y() + dy)) < 128) ++dark;
        return dark;
    }
    QImage SkewPicture(FSkewView* view) {
        view->GetHandle()->resize(800, 500);
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    FParallelBarrierViewMaker previousMaker_ = SetParallelBarrierViewMaker({});
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_->Boxes()) texts.push_back(b.caption + ": " + b.text);
        return texts;
    }
};

TEST_F(SkewViews, ACutLineOpensASectionThatTakesItsLineAlongWhenItCloses) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(DarkOnAxis(plan, 102, 104), 0);
    DrawLine(plan, kCmNewSkewView, -3, 0, 106, 0);
    EXPECT_TRUE(boxes_->Boxes().empty()) << Texts().front();
    FSkewView* skew = FindView<FSkewView>();
    ASSERT_NE(skew, nullptr);
    EXPECT_STREQ(skew->GetViewName(), "Skew Section");
    // Terrain lines, wall, berm, roadway and receiver: one crossing each.
    ASSERT_NE(skew->GetCrossings(), nullptr);
    EXPECT_EQ(skew->GetCrossings()->size(), 6u);
    EXPECT_NEAR(skew->GetSectionStart().x_.Value(), -3, 0.5);

    // The cut line shows in the plan, dashed, past the last object; its object lives only in
    // the run's memory.
    EXPECT_EQ(CutLineEntities(), 1);
    EXPECT_EQ(LineObjects(), 1);
    EXPECT_TRUE(IsRuntimeId(skew->GetLineObject()->GetId()));
    EXPECT_GT(DarkOnAxis(plan, 102, 104), 0);
    Save(Picture(plan), "skew-cut-line.png");
    PtString name;
    skew->GetLineObject()->GetDisplayName(name);
    EXPECT_EQ(std::string(name).rfind("Skew Section : ", 0), 0u) << std::string(name);

    // The section, for a person to look at: wall with its three ticks, berm, pavement with its
    // circles, the receiver's bar, the ground line between them.
    const QImage section = SkewPicture(skew);
    Save(section, "skew-section.png");
    int red = 0;
    for (int x = 0; x < section.width(); ++x)
        for (int y = 0; y < section.height(); ++y)
            if (IsRed(section.pixel(x, y))) ++red;
    EXPECT_GT(red, 50);  // the wall and the berm
    ASSERT_NE(skew->GetSectionData(), nullptr);
    EXPECT_GT(skew->GetSectionData()->GetGroundLineCount(), 0);

    // Closing the section takes the line out of the plan and the run.
    skew->GetParent()->GetHandle()->close();
    QApplication::processEvents();
    EXPECT_EQ(FindView<FSkewView>(), nullptr);
    EXPECT_EQ(CutLineEntities(), 0);
    EXPECT_EQ(LineObjects(), 0);
    EXPECT_EQ(DarkOnAxis(plan, 102, 104), 0);
}

TEST_F(SkewViews, ASectionIsPassive) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    DrawLine(plan, kCmNewSkewView, -3, 0, 106, 0);
    FSkewView* skew = FindView<FSkewView>();
    ASSERT_NE(skew, nullptr);
    SkewPicture(skew);
    for (uint32 id : {kCmSelectEverything, kCmSelectBarriers, kCmDeselectEverything,
                      kCmDeselectReceivers, kCmCenterView, kCmSnap, kCmSelectDxfObjects})
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(app_->IsCommandEnabled(kCmSelectContourZones));
    EXPECT_TRUE(app_->IsCommandEnabled(kCmZoomIn));

    // A left drag pans at once; a click selects nothing.
    const FKXPoint lower = skew->GetLowerCorner();
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(skew->GetHandle()->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(skew->GetHandle(), &e);
    };
    send(QEvent::MouseButtonPress, {400, 250}, Qt::LeftButton);
    send(QEvent::MouseMove, {450, 250}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {500, 250}, Qt::NoButton);
    EXPECT_LT(skew->GetLowerCorner().x, lower.x);
    EXPECT_FLOAT_EQ(skew->GetLowerCorner().y, lower.y);
    send(QEvent::MouseButtonPress, {300, 250}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {300, 250}, Qt::NoButton);
    clock_->Advance(1000);
    EXPECT_TRUE(skew->GetSelection().empty());
}

TEST_F(SkewViews, ARevertBuildsTheSectionAgainWithOneCutLine) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    DrawLine(plan, kCmNewSkewView, -3, 0, 106, 0);
    FSkewView* skew = FindView<FSkewView>();
    ASSERT_NE(skew, nullptr);
    SkewPicture(skew);
    const auto wallTop = [&] {
        for (FScreenEntity* e : skew->GetSectionData()->Entities())
            if (auto* wall = dynamic_cast<FSkewBarrierScreenEntity*>(e))
                if (wall->GetBase().x_.Value() < 30) return wall->GetTop().y_.Value();
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(wallTop(), 12);
    // The wall is raised and the run saved: the open section stays as it was.
    {
        PtAllSet<FBarrierPoint> points(Doc()->GetDatabase());
        for (long i = 0; i < points.GetNum(); ++i) {
            FBarrierPoint* p = nullptr;
            ASSERT_EQ(points.Get(p, i, PtSTART), PtOK);
            if (p->x_.Value() == 20) p->height_.SetValue(20);
            EXPECT_EQ(p->Store(), PtOK);
            p->Release();
        }
    }
    ASSERT_TRUE(Doc()->Commit(true));
    SkewPicture(skew);
    EXPECT_FLOAT_EQ(wallTop(), 12);
    const FKXPoint lower = skew->GetLowerCorner();
    ASSERT_TRUE(Doc()->Revert(false));
    SkewPicture(skew);
    EXPECT_EQ(skew->GetSectionData()->Entities().size(), 6u);
    EXPECT_FLOAT_EQ(wallTop(), 20);
    EXPECT_FLOAT_EQ(skew->GetLowerCorner().x, lower.x);  // the view stays where it was
    EXPECT_EQ(CutLineEntities(), 1);
    EXPECT_EQ(LineObjects(), 1);
    EXPECT_GT(DarkOnAxis(plan, 102, 104), 0);
}

// An Undo in the plan that builds only the edited wall again leaves the one cut line.
TEST_F(SkewViews, AnUndoInThePlanKeepsOneCutLine) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    DrawLine(plan, kCmNewSkewView, -3, 0, 106, 0);
    ASSERT_NE(FindView<FSkewView>(), nullptr);
    ASSERT_EQ(CutLineEntities(), 1);
    FScreenEntityList walls;
    plan->GetDrawingData()->FindEntitiesOfType(walls, kEntityBarrier);
    ASSERT_FALSE(walls.empty());
    plan->ReplaceSelection({walls.front()});
    plan->CmAddPoint();
    ASSERT_EQ(Doc()->GetUndoOwner(), plan);
    plan->CmUndo();
    QApplication::processEvents();
    EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
    EXPECT_EQ(CutLineEntities(), 1);
    EXPECT_EQ(LineObjects(), 1);
    EXPECT_GT(DarkOnAxis(plan, 102, 104), 0);
}

TEST_F(SkewViews, LinesThatCrossNothingVisible) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    // Above everything, though inside the window.
    DrawLine(plan, kCmNewSkewView, -3, 53, 106, 53);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Skew Error: There are no VEK Objects in the Current View which are "
                           "in the desired Cross Section."}));
    // Zoomed in on the receiver: the roadway reaches out of the window and is not crossed.
    boxes_->Clear();
    plan->ZoomToBox({0, 55, -10, 0}, {0, 90, 10, 0});
    Picture(plan);
    DrawLine(plan, kCmNewSkewView, 57, 5, 66, 5);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Skew Error: There are no VEK Objects in the Current View which are "
                           "in the desired Cross Section."}));
    // Nothing wholly inside the window at all.
    boxes_->Clear();
    plan->ZoomToBox({0, 300, 300, 0}, {0, 400, 400, 0});
    Picture(plan);
    DrawLine(plan, kCmNewSkewView, 310, 350, 390, 350);
    EXPECT_EQ(
        Texts(),
        (std::vector<std::string>{"Skew Error: There are no VEK Objects in the Current View."}));
    EXPECT_EQ(FindView<FSkewView>(), nullptr);
    EXPECT_EQ(LineObjects(), 0);
}

TEST_F(SkewViews, ACutLineMakesAParallelBarrierDesign) {
    FPlanView* plan = OpenPlan();
    ASSERT_NE(plan, nullptr);
    // The design goes to the parallel-barrier view: without it the command waits.
    EXPECT_FALSE(app_->IsCommandEnabled(kCmParallelNew));
    std::vector<TLDesign*> opened;
    SetParallelBarrierViewMaker([&](FZORDocument&, TLDesign* design, bool unremembered) {
        EXPECT_TRUE(unremembered);
        design->Hold();
        opened.push_back(design);
        return nullptr;
    });
    EXPECT_TRUE(app_->IsCommandEnabled(kCmParallelNew));
    DrawLine(plan, kCmParallelNew, -3, 0, 106, 0);
    EXPECT_TRUE(boxes_->Boxes().empty()) << Texts().front();
    ASSERT_EQ(opened.size(), 1u);
    TLDesign* design = opened[0];
    EXPECT_EQ(design->receivers_.GetNum(), 1);
    EXPECT_EQ(design->sources_.GetNum(), 1);
    EXPECT_EQ(design->surfaces_.GetNum(), 1);
    EXPECT_EQ(design->points_.GetNum(), 2);
    EXPECT_EQ(FindView<FSkewView>(), nullptr);
    design->Release();

    // A line across nothing: the same messages, under the cross section's caption.
    DrawLine(plan, kCmParallelNew, -3, 53, 106, 53);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Parallel Barrier Error: There are no VEK Objects in the Current View "
                           "which are in the desired Cross Section."}));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace vek::test
