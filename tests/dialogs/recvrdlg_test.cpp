// The receiver input dialog in the program: the adjustment list taken from the
// plan views' selection, factors typed in the field and in the sheet, which
// edits leave computed levels valid, and a deleted roadway leaving every list.
#include "dialogs/recvrdlg.h"

#include <QLineEdit>
#include <limits>
#include <memory>

#include "dialogs/barrrdlg.h"
#include "dialogs/inputdialogfixture.h"
#include "dialogs/rodwydlg.h"
#include "scrnenty/planenty.h"

namespace vek::test {
namespace {

// The tests type, click and send commands to the receiver dialog as a user would, then compare the
// receiver's adjustment list, the sheet's cells and the objects left in the database. Most of them
// open the sample run first and then the dialog, whose receiver they read directly. Two helpers
// work as a pair through `wallPoint_`: one fills each receiver's adjustments and a wall point's
// shielded list with the roadway, the other checks that they are empty again. The filling helper
// has to run first, because the check reads the wall point it loaded. Factors are typed in
// decibels and compared as whole hundredths.
class ReceiverDialog : public ObjectDialogTest {
protected:
    FReceiverDialog* Open() { return OpenDialog<FReceiverDialog>(kCmInputReceivers); }
    // (road point number, hundredths) of each entry, in list order.
    static std::vector<std::pair<int, int>> Entries(FRoadAdjustmentOnDemandLSet& list) {
        // `Get` hands out a reference that is released once the pair is taken. An entry that
        // cannot be loaded is skipped, so the result can be shorter than `GetNum()`.
        std::vector<std::pair<int, int>> out;
        for (long i = 0; i < list.GetNum(); ++i) {
            FRoadAdjustment* a = nullptr;
            if (list.Get(a, i, PtSTART) != PtOK) continue;
            // An entry without a road point shows up as -1 instead of being dropped, so a
            // comparison with real segment numbers fails on it.
            out.emplace_back(a->GetRoadPoint() ? a->GetRoadPoint()->number_ : -1, a->adjustment_);
            a->Release();
        }
        return out;
    }
    // Ids are looked up on the page now shown, so the right tab must be selected first: 201 is the
    // factor on the factors tab but the impact criterion on tab 1. The result is null when the
    // control is missing or not a line edit.
    static QLineEdit* Field(FReceiverDialog* d, int id) {
        return qobject_cast<QLineEdit*>(d->GetCurrentPage()->GetDlgItem(id));
    }
    // Every receiver adjusts the roadway's first two segments and the first wall point shields
    // them.
    void NameTheRoadwayInEveryList(FRoadway* roadway) {
        PtBase* db = Doc()->GetDatabase();
        std::vector<std::unique_ptr<FScreenEntity>> segments;
        AddRoadwaySegments(segments, roadway, {0, 1});
        FReceiverAllSet receivers(db);
        for (long i = 0; i < receivers.GetNum(); ++i) {
            PtHolder<FReceiver> r;
            // A failed ASSERT leaves only this helper; the calling test carries on after it.
            ASSERT_EQ(receivers.Get(r.out(), i, PtSTART), PtOK);
            AddRoadAdjustmentsToSelectedReceivers(nullptr, r->adjustments_, 1.5, Raw(segments),
                                                  *Doc());
            // The callers run this before any dialog is open, so no Apply follows that would store
            // the receiver.
            ASSERT_EQ(r->Store(), PtOK);
        }
        PtHolder<FBarrier> wall;
        ASSERT_EQ(FBarrierAllSet(db).Get(wall.out(), 0, PtSTART), PtOK);
        // The point is held in the fixture, so that the check after the deletion looks at the same
        // object in memory.
        ASSERT_EQ(wall->points_.Get(wallPoint_.out(), 0, PtSTART), PtOK);
        AddShieldedRoadsToSelectedBarriers(nullptr, wallPoint_->shieldedList_, Raw(segments),
                                           *Doc());
        ASSERT_EQ(wallPoint_->Store(), PtOK);
        // Without entries to begin with, the zero counts expected after the deletion would prove
        // nothing.
        ASSERT_GT(FRoadAdjustmentAllSet(db).GetNum(), 0);
    }
    void ExpectNoListNamesARoadway() {
        PtBase* db = Doc()->GetDatabase();
        FReceiverAllSet receivers(db);
        for (long i = 0; i < receivers.GetNum(); ++i) {
            PtHolder<FReceiver> r;
            ASSERT_EQ(receivers.Get(r.out(), i, PtSTART), PtOK);
            EXPECT_EQ(r->adjustments_.GetNum(), 0) << r->name_.str();
        }
        EXPECT_EQ(wallPoint_->shieldedList_.GetNum(), 0);
        // Empty lists are not enough: an entry taken out of its list but left in the database
        // would still be counted here.
        EXPECT_EQ(FRoadAdjustmentAllSet(db).GetNum(), 0);
        EXPECT_EQ(FRoadPortionAllSet(db).GetNum(), 0);
    }
    void TearDown() override {
        // Members are destroyed only after TearDown, so the reference is dropped here, before the
        // base fixture takes its own things down.
        wallPoint_.reset();
        ObjectDialogTest::TearDown();
    }
    PtHolder<FBarrierPoint> wallPoint_;
    static void Retype(QLineEdit* edit, const char* text) {
        // The old text is selected and deleted first; otherwise the keys could be added to what
        // the field already shows.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        Settle();
    }
};

// Each Select makes the list match the selection: a newly listed segment takes the field's factor,
// one already listed keeps its own, and one no longer selected goes.
TEST_F(ReceiverDialog, SelectTakesTheActiveReplyKeepsListedFactorsAndEmptiesOnNothing) {
    OpenSample();
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->GetHandle()->parentWidget()->resize(1000, 300);
    FReceiver* receiver = dialog->GetReceiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->name_.str(), "R1");
    dialog->SelectTab(kReceiverFactorsTab, false);
    Settle();
    QWidget* show = dialog->GetCurrentPage()->GetDlgItem(50);
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->isEnabled());

    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    std::vector<std::unique_ptr<FScreenEntity>> both;
    AddRoadwaySegments(both, roadway, {0, 1});
    auto active = std::make_unique<FakePlanView>(*Doc());
    active->selection = Raw(both);
    // The highest possible order puts this view ahead of the second one. If the empty view's reply
    // were taken instead, the list would come out empty.
    active->activeOrder = std::numeric_limits<uint32>::max();
    auto other = std::make_unique<FakePlanView>(*Doc());  // answers with nothing

