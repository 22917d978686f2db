// The spreadsheet control: rows on demand, the cell kinds under the keyboard
// and the mouse, the block's text, the clipboard, printing and its picture.
#include "platform/vbx/vbxspread.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <sstream>

#include "platform/core/messagebox.h"
#include "platform/vbx/sheetfixture.h"
#include "resources/resource.h"

namespace vek::test {
namespace {

class Sheet : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        ASSERT_TRUE(dlg.Create());
        dlg.Show(SW_SHOW);
        Settle();
    }
    bool app_ = (EnsureQApplication(), true);
    SheetDialog dlg;
    RowOwner owner{dlg.sheet};
};

// Keys as a user types them: each to whatever has the focus by then (the
// first key of a cell opens its editor).
void Type(const std::string& text) {
    for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
}
void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

struct Request {
    int32 first, count, direction;
    bool discard;
};
std::vector<Request> Parse(const std::vector<std::string>& log) {
    std::vector<Request> out;
    for (const std::string& l : log) {
        std::istringstream in(l.substr(2));
        Request r{0, 0, 0, l[0] == 'D'};
        in >> r.first >> r.count >> r.direction;
        out.push_back(r);
    }
    return out;
}

// Over 5,000 rows the sheet asks only for rows about to be shown, never past
// the count, and lets rows go (telling its owner first) before it asks for
// others, so it never holds more than a bounded window.
TEST_F(Sheet, RowsOnDemandComeAndGoInOrderWithinTheCount) {
    owner.Fill(5000);
    Settle();
    auto log = Parse(owner.log);
    ASSERT_FALSE(log.empty());
    EXPECT_FALSE(log[0].discard);
    EXPECT_EQ(log[0].first, 1);
    EXPECT_EQ(log[0].direction, kSsDirTop);
    EXPECT_EQ(dlg.Cell(2, 1), "point 1");
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsFirstHeldRow), 1);
    const int32 visible = dlg.sheet.GetPropInt(kSsVisibleRows);
    EXPECT_GT(visible, 3);
    const int32 bound = visible + 2 + 2 * (5 + 10);

    owner.log.clear();
    dlg.ClickCell(2, 1);
    QTest::keyClick(dlg.View(), Qt::Key_End, Qt::ControlModifier);
    Settle();
    log = Parse(owner.log);
    ASSERT_GE(log.size(), 2u);
    // First the rows at the top go, then the last rows come, downwards.
    EXPECT_TRUE(log[0].discard);
    EXPECT_EQ(log[0].first, 1);
    EXPECT_FALSE(log.back().discard);
    EXPECT_EQ(log.back().first + log.back().count - 1, 5000);
    EXPECT_EQ(log.back().direction, kSsDirBottom);
    EXPECT_EQ(dlg.Cell(2, 5000), "point 5000");
    EXPECT_LE(dlg.sheet.GetPropInt(kSsHeldRows), bound);
    EXPECT_EQ(dlg.Cell(2, 1), "");  // no longer held

    owner.log.clear();
    QTest::keyClick(dlg.View(), Qt::Key_Home, Qt::ControlModifier);
    Settle();
    log = Parse(owner.log);
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(log[0].discard);
    EXPECT_EQ(log[0].first + log[0].count - 1, 5000);
    EXPECT_FALSE(log.back().discard);
    EXPECT_EQ(log.back().first, 1);
    EXPECT_EQ(log.back().direction, kSsDirTop);
    EXPECT_EQ(dlg.Cell(2, 1), "point 1");

    // Page by page to the end and back: every request stays within 1..5000.
    for (int i = 0; i < 40; ++i) QTest::keyClick(dlg.View(), Qt::Key_PageDown), Settle();
    for (int i = 0; i < 40; ++i) QTest::keyClick(dlg.View(), Qt::Key_PageUp), Settle();
    for (const Request& r : Parse(owner.log)) {
        EXPECT_GE(r.first, 1);
        EXPECT_LE(r.first + r.count - 1, 5000);
    }
    EXPECT_LE(dlg.sheet.GetPropInt(kSsHeldRows), bound);

    // A shorter count lets the rows beyond it go first; -1 shows nothing.
    owner.log.clear();
    dlg.sheet.SetProp(kSsOnDemandRows, -1);
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsHeldRows), 0);
    ASSERT_FALSE(owner.log.empty());
    EXPECT_EQ(owner.log[0][0], 'D');
    EXPECT_EQ(dlg.View()->model()->rowCount(), 0);
}

