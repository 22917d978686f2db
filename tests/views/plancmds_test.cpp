// The plan view's commands: the barrier design built from a selection and the reversal of a
// roadway without a window; in the program offscreen, the shielding and adjustment lists, the
// reversal with its Undo, default objects, the plan selection asked for and shown, the puck's
// A key, the turning keys and a revert.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <cmath>
#include <functional>
#include <map>

#include "dialogs/plandlgs.h"
#include "dialogs/recvrdlg.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/vncodes.h"
#include "scrnenty/bdenty.h"
#include "scrnenty/planenty.h"
#include "scrnenty/runfixture.h"
#include "viewfixture.h"
#include "views/barrview.h"
#include "views/planview.h"

namespace vek::test {
namespace {

// Walls W1 and W2, berm B1 (made a berm after the build), receivers R1 and R2, a building row
// of three points and a roadway of five points P1 ... P5.
SampleStudy DesignStudy() {
    SampleStudy study;
    SampleRoadway road;
    road.name = "Main";
    road.points = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}};
    study.roadways = {road};
    study.barriers = {{"W1", {{0, 50, 0}, {100, 50, 0}, {200, 50, 0}}},
                      {"W2", {{200, 60, 0}, {300, 60, 0}}},
                      {"B1", {{300, 70, 0}, {400, 70, 0}}}};
    study.receivers = {{"R1", {100, 200, 0}}, {"R2", {300, 200, 0}}};
    SampleOutline row;
    row.type = kTypeBuilding;
    row.name = "Row";
    row.points = {{0, 150, 0}, {100, 150, 0}, {200, 150, 0}};
    study.outlines = {row};
    return study;
}

void MakeBerm(FZORDocument& run, const char* name) {
    FBarrier* barrier = run.FindBarrierByName(name);
    ASSERT_NE(barrier, nullptr);
    barrier->barrierType_ = kBarrierBerm;
    EXPECT_EQ(barrier->Store(), PtOK);
    barrier->Release();
}

// The entities of the named objects, in the order named: every segment of each.
FScreenEntityList EntitiesOf(FZORDocument& run, FKXData& data,
                             std::initializer_list<const char*> names) {
    FScreenEntityList result;
    for (const char* name : names) {
        FPolylineObject* object = run.FindBarrierByName(name);
        if (!object) object = run.FindReceiverByName(name);
        if (!object) object = run.FindRoadwayByName(name);
        if (!object) object = run.FindBuildingByName(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) continue;
        data.FindEntitiesOfObject(result, FPolylineObjectOnDemand(object));
        object->Release();
    }
    return result;
}

std::vector<std::string> WrapperNames(FBarrierDesign& design) {
    std::vector<std::string> names;
    for (long i = 0; i < design.wrappers_.GetNum(); ++i) {
        FBarrierWrapper* wrapper = nullptr;
        EXPECT_EQ(design.wrappers_.Get(wrapper, i, PtSTART), PtOK);
        FBarrier* barrier = nullptr;
        EXPECT_EQ(wrapper->barrier_.Get(barrier), PtOK);
        names.push_back(barrier->name_.str());
        barrier->Release();
        wrapper->Release();
    }
    return names;
}

std::vector<int16> PointNumbers(FPolylineObject& object) {
    std::vector<int16> numbers;
    FPointOnDemandLSet* points = object.GetPoints();
    for (long i = 0; i < points->GetNum(); ++i) {
        FPoint* p = nullptr;
        EXPECT_EQ(points->Get(p, i, PtSTART), PtOK);
        numbers.push_back(p->number_);
        p->Release();
    }
    return numbers;
}

class DesignBuilder : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        ASSERT_NE(Build(DesignStudy()), nullptr);
        MakeBerm(*Doc(), "B1");
        Doc()->BuildDrawingData();
    }
    long Wrappers() { return PtAllSet<FBarrierWrapper>(Doc()->GetDatabase()).GetNum(); }
};