    Retype(Field(dialog, 201), "0.7");
    Click(dialog->GetCurrentPage(), 49);
    EXPECT_EQ(Entries(receiver->adjustments_),
              (std::vector<std::pair<int, int>>{{1, 70}, {2, 70}}));
    EXPECT_TRUE(show->isEnabled());
    // Cells are addressed by column, then row, and row 0 holds the headings; the data starts at
    // row 1.
    EXPECT_EQ(Cell(dialog, 1, 1), "Highway");
    EXPECT_EQ(Cell(dialog, 3, 2), "2");

    // A factor typed in the sheet; the next Select keeps it for the segment still selected.
    TypeInto(dialog, 4, 2, "2.5");
    std::vector<std::unique_ptr<FScreenEntity>> second;
    AddRoadwaySegments(second, roadway, {1});
    active->selection = Raw(second);
    Retype(Field(dialog, 201), "2.999");
    Click(dialog->GetCurrentPage(), 49);
    // Segment 1 is no longer selected and goes. Segment 2 keeps the 250 typed in the sheet,
    // although the field now says 2.999.
    EXPECT_EQ(Entries(receiver->adjustments_), (std::vector<std::pair<int, int>>{{2, 250}}));
    Click(dialog, kIdApplyButton);
    // The field's own factor is stored with the receiver, cut to 299 and not rounded to 300.
    EXPECT_EQ(receiver->adjustment_, 299);
    EXPECT_EQ(Entries(receiver->adjustments_), (std::vector<std::pair<int, int>>{{2, 250}}));
    Screenshot(dialog, "receiver-factors.png");

    // Nothing selected in the active view: the list empties.
    active->selection.clear();
    Click(dialog->GetCurrentPage(), 49);
    EXPECT_TRUE(Entries(receiver->adjustments_).empty());
    EXPECT_FALSE(show->isEnabled());
    // Applying shows that the empty list is what gets stored and that the earlier entries do not
    // return.
    Click(dialog, kIdApplyButton);
    EXPECT_TRUE(Entries(receiver->adjustments_).empty());
    roadway->Release();
}