// Keys into cells: a decimal cell refuses letters and drops thousands
// separators, a text cell keeps what is typed, the locked column takes
// nothing; the change is reported once, when it is committed.
TEST_F(Sheet, TypedCellsKeepToTheirKinds) {
    owner.Fill(10);
    Settle();
    std::vector<std::string> events;
    dlg.sheet.OnChange([&](const TSpreadChange& e) {
        events.push_back("change " + std::to_string(e.col) + "," + std::to_string(e.row));
    });
    int edits = 0;
    dlg.sheet.OnEditChange([&](const TSpreadEditChange& e) {
        if (e.col == 3) ++edits;
    });
    dlg.ClickCell(3, 2);
    Type("1a,2b50.5");
    // A letter is not taken, and the cell says so where the user looks.
    EXPECT_EQ(QToolTip::text().toStdString(),
              "\"b\" cannot be typed here: the field takes a number");
    Enter();
    Settle();
    EXPECT_EQ(dlg.Cell(3, 2), "1250.5");
    EXPECT_EQ(events, std::vector<std::string>{"change 3,2"});
    EXPECT_GE(edits, 6);  // every key that changed the text
    EXPECT_TRUE(dlg.sheet.IsRowChanged(2));
    EXPECT_FALSE(dlg.sheet.IsRowChanged(3));

    dlg.ClickCell(2, 3);
    Type("a, b");
    Enter();
    Settle();
    EXPECT_EQ(dlg.Cell(2, 3), "a, b");

    // A number a cell cannot take is reported with the cell's column, row and range once the
    // editor has closed; the cell keeps its value but shows what was typed, marked, until a
    // text it takes replaces it. A minus sign is typed, never dropped, and taken where the
    // range goes below 0.
    ScopedScriptedMessageBoxes boxes;
    const auto shown = [&](int32 col, int32 row) {
        return dlg.View()->model()->index(row - 1, col - 1).data().toString().toStdString();
    };
    const auto marked = [&](int32 col, int32 row) {
        return dlg.View()->model()->index(row - 1, col - 1).data(Qt::BackgroundRole).isValid();
    };
    const struct {
        int32 col, row;
        const char* typed;
        const char* kept;
        const char* report;  // none: taken
    } typed[] = {
        {4, 3, "250", "3", "Count in row 3: Value not in range 0 to 100"},
        {4, 6, "-30", "6", "Count in row 6: Value not in range 0 to 100"},
        {4, 7, "-", "7", "Count in row 7: Value not in range 0 to 100"},
        {3, 8, "-30", "-30", nullptr},
        {3, 9, "-", "90.5", "X in row 9: Value not in range -1000000.000000 to 1000000.000000"},
        {3, 10, "-2000000", "100.5",
         "X in row 10: Value not in range -1000000.000000 to 1000000.000000"},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        boxes->Clear();
        dlg.ClickCell(t.col, t.row);
        Type(t.typed);
        Enter();
        Settle();
        EXPECT_EQ(dlg.Cell(t.col, t.row), t.kept);
        if (!t.report) {
            EXPECT_TRUE(boxes->Boxes().empty());
            EXPECT_EQ(shown(t.col, t.row), "-30.00");
            continue;
        }
        ASSERT_EQ(boxes->Boxes().size(), 1u);
        EXPECT_EQ(boxes->Boxes()[0].text, t.report);
        EXPECT_EQ(boxes->Boxes()[0].owner, &dlg);
        EXPECT_EQ(shown(t.col, t.row), t.typed);
        EXPECT_TRUE(marked(t.col, t.row));
    }
    // The sheet answers for what it refused, first by row: the cell becomes the current one.
    boxes->Clear();
    EXPECT_TRUE(dlg.sheet.ReportRefusedCell());
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Count in row 3: Value not in range 0 to 100");
    EXPECT_EQ(dlg.View()->currentIndex(), dlg.View()->model()->index(2, 3));
    // Corrected, the cell takes the text and loses its mark; the next refusal is answered.
    dlg.ClickCell(2, 3);
    dlg.ClickCell(4, 3);
    Type("42");
    Enter();
    Settle();
    EXPECT_EQ(dlg.Cell(4, 3), "42");
    EXPECT_EQ(shown(4, 3), "42");
    EXPECT_FALSE(marked(4, 3));
    boxes->Clear();
    EXPECT_TRUE(dlg.sheet.ReportRefusedCell());
    EXPECT_EQ(boxes->Boxes().at(0).text, "Count in row 6: Value not in range 0 to 100");
    // Rows emptied by the program take the refused texts with them.
    dlg.SetBlock(-1, -1, -1, -1);
    dlg.sheet.SetProp(kSsAction, kSsActionClear);
    boxes->Clear();
    EXPECT_FALSE(dlg.sheet.ReportRefusedCell());
    EXPECT_TRUE(boxes->Boxes().empty());
    dlg.sheet.SetProp(kSsAction, kSsActionRefetch);
    Settle();

    dlg.ClickCell(1, 4);
    Type("77");
    Settle();
    EXPECT_EQ(dlg.Cell(1, 4), "4");
    EXPECT_FALSE(dlg.sheet.IsRowChanged(4));

    // Rows written by the program are not changes.
    dlg.SetBlock(1, 5, -1, 5);
    dlg.sheet.SetProp(kSsClip, "5\tfive\r");
    EXPECT_FALSE(dlg.sheet.IsRowChanged(5));
}

