// tblgrid.cpp — the table grid over the spreadsheet control.
#include "tables/tblgrid.h"

#include "platform/vbx/vbxspread.h"

namespace vek {

// Turns each grid operation into property writes and actions on the spreadsheet control. Most
// operations first point the control at a cell or block and then read or set one property there,
// so the order of the writes matters. That position and the block mode live in the control and are
// shared by all methods, the const ones included. A method that switches block mode on switches it
// off again before it returns.
void FSpreadSheetGrid::Block(int32 col, int32 row, int32 col2, int32 row2) const {
    sheet_.SetProp(kSsCol, col);
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsCol2, col2);
    sheet_.SetProp(kSsRow2, row2);
}

int32 FSpreadSheetGrid::ColumnCount() const {
    int32 count = 0;
    sheet_.GetProp(kSsMaxCols, count);
    return count;
}

double FSpreadSheetGrid::ColumnWidth(int32 column) const {
    float width = 0;
    sheet_.GetProp(kSsColWidth, width, column);
    return width;
}

int16 FSpreadSheetGrid::CellBorder(int32 column, int32 row) const {
    // Block mode goes off first so that the mask read belongs to this one cell.
    sheet_.SetProp(kSsBlockMode, int32(0));
    sheet_.SetProp(kSsCol, column);
    sheet_.SetProp(kSsRow, row);
    int32 mask = 0;
    sheet_.GetProp(kSsBorderMask, mask);
    return static_cast<int16>(mask);
}

std::string FSpreadSheetGrid::RowText(int32 row) const {
    // The second column -1 carries the block to the end of the row, whatever the column count.
    Block(1, row, -1, row);
    std::string text;
    sheet_.GetProp(kSsClip, text);
    return text;
}

// The streams end a row with "\r\n"; the control's block text ends it with "\r".
void FSpreadSheetGrid::SetRowText(int32 row, const std::string& text) {
    std::string clip;
    clip.reserve(text.size());
    // Drops each line feed and keeps the carriage return, so two cells ended by "\r\n" arrive as
    // the same two cells ended by "\r".
    for (char c : text)
        if (c != '\n') clip.push_back(c);
    Block(1, row, -1, row);
    sheet_.SetProp(kSsClip, clip);
}

void FSpreadSheetGrid::SetCellText(int32 column, int32 row, const std::string& text) {
    // Block mode is not touched here; the call counts on the other methods having left it off.
    sheet_.SetProp(kSsCol, column);
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsText, text);
}

void FSpreadSheetGrid::SetCellBorder(int32 column, int32 row, int16 mask, int16 style) {
    sheet_.SetProp(kSsBlockMode, int32(0));
    sheet_.SetProp(kSsCol, column);
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsBorderMask, int32(mask));
    sheet_.SetProp(kSsBorderStyle, int32(style));
    // Mask and style are only set up by the writes above; this action draws them on the cell, so
    // it comes last.
    sheet_.SetProp(kSsAction, kSsActionSetBorder);
}

void FSpreadSheetGrid::SetRowBold(int32 row, bool bold) {
    Block(1, row, -1, row);
    // With block mode on, the bold setting covers the whole row. Left on, it would make later
    // single-property writes act on a block.
    sheet_.SetProp(kSsBlockMode, int32(1));
    sheet_.SetProp(kSsBold, int32(bold ? 1 : 0));
    sheet_.SetProp(kSsBlockMode, int32(0));
}

// Outside block mode the control makes its active cell bold, wherever the user left it; a block
// of the one cell reaches the cell meant.
void FSpreadSheetGrid::SetCellBold(int32 column, int32 row, bool bold) {
    Block(column, row, column, row);
    sheet_.SetProp(kSsBlockMode, int32(1));
    sheet_.SetProp(kSsBold, int32(bold ? 1 : 0));
    sheet_.SetProp(kSsBlockMode, int32(0));
}

void FSpreadSheetGrid::SetRowHeight(int32 row, float height) {
    sheet_.SetProp(kSsRowHeight, height, row);
}

void FSpreadSheetGrid::SetCellNumeric(int32 column, int32 row, bool numeric) {
    sheet_.SetProp(kSsBlockMode, int32(0));
    sheet_.SetProp(kSsCol, column);
    sheet_.SetProp(kSsRow, row);
    // The alignment is 0 for left and 1 for right; SetCellCentred uses 2.
    sheet_.SetProp(kSsAlign, int32(numeric ? 1 : 0));
}

void FSpreadSheetGrid::SetCellCentred(int32 column, int32 row) {
    sheet_.SetProp(kSsBlockMode, int32(0));
    sheet_.SetProp(kSsCol, column);
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsAlign, int32(2));
}

int32 FSpreadSheetGrid::TakeTemplateHeaderRows() {
    int32 rows = 0;
    sheet_.GetProp(kSsFrozenRows, rows);
    // Read before it is cleared, so a second call would answer 0. FTableCore::SetUp therefore
    // keeps the count in headerRows_.
    sheet_.SetProp(kSsFrozenRows, int32(0));
    return rows;
}

void FSpreadSheetGrid::SetRowCount(int32 count) { sheet_.SetProp(kSsOnDemandRows, count); }

void FSpreadSheetGrid::DeleteRow(int32 row) {
    // The action works on the current row, so the row has to be set before it; InsertRow follows
    // the same order.
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsAction, kSsActionDeleteRow);
}

void FSpreadSheetGrid::InsertRow(int32 row) {
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsAction, kSsActionInsertRow);
}

void FSpreadSheetGrid::SetRowHidden(int32 row, bool hidden) {
    sheet_.SetProp(kSsRow, row);
    sheet_.SetProp(kSsRowHidden, int32(hidden ? 1 : 0));
}

// Passed on as plain 0 or 1 with no count kept here, so callers should not rely on nested pairs:
// an inner SetRedraw(true) asks for drawing before the outer work is done.
void FSpreadSheetGrid::SetRedraw(bool on) { sheet_.SetProp(kSsRedraw, int32(on ? 1 : 0)); }

}  // namespace vek
