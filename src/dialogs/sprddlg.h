// sprddlg.h — the part of every input dialog that shows the current object's
// row elements (points, vehicle flows ...) in the spreadsheet, one element per
// row. It keeps no copy of them: the sheet asks for rows as it shows them and
// gives back those the user changed when it lets them go or when the dialog
// transfers its data.
#pragma once
#include <memory>
#include <string>
#include <vector>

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
};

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