// A click in a check-box cell ticks it ("1") and reports the click with its
// cell; a button cell reports its click and keeps its text.
TEST_F(Sheet, CheckBoxAndButtonClicks) {
    owner.Fill(6);
    Settle();
    std::vector<std::pair<int32, int32>> clicks;
    dlg.sheet.OnButtonClicked([&](const TSpreadButtonClicked& e) {
        clicks.push_back({e.col, e.row});
    });
    ASSERT_EQ(dlg.Cell(5, 2), "0");
    dlg.ClickCell(5, 2);
    Settle();
    EXPECT_EQ(dlg.Cell(5, 2), "1");
    EXPECT_TRUE(dlg.sheet.IsRowChanged(2));
    dlg.ClickCell(5, 2);
    EXPECT_EQ(dlg.Cell(5, 2), "0");
    dlg.ClickCell(6, 3);
    EXPECT_EQ(dlg.Cell(6, 3), "Traffic");
    EXPECT_EQ(clicks, (std::vector<std::pair<int32, int32>>{{5, 2}, {5, 2}, {6, 3}}));
    EXPECT_FALSE(dlg.sheet.IsRowChanged(3));

    // A locked check box does not move.
    dlg.sheet.SetProp(kSsCol, 5);
    dlg.sheet.SetProp(kSsRow, 4);
    dlg.sheet.SetProp(kSsLock, 1);
    dlg.ClickCell(5, 4);
    EXPECT_EQ(dlg.Cell(5, 4), "0");
}

