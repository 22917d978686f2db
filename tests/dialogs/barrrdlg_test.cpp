// The barrier input dialog in the program: its rows and tabs, the row buttons
// with the plan views' selection, the pages' changes and what they do to the
// computed levels, and the road-portion list filled from a selection.
#include "dialogs/barrrdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <limits>
#include <memory>

#include "dialogs/inputdialogfixture.h"
#include "platform/vbx/cuttexts.h"
#include "scrnenty/planenty.h"

namespace vek::test {
namespace {

// Drives the barrier dialog on sample runs and checks the widgets and the stored barrier side by
// side. Most tests open a run, get the dialog through Open, act on tabs, cells and buttons, and
// then read the result back from the barrier or the database. Some change the barrier directly and
// call Transfer with tdSetData to make the dialog show it afresh. The last two need no dialog and
// fill a portion list by calling AddShieldedRoadsToSelectedBarriers themselves. Objects fetched as
// raw pointers are reference counted, so the tests release them.
class BarrierDialog : public ObjectDialogTest {
protected:
    FBarrierDialog* Open() { return OpenDialog<FBarrierDialog>(kCmInputBarriers); }
    std::vector<std::string> Captions(FBarrierDialog* d) {
        std::vector<std::string> out;
        const int16 n = static_cast<int16>(d->GetTabStrip().GetPropInt(kTabCount));
        for (int16 i = 0; i < n; ++i) out.push_back(d->TabCaption(i));
        return out;
    }
    // The roadway point numbers of a portion list, in list order.
    static std::vector<int> Numbers(PtOnDemandLSet<FRoadPortion>& list) {
        std::vector<int> out;
        for (long i = 0; i < list.GetNum(); ++i) {
            FRoadPortion* p = nullptr;
            // A portion that cannot be loaded is left out, so the result comes out shorter than
            // the list and a comparison of whole vectors fails.
            if (list.Get(p, i, PtSTART) != PtOK) continue;
            // A portion without a road point keeps its place as -1, so a lost link shows up in the
            // comparison.
            out.push_back(p->GetRoadPoint() ? p->GetRoadPoint()->number_ : -1);
            // Gives back the reference taken by Get. A portion still held when its list is
            // refilled would bring up the warning that the last test provokes.
            p->Release();
        }
        return out;
    }
    // The caller owns a reference to the point and must release it. A failed load is only recorded
    // here and does not stop the test, so callers check for null before using the result.
    static FBarrierPoint* PointAt(FBarrier* b, long i) {
        FBarrierPoint* p = nullptr;
        EXPECT_EQ(b->points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
};

TEST_F(BarrierDialog, WallHasFiveTabsAndBecomesABermOfThreeAtOnce) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Open(), dialog);
    FBarrier* wall = dialog->GetBarrier();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->name_.str(), "Wall");
    EXPECT_EQ(Captions(dialog),
              (std::vector<std::string>{"General", "More", "Structure", "Reflections", "Notes"}));
    // Row 1: name, number, x, y in feet, the steps of the sample wall.
    EXPECT_EQ(Cell(dialog, kBarrierColX, 1).substr(0, 5), "500.0");
    EXPECT_EQ(Cell(dialog, kBarrierColStepsUp, 1), "2");
    EXPECT_EQ(Cell(dialog, kBarrierColShow, 1), "Show");
    EXPECT_EQ(Cell(dialog, kBarrierColX, 0), "X (ft)");
    EXPECT_EQ(Cell(dialog, kBarrierColHeight, 0), "Height (ft)");

    auto* type = qobject_cast<QComboBox*>(dialog->GetCurrentPage()->GetDlgItem(222));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentText().toStdString(), "Wall");
    // Chosen from the list as the user does.
    type->setFocus();
    // One step down from Wall selects the berm. The key goes to the combo box itself, hence the
    // focus set first.
    QTest::keyClick(type, Qt::Key_Down);
    Settle();
    // The barrier has its new type before Apply is clicked, and the tabs have already shrunk from
    // five to three, losing Structure and Reflections. The dialog still counts as modified until
    // Apply.
    EXPECT_EQ(wall->barrierType_, kBarrierBerm);
    EXPECT_EQ(Captions(dialog), (std::vector<std::string>{"General", "More", "Notes"}));
    EXPECT_TRUE(dialog->IsModified());

