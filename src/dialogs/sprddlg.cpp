/*
 * Shows an object's row elements in an on-demand sheet and carries the user's edits back into
 * them. The sheet drives the data: its query callback has rows formatted from the element list,
 * and its discard callback has changed rows parsed and stored; Transfer does the same for the rows
 * still held or starts a refill. Derived dialogs supply the object, the list and the conversion
 * between element and row text. Sheet rows count from 1 and list positions from 0, so row r is
 * element r - 1. The sheet part's set-up has to run before the column widths are collapsed or
 * toggled, because it builds the width table they use.
 */
#include "dialogs/sprddlg.h"

#include <QWidget>

#include "document/zordoc.h"
#include "nobject/storegroup.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "SPRDDLG";

}  // namespace

FSpreadDialog::FSpreadDialog(TWindow* parent, uint32 resId, int spreadsheetId, TModule* module)
    : TDialog(parent, resId, module),
      spreadsheet_(std::make_unique<TVbxSpreadSheet>(this, spreadsheetId)) {
    // The callbacks capture this, which holds because the dialog owns the sheet. Rows the sheet
    // lets go while scrolling are saved here, so Transfer has only the rows still held to save.
    spreadsheet_->OnQueryRows([this](TSpreadQueryRows& q) { QueryRows(q); });
    spreadsheet_->OnDiscardRows(
        [this](const TSpreadDiscardRows& d) { CommitRows(d.firstRow, d.rowCount); });

    // The handlers call virtual methods, so a derived dialog's override, such as one that begins a
    // transaction before adding a row, is what the command reaches.
    SetCommandHandler(kCmDeleteRow, [this] { DeleteRow(); });
    SetCommandHandler(kCmInsertRow, [this] { InsertRow(); });
    SetCommandHandler(kCmAppendRow, [this] { AppendRow(); });
    SetCommandHandler(kCmCut, [this] { Cut(); });
    SetCommandHandler(kCmCopy, [this] { Copy(); });
    SetCommandHandler(kCmPaste, [this] { Paste(); });
    SetCommandHandler(kCmCollapseColumns, [this] { ToggleColumns(); });
    for (uint32 id : {kCmDeleteRow, kCmInsertRow, kCmAppendRow, kCmCut, kCmCopy, kCmPaste})
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(true); });
    // An input dialog's sheet is never printed.
    SetCommandEnabler(kCmPrint, [](TCommandEnabler& ce) { ce.Enable(false); });
    SetCommandEnabler(kCmCollapseColumns,
                      [this](TCommandEnabler& ce) { ce.Enable(collapseAvailable_); });
}

FSpreadDialog::~FSpreadDialog() = default;

void FSpreadDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetupSpreadPart();
}

// Leaves out TDialog's own set-up, so a dialog that joins this part with others over the shared
// virtual base can run that set-up once and then each part's.
void FSpreadDialog::SetupSpreadPart() {
    TVbxSpreadSheet& s = *spreadsheet_;
    // One more than the sheet's last column, because column 0, the row headings, has a width too:
    // a sheet with 8 columns gives 9 entries, indexed 0 to 8.
    columnCount_ = s.GetPropInt(kSsMaxCols) + 1;
    columns_.assign(static_cast<std::size_t>(columnCount_), {});
    for (int32 c = 0; c < columnCount_; ++c) {
        float w = 0;
        s.GetProp(kSsColWidth, w, c);
        // Both widths start equal, so collapsing changes nothing until SetHiddenColumns names
        // columns.
        columns_[static_cast<std::size_t>(c)] = {w, w};
    }
    s.SetProp(kSsRowsOnDemand, 1);
    s.SetProp(kSsBufferAround, 5);
    s.SetProp(kSsBufferKeep, 10);
    s.SetProp(kSsBufferSetting1, 0);
    s.SetProp(kSsBufferSetting2, 0);
    // -1 stands for no list at all, while an empty list gives 0.
    s.SetProp(kSsOnDemandRows, GetRowElementSet() ? ElementCount() : -1);
}

void FSpreadDialog::EvSize(uint32 sizeType, const TSize& size) {
    TDialog::EvSize(sizeType, size);
    // A size message that comes while the sheet has no window is not passed on to it.
    if (!spreadsheet_->IsWindow()) return;
    spreadsheet_->SetProp(kSsResized, 0);
    spreadsheet_->SetProp(kSsResized, 1);
}

int32 FSpreadDialog::ElementCount() {
    FRowElementList* list = GetRowElementSet();
    return list ? static_cast<int32>(list->GetNum()) : 0;
}

int FSpreadDialog::Transfer(void* /*buffer*/, TTransferDirection direction) {
    TVbxSpreadSheet& s = *spreadsheet_;
    if (direction == tdGetData) {
        CommitRows(s.GetPropInt(kSsFirstHeldRow), s.GetPropInt(kSsHeldRows));
        return 0;
    }
    // Emptying the sheet can make it discard rows. While the flag is set CommitRows returns at
    // once, so no row text is parsed into an element during the refill.
    refilling_ = true;
    RefillOnDemand(s, GetRowElementSet() ? ElementCount() : -1);
    refilling_ = false;
    return 0;
}