// A 2 x 3 block copied goes to the clipboard as tab-separated rows and comes
// back cell for cell; what a cell's kind cannot take is left as it was.
TEST_F(Sheet, BlockCopiedAndPasted) {
    owner.Fill(12);
    Settle();
    dlg.SetBlock(2, 1, 3, 3);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsSelBlockCol), 2);
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsSelBlockRow2), 3);
    dlg.sheet.SetProp(kSsAction, kSsActionCopy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "point 1\t10.5\npoint 2\t20.5\npoint 3\t30.5\n");

    dlg.SetBlock(2, 7, 2, 7);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    dlg.sheet.SetProp(kSsAction, kSsActionPaste);
    for (int32 r = 0; r < 3; ++r) {
        EXPECT_EQ(dlg.Cell(2, 7 + r), "point " + std::to_string(r + 1));
        EXPECT_EQ(dlg.Cell(3, 7 + r), std::to_string((r + 1) * 10) + ".5");
        EXPECT_TRUE(dlg.sheet.IsRowChanged(7 + r));
    }
    EXPECT_EQ(dlg.Cell(2, 10), "point 10");

    // Into every kind: the locked number, text, decimal, integer, check box,
    // button and combo cells. A number cell that cannot take its text is
    // reported with its range, once for the paste.
    ScopedScriptedMessageBoxes boxes;
    QApplication::clipboard()->setText("99\tabc\t1,5\tyes\tno\tGo\tocgac\n");
    dlg.SetBlock(1, 11, 1, 11);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    dlg.sheet.SetProp(kSsAction, kSsActionPaste);
    Settle();
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, "Count in row 11: Value not in range 0 to 100");
    EXPECT_EQ(dlg.Cell(1, 11), "11");       // locked
    EXPECT_EQ(dlg.Cell(2, 11), "abc");      // text
    EXPECT_EQ(dlg.Cell(3, 11), "15");       // the separator dropped
    EXPECT_EQ(dlg.Cell(4, 11), "11");       // letters refused
    EXPECT_EQ(dlg.Cell(5, 11), "1");        // neither "1" nor "0"
    EXPECT_EQ(dlg.Cell(6, 11), "Traffic");  // a button keeps its caption
    EXPECT_EQ(dlg.Cell(7, 11), "DGAC");     // not a choice
    QApplication::clipboard()->setText("abc\t5\t0\t\tpcc\n");
    dlg.SetBlock(3, 11, 3, 11);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    boxes->Clear();
    dlg.sheet.SetProp(kSsAction, kSsActionPaste);
    Settle();
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text,
              "X in row 11: Value not in range -1000000.000000 to 1000000.000000");
    EXPECT_EQ(dlg.Cell(3, 11), "15");
    EXPECT_EQ(dlg.Cell(4, 11), "5");
    EXPECT_EQ(dlg.Cell(5, 11), "0");
    EXPECT_EQ(dlg.Cell(7, 11), "PCC");  // a listed choice in any case

    // The keys do the same in the sheet itself.
    dlg.SetBlock(2, 2, 2, 3);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    QTest::keyClick(dlg.View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "point 2\npoint 3\n");

    // Cut empties what it copied.
    dlg.SetBlock(2, 12, 2, 12);
    dlg.sheet.SetProp(kSsAction, kSsActionSelectBlock);
    dlg.sheet.SetProp(kSsAction, kSsActionCut);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "point 12\n");
    EXPECT_EQ(dlg.Cell(2, 12), "");
}