// Walls go to the head of the design's list and berms to its tail (bermOrder 0), or the other
// way round (1); the kind at the head ends up in the reverse of its selection order. A barrier,
// building row or roadway selected through several segments is listed once.
TEST_F(DesignBuilder, OrdersWallsAndBermsByTheSettingReadEachTime) {
    const struct {
        const char* ini;
        std::vector<std::string> order;
    } cases[] = {
        {"[Diagnostics]\nbermOrder=0\n", {"W2", "W1", "B1"}},
        {"[Diagnostics]\nbermOrder=1\n", {"B1", "W1", "W2"}},
        {"[Diagnostics]\nbermOrder=7\n", {"B1", "W1", "W2"}},
        {"", {"W2", "W1", "B1"}},
    };
    for (const auto& c : cases) {
        WriteIni(c.ini);
        // W1 through both its segments, the berm, W2; the row and the roadway through all.
        const FScreenEntityList selection =
            EntitiesOf(*Doc(), *Data(), {"W1", "B1", "W2", "R1", "Row", "Main", "R2"});
        FBarrierDesign design;
        ASSERT_EQ(FPlanView::FillDesignFromSelection(design, selection, *Doc(), nullptr), PtOK);
        EXPECT_EQ(WrapperNames(design), c.order) << c.ini;
        EXPECT_EQ(design.receivers_.GetNum(), 2);
        EXPECT_EQ(design.buildings_.GetNum(), 1);
        EXPECT_EQ(design.roadways_.GetNum(), 1);
        EXPECT_FLOAT_EQ(design.subsourceHeight_, 11.48f);
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Reversal is an undoable edit: Undo brings the old order back.
TEST_F(DesignBuilder, ReversesARoadwayAndUndoRestoresIt) {
    TView* owner = Doc()->Views().front();
    FRoadway* roadway = Doc()->FindRoadwayByName("Main");
    ASSERT_NE(roadway, nullptr);
    const std::vector<int16> before = PointNumbers(*roadway);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_TRUE(FPlanView::ReverseRoadway(*Doc(), owner, *roadway, nullptr));
    EXPECT_EQ(PointNumbers(*roadway), std::vector<int16>(before.rbegin(), before.rend()));
    EXPECT_EQ(Doc()->GetUndoOwner(), owner);
    roadway->Release();

    ASSERT_TRUE(Doc()->UndoEdit(false));
    roadway = Doc()->FindRoadwayByName("Main");
    ASSERT_NE(roadway, nullptr);
    EXPECT_EQ(PointNumbers(*roadway), before);
    roadway->Release();
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A list of one point, or none, stays as it is.
TEST(ReversePointList, ShortListsStay) {
    FPointOnDemandLSet empty;
    EXPECT_EQ(FPlanView::ReversePointList(empty), PtOK);
    EXPECT_EQ(empty.GetNum(), 0);
}

// ---- in the program ------------------------------------------------------------------------

// An input dialog that asks the plan for its selection as the receiver dialog does.
class AskingDialog : public TView {
public:
    explicit AskingDialog(FZORDocument& doc) : TView(doc) {
        Responses().On<vnPlanSelectionToReceiver>([this](const SelectionNotification& s) {
            ++replies;
            if (s.entities) received = *s.entities;
            requester = s.requester;
            return true;
        });
    }
    const char* GetViewName() override { return "Receiver Input"; }
    void Ask() {
        PlanSelectionQueryStruct query;
        query.replyCode = vnPlanSelectionToReceiver;
        query.requester = this;
        GetDocument().Notify<vnQueryPlanSelection>(query, this);
    }
    int replies = 0;
    FScreenEntityList received;
    const void* requester = nullptr;
};

class PlanCommands : public TimedViews {
protected:
    void SetUp() override {
        TimedViews::SetUp();
        RegisterPlanViewCommands(app_->Commands());  // as the program's start does
    }
    FPlanView* Open() {
        OpenRun(WriteRun("commands", DesignStudy()));
        MakeBerm(*Doc(), "B1");
        Doc()->BuildDrawingData();
        FPlanView* view = FindView<FPlanView>();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->VnRevert(false);
        Picture(view);
        view->FullView();
        Picture(view);
        boxes_->Clear();
        return view;
    }
    void Select(FPlanView* view, std::initializer_list<const char*> names) {
        view->ReplaceSelection(EntitiesOf(*Doc(), *view->theZORKXData, names));
    }
    // The first-segment entity of the object whose first point is numbered so.
    FScreenEntityList Segments(FPlanView* view, const char* name, std::vector<int16> firsts) {
        FScreenEntityList all = EntitiesOf(*Doc(), *view->theZORKXData, {name}), result;
        for (int16 n : firsts)
            for (FScreenEntity* e : all) {
                FPoint* p = nullptr;
                if (e->FirstPointRef().Get(p) != PtOK) continue;
                if (p->number_ == n) result.push_back(e);
                p->Release();
            }
        return result;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_->Boxes()) texts.push_back(b.text);
        return texts;
    }
    // Answers the next modal dialog: its edit gets the text, then the button is pressed.
    static void WhenDialogOpens(int edit, const char* text, int button, int* opened) {
        WhenModalOpens<QWidget>([=](QWidget* w) {
            ++*opened;
            auto* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(w));
            ASSERT_NE(dialog, nullptr);
            qobject_cast<QLineEdit*>(dialog->GetDlgItem(edit))->setText(text);
            qobject_cast<QAbstractButton*>(dialog->GetDlgItem(button))->click();
        });
    }
};

// 45 with reply 42: the dialog gets the plan's own entities (shared, not copied) inside the
// broadcast, and the plan keeps its selection.
TEST_F(PlanCommands, ASelectionRequestIsAnsweredWithThePlansEntities) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    Click(view, At(view, 50, 50));
    Click(view, At(view, 300, 200), Qt::ShiftModifier);
    const FScreenEntityList selected = view->GetSelection();
    ASSERT_EQ(selected.size(), 2u);
    AskingDialog dialog(*Doc());
    dialog.Ask();
    EXPECT_EQ(dialog.replies, 1);
    EXPECT_EQ(dialog.received, selected);
    EXPECT_EQ(dialog.requester, &dialog);
    EXPECT_EQ(view->GetSelection(), selected);
    Save(Picture(view), "plan-selection-asked.png");
}

