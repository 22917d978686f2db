// The sound levels rows on the spreadsheet control of the table's dialog: the header block built
// from its template, rows filled as the sheet asks for them, and a picture of it.
#include "tables/tblgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cmath>

#include "platform/owl/qtapp.h"
#include "platform/vbx/vbxspread.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "tables/sndrrows.h"
#include "tables/tblcore.h"

namespace vek {
namespace {

// A table with fixed contents: 40 receivers and the dwelling summary below them. Its three blank
// rows at the top move the header block down compared with the usual one.
class FLevels : public FTableCore {
public:
    int32 BlankRows() const override { return 3; }
    std::string GetViewName() const override { return "Sound Levels"; }
    std::string GetSectionLabel() const override { return "RESULTS:"; }
    std::string GetTableHeading() const override { return "SOUND LEVELS"; }
    bool GetRunIdentity(RunIdentity& out) const override {
        out.project = "Route 9 widening";
        out.runTitle = "Sample run";
        out.trafficEntryType = 0;
        return true;
    }
    void FillRows() override {
        for (int i = 0; i < 40; ++i) {
            FReceiverRowInputs in;
            in.name = "R" + std::to_string(i + 1);
            in.number = i + 1;
            in.existingLevel = 55 + i % 5;
            double l0 = 60 + (i % 9);
            // The levels are passed as energies, 10 to the power of level / 10, the second one 6
            // dB below the first. Receiver R1 has 60 dB, passed as 1,000,000. The seventh receiver
            // alone gets false for the flag.
            Rows().Append(std::make_unique<FResultsByReceiverRow>(PtObjectId(i + 1), kNoObject, in,
                                                                  i != 6, std::pow(10, l0 / 10),
                                                                  std::pow(10, (l0 - 6) / 10)));
        }
        AppendDwellingSummary(Rows(), 13);
    }
};

class TableDialog : public TDialog {
public:
    TableDialog()
        : TDialog(nullptr, *FindDialogResource(kSoundLevelsDialog)), sheet(this, kIdTableGrid) {}
    TVbxSpreadSheet sheet;
};

TEST(TableOnSpreadSheet, HeaderBlockAndRowsOnRequest) {
    test::EnsureQApplication();
    LoadApplicationResources();
    TableDialog dlg;
    ASSERT_TRUE(dlg.Create());
    FSpreadSheetGrid grid(dlg.sheet);
    FLevels table;
    // SetUp builds the header from the template in the sheet and makes the row objects, so it
    // comes before the sheet is told to ask for rows.
    table.SetUp(grid);
    // The table's answer is handed on to the sheet: how many rows were filled and whether either
    // end was reached.
    dlg.sheet.OnQueryRows([&](TSpreadQueryRows& q) {
        auto answer = table.QueryRows(q.firstRow, q.rowsNeeded);
        q.rowsLoaded = answer.filled;
        q.atTop = answer.atTop;
        q.atBottom = answer.endReached;
    });
    dlg.sheet.OnDiscardRows(
        [&](const TSpreadDiscardRows& d) { table.DiscardRows(d.firstRow, d.rowCount); });
    dlg.sheet.SetProp(kSsRowsOnDemand, int32(1));
    // The sheet is told the full number of rows, though it loads only those it needs.
    dlg.sheet.SetProp(kSsOnDemandRows, table.Rows().Count());
    // The header takes 19 rows, so the first receiver stands in row 20, where the cells are read
    // below.
    EXPECT_EQ(table.HeaderRows(), 19);
    dlg.GetHandle()->resize(1100, 520);
    dlg.Show(SW_SHOW);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    dlg.sheet.FetchVisibleRows();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    // The sheet gives the text of its active cell, so the helper moves there first, column before
    // row.
    auto cell = [&](int32 col, int32 row) {
        dlg.sheet.SetProp(kSsCol, col);
        dlg.sheet.SetProp(kSsRow, row);
        return dlg.sheet.GetPropText(kSsText);
    };
    EXPECT_EQ(cell(1, 5).substr(0, 22), " RESULTS: SOUND LEVELS");
    EXPECT_EQ(cell(1, 20), " R1");
    // The energy of 1,000,000 turns back into 60.0 with one decimal and a trailing space.
    EXPECT_EQ(cell(5, 20), "60.0 ");
    QImage picture = dlg.GetHandle()->grab().toImage();
    // Saving does not create a folder, so it is made first, relative to the working directory.
    QDir().mkpath("screenshots");
    EXPECT_TRUE(picture.save("screenshots/soundlevels-table.png", "PNG"));
}

// Cell attributes reach the cell named, not the one the user happens to have active.
TEST(TableOnSpreadSheet, BoldAndAlignmentGoToTheCellNamed) {
    test::EnsureQApplication();
    LoadApplicationResources();
    TableDialog dlg;
    ASSERT_TRUE(dlg.Create());
    FSpreadSheetGrid grid(dlg.sheet);
    // The grid's calls take the column first and then the row.
    grid.SetCellBold(3, 4, true);
    grid.SetCellCentred(2, 4);
    grid.SetCellNumeric(5, 4, true);
    auto prop = [&](int16 id, int32 col, int32 row) {
        // The -1 is none of the values expected below, so a reading that fails to set it cannot
        // pass for 0.
        int32 value = -1;
        dlg.sheet.SetProp(kSsCol, col);
        dlg.sheet.SetProp(kSsRow, row);
        dlg.sheet.GetProp(id, value);
        return value;
    };
    EXPECT_EQ(prop(kSsBold, 3, 4), 1);
    EXPECT_EQ(prop(kSsBold, 1, 1), 0) << "the active cell stays as it was";
    EXPECT_EQ(prop(kSsBold, 3, 5), 0);
    // Centred cells read as 2 and numeric ones as 1, while the cell one row below keeps 0.
    EXPECT_EQ(prop(kSsAlign, 2, 4), 2);
    EXPECT_EQ(prop(kSsAlign, 5, 4), 1);
    EXPECT_EQ(prop(kSsAlign, 2, 5), 0);
}

}  // namespace
}  // namespace vek