// The block's text, headings by row 0, rows inserted and deleted while the
// owner keeps the count.
TEST_F(Sheet, BlockTextHeadingsAndRowActions) {
    owner.Fill(4);
    Settle();
    dlg.SetBlock(1, 2, -1, 3);
    EXPECT_EQ(dlg.sheet.GetPropText(kSsClip),
              "2\tpoint 2\t20.5\t2\t0\tTraffic\tDGAC\r3\tpoint 3\t30.5\t3\t1\tTraffic\tDGAC\r");
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsMaxCols), 7);
    dlg.sheet.SetProp(kSsCol, 3);
    dlg.sheet.SetProp(kSsRow, 0);
    EXPECT_EQ(dlg.sheet.GetPropText(kSsText), "X");
    dlg.sheet.SetProp(kSsText, "X (ft)");
    EXPECT_EQ(dlg.View()->model()->headerData(2, Qt::Horizontal).toString().toStdString(),
              "X (ft)");
    dlg.sheet.SetProp(kSsRow, 2);
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsCellType), kCellDecimal);
    dlg.sheet.SetProp(kSsCol, 5);
    EXPECT_EQ(dlg.sheet.GetPropInt(kSsCellType), kCellCheckBox);

    // Insert before row 2: the owner raises the count first.
    owner.rows.insert(owner.rows.begin() + 1, "0\tnew\r");
    dlg.sheet.SetProp(kSsOnDemandRows, 5);
    dlg.sheet.SetProp(kSsRow, 2);
    dlg.sheet.SetProp(kSsAction, kSsActionInsertRow);
    dlg.SetBlock(1, 2, -1, 2);
    dlg.sheet.SetProp(kSsClip, "0\tnew\r");
    Settle();
    EXPECT_EQ(dlg.Cell(2, 2), "new");
    EXPECT_EQ(dlg.Cell(2, 3), "point 2");
    EXPECT_EQ(dlg.Cell(2, 5), "point 4");
    EXPECT_EQ(dlg.View()->model()->rowCount(), 5);

    // Delete row 1: the owner lowers the count, then the row goes.
    owner.rows.erase(owner.rows.begin());
    dlg.sheet.SetProp(kSsOnDemandRows, 4);
    dlg.sheet.SetProp(kSsRow, 1);
    dlg.sheet.SetProp(kSsAction, kSsActionDeleteRow);
    Settle();
    EXPECT_EQ(dlg.Cell(2, 1), "new");
    EXPECT_EQ(dlg.Cell(2, 4), "point 4");
    EXPECT_EQ(dlg.View()->model()->rowCount(), 4);

    // Hidden rows and a cleared block.
    dlg.sheet.SetProp(kSsRow, 3);
    dlg.sheet.SetProp(kSsRowHidden, 1);
    EXPECT_TRUE(dlg.View()->isRowHidden(2));
    dlg.SetBlock(-1, -1, -1, -1);
    dlg.sheet.SetProp(kSsAction, kSsActionClear);
    EXPECT_EQ(dlg.Cell(2, 1), "");
    dlg.SetBlock(1, 1, -1, 1);
    EXPECT_EQ(dlg.sheet.GetPropText(kSsClip), "\r");  // an empty row reads as just "\r"
}

// Width 0 collapses a column; column 0 is the row headings.
TEST_F(Sheet, ColumnWidthsCollapseAndComeBack) {
    owner.Fill(3);
    Settle();
    float w = 0;
    ASSERT_TRUE(dlg.sheet.GetProp(kSsColWidth, w, 2));
    EXPECT_FLOAT_EQ(w, 9);
    dlg.sheet.SetProp(kSsColWidth, 0.0f, 2);
    EXPECT_EQ(dlg.View()->columnWidth(1), 0);
    dlg.sheet.SetProp(kSsColWidth, 0.0f, 0);
    EXPECT_FALSE(dlg.View()->verticalHeader()->isVisible());
    dlg.sheet.SetProp(kSsColWidth, 9.0f, 2);
    dlg.sheet.SetProp(kSsColWidth, 5.0f, 0);
    EXPECT_GT(dlg.View()->columnWidth(1), 0);
    EXPECT_TRUE(dlg.View()->verticalHeader()->isVisible());
}

// Columns take the width of their heading and of every cell shown, measured in the sheet's
// font (bold where the cell is bold, a decimal cell with its decimals); a text running on over
// empty cells needs no wider column of its own, and a collapsed column stays collapsed.
TEST_F(Sheet, ColumnsTakeTheWidthOfWhatTheyShow) {
    const std::string longName = "a rather long point name, longer than its column";
    owner.Fill(4);
    owner.rows[0] = "1\t" + longName + "\t123456789.5\t7\t1\tTraffic\tDGAC\r";
    owner.rows[1] = "2\t" + longName + "\t\t\t0\tTraffic\tDGAC\r";  // runs on over X and Count
    owner.rows[3] = "4\tshort\t1.5\t8\t0\tTraffic\tDGAC\r";
    dlg.sheet.SetProp(kSsAction, kSsActionRefetch);
    Settle();
    const int setX = dlg.View()->columnWidth(2);
    dlg.sheet.SetProp(kSsCol, 3);
    dlg.sheet.SetProp(kSsRow, 0);
    dlg.sheet.SetProp(kSsText, "X of the point's first place (ft)");
    dlg.SetBlock(1, 4, 7, 4);
    dlg.sheet.SetProp(kSsBlockMode, 1);
    dlg.sheet.SetProp(kSsBold, 1);
    dlg.sheet.SetProp(kSsBlockMode, 0);
    Settle();
    EXPECT_EQ(CutTexts(*dlg.View()), std::vector<std::string>{});
    EXPECT_GT(dlg.View()->columnWidth(2), setX) << "the heading widens its column";
    const QFontMetrics fm(dlg.View()->font());
    EXPECT_GE(dlg.View()->columnWidth(1), fm.horizontalAdvance(QString::fromStdString(longName)))
        << "row 1's name has a neighbour, so its own column holds it";

    // A collapsed column stays collapsed, whatever it holds; given its width back, it holds it.
    dlg.sheet.SetProp(kSsColWidth, 0.0f, 2);
    Settle();
    EXPECT_EQ(dlg.View()->columnWidth(1), 0);
    dlg.sheet.SetProp(kSsColWidth, 9.0f, 2);
    EXPECT_GE(dlg.View()->columnWidth(1), fm.horizontalAdvance(QString::fromStdString(longName)));
}

