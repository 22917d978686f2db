// The terrain line input dialog in the program: the main window up offscreen,
// the sample run opened with File Open, the dialog opened from its menu
// command and edited with synthetic keys; pictures in screenshots/.
#include "dialogs/elevdlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest/QTest>

#include "dialogs/dlgtpl.h"
#include "outlinefixture.h"
#include "resources/ids.h"
#include "views/fobjview.h"
#include "views/planview.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

class TerrainLineDialog : public InputDialogs {
protected:
    FElevationLineDialog* OpenDialog() { return Open<FElevationLineDialog>(kCmInputTerrainLines); }
    static FNamedPoint* PointAt(FElevationLine* line, long i) {
        FNamedPoint* p = nullptr;
        EXPECT_EQ(line->points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
};

TEST_F(TerrainLineDialog, MenuOpensOneDialogWhoseEditsStayInItsTransactionUntilApply) {
    OpenSample();
    const auto plans = ViewsOf<FPlanView>();
    ASSERT_EQ(plans.size(), 1u);
    FPlanView* plan = plans.front();
    plan->GetHandle()->resize(800, 500);
    Settle();
    const QImage before = plan->GetHandle()->grab().toImage();

    FElevationLineDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpenDialog(), dialog);  // the second time it comes to the front
    EXPECT_EQ(ViewsOf<FElevationLineDialog>().size(), 1u);
    FElevationLine* line = dialog->GetLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name_.str(), "Ridge");
    EXPECT_FALSE(dialog->IsModified());
    const int16 standing = Doc()->GetDatabase()->GetTransactionDepth();

    // The rows: number, x, y, z in feet with six decimals; Pnt. # is locked.
    EXPECT_EQ(Cell(dialog, 2, 2), "1000.000000");
    EXPECT_EQ(Cell(dialog, 3, 2), "-180.000000");
    EXPECT_EQ(Cell(dialog, 4, 2), "12.000000");
    EXPECT_EQ(Cell(dialog, 0, 0).empty(), true);
    dialog->GetSpreadSheet().SetProp(kSsCol, int32{2});
    dialog->GetSpreadSheet().SetProp(kSsRow, int32{0});
    EXPECT_EQ(dialog->GetSpreadSheet().GetPropText(kSsText), "X (ft)");
    auto* apply = dialog->GetDlgItem(kIdApplyButton);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isEnabled());

    // Point 2 moved 100 ft east: the dialog holds its own transaction, Apply is enabled.
    TypeIntoCell(dialog, 2, 2, "1100");
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(dialog->GetOwnTransaction(), standing + 1);
    EXPECT_TRUE(apply->isEnabled());

    // The name edited on the General page, then the Notes page visited and typed into.
    auto* combo = qobject_cast<QComboBox*>(dialog->GetCurrentPage()->GetDlgItem(kIdNameCombo));
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Ridge North");
    dialog->SelectTab(1, false);
    Settle();
    auto* notes = qobject_cast<QPlainTextEdit*>(dialog->GetCurrentPage()->GetDlgItem(kIdNotesEdit));
    ASSERT_NE(notes, nullptr);
    QTest::keyClicks(notes, "surveyed");
    dialog->SelectTab(0, false);
    Settle();

    Press(dialog, kIdApplyButton);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(dialog->GetOwnTransaction(), -1);
    EXPECT_EQ(Doc()->GetDatabase()->GetTransactionDepth(), standing);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(line->name_.str(), "Ridge North");
    EXPECT_EQ(line->notes_.str(), "surveyed");
    FNamedPoint* p = PointAt(line, 1);
    EXPECT_FLOAT_EQ(p->x_.Value(), 1100.0f);
    EXPECT_FLOAT_EQ(p->y_.Value(), -180.0f);
    p->Release();
    EXPECT_TRUE(Doc()->IsDirty());

    // The plan view drew the line anew: its picture changed near the moved point.
    Settle();
    const QImage after = plan->GetHandle()->grab().toImage();
    int changed = 0;
    for (int x = 0; x < after.width(); ++x)
        for (int y = 0; y < after.height(); ++y)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 0);

    // Resizing gives the sheet the growth and keeps the buttons at the right edge.
    QWidget* window = dialog->GetHandle();
    const int sheetWidth = dialog->GetSpreadSheet().GetHandle()->width();
    const int exitRightGap =
        window->width() - dialog->GetDlgItem(kIdExitButton)->geometry().right();
    const QSize grown(window->width() + 200, window->height() + 60);
    ASSERT_NE(dialog->GetParent(), nullptr);  // the frame the program put around it
    QWidget* frame = dialog->GetParent()->GetHandle();
    frame->resize(frame->size() + QSize(200, 60));
    Settle();
    ASSERT_EQ(window->size(), grown);
    EXPECT_EQ(dialog->GetSpreadSheet().GetHandle()->width(), sheetWidth + 200);
    EXPECT_EQ(window->width() - dialog->GetDlgItem(kIdExitButton)->geometry().right(),
              exitRightGap);
    EXPECT_EQ(dialog->GetDlgItem(kIdTabStrip)->geometry().bottom(), window->height() - 1);
    Save(window->grab().toImage(), "terrain-line-resized.png");
}

