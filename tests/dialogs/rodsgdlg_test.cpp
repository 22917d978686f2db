// The modal list of roadway segments in the program: what it lists, Add and
// Remove on multiple selections, the transaction that OK commits and every
// other way out undoes, and the list opened from the barrier and receiver
// dialogs' Edit.
#include "dialogs/rodsgdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <limits>

#include "dialogs/barrrdlg.h"
#include "dialogs/inputdialogfixture.h"
#include "dialogs/recvrdlg.h"

namespace vek::test {
namespace {

// The run's roadway with six points: five segments.
SampleStudy LongHighway() {
    SampleStudy run = SampleRunOfEveryKind();
    run.roadways.front().points = {{0, 0, 0},    {400, 0, 0},  {800, 0, 0},
                                   {1200, 0, 0}, {1600, 0, 0}, {2000, 0, 0}};
    return run;
}

QWidget* Control(QWidget* dialog, int id) {
    // Controls are found by a property set on the widget, at any depth below the dialog. A widget
    // without the property reads as 0, so only nonzero ids identify a control.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->property("vekControlId").toInt() == id) return w;
    return nullptr;
}

void SelectLines(QWidget* dialog, int id, std::initializer_list<int> lines) {
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id));
    ASSERT_NE(list, nullptr);
    // The new selection replaces the old one, so empty braces leave nothing selected. Each line
    // must exist, as `item()` gives null outside the list.
    list->clearSelection();
    for (int line : lines) list->item(line)->setSelected(true);
}

std::vector<std::string> Lines(QWidget* dialog, int id) {
    std::vector<std::string> out;
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id));
    // A missing list reads as an empty one.
    if (!list) return out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