TEST_F(ReceiverDialog, FieldFactorsStoreExactHundredths) {
    struct Case {
        float typed;
        int32 stored;
    };
    // Neither plain rounding nor plain truncation passes all cases: 2.999 must give 299, not 300,
    // while 0.7f and 0.29f lie just below their decimal values and must still give 70 and 29.
    for (const Case c : {Case{2.5f, 250}, Case{2.999f, 299}, Case{0.7f, 70}, Case{0.29f, 29},
                         Case{300.0f, 30000}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FieldDecibelsToHundredths(c.typed), c.stored);
    }
    // Every tenth up to 300 typed into a float field comes out exact.
    for (int tenths = 0; tenths <= 3000; ++tenths)
        ASSERT_EQ(FieldDecibelsToHundredths(static_cast<float>(tenths) / 10.0f), tenths * 10)
            << tenths;
}

TEST_F(ReceiverDialog, DwellingsAndLevelsKeepResultsValidHeightDoesNot) {
    OpenSample();
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    FReceiver* receiver = dialog->GetReceiver();
    // The flag is set before the first edit, so that an edit which clears it shows as 0.
    SetResultsValid(1);
    Retype(Field(dialog, 230), "12");
    Click(dialog, kIdApplyButton);
    EXPECT_EQ(receiver->dwellingUnits_, 12);
    dialog->SelectTab(1, false);
    Settle();
    Retype(Field(dialog, 201), "71");
    Retype(Field(dialog, 210), "58.5");
    Click(dialog, kIdApplyButton);
    EXPECT_FLOAT_EQ(receiver->impactCriteria_, 71.0f);
    EXPECT_FLOAT_EQ(receiver->existingLevel_, 58.5f);
    EXPECT_EQ(ResultsValid(), 1);

    // Height comes last because it resets the flag, and nothing afterwards sets it again.
    dialog->SelectTab(0, false);
    Settle();
    Retype(Field(dialog, 209), "15");
    Click(dialog, kIdApplyButton);
    EXPECT_FLOAT_EQ(static_cast<float>(receiver->height_.Get(0)), 15.0f);
    EXPECT_EQ(ResultsValid(), 0);
}

// The adjustment rows come from the plan selection and the Edit button alone: Edit's Insert,
// Append and Delete Row are greyed while the receiver dialog is the active window, and shown
// enabled again in a dialog whose rows they do add and remove.
// The pages that collapse every column show no empty grid without headings: the sheet is
// hidden there, and shown with its headings on Adj. Factors and when the columns are expanded.
TEST_F(ReceiverDialog, ThePagesWithoutColumnsShowNoEmptyGrid) {
    OpenSample();
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    QWidget* sheet = dialog->GetSpreadSheet().GetHandle();
    ASSERT_NE(sheet, nullptr);
    // `isVisibleTo` leaves out whether the dialog itself is on screen and tells only whether the
    // sheet was hidden within it.
    EXPECT_FALSE(sheet->isVisibleTo(dialog->GetHandle()));
    // The command is a toggle: the first call expands the columns and brings the sheet up, the
    // second collapses them again.
    dialog->EvCommand(kCmCollapseColumns);
    Settle();
    EXPECT_TRUE(sheet->isVisibleTo(dialog->GetHandle()));
    dialog->EvCommand(kCmCollapseColumns);
    Settle();
    EXPECT_FALSE(sheet->isVisibleTo(dialog->GetHandle()));
    dialog->SelectTab(2, false);
    Settle();
    EXPECT_TRUE(sheet->isVisibleTo(dialog->GetHandle()));
    EXPECT_EQ(Cell(dialog->GetSpreadSheet(), 1, 0), "Roadway Name");
    dialog->SelectTab(3, false);
    Settle();
    EXPECT_FALSE(sheet->isVisibleTo(dialog->GetHandle()));
}