// 40: the dialog's own entities name objects and points; the plan selects its entities of them.
TEST_F(PlanCommands, ADialogsListIsSelectedInThePlan) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    const FScreenEntityList wanted = Segments(view, "Main", {2, 3});
    ASSERT_EQ(wanted.size(), 2u);
    FRoadway* roadway = Doc()->FindRoadwayByName("Main");
    // Entities of the dialog's own, as the barrier dialog makes them.
    std::vector<std::unique_ptr<FScreenEntity>> own;
    for (FScreenEntity* e : wanted) {
        FPoint* a = nullptr;
        ASSERT_EQ(e->FirstPointRef().Get(a), PtOK);
        own.push_back(std::make_unique<FRoadwayScreenEntity>(e->FirstPointRef(),
                                                             e->SecondPointRef(), roadway, 0));
        a->Release();
    }
    roadway->Release();
    std::vector<FScreenEntity*> list;
    for (auto& e : own) list.push_back(e.get());
    AskingDialog dialog(*Doc());
    Doc()->Notify<vnSelectInPlan>(SelectionNotification{&list, 1}, &dialog);
    EXPECT_EQ(view->GetSelection(), wanted);
    // An empty list changes nothing.
    std::vector<FScreenEntity*> none;
    Doc()->Notify<vnSelectInPlan>(SelectionNotification{&none, 1}, &dialog);
    EXPECT_EQ(view->GetSelection(), wanted);
}

