// The standard rows: the report header's placeholders and widening, the blank, separator and
// empty-table rows, and which rows reach the export.
#include "tables/spreadrow.h"

#include <gtest/gtest.h>

#include "tables/tablesfixture.h"

namespace vek {
namespace {

using test::FFixedHeaderSource;
using test::FRecordingGrid;

// The first cell of a template row expanded: the text before its tab.
std::string Expand(FFixedHeaderSource& source, const std::string& cell, int16 units = 0) {
    FRecordingGrid grid(1);
    // The carriage return that closes the template row is also where the result is cut, since the
    // expanded text goes on with a line end after it.
    grid.templateRows[1] = cell + "\r";
    FHeaderRow row(grid, 1);
    spreadstream out(units);  // one column: nothing to widen over
    // The placeholders take their values from the stream's owner; without one the row expands to
    // nothing.
    out.SetOwner(&source);
    row.WriteCells(out);
    std::string text = row.GetExpandedText();
    return text.substr(0, text.find('\r'));
}

TEST(HeaderRow, PlaceholdersExpand) {
    FFixedHeaderSource source;
    source.run.organization = "Acme Acoustics";
    source.run.project = "Route 9";
    source.run.trafficEntryType = 2;
    // Names and titles the test leaves unset expand to a prompt such as <Run Title?>. A doubled
    // percent sign gives one and leaves the D as text, an unknown letter loses its percent sign,
    // and an unknown unit letter gives nothing. The digit after %v goes to GetHeaderValue(): 1
    // answers 2, shown as HTrucks, and 7 answers 9, which has no name. The two %m cases are one
    // temperature, since 20 * 9 / 5 + 32 = 68.
    struct Case {
        const char* cell;
        int16 units;
        const char* expanded;
    } cases[] = {
        {"%%D", 0, "%D"},
        {" %O", 0, " Acme Acoustics"},
        {" %A", 0, " <Analysis By?>"},
        {" %P %p", 0, " PROJECT/CONTRACT: Route 9"},
        {" %R %r", 0, " RUN: <Run Title?>"},
        {" %T", 0, " RESULTS: SOUND LEVELS"},
        {" %D", 0, " Dec 26, 2026"},
        {" %V", 0, " VEK 1.0a"},
        {"Existing %c", 0, "Existing Ldn"},
        {"[%uQ]", 0, "[]"},
        {"%uL %uS %uA %uV", 0, "ft mph sq ft cu yd"},
        {"%uL %uS %uA %uV", 1, "m km/h sq m cu m"},
        {"%m", 0, " 68 deg F, 50% RH "},
        {"%m", 1, " 20 deg C, 50% RH "},
        {"%v1 %v7", 0, "HTrucks <unknown>"},
        {" %B %b", 0, " BARRIER DESIGN:  INPUT HEIGHTS"},
        {"%q", 0, "q"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(source, c.cell, c.units), c.expanded) << c.cell;
}

TEST(HeaderRow, RunPreferencesMissingGiveABlankAndNoTitle) {
    FFixedHeaderSource source;
    // GetRunIdentity() now answers false, and the row must heed that: %O and %c shrink to a single
    // blank and %r to nothing, with no prompt in their place.
    source.haveRun = false;
    EXPECT_EQ(Expand(source, "[%O][%r][%c]"), "[ ][][ ]");
}

TEST(HeaderRow, LongTextsAreKeptWhole) {
    FFixedHeaderSource source;
    // With a single column nothing is padded, so the comparison is exact and a cut at any fixed
    // length below 600 would fail it.
    source.run.project = std::string(600, 'p');
    EXPECT_EQ(Expand(source, "%p"), std::string(600, 'p'));
}

TEST(HeaderRow, ExpandedCellWidensOverTheEmptyCellsAfterIt) {
    FFixedHeaderSource source;
    FRecordingGrid grid(6, 2.0);
    // Column 1 spans the three empty cells after it (columns 2 to 4 are empty, column 5 holds
    // text); column 5 then runs to the end of the row.
    grid.templateRows[1] = " %O\t\t\t\t %D\t\r";
    FHeaderRow row(grid, 1);
    spreadstream out;
    out.SetOwner(&source);
    row.WriteCells(out);
    const std::string& text = row.GetExpandedText();
    // The tab ends the first cell, so its size includes the padding: the 16 characters of the
    // prompt plus two more.
    std::string first = text.substr(0, text.find('\t'));
    EXPECT_EQ(first.size(), 18u) << "3 x (2 + 2 + 2) characters";
    EXPECT_EQ(first.substr(0, 16), " <Organization?>");
    std::vector<int16> masks = row.GetBorderMasks();
    // Column 1 left edge, inner edges gone up to column 4, whose right edge closes the span
    // next to column 5's left edge; column 5 spans to the last column.
    ASSERT_EQ(masks.size(), 6u);
    EXPECT_EQ(masks[0], kEdgeTop | kEdgeLeft);
    EXPECT_EQ(masks[1], kEdgeTop);
    EXPECT_EQ(masks[2], kEdgeTop);
    EXPECT_EQ(masks[4], kEdgeTop | kEdgeLeft);
    EXPECT_EQ(masks[5], kEdgeTop);

    // The row is written to grid row 3 though its template is row 1; the borders are keyed by
    // column, then by the row written.
    row.FillSpreadRow(grid, 3, out);
    EXPECT_EQ(grid.rowText[3], text);
    EXPECT_TRUE(grid.rowBold[3]);
    EXPECT_EQ(grid.borders[std::make_pair(1, 3)],
              std::make_pair(int16(kEdgeTop | kEdgeLeft), int16(kBorderStyleThin)));
}

TEST(HeaderRow, ColumnTitlesKeepTheTemplatesBordersAndUnitsAreNotBold) {
    FFixedHeaderSource source;
    FRecordingGrid grid(2);
    grid.templateRows[4] = " Receiver\t No.\t\r";
    // The borders of the template's row 4 are to come back unchanged, column by column, in place
    // of the edges a header row works out from its spans.
    grid.templateBorders[{1, 4}] = 3;
    grid.templateBorders[{2, 4}] = 1;
    FColumnTitleRow titles(grid, 4);
    FUnitsRow units(grid, 4);
    spreadstream out;
    out.SetOwner(&source);
    titles.WriteCells(out);
    units.WriteCells(out);
    EXPECT_EQ(titles.GetExpandedText(), " Receiver\t No.\t\r\r\n");
    EXPECT_EQ(titles.GetBorderMasks(), (std::vector<int16>{3, 1}));
    EXPECT_TRUE(titles.GetEmphasis());
    EXPECT_FALSE(units.GetEmphasis());
}

TEST(HeaderRow, NothingWithoutTemplateOrOwner) {
    FRecordingGrid grid(2);
    grid.templateRows[1] = " %O\t\r";
    FHeaderRow row(grid, 1);
    spreadstream out;
    // The template row is there but the stream has no owner, so the expanded text stays empty and
    // the fill below writes no row text.
    row.WriteCells(out);
    EXPECT_EQ(row.GetExpandedText(), "");
    row.FillSpreadRow(grid, 1, out);
    EXPECT_TRUE(grid.rowText.empty());
}

TEST(StandardRows, BlankSeparatorAndEmptyLine) {
    FFixedHeaderSource source;
    FRecordingGrid grid(3);
    spreadstream out;
    FBlankRow blank(3);
    blank.FillSpreadRow(grid, 1, out);
    EXPECT_EQ(grid.borders.size(), 2u) << "the last column's border is left alone";
    EXPECT_EQ(grid.borders[std::make_pair(2, 1)].first, kEdgeRight);
    FSeparatorRow separator(3);
    separator.FillSpreadRow(grid, 2, out);
    EXPECT_FLOAT_EQ(grid.heights[2], 2.15f);
    FEmptyLine empty;
    empty.FillSpreadRow(grid, 3, out);
    EXPECT_EQ(grid.cellText[std::make_pair(1, 3)], "  <<  This table is empty  >>  ");
    EXPECT_TRUE(grid.cellBold[std::make_pair(1, 3)]);
    EXPECT_EQ(empty.GetRowKind(), kRowEmptyLine);
}

// A row of an object (a data row unless told otherwise), writing a name and a number.
class FSampleRow : public FSpreadRow {
public:
    FSampleRow(PtObjectId object, std::string name, int value, int16 kind = kRowData)
        : object_(object), name_(std::move(name)), value_(value), kind_(kind) {}
    PtObjectId GetObjectRef() const override { return object_; }
    int16 GetRowKind() const override { return kind_; }
    // One body serves grid and export: PadCell() adds a blank in the grid's text, before the name
    // and after the number, and nothing in the export, where the name gets quotes.
    void WriteCells(tablestream& out) override {
        out.PadCell().PutName(name_);
        out.EndCell();
        out.Int(value_).PadCell().EndRow();
    }

private:
    PtObjectId object_;
    std::string name_;
    int value_;
    int16 kind_;
};

TEST(Export, OnlyDataRowsOfObjectsHiddenOnesIncluded) {
    PtObjectId a = 1, b = 2;
    FSpreadRowList rows;
    EXPECT_EQ(ExportRows(rows, 0), "");
    rows.Append(std::make_unique<FBlankRow>(2));
    rows.Append(std::make_unique<FEmptyLine>());
    EXPECT_EQ(ExportRows(rows, 0), "") << "an empty table exports an empty file";
    rows.Append(std::make_unique<FSampleRow>(a, "R1", 1));
    // This row has an object but is a note, while the next is a data row without an object; either
    // lack keeps a row out of the export.
    rows.Append(std::make_unique<FSampleRow>(a, "R1  note", 0, kRowNote));
    rows.Append(std::make_unique<FSampleRow>(kNoObject, "summary", 9));
    rows.Append(std::make_unique<FSampleRow>(b, "", 2));
    // Indexes count from 0 and the blank and empty rows come first, so this hides the row of b.
    rows.At(5)->Mark(kRowHidden, true);
    EXPECT_EQ(ExportRows(rows, 0), "\"R1\",1\n\"\",2\n");
    // In a table of four columns the rows have four cells, the last written as nothing.
    EXPECT_EQ(ExportRows(rows, 0, 4), "\"R1\",1,\"\",\n\"\",2,\"\",\n");
}

TEST(RowList, FillRowWithinTheList) {
    FRecordingGrid grid(2);
    FSpreadRowList rows;
    PtObjectId a = 1;
    rows.Append(std::make_unique<FSampleRow>(a, "R1", 7));
    spreadstream out;
    // FillRow() counts rows from 1, so 2 lies past the end of this list; that and a null grid both
    // answer false.
    EXPECT_FALSE(rows.FillRow(nullptr, 1, out));
    EXPECT_FALSE(rows.FillRow(&grid, 2, out));
    EXPECT_TRUE(rows.FillRow(&grid, 1, out));
    EXPECT_EQ(grid.rowText[1], " R1\t7 \r\n");
}

}  // namespace
}  // namespace vek
