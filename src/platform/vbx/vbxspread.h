// vbxspread.h — the spreadsheet control of the input dialogs and tables: rows
// of cells of several kinds, driven by numbered properties and answering with
// typed events. With rows on demand it holds only a window of the rows: it
// asks its owner for the rows it is about to show and tells it before it lets
// held rows go, so that a sheet of any length costs the same.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/owl/dialog.h"

class QPainter;

namespace vek {

// Properties.
constexpr int16 kSsBold = 5;
constexpr int16 kSsAction = 21;
constexpr int16 kSsCellType = 29;
constexpr int16 kSsClip = 30;  // the block's text: cells split by tabs, each row ending "\r"
constexpr int16 kSsCol = 31;
constexpr int16 kSsCol2 = 32;
constexpr int16 kSsColWidth = 33;  // index: the column
constexpr int16 kSsBackColor = 38;
constexpr int16 kSsLock = 42;
constexpr int16 kSsMaxCols = 43;
constexpr int16 kSsVisibleRows = 44;
constexpr int16 kSsPosition = 45;
constexpr int16 kSsRedraw = 47;
constexpr int16 kSsRow = 50;
constexpr int16 kSsRow2 = 51;
constexpr int16 kSsRowHeight = 52;  // index: the row; in points (0: one line)
constexpr int16 kSsSelBlockCol = 53;
constexpr int16 kSsSelBlockCol2 = 54;
constexpr int16 kSsSelBlockRow = 55;
constexpr int16 kSsSelBlockRow2 = 56;
constexpr int16 kSsText = 63;  // the block's first cell; row 0: the column heading
constexpr int16 kSsDecimalPlaces = 74;
constexpr int16 kSsDecimalMax = 75;
constexpr int16 kSsDecimalMin = 76;
constexpr int16 kSsDecimalSetting1 = 77;
constexpr int16 kSsDecimalSetting2 = 78;
constexpr int16 kSsBlockMode = 91;
constexpr int16 kSsIsBlockSelected = 93;  // 1 while the user has cells selected
constexpr int16 kSsResized = 98;
constexpr int16 kSsFrozenRows = 101;
constexpr int16 kSsForeColor = 113;
constexpr int16 kSsComboList = 121;  // each choice followed by a tab
constexpr int16 kSsPrintJobName = 122;
constexpr int16 kSsPrintHeader = 124;
constexpr int16 kSsPrintFooter = 125;
constexpr int16 kSsPrintBlockOnly = 132;
constexpr int16 kSsBufferSetting1 = 173;
constexpr int16 kSsBufferAround = 180;  // rows fetched beyond those in view
constexpr int16 kSsBufferKeep = 181;    // further rows kept before they are let go
constexpr int16 kSsRowsOnDemand = 182;
constexpr int16 kSsOnDemandRows = 183;  // -1: nothing to show
constexpr int16 kSsBufferSetting2 = 184;
constexpr int16 kSsRowHidden = 199;
constexpr int16 kSsBorderMask = 207;  // 1 left, 2 right, 4 top edge
constexpr int16 kSsBorderStyle = 208;
constexpr int16 kSsHeldRows = 216;
constexpr int16 kSsFirstHeldRow = 217;
constexpr int16 kSsAlign = 233;  // 0 left, 1 right, 2 centred

// Values of property 21.
constexpr int32 kSsActionActivateCell = 0;
constexpr int32 kSsActionGotoCell = 1;
constexpr int32 kSsActionSelectBlock = 2;
constexpr int32 kSsActionDeleteRow = 5;
constexpr int32 kSsActionInsertRow = 7;
constexpr int32 kSsActionClear = 12;
constexpr int32 kSsActionPrint = 13;
constexpr int32 kSsActionHideBlock = 14;  // the block's rows are about to be hidden
constexpr int32 kSsActionSetBorder = 16;
constexpr int32 kSsActionCopy = 22;
constexpr int32 kSsActionCut = 23;
constexpr int32 kSsActionPaste = 24;
constexpr int32 kSsActionRefetch = 30;

// Value of property 45 that places the cell at the bottom of the view.
constexpr int32 kSsPositionBottom = 6;

// The colours (0x00BBGGRR) of locked and of editable cells, for 38 and 113.
constexpr int32 kSsLockedBackColor = 0x00E0E0E0;
constexpr int32 kSsEditableBackColor = 0x00FFFFFF;
constexpr int32 kSsTextColor = 0x00000000;

// Events, each with its dispatch code.
struct TSpreadBlockSelected {
    static constexpr uint16 kCode = 0x7ef8;
    int32 firstCol, firstRow, lastCol, lastRow;
};
struct TSpreadButtonClicked {  // a button or check-box cell
    static constexpr uint16 kCode = 0x7ef9;
    int32 col, row;
};
struct TSpreadChange {  // a cell's contents were changed and the change committed
    static constexpr uint16 kCode = 0x7efa;
    int32 col, row;
};
struct TSpreadEditChange {  // a cell is being edited (every keystroke)
    static constexpr uint16 kCode = 0x7f07;
    int32 col, row;
};
// Directions of a request for rows.
enum : int16 { kSsDirUp = 1, kSsDirDown = 2, kSsDirTop = 3, kSsDirBottom = 4 };
struct TSpreadQueryRows {
    static constexpr uint16 kCode = 0x7f16;
    int32 firstRow, rowsNeeded;
    int32 rowsLoaded = 0;  // out
    int16 direction;
    bool atTop = false;     // out
    bool atBottom = false;  // out
};
struct TSpreadDiscardRows {  // the rows are still held while the event runs
    static constexpr uint16 kCode = 0x7f1c;
    int32 firstRow, rowCount;
};

class TVbxSpreadSheet : public TControl {
public:
    TVbxSpreadSheet(TDialog* parent, int id);
    ~TVbxSpreadSheet() override;