    // More shows the berm's page; back to a wall on the Notes tab of a berm, Notes stays.
    dialog->SelectTab(1, false);
    Settle();
    EXPECT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierMoreBermDialog);
    // Tab numbers depend on the type: 2 is Notes for a berm but Structure for a wall.
    dialog->SelectTab(2, false);
    EXPECT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierNotesDialog);
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
}

// The barrier dialog cuts no column heading (the units added) and no label, in feet and in
// metres; the picture is kept.
TEST_F(BarrierDialog, NoHeadingOrLabelIsCut) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Settle();
    auto check = [&](const char* units) {
        for (QTableView* v : dialog->GetHandle()->findChildren<QTableView*>())
            EXPECT_EQ(CutTexts(*v), std::vector<std::string>{}) << units;
        for (QLabel* label : dialog->GetHandle()->findChildren<QLabel*>()) {
            // Wrapped labels can run on to another line, empty ones have nothing to cut, and
            // hidden ones are not seen by the user, so none of these is measured.
            if (label->wordWrap() || label->text().isEmpty() ||
                !label->isVisibleTo(dialog->GetHandle()))
                continue;
            QString text = label->text();
            // The ampersand marks the shortcut key and is not drawn, so leaving it in would make
            // the text measure too wide.
            text.remove('&');
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
                << units << " " << text.toStdString();
        }
    };
    EXPECT_EQ(Cell(dialog, kBarrierColZ, 0), "Z (bottom) (ft)");
    check("feet");
    Screenshot(dialog, "barrier-headings.png");
    Doc()->units = 1;
    // The dialog redraws its headings in answer to this notification, so it must follow the change
    // of units.
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    EXPECT_EQ(Cell(dialog, kBarrierColZ, 0), "Z (bottom) (m)");
    check("metres");
}

TEST_F(BarrierDialog, WallOnItsNotesTabTurnedBermShowsNotes) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectTab(4, false);
    Settle();
    dialog->GetBarrier()->barrierType_ = kBarrierBerm;  // as another barrier shown
    dialog->Transfer(nullptr, tdSetData);
    // The dialog follows the page and not its number: Notes was tab 4 of the wall's five and is
    // tab 2 of the berm's three.
    EXPECT_EQ(dialog->GetCurrentTab(), 2);
    EXPECT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierNotesDialog);
    // The reverse case: More is tab 1 for both types, so here the number stays and the page behind
    // it must change from the berm's to the wall's.
    dialog->SelectTab(1, false);
    dialog->GetBarrier()->barrierType_ = kBarrierWall;
    dialog->Transfer(nullptr, tdSetData);
    EXPECT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierMoreWallDialog);
    EXPECT_EQ(Captions(dialog).size(), 5u);
}

