// The sound levels table in the program: the main window up offscreen, a sample run opened and
// calculated from the menu, the table opened from the Tables menu; rows as the grid scrolls, a
// click told to the other views, Hide Rows and Show All Rows, Copy, Export and the printed
// pages, and a picture of it.
#include "tables/tblview.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calcsnd/calcsnd.h"
#include "calcsnd/cancelprogress.h"
#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "platform/core/progress.h"
#include "platform/owl/clipboard.h"
#include "platform/vbx/cuttexts.h"
#include "resources/ids.h"
#include "tables/sndrtbl.h"
#include "tables/tablereading.h"
#include "tables/tbltpl.h"
#include "tests/support/designrun.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

// Another view of the run that records the objects selected elsewhere.
class SelectionRecorder : public FZORView {
public:
    explicit SelectionRecorder(FZORDocument& doc) : FZORView(doc) {}
    const char* GetViewName() override { return "Recorder"; }
    const char* GetViewType() override { return "Recorder"; }
    bool VnIsDirty() override { return false; }
    bool VnRevert(bool) override { return true; }
    bool VnCommit(bool) override { return true; }
    bool VnObjectSelected(const ViewNotificationStruct& s) override {
        selected.push_back(s.object.GetId());
        return true;
    }
    std::vector<PtObjectId> selected;
};

class SoundLevelsInProgram : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        RegisterCalculationCommands(app_->Commands());
        RegisterTableCommands(app_->Commands());
    }
    // The standard run, calculated from the menu, and its sound levels table.
    FTableView* CalculatedTable(const SampleStudy& study) {
        OpenRun(WriteRun("levels", study));
        EXPECT_FALSE(app_->IsCommandEnabled(kCmTableSoundLevels)) << "no results yet";
        boxes_->QueueAnswer(IDYES);  // save the run first
        EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
        return OpenedTable();
    }
    // The standard run with as many more receivers, given results directly (a calculation of
    // them in a debug build would take most of the time), and its sound levels table.
    FTableView* TableWithReceivers(int receivers) {
        OpenRun(WriteRun("levels", StandardSampleRun(), [receivers](PtBase* db) {
            const FDesignRun results(db, receivers, 1);
            EXPECT_TRUE(results.ok());
        }));
        return OpenedTable();
    }
    // The sound levels table from the Tables menu, in a frame with room for it.
    FTableView* OpenedTable() {
        EXPECT_TRUE(app_->IsCommandEnabled(kCmTableSoundLevels));
        // A frame with room for the table's own size (a smaller one clips the window).
        app_->frame->GetHandle()->showNormal();
        app_->frame->GetHandle()->resize(1400, 1000);
        QApplication::processEvents();
        EXPECT_TRUE(app_->RouteCommand(kCmTableSoundLevels));
        QApplication::processEvents();
        FTableView* table = FindView<FTableView>();
        if (table) {
            // The window fits round the grid of the template (560 by 220 dialog units), made
            // as long as its rows need.
            EXPECT_EQ(table->GetHandle()->width(), table->Units().X(560) + 6);
            EXPECT_GE(table->GetHandle()->height(), table->Units().Y(220));
            opened_ = table->GetHandle()->size();
            table->GetHandle()->resize(1100, 560);
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            table->GetSpreadSheet().FetchVisibleRows();
        }
        return table;
    }
    QSize opened_;  // the table window's size as it opened
    static std::string Cell(FTableView* t, int32 col, int32 row) {
        TVbxSpreadSheet& s = t->GetSpreadSheet();
        s.SetProp(kSsCol, col);
        s.SetProp(kSsRow, row);
        return s.GetPropText(kSsText);
    }
    static void SelectRows(FTableView* t, int32 first, int32 last) {
        TVbxSpreadSheet& s = t->GetSpreadSheet();
        s.SetProp(kSsCol, int32(1));
        s.SetProp(kSsCol2, int32(-1));
        s.SetProp(kSsRow, first);
        s.SetProp(kSsRow2, last);
        s.SetProp(kSsAction, kSsActionSelectBlock);
    }
};

