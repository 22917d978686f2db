// sprddlg.h — the part of every input dialog that shows the current object's
// row elements (points, vehicle flows ...) in the spreadsheet, one element per
// row. It keeps no copy of them: the sheet asks for rows as it shows them and
// gives back those the user changed when it lets them go or when the dialog
// transfers its data.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/dberror.h"
#include "platform/db/ptref.h"
#include "platform/vbx/vbxspread.h"
#include "resources/ids.h"

namespace vek {

class FZORDocument;

// The sheet's edit commands (its row commands are in resources/ids.h).
constexpr uint32 kCmCut = 24322;
constexpr uint32 kCmCopy = 24323;
constexpr uint32 kCmPaste = 24324;
constexpr uint32 kCmPrint = 24337;

// The spreadsheet of the input dialogs.
constexpr int kIdInputSheet = 141;

// A list of row elements of any class.
using FRowElementList = PtOnDemandLSet<PtObject>;

class FSpreadDialog : public virtual TDialog {
public:
    FSpreadDialog(TWindow* parent, uint32 resId, int spreadsheetId, TModule* module = nullptr);
    ~FSpreadDialog() override;

    // The element as one row text: cells joined by tabs, ending "\r".
    virtual std::string FormatRow(PtObject* element, int32 row) = 0;
    // Stores the cells of a row text into the element (display units to stored).
    virtual void ParseRow(const std::string& text, PtObject* element) = 0;
    virtual PtObject* GetSpreadObject() = 0;
    virtual FZORDocument* GetZORDocument() = 0;
    // The current object's row elements, or none.
    virtual FRowElementList* GetRowElementSet() = 0;
    // A new element for the current object with its defaults, or none.
    virtual PtObject* CreateRowElement() = 0;
    virtual void SetDirty(bool changed, bool affectsResults) = 0;
    virtual bool IsModified() = 0;
    // A change is about to be made (a deletion is one too): the dialog's transaction begins
    // first. False when that was refused because another dialog's changes come first; nothing
    // may change then.
    bool BeginChange(bool affectsResults = true) {
        SetDirty(true, affectsResults);
        return IsModified();
    }

    // Get data: the rows the user changed go into their elements. Set data:
    // the sheet is emptied and asks for its rows again.
    virtual int Transfer(void* buffer, TTransferDirection direction);

    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void InsertRow();
    virtual void AppendRow();
    virtual void DeleteRow();

    // For a dialog whose rows are never inserted, appended or deleted: the three row commands
    // greyed.
    void DisableRowCommands();
    // A column shown but never typed into, in every row.
    void LockColumn(int32 column);
    // The columns a page collapses (column numbers from 1); none: all shown.
    void SetHiddenColumns(const int* columns, int count);
    template <std::size_t N>
    void SetHiddenColumns(const int (&columns)[N]) {
        SetHiddenColumns(columns, static_cast<int>(N));
    }
    // Command 164: collapsed and full widths in turn.
    void ToggleColumns();
    bool IsExpanded() const { return expanded_; }
    bool IsCollapseAvailable() const { return collapseAvailable_; }

    // The answers to the sheet's requests.
    void QueryRows(TSpreadQueryRows& request);
    void CommitRows(int32 first, int32 count);

    TVbxSpreadSheet& GetSpreadSheet() { return *spreadsheet_; }

protected:
    // The dialog's set-up, then the sheet part's.
    void SetupWindow() override;
    // The sheet part's set-up alone: the column table from the sheet's widths,
    // rows on demand, the element count.
    void SetupSpreadPart();
    // The sheet is told it was resized (98 written 0, then 1).
    void EvSize(uint32 sizeType, const TSize& size) override;

private:
    int32 ElementCount();
    void WriteRow(int32 row, const std::string& text);
    void AddRow(int32 row, bool append);
    void ApplyWidths(bool collapsed);