// A hidden row shows nothing, so its text widens no column, however long; shown again, it
// widens its column to hold the text.
TEST_F(Sheet, AHiddenRowWidensNoColumnUntilItIsShown) {
    const std::string longName = "a point name far longer than any other of the column";
    owner.Fill(4);
    owner.rows[2] = "3\t" + longName + "\t30.5\t3\t1\tTraffic\tDGAC\r";
    dlg.sheet.SetProp(kSsRow, 3);
    dlg.sheet.SetProp(kSsRowHidden, 1);
    dlg.sheet.SetProp(kSsAction, kSsActionRefetch);
    Settle();
    ASSERT_EQ(dlg.Cell(2, 3), longName);
    ASSERT_TRUE(dlg.View()->isRowHidden(2));
    const int advance = QFontMetrics(dlg.View()->font()).horizontalAdvance(
        QString::fromStdString(longName));
    EXPECT_LT(dlg.View()->columnWidth(1), advance);
    dlg.sheet.SetProp(kSsRow, 3);
    dlg.sheet.SetProp(kSsRowHidden, 0);
    Settle();
    EXPECT_FALSE(dlg.View()->isRowHidden(2));
    EXPECT_GE(dlg.View()->columnWidth(1), advance);
}

// A text that runs on over empty cells to the sheet's last column widens that column by what
// the run lacks, not the column it starts in.
TEST_F(Sheet, ARunningTextWidensTheLastColumnOfItsRun) {
    const std::string note = "a note that runs on over the empty cells up to the last one and on";
    owner.Fill(2);
    owner.rows[0] = "1\tn\t\t\t0\t\t\r";
    dlg.sheet.SetProp(kSsAction, kSsActionRefetch);
    Settle();
    dlg.sheet.SetProp(kSsCol, 6);
    dlg.sheet.SetProp(kSsRow, 1);
    dlg.sheet.SetProp(kSsCellType, int32(kCellText));
    dlg.sheet.SetProp(kSsText, note);
    Settle();
    const int traffic = dlg.View()->columnWidth(5), pavement = dlg.View()->columnWidth(6);
    const QFontMetrics fm(dlg.View()->font());
    EXPECT_GE(traffic + pavement, fm.horizontalAdvance(QString::fromStdString(note)));
    EXPECT_LT(traffic, fm.horizontalAdvance(QString::fromStdString(note)) / 2);
    EXPECT_EQ(CutTexts(*dlg.View()), std::vector<std::string>{});
}