TEST_F(SoundLevelsInProgram, OpensFromTheMenuWithTheRunsReceiversAndSummary) {
    FTableView* table = CalculatedTable(StandardSampleRun());
    ASSERT_NE(table, nullptr);
    FRunTableCore& core = table->GetTable();
    EXPECT_EQ(core.HeaderRows(), 19);
    EXPECT_EQ(std::string(table->GetViewName()), "Sound Levels");
    ASSERT_NE(table->GetParent(), nullptr);
    EXPECT_EQ(table->GetParent()->GetCaption().substr(0, 15), "Sound Levels : ");
    EXPECT_EQ(table->GetShrinkToView(), 1);
    EXPECT_EQ(table->GetIconId(), 1005);
    EXPECT_EQ(Cell(table, 1, 5).substr(0, 22), " RESULTS: SOUND LEVELS");
    // Three receivers, then the separator, three title lines, a separator and the sums.
    const int32 first = core.HeaderRows() + 1;
    EXPECT_EQ(core.Rows().At(first - 1)->GetRowKind(), kRowData);
    EXPECT_EQ(core.Rows().At(first + 1)->GetRowKind(), kRowData);
    EXPECT_EQ(core.Rows().Count(), first + 2 + 9);
    EXPECT_EQ(Cell(table, 1, first).substr(0, 2), " R");
    EXPECT_NE(Cell(table, 5, first), "") << "the level without barriers is shown";
    EXPECT_EQ(Cell(table, 1, first + 8), " All Selected");
    EXPECT_EQ(Cell(table, 3, first + 8), "3 ") << "one dwelling unit per receiver";
    // The separators below the report header and the units are thin on screen.
    QTableView* grid = nullptr;
    for (QTableView* v : table->GetHandle()->findChildren<QTableView*>())
        if (v->isVisible() && (!grid || v->model()->rowCount() > grid->model()->rowCount()))
            grid = v;
    ASSERT_NE(grid, nullptr);
    for (int32 separator : {11, 19})
        EXPECT_LT(grid->rowHeight(separator - 1), grid->rowHeight(separator - 2) / 2)
            << "row " << separator;
    Save(table->GetHandle()->grab().toImage(), "soundlevels-program.png");
}

// Nothing of the sound levels table is cut: neither the report header's titles nor the column
// headings nor a level, each measured with the font it is shown in; a picture is kept.
TEST_F(SoundLevelsInProgram, NoHeadingOrCellIsCut) {
    FTableView* table = CalculatedTable(StandardSampleRun());
    ASSERT_NE(table, nullptr);
    const QList<QTableView*> views = table->GetHandle()->findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 2);
    for (QTableView* v : views) EXPECT_EQ(CutTexts(*v), std::vector<std::string>{});
    // The headings of the report and the columns are there to be read.
    EXPECT_EQ(Cell(table, 4, 13).substr(0, 9), " Existing");
    Save(table->GetHandle()->grab().toImage(), "soundlevels-headings.png");
}

// A table opens long enough to show all its rows at once (a table of more rows than the frame
// holds: see the two hundred rows below).
TEST_F(SoundLevelsInProgram, OpensLongEnoughForItsRows) {
    FTableView* few = CalculatedTable(StandardSampleRun());
    ASSERT_NE(few, nullptr);
    EXPECT_GT(opened_.height(), few->Units().Y(220)) << "the template alone shows two receivers";
    EXPECT_GE(opened_.height(), few->GetSpreadSheet().FittedHeight());
}