    struct ColumnWidths {
        float full = 0;
        float collapsed = 0;
    };
    bool expanded_ = true;
    bool collapseAvailable_ = false;
    int32 columnCount_ = 0;
    std::vector<ColumnWidths> columns_;
    std::unique_ptr<TVbxSpreadSheet> spreadsheet_;
    bool refilling_ = false;
    bool hiddenCollapsed_ = false;  // hidden because every column is collapsed
};

// The loops of a sheet whose rows are the elements of a list, one element a row, shared by the
// input dialogs' sheet and the roadway dialog's traffic sheet.

// The whole row as the sheet's block (columns 1 to the last), so that the block's clip text
// reads or writes the row's cells.
void SelectRowBlock(TVbxSpreadSheet& sheet, int32 row);
// The text of the whole row.
std::string ReadRowText(TVbxSpreadSheet& sheet, int32 row);
// An added row's text in the sheet at row r, inserted; an appended row is scrolled to the
// bottom of the sheet's window.
template <class Write>
void ShowAddedRow(TVbxSpreadSheet& sheet, int32 r, const std::string& text, bool append,
                  Write write) {
    sheet.SetProp(kSsRow, r);
    sheet.SetProp(kSsAction, kSsActionInsertRow);
    write(r, text);
    if (!append) return;
    sheet.SetProp(kSsCol, 0);
    sheet.SetProp(kSsRow, r);
    sheet.SetProp(kSsPosition, kSsPositionBottom);
    sheet.SetProp(kSsAction, kSsActionGotoCell);
    sheet.SetProp(kSsPosition, 0);
}

// Answers the sheet's request for rows from the list: each element's row text (format), "\r"
// for a row past the elements up to the sheet's row count; write puts a text into its row, and
// an empty text is not written. A failure to load an element is reported and ends the answer.
// The rows loaded are those written, or with countBlankRows false only the elements' own.
template <class T, class Format, class Write>
void AnswerRowQuery(TVbxSpreadSheet& sheet, PtOnDemandLSet<T>& list, TSpreadQueryRows& request,
                    bool countBlankRows, Format format, Write write, TWindow* window,
                    const char* module) {
    const int32 count = sheet.GetPropInt(kSsOnDemandRows);
    int32 loaded = 0;
    for (int32 i = 0; i < request.rowsNeeded; ++i) {
        const int32 m = request.firstRow + i;
        if (m > count || m < 1) break;
        std::string text = "\r";
        const bool element = list.GetNum() >= m;
        if (element) {
            T* e = nullptr;
            if (const int16 st = list.Get(e, m - 1, PtSTART); st != PtOK) {
                ReportDBError(window, st, module, __LINE__);
                break;
            }
            text = format(e, m);
            e->Release();
        }
        if (text.empty()) continue;
        if (element || countBlankRows) ++loaded;
        write(m, text);
    }
    request.rowsLoaded = loaded;
    request.atTop = request.direction == kSsDirTop || loaded == 0;
    request.atBottom = request.direction == kSsDirBottom || loaded == 0;
}

// Only the rows the user changed among first .. first + count - 1 are parsed into their
// elements and stored: storing every held row would write outside any edit, and the text
// round trip of a converted value moves it in its last place. A stored row counts as unchanged
// again; an empty row, or one past the elements, is left alone; failures are reported.
template <class T, class Parse>
void SaveChangedRows(TVbxSpreadSheet& sheet, PtOnDemandLSet<T>& list, int32 first, int32 count,
                     Parse parse, TWindow* window, const char* module) {
    for (int32 row = first; row < first + count; ++row) {
        if (row < 1) continue;
        if (list.GetNum() < row) break;
        if (!sheet.IsRowChanged(row)) continue;
        const std::string text = ReadRowText(sheet, row);
        if (text.empty() || text == "\r") continue;
        T* e = nullptr;
        if (const int16 st = list.Get(e, row - 1, PtSTART); st != PtOK) {
            ReportDBError(window, st, module, __LINE__);
            continue;
        }
        parse(text, e);
        if (const int16 st = e->Store(); st != PtOK)
            ReportDBError(window, st, module, __LINE__);
        else
            sheet.SetRowUnchanged(row);
        e->Release();
    }
}

// A sheet with rows on demand emptied, its first cell made active, and asking again for `rows`
// rows (-1: nothing to show); nothing is drawn meanwhile.
void RefillOnDemand(TVbxSpreadSheet& sheet, int32 rows);

// One column's heading with the unit of its values: "X" becomes "X (ft)" or
// "X (m)". The bare heading is read from the sheet the first time.
class FSpreadColumnTitle {
public:
    FSpreadColumnTitle(int32 column, TVbxSpreadSheet& spreadsheet)
        : column_(column), spreadsheet_(spreadsheet) {}
    void SetUnit(const std::string& unit);
    const std::string& GetHeading() const { return heading_; }

private:
    int32 column_;
    TVbxSpreadSheet& spreadsheet_;
    std::string heading_;
};

}  // namespace vek