    // Properties; false for a number the control does not have.
    bool SetProp(int16 prop, int32 value, int32 index = -1);
    bool SetProp(int16 prop, float value, int32 index = -1);
    bool SetProp(int16 prop, double value, int32 index = -1) {
        return SetProp(prop, static_cast<float>(value), index);
    }
    bool SetProp(int16 prop, const std::string& value, int32 index = -1);
    bool SetProp(int16 prop, const char* value, int32 index = -1) {
        return SetProp(prop, std::string(value ? value : ""), index);
    }
    bool GetProp(int16 prop, int32& value, int32 index = -1) const;
    bool GetProp(int16 prop, float& value, int32 index = -1) const;
    bool GetProp(int16 prop, std::string& value, int32 index = -1) const;
    int32 GetPropInt(int16 prop, int32 index = -1) const {
        int32 v = 0;
        GetProp(prop, v, index);
        return v;
    }
    std::string GetPropText(int16 prop, int32 index = -1) const {
        std::string v;
        GetProp(prop, v, index);
        return v;
    }

    // Where action 13 prints: the painter's device, page after page when it
    // has pages. The painter stays the caller's.
    void SetPrintPainter(QPainter* painter);

    // Rows the user changed (typed, pasted, cut, ticked) since the program
    // last wrote or took them; such rows are the only ones worth storing.
    bool IsRowChanged(int32 row) const;
    void SetRowUnchanged(int32 row);

    // A text typed or pasted into a number cell that could not take it stays in that cell,
    // marked, until it is corrected or the rows are emptied. The first such cell (by row, then
    // column) is reported with its column, row and range and made the current cell; false when
    // the sheet holds none.
    bool ReportRefusedCell();

    // Fetches the rows about to be shown now, rather than when the event loop
    // next gets to it.
    void FetchVisibleRows();

    void OnBlockSelected(std::function<void(const TSpreadBlockSelected&)> h);
    void OnButtonClicked(std::function<void(const TSpreadButtonClicked&)> h);
    void OnChange(std::function<void(const TSpreadChange&)> h);
    void OnEditChange(std::function<void(const TSpreadEditChange&)> h);
    void OnQueryRows(std::function<void(TSpreadQueryRows&)> h);
    void OnDiscardRows(std::function<void(const TSpreadDiscardRows&)> h);

    QWidget* MakeWidget(QWidget* parent, const DialogControlResource& control,
                        const DialogResource& dialog) override;

    // Pixels the sheet takes to show every column whole at the widths it shows them: the row
    // headings, the columns, its frame and a vertical scroll bar.
    int FittedWidth() const;
    // Pixels the sheet takes to show every row it holds, the frozen heading rows, its frame and
    // a horizontal scroll bar included.
    int FittedHeight() const;
    // Pixels the sheet takes to show that many rows of the sheet's height below its headings.
    int HeightForRows(int32 rows) const;

    // What a printout of the sheet's rows takes from the screen: the pixels column col (1 the
    // first) is shown in (0 when hidden), the family and pixel size of the cells' font, and the
    // pixels a cell of that text needs, plain or bold, its margins included.
    int ColumnPixels(int32 col) const;
    std::string FontFamily() const;
    int FontPixels() const;
    int CellTextPixels(const std::string& text, bool bold) const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vek
