// sheetkeys.cpp — the spreadsheet under the keyboard and the mouse: the cell editors of each
// kind, the clicks of buttons and check boxes, the user's selection, the clipboard and the
// actions the program asks for.
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "platform/owl/clipboard.h"
#include "platform/vbx/sheetimpl.h"

namespace vek {
using namespace vbx;

// An open editor is closed without writing its text into the cell.
void vbx::CellDelegate::CancelEdit() {
    // The close goes out without a commitData before it, so the view does not call setModelData
    // and the cell keeps its value. An editor that is missing or hidden needs no closing.
    if (editor_ && editor_->isVisible()) emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

// The cell's kind picks the editor: a combo box for kCellCombo, a line edit for the rest. The
// model counts rows and columns from 0 and the sheet from 1, so each index gains 1 before the
// sheet is asked.
QWidget* vbx::CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = sheet_.Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (kind == kCellCombo) {
        auto* combo = new QComboBox(parent);
        // The choices come as one string parted by tabs. Empty pieces are left out, so two tabs in
        // a row add no blank entry.
        for (const std::string& c : Split(a.choices.value_or(""), '\t'))
            if (!c.empty()) combo->addItem(QString::fromStdString(c));
        // Picking an entry writes and closes at once. The commit must come first, because the view
        // answers it by calling setModelData with this combo box. The const_cast is needed since
        // createEditor is const and the signals are not.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, combo] {
            auto* self = const_cast<CellDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        editor_ = combo;
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    editor_ = edit;
    edit->setFrame(false);
    // The line edit owns its validator, so both go together.
    if (IsNumericKind(kind)) edit->setValidator(new NumberValidator(kind == kCellDecimal, edit));
    // textEdited comes from the user's typing alone and not from setText, so filling the editor in
    // setEditorData reports no edit. The cell's numbers are captured by value, as they were when
    // the editor opened.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, col, row] {
        if (sheet_.onEditChange_) sheet_.onEditChange_(TSpreadEditChange{col, row});
    });
    return edit;
}

void vbx::CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The match ignores case. A text that is not among the choices gives -1, which leaves the
        // box without a current entry.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
}

void vbx::CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With no current entry nothing is written, so opening and closing the box over a text
        // outside its list does not wipe that text.
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