void RefillOnDemand(TVbxSpreadSheet& s, int32 rows) {
    s.SetProp(kSsRedraw, 0);
    // The clear works on the block from -1 to -1, the whole sheet, and is skipped when no rows
    // were on demand. The new row count has to be in place before the refetch, since row queries
    // are answered only up to that count.
    if (s.GetPropInt(kSsOnDemandRows) > 0) {
        s.SetProp(kSsCol, -1);
        s.SetProp(kSsCol2, -1);
        s.SetProp(kSsRow, -1);
        s.SetProp(kSsRow2, -1);
        s.SetProp(kSsAction, kSsActionClear);
    }
    s.SetProp(kSsCol, 1);
    s.SetProp(kSsRow, 1);
    s.SetProp(kSsAction, kSsActionActivateCell);
    s.SetProp(kSsOnDemandRows, rows);
    s.SetProp(kSsAction, kSsActionRefetch);
    s.SetProp(kSsRedraw, 1);
}

void SelectRowBlock(TVbxSpreadSheet& s, int32 row) {
    s.SetProp(kSsCol, 1);
    s.SetProp(kSsCol2, s.GetPropInt(kSsMaxCols));
    s.SetProp(kSsRow, row);
    s.SetProp(kSsRow2, row);
}

std::string ReadRowText(TVbxSpreadSheet& s, int32 row) {
    // This moves the sheet's current block, so a caller that depends on the column or row set
    // before must set it again.
    SelectRowBlock(s, row);
    return s.GetPropText(kSsClip);
}

void FSpreadDialog::WriteRow(int32 row, const std::string& text) {
    SelectRowBlock(*spreadsheet_, row);
    spreadsheet_->SetProp(kSsClip, text);
}

void FSpreadDialog::QueryRows(TSpreadQueryRows& request) {
    PtObject* object = GetSpreadObject();
    FRowElementList* list = GetRowElementSet();
    // Without an assigned object or a list the answer is zero rows with both ends reached, which
    // leaves the sheet nothing further to ask for in either direction.
    if (!object || !object->IsAssigned() || !list) {
        request.rowsLoaded = 0;
        request.atTop = request.atBottom = true;
        return;
    }
    AnswerRowQuery(
        *spreadsheet_, *list, request, true,
        [this](PtObject* element, int32 row) { return FormatRow(element, row); },
        [this](int32 row, const std::string& text) { WriteRow(row, text); }, this, kModule);
}

void FSpreadDialog::CommitRows(int32 first, int32 count) {
    if (refilling_ || !GetSpreadObject()) return;
    FRowElementList* list = GetRowElementSet();
    if (!list) return;
    SaveChangedRows(
        *spreadsheet_, *list, first, count,
        [this](const std::string& text, PtObject* element) { ParseRow(text, element); }, this,
        kModule);
}

void FSpreadDialog::Copy() { spreadsheet_->SetProp(kSsAction, kSsActionCopy); }
void FSpreadDialog::Cut() { spreadsheet_->SetProp(kSsAction, kSsActionCut); }
void FSpreadDialog::Paste() { spreadsheet_->SetProp(kSsAction, kSsActionPaste); }

void FSpreadDialog::InsertRow() {
    int32 r = spreadsheet_->GetPropInt(kSsSelBlockRow);
    // An empty sheet has no row to insert before, so the new element becomes row 1. A count of -1
    // is treated as 0 here.
    if (std::max<int32>(spreadsheet_->GetPropInt(kSsOnDemandRows), 0) == 0) r = 1;
    if (r > 0) AddRow(r, false);
}

void FSpreadDialog::AppendRow() { AddRow(0, true); }

// A new element, stored, goes into the list at row r (beyond the elements, or with append, at
// the end); its row is written into the sheet, which an appended row also scrolls to.
void FSpreadDialog::AddRow(int32 r, bool append) {
    TVbxSpreadSheet& s = *spreadsheet_;
    PtObject* object = GetSpreadObject();
    FRowElementList* list = GetRowElementSet();
    if (!object || !list) return;
    const int32 n = std::max<int32>(s.GetPropInt(kSsOnDemandRows), 0);
    FZORDocument* doc = GetZORDocument();
    PtBase* db = doc ? doc->GetDatabase() : nullptr;
    // What the element's factory stores with it (a point's number, its own traffic) goes in
    // with the element or not at all.
    FStoreGroup group(db);
    PtObject* element = CreateRowElement();
    if (!element) return;
    int16 st = element->Assign(db);
    if (st == PtOK) st = element->Store();
    if (st == PtOK) st = group.Commit();
    if (st == PtOK) {
        // A row beyond the elements becomes an append: with 3 elements, r = 5 turns into row 4.
        // Otherwise the element takes position r - 1 and the later ones move down.
        if (append || list->GetNum() < r) {
            r = static_cast<int32>(list->GetNum()) + 1;
            st = list->Append(element);
        } else {
            st = list->Insert(element, r - 1);
        }
    }
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        element->Release();
        return;
    }
    s.SetProp(kSsOnDemandRows, n + 1);
    const std::string text = FormatRow(element, r);
    element->Release();
    // The element is already stored by now, so a dialog whose revert must take it back has to
    // begin its transaction before calling InsertRow or AppendRow.
    SetDirty(true, true);
    if (text.empty()) return;
    ShowAddedRow(s, r, text, append, [this](int32 row, const std::string& t) { WriteRow(row, t); });
}

