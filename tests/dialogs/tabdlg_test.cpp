// The tab dialog frame: pages made and destroyed by their tabs, refusals that
// keep the tab, pages that close nothing, and the name combo's transfer.
#include "dialogs/tabdlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabBar>

#include "dialogs/pointsdialog.h"
#include "dialogs/runfixture.h"

namespace vek::test {
namespace {

class TabFrame : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        line_.reset(StoreLine("Ridge", 2));
        other_.reset(StoreLine("Valley", 0));
        dlg_ = std::make_unique<PointsDialog>(*Doc(), line_.get());
        FillObjectNameList(dlg_->names, Doc()->elevationLineSet.get());
        ASSERT_TRUE(dlg_->Create());
        dlg_->Show(SW_SHOW);
        Settle();
    }
    void TearDown() override {
        dlg_.reset();
        other_.reset();
        line_.reset();
        RunTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QTabBar* Bar() { return qobject_cast<QTabBar*>(dlg_->GetTabStrip().GetHandle()); }
    void ClickTab(int index) {
        QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(index).center());
        Settle();
    }
    QComboBox* Combo() { return qobject_cast<QComboBox*>(dlg_->lastPage->combo.GetHandle()); }

    PtHolder<FElevationLine> line_, other_;
    std::unique_ptr<PointsDialog> dlg_;
};

TEST_F(TabFrame, PagesFollowTheirTabsAndRefusalsKeepTheTab) {
    EXPECT_EQ(dlg_->GetCurrentTab(), 0);
    NamePage* first = dlg_->lastPage;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(dlg_->GetDlgItem(kIdPageArea)->isVisible());
    // The page lies inside the dialog, where the page area was.
    EXPECT_FALSE(first->GetHandle()->isWindow());
    EXPECT_EQ(first->GetHandle()->parentWidget(), dlg_->GetHandle());
    EXPECT_EQ(first->GetHandle()->geometry(), dlg_->GetDlgItem(kIdPageArea)->geometry());
    EXPECT_TRUE(first->GetHandle()->isVisible());

    // The shown tab clicked again does nothing.
    const int transfers = first->transfers;
    dlg_->SelectTab(0, false);
    EXPECT_EQ(first->transfers, transfers);

    // A page that refuses to close keeps its tab.
    first->refuseClose = true;
    ClickTab(1);
    EXPECT_EQ(dlg_->GetCurrentTab(), 0);
    EXPECT_EQ(dlg_->GetCurrentPage(), first);
    EXPECT_EQ(Bar()->currentIndex(), 0);
    first->refuseClose = false;

    // A tab without a page keeps the page and the tab.
    ClickTab(2);
    EXPECT_EQ(dlg_->GetCurrentTab(), 0);
    EXPECT_EQ(dlg_->GetCurrentPage(), first);
    EXPECT_EQ(Bar()->currentIndex(), 0);

    ClickTab(1);
    EXPECT_EQ(dlg_->GetCurrentTab(), 1);
    EXPECT_NE(dlg_->GetCurrentPage(), first);
    EXPECT_EQ(Bar()->currentIndex(), 1);
}

// A picture of the frame for a person to look at: the name page above the
// sheet, the tab strip at the bottom.
TEST_F(TabFrame, PictureOfTheFrame) {
    QDir().mkpath("screenshots");
    const QImage picture = dlg_->GetHandle()->grab().toImage();
    EXPECT_TRUE(picture.save("screenshots/tabdialog.png", "PNG"));
    const QRect page = dlg_->GetCurrentPage()->GetHandle()->geometry();
    const QRect sheet = dlg_->GetSpreadSheet().GetHandle()->geometry();
    const QRect strip = dlg_->GetTabStrip().GetHandle()->geometry();
    EXPECT_LE(page.bottom(), sheet.top());
    EXPECT_LE(sheet.bottom(), strip.top());
}

// Enter and Escape inside a page close neither the page nor the dialog.
TEST_F(TabFrame, EnterAndEscapeOnAPageCloseNothing) {
    NamePage* page = dlg_->lastPage;
    Combo()->setFocus();
    QTest::keyClick(Combo(), Qt::Key_Return);
    QTest::keyClick(Combo(), Qt::Key_Escape);
    QTest::keyClick(page->GetHandle(), Qt::Key_Enter);
    QTest::keyClick(page->GetHandle(), Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(dlg_->IsWindow());
    EXPECT_TRUE(dlg_->GetHandle()->isVisible());
    EXPECT_EQ(dlg_->GetCurrentPage(), page);
    EXPECT_TRUE(page->GetHandle()->isVisible());
}

// The label's shortcut letter moves the focus to the name combo box.
TEST_F(TabFrame, LabelShortcutFocusesItsField) {
    QLabel* label = dlg_->lastPage->GetHandle()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), Combo());
}

TEST_F(TabFrame, NameComboKeepsListedNamesAndRenamesForNewOnes) {
    // Set data: the object's entry is selected and the list shown.
    EXPECT_EQ(Combo()->count(), 2);
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(dlg_->names.GetSelIndex(), 0);

    struct Case {
        const char* typed;
        const char* name;  // the object's name afterwards
        int result;
        std::vector<std::string> entries;
    } cases[] = {
        {"valley", "Ridge", 0, {"Ridge", "Valley"}},  // another listed name, other case
        {"RIDGE", "Ridge", 0, {"Ridge", "Valley"}},   // its own name, other case
        {"", "Ridge", 0, {"Ridge", "Valley"}},        // nothing typed
        {"Val", "Val", 3, {"Val", "Valley"}},         // a prefix is a new name
        {"North Ridge", "North Ridge", 11, {"North Ridge", "Valley"}},
    };
    for (const Case& c : cases) {
        Combo()->setEditText(c.typed);
        const int result = FChildTabDialog::TransferNameCombo(
            dlg_->lastPage, line_.get(), line_->name_, &dlg_->lastPage->combo, tdGetData);
        EXPECT_EQ(result, c.result) << c.typed;
        EXPECT_EQ(line_->name_.str(), c.name) << c.typed;
        EXPECT_EQ(dlg_->names.GetStrings(), c.entries) << c.typed;
        EXPECT_EQ(FindInObjectNameList(dlg_->names, FObjectRef(line_.get())), 0);
        std::vector<std::string> shown;
        for (int i = 0; i < Combo()->count(); ++i)
            shown.push_back(Combo()->itemText(i).toStdString());
        EXPECT_EQ(shown, c.entries) << c.typed;
    }

    // An object not in the list shows its name as the combo's text.
    FElevationLine draft;
    draft.name_ = "Draft";
    FChildTabDialog::TransferNameCombo(dlg_->lastPage, &draft, draft.name_, &dlg_->lastPage->combo,
                                       tdSetData);
    EXPECT_EQ(Combo()->currentText().toStdString(), "Draft");
    EXPECT_EQ(Combo()->currentIndex(), -1);
    // Without an object nothing moves.
    EXPECT_EQ(FChildTabDialog::TransferNameCombo(dlg_->lastPage, nullptr, draft.name_,
                                                 &dlg_->lastPage->combo, tdGetData),
              0);
}

}  // namespace
}  // namespace vek::test