// Returning true tells the view that the event is used up, so it does not go on to open an editor
// for it. Buttons and check boxes are handled here, and other kinds go to the base class.
bool vbx::CellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = sheet_.Attr(col, row);
    if (a.kind.value_or(kCellText) == kCellButton) {
        // A click counts when the left button is released inside the cell, not when it is pressed.
        // The space bar counts on the key press.
        const bool click =
            (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
             option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
            (event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (click && sheet_.onButtonClicked_)
            sheet_.onButtonClicked_(TSpreadButtonClicked{col, row});
        return click;
    }
    if (a.kind.value_or(kCellText) == kCellCheckBox) {
        // A click anywhere in the cell, or the space bar, ticks or clears it.
        if (!(model->flags(index) & Qt::ItemIsUserCheckable)) return false;
        const bool toggle =
            (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
             option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
            (event->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select));
        if (toggle) {
            // The new state is the opposite of what the model reports now, and it is written
            // through the model under the same role, so the delegate keeps no state of its own.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, static_cast<int>(checked ? Qt::Unchecked : Qt::Checked),
                           Qt::CheckStateRole);
        }
        // A double click is swallowed as well, since the views have DoubleClicked among their edit
        // triggers and would otherwise try to open an editor over the box.
        return toggle || event->type() == QEvent::MouseButtonDblClick;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Gives the smallest rectangle around the selected cells, counted from 1, or the current cell if
// none is selected. With neither, all four numbers are 0, which callers detect by r1 < 1.
TVbxSpreadSheet::Impl::Range TVbxSpreadSheet::Impl::SelectedBlock() const {
    Range b{0, 0, 0, 0};
    QTableView* v = main_;
    if (!v || !v->selectionModel()) return b;
    const QModelIndexList sel = v->selectionModel()->selectedIndexes();
    if (sel.isEmpty()) {
        const QModelIndex cur = v->currentIndex();
        if (cur.isValid()) b = {cur.column() + 1, cur.column() + 1, cur.row() + 1, cur.row() + 1};
        return b;
    }
    // The block starts inside out, so the first index sets all four edges. Cells at column 2, row
    // 3 and column 4, row 5 end as columns 2 to 4 and rows 3 to 5.
    b = {maxCols_ + 1, 0, modelRows_ + 1, 0};
    for (const QModelIndex& i : sel) {
        b.c1 = std::min(b.c1, i.column() + 1);
        b.c2 = std::max(b.c2, i.column() + 1);
        b.r1 = std::min(b.r1, i.row() + 1);
        b.r2 = std::max(b.r2, i.row() + 1);
    }
    return b;
}

// Stricter than SelectedBlock: a current cell that is not selected does not count here.
bool TVbxSpreadSheet::Impl::HasSelection() const {
    const QTableView* v = main_;
    return v && v->selectionModel() && v->selectionModel()->hasSelection();
}

void TVbxSpreadSheet::Impl::Copy() {
    // Nothing selected: the clipboard keeps what it holds.
    if (!HasSelection()) return;
    Range b = SelectedBlock();
    if (b.r1 < 1 || b.c1 < 1) return;
    // The rows of the block are asked for before BlockText reads them, as the sheet may not hold
    // them yet.
    EnsureHeld(b.r1, b.r2);
    SetClipboardText(BlockText(b, true));
}

void TVbxSpreadSheet::Impl::Cut() {
    Range b = SelectedBlock();
    if (b.r1 < 1 || b.c1 < 1) return;
    Copy();
    for (int32 r = b.r1; r <= b.r2; ++r)
        for (int32 c = b.c1; c <= b.c2; ++c) {
            std::string empty;
            // Cells that are already empty, or whose kind refuses an empty text, are passed over
            // and raise no change event.
            if (CellText(c, r).empty() || !AcceptsUserText(c, r, empty)) continue;
            SetCellText(c, r, empty);
            // Held gives a pointer that may be null, so the changed mark is set only on a row that
            // is there.
            if (Row* row = Held(r)) row->changed = true;
            if (onChange_) onChange_(TSpreadChange{c, r});
        }
}

void TVbxSpreadSheet::Impl::Paste() {
    Range b = SelectedBlock();
    if (b.r1 < 1 || b.c1 < 1) return;
    // Lines become rows and tabs part the cells. Only the top left corner of the selection
    // matters: the pasted text decides how far it reaches.
    const std::vector<std::string> lines = SplitRows(GetClipboardText());
    if (lines.empty()) return;
    // Lines past the last row are dropped. Five lines pasted at row 8 of a 10-row sheet give
    // min(12, 10) = 10, so three of them are used.
    const int32 last = std::min<int32>(b.r1 + static_cast<int32>(lines.size()) - 1, modelRows_);
    EnsureHeld(b.r1, last);
    // The first number cell that could not take its text is reported, once for the paste.
    bool reported = false;
    for (int32 r = b.r1; r <= last; ++r) {
        const std::vector<std::string> cells =
            Split(lines[static_cast<std::size_t>(r - b.r1)], '\t');
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const int32 c = b.c1 + static_cast<int32>(k);
            if (c > maxCols_) break;
            std::string text = cells[k];
            // Each cell keeps to its kind: what it cannot take it leaves as it was.
            const std::string pasted = text;
            if (!AcceptsUserText(c, r, text)) {
                // The last argument is true until one refusal has been reported, which keeps a
                // paste full of bad numbers down to one report.
                const bool reports = ReportRangeRefusal(c, r, !reported);
                if (reports) {
                    // The refused text is kept under row first, then column, and the row is
                    // redrawn. The cell's own value is untouched.
                    refused_[{r, c}] = pasted;
                    CellsChanged(r, r);
                }
                reported = reported || reports;
                continue;
            }
            // An accepted text ends an earlier refusal of this cell. The redraw has to happen
            // here, because the next line skips a cell whose value stays the same.
            if (refused_.erase({r, c})) CellsChanged(r, r);
            if (CellText(c, r) == text) continue;
            SetCellText(c, r, text);
            if (Row* row = Held(r)) row->changed = true;
            if (onChange_) onChange_(TSpreadChange{c, r});
        }
    }
}

// --- actions ---

void TVbxSpreadSheet::Impl::Action(int32 action) {
    QTableView* v = main_;
    switch (action) {
        case kSsActionActivateCell:
            if (v && modelRows_ > 0 && maxCols_ > 0) {
                // Row and column are pulled into the sheet: in a sheet of 20 rows, 0 becomes 1 and
                // 500 becomes 20.
                const int32 r = std::clamp<int32>(row_, 1, modelRows_);
                const int32 c = std::clamp<int32>(col_, 1, maxCols_);
                // While programmatic_ is set, the selectionChanged handler connected in MakeWidget
                // stays silent, so onBlockSelected_ hears only of selections that the program did
                // not make.
                programmatic_ = true;
                v->setCurrentIndex(index(r - 1, c - 1));
                programmatic_ = false;
            }
            return;
        case kSsActionGotoCell:
            if (v && modelRows_ > 0) {
                const int32 r = std::clamp<int32>(row_, 1, modelRows_);
                // The upper bound is held at 1 or more, since clamp is undefined when its upper
                // bound lies below the lower one.
                const int32 c = std::clamp<int32>(col_ < 1 ? 1 : col_, 1, std::max(maxCols_, 1));
                v->scrollTo(index(r - 1, c - 1), position_ == kSsPositionBottom
                                                     ? QAbstractItemView::PositionAtBottom
                                                     : QAbstractItemView::EnsureVisible);
                if (v->isVisible()) Fetch();
            }
            return;
        case kSsActionSelectBlock:
            if (v) {
                const Range b = Block(false);
                // An empty or reversed block leaves the selection as it is.
                if (b.r1 < 1 || b.r2 < b.r1) return;
                programmatic_ = true;
                v->selectionModel()->select(QItemSelection(index(b.r1 - 1, std::max(b.c1, 1) - 1),
                                                           index(b.r2 - 1, std::max(b.c2, 1) - 1)),
                                            QItemSelectionModel::ClearAndSelect);
                programmatic_ = false;
            }
            return;
        case kSsActionDeleteRow:
            // With rows fetched on demand, the row may lie past modelRows_ and is still passed on.
            if (onDemand_ || row_ <= modelRows_) DeleteRowAt(row_);
            return;
        case kSsActionInsertRow:
            InsertRowAt(row_);
            return;
        case kSsActionClear: {
            const Range b = Block(false);
            // Only held rows are walked, and only their texts are emptied: attributes stay.
            // Columns start at 1, so a row's own heading in cells[0] stays too.
            for (auto& [r, row] : rows_) {
                if (r < b.r1 || r > b.r2) continue;
                for (int32 c = std::max(b.c1, 1); c <= b.c2; ++c)
                    if (static_cast<std::size_t>(c) < row.cells.size())
                        row.cells[static_cast<std::size_t>(c)].clear();
            }
            ForgetRefused(std::max(b.c1, 1), b.c2, b.r1, b.r2);
            CellsChanged(b.r1, b.r2);
            return;
        }
        case kSsActionPrint:
            Print();
            return;
        case kSsActionHideBlock:
            // Rows about to be hidden leave the selection, so that nothing acts on what is not
            // shown.
            if (v && v->selectionModel()) {
                const Range b = Block(false);
                if (b.r1 < 1 || b.r2 < b.r1 || maxCols_ < 1) return;
                programmatic_ = true;
                // The rows are deselected over their full width, whatever columns the block names,
                // and the end is held to the last row of the model.
                v->selectionModel()->select(
                    QItemSelection(index(b.r1 - 1, 0),
                                   index(std::min(b.r2, modelRows_) - 1, maxCols_ - 1)),
                    QItemSelectionModel::Deselect);
                programmatic_ = false;
            }
            return;
        case kSsActionSetBorder: {
            // The mask is copied to a local so that the lambda carries the value itself and not a
            // pointer to the sheet.
            const int16 mask = borderMask_;
            SetAttr([mask](CellAttr& a) { a.border = mask; });
            return;
        }
        case kSsActionCopy:
            Copy();
            return;
        case kSsActionCut:
            Cut();
            return;
        case kSsActionPaste:
            Paste();
            return;
        case kSsActionRefetch:
            // The owner's rows changed: everything held goes, what is shown comes again; a
            // cell being typed into keeps nothing of what was typed.
            if (onDemand_) {
                // Open editors are closed before the rows are thrown away, so no typed text can be
                // committed into rows that come afterwards.
                CancelEdits();
                refused_.clear();
                DiscardAll();
                if (widget_ && widget_->isVisible())
                    Fetch();
                else
                    ScheduleFetch();
            }
            return;
        default:
            return;
    }
}
}  // namespace vek