TEST_F(TerrainLineDialog, RevertDropsTheEditsAndAMetricRunShowsMetres) {
    OpenSample();
    FElevationLineDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FElevationLine* line = dialog->GetLine();
    const int16 standing = Doc()->GetDatabase()->GetTransactionDepth();
    TypeIntoCell(dialog, 4, 3, "99");
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(dialog->VnRevert(false));
    EXPECT_EQ(Doc()->GetDatabase()->GetTransactionDepth(), standing);
    EXPECT_EQ(Cell(dialog, 4, 3), "10.000000");
    // Apply on a clean dialog stores nothing, also right after New.
    EXPECT_TRUE(dialog->VnCommit(false));
    EXPECT_TRUE(dialog->VnCommit(true));
    EXPECT_TRUE(boxes_->Boxes().empty());
    Press(dialog, kIdNewButton);
    EXPECT_FALSE(dialog->IsModified());
    // A new line, not yet stored (its address may be the one the sample line's copy had, so
    // the address tells nothing).
    ASSERT_NE(dialog->GetLine(), nullptr);
    EXPECT_FALSE(dialog->GetLine()->IsStored());
    EXPECT_NE(dialog->GetLine()->name_.str(), "Ridge");
    EXPECT_TRUE(dialog->VnCommit(false));
    EXPECT_EQ(Doc()->GetDatabase()->GetTransactionDepth(), standing);
    // Back to the sample line through the name list.
    ASSERT_TRUE(dialog->SelectObjectAt(0, false));
    line = dialog->GetLine();
    EXPECT_EQ(line->name_.str(), "Ridge");

    // A unit change while dirty asks 25613; No shows the object in the new units.
    TypeIntoCell(dialog, 2, 1, "5");
    boxes_->QueueAnswer(IDNO);
    Doc()->Notify<vnUnitsChanging>();
    Doc()->units = 1;
    Doc()->Notify<vnUnitsChanged>();
    Settle();
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_NE(boxes_->Boxes().back().text.find("Data Has Changed in Input Dialog"),
              std::string::npos);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(Cell(dialog, 2, 2), "304.800000");
    EXPECT_EQ(Cell(dialog, 3, 2), "-54.864000");
    dialog->GetSpreadSheet().SetProp(kSsCol, int32{4});
    dialog->GetSpreadSheet().SetProp(kSsRow, int32{0});
    EXPECT_EQ(dialog->GetSpreadSheet().GetPropText(kSsText), "Z (m)");
    FNamedPoint* p = PointAt(line, 0);
    EXPECT_FLOAT_EQ(p->x_.Value(), 0.0f);  // the stored value kept in feet
    p->Release();
    Settle();
    Save(dialog->GetHandle()->grab().toImage(), "terrain-line-metric.png");
}