void Press(QWidget* dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

// Runs the steps once the modal dialog is up; they end it.
void WhenModal(std::function<void(QWidget*)> steps) {
    // `Execute` does not return until the dialog ends, so this must be called before it: the zero
    // timer fires inside the dialog's own event loop. The steps are captured by copy because this
    // function has returned by then. Steps that leave the dialog open would keep `Execute`
    // waiting.
    QTimer::singleShot(0, [steps] {
        Settle();
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        steps(modal);
    });
}

// Each test starts from the five-segment run with its roadway loaded, and builds its list in
// memory from stored portions.
class SegmentList : public ObjectDialogTest {
protected:
    void SetUp() override {
        ObjectDialogTest::SetUp();
        Open(LongHighway());
        db_ = Doc()->GetDatabase();
        ASSERT_EQ(FRoadwayAllSet(db_).Get(roadway_.out(), 0, PtSTART), PtOK);
    }
    // A stored portion of the roadway's segment at the position, appended to the list.
    void Append(PtOnDemandLSet<FRoadPortion>& list, long position) {
        // Positions count from 0 and segment numbers from 1, so position 1 is listed as
        // "Highway::2".
        PtHolder<FRoadPoint> p;
        ASSERT_EQ(roadway_->points_.Get(p.out(), position, PtSTART), PtOK);
        auto* portion = new FRoadPortion(roadway_.get(), p.get());
        ASSERT_EQ(portion->Assign(db_), PtOK);
        ASSERT_EQ(portion->Store(), PtOK);
        ASSERT_EQ(list.Append(portion), PtOK);
        // The list has taken the portion by now, so the reference from `new` is given up.
        portion->Release();
    }
    static std::vector<int> Numbers(PtOnDemandLSet<FRoadPortion>& list) {
        std::vector<int> out;
        for (long i = 0; i < list.GetNum(); ++i) {
            PtHolder<FRoadPortion> p;
            if (list.Get(p.out(), i, PtSTART) != PtOK) continue;
            // A portion without a road point counts as 0, which no real segment has, so it stays
            // visible in comparisons.
            out.push_back(p->GetRoadPoint() ? p->GetRoadPoint()->number_ : 0);
        }
        return out;
    }
    PtBase* db_ = nullptr;
    PtHolder<FRoadway> roadway_;
};

TEST_F(SegmentList, AddsOnlySegmentsNotListedAndOkCommitsThem) {
    PtOnDemandLSet<FRoadPortion> list;
    Append(list, 1);
    // Taken before the dialog exists, the depth shows that the dialog opens exactly one level
    // while it runs and closes it again at the end.
    const int16 depth = db_->GetTransactionDepth();
    FRoadwaySegmentDialog dialog(nullptr, *Doc(), list, "Shielded List");
    WhenModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Shielded List");
        EXPECT_EQ(Lines(d, kIdSegmentList), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(Lines(d, kIdSelectedList), (std::vector<std::string>{"Highway::2"}));
        auto* combo = qobject_cast<QComboBox*>(Control(d, kIdRoadwayCombo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText().toStdString(), "Highway");
        EXPECT_EQ(db_->GetTransactionDepth(), depth + 1);
        // Segment 2 is listed already: only 1 and 4 are added.
        SelectLines(d, kIdSegmentList, {0, 1, 3});
        Press(d, kIdAddSegments);
        // Added segments go to the end in line order and the list is not sorted, hence 2, 1, 4.
        EXPECT_EQ(Lines(d, kIdSelectedList),
                  (std::vector<std::string>{"Highway::2", "Highway::1", "Highway::4"}));
        EXPECT_TRUE(
            qobject_cast<QListWidget*>(Control(d, kIdSegmentList))->selectedItems().empty());
        d->resize(d->size());
        Screenshot(&dialog, "segment-list.png");
        Press(d, IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 1, 4}));
    EXPECT_EQ(db_->GetTransactionDepth(), depth);
    // One portion from the start and two added: the repeated segment 2 left no extra object in the
    // database.
    EXPECT_EQ(FRoadPortionAllSet(db_).GetNum(), 3);
}

// Lines 1, 3 and 4 of five go, found by reference: an entry that lost its roadway is not listed
// and shifts every position of the list against the lines.
TEST_F(SegmentList, RemoveTakesTheSelectedLinesEntriesAndRemoveAllTheRest) {
    PtOnDemandLSet<FRoadPortion> list;
    // The orphan takes position 0 of the list, so segment n sits at position n while its line is n
    // - 1.
    auto* orphan = new FRoadPortion();
    ASSERT_EQ(orphan->Assign(db_), PtOK);
    ASSERT_EQ(orphan->Store(), PtOK);
    ASSERT_EQ(list.Append(orphan), PtOK);
    orphan->Release();
    for (long position : {0, 1, 2, 3, 4}) Append(list, position);
    FRoadwaySegmentDialog dialog(nullptr, *Doc(), list, "Reflection List");
    WhenModal([&](QWidget* d) {
        EXPECT_EQ(Lines(d, kIdSelectedList).size(), 5u);
        SelectLines(d, kIdSelectedList, {1, 3, 4});
        Press(d, kIdRemoveSegments);
        EXPECT_EQ(Lines(d, kIdSelectedList),
                  (std::vector<std::string>{"Highway::1", "Highway::3"}));
        EXPECT_EQ(Numbers(list), (std::vector<int>{0, 1, 3}));
        // Nothing selected: the message, nothing removed.
        SelectLines(d, kIdSelectedList, {});
        Press(d, kIdRemoveSegments);
        SelectLines(d, kIdSegmentList, {});
        Press(d, kIdAddSegments);
        Press(d, kIdRemoveAllSegments);
        EXPECT_TRUE(Lines(d, kIdSelectedList).empty());
        // Remove All takes the entries that have a line; the orphan has none and stays.
        EXPECT_EQ(Numbers(list), (std::vector<int>{0}));
        Press(d, IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    // The two presses without a selection gave one message each, so neither Remove All nor OK
    // asked anything.
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "First Select Segment(s) to Remove.");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Remove Error");
    EXPECT_EQ(boxes_->Boxes()[1].text, "First Select Segment(s) to Add.");
    EXPECT_EQ(FRoadPortionAllSet(db_).GetNum(), 1);  // only the orphan is left
}

TEST_F(SegmentList, OkUnchangedCancelAndTheCloseBoxUndoEverything) {
    PtOnDemandLSet<FRoadPortion> list;
    Append(list, 0);
    {
        FRoadwaySegmentDialog dialog(nullptr, *Doc(), list, "Shielded List");
        // OK without a change ends as a cancel, so a caller that sees IDOK knows the list was
        // changed.
        WhenModal([&](QWidget* d) { Press(d, IDOK); });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);  // nothing to store
    }
    {
        FRoadwaySegmentDialog dialog(nullptr, *Doc(), list, "Shielded List");
        WhenModal([&](QWidget* d) {
            Press(d, kIdRemoveAllSegments);
            Press(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
    }
    // Remove All had already emptied the list, and Cancel brought segment 1 back.
    EXPECT_EQ(Numbers(list), (std::vector<int>{1}));
    {
        // The close box asks; Cancel keeps the dialog, No undoes and closes.
        boxes_->QueueAnswer(IDCANCEL);
        // The queued answers serve the two closes in order: Cancel for the first, No for the
        // second.
        boxes_->QueueAnswer(IDNO);
        FRoadwaySegmentDialog dialog(nullptr, *Doc(), list, "Shielded List");
        WhenModal([&](QWidget* d) {
            SelectLines(d, kIdSegmentList, {2});
            Press(d, kIdAddSegments);
            d->close();
            Settle();
            EXPECT_TRUE(d->isVisible());
            d->close();
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
        // The count covers the whole test, so the unchanged OK and the Cancel button before it
        // raised no question.
        ASSERT_EQ(boxes_->Boxes().size(), 2u);
        EXPECT_EQ(boxes_->Boxes()[0].text, "Data has changed.  Do You Wish To Save?");
        EXPECT_EQ(boxes_->Boxes()[0].caption, "Save Changes");
    }
    EXPECT_EQ(Numbers(list), (std::vector<int>{1}));
    // The portion added for segment 3 is gone from the database too, not just from the list.
    EXPECT_EQ(FRoadPortionAllSet(db_).GetNum(), 1);
}

TEST_F(SegmentList, BarrierEditFillsTheShieldedListInTheDialogsTransaction) {
    FBarrierDialog* dialog = OpenDialog<FBarrierDialog>(kCmInputBarriers);
    ASSERT_NE(dialog, nullptr);
    dialog->GetHandle()->parentWidget()->resize(1000, 300);
    dialog->SelectTab(2, false);
    Settle();
    ClickCell(dialog, kBarrierColOnStructure, 1);
    // The steps are set up before the Edit cell is clicked, because the click returns only after
    // the modal list has ended.
    WhenModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Shielded List");
        SelectLines(d, kIdSegmentList, {0, 4});
        Press(d, kIdAddSegments);
        Press(d, IDOK);
    });
    ClickCell(dialog, kBarrierColEdit, 1);
    PtHolder<FBarrierPoint> point;
    ASSERT_EQ(dialog->GetBarrier()->points_.Get(point.out(), 0, PtSTART), PtOK);
    EXPECT_EQ(Numbers(point->shieldedList_), (std::vector<int>{1, 5}));
    // With entries in the list, the Show cell can be used.
    EXPECT_FALSE(dialog->IsCellLocked(kBarrierColShow, 1));
    // OK in the list does not apply the barrier: its dialog still holds the change as unsaved.
    EXPECT_TRUE(dialog->IsModified());
    // A revert of the dialog undoes the list too.
    dialog->VnRevert(false);
    EXPECT_EQ(point->shieldedList_.GetNum(), 0);
    EXPECT_EQ(FRoadPortionAllSet(db_).GetNum(), 0);
}

TEST_F(SegmentList, ReceiverEditAddsWithTheFieldsFactor) {
    FReceiverDialog* dialog = OpenDialog<FReceiverDialog>(kCmInputReceivers);
    ASSERT_NE(dialog, nullptr);
    dialog->SelectTab(kReceiverFactorsTab, false);
    Settle();
    auto* factor = qobject_cast<QLineEdit*>(dialog->GetCurrentPage()->GetDlgItem(201));
    ASSERT_NE(factor, nullptr);
    factor->selectAll();
    QTest::keyClick(factor, Qt::Key_Delete);
    // Nothing is applied between typing and Edit, so the factor has to come from what the field
    // holds at that moment.
    QTest::keyClicks(factor, "0.7");
    WhenModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Adjustment List");
        SelectLines(d, kIdSegmentList, {1});
        Press(d, kIdAddSegments);
        Press(d, IDOK);
    });
    Click(dialog->GetCurrentPage(), 22);
    FReceiver* receiver = dialog->GetReceiver();
    // The entry is in the receiver's list as soon as the modal list closes, before Apply.
    ASSERT_EQ(receiver->adjustments_.GetNum(), 1);
    PtHolder<FRoadAdjustment> a;
    ASSERT_EQ(receiver->adjustments_.Get(a.out(), 0, PtSTART), PtOK);
    // The typed 0.7 becomes 70 hundredths, the same conversion as for Select.
    EXPECT_EQ(a->adjustment_, 70);
    EXPECT_TRUE(dialog->GetCurrentPage()->GetDlgItem(50)->isEnabled());
    EXPECT_EQ(Cell(dialog, 3, 1), "2");
    Click(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    // Apply stores the field's factor on the receiver itself as well, apart from the copy in the
    // entry.
    EXPECT_EQ(receiver->adjustment_, 70);
}

}  // namespace
}  // namespace vek::test
