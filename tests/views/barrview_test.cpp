// The barrier elevation view, offscreen: a design opened through the plan's hook, its
// segments stepped through and perturbed with Shift and the arrows (limits, clamping, the
// beep, the boxes), a design never remembered leaving nothing in the run, Remember As on an
// unnamed and on a named design, and the line of sight run and marked.
#include "views/barrview.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest/QTest>
#include <cmath>

#include "app/keyhelp.h"
#include "nobject/barrdesn.h"
#include "scrnenty/bdenty.h"
#include "support/designname.h"
#include "support/steppedwall.h"
#include "viewfixture.h"
#include "views/bdopndlg.h"

namespace vek::test {
namespace {

class BarrierViewTest : public ProgramViews {
protected:
    void TearDown() override {
        SetBarrierViewServices({});
        ProgramViews::TearDown();
    }
    // A run of a three-point wall (10 ft, 2 up, 1 down) between a roadway and two receivers,
    // and a new design of all of it shown in a barrier view, as the plan's New makes it.
    FBarrierElevationView* Open() {
        OpenRun(WriteRun("design",
                         SteppedWallStudy(0, {{"R1", {50, 60, 0}, 5}, {"R2", {150, 60, 0}, 5}},
                                          {{-50, -60, 0}, {250, -60, 0}})));
        FBarrierDesign* design = NewSteppedWallDesign(*Doc(), 8, false, &wrapperId_);
        design->name_ = "unsaved";
        EXPECT_TRUE(ShowBarrierDesign(*Doc(), design));
        design->Release();
        auto* view = FindView<FBarrierElevationView>();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->GetHandle()->resize(800, 500);
        view->GetHandle()->setFocus();
        Grab(view);
        boxes_->Clear();
        return view;
    }
    static QImage Grab(FBarrierElevationView* view) {
        QApplication::processEvents();
        return view->GetHandle()->grab().toImage();
    }
    static void Key(FBarrierElevationView* view, Qt::Key key) {
        QTest::keyClick(view->GetHandle(), key, Qt::ShiftModifier);
    }
    std::vector<FBDBarrierScreenEntity*> Walls(FBarrierElevationView* view) {
        std::vector<FBDBarrierScreenEntity*> out;
        for (FScreenEntity* e : view->GetDesignData()->Entities())
            if (auto* w = dynamic_cast<FBDBarrierScreenEntity*>(e)) out.push_back(w);
        return out;
    }
    void Select(FBarrierElevationView* view, std::vector<int> segments) {
        FScreenEntityList list;
        for (int s : segments) list.push_back(Walls(view).at(size_t(s)));
        view->ReplaceSelection(list);
    }
    int16 Step(FBarrierElevationView* view, int segment) {
        FPerturb* p = nullptr;
        EXPECT_EQ(Walls(view).at(size_t(segment))->PerturbRef().Get(p), PtOK);
        const int16 step = p->step_;
        p->Release();
        return step;
    }
    void SetStep(FBarrierElevationView* view, int segment, int16 step) {
        FPerturb* p = nullptr;
        ASSERT_EQ(Walls(view).at(size_t(segment))->PerturbRef().Get(p), PtOK);
        p->step_ = step;
        p->Store();
        p->Release();
    }
    std::string LastBox() { return boxes_->Boxes().empty() ? "" : boxes_->Boxes().back().text; }

    PtObjectId wrapperId_ = kNoObject;
};

TEST_F(BarrierViewTest, ShiftArrowsPerturbWithinTheStepsAndBeepAtTheEnds) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetViewName(), "Barrier View-unsaved");
    ASSERT_EQ(Walls(view).size(), 2u);
    Select(view, {0});
    ASSERT_EQ(Step(view, 0), 2);
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 3);
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 4);
    EXPECT_EQ(ui_->beeps, 0);
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 4);
    EXPECT_EQ(ui_->beeps, 1);
    EXPECT_TRUE(view->VnIsDirty());
    for (int i = 0; i < 4; ++i) Key(view, Qt::Key_Down);
    EXPECT_EQ(Step(view, 0), 0);
    EXPECT_EQ(ui_->beeps, 1);
    Key(view, Qt::Key_Down);
    EXPECT_EQ(ui_->beeps, 2);
    // Stored steps outside the range are brought into it.
    SetStep(view, 0, 7);
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 4);
    SetStep(view, 0, -1);
    Key(view, Qt::Key_Down);
    EXPECT_EQ(Step(view, 0), 0);
    // Two selected, one at its top: the other goes up, no beep.
    SetStep(view, 0, 4);
    Select(view, {0, 1});
    const int beeps = ui_->beeps;
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 4);
    EXPECT_EQ(Step(view, 1), 3);
    EXPECT_EQ(ui_->beeps, beeps);
    EXPECT_TRUE(boxes_->Boxes().empty()) << LastBox();
    // The wall's height text follows the step.
    const auto* text = static_cast<const KX_TEXT_ENT*>(Walls(view)[1]->GetHeightText()->data);
    EXPECT_STREQ(text->text, "12.00");
}