TEST_F(TerrainLineDialog, RowTextsInBothUnitSystems) {
    OpenSample();
    FElevationLineDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    FNamedPoint point;
    point.number_ = 3;
    point.x_.Set(0, 100);
    point.y_.Set(0, 200);
    point.z_.Set(0, 10.5f);
    EXPECT_EQ(dialog->FormatRow(&point, 3), "3\t100.000000\t200.000000\t10.500000\r");
    Doc()->units = 1;
    EXPECT_EQ(dialog->FormatRow(&point, 3), "3\t30.480000\t60.960000\t3.200400\r");
    Doc()->units = 0;
    // Only the number, a tab and 150: x changes, y and z keep their values.
    dialog->ParseRow("3\t150", &point);
    EXPECT_FLOAT_EQ(point.x_.Value(), 150.0f);
    EXPECT_FLOAT_EQ(point.y_.Value(), 200.0f);
    EXPECT_FLOAT_EQ(point.z_.Value(), 10.5f);
    dialog->ParseRow("", &point);
    dialog->ParseRow("1\t1\t1\t1", nullptr);
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// An input dialog that takes the plan view's selection, as the barrier, receiver and traffic
// dialogs do.
class Requester : public FElevationLineDialog {
public:
    explicit Requester(FZORDocument& doc)
        : TDialog(nullptr, kTerrainLineDialog), FElevationLineDialog(doc) {}
    bool VnSelectionReply(int16 code, const SelectionNotification& s) override {
        replies.push_back({code, s.entities ? s.entities->size() : 0u});
        return true;
    }
    std::vector<std::pair<int16, std::size_t>> replies;
};

TEST_F(TerrainLineDialog, OnlyTheRequesterTakesTheLastActivePlanViewsSelectionOnce) {
    OpenSample();
    FPlanView* first = ViewsOf<FPlanView>().front();
    first->CmSelectAll();
    const std::size_t selected = first->GetSelection().size();
    ASSERT_GT(selected, 0u);
    TDocManager& manager = *app_->GetDocManager();
    auto* second = dynamic_cast<FPlanView*>(manager.InitView(new FPlanView(*Doc())));
    ASSERT_NE(second, nullptr);
    auto* asking = dynamic_cast<Requester*>(manager.InitView(new Requester(*Doc())));
    auto* other = dynamic_cast<Requester*>(manager.InitView(new Requester(*Doc())));
    ASSERT_TRUE(asking && other);
    Settle();

    // Both plan views answer; the one made last (with nothing selected) was active last.
    EXPECT_TRUE(asking->RequestPlanSelection(vnPlanSelectionToBarrier));
    ASSERT_EQ(asking->replies.size(), 1u);
    EXPECT_EQ(asking->replies[0], std::make_pair(int16{41}, std::size_t{0}));
    EXPECT_TRUE(other->replies.empty());

    // The first plan view given the focus answers for the run.
    first->GetHandle()->activateWindow();
    first->GetHandle()->setFocus();
    Settle();
    ASSERT_GT(first->GetActiveOrder(), second->GetActiveOrder());
    EXPECT_TRUE(other->RequestPlanSelection(vnPlanSelectionToReceiver));
    ASSERT_EQ(other->replies.size(), 1u);
    EXPECT_EQ(other->replies[0], std::make_pair(int16{42}, selected));
    EXPECT_EQ(asking->replies.size(), 1u);
    EXPECT_EQ(first->GetSelection().size(), selected);  // the view keeps its selection

    // A reply code that is no selection reply is not answered (and cannot loop).
    PlanSelectionQueryStruct bad;
    bad.replyCode = vnQueryPlanSelection;
    bad.requester = asking;
    Doc()->NotifyViews(vnQueryPlanSelection, TNotifyItem(bad), nullptr);
    EXPECT_EQ(asking->replies.size(), 1u);
}

// The run closed under two dialogs of its one terrain line, then deleted (as at the program's
// exit) under a dialog with unapplied edits: each dialog lets go of its own hold on the line
// and the edits are not stored.
TEST_F(TerrainLineDialog, DialogsLetGoOfTheirLineWhenTheRunGoesUnderThem) {
    const std::string path = WriteRun("sample", SampleRunOfEveryKind());
    OpenRun(path);
    Settle();
    TDocManager& manager = *app_->GetDocManager();
    auto* first = dynamic_cast<Requester*>(manager.InitView(new Requester(*Doc())));
    auto* second = dynamic_cast<Requester*>(manager.InitView(new Requester(*Doc())));
    ASSERT_TRUE(first && second);
    Settle();
    ASSERT_NE(first->GetLine(), nullptr);
    ASSERT_EQ(first->GetLine(), second->GetLine());
    EXPECT_TRUE(manager.CloseDoc(Doc()));
    ASSERT_EQ(Doc(), nullptr);

    OpenRun(path);
    Settle();
    FElevationLineDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeIntoCell(dialog, 2, 2, "1100");
    ASSERT_TRUE(dialog->IsModified());
    delete Doc();
    ASSERT_EQ(Doc(), nullptr);

    OpenRun(path);
    Settle();
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Cell(dialog, 2, 2), "1000.000000");
}

// Escape does what Exit does, wherever the focus is: with changes it asks 25657 first (Cancel
// keeps the dialog and its changes, No drops them and closes); without changes it closes.
TEST_F(TerrainLineDialog, EscapeExitsAsTheExitButtonDoes) {
    OpenSample();
    FElevationLineDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeIntoCell(dialog, 4, 3, "99");
    ASSERT_TRUE(dialog->IsModified());
    const auto escapeIn = [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        Settle();
    };
    const auto asked = [&] {
        return !boxes_->Boxes().empty() &&
               boxes_->Boxes().back().text.find("before Closing the Dialog") != std::string::npos;
    };
    // From the sheet and from a field of the General page: asked, and Cancel keeps all.
    const auto views = dialog->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 2);
    for (QWidget* w : {static_cast<QWidget*>(views[1]), Field(dialog, kIdNameCombo)}) {
        boxes_->Clear();
        boxes_->QueueAnswer(IDCANCEL);
        escapeIn(w);
        EXPECT_TRUE(asked()) << "the question before closing";
        ASSERT_EQ(ViewsOf<FElevationLineDialog>().size(), 1u);
        EXPECT_TRUE(dialog->IsModified());
    }
    // No: the change is dropped and the dialog closes.
    boxes_->Clear();
    boxes_->QueueAnswer(IDNO);
    escapeIn(views[1]);
    EXPECT_TRUE(asked());
    EXPECT_TRUE(ViewsOf<FElevationLineDialog>().empty());

    // In a cell being edited Escape ends the edit only.
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    {
        const auto sheets = dialog->GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
        ASSERT_EQ(sheets.size(), 2);
        QTableView* v = sheets[1];
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(1, 3)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), '7');
        boxes_->Clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(boxes_->Boxes().empty());
        ASSERT_EQ(ViewsOf<FElevationLineDialog>().size(), 1u);
        EXPECT_EQ(Cell(dialog, 4, 2), "12.000000") << "the edit was given up";
        if (dialog->IsModified()) dialog->VnRevert(false);
    }
    // A dialog without changes closes at once.
    boxes_->Clear();
    escapeIn(Field(dialog, kIdNameCombo));
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(ViewsOf<FElevationLineDialog>().empty());
}

}  // namespace
}  // namespace vek::test
