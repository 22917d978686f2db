// The sound levels rows on the spreadsheet control: the header block built from the template,
// rows filled as the sheet asks for them, and a picture of it.
#include "tables/tblgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cmath>

#include "platform/owl/qtapp.h"
#include "platform/vbx/vbxspread.h"
#include "resources/resource.h"
#include "tables/sndrrows.h"
#include "tables/tblcore.h"

namespace vek {
namespace {

// A template of the sound levels table's shape: 9 report rows, a border row, two title rows,
// the units row and a border row over 13 columns.
const DialogResource& LevelsTemplate() {
    static const DialogResource d = [] {
        DialogResource r{9100, "Sound Level Diagnostics",
                         true, 560,
                         220,  "Arial",
                         8,    {{102, ControlKind::SpreadSheet, "", 0, 0, 560, 220}}};
        SpreadSheetResource sheet{102};
        const char* titles[] = {"",           "",         "",     "Existing", "No Barrier",
                                "",           "Increase", "",     "",         "With Barrier",
                                "Noise Red.", "",         "Calc."};
        for (int c = 0; c < 13; ++c)
            sheet.columns.push_back({titles[c], c == 0 ? 14.f : 8.f, kCellText});
        sheet.rows = 15;
        sheet.frozenRows = 15;
        auto cell = [&](int32 row, int32 col, const char* text, int16 border = 0) {
            sheet.cells.push_back({row, col, text, border});
        };
        cell(2, 1, " %O");
        cell(2, 9, " %D");
        cell(3, 1, " %A");
        cell(3, 9, " %V");
        cell(5, 1, " %T");
        cell(6, 1, " %P");
        cell(6, 3, " %p");
        cell(7, 1, " %R");
        cell(7, 3, " %r");
        const char* head[] = {" Receiver",   " No.",          " #DUs",       " Existing",
                              " No Barrier", " Crit'n",       " Increase",   " Sub'l",
                              " Type",       " With Barrier", " Noise Red.", " Goal",
                              " Minus Goal"};
        for (int c = 0; c < 13; ++c) cell(12, c + 1, head[c], 6);
        const char* units[] = {"",    "", "",     " %c dBA", " dBA", " dBA", " dB",
                               " dB", "", " dBA", " dB",     " dB",  " dB"};
        for (int c = 0; c < 13; ++c) cell(13, c + 1, units[c], 6);
        r.spreadSheets.push_back(sheet);
        return r;
    }();
    return d;
}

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
            Rows().Append(std::make_unique<FResultsByReceiverRow>(
                &ids[i], nullptr, in, i != 6, std::pow(10, l0 / 10), std::pow(10, (l0 - 6) / 10)));
        }
        AppendDwellingSummary(Rows(), 13);
    }
    int ids[40] = {};
};

class TableDialog : public TDialog {
public:
    TableDialog() : TDialog(nullptr, LevelsTemplate()), sheet(this, 102) {}
    TVbxSpreadSheet sheet;
};

TEST(TableOnSpreadSheet, HeaderBlockAndRowsOnRequest) {
    test::EnsureQApplication();
    LoadApplicationResources();
    TableDialog dlg;
    ASSERT_TRUE(dlg.Create());
    FSpreadSheetGrid grid(dlg.sheet);
    FLevels table;
    table.SetUp(grid);
    dlg.sheet.OnQueryRows([&](TSpreadQueryRows& q) {
        auto answer = table.QueryRows(q.firstRow, q.rowsNeeded);
        q.rowsLoaded = answer.filled;
        q.atTop = answer.atTop;
        q.atBottom = answer.endReached;
    });
    dlg.sheet.OnDiscardRows(
        [&](const TSpreadDiscardRows& d) { table.DiscardRows(d.firstRow, d.rowCount); });
    dlg.sheet.SetProp(kSsRowsOnDemand, int32(1));
    dlg.sheet.SetProp(kSsOnDemandRows, table.Rows().Count());
    EXPECT_EQ(table.HeaderRows(), 16);
    dlg.GetHandle()->resize(1100, 520);
    dlg.Show(SW_SHOW);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    dlg.sheet.FetchVisibleRows();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    auto cell = [&](int32 col, int32 row) {
        dlg.sheet.SetProp(kSsCol, col);
        dlg.sheet.SetProp(kSsRow, row);
        return dlg.sheet.GetPropText(kSsText);
    };
    EXPECT_EQ(cell(1, 6).substr(0, 22), " RESULTS: SOUND LEVELS");
    EXPECT_EQ(cell(1, 17), " R1");
    EXPECT_EQ(cell(5, 17), "60.0 ");
    QImage picture = dlg.GetHandle()->grab().toImage();
    QDir().mkpath("screenshots");
    EXPECT_TRUE(picture.save("screenshots/soundlevels-table.png", "PNG"));
}

}  // namespace
}  // namespace vek