void FSpreadDialog::DeleteRow() {
    TVbxSpreadSheet& s = *spreadsheet_;
    const int32 r = s.GetPropInt(kSsSelBlockRow);
    const int32 n = std::max<int32>(s.GetPropInt(kSsOnDemandRows), 0);
    if (r < 1 || r > n) return;
    FRowElementList* list = GetRowElementSet();
    PtObject* object = GetSpreadObject();
    // A sheet row past the list's elements has nothing stored behind it and is only removed from
    // the sheet.
    if (list && object && list->GetNum() >= r) {
        // A revert brings the element back; a refusal leaves everything as it was.
        if (!BeginChange()) return;
        PtObject* element = nullptr;
        // From here the element is held, and each way out must let it go. It leaves the list
        // before it is deleted, and the owner is stored last with the shortened list. Any failure
        // returns before the sheet is touched, so the row stays on show.
        if (int16 st = list->Get(element, r - 1, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        if (int16 st = list->Remove(element); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            element->Release();
            return;
        }
        if (int16 st = element->Delete(); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            element->Release();
            return;
        }
        ReleaseDeleted(this, element, kModule, __LINE__);
        if (int16 st = object->Store(); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
    }
    s.SetProp(kSsOnDemandRows, n - 1);
    s.SetProp(kSsRow, r);
    s.SetProp(kSsAction, kSsActionDeleteRow);
}

void FSpreadDialog::DisableRowCommands() {
    for (uint32 id : {kCmInsertRow, kCmDeleteRow, kCmAppendRow})
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(false); });
}

void FSpreadDialog::LockColumn(int32 column) {
    TVbxSpreadSheet& s = *spreadsheet_;
    s.SetProp(kSsCol, column);
    // Row -1 applies the lock and the colour to the whole column.
    s.SetProp(kSsRow, int32{-1});
    s.SetProp(kSsLock, int32{1});
    s.SetProp(kSsBackColor, kSsLockedBackColor);
}

void FSpreadDialog::ApplyWidths(bool collapsed) {
    TVbxSpreadSheet& s = *spreadsheet_;
    s.SetProp(kSsRedraw, 0);
    bool anyShown = false;
    for (int32 c = 0; c < columnCount_; ++c) {
        const ColumnWidths& w = columns_[static_cast<std::size_t>(c)];
        const float width = collapsed ? w.collapsed : w.full;
        anyShown = anyShown || width > 0;
        s.SetProp(kSsColWidth, width, c);
    }
    s.SetProp(kSsRedraw, 1);
    // With every column collapsed, row headings too, the sheet would be an empty grid without
    // headings: it is hidden until a column is shown again.
    if (QWidget* w = s.GetHandle()) {
        // The flag records that the hiding was done here, so a sheet hidden for another reason is
        // not brought back when columns are shown.
        if (!anyShown && !w->isHidden()) {
            w->hide();
            hiddenCollapsed_ = true;
        } else if (anyShown && hiddenCollapsed_) {
            w->show();
            hiddenCollapsed_ = false;
        }
    }
}

void FSpreadDialog::SetHiddenColumns(const int* list, int count) {
    // Every column returns to full width first, so nothing from the previous page's list stays
    // collapsed. An empty list therefore shows all columns and turns the toggle command off.
    for (ColumnWidths& w : columns_) w.collapsed = w.full;
    const bool given = list && count > 0;
    if (given) {
        for (int i = 0; i < count; ++i)
            if (list[i] > 0 && list[i] < columnCount_)
                columns_[static_cast<std::size_t>(list[i])].collapsed = 0;
        // With every column listed the row headings go too.
        if (columnCount_ == count + 1 && !columns_.empty()) columns_[0].collapsed = 0;
    }
    ApplyWidths(true);
    collapseAvailable_ = given;
    expanded_ = false;
}

void FSpreadDialog::ToggleColumns() {
    // expanded_ describes what is on show now, so it is also the collapsed argument for the next
    // state: when true the columns collapse, and then the flag flips.
    ApplyWidths(expanded_);
    expanded_ = !expanded_;
}

void FSpreadColumnTitle::SetUnit(const std::string& unit) {
    spreadsheet_.SetProp(kSsCol, column_);
    spreadsheet_.SetProp(kSsRow, 0);
    // The bare heading is kept so that units replace each other: "X (ft)" becomes "X (m)", not "X
    // (ft) (m)".
    if (heading_.empty()) heading_ = spreadsheet_.GetPropText(kSsText);
    spreadsheet_.SetProp(kSsText, heading_ + " (" + unit + ")");
}

}  // namespace vek