// Dragging a column's border in the headings widens the column in both views (the frozen rows
// and the rows below), and the width holds as rows come and go, until the program sets one.
TEST_F(Sheet, ADraggedBorderWidensTheColumn) {
    owner.Fill(50);
    dlg.sheet.SetProp(kSsFrozenRows, 1);
    Settle();
    QTableView* frozen = dlg.FrozenView();
    QHeaderView* header = frozen->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    const int before = frozen->columnWidth(1);
    ASSERT_EQ(dlg.View()->columnWidth(1), before);
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, y), header->viewport()->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + 20, Qt::LeftButton);
    send(QEvent::MouseMove, edge + 40, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + 40, Qt::NoButton);
    Settle();
    EXPECT_EQ(frozen->columnWidth(1), before + 40);
    EXPECT_EQ(dlg.View()->columnWidth(1), before + 40);

    dlg.View()->verticalScrollBar()->setValue(dlg.View()->verticalScrollBar()->maximum());
    Settle();
    dlg.sheet.SetProp(kSsAction, kSsActionRefetch);
    Settle();
    EXPECT_EQ(dlg.View()->columnWidth(1), before + 40);

    dlg.sheet.SetProp(kSsColWidth, 9.0f, 2);
    EXPECT_EQ(dlg.View()->columnWidth(1), before);
    EXPECT_EQ(frozen->columnWidth(1), before);
}

// A property is set and read in any kind of value: a number written as a text or a fraction
// reaches a number property, a decimal cell's limit takes a number's digits, a text property is
// no number, and a number the control does not have is refused in every kind.
TEST_F(Sheet, PropertiesTakeEveryKindOfValue) {
    owner.Fill(3);
    Settle();
    TVbxSpreadSheet& s = dlg.sheet;
    EXPECT_TRUE(s.SetProp(kSsCol, std::string("3")));
    EXPECT_EQ(s.GetPropInt(kSsCol), 3);
    EXPECT_TRUE(s.SetProp(kSsRow, 1.6f));
    EXPECT_EQ(s.GetPropText(kSsRow), "2");
    EXPECT_FALSE(s.SetProp(kSsRow, std::string("two")));
    EXPECT_TRUE(s.SetProp(kSsDecimalMax, int32(50)));
    EXPECT_EQ(s.GetPropText(kSsDecimalMax), "50.000000");
    int32 number = 0;
    EXPECT_FALSE(s.GetProp(kSsDecimalMax, number)) << "a limit reads as a text only";
    EXPECT_FALSE(s.SetProp(kSsText, int32(5))) << "a cell's text is set as a text";
    EXPECT_TRUE(s.SetProp(kSsColWidth, int32(12), 3));
    float width = 0;
    EXPECT_TRUE(s.GetProp(kSsColWidth, width, 3));
    EXPECT_FLOAT_EQ(width, 12);
    EXPECT_FALSE(s.GetProp(kSsColWidth, width, 99)) << "no such column";
    EXPECT_FALSE(s.GetProp(kSsAction, number)) << "an action is only done";
    EXPECT_FALSE(s.SetProp(kSsMaxCols, int32(3))) << "the column count is only read";
    // Print settings without a meaning here are kept.
    EXPECT_TRUE(s.SetProp(int16(130), int32(4)));
    EXPECT_EQ(s.GetPropInt(int16(130)), 4);
    for (int16 unknown : {int16(1), int16(139), int16(999)}) {
        EXPECT_FALSE(s.SetProp(unknown, int32(1))) << unknown;
        EXPECT_FALSE(s.SetProp(unknown, std::string("1"))) << unknown;
        std::string text;
        EXPECT_FALSE(s.GetProp(unknown, text)) << unknown;
    }
}

// Printing fetches the rows it prints in runs and draws them on the page.
TEST_F(Sheet, PrintsEveryRowOntoThePainter) {
    owner.Fill(300);
    Settle();
    QImage page(800, 20000, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    dlg.sheet.SetProp(kSsPrintHeader, "Terrain Lines");
    dlg.sheet.SetPrintPainter(&painter);
    owner.log.clear();
    dlg.sheet.SetProp(kSsAction, kSsActionPrint);
    painter.end();
    int32 fetched = 0;
    for (const Request& r : Parse(owner.log))
        if (!r.discard) fetched += r.count;
    EXPECT_GE(fetched, 250);
    // Ink near the top (the header) and far down (row 300).
    auto inkInRows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width(); x += 2)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    EXPECT_TRUE(inkInRows(0, 60));
    // 300 rows of at least 10 pixels each.
    EXPECT_TRUE(inkInRows(3000, 20000));
}

}  // namespace
}  // namespace vek::test
