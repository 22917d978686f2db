/*
 * Turns a compact table description into a dialog holding one grid. A layout starts with its
 * report lines, from ReportRows and With, then AddColumns adds widths, titles and units from a
 * column list, and MakeTableTemplate lays the result out as cells. That order matters, since the
 * number of columns is taken from the widths. ColumnsTableDialog runs the last two steps in one
 * call. Rows and columns count from 1.
 */
#include "resources/tabletpl.h"

#include <map>
#include <utility>

#include "resources/ids.h"
#include "resources/inputdlgs.h"

namespace vek {

DialogResource MakeTableTemplate(const TableTemplate& t) {
    DialogResource d =
        CaptionedDialog(t.id, t.caption, t.cx, t.cy,
                        {{kIdTableGrid, ControlKind::SpreadSheet, "", 0, 0, t.sheetCx, t.sheetCy}});
    SpreadSheetResource sheet{kIdTableGrid};
    for (float w : t.widths) sheet.columns.push_back({"", w, kCellText});
    sheet.rows = t.headerRows;
    sheet.frozenRows = t.headerRows;
    const auto columns = static_cast<int32>(t.widths.size());
    std::map<std::pair<int32, int32>, SpreadCellResource> cells;
    const int32 unitsRow = t.headerRows - 1;
    // Every title and units cell is made first, empty, so it has its edge value even where no text
    // follows.
    for (int32 r = t.firstTitleRow; r <= unitsRow; ++r)
        for (int32 c = 1; c <= columns; ++c)
            cells[{r, c}] = {r, c, "", static_cast<int16>(r == t.firstTitleRow ? 6 : 2)};
    for (const SpreadCellResource& cell : t.texts) {
        // An existing cell keeps its edge value and only gets the text; a report cell outside the
        // title rows is created here. The map's key also puts the cells in order by row, then
        // column.
        auto& at = cells[{cell.row, cell.column}];
        at.row = cell.row;
        at.column = cell.column;
        at.text = cell.text;
    }
    for (auto& [key, cell] : cells) sheet.cells.push_back(cell);
    d.spreadSheets.push_back(std::move(sheet));
    return d;
}

void AddColumns(TableTemplate& t, const TableColumns& columns, int32 titleRow) {
    const int32 unitsRow = t.headerRows - 1;
    // Widths are replaced but texts are appended, so a second call would leave the first call's
    // titles in place.
    t.widths.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn& column = columns[i];
        const auto c = static_cast<int32>(i + 1);
        t.widths.push_back(column.width);
        // At the foot, 14 header rows put the units in row 13, and two title lines then start in
        // row 11.
        int32 row = titleRow != kTitlesAtFoot ? titleRow
                                              : unitsRow - static_cast<int32>(column.titles.size());
        // The title rows' cells are there, empty, without a text.
        for (const char* line : column.titles) {
            if (*line) t.texts.push_back({row, c, line});
            ++row;
        }
        if (*column.unit) t.texts.push_back({unitsRow, c, column.unit});
    }
}

DialogResource ColumnsTableDialog(uint32 id, const char* caption, int cx, int cy, int32 headerRows,
                                  int32 titleRow, std::vector<SpreadCellResource> report,
                                  const TableColumns& columns) {
    TableTemplate t{id, caption, cx, cy, cx, cy, {}, headerRows, titleRow, std::move(report)};
    AddColumns(t, columns, titleRow);
    return MakeTableTemplate(t);
}

// Only the first two lines move with firstRow; the rest are fixed to rows 4 to 6, so firstRow
// should stay at 1 or 2 to keep clear of them.
std::vector<SpreadCellResource> ReportRows(int32 firstRow, int32 dateColumn, int32 valueColumn,
                                           const char* project, const char* run) {
    return {{firstRow, 1, " %O"},
            {firstRow, dateColumn, " %D"},
            {firstRow + 1, 1, " %A"},
            {firstRow + 1, dateColumn, " %V"},
            {4, 1, " %T"},
            {5, 1, " %P"},
            {5, valueColumn, project},
            {6, 1, " %R"},
            {6, valueColumn, run}};
}

std::vector<SpreadCellResource> With(std::vector<SpreadCellResource> a,
                                     const std::vector<SpreadCellResource>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace vek
