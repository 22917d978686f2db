// tabletpl.h — what the dialog templates of the tables share: a dialog that holds only the grid,
// whose first rows are the table's header rows, cell by cell. The table turns them into its
// report header (with the placeholders the header block replaces), its column titles and its
// units row.
#pragma once
#include <vector>

#include "resources/resource.h"
#include "resources/tablecols.h"

namespace vek {

struct TableTemplate {
    uint32 id;
    const char* caption;
    int cx, cy;                 // the dialog, dialog units
    int sheetCx, sheetCy;       // the grid
    std::vector<float> widths;  // of the columns, average characters
    // The template's rows, none of which scrolls; the last but one is the units row and the last
    // a border row.
    int32 headerRows;
    // The column titles run from this row to the units row; they carry the columns' edges, and
    // the first title row the line above it too.
    int32 firstTitleRow;
    // Row, column and text of every cell that has one; a later text of a cell replaces an
    // earlier one.
    std::vector<SpreadCellResource> texts;
};

DialogResource MakeTableTemplate(const TableTemplate& t);
// Where AddColumns puts a column's titles when they end on the row above the units row.
constexpr int32 kTitlesAtFoot = 0;
// The columns' widths, their title cells from titleRow down (kTitlesAtFoot: each column's
// ending above the units row) and their units row, after the template's texts; an empty title
// or unit leaves the cell as the template has it.
void AddColumns(TableTemplate& t, const TableColumns& columns, int32 titleRow);
// A table's dialog whose grid fills it: its report lines and the columns' titles from titleRow
// down, which is the template's first title row too.
DialogResource ColumnsTableDialog(uint32 id, const char* caption, int cx, int cy, int32 headerRows,
                                  int32 titleRow, std::vector<SpreadCellResource> report,
                                  const TableColumns& columns);

// The report lines every table's header begins with: the organisation and the date in row
// firstRow, the analysis by and the version in the next, the section and the heading in row 4,
// the project and the run in rows 5 and 6. Date and version stand in dateColumn, project and run
// in valueColumn.
std::vector<SpreadCellResource> ReportRows(int32 firstRow, int32 dateColumn, int32 valueColumn,
                                           const char* project = " %p", const char* run = " %r");
// The cells of a, then those of b.
std::vector<SpreadCellResource> With(std::vector<SpreadCellResource> a,
                                     const std::vector<SpreadCellResource>& b);

}  // namespace vek