// Fields are read up to the first missing tab; notes only after the NRC fields.
TEST_F(BarrierDialog, RowsAreParsedUpToTheirLastField) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        std::string row;
        const char* name;
        int number;
        float x, nrcRight;
        const char* notes;
    };
    // Fifteen tabs make sixteen fields, the last being the right NRC. From this length on the
    // notes are replaced, even by nothing, while the row one field shorter keeps the old notes and
    // the old right NRC. A carriage return at the end of the notes is dropped.
    const std::string fifteen = "P\t7\t1\t2\t3\t4\t5\t1\t1\t0\t0\tShow\tSelect\tEdit\t0.2\t0.4";
    const Case cases[] = {
        {"N\t5\t1.5", "N", 5, 1.5f, 0.9f, "old, kept"},
        {"only a name, with a comma", "only a name, with a comma", 3, 9.0f, 0.9f, "old, kept"},
        {"P\t7\t1\t2\t3\t4\t5\t1\t1\t0\t0\tShow\tSelect\tEdit\t0.2", "P", 7, 1.0f, 0.9f,
         "old, kept"},
        {fifteen, "P", 7, 1.0f, 0.4f, ""},
        {fifteen + "\t", "P", 7, 1.0f, 0.4f, ""},
        {fifteen + "\tnotes, with commas\r", "P", 7, 1.0f, 0.4f, "notes, with commas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A fresh point for each case, filled with values that no row contains, so that a field
        // the row does not reach can be told from one that was read.
        FBarrierPoint p;
        p.number_ = 3;
        p.x_.Set(0, 9.0f);
        p.y_.Set(0, 8.0f);
        p.nrcRight_ = 0.9f;
        p.notes_ = "old, kept";
        dialog->ParseRow(c.row, &p);
        EXPECT_EQ(p.name_.str(), c.name);
        EXPECT_EQ(p.number_, c.number);
        EXPECT_FLOAT_EQ(static_cast<float>(p.x_.Get(0)), c.x);
        EXPECT_FLOAT_EQ(p.nrcRight_, c.nrcRight);
        EXPECT_EQ(p.notes_.str(), c.notes);
        if (c.row.find('\t') == std::string::npos) {
            EXPECT_FLOAT_EQ(static_cast<float>(p.y_.Get(0)), 8.0f);
        }
    }
    // Counts are held to what their 16-bit fields take.
    FBarrierPoint p;
    // The limits differ: the number stops at 32767, the largest signed 16-bit value, and 99999
    // steps up stop at 30000, while -4 steps down become 0.
    dialog->ParseRow("P\t99999999\t0\t0\t0\t0\t0\t99999\t-4", &p);
    EXPECT_EQ(p.number_, 32767);
    EXPECT_EQ(p.stepsUp_, 30000);
    EXPECT_EQ(p.stepsDown_, 0);
}

TEST_F(BarrierDialog, OnStructEnablesSelectWhoseActiveReplyFillsTheShieldedList) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->GetHandle()->parentWidget()->resize(1000, 300);
    dialog->SelectTab(2, false);
    Settle();
    ASSERT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierShieldedDialog);
    // Row 0 holds the headings, so row 2 is the barrier's point at index 1.
    EXPECT_TRUE(dialog->IsCellLocked(kBarrierColSelect, 2));
    EXPECT_TRUE(dialog->IsCellLocked(kBarrierColEdit, 2));

    ClickCell(dialog, kBarrierColOnStructure, 2);
    EXPECT_EQ(Cell(dialog, kBarrierColOnStructure, 2), "1");
    EXPECT_FALSE(dialog->IsCellLocked(kBarrierColSelect, 2));
    EXPECT_FALSE(dialog->IsCellLocked(kBarrierColEdit, 2));
    // Show stays locked while the point's shielded list is empty; it opens below once Select has
    // filled the list.
    EXPECT_TRUE(dialog->IsCellLocked(kBarrierColShow, 2));
    EXPECT_TRUE(dialog->IsModified());

    // More plan views: the answer of the one active last counts, the others' are not used.
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    std::vector<std::unique_ptr<FScreenEntity>> entities;
    // The second segment goes in first, so the numbers 2, 1 expected below also prove that the
    // list keeps the selection's order.
    AddRoadwaySegments(entities, roadway, {1, 0});
    FPointOnDemand a, b;
    static_cast<PtRefBase&>(a) = *dialog->GetBarrier()->points_.At(0);
    static_cast<PtRefBase&>(b) = *dialog->GetBarrier()->points_.At(1);
    // A barrier segment among the selected entities must add nothing to the list, which takes
    // roadway segments only.
    entities.push_back(std::make_unique<FBarrierScreenEntity>(a, b, dialog->GetBarrier()));
    auto active = std::make_unique<FakePlanView>(*Doc());
    active->selection = Raw(entities);
    // The highest possible order makes this view the one active last, although the other is
    // created after it.
    active->activeOrder = std::numeric_limits<uint32>::max();
    auto other = std::make_unique<FakePlanView>(*Doc());
    ClickCell(dialog, kBarrierColSelect, 2);

    FBarrierPoint* point = PointAt(dialog->GetBarrier(), 1);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(Numbers(point->shieldedList_), (std::vector<int>{2, 1}));
    EXPECT_EQ(point->onStructure_, 0);  // the row's tick is stored by Apply
    EXPECT_FALSE(dialog->IsCellLocked(kBarrierColShow, 2));
    Screenshot(dialog, "barrier-structure.png");

    Click(dialog, kIdApplyButton);
    EXPECT_EQ(point->onStructure_, 1);
    EXPECT_EQ(Numbers(point->shieldedList_), (std::vector<int>{2, 1}));
    std::vector<PtObjectId> portions;
    // Only the ids are kept, since after Delete the portions can be looked for in the database
    // only by id.
    for (long i = 0; i < 2; ++i) portions.push_back(point->shieldedList_.At(i)->GetId());
    point->Release();
    const PtObjectId roadwayId = roadway->GetId();
    roadway->Release();

    // Delete takes the wall with its points and portions, never the roadway they name.
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    PtBase* db = Doc()->GetDatabase();
    for (PtObjectId id : portions) {
        PtObject* gone = nullptr;
        EXPECT_NE(db->Load(id, gone), PtOK);
    }
    PtHolder<PtObject> kept;
    EXPECT_EQ(db->Load(roadwayId, kept.out()), PtOK);
    auto* highway = dynamic_cast<FRoadway*>(kept.get());
    ASSERT_NE(highway, nullptr);
    EXPECT_EQ(highway->points_.GetNum(), 3);
    EXPECT_EQ(FBarrierAllSet(db).GetNum(), 0);
}

