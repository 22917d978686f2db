// The spreadsheet dialog: rows fetched from the element list, edited rows
// (and only those) stored, the row commands, collapsed columns and unit
// headings.
#include "dialogs/sprddlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "dialogs/pointsdialog.h"
#include "dialogs/runfixture.h"

namespace vek::test {
namespace {

class SpreadDialog : public RunTest {
protected:
    void Open(FElevationLine* line) {
        dlg_ = std::make_unique<PointsDialog>(*Doc(), line);
        ASSERT_TRUE(dlg_->Create());
        dlg_->Show(SW_SHOW);
        Settle();
    }
    void TearDown() override {
        dlg_.reset();
        RunTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    TVbxSpreadSheet& Sheet() { return dlg_->GetSpreadSheet(); }
    QTableView* View() {
        const auto views = Sheet().GetHandle()->findChildren<QTableView*>();
        return views.size() == 2 ? views[1] : nullptr;
    }
    std::string Cell(int32 col, int32 row) {
        Sheet().SetProp(kSsCol, col);
        Sheet().SetProp(kSsRow, row);
        return Sheet().GetPropText(kSsText);
    }
    void Select(int32 row) {
        Sheet().SetProp(kSsCol, 1);
        Sheet().SetProp(kSsCol2, 1);
        Sheet().SetProp(kSsRow, row);
        Sheet().SetProp(kSsRow2, row);
        Sheet().SetProp(kSsAction, kSsActionSelectBlock);
    }
    void TypeInto(int32 col, int32 row, const std::string& text) {
        QTableView* v = View();
        const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }
    std::vector<int16> Numbers(FElevationLine* line) {
        std::vector<int16> out;
        for (long i = 0; i < line->points_.GetNum(); ++i) {
            FNamedPoint* p = nullptr;
            EXPECT_EQ(line->points_.Get(p, i, PtSTART), PtOK);
            out.push_back(p->number_);
            p->Release();
        }
        return out;
    }
    float X(FElevationLine* line, long i) {
        FNamedPoint* p = nullptr;
        EXPECT_EQ(line->points_.Get(p, i, PtSTART), PtOK);
        const float x = p->x_.Value();
        p->Release();
        return x;
    }
    std::unique_ptr<PointsDialog> dlg_;
};

TEST_F(SpreadDialog, RowsComeFromTheElementsInTheRunsUnits) {
    Doc()->units = 0;
    PtHolder<FElevationLine> line(StoreLine("Ridge", 3));
    Open(line.get());
    EXPECT_EQ(Sheet().GetPropInt(kSsOnDemandRows), 3);
    EXPECT_EQ(Cell(1, 3), "3");
    EXPECT_EQ(Cell(2, 3), "30.000000");
    EXPECT_EQ(Cell(4, 2), "2.000000");
    EXPECT_EQ(View()->model()->data(View()->model()->index(2, 1)).toString().toStdString(),
              "30.000000");
    // An object with no database identity gets no rows.
    FElevationLine draft;
    dlg_.reset();
    Open(&draft);
    EXPECT_EQ(Sheet().GetPropInt(kSsOnDemandRows), 0);
    EXPECT_EQ(Sheet().GetPropInt(kSsHeldRows), 0);
}

// Storing every held row would rewrite points nobody touched, and in metric
// units the text round trip moves a coordinate in its last place: only the
// row the user changed is parsed and stored, commas dropped from its numbers.
TEST_F(SpreadDialog, OnlyChangedRowsAreStored) {
    Doc()->units = 1;
    PtHolder<FElevationLine> line(StoreLine("Ridge", 3));
    {
        FNamedPoint* p = nullptr;
        ASSERT_EQ(line->points_.Get(p, 0, PtSTART), PtOK);
        p->x_.Set(0, 0.1234567f);  // 0.037630 m reads back as another float
        ASSERT_EQ(p->Store(), PtOK);
        p->Release();
    }
    Open(line.get());
    const float before = X(line.get(), 0);
    TypeInto(2, 2, "1,250.5");
    EXPECT_EQ(Cell(2, 2), "1250.5");
    dlg_->Transfer(nullptr, tdGetData);
    EXPECT_EQ(dlg_->parsed, 1);
    EXPECT_FLOAT_EQ(X(line.get(), 1), static_cast<float>(1250.5 / 0.3048));
    EXPECT_EQ(X(line.get(), 0), before);  // bit for bit
    EXPECT_FALSE(Sheet().IsRowChanged(2));
    dlg_->Transfer(nullptr, tdGetData);
    EXPECT_EQ(dlg_->parsed, 1);  // stored once

    // A changed row that the sheet lets go is stored as it goes.
    TypeInto(3, 3, "7");
    Sheet().SetProp(kSsAction, kSsActionRefetch);
    EXPECT_EQ(dlg_->parsed, 2);
    // While rows are being refilled nothing is taken back.
    TypeInto(3, 1, "8");
    dlg_->Transfer(nullptr, tdSetData);
    EXPECT_EQ(dlg_->parsed, 2);
}

TEST_F(SpreadDialog, RowCommands) {
    Doc()->units = 0;
    PtHolder<FElevationLine> line(StoreLine("Ridge", 0));
    Open(line.get());
    // Insert Row on an empty sheet goes to row 1.
    Select(0);
    dlg_->EvCommand(kCmInsertRow);
    EXPECT_EQ(Numbers(line.get()), std::vector<int16>{101});
    EXPECT_EQ(Sheet().GetPropInt(kSsOnDemandRows), 1);
    EXPECT_EQ(Cell(1, 1), "101");
    EXPECT_TRUE(dlg_->dirty);

    dlg_->EvCommand(kCmAppendRow);
    dlg_->EvCommand(kCmAppendRow);
    Settle();
    EXPECT_EQ(Numbers(line.get()), (std::vector<int16>{101, 102, 103}));
    EXPECT_EQ(Cell(1, 3), "103");

    // Insert before row 2.
    Select(2);
    dlg_->EvCommand(kCmInsertRow);
    Settle();
    EXPECT_EQ(Numbers(line.get()), (std::vector<int16>{101, 104, 102, 103}));
    EXPECT_EQ(Cell(1, 2), "104");
    EXPECT_EQ(Cell(1, 3), "102");
    EXPECT_EQ(Cell(1, 4), "103");

    // Delete row 1; with no selection Delete Row does nothing.
    Select(1);
    dlg_->EvCommand(kCmDeleteRow);
    Settle();
    EXPECT_EQ(Numbers(line.get()), (std::vector<int16>{104, 102, 103}));
    EXPECT_EQ(Cell(1, 1), "104");
    EXPECT_EQ(Sheet().GetPropInt(kSsOnDemandRows), 3);
    View()->selectionModel()->clear();
    View()->setCurrentIndex(QModelIndex());
    dlg_->EvCommand(kCmDeleteRow);
    EXPECT_EQ(Numbers(line.get()).size(), 3u);

    // The enablers: row commands and the clipboard on, printing off.
    for (uint32 id : {kCmDeleteRow, kCmInsertRow, kCmAppendRow, kCmCut, kCmCopy, kCmPaste, kCmPrint,
                      kCmCollapseColumns}) {
        TCommandEnabler ce(id);
        EXPECT_TRUE(dlg_->EvCommandEnable(ce)) << id;
        EXPECT_EQ(ce.GetEnabled(), id != kCmPrint && id != kCmCollapseColumns) << id;
    }
}

// Insert Row on a row beyond the elements appends.
TEST_F(SpreadDialog, InsertBeyondTheElementsAppends) {
    PtHolder<FElevationLine> line(StoreLine("Ridge", 2));
    Open(line.get());
    // The sheet shows a third row the list does not have.
    Sheet().SetProp(kSsOnDemandRows, 3);
    Settle();
    Select(3);
    dlg_->EvCommand(kCmInsertRow);
    Settle();
    EXPECT_EQ(Numbers(line.get()), (std::vector<int16>{1, 2, 101}));
}

// A page listing every column collapses the whole sheet, row headings too,
// until command 164 brings the widths back.
TEST_F(SpreadDialog, HiddenColumnsAndUnitHeadings) {
    PtHolder<FElevationLine> line(StoreLine("Ridge", 2));
    Open(line.get());
    EXPECT_FALSE(dlg_->IsCollapseAvailable());
    dlg_->SelectTab(1, false);  // the Notes page lists columns 1 to 4
    EXPECT_TRUE(dlg_->IsCollapseAvailable());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(View()->columnWidth(c), 0) << c;
    EXPECT_FALSE(View()->verticalHeader()->isVisible());
    TCommandEnabler ce(kCmCollapseColumns);
    dlg_->EvCommandEnable(ce);
    EXPECT_TRUE(ce.GetEnabled());
    dlg_->EvCommand(kCmCollapseColumns);
    EXPECT_TRUE(dlg_->IsExpanded());
    for (int c = 0; c < 4; ++c) EXPECT_GT(View()->columnWidth(c), 0) << c;
    EXPECT_TRUE(View()->verticalHeader()->isVisible());
    dlg_->EvCommand(kCmCollapseColumns);
    EXPECT_EQ(View()->columnWidth(1), 0);

    // Some columns only: the row headings stay.
    const int some[] = {2, 9};
    dlg_->SetHiddenColumns(some, 2);
    EXPECT_EQ(View()->columnWidth(1), 0);
    EXPECT_GT(View()->columnWidth(0), 0);
    EXPECT_TRUE(View()->verticalHeader()->isVisible());

    FSpreadColumnTitle x(2, Sheet());
    x.SetUnit("ft");
    EXPECT_EQ(View()->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "X (ft)");
    x.SetUnit("m");
    EXPECT_EQ(View()->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "X (m)");
}

}  // namespace
}  // namespace vek::test
