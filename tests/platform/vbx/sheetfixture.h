// sheetfixture.h — a dialog holding a spreadsheet with a column of every cell
// kind and a tab strip, and an owner that answers the sheet's requests for
// rows from a list of row texts, logging every request and discard.
#pragma once
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/owl/qtapp.h"
#include "platform/vbx/cuttexts.h"
#include "platform/vbx/vbxspread.h"
#include "platform/vbx/vbxtab.h"

namespace vek::test {

// Built once, on the first call, and shared by every dialog made from it. The ids 141 and 138 tie
// the column and tab lists to their controls. Column order matters: the tests address columns by
// number from 1, and RowOwner::Fill writes its fields in the same order.
inline const DialogResource& SheetTemplate() {
    static const DialogResource d = [] {
        using K = ControlKind;
        DialogResource r{
            9001,
            "Sheet",
            true,
            330,
            170,
            "Arial",
            8,
            {{141, K::SpreadSheet, "", 5, 5, 320, 140}, {138, K::TabCtl, "", 0, 150, 330, 15}}};
        r.spreadSheets.push_back(
            {141,
             {
                 {"Pnt. #", 6, kCellInteger, 0, 0, 30000, true},
                 {"Name", 9, kCellText},
                 {"X", 9, kCellDecimal, 2, -1e6, 1e6},
                 {"Count", 6, kCellInteger, 0, 0, 100},
                 {"Shown", 6, kCellCheckBox},
                 {"Traffic", 8, kCellButton},
                 {"Pavement", 9, kCellCombo, 0, 0, 0, false, "Average\tDGAC\tOGAC\tPCC\t"},
             }});
        r.tabCtls.push_back({138, {"General", "Notes", "Costs"}});
        return r;
    }();
    return d;
}

class SheetDialog : public TDialog {
public:
    SheetDialog() : TDialog(nullptr, SheetTemplate()), sheet(this, 141), tabs(this, 138) {}
    TVbxSpreadSheet sheet;
    TVbxTabCtl tabs;

    // The sheet holds two table views: the frozen rows first, then the rows below. With any other
    // number the result is null, which CellRect and ClickCell do not check for.
    QTableView* View() const {
        const auto views = sheet.GetHandle()->findChildren<QTableView*>();
        return views.size() == 2 ? views[1] : nullptr;
    }
    QTableView* FrozenView() const {
        const auto views = sheet.GetHandle()->findChildren<QTableView*>();
        return views.size() == 2 ? views[0] : nullptr;
    }
    // Sheet cells count from 1 and model cells from 0, so column 2, row 1 is index(0, 1). The
    // rectangle is in the viewport's coordinates, which is why ClickCell clicks on the viewport.
    QRect CellRect(int32 col, int32 row) const {
        QTableView* v = View();
        return v->visualRect(v->model()->index(row - 1, col - 1));
    }
    void ClickCell(int32 col, int32 row) {
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellRect(col, row).center());
    }
    // Moves the sheet's current column and row, so call SetBlock after reading cells, not before.
    // A row the sheet no longer holds reads as empty.
    std::string Cell(int32 col, int32 row) {
        sheet.SetProp(kSsCol, col);
        sheet.SetProp(kSsRow, row);
        return sheet.GetPropText(kSsText);
    }
    // An end of -1 reaches to the last column or row: 1, 2, -1, 3 covers rows 2 and 3 whole.
    void SetBlock(int32 c1, int32 r1, int32 c2, int32 r2) {
        sheet.SetProp(kSsCol, c1);
        sheet.SetProp(kSsRow, r1);
        sheet.SetProp(kSsCol2, c2);
        sheet.SetProp(kSsRow2, r2);
    }
};

// Rows on demand from a list of texts ("n\tname\t...\r" for row n).
class RowOwner {
public:
    // Both handlers capture this object's address, so it must stay in place while the sheet can
    // still call them.
    explicit RowOwner(TVbxSpreadSheet& sheet) : sheet_(sheet) {
        sheet.OnQueryRows([this](TSpreadQueryRows& q) {
            log.push_back("Q " + std::to_string(q.firstRow) + " " + std::to_string(q.rowsNeeded) +
                          " " + std::to_string(q.direction));
            for (int32 r = q.firstRow; r < q.firstRow + q.rowsNeeded; ++r) {
                // Rows without a text are skipped and not counted: asked for rows 4 to 6 with five
                // texts, it loads two.
                if (r < 1 || r > static_cast<int32>(rows.size())) continue;
                // The block has to span the whole row before kSsClip is set, since the text is
                // written into the block.
                sheet_.SetProp(kSsCol, 1);
                sheet_.SetProp(kSsCol2, -1);
                sheet_.SetProp(kSsRow, r);
                sheet_.SetProp(kSsRow2, r);
                sheet_.SetProp(kSsClip, rows[static_cast<std::size_t>(r - 1)]);
                ++q.rowsLoaded;
            }
        });
        sheet.OnDiscardRows([this](const TSpreadDiscardRows& d) {
            log.push_back("D " + std::to_string(d.firstRow) + " " + std::to_string(d.rowCount));
        });
    }
    // Row 2 becomes "2, point 2, 20.5, 2, 0, Traffic, DGAC" with tabs between. The remainder keeps
    // Count within its range of 0 to 100, so row 250 gets 50. The texts are ready before the count
    // is set, as the sheet may then ask for them.
    void Fill(int32 count) {
        rows.clear();
        for (int32 r = 1; r <= count; ++r)
            rows.push_back(std::to_string(r) + "\tpoint " + std::to_string(r) + "\t" +
                           std::to_string(r * 10) + ".5\t" + std::to_string(r % 100) + "\t" +
                           (r % 2 ? "1" : "0") + "\tTraffic\tDGAC\r");
        sheet_.SetProp(kSsRowsOnDemand, 1);
        sheet_.SetProp(kSsOnDemandRows, count);
    }
    std::vector<std::string> rows;
    std::vector<std::string> log;

private:
    TVbxSpreadSheet& sheet_;
};

// Handling events can post new ones, so several rounds are run.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace vek::test