TEST_F(ReceiverDialog, RowCommandsAreGreyed) {
    OpenSample();
    const uint32 rowCommands[] = {kCmInsertRow, kCmAppendRow, kCmDeleteRow};
    // A dialog with editable rows comes first, to show that the commands are enabled there and
    // greyed only by the change to the receiver dialog.
    ASSERT_NE(OpenDialog<FSegContDialog>(kCmInputTerrainLines), nullptr);
    for (uint32 id : rowCommands) EXPECT_TRUE(app_->IsCommandEnabled(id)) << id;
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const long rows = dialog->GetReceiver()->adjustments_.GetNum();
    for (uint32 id : rowCommands) {
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id;
        // Sent straight to the dialog, the command bypasses the greying, so the dialog itself must
        // ignore it.
        dialog->EvCommand(id);
    }
    EXPECT_EQ(dialog->GetReceiver()->adjustments_.GetNum(), rows);
    EXPECT_FALSE(dialog->IsModified());
}

TEST_F(ReceiverDialog, DeletedRoadwayLeavesEveryReceiverAndBarrierPoint) {
    OpenSample();
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    NameTheRoadwayInEveryList(roadway);
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The deletion is made by hand here: the roadway is deleted from the database first, and the
    // views are told afterwards.
    ViewNotificationStruct deleted;
    deleted.kind = 1;
    deleted.object = FObjectOnDemand(roadway);
    ASSERT_EQ(roadway->Delete(PtFLAT), PtOK);
    roadway->Release();
    Doc()->Notify<vnObjectDeleted>(deleted);
    ExpectNoListNamesARoadway();
}

// Deleted in its own dialog with no receiver or barrier dialog open, a roadway still leaves
// every receiver's adjustments and every barrier point's lists.
TEST_F(ReceiverDialog, ARoadwayDeletedInItsDialogAloneLeavesEveryList) {
    OpenSample();
    PtHolder<FRoadway> roadway(LoadRoadway());
    ASSERT_TRUE(roadway);
    NameTheRoadwayInEveryList(roadway.get());
    const std::string name = roadway->name_.str();
    // The test lets go of its roadway before the dialog opens, keeping only a copy of the name to
    // recognise it by.
    roadway.reset();
    auto* dialog = OpenDialog<FRoadwayDialog>(kCmInputRoadways);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetObjectName(), name);
    ASSERT_TRUE(ViewsOf<FReceiverDialog>().empty() && ViewsOf<FBarrierDialog>().empty());
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    EXPECT_EQ(FRoadwayAllSet(Doc()->GetDatabase()).GetNum(), 0);
    ExpectNoListNamesARoadway();
}

TEST_F(ReceiverDialog, DeleteTakesTheAdjustmentsButNotTheirRoadway) {
    OpenSample();
    FReceiverDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    PtBase* db = Doc()->GetDatabase();
    FRoadway* roadway = LoadRoadway();
    ASSERT_NE(roadway, nullptr);
    // The id outlives the released reference and lets the roadway be loaded again after the
    // receiver is gone.
    const PtObjectId roadwayId = roadway->GetId();
    std::vector<std::unique_ptr<FScreenEntity>> segments;
    AddRoadwaySegments(segments, roadway, {0, 1});
    roadway->Release();
    dialog->SetDirty(true, true);
    AddRoadAdjustmentsToSelectedReceivers(dialog, dialog->GetReceiver()->adjustments_, 1.0,
                                          Raw(segments), *Doc());
    segments.clear();
    Click(dialog, kIdApplyButton);
    // Two segments give two stored adjustments, so the later count of 0 is the receiver's deletion
    // at work.
    ASSERT_EQ(FRoadAdjustmentAllSet(db).GetNum(), 2);
    const long receivers = FReceiverAllSet(db).GetNum();

    boxes_->QueueAnswer(IDYES);
    Click(dialog, kIdDeleteButton);
    EXPECT_EQ(FReceiverAllSet(db).GetNum(), receivers - 1);
    EXPECT_EQ(FRoadAdjustmentAllSet(db).GetNum(), 0);
    PtHolder<PtObject> kept;
    EXPECT_EQ(db->Load(roadwayId, kept.out()), PtOK);
    // The roadway's three points, which bound its two segments, must survive along with it.
    EXPECT_EQ(FRoadPointAllSet(db).GetNum(), 3);
}

}  // namespace
}  // namespace vek::test