// Two walls and three roadway segments: each wall segment shields exactly those three and
// stands on a structure; the berm is reported and keeps its list.
TEST_F(PlanCommands, StructureBarriersTakeTheSelectedRoadwaySegments) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    FScreenEntityList selection = Segments(view, "Main", {1, 2, 3});
    ASSERT_EQ(selection.size(), 3u);
    std::map<std::string, FPointOnDemand> firsts;
    for (const char* wall : {"W1", "W2", "B1"}) {
        FScreenEntity* segment = EntitiesOf(*Doc(), *view->theZORKXData, {wall}).front();
        firsts[wall] = segment->FirstPointRef();
        selection.push_back(segment);
    }
    view->ReplaceSelection(selection);
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(app_->RouteCommand(kCmStructureBarriers));
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "Do you wish to have selected Barrier Segments shield selected Roadway "
              "Segments?");
    // The berm's first point, by the name the program gave it.
    EXPECT_EQ(texts[1], "Barrier Segment B1::point6 does not belong to a Wall type Barrier.");
    const auto first = [&](const char* barrier) {
        FPoint* p = nullptr;
        EXPECT_EQ(firsts[barrier].Get(p), PtOK);
        return PtHolder<FBarrierPoint>(dynamic_cast<FBarrierPoint*>(p));
    };
    for (const char* wall : {"W1", "W2"}) {
        const auto p = first(wall);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->shieldedList_.GetNum(), 3) << wall;
        EXPECT_EQ(p->onStructure_, 1) << wall;
    }
    const auto berm = first("B1");
    EXPECT_EQ(berm->shieldedList_.GetNum(), 0);
    EXPECT_EQ(berm->onStructure_, 0);

    // Barrier segments alone change nothing.
    boxes_->Clear();
    const FScreenEntityList w2 = EntitiesOf(*Doc(), *view->theZORKXData, {"W1"});
    ASSERT_EQ(w2.size(), 2u);
    view->ReplaceSelection({w2.back()});
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(app_->RouteCommand(kCmStructureBarriers));
    EXPECT_EQ(BoxTexts().back(), "You must first select Roadway Segments and Barrier Segments.");
    FPoint* second = nullptr;
    ASSERT_EQ(w2.back()->FirstPointRef().Get(second), PtOK);
    EXPECT_EQ(dynamic_cast<FBarrierPoint*>(second)->shieldedList_.GetNum(), 0);
    second->Release();
}

// Adjustments of 3.5 dB: an entry already on the list keeps its factor, a new one gets 3.5, an
// entry not selected goes, and the receiver's own factor becomes 350 hundredths.
TEST_F(PlanCommands, AdjustmentFactorsKeepOldEntriesAndSetTheReceiversFactor) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    FReceiver* receiver = Doc()->FindReceiverByName("R1");
    // Segments 1 and 4 at 2 dB.
    FScreenEntityList old = Segments(view, "Main", {1, 4});
    ASSERT_TRUE(
        AddRoadAdjustmentsToSelectedReceivers(view, receiver->adjustments_, 2.0, old, *Doc()));
    ASSERT_EQ(receiver->Store(), PtOK);
    receiver->Release();

    FScreenEntityList selection = Segments(view, "Main", {1, 2});
    for (FScreenEntity* e : EntitiesOf(*Doc(), *view->theZORKXData, {"R1"})) selection.push_back(e);
    view->ReplaceSelection(selection);
    int asked = 0;
    WhenDialogOpens(304, "3.5", IDYES, &asked);
    EXPECT_TRUE(app_->RouteCommand(kCmAdjustmentFactors));
    EXPECT_EQ(asked, 1);
    receiver = Doc()->FindReceiverByName("R1");
    EXPECT_EQ(receiver->adjustment_, 350);
    std::map<int16, int32> factors;
    for (long i = 0; i < receiver->adjustments_.GetNum(); ++i) {
        FRoadAdjustment* a = nullptr;
        ASSERT_EQ(receiver->adjustments_.Get(a, i, PtSTART), PtOK);
        factors[a->GetRoadPoint()->number_] = a->adjustment_;
        a->Release();
    }
    receiver->Release();
    EXPECT_EQ(factors, (std::map<int16, int32>{{1, 200}, {2, 350}}));
}