TEST_F(SoundLevelsInProgram, ClickTellsTheOtherViewsAndHideShowCopyExport) {
    FTableView* table = CalculatedTable(StandardSampleRun());
    ASSERT_NE(table, nullptr);
    auto* recorder = new SelectionRecorder(*Doc());
    FRunTableCore& core = table->GetTable();
    const int32 first = core.HeaderRows() + 1;

    SelectRows(table, 3, 3);  // a header row: no object, nothing told
    SelectRows(table, first + 1, first + 1);
    ASSERT_EQ(recorder->selected.size(), 0u) << "the program's own selection tells nobody";
    // The user's click on a cell of the second receiver.
    auto* grid = table->GetSpreadSheet().GetHandle()->findChildren<QTableView*>().back();
    const QModelIndex cell = grid->model()->index(first, 1);
    grid->scrollTo(cell);
    QApplication::processEvents();
    grid->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(recorder->selected.size(), 1u);
    EXPECT_EQ(recorder->selected[0], core.Rows().At(first)->GetObjectRef());

    // Selection elsewhere selects the receiver's row here.
    ViewNotificationStruct s;
    s.kind = 0;
    PtObject* loaded = nullptr;
    ASSERT_EQ(Doc()->GetDatabase()->Load(core.Rows().At(first + 1)->GetObjectRef(), loaded), PtOK);
    s.object.SetReference(dynamic_cast<FObject*>(loaded));
    loaded->Release();
    Doc()->Notify<vnObjectSelected>(s, recorder);
    EXPECT_EQ(table->GetSpreadSheet().GetPropInt(kSsSelBlockRow), first + 2);
    EXPECT_EQ(table->GetSpreadSheet().GetPropInt(kSsSelBlockRow2), first + 2);

    // Hide Rows and Show All Rows from the menu.
    SelectRows(table, first, first + 1);
    EXPECT_TRUE(app_->RouteCommand(kCmHideRows));
    EXPECT_TRUE(core.Rows().At(first - 1)->Is(kRowHidden));
    EXPECT_TRUE(core.Rows().At(first)->Is(kRowHidden));
    EXPECT_FALSE(core.Rows().At(first + 1)->Is(kRowHidden));
    EXPECT_TRUE(grid->isRowHidden(first - 1));
    const std::string csv = core.ExportText();
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << "hidden rows are exported";
    EXPECT_TRUE(app_->RouteCommand(kCmShowAllRows));
    EXPECT_FALSE(core.Rows().At(first - 1)->Is(kRowHidden));
    EXPECT_FALSE(grid->isRowHidden(first - 1));

    // Copy: each selected cell's text as it reads, without the blanks that pad it, a tab
    // between cells and a newline after each row.
    TVbxSpreadSheet& sheet = table->GetSpreadSheet();
    const auto copied = [&](int32 c1, int32 c2, int32 r1, int32 r2) {
        sheet.SetProp(kSsCol, c1);
        sheet.SetProp(kSsCol2, c2);
        sheet.SetProp(kSsRow, r1);
        sheet.SetProp(kSsRow2, r2);
        sheet.SetProp(kSsAction, kSsActionSelectBlock);
        SetClipboardText("");
        EXPECT_TRUE(app_->IsCommandEnabled(kCmEditCopy));
        EXPECT_TRUE(app_->RouteCommand(kCmEditCopy));
        return GetClipboardText();
    };
    const std::string name1 = Cell(table, 1, first), name2 = Cell(table, 1, first + 1);
    const std::string level = Cell(table, 5, first);
    ASSERT_EQ(name1.substr(0, 2), " R");
    ASSERT_EQ(level.back(), ' ');
    EXPECT_EQ(copied(1, 2, first, first + 1),
              name1.substr(1) + "\t1\n" + name2.substr(1) + "\t2\n");
    EXPECT_EQ(copied(5, 5, first, first), level.substr(0, level.size() - 1) + "\n")
        << "a number without its padding blank";
    // The heading cell of the report header spans the row: its padding goes.
    grid->scrollToTop();
    QApplication::processEvents();
    sheet.FetchVisibleRows();
    ASSERT_GT(Cell(table, 1, 5).size(), 40u);
    EXPECT_EQ(copied(1, 1, 5, 5), "RESULTS: SOUND LEVELS\n");
    // Nothing selected: Copy is disabled and the clipboard keeps what it holds.
    grid->clearSelection();
    SetClipboardText("kept");
    EXPECT_FALSE(app_->IsCommandEnabled(kCmEditCopy));
    app_->RouteCommand(kCmEditCopy);
    sheet.SetProp(kSsAction, kSsActionCopy);
    EXPECT_EQ(GetClipboardText(), "kept");

    // Export through the save dialog, answered as a user would.
    const std::string path = RunPath("levels.csv");
    std::string title;
    WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle().toStdString();
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(app_->RouteCommand(kCmExport));
    EXPECT_EQ(title, "Export Table");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string written = text.str();
    EXPECT_EQ(written.substr(0, 2), "\"R");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
    // Each line ends with its last cell, in the target system's line ends: thirteen cells.
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r');
        EXPECT_NE(line[line.size() - 2], ',') << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12) << line;
    }
}

