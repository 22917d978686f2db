// The printed table: page header and footer parts, page breaks inside the margins, the chosen
// rows only.
#include "tables/tblprint.h"

#include <gtest/gtest.h>

#include "platform/gdi/recorddc.h"
#include "tables/spreadrow.h"

namespace vek {
namespace {

TEST(PageText, LeftCentreRightAndPageNumber) {
    auto header = SplitPageText("/lRESULTS: SOUND LEVELS/r<Project Name?>", 3);
    EXPECT_EQ(header[0], "RESULTS: SOUND LEVELS");
    EXPECT_EQ(header[1], "");
    EXPECT_EQ(header[2], "<Project Name?>");
    auto footer = SplitPageText("/lrun.zor/c/p/r26 December 2026", 12);
    EXPECT_EQ(footer[0], "run.zor");
    EXPECT_EQ(footer[1], "12");
    EXPECT_EQ(footer[2], "26 December 2026");
    EXPECT_EQ(SplitPageText("a/b", 1)[0], "a/b");
}

TEST(PageText, LongDate) { EXPECT_EQ(LongDateText(2026, 12, 26), "26 December 2026"); }

TEST(RowText, CellsAndNumbers) {
    EXPECT_EQ(SplitRowText(" R1\t12 \t\t 64.9 \t\r\n"),
              (std::vector<std::string>{" R1", "12 ", "", " 64.9 "}));
    EXPECT_TRUE(IsNumberCell(" -1.2 "));
    EXPECT_FALSE(IsNumberCell(" R1"));
    EXPECT_FALSE(IsNumberCell("  "));
    EXPECT_FALSE(IsNumberCell(" invalid"));
}

std::vector<FPrintedRow> Rows(int count) {
    std::vector<FPrintedRow> rows;
    for (int i = 0; i < count; ++i) rows.push_back({{" R" + std::to_string(i + 1), "64.9 "}});
    return rows;
}

TEST(PageLayout, TwoHundredRowsBreakIntoPagesInsideTheMargins) {
    // Letter paper at 100 pixels per inch: the 720-twip margins are half an inch.
    FTablePrintLayout layout({20, 8}, Rows(200), "/lRESULTS: SOUND LEVELS/r<Project Name?>",
                             "/lrun/c/p/r26 December 2026");
    int pages = layout.LayOut({850, 1100}, {100, 100});
    ASSERT_GT(pages, 1);
    size_t next = 0;
    for (int p = 1; p <= pages; ++p) {
        auto [first, end] = layout.PageRows(p);
        EXPECT_EQ(first, next);
        EXPECT_GT(end, first);
        next = end;
    }
    EXPECT_EQ(next, 200u) << "every row on exactly one page";

    gdi::TRecordingDC dc({850, 1100}, {100, 100});
    layout.PrintPage(dc, 2);
    auto texts = dc.OfKind(gdi::TRecordedPrimitive::Kind::Text);
    auto [first, end] = layout.PageRows(2);
    bool pageNumber = false, project = false;
    int rows = 0;
    for (const auto& t : texts) {
        EXPECT_GE(t.points[0].y, 50) << t.text;
        EXPECT_LE(t.points[0].y, 1050) << t.text;
        if (t.text == "2") pageNumber = true;
        if (t.text == "<Project Name?>") project = true;
        if (t.text.rfind(" R", 0) == 0) ++rows;
    }
    EXPECT_TRUE(pageNumber);
    EXPECT_TRUE(project);
    EXPECT_EQ(rows, int(end - first));
}

// The columns are the screen's widths; a printed text the screen never measured (a row never
// shown) widens its column, or the last of the empty cells it runs on over; a table wider than
// the page is made smaller as a whole, font and all. Letter paper at 100 pixels per inch: 750
// pixels between the margins.
TEST(PageLayout, ColumnsAreTheScreensWidenedForTheirTextsAndScaledToThePage) {
    const FCellMeasure measure = [](const std::string& text, bool bold) {
        return static_cast<int32>(text.size()) * (bold ? 8 : 7) + 8;
    };
    const struct {
        const char* what;
        std::vector<double> screen;
        std::vector<FPrintedRow> rows;
        std::vector<int32> edges;  // expected, from the left margin at 50
        int32 fontPixels;          // of a 12-pixel screen font
    } cases[] = {
        {"fits as shown", {100, 60}, {{{" R1", "64.9 "}}}, {50, 150, 210}, 12},
        {"a longer name widens its own column",
         {100, 60},
         {{{" A receiver's long name", "64.9 "}}},
         {50, 219, 279},
         12},
        {"a bold heading widens the last column it runs on over",
         {100, 60, 40},
         {{{" All that meet NR Goal in bold", "", ""}, true}, {{" R1", "1 ", "2 "}}},
         {50, 150, 210, 298},
         12},
        {"a table twice the page's width is printed at half its size",
         {1000, 500},
         {{{" R1", "64.9 "}}},
         {50, 550, 800},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FTablePrintLayout layout(c.screen, c.rows, "", "", FPrintFont{"Arial", 12}, measure);
        ASSERT_EQ(layout.LayOut({850, 1100}, {100, 100}), 1);
        EXPECT_EQ(layout.ColumnEdges(), c.edges);
        gdi::TRecordingDC dc({850, 1100}, {100, 100});
        layout.PrintPage(dc, 1);
        for (const auto& t : dc.OfKind(gdi::TRecordedPrimitive::Kind::Text))
            if (!t.text.empty()) {
                EXPECT_EQ(-t.font.lfHeight, c.fontPixels) << t.text;
            }
    }
}

TEST(PageLayout, EmptyTableStillHasOnePage) {
    FTablePrintLayout layout({10}, {}, "", "");
    EXPECT_EQ(layout.LayOut({850, 1100}, {100, 100}), 1);
    gdi::TRecordingDC dc({850, 1100}, {100, 100});
    layout.PrintPage(dc, 1);
}

}  // namespace
}  // namespace vek