// Reverse Direction from the Edit menu: P1 ... P5 becomes P5 ... P1, and Undo takes it back;
// a barrier or two objects are refused.
TEST_F(PlanCommands, ReverseDirectionIsUndoable) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    view->ReplaceSelection(Segments(view, "W1", {1}));
    EXPECT_TRUE(app_->RouteCommand(kCmReverseDirection));
    Select(view, {"Main", "R1"});
    EXPECT_TRUE(app_->RouteCommand(kCmReverseDirection));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Only Roadways may have their direction "
                                                    "reversed.",
                                                    "You must first select one Roadway."}));
    boxes_->Clear();

    view->ReplaceSelection(Segments(view, "Main", {2}));
    EXPECT_TRUE(app_->RouteCommand(kCmReverseDirection));
    FRoadway* roadway = Doc()->FindRoadwayByName("Main");
    EXPECT_EQ(PointNumbers(*roadway), (std::vector<int16>{5, 4, 3, 2, 1}));
    roadway->Release();
    EXPECT_TRUE(view->GetSelection().empty());
    Save(Picture(view), "plan-reversed.png");

    ASSERT_TRUE(Doc()->UndoEdit(false));
    roadway = Doc()->FindRoadwayByName("Main");
    EXPECT_EQ(PointNumbers(*roadway), (std::vector<int16>{1, 2, 3, 4, 5}));
    roadway->Release();
}

// Set Default Object asks with both names when the kind has a default; No changes nothing.
TEST_F(PlanCommands, SetDefaultObjectAsksAndSetsTheSlot) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    Select(view, {"R1"});
    boxes_->QueueAnswer(IDYES);
    EXPECT_TRUE(app_->RouteCommand(kCmSetDefaultObject));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Do you wish to make R1 the Default Receiver for this run?");
    PtHolder<FPreferences> p = Doc()->GetPreferences();
    ASSERT_NE(p->GetDefaultReceiver(), nullptr);
    EXPECT_EQ(p->GetDefaultReceiver()->name_.str(), "R1");
    p.reset();

    boxes_->Clear();
    Select(view, {"R2"});
    boxes_->QueueAnswer(IDNO);
    EXPECT_TRUE(app_->RouteCommand(kCmSetDefaultObject));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0],
              "Do you wish to replace R1 with R2 as the Default Receiver for this run?");
    p = Doc()->GetPreferences();
    EXPECT_EQ(p->GetDefaultReceiver()->name_.str(), "R1");
    p.reset();

    boxes_->Clear();
    Select(view, {"R1", "R2"});
    EXPECT_TRUE(app_->RouteCommand(kCmSetDefaultObject));
    EXPECT_EQ(
        BoxTexts(),
        (std::vector<std::string>{"To Set a Default Object, You must first select one Object."}));
}

// A design of barriers without a receiver is refused and leaves nothing in the run.
TEST_F(PlanCommands, ADesignWithoutReceiversIsRefusedAndAttachesNothing) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    Select(view, {"W1", "W2"});
    view->CreateBarrierDesign();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Barrier Design Error");
    EXPECT_EQ(boxes_->Boxes()[0].text, "You must select at least 1 Receiver and 1 Barrier.");
    EXPECT_EQ(PtAllSet<FBarrierWrapper>(Doc()->GetDatabase()).GetNum(), 0);
    EXPECT_EQ(PtAllSet<FPerturb>(Doc()->GetDatabase()).GetNum(), 0);
    EXPECT_EQ(PtAllSet<FBarrierDesign>(Doc()->GetDatabase()).GetNum(), 0);
    EXPECT_EQ(view->GetSelection().size(), 3u);
}