// A calculation cancelled after its first receiver keeps that receiver's results: the results
// tables open from the menu, and the sound levels table shows the receiver calculated.
TEST_F(SoundLevelsInProgram, ACancelledCalculationThatKeptResultsEnablesTheResultsTables) {
    OpenRun(WriteRun("cancelled", StandardSampleRun()));
    std::vector<std::string> lines;
    ProgressDialogFactory factory;
    factory.plain = [&lines](TWindow*, int16, int16, const std::string&) {
        return std::make_unique<CancellingProgress>("Calculating R2 ...", &lines);
    };
    SetProgressDialogFactory(factory);
    const uint32 results[] = {kCmTableSoundLevels, kCmTableDiagnosisByBarrier,
                              kCmTableDiagnosisByVehicle};
    for (uint32 id : results) EXPECT_FALSE(app_->IsCommandEnabled(id)) << "no results yet";
    boxes_->QueueAnswer(IDYES);  // save the run first
    EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
    SetProgressDialogFactory({});
    ASSERT_NE(std::find(lines.begin(), lines.end(), "Calculating R2 ..."), lines.end());
    {
        PtHolder<FPreferences> preferences(Doc()->GetPreferences());
        ASSERT_TRUE(preferences);
        EXPECT_EQ(preferences->resultsValid_, 1) << "results for part of the receivers";
    }
    for (uint32 id : results) EXPECT_TRUE(app_->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(app_->RouteCommand(kCmTableSoundLevels));
    QApplication::processEvents();
    FTableView* table = FindView<FTableView>();
    ASSERT_NE(table, nullptr);
    FRunTableCore& core = table->GetTable();
    int receivers = 0;
    for (int32 i = core.HeaderRows(); i < core.Rows().Count(); ++i)
        receivers += core.Rows().At(i)->GetRowKind() == kRowData ? 1 : 0;
    EXPECT_EQ(receivers, 1) << "R1 only";
}

// Printed to a PDF file through File > Print, the table reads on paper as on screen: each
// row's cells, the headings of the header block and the summary lines alike, are found whole
// and in order on one printed line, and no text runs into the next one. On screen no grid line
// or border crosses a text that runs on over the cells after it. Pictures of both are kept.
TEST_F(SoundLevelsInProgram, PrintedAndShownHeadingsReadWhole) {
    FTableView* table = CalculatedTable(StandardSampleRun());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(PrintedTableFaults(*app_, *table, RunPath("levels.pdf"), "soundlevels-printed"),
              std::vector<std::string>{});
    QTableView* grid = nullptr;
    for (QTableView* v : table->GetHandle()->findChildren<QTableView*>())
        if (v->isVisible()) {
            EXPECT_EQ(CrossedTexts(*v), std::vector<std::string>{});
            grid = v;
        }
    ASSERT_NE(grid, nullptr);
    // The grid stays where no text crosses it: between a receiver's name and its number, and
    // after the end of the report's heading.
    const QImage picture = grid->viewport()->grab().toImage();
    const int32 first = table->GetTable().HeaderRows();
    EXPECT_TRUE(LineDownRow(*grid, picture, first, grid->columnViewportPosition(1) - 1));
    EXPECT_TRUE(LineDownRow(*grid, picture, 4, grid->columnViewportPosition(4) - 1));
    Save(picture, "soundlevels-uncrossed.png");
}

TEST_F(SoundLevelsInProgram, ScrollsWithKeysAndPrintsTwoHundredRowsOnPages) {
    FTableView* table = TableWithReceivers(200);
    ASSERT_NE(table, nullptr);
    FRunTableCore& core = table->GetTable();
    ASSERT_GE(core.Rows().Count(), 200 + 19);
    // More rows than the frame holds: the window takes the room the frame has, no more.
    auto* sub = qobject_cast<QMdiSubWindow*>(table->GetParent()->GetHandle());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->mdiArea(), nullptr);
    EXPECT_LT(opened_.height(), table->GetSpreadSheet().FittedHeight());
    EXPECT_GT(opened_.height(), sub->mdiArea()->viewport()->height() / 2);
    auto resident = [&] {
        int n = 0;
        for (int32 i = 0; i < core.Rows().Count(); ++i) n += core.Rows().At(i)->Is(kRowResident);
        return n;
    };
    const int before = resident();
    EXPECT_LT(before, 120) << "only the rows in view and around them are asked for";
    auto* grid = table->GetSpreadSheet().GetHandle()->findChildren<QTableView*>().back();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(25, 0));
    for (int i = 0; i < 8; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(grid, &key);
        QApplication::processEvents();
    }
    table->GetSpreadSheet().FetchVisibleRows();
    EXPECT_TRUE(core.Rows().At(grid->currentIndex().row())->Is(kRowResident))
        << "the row under the cursor after the keys was asked for";
    EXPECT_FALSE(core.Rows().At(20)->Is(kRowResident)) << "rows far above were let go";
    EXPECT_LT(resident(), 120);

    // All rows printed: pages of the header, footer and rows; two selected rows: only those.
    TDevMode letter;
    letter.dmPaperWidth = 2159;
    letter.dmPaperLength = 2794;
    const int16 pages = table->LayOutPrintPages(letter);
    EXPECT_GE(pages, 4);
    EXPECT_LE(pages, 8);
    table->EndPrinting();
    SelectRows(table, 30, 31);
    EXPECT_EQ(table->LayOutPrintPages(letter), 1);
    int32 first = 0, last = 0;
    table->PrintRange(first, last);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(last, 31);
    table->EndPrinting();
}

}  // namespace
}  // namespace vek::test