// A click on a wall's top edge picks that segment, as a click on its base line does; the top
// stands well away from the base (five times exaggerated), beyond the click's reach.
TEST_F(BarrierViewTest, AClickOnTheTopEdgePicksItsSegment) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Walls(view).size(), 2u);
    struct Case {
        double x, z;  // along the wall; the exaggerated elevation
        int segment;
    } cases[] = {{50, 5 * 10, 0}, {150, 5 * 10, 1}, {20, 5 * 10, 0}, {190, 5 * 10, 1}, {150, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        int32 x = 0, y = 0, bx = 0, by = 0;
        ASSERT_TRUE(view->WorldToDevice({c.x, 0, c.z}, x, y));
        ASSERT_TRUE(view->WorldToDevice({c.x, 0, 0}, bx, by));
        if (c.z > 0) {
            EXPECT_GT(std::hypot(x - bx, y - by), 30);
        }
        view->ReplaceSelection({});
        view->ClickAt({0, static_cast<float32>(x), static_cast<float32>(y), 0}, 0);
        ASSERT_EQ(view->GetSelection().size(), 1u);
        EXPECT_EQ(view->GetSelection().front(), Walls(view).at(size_t(c.segment)));
    }
    // At zero height a segment has no top: only its base line picks it.
    SetStep(view, 0, 0);
    Select(view, {0});
    Key(view, Qt::Key_Up);
    Key(view, Qt::Key_Down);
    ASSERT_EQ(Step(view, 0), 0);
    int32 x = 0, y = 0;
    ASSERT_TRUE(view->WorldToDevice({50, 0, 5 * 10}, x, y));
    view->ReplaceSelection({});
    view->ClickAt({0, static_cast<float32>(x), static_cast<float32>(y), 0}, 0);
    EXPECT_TRUE(view->GetSelection().empty() || view->GetSelection().front() != Walls(view).at(0));
}

TEST_F(BarrierViewTest, SegmentCommandsNeedTheirSelection) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    // Nothing selected, or only a receiver and a roadway: 25614.
    Key(view, Qt::Key_Up);
    EXPECT_EQ(LastBox(), "You must select at least one Barrier Segment.");
    FScreenEntityList others;
    for (FScreenEntity* e : view->GetDesignData()->Entities())
        if (e->GetEntityType() == kEntityReceiver || e->GetEntityType() == kEntityRoadway)
            others.push_back(e);
    ASSERT_FALSE(others.empty());
    view->ReplaceSelection(others);
    boxes_->Clear();
    view->Perturb(false);
    EXPECT_EQ(LastBox(), "You must select at least one Barrier Segment.");
    // Next with two selected: 25012.
    Select(view, {0, 1});
    boxes_->Clear();
    Key(view, Qt::Key_Right);
    EXPECT_EQ(LastBox(), "You must select a single Barrier Segment.");
    // Right from the first segment selects the second; Right again and Left from the first do
    // nothing.
    Select(view, {0});
    boxes_->Clear();
    Key(view, Qt::Key_Right);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection()[0], Walls(view)[1]);
    Key(view, Qt::Key_Right);
    EXPECT_EQ(view->GetSelection()[0], Walls(view)[1]);
    Key(view, Qt::Key_Left);
    EXPECT_EQ(view->GetSelection()[0], Walls(view)[0]);
    Key(view, Qt::Key_Left);
    EXPECT_EQ(view->GetSelection()[0], Walls(view)[0]);
    EXPECT_TRUE(boxes_->Boxes().empty()) << LastBox();
}