TEST_F(BarrierDialog, CostsAloneKeepResultsValidABermsTopWidthDoesNot) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Marked valid beforehand, so that a later 0 can only come from an edit made in the dialog.
    SetResultsValid(1);
    dialog->SelectTab(1, false);
    Settle();
    auto* cost = qobject_cast<QLineEdit*>(dialog->GetCurrentPage()->GetDlgItem(202));
    ASSERT_NE(cost, nullptr);
    cost->selectAll();
    QTest::keyClicks(cost, "25");
    EXPECT_TRUE(dialog->IsModified());
    Click(dialog, kIdApplyButton);
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->GetBarrier()->wallCost_.Get(0)), 25.0f);
    // The cost has been stored, yet the computed levels still stand, as a cost plays no part in
    // them.
    EXPECT_EQ(ResultsValid(), 1);

    // The same barrier as a berm: its top width changes what is computed.
    dialog->GetBarrier()->barrierType_ = kBarrierBerm;
    dialog->Transfer(nullptr, tdSetData);
    ASSERT_EQ(dialog->GetCurrentPage()->GetResId(), kBarrierMoreBermDialog);
    auto* width = qobject_cast<QLineEdit*>(dialog->GetCurrentPage()->GetDlgItem(201));
    ASSERT_NE(width, nullptr);
    width->selectAll();
    QTest::keyClicks(width, "8");
    Click(dialog, kIdApplyButton);
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->GetBarrier()->bermTopWidth_.Get(0)), 8.0f);
    EXPECT_EQ(ResultsValid(), 0);
}

TEST_F(BarrierDialog, MetricCostLabelAndStoredNrc) {
    SampleStudy run = SampleRunOfEveryKind();
    run.units = kMetricUnits;
    OpenRun(WriteRun("metric", run));
    Settle();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    FBarrierPoint* p = PointAt(dialog->GetBarrier(), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Cell(dialog, kBarrierColX, 0), "X (m)");
    // 500 ft, the x that the first test reads in feet, times 0.3048 is 152.40 m.
    EXPECT_EQ(Cell(dialog, kBarrierColX, 1).substr(0, 6), "152.40");
    p->Release();
    dialog->SelectTab(1, false);
    Settle();
    auto* label = qobject_cast<QLabel*>(dialog->GetCurrentPage()->GetDlgItem(224));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Cost ($/sq m):");
    dialog->SelectTab(3, false);
    Settle();
    EXPECT_EQ(Cell(dialog, kBarrierColNrcLeft, 1).substr(0, 4), "0.00");
}