// Barrier Analysis > New on a selection opens the barrier view fitted to the design as it is
// seen, turned to its view angles: every point drawn lies within the view.
TEST_F(PlanCommands, ANewDesignOpensFittedToItsView) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    Select(view, {"W1", "W2", "R1", "R2"});
    EXPECT_TRUE(app_->RouteCommand(kCmDesignNew));
    auto* barrier = FindView<FBarrierElevationView>();
    ASSERT_NE(barrier, nullptr);
    barrier->GetHandle()->resize(800, 500);
    QApplication::processEvents();
    barrier->GetHandle()->grab();
    const QRect client = barrier->GetHandle()->rect();
    ASSERT_NE(barrier->GetDesignData(), nullptr);
    int lines = 0;
    for (const LL_LIST_ITEM* i = barrier->GetDesignData()->GetDataArea()->entities->head; i;
         i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        if (e->type != KX_LINE && e->type != KX_3DLINE) continue;
        ++lines;
        const auto* line = static_cast<const KX_LINE_ENT*>(e->data);
        for (const KX_PNT_3D& p : {line->start, line->end}) {
            int32 x = 0, y = 0;
            ASSERT_TRUE(barrier->WorldToDevice(p, x, y));
            EXPECT_TRUE(client.contains(x, y))
                << p.x << "," << p.y << "," << p.z << " at " << x << "," << y;
        }
    }
    EXPECT_GT(lines, 4);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// After a zoom in (Page Up, the wheel) and Full View the plan view shows what a fresh paint
// of the same view shows, to its last column and row: nothing of the zoomed picture stays.
TEST_F(PlanCommands, FullViewAfterAZoomPaintsAsAFreshView) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    QWidget* w = view->GetHandle();
    const auto fresh = [&] {
        // A new size makes a new picture, all white; the old size back views the same box.
        w->resize(801, 501);
        QApplication::processEvents();
        return Picture(view);
    };
    for (const bool wheel : {false, true}) {
        SCOPED_TRACE(wheel ? "wheel" : "Page Up");
        if (wheel) {
            QWheelEvent event(QPointF(700, 400), w->mapToGlobal(QPointF(700, 400)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(w, &event);
        } else {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_PageUp);
        }
        const QImage zoomed = Picture(view);
        EXPECT_TRUE(app_->RouteCommand(kCmFullView));
        const QImage full = Picture(view);
        EXPECT_NE(zoomed, full);
        const QImage again = fresh();
        ASSERT_EQ(full.size(), again.size());
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (full.pixel(x, y) != again.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
    }
}

// Marks taken off the plan, by a Shift click on a marked segment or a click on open ground,
// also after a barrier view opened over the plan and closed, leave what a fresh paint of the
// same view and selection shows, pixel for pixel: no gap where a handle or a bold line lay
// over the lines next to it.
TEST_F(PlanCommands, MarksTakenOffLeaveThePictureOfAFreshPaint) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    QWidget* w = view->GetHandle();
    const auto matchesAFreshPaint = [&] {
        const QImage now = Picture(view);
        w->resize(801, 501);
        QApplication::processEvents();
        const QImage again = Picture(view);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != again.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
    };
    const struct {
        const char* step;
        std::function<void()> act;
        size_t selected;  // entities marked after it
    } steps[] = {
        {"a band over everything",
         [&] {
             Press(view, At(view, -20, 250));
             Drag(view, At(view, 200, 100));
             Drag(view, At(view, 420, -20));
             Release(view, At(view, 420, -20));
         },
         12},
        {"a barrier view opened and closed",
         [&] {
             ASSERT_TRUE(app_->RouteCommand(kCmDesignNew));
             auto* barrier = FindView<FBarrierElevationView>();
             ASSERT_NE(barrier, nullptr);
             barrier->GetHandle()->grab();
             barrier->GetParent()->GetHandle()->close();
             QApplication::processEvents();
             ASSERT_EQ(FindView<FBarrierElevationView>(), nullptr);
         },
         12},
        {"a Shift click on the wall's first segment",
         [&] { Click(view, At(view, 50, 50), Qt::ShiftModifier); }, 11},
        {"a click on open ground", [&] { Click(view, At(view, 350, 120)); }, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(view->GetSelection().size(), s.selected);
        matchesAFreshPaint();
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A profile needs segments of one roadway and nothing else.
TEST_F(PlanCommands, AProfileNeedsOneRoadway) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    for (auto names :
         {std::initializer_list<const char*>{"Main", "R1"},
          std::initializer_list<const char*>{"W1"}, std::initializer_list<const char*>{}}) {
        boxes_->Clear();
        Select(view, names);
        view->CmNewRoadwayProfile();
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].caption, "Arc View Error");
    }
}