// Each key Help > Keyboard Shortcuts lists for the barrier view, pressed there with the second of
// two segments selected, changes the selection or the step as the page says; in a new view with
// no segment selected the segment keys answer with the box the page's "one barrier segment
// selected" warns of.
TEST_F(BarrierViewTest, EveryListedKeyDoesWhatTheShortcutsPageSays) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    std::vector<FShortcutRow> rows;
    for (const FShortcutGroup& group : KeyboardShortcuts())
        if (group.heading == ApplicationText(kKeysBarrierView)) rows = group.rows;
    ASSERT_EQ(rows.size(), 4u);
    const auto qtKey = [](uint16 key) {
        return key == VK_LEFT    ? Qt::Key_Left
               : key == VK_RIGHT ? Qt::Key_Right
               : key == VK_UP    ? Qt::Key_Up
                                 : Qt::Key_Down;
    };
    const auto press = [&](const FShortcutRow& row) {
        EXPECT_EQ(row.modifiers, kAccelShift) << row.keys;
        QTest::keyClick(view->GetHandle(), qtKey(row.key), Qt::ShiftModifier);
    };
    for (const FShortcutRow& row : rows) {
        if (row.key != VK_LEFT && row.key != VK_RIGHT) continue;
        EXPECT_NE(row.what.find("one barrier segment selected"), std::string::npos) << row.what;
        boxes_->Clear();
        press(row);
        EXPECT_EQ(LastBox(), "You must select a single Barrier Segment.") << row.keys;
    }
    Select(view, {1});
    boxes_->Clear();
    for (const FShortcutRow& row : rows) {
        const FScreenEntity* selected = view->GetSelection().at(0);
        const int16 step = Step(view, 1);
        press(row);
        ASSERT_EQ(view->GetSelection().size(), 1u) << row.keys;
        EXPECT_TRUE(view->GetSelection()[0] != selected || Step(view, 1) != step)
            << row.keys << " (" << row.what << ") changed nothing";
    }
    EXPECT_TRUE(boxes_->Boxes().empty()) << LastBox();
}

TEST_F(BarrierViewTest, ADesignNeverRememberedLeavesNothingInTheRun) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    PtObject* loaded = nullptr;
    ASSERT_EQ(Doc()->GetDatabase()->Load(wrapperId_, loaded), PtOK);
    loaded->Release();
    // A step changed, then No to remembering it as the view closes.
    Select(view, {0});
    Key(view, Qt::Key_Up);
    ASSERT_TRUE(view->VnIsDirty());
    boxes_->Clear();
    boxes_->QueueAnswer(IDNO);
    view->GetParent()->GetHandle()->close();
    QApplication::processEvents();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Barrier Design Has Changed.  Do You Wish To Remember It?");
    EXPECT_EQ(FindView<FBarrierElevationView>(), nullptr);
    EXPECT_EQ(Doc()->GetDatabase()->Load(wrapperId_, loaded), PtErrNotFound);
}

// The program's own name dialog answers both: the name typed into Remember As replaces the
// "unsaved" it opens with, and Yes to the close question of a design never named asks for its
// name before anything is stored (Cancel there keeps the view open).
class NamedByTyping : public BarrierViewTest {
protected:
    void SetUp() override {
        BarrierViewTest::SetUp();
        FBarrierViewServices services;
        services.askDesignName = AskBarrierDesignName;
        SetBarrierViewServices(services);
    }
    // Types the name into the dialog once it opens, and presses OK.
    static void TypeNameWhenAsked(const char* name, std::string* caption) {
        test::WhenModalOpens<QDialog>([name, caption](QDialog* w) {
            *caption = w->windowTitle().toStdString();
            QTest::keyClicks(w->focusWidget(), name);
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == "OK") b->click();
        });
    }
    static std::vector<std::string> StoredNames(PtBase* db) {
        std::vector<std::string> names;
        PtAllSet<FBarrierDesign> set(db);
        for (long i = 0; i < set.GetNum(); ++i) {
            FBarrierDesign* d = nullptr;
            EXPECT_EQ(set.Get(d, i, PtSTART), PtOK);
            names.push_back(d->name_.str());
            d->Release();
        }
        return names;
    }
};