TEST_F(BarrierDialog, DeletedRoadwayLeavesThePointsLists) {
    OpenSample();
    FBarrierDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    std::vector<std::unique_ptr<FScreenEntity>> entities;
    AddRoadwaySegments(entities, roadway, {0, 1});
    FBarrierPoint* point = PointAt(dialog->GetBarrier(), 2);
    ASSERT_NE(point, nullptr);
    AddShieldedRoadsToSelectedBarriers(nullptr, point->reflectionList_, Raw(entities), *Doc());
    ASSERT_EQ(point->Store(PtFLAT), PtOK);
    entities.clear();
    ViewNotificationStruct deleted;
    deleted.kind = 1;
    // The reference is made while the roadway still exists; the notification goes out only after
    // the deletion.
    deleted.object = FObjectOnDemand(roadway);
    ASSERT_EQ(roadway->Delete(PtFLAT), PtOK);
    roadway->Release();
    Doc()->Notify<vnObjectDeleted>(deleted);
    EXPECT_EQ(point->reflectionList_.GetNum(), 0);
    // The portions are gone from the database as well, not merely unlinked from the point's list.
    EXPECT_EQ(FRoadPortionAllSet(Doc()->GetDatabase()).GetNum(), 0);
    point->Release();
}

// Without any window: the plan view's command uses it for each selected barrier point.
TEST_F(BarrierDialog, ShieldedListHoldsExactlyTheSelectedRoadwaySegments) {
    OpenSample();
    PtBase* db = Doc()->GetDatabase();
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    PtOnDemandLSet<FRoadPortion> list;
    std::vector<std::unique_ptr<FScreenEntity>> entities;
    AddRoadwaySegments(entities, roadway, {0});
    EXPECT_TRUE(AddShieldedRoadsToSelectedBarriers(nullptr, list, Raw(entities), *Doc()));
    ASSERT_EQ(list.GetNum(), 1);
    FRoadPortion* old = nullptr;
    ASSERT_EQ(list.Get(old, 0, PtSTART), PtOK);
    // The id outlives the pointer, which is released before the list is refilled. Holding on to it
    // would bring up a warning box, and the test ends by expecting none.
    const PtObjectId oldId = old->GetId();
    old->Release();

    entities.clear();
    AddRoadwaySegments(entities, roadway, {1, 0});
    EXPECT_TRUE(AddShieldedRoadsToSelectedBarriers(nullptr, list, Raw(entities), *Doc()));
    // Two portions and not three: the new selection replaces the earlier one instead of being
    // added to it.
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 1}));
    PtObject* gone = nullptr;
    EXPECT_NE(db->Load(oldId, gone), PtOK);  // the replaced portion left the run

    // An empty selection returns false but still empties the list, and it does so without a
    // message.
    EXPECT_FALSE(AddShieldedRoadsToSelectedBarriers(nullptr, list, {}, *Doc()));
    EXPECT_EQ(list.GetNum(), 0);
    EXPECT_TRUE(boxes_->Boxes().empty());
    roadway->Release();
}

// Emptying the list before the selection goes in: a portion someone else still holds is deleted
// all the same, and the warning says that a link to it remains.
TEST_F(BarrierDialog, ReplacedPortionStillHeldElsewhereIsWarnedAbout) {
    OpenSample();
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    PtOnDemandLSet<FRoadPortion> list;
    std::vector<std::unique_ptr<FScreenEntity>> entities;
    AddRoadwaySegments(entities, roadway, {0});
    ASSERT_TRUE(AddShieldedRoadsToSelectedBarriers(nullptr, list, Raw(entities), *Doc()));
    // This holder keeps its reference across the next call, which is what sets off the warning.
    PtHolder<FRoadPortion> stale;
    ASSERT_EQ(list.Get(stale.out(), 0, PtSTART), PtOK);

    // The same selection again still replaces the portion: the old one is deleted and the list
    // ends with one new entry.
    EXPECT_TRUE(AddShieldedRoadsToSelectedBarriers(nullptr, list, Raw(entities), *Doc()));
    EXPECT_TRUE(stale->IsDeleted());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    // Searching backwards from position 0 matches only at the start, so this compares the prefix
    // and leaves the line number after it open.
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("VEK DB Warning (25622, 1) at line: ", 0), 0u)
        << boxes_->Boxes()[0].text;
    EXPECT_EQ(list.GetNum(), 1);
    roadway->Release();
}

}  // namespace
}  // namespace vek::test