// The puck's A key sets the z of the last point entered; outside entry it does nothing.
TEST_F(PlanCommands, PuckKeyASetsTheLastPointsZ) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    // Outside entry no dialog opens (one would wait here unanswered).
    view->PuckButton10(0, 0);

    EXPECT_TRUE(app_->RouteCommand(kCmNewRoadway));
    Click(view, At(view, 50, 300));
    Click(view, At(view, 150, 320));
    ASSERT_EQ(view->GetInputMode(), FInputMode::ObjectPoints);
    FPolylineObject* entered = view->GetInputObject();
    int asked = 0;
    WhenDialogOpens(317, "12.50", IDOK, &asked);
    view->PuckButton10(0, 0);
    EXPECT_EQ(asked, 1);
    FPoint* last = nullptr;
    ASSERT_EQ(entered->GetPoints()->Get(last, 1, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(last->z_.Value(), 12.5f);
    last->Release();
    FPoint* first = nullptr;
    ASSERT_EQ(entered->GetPoints()->Get(first, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(first->z_.Value(), 0.0f);
    first->Release();
}

// Ctrl+Left and Ctrl+Right turn the view as the Rotate commands do.
TEST_F(PlanCommands, CtrlArrowsTurnTheView) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    const double start = view->GetTwist();
    QTest::keyClick(view->GetHandle(), Qt::Key_Left, Qt::ControlModifier);
    const double back = view->GetTwist();
    EXPECT_NEAR(std::remainder(back - start + 15.0, 360.0), 0.0, 1e-6);
    QTest::keyClick(view->GetHandle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(std::remainder(view->GetTwist() - start, 360.0), 0.0, 1e-6);
    EXPECT_TRUE(app_->RouteCommand(kCmRotateCounterClockwise));
    EXPECT_NEAR(std::remainder(view->GetTwist() - start - 15.0, 360.0), 0.0, 1e-6);
    Save(Picture(view), "plan-turned.png");
}

// A revert gives the view a new parasite of the rebuilt drawing data, an empty selection and the
// same place.
TEST_F(PlanCommands, ARevertKeepsThePlaceWithNewDrawingData) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    Select(view, {"W1"});
    const FKXPoint lower = view->GetLowerCorner(), upper = view->GetUpperCorner();
    ASSERT_TRUE(Doc()->Revert(false));
    QApplication::processEvents();
    Picture(view);
    EXPECT_TRUE(view->GetSelection().empty());
    ASSERT_NE(view->GetDrawingData(), nullptr);
    EXPECT_EQ(view->theZORKXData, view->GetDrawingData());
    EXPECT_EQ(view->GetDrawingData()->GetHost(), Doc()->GetDrawingData());
    EXPECT_FLOAT_EQ(view->GetLowerCorner().x, lower.x);
    EXPECT_FLOAT_EQ(view->GetUpperCorner().y, upper.y);
}

// A view that hears of deleted designs.
class DesignListener : public TView {
public:
    explicit DesignListener(FZORDocument& doc) : TView(doc) {
        Responses().On<vnBarrierDesignDeleted>([this](const BarrierDesignNotificationStruct& p) {
            barrierDeleted.push_back(p.design ? p.design->name_.str() : "");
            return true;
        });
        Responses().On<vnParallelDesignDeleted>([this](const ParallelDesignNotificationStruct& p) {
            parallelDeleted.push_back(p.design ? p.design->name_.str() : "");
            return true;
        });
    }
    const char* GetViewName() override { return "Barrier View"; }
    std::vector<std::string> barrierDeleted, parallelDeleted;
};

// Barrier Analysis | Delete and Parallel Barriers | Delete: the design named in the dialog is
// announced to the other views, then deleted; the run is changed but its results stay valid.
TEST_F(PlanCommands, DeleteDesignsNamedInTheDialog) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    for (const char* name : {"Keep", "Gone"}) {
        auto* design = new FBarrierDesign;
        ASSERT_EQ(design->Assign(Doc()->GetDatabase()), PtOK);
        design->name_ = name;
        ASSERT_EQ(design->Store(), PtOK);
        design->Release();
    }
    auto* parallel = new TLDesign;
    ASSERT_EQ(parallel->Assign(Doc()->GetDatabase()), PtOK);
    parallel->name_ = "Pair";
    ASSERT_EQ(parallel->Store(), PtOK);
    parallel->Release();
    PtHolder<FPreferences> p = Doc()->GetPreferences();
    p->resultsValid_ = 1;
    ASSERT_EQ(p->Store(), PtOK);
    p.reset();
    DesignListener listener(*Doc());

    // The user types the name into the dialog the command opens and presses OK.
    const auto command = [&](uint32 id, const char* name, const char* screenshot) {
        QTimer typer;
        bool done = false;
        QObject::connect(&typer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible() || done) continue;
                done = true;
                for (auto* edit : dialog->findChildren<QLineEdit*>()) QTest::keyClicks(edit, name);
                if (screenshot) Save(dialog->grab().toImage(), screenshot);
                for (auto* button : dialog->findChildren<QAbstractButton*>())
                    if (button->text() == "OK") QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        typer.start(0);
        EXPECT_TRUE(app_->RouteCommand(id));
        EXPECT_TRUE(done) << id;
    };
    command(kCmDesignDelete, "Gone", "design-delete.png");
    EXPECT_EQ(listener.barrierDeleted, std::vector<std::string>{"Gone"});
    std::vector<std::string> left;
    PtAllSet<FBarrierDesign> designs(Doc()->GetDatabase());
    for (long i = 0; i < designs.GetNum(); ++i) {
        FBarrierDesign* d = nullptr;
        ASSERT_EQ(designs.Get(d, i, PtSTART), PtOK);
        left.push_back(d->name_.str());
        d->Release();
    }
    EXPECT_EQ(left, std::vector<std::string>{"Keep"});

    command(kCmParallelDelete, "Pair", nullptr);
    EXPECT_EQ(listener.parallelDeleted, std::vector<std::string>{"Pair"});
    EXPECT_EQ(PtAllSet<TLDesign>(Doc()->GetDatabase()).GetNum(), 0);
    p = Doc()->GetPreferences();
    EXPECT_EQ(p->resultsValid_, 1);
    p.reset();
    EXPECT_TRUE(Doc()->IsDirty());
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Register Plan > Data Already Entered picks three points first; the DXF registration waits for
// a DXF drawing imported through the view.
TEST_F(PlanCommands, RegistrationPicksAndTheDXFRegistrationNeedsADrawing) {
    FPlanView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(app_->IsCommandEnabled(kCmRegisterDxfTyped));
    EXPECT_TRUE(app_->IsCommandEnabled(kCmRegisterPlanTyped));
    EXPECT_TRUE(app_->RouteCommand(kCmRegisterPlanExisting));
    EXPECT_EQ(view->GetPickMode(), 2);
    view->EndPick();
    view->ShowImportedDXF(true);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmRegisterDxfTyped));
    EXPECT_TRUE(app_->RouteCommand(kCmRegisterDxfTyped));
    EXPECT_EQ(view->GetPickMode(), 3);
}

}  // namespace
}  // namespace vek::test