TEST_F(NamedByTyping, RememberAsTakesTheTypedName) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    std::string caption;
    TypeNameWhenAsked("Design A", &caption);
    ASSERT_TRUE(app_->RouteCommand(kCmDesignRememberAs));
    EXPECT_EQ(caption, "Remember Barrier Design As");
    EXPECT_EQ(view->GetDesign()->name_.str(), "Design A");
    EXPECT_EQ(StoredNames(Doc()->GetDatabase()), (std::vector<std::string>{"Design A"}));
}

TEST_F(NamedByTyping, ClosingANeverNamedDesignAsksItsName) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    PtHolder<FBarrierDesign> design(view->GetDesign());
    design->Hold();
    Select(view, {0});
    Key(view, Qt::Key_Up);
    ASSERT_TRUE(view->VnIsDirty());
    // Yes, then Cancel in the name dialog: nothing stored, the view stays.
    boxes_->QueueAnswer(IDYES);
    test::WhenModalOpens<QDialog>([](QDialog* w) { w->reject(); });
    view->GetParent()->GetHandle()->close();
    QApplication::processEvents();
    EXPECT_EQ(FindView<FBarrierElevationView>(), view);
    EXPECT_TRUE(StoredNames(Doc()->GetDatabase()).empty());
    // Yes and a typed name: the design is remembered under it and the view closes.
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);
    std::string caption;
    TypeNameWhenAsked("Design A", &caption);
    view->GetParent()->GetHandle()->close();
    QApplication::processEvents();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Barrier Design Has Changed.  Do You Wish To Remember It?");
    EXPECT_EQ(caption, "Remember Barrier Design As");
    EXPECT_EQ(FindView<FBarrierElevationView>(), nullptr);
    EXPECT_EQ(design->name_.str(), "Design A");
    EXPECT_EQ(StoredNames(Doc()->GetDatabase()), (std::vector<std::string>{"Design A"}));
}

TEST_F(BarrierViewTest, RememberAsRenamesAnUnnamedDesignAndCopiesANamedOne) {
    std::string answer = "First";
    SetBarrierViewServices(AnsweringDesignName(answer));
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    FBarrierDesign* first = view->GetDesign();
    view->CmRememberAs();
    EXPECT_EQ(view->GetDesign(), first);
    EXPECT_EQ(first->name_.str(), "First");
    EXPECT_TRUE(first->IsStored());
    EXPECT_FALSE(view->VnIsDirty());
    first->Hold();
    answer = "Second";
    view->CmRememberAs();
    FBarrierDesign* second = view->GetDesign();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->name_.str(), "Second");
    EXPECT_STREQ(view->GetViewName(), "Barrier View-Second");
    // The copy has steps of its own: perturbing it leaves the remembered design's alone.
    Grab(view);
    Select(view, {0});
    Key(view, Qt::Key_Up);
    EXPECT_EQ(Step(view, 0), 3);
    FBarrierWrapper* wrapper = nullptr;
    ASSERT_EQ(first->wrappers_.Get(wrapper, 0, PtSTART), PtOK);
    FPerturb* perturb = nullptr;
    ASSERT_EQ(wrapper->perturbs_.Get(perturb, 0, PtSTART), PtOK);
    EXPECT_EQ(perturb->step_, 2);
    perturb->Release();
    wrapper->Release();
    first->Release();
}

TEST_F(BarrierViewTest, LineOfSightMarksTheWallsCrossings) {
    FBarrierElevationView* view = Open();
    ASSERT_NE(view, nullptr);
    view->CmLineOfSight();
    int marks = 0;
    for (FScreenEntity* e : view->GetDesignData()->Entities())
        marks += e->GetEntityType() == kEntityLineOfSight;
    EXPECT_GT(marks, 0);
    EXPECT_TRUE(view->VnIsDirty());
    EXPECT_GT(view->GetDesign()->roadways_.GetNum(), 0);
    // Lowering both segments to no wall turns the marks red.
    Select(view, {0, 1});
    for (int i = 0; i < 3; ++i) Key(view, Qt::Key_Down);
    Select(view, {0});
    Key(view, Qt::Key_Up);
    Key(view, Qt::Key_Up);
    Key(view, Qt::Key_Up);
    const QImage picture = Grab(view);
    Save(picture, "barrier_view.png");
    int coloured = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) coloured += IsRed(picture.pixel(x, y));
    EXPECT_GT(coloured, 50);
}

}  // namespace
}  // namespace vek::test
