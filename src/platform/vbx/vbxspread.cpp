#include "platform/vbx/vbxspread.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/module.h"
#include "platform/owl/clipboard.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {
namespace {

// What a cell looks like and accepts; unset members fall back to the
// column's, then to the sheet's.
struct CellAttr {
    std::optional<int16> kind, decimals, align, border;
    std::optional<double> minimum, maximum;
    std::optional<bool> locked, bold;
    std::optional<int32> back, fore;
    std::optional<std::string> choices;

    void Over(const CellAttr& o) {
        if (o.kind) kind = o.kind;
        if (o.decimals) decimals = o.decimals;
        if (o.align) align = o.align;
        if (o.border) border = o.border;
        if (o.minimum) minimum = o.minimum;
        if (o.maximum) maximum = o.maximum;
        if (o.locked) locked = o.locked;
        if (o.bold) bold = o.bold;
        if (o.back) back = o.back;
        if (o.fore) fore = o.fore;
        if (o.choices) choices = o.choices;
    }
};

struct Row {
    std::vector<std::string> cells;  // 0 the row heading, then columns 1..
    std::map<int32, CellAttr> attrs;
    bool changed = false;
};

QColor FromColorRef(int32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool IsNumericKind(int16 kind) { return kind == kCellDecimal || kind == kCellInteger; }

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

// Rows of a block text: each ends with "\r" (a "\n" after it, or alone, also ends a row).
std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            rows.push_back(cur);
            cur.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) rows.push_back(cur);
    return rows;
}

// Typed numbers accept digits, thousands separators, one point (decimal
// cells) and a leading sign. A minus sign is typed also into a cell whose
// minimum is not negative: the value is then refused with the cell's range,
// never taken without its sign.
class NumberValidator : public QValidator {
public:
    NumberValidator(bool decimal, QObject* parent) : QValidator(parent), decimal_(decimal) {}
    State validate(QString& input, int&) const override {
        bool point = false;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c.isDigit() || c == ',') continue;
            if (c == '.' && decimal_ && !point) {
                point = true;
                continue;
            }
            if (i == 0 && (c == '+' || c == '-')) continue;
            return Invalid;
        }
        return Acceptable;
    }

private:
    bool decimal_;
};

}  // namespace

class SheetView;
class FrozenModel;

class TVbxSpreadSheet::Impl : public QAbstractTableModel {
public:
    explicit Impl(TVbxSpreadSheet& owner) : owner_(owner) {}

    // --- the model ---
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : modelRows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : maxCols_;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // --- cells ---
    CellAttr Attr(int32 col, int32 row) const {
        CellAttr a = sheet_;
        if (col >= 1 && col <= static_cast<int32>(columns_.size()))
            a.Over(columns_[static_cast<std::size_t>(col - 1)]);
        if (const Row* r = Held(row))
            if (auto it = r->attrs.find(col); it != r->attrs.end()) a.Over(it->second);
        return a;
    }
    int16 Kind(int32 col, int32 row) const { return Attr(col, row).kind.value_or(kCellText); }
    const Row* Held(int32 row) const {
        const auto it = rows_.find(row);
        return it == rows_.end() ? nullptr : &it->second;
    }
    Row* Held(int32 row) {
        const auto it = rows_.find(row);
        return it == rows_.end() ? nullptr : &it->second;
    }
    std::string CellText(int32 col, int32 row) const {
        if (row == 0)
            return col >= 0 && col < static_cast<int32>(headings_.size())
                       ? headings_[static_cast<std::size_t>(col)]
                       : std::string();
        const Row* r = Held(row);
        if (!r || col < 0 || col >= static_cast<int32>(r->cells.size())) return {};
        return r->cells[static_cast<std::size_t>(col)];
    }
    // A row the program may write into: held rows, and any row of a sheet
    // without rows on demand (which grows to take it).
    Row* WritableRow(int32 row);
    void SetCellText(int32 col, int32 row, const std::string& text);
    void CellChanged(int32 col, int32 row);

    // --- blocks ---
    struct Range {
        int32 c1, c2, r1, r2;
    };
    Range Block(bool useBlockMode) const;
    int32 RowCount() const { return modelRows_; }

    // --- rows on demand ---
    void SetRowCount(int32 count);
    void InsertRowAt(int32 row);
    void DeleteRowAt(int32 row);
    void DiscardAll();
    // Closes the cell editors without writing what was typed.
    void CancelEdits();
    void Discard(int32 first, int32 last);
    void Request(int32 first, int32 last, int16 direction);
    void Fetch();
    void EnsureHeld(int32 first, int32 last);
    void ScheduleFetch();
    int32 WindowFirst() const {
        auto it = rows_.upper_bound(frozen_);
        return it == rows_.end() ? 0 : it->first;
    }
    int32 WindowCount() const {
        return static_cast<int32>(std::distance(rows_.upper_bound(frozen_), rows_.end()));
    }

    // --- the widget ---
    QWidget* MakeWidget(QWidget* parent, const SpreadSheetResource* res);
    void ApplyColumnWidth(int32 col);
    // The width a column is shown at: what the user dragged it to, else the set width, widened
    // to what the column shows; a set width of 0 keeps it collapsed.
    int ColumnPixels(int32 col) const;
    // Widens the columns to the headings and to the cells of the held rows from r1 to r2 that
    // are shown (a left-aligned text running on over empty cells needs room over all of them).
    void FitHeadings();
    void FitRows(int32 r1, int32 r2);
    void FitHeldRows() {
        if (!rows_.empty()) FitRows(rows_.begin()->first, rows_.rbegin()->first);
    }
    int TextPixels(int32 col, int32 row) const;
    void UserResized(const QTableView* from, int section, int px);
    void ApplyRowHeight(int32 row);
    // Every row height set so far, on the rows the model has now: a height set before its row
    // came into the model, or on a row the model moved, reaches the view.
    void ApplyRowHeights();
    void ApplyFrozen();
    void Relayout();
    int CharWidth() const;
    int LineHeight() const;
    int Dpi() const;
    // Row heights are in points; 0 is one line of the sheet's font.
    int HeightPixels(float points) const;
    float HeightPoints(float points) const;
    void ClearSelectionProps() {}
    Range SelectedBlock() const;

    // --- actions ---
    void Action(int32 action);
    std::string BlockText(const Range& b, bool forClipboard) const;
    void WriteBlockText(const Range& b, const std::string& text);
    // Whether the user has selected cells (a current cell alone is no selection).
    bool HasSelection() const;
    void Copy();
    void Cut();
    void Paste();
    bool AcceptsUserText(int32 col, int32 row, std::string& text) const;
    // False when the cell is none that reports (not a number cell, or not open to the user).
    bool ReportRangeRefusal(int32 col, int32 row);
    void Print();

    void SetAttr(const std::function<void(CellAttr&)>& set);
    void CellsChanged(int32 r1, int32 r2) {
        if (modelRows_ <= 0 || maxCols_ <= 0) return;
        r1 = std::max(r1, 1);
        r2 = std::min(r2, modelRows_);
        if (r1 > r2) return;
        emit dataChanged(index(r1 - 1, 0), index(r2 - 1, maxCols_ - 1));
    }
    void AllChanged() { CellsChanged(1, modelRows_); }

    TVbxSpreadSheet& owner_;
    int32 maxCols_ = 0;
    std::vector<CellAttr> columns_;  // per column 1..
    std::vector<float> widths_;      // per column 0..
    // Pixels each column needs for what it has shown; it only grows, so that a column does not
    // turn narrower under the user as rows come and go.
    std::vector<int> contentPx_;   // per column 0..
    std::map<int32, int> userPx_;  // widths the user dragged, until the program sets the width
    bool applyingWidths_ = false;
    std::vector<std::string> headings_;  // per column 0..
    CellAttr sheet_;
    std::map<int32, Row> rows_;
    std::map<int32, float> rowHeights_;
    std::set<int32> hidden_;  // rows hidden by 199
    int32 hiddenFrozen_ = 0;  // rows the main view hides because they are frozen
    void ApplyHidden(int32 row);
    void ShiftHidden(int32 row, int32 delta);
    float defaultRowHeight_ = 0;  // points; 0: one line
    int32 modelRows_ = 0;
    int32 frozen_ = 0;
    bool onDemand_ = false;
    int32 onDemandRows_ = -1;
    int32 bufferAround_ = 5, bufferKeep_ = 10, buffer173_ = 0, buffer184_ = 0;
    int32 col_ = 1, col2_ = 1, row_ = 1, row2_ = 1;
    bool blockMode_ = false;
    int16 borderMask_ = 0, borderStyle_ = 0;
    int32 position_ = 0;
    int32 decimalSetting1_ = 0, decimalSetting2_ = 0;
    bool redraw_ = true;
    bool fetchPending_ = false;
    bool inFetch_ = false;
    bool programmatic_ = false;
    int quiet_ = 0;
    std::map<int16, int32> printNumbers_;
    std::string printJob_, printHeader_, printFooter_;
    bool printBlockOnly_ = false;
    QPainter* printPainter_ = nullptr;

    std::function<void(const TSpreadBlockSelected&)> onBlockSelected_;
    std::function<void(const TSpreadButtonClicked&)> onButtonClicked_;
    std::function<void(const TSpreadChange&)> onChange_;
    std::function<void(const TSpreadEditChange&)> onEditChange_;
    std::function<void(TSpreadQueryRows&)> onQueryRows_;
    std::function<void(const TSpreadDiscardRows&)> onDiscardRows_;

    QPointer<QWidget> widget_;
    QPointer<QTableView> main_;
    QPointer<QTableView> frozenView_;
    FrozenModel* frozenModel_ = nullptr;
    QFont font_;
};

// The frozen rows at the top, shown by a second view: the sheet's first rows.
class FrozenModel : public QAbstractTableModel {
public:
    FrozenModel(TVbxSpreadSheet::Impl& sheet, QObject* parent)
        : QAbstractTableModel(parent), sheet_(sheet) {
        connect(&sheet_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) {
                    const int last = std::min(b.row(), rowCount() - 1);
                    if (a.row() <= last)
                        emit dataChanged(index(a.row(), a.column()), index(last, b.column()));
                });
        connect(&sheet_, &QAbstractItemModel::modelReset, this, [this] { Reset(); });
        connect(&sheet_, &QAbstractItemModel::rowsInserted, this, [this] { Reset(); });
        connect(&sheet_, &QAbstractItemModel::rowsRemoved, this, [this] { Reset(); });
        connect(&sheet_, &QAbstractItemModel::columnsInserted, this, [this] { Reset(); });
        connect(&sheet_, &QAbstractItemModel::columnsRemoved, this, [this] { Reset(); });
        connect(&sheet_, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o, int a, int b) { emit headerDataChanged(o, a, b); });
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : std::min(sheet_.frozen_, sheet_.RowCount());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : sheet_.maxCols_;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        return sheet_.data(sheet_.index(i.row(), i.column()), role);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        return sheet_.setData(sheet_.index(i.row(), i.column()), v, role);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        return sheet_.flags(sheet_.index(i.row(), i.column()));
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        return sheet_.headerData(s, o, role);
    }

private:
    TVbxSpreadSheet::Impl& sheet_;
};

// Cell painting (borders, buttons) and the editors of each kind.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TVbxSpreadSheet::Impl& sheet, QObject* parent)
        : QStyledItemDelegate(parent), sheet_(sheet) {}

    // An open editor is closed without writing its text into the cell.
    void CancelEdit() {
        if (editor_ && editor_->isVisible())
            emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int32 col = index.column() + 1, row = index.row() + 1;
        const CellAttr a = sheet_.Attr(col, row);
        const int16 kind = a.kind.value_or(kCellText);
        if (kind == kCellButton) {
            if (a.back) p->fillRect(option.rect, FromColorRef(*a.back));
            QStyleOptionButton button;
            button.rect = option.rect.adjusted(1, 1, -1, -1);
            button.text = QString::fromStdString(sheet_.CellText(col, row));
            // A locked button is drawn disabled: its click does nothing.
            button.state = a.locked.value_or(false) ? QStyle::State_Raised
                                                    : QStyle::State_Enabled | QStyle::State_Raised;
            button.palette = option.palette;
            button.fontMetrics = option.fontMetrics;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, p);
        } else {
            if (kind != kCellText || !PaintOverflow(p, option, col, row))
                QStyledItemDelegate::paint(p, option, index);
        }
        if (const int16 mask = a.border.value_or(0); mask != 0) {
            p->save();
            p->setPen(QPen(Qt::black, 1));
            const QRect r = option.rect;
            if (mask & 1) p->drawLine(r.topLeft(), r.bottomLeft());
            if (mask & 2) p->drawLine(r.topRight(), r.bottomRight());
            if (mask & 4) p->drawLine(r.topLeft(), r.topRight());
            p->restore();
        }
    }

    // A left-aligned text runs on over the empty cells to its right, as in any spreadsheet:
    // its own cell shows it unshortened, and each empty cell it reaches draws its part.
    bool Overflows(int32 col, int32 row) const {
        const CellAttr a = sheet_.Attr(col, row);
        return a.kind.value_or(kCellText) == kCellText && a.align.value_or(0) == 0 &&
               !sheet_.CellText(col, row).empty();
    }
    // Paints the cell with the text of the cell at source, whose left edge lies offset pixels
    // left of this cell's, clipped to this cell.
    void PaintRunningText(QPainter* p, const QStyleOptionViewItem& option, int32 source, int32 row,
                          int offset) const {
        const QWidget* view = option.widget;
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, option.index);
        QStyleOptionViewItem from = option;
        initStyleOption(&from, sheet_.index(row - 1, source - 1));
        const QString text = from.text;
        cell.text.clear();
        const QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, p, view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect r = option.rect;
        p->save();
        p->setClipRect(r);
        p->setFont(from.font);
        p->setPen(option.palette.color(
            (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(
            QRect(r.left() - offset + margin, r.top(), offset + 100 * r.width() + 1000, r.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p->restore();
    }
    // Whether the cell shows running text (its own or of a cell to its left); paints it then.
    bool PaintOverflow(QPainter* p, const QStyleOptionViewItem& option, int32 col,
                       int32 row) const {
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        if (!view) return false;
        if (!sheet_.CellText(col, row).empty()) {
            if (col >= sheet_.maxCols_ || !sheet_.CellText(col + 1, row).empty() ||
                !Overflows(col, row))
                return false;
            PaintRunningText(p, option, col, row, 0);
            return true;
        }
        // The nearest text to the left, with only empty cells between it and this one.
        int32 source = col - 1;
        int offset = 0;  // from the source cell's left edge to this cell's
        while (source >= 1 && sheet_.CellText(source, row).empty()) {
            offset += view->columnWidth(source - 1);
            --source;
        }
        if (source < 1 || !Overflows(source, row)) return false;
        offset += view->columnWidth(source - 1);
        PaintRunningText(p, option, source, row, offset);
        return true;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int32 col = index.column() + 1, row = index.row() + 1;
        const CellAttr a = sheet_.Attr(col, row);
        const int16 kind = a.kind.value_or(kCellText);
        if (kind == kCellCombo) {
            auto* combo = new QComboBox(parent);
            for (const std::string& c : Split(a.choices.value_or(""), '\t'))
                if (!c.empty()) combo->addItem(QString::fromStdString(c));
            QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                             [this, combo] {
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
        if (IsNumericKind(kind))
            edit->setValidator(new NumberValidator(kind == kCellDecimal, edit));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, col, row] {
            if (sheet_.onEditChange_) sheet_.onEditChange_(TSpreadEditChange{col, row});
        });
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const int32 col = index.column() + 1, row = index.row() + 1;
        const CellAttr a = sheet_.Attr(col, row);
        if (a.kind.value_or(kCellText) == kCellButton) {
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
                const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                model->setData(index, static_cast<int>(checked ? Qt::Unchecked : Qt::Checked),
                               Qt::CheckStateRole);
            }
            return toggle || event->type() == QEvent::MouseButtonDblClick;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    TVbxSpreadSheet::Impl& sheet_;
    mutable QPointer<QWidget> editor_;  // the editor open last
};

// The column headings, which know whether the user is dragging a border: only such a resize is
// the user's width, never one the view makes by itself.
class SheetHeader : public QHeaderView {
public:
    explicit SheetHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    bool Dragging() const { return dragging_; }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        dragging_ = e->button() == Qt::LeftButton;
        QHeaderView::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        dragging_ = e->button() == Qt::LeftButton;
        QHeaderView::mouseDoubleClickEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QHeaderView::mouseReleaseEvent(e);
        dragging_ = false;
    }

private:
    bool dragging_ = false;
};

// The view of the scrolling rows: it tells the sheet when other rows come
// into view.
class SheetView : public QTableView {
public:
    SheetView(TVbxSpreadSheet::Impl& sheet, QWidget* parent) : QTableView(parent), sheet_(sheet) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        sheet_.ScheduleFetch();
    }
    void showEvent(QShowEvent* e) override {
        QTableView::showEvent(e);
        sheet_.ScheduleFetch();
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (dy != 0) sheet_.ScheduleFetch();
    }
    // The clipboard keys work on the selected block, as the Edit commands do.
    void keyPressEvent(QKeyEvent* e) override {
        if (e == QKeySequence::Copy) {
            sheet_.Copy();
        } else if (e == QKeySequence::Cut) {
            sheet_.Cut();
        } else if (e == QKeySequence::Paste) {
            sheet_.Paste();
        } else {
            QTableView::keyPressEvent(e);
            return;
        }
        e->accept();
    }

private:
    TVbxSpreadSheet::Impl& sheet_;
};

// --- the model ---

QVariant TVbxSpreadSheet::Impl::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    switch (role) {
        case Qt::DisplayRole: {
            if (kind == kCellCheckBox || kind == kCellButton) return {};
            const std::string text = CellText(col, row);
            if (kind == kCellDecimal && !text.empty() && a.decimals) {
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                if (end && *end == '\0') return QString::number(v, 'f', *a.decimals);
            }
            return QString::fromStdString(text);
        }
        case Qt::EditRole:
            return QString::fromStdString(CellText(col, row));
        case Qt::CheckStateRole:
            if (kind != kCellCheckBox) return {};
            return static_cast<int>(CellText(col, row) == "1" ? Qt::Checked : Qt::Unchecked);
        case Qt::BackgroundRole:
            if (a.back) return QBrush(FromColorRef(*a.back));
            return {};
        case Qt::ForegroundRole:
            if (a.fore) return QBrush(FromColorRef(*a.fore));
            return {};
        case Qt::FontRole:
            if (a.bold.value_or(false)) {
                QFont f = font_;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole: {
            const int16 align = a.align.value_or(IsNumericKind(kind) ? 1 : 0);
            const Qt::Alignment h = align == 1   ? Qt::AlignRight
                                    : align == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

Qt::ItemFlags TVbxSpreadSheet::Impl::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (a.locked.value_or(false) || (onDemand_ && !Held(row))) return f;
    if (kind == kCellCheckBox) return f | Qt::ItemIsUserCheckable;
    if (kind == kCellText || IsNumericKind(kind) || kind == kCellCombo) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TVbxSpreadSheet::Impl::headerData(int section, Qt::Orientation o, int role) const {
    if (role == Qt::FontRole) return font_;
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return QString::fromStdString(CellText(section + 1, 0));
    const std::string heading = CellText(0, section + 1);
    return heading.empty() ? QString::number(section + 1) : QString::fromStdString(heading);
}

bool TVbxSpreadSheet::Impl::AcceptsUserText(int32 col, int32 row, std::string& text) const {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (a.locked.value_or(false) || (onDemand_ && !Held(row))) return false;
    switch (kind) {
        case kCellText:
            return true;
        case kCellDecimal:
        case kCellInteger: {
            // Thousands separators are typed, never stored.
            std::erase(text, ',');
            if (text.empty()) return true;
            int pos = 0;
            QString q = QString::fromStdString(text);
            if (NumberValidator(kind == kCellDecimal, nullptr).validate(q, pos) !=
                QValidator::Acceptable)
                return false;
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (!end || *end != '\0') return false;
            return v >= a.minimum.value_or(-1e300) && v <= a.maximum.value_or(1e300);
        }
        case kCellCheckBox:
            return text == "1" || text == "0";
        case kCellCombo:
            for (const std::string& c : Split(a.choices.value_or(""), '\t'))
                if (!c.empty() && QString::fromStdString(c).compare(QString::fromStdString(text),
                                                                    Qt::CaseInsensitive) == 0) {
                    text = c;
                    return true;
                }
            return false;
        default:
            return false;
    }
}

// A typed or pasted text a number cell cannot take (beyond its range, or no number): the cell
// keeps what it held and the user is told the cell's range, once the editor has closed.
bool TVbxSpreadSheet::Impl::ReportRangeRefusal(int32 col, int32 row) {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (!IsNumericKind(kind) || a.locked.value_or(false) || (onDemand_ && !Held(row))) return false;
    const bool decimal = kind == kCellDecimal;
    const std::string* format =
        ApplicationModule().FindString(decimal ? kStrFloatNotInRange : kStrInt16NotInRange);
    const double low = a.minimum.value_or(-1e300), high = a.maximum.value_or(1e300);
    char text[200];
    if (decimal)
        std::snprintf(text, sizeof text, format ? format->c_str() : "Value not in range %f to %f",
                      low, high);
    else
        std::snprintf(text, sizeof text, format ? format->c_str() : "Value not in range %d to %d",
                      static_cast<int>(std::clamp(low, -2e9, 2e9)),
                      static_cast<int>(std::clamp(high, -2e9, 2e9)));
    const std::string message = text;
    QTimer::singleShot(0, this, [this, message] { ReportValidatorRefusal(&owner_, message); });
    return true;
}

bool TVbxSpreadSheet::Impl::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const int32 col = index.column() + 1, row = index.row() + 1;
    std::string text;
    if (role == Qt::CheckStateRole) {
        if (Kind(col, row) != kCellCheckBox) return false;
        text = value.toInt() == Qt::Checked ? "1" : "0";
    } else if (role == Qt::EditRole) {
        text = value.toString().toStdString();
    } else {
        return false;
    }
    if (!AcceptsUserText(col, row, text)) {
        if (role == Qt::EditRole) ReportRangeRefusal(col, row);
        return false;
    }
    const bool differs = CellText(col, row) != text;
    SetCellText(col, row, text);
    if (Row* r = Held(row); r && differs) r->changed = true;
    if (role == Qt::CheckStateRole && onButtonClicked_)
        onButtonClicked_(TSpreadButtonClicked{col, row});
    if (differs && onChange_) onChange_(TSpreadChange{col, row});
    return true;
}

// --- cells ---

Row* TVbxSpreadSheet::Impl::WritableRow(int32 row) {
    if (row < 1) return nullptr;
    if (Row* r = Held(row)) return r;
    if (onDemand_) return nullptr;
    if (row > modelRows_) SetRowCount(row);
    return &rows_[row];
}

void TVbxSpreadSheet::Impl::SetCellText(int32 col, int32 row, const std::string& text) {
    if (col < 0 || col > maxCols_) return;
    if (row == 0) {
        if (headings_.size() <= static_cast<std::size_t>(col)) headings_.resize(col + 1);
        headings_[static_cast<std::size_t>(col)] = text;
        emit headerDataChanged(col == 0 ? Qt::Vertical : Qt::Horizontal, std::max(col - 1, 0),
                               std::max(col - 1, 0));
        if (!quiet_) FitHeadings();
        return;
    }
    Row* r = WritableRow(row);
    if (!r) return;
    if (r->cells.size() <= static_cast<std::size_t>(col)) r->cells.resize(col + 1);
    r->cells[static_cast<std::size_t>(col)] = text;
    if (quiet_) return;  // the writer tells the views once for all its cells
    if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    FitRows(row, row);
}

TVbxSpreadSheet::Impl::Range TVbxSpreadSheet::Impl::Block(bool useBlockMode) const {
    Range b{col_, useBlockMode && !blockMode_ ? col_ : col2_, row_,
            useBlockMode && !blockMode_ ? row_ : row2_};
    if (b.c1 == -1 || b.c2 == -1) {
        b.c1 = 1;
        b.c2 = maxCols_;
    }
    if (b.r1 == -1 || b.r2 == -1) {
        b.r1 = b.r1 == 0 ? 0 : 1;
        b.r2 = modelRows_;
    }
    if (b.c2 < b.c1) std::swap(b.c1, b.c2);
    if (b.r2 < b.r1) std::swap(b.r1, b.r2);
    return b;
}

// Cell settings go to the block while block mode is on, else to the cell
// (31, 50); -1 for either means all columns or all rows.
namespace {
// Borders and colours leave a cell's width as it is; a bold face, a kind or decimals may not.
bool ChangesWidth(const std::function<void(CellAttr&)>& set) {
    CellAttr probe;
    set(probe);
    return probe.bold || probe.kind || probe.decimals;
}
}  // namespace

void TVbxSpreadSheet::Impl::SetAttr(const std::function<void(CellAttr&)>& set) {
    const bool allCols = col_ == -1 || (blockMode_ && col2_ == -1);
    const bool allRows = row_ == -1 || (blockMode_ && row2_ == -1);
    Range b = Block(true);
    if (allRows) {
        if (allCols) {
            set(sheet_);
            for (CellAttr& c : columns_) {
                CellAttr one;
                set(one);
                CellAttr merged = c;
                merged.Over(one);
                c = merged;
            }
        } else {
            for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c)
                set(columns_[static_cast<std::size_t>(c - 1)]);
        }
        // A setting for all rows replaces what single cells of those columns had.
        CellAttr probe;
        set(probe);
        for (auto& [n, r] : rows_)
            for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c)
                if (auto it = r.attrs.find(c); it != r.attrs.end()) {
                    CellAttr cleared = it->second;
                    if (probe.kind) cleared.kind.reset();
                    if (probe.decimals) cleared.decimals.reset();
                    if (probe.align) cleared.align.reset();
                    if (probe.border) cleared.border.reset();
                    if (probe.minimum) cleared.minimum.reset();
                    if (probe.maximum) cleared.maximum.reset();
                    if (probe.locked) cleared.locked.reset();
                    if (probe.bold) cleared.bold.reset();
                    if (probe.back) cleared.back.reset();
                    if (probe.fore) cleared.fore.reset();
                    if (probe.choices) cleared.choices.reset();
                    it->second = cleared;
                }
        AllChanged();
        if (ChangesWidth(set)) FitHeldRows();
        return;
    }
    for (int32 r = std::max(b.r1, 1); r <= b.r2; ++r) {
        Row* row = WritableRow(r);
        if (!row) continue;
        for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c) set(row->attrs[c]);
    }
    CellsChanged(b.r1, b.r2);
    if (ChangesWidth(set)) FitRows(b.r1, b.r2);
}

// --- rows on demand ---

void TVbxSpreadSheet::Impl::SetRowCount(int32 count) {
    count = std::max<int32>(count, 0);
    if (count < modelRows_) {
        // Rows beyond the end go, their owner told first.
        const int32 lastHeld = rows_.empty() ? 0 : rows_.rbegin()->first;
        if (lastHeld > count) {
            const int32 first = std::max(count + 1, rows_.upper_bound(count)->first);
            Discard(first, lastHeld);
        }
        beginRemoveRows({}, count, modelRows_ - 1);
        modelRows_ = count;
        endRemoveRows();
    } else if (count > modelRows_) {
        beginInsertRows({}, modelRows_, count - 1);
        modelRows_ = count;
        endInsertRows();
        ApplyRowHeights();
    }
    ApplyFrozen();
    ScheduleFetch();
}

void TVbxSpreadSheet::Impl::Discard(int32 first, int32 last) {
    // Only held rows go, in runs of consecutive ones, each announced first.
    int32 r = first;
    while (r <= last) {
        auto it = rows_.lower_bound(r);
        if (it == rows_.end() || it->first > last) break;
        const int32 runFirst = it->first;
        int32 runLast = runFirst;
        while (std::next(it) != rows_.end() && std::next(it)->first == runLast + 1 &&
               runLast + 1 <= last) {
            ++it;
            ++runLast;
        }
        if (onDiscardRows_ && onDemand_)
            onDiscardRows_(TSpreadDiscardRows{runFirst, runLast - runFirst + 1});
        rows_.erase(rows_.lower_bound(runFirst), rows_.upper_bound(runLast));
        r = runLast + 1;
    }
}

void TVbxSpreadSheet::Impl::CancelEdits() {
    for (QTableView* v : {frozenView_.data(), main_.data()})
        if (v)
            if (auto* d = dynamic_cast<CellDelegate*>(v->itemDelegate())) d->CancelEdit();
}

void TVbxSpreadSheet::Impl::DiscardAll() {
    if (rows_.empty()) return;
    Discard(rows_.begin()->first, rows_.rbegin()->first);
    AllChanged();
}

void TVbxSpreadSheet::Impl::Request(int32 first, int32 last, int16 direction) {
    first = std::max<int32>(first, 1);
    last = std::min(last, modelRows_);  // never past the rows there are
    if (first > last) return;
    for (int32 r = first; r <= last; ++r) rows_.try_emplace(r);
    TSpreadQueryRows q{first, last - first + 1, 0, direction};
    ++quiet_;
    if (onQueryRows_) onQueryRows_(q);
    --quiet_;
    CellsChanged(first, last);
    emit headerDataChanged(Qt::Vertical, first - 1, last - 1);
    FitRows(first, last);
}

void TVbxSpreadSheet::Impl::Fetch() {
    if (!onDemand_ || inFetch_ || !main_) return;
    inFetch_ = true;
    const int32 n = modelRows_;
    if (n <= 0) {
        DiscardAll();
        inFetch_ = false;
        return;
    }
    // The frozen rows are always held.
    const int32 f = std::min(frozen_, n);
    for (int32 r = 1; r <= f; ++r)
        if (!Held(r)) {
            int32 e = r;
            while (e + 1 <= f && !Held(e + 1)) ++e;
            Request(r, e, kSsDirTop);
            r = e;
        }
    QTableView* v = main_;
    int32 top = v->rowAt(0) + 1;
    int32 bottom = v->rowAt(std::max(v->viewport()->height() - 1, 0)) + 1;
    if (top <= 0) top = f + 1;
    if (bottom <= 0) bottom = n;
    top = std::max(top, f + 1);
    if (top > n) {
        inFetch_ = false;
        return;
    }
    EnsureHeld(std::max(f + 1, top - bufferAround_), std::min(n, bottom + bufferAround_));
    inFetch_ = false;
}

void TVbxSpreadSheet::Impl::EnsureHeld(int32 wantFirst, int32 wantLast) {
    const int32 n = modelRows_;
    const int32 f = std::min(frozen_, n);
    wantFirst = std::max(wantFirst, f + 1);
    wantLast = std::min(wantLast, n);
    if (wantFirst > wantLast) return;
    int32 heldFirst = WindowFirst();
    int32 heldLast = heldFirst ? rows_.rbegin()->first : 0;
    // Rows far from those wanted go first, so the window stays bounded.
    if (heldFirst) {
        const int32 keepFirst = wantFirst - bufferKeep_, keepLast = wantLast + bufferKeep_;
        if (heldLast < keepFirst || heldFirst > keepLast) {
            Discard(heldFirst, heldLast);
        } else {
            if (heldFirst < keepFirst) Discard(heldFirst, keepFirst - 1);
            if (heldLast > keepLast) Discard(keepLast + 1, heldLast);
        }
        heldFirst = WindowFirst();
        heldLast = heldFirst ? rows_.rbegin()->first : 0;
    }
    if (!heldFirst) {
        const int16 dir = wantLast >= n        ? kSsDirBottom
                          : wantFirst <= f + 1 ? kSsDirTop
                                               : kSsDirDown;
        Request(wantFirst, wantLast, dir);
        return;
    }
    if (wantFirst < heldFirst)
        Request(wantFirst, heldFirst - 1, wantFirst <= f + 1 ? kSsDirTop : kSsDirUp);
    if (wantLast > heldLast)
        Request(heldLast + 1, wantLast, wantLast >= n ? kSsDirBottom : kSsDirDown);
}

void TVbxSpreadSheet::Impl::ScheduleFetch() {
    if (!onDemand_ || fetchPending_ || !widget_) return;
    fetchPending_ = true;
    QTimer::singleShot(0, widget_, [this] {
        fetchPending_ = false;
        Fetch();
    });
}

void TVbxSpreadSheet::Impl::InsertRowAt(int32 row) {
    if (row < 1) return;
    if (!onDemand_) row = std::min(row, modelRows_ + 1);
    // Held rows from the row on move down by one.
    std::map<int32, Row> moved;
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first >= row) {
            moved.emplace(it->first + 1, std::move(it->second));
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    rows_.merge(moved);
    std::map<int32, float> heights;
    for (auto& [r, h] : rowHeights_) heights[r >= row ? r + 1 : r] = h;
    rowHeights_ = std::move(heights);
    ShiftHidden(row, +1);
    // The new row is held when it joins the held ones (or there are none yet).
    const bool heldAround = !onDemand_ || Held(row - 1) || Held(row + 1) || WindowCount() == 0;
    if (heldAround) rows_.try_emplace(row);
    if (onDemand_) {
        // The count is the owner's (183): the row takes the last row's place.
        if (modelRows_ > 0) {
            beginRemoveRows({}, modelRows_ - 1, modelRows_ - 1);
            --modelRows_;
            endRemoveRows();
        }
        const int32 lastHeld = rows_.empty() ? 0 : rows_.rbegin()->first;
        if (lastHeld > modelRows_ + 1) Discard(modelRows_ + 2, lastHeld);
        const int32 at = std::min(row - 1, modelRows_);
        beginInsertRows({}, at, at);
        ++modelRows_;
        endInsertRows();
    } else {
        const int32 at = std::min(row - 1, modelRows_);
        beginInsertRows({}, at, at);
        ++modelRows_;
        endInsertRows();
    }
    ApplyRowHeights();
    AllChanged();
    ApplyFrozen();
    ScheduleFetch();
}

void TVbxSpreadSheet::Impl::DeleteRowAt(int32 row) {
    if (row < 1) return;
    rows_.erase(row);
    std::map<int32, Row> moved;
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first > row) {
            moved.emplace(it->first - 1, std::move(it->second));
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    rows_.merge(moved);
    std::map<int32, float> heights;
    for (auto& [r, h] : rowHeights_)
        if (r != row) heights[r > row ? r - 1 : r] = h;
    rowHeights_ = std::move(heights);
    ShiftHidden(row, -1);
    if (row <= modelRows_) {
        beginRemoveRows({}, row - 1, row - 1);
        --modelRows_;
        endRemoveRows();
        if (onDemand_) {
            // The count is the owner's: the last row comes back, to be fetched.
            const int32 count = std::max<int32>(onDemandRows_, 0);
            if (modelRows_ < count) {
                beginInsertRows({}, modelRows_, modelRows_);
                ++modelRows_;
                endInsertRows();
            }
        }
    }
    ApplyRowHeights();
    AllChanged();
    ApplyFrozen();
    ScheduleFetch();
}

// --- the widget ---

int TVbxSpreadSheet::Impl::CharWidth() const {
    return std::max(1, QFontMetrics(font_).averageCharWidth());
}

int TVbxSpreadSheet::Impl::LineHeight() const { return QFontMetrics(font_).height() + 4; }

int TVbxSpreadSheet::Impl::Dpi() const { return widget_ ? widget_->logicalDpiY() : 96; }

int TVbxSpreadSheet::Impl::HeightPixels(float points) const {
    if (points <= 0) return LineHeight();
    return std::max(1, static_cast<int>(std::lround(points * Dpi() / 72.0)));
}

float TVbxSpreadSheet::Impl::HeightPoints(float points) const {
    return points > 0 ? points : static_cast<float>(LineHeight() * 72.0 / Dpi());
}

QWidget* TVbxSpreadSheet::Impl::MakeWidget(QWidget* parent, const SpreadSheetResource* res) {
    font_ = parent->font();
    if (res) {
        maxCols_ = static_cast<int32>(res->columns.size());
        columns_.assign(res->columns.size(), {});
        widths_.assign(res->columns.size() + 1, 0);
        headings_.assign(res->columns.size() + 1, "");
        widths_[0] = res->rowHeadingWidth;
        for (std::size_t i = 0; i < res->columns.size(); ++i) {
            const SpreadColumnResource& c = res->columns[i];
            CellAttr& a = columns_[i];
            a.kind = c.kind;
            a.decimals = c.decimals;
            a.minimum = c.minimum;
            a.maximum = c.maximum;
            a.locked = c.locked;
            if (!c.choices.empty()) a.choices = c.choices;
            a.align = c.align;
            widths_[i + 1] = c.width;
            headings_[i + 1] = c.heading;
        }
        frozen_ = res->frozenRows;
        modelRows_ = res->rows;
        for (int32 r = 1; r <= res->rows; ++r) rows_.try_emplace(r);
        for (const SpreadCellResource& cell : res->cells) {
            if (cell.row < 0 || cell.column < 0 || cell.column > maxCols_) continue;
            if (cell.row == 0) {
                headings_[static_cast<std::size_t>(cell.column)] = cell.text;
                continue;
            }
            Row& r = rows_[cell.row];
            modelRows_ = std::max(modelRows_, cell.row);
            if (r.cells.size() <= static_cast<std::size_t>(cell.column))
                r.cells.resize(cell.column + 1);
            r.cells[static_cast<std::size_t>(cell.column)] = cell.text;
            if (cell.border) r.attrs[cell.column].border = cell.border;
        }
    }

    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frozenModel_ = new FrozenModel(*this, box);
    auto* frozen = new QTableView(box);
    auto* main = new SheetView(*this, box);
    frozen->setModel(frozenModel_);
    main->setModel(this);
    for (QTableView* v : {static_cast<QTableView*>(frozen), static_cast<QTableView*>(main)}) {
        auto* header = new SheetHeader(v);
        v->setHorizontalHeader(header);
        QObject::connect(header, &QHeaderView::sectionResized, v,
                         [this, v, header](int section, int, int px) {
                             if (!applyingWidths_ && header->Dragging())
                                 UserResized(v, section, px);
                         });
        v->setItemDelegate(new CellDelegate(*this, v));
        v->setFont(font_);
        v->verticalHeader()->setMinimumSectionSize(0);
        v->horizontalHeader()->setMinimumSectionSize(0);
        v->verticalHeader()->setDefaultSectionSize(LineHeight());
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setHighlightSections(false);
        v->verticalHeader()->setHighlightSections(false);
        v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        v->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setFocusPolicy(Qt::NoFocus);
    QObject::connect(main->horizontalScrollBar(), &QScrollBar::valueChanged,
                     frozen->horizontalScrollBar(), &QScrollBar::setValue);
    QObject::connect(main->selectionModel(), &QItemSelectionModel::selectionChanged, main, [this] {
        if (programmatic_ || !onBlockSelected_) return;
        const Range b = SelectedBlock();
        if (b.r1 > 0) onBlockSelected_(TSpreadBlockSelected{b.c1, b.r1, b.c2, b.r2});
    });
    layout->addWidget(frozen);
    layout->addWidget(main, 1);
    widget_ = box;
    main_ = main;
    frozenView_ = frozen;
    contentPx_.assign(widths_.size(), 0);
    FitHeadings();
    FitHeldRows();
    for (int32 c = 0; c <= maxCols_; ++c) ApplyColumnWidth(c);
    ApplyFrozen();
    return box;
}

void TVbxSpreadSheet::Impl::ApplyColumnWidth(int32 col) {
    if (col < 0 || col >= static_cast<int32>(widths_.size())) return;
    const int px = ColumnPixels(col);
    applyingWidths_ = true;
    for (QTableView* v : {frozenView_.data(), main_.data()}) {
        if (!v) continue;
        if (col == 0) {
            v->verticalHeader()->setFixedWidth(px);
            v->verticalHeader()->setVisible(px > 0);
        } else {
            v->setColumnWidth(col - 1, px);
        }
    }
    applyingWidths_ = false;
}

int TVbxSpreadSheet::Impl::ColumnPixels(int32 col) const {
    if (col < 0 || col >= static_cast<int32>(widths_.size())) return 0;
    const float set = widths_[static_cast<std::size_t>(col)];
    if (set <= 0) return 0;
    if (const auto it = userPx_.find(col); it != userPx_.end()) return it->second;
    const int px = static_cast<int>(std::lround(set * CharWidth()));
    const std::size_t c = static_cast<std::size_t>(col);
    return std::max(px, c < contentPx_.size() ? contentPx_[c] : 0);
}

void TVbxSpreadSheet::Impl::UserResized(const QTableView* from, int section, int px) {
    const int32 col = section + 1;
    if (col < 1 || col > maxCols_) return;
    userPx_[col] = px;
    // Both views show the same columns: the one not dragged follows.
    applyingWidths_ = true;
    for (QTableView* v : {frozenView_.data(), main_.data()})
        if (v && v != from) v->setColumnWidth(section, px);
    applyingWidths_ = false;
}

namespace {
std::string WithoutTrailingBlanks(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}
}  // namespace

// Pixels the cell's content takes, with the room the delegate leaves either side (0 for none).
int TVbxSpreadSheet::Impl::TextPixels(int32 col, int32 row) const {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    const QStyle* style = main_ ? main_->style() : QApplication::style();
    const int pad = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, main_) + 1) + 2;
    if (kind == kCellCheckBox)
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, main_) + pad;
    std::string text =
        kind == kCellButton
            ? CellText(col, row)
            : data(index(row - 1, col - 1), Qt::DisplayRole).toString().toStdString();
    text = WithoutTrailingBlanks(std::move(text));
    if (text.empty()) return 0;
    QFont font = font_;
    if (a.bold.value_or(false)) font.setBold(true);
    const int px = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text)) + pad;
    return kind == kCellButton
               ? px + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, main_)
               : px;
}

void TVbxSpreadSheet::Impl::FitHeadings() {
    if (contentPx_.size() != widths_.size()) return;
    const QStyle* style = main_ ? main_->style() : QApplication::style();
    const int pad = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, main_) + 2;
    const QFontMetrics fm(font_);
    for (int32 c = 1; c <= maxCols_; ++c) {
        const std::string text = WithoutTrailingBlanks(CellText(c, 0));
        if (text.empty()) continue;
        const int px = fm.size(0, QString::fromStdString(text)).width() + pad;
        int& need = contentPx_[static_cast<std::size_t>(c)];
        if (px > need) {
            need = px;
            ApplyColumnWidth(c);
        }
    }
}

void TVbxSpreadSheet::Impl::FitRows(int32 r1, int32 r2) {
    if (contentPx_.size() != widths_.size() || maxCols_ <= 0) return;
    std::vector<int> before(widths_.size());
    for (int32 c = 0; c <= maxCols_; ++c) before[static_cast<std::size_t>(c)] = ColumnPixels(c);
    auto grow = [this](int32 col, int px) {
        int& need = contentPx_[static_cast<std::size_t>(col)];
        need = std::max(need, px);
    };
    for (auto it = rows_.lower_bound(std::max(r1, 1)); it != rows_.end() && it->first <= r2; ++it) {
        const int32 row = it->first;
        if (row > modelRows_) break;
        if (hidden_.count(row)) continue;
        for (int32 c = 1; c <= maxCols_; ++c) {
            const int px = TextPixels(c, row);
            if (px <= 0) continue;
            const CellAttr a = Attr(c, row);
            const bool runsOn = a.kind.value_or(kCellText) == kCellText &&
                                a.align.value_or(0) == 0 && c < maxCols_ &&
                                CellText(c + 1, row).empty();
            if (!runsOn) {
                grow(c, px);
                continue;
            }
            // The text runs on over the empty cells after it: the last shown one of them takes
            // what the run lacks.
            int32 end = c + 1;
            while (end < maxCols_ && CellText(end + 1, row).empty()) ++end;
            int room = 0;
            int32 last = c;
            for (int32 k = c; k <= end; ++k) {
                const int w = ColumnPixels(k);
                room += w;
                if (w > 0) last = k;
            }
            if (room < px) grow(last, ColumnPixels(last) + px - room);
            c = end;
        }
    }
    // The row headings: the highest row number, or a row's own heading.
    if (widths_[0] > 0) {
        const QStyle* style = main_ ? main_->style() : QApplication::style();
        const int pad = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, main_) + 2;
        const QFontMetrics fm(font_);
        int px = fm.horizontalAdvance(QString::number(modelRows_)) + pad;
        for (auto it = rows_.lower_bound(std::max(r1, 1)); it != rows_.end() && it->first <= r2;
             ++it)
            if (!it->second.cells.empty() && !it->second.cells[0].empty())
                px = std::max(px, fm.horizontalAdvance(QString::fromStdString(
                                      WithoutTrailingBlanks(it->second.cells[0]))) +
                                      pad);
        grow(0, px);
    }
    for (int32 c = 0; c <= maxCols_; ++c)
        if (ColumnPixels(c) != before[static_cast<std::size_t>(c)]) ApplyColumnWidth(c);
}

void TVbxSpreadSheet::Impl::ApplyRowHeight(int32 row) {
    QTableView* v = main_;
    if (!v) return;
    if (row == -1) {
        const int px = HeightPixels(defaultRowHeight_);
        v->verticalHeader()->setDefaultSectionSize(px);
        if (frozenView_) frozenView_->verticalHeader()->setDefaultSectionSize(px);
        for (auto& [r, h] : rowHeights_) ApplyRowHeight(r);
    } else if (row >= 1 && row <= modelRows_) {
        const auto it = rowHeights_.find(row);
        const float h = it == rowHeights_.end() ? defaultRowHeight_ : it->second;
        const int px = HeightPixels(h);
        v->setRowHeight(row - 1, px);
        if (frozenView_ && row <= frozen_) frozenView_->setRowHeight(row - 1, px);
    }
    Relayout();
}

void TVbxSpreadSheet::Impl::ApplyRowHeights() {
    for (const auto& [r, h] : rowHeights_) {
        if (r > modelRows_) break;
        ApplyRowHeight(r);
    }
}

void TVbxSpreadSheet::Impl::ApplyHidden(int32 row) {
    if (row < 1 || row > modelRows_) return;
    const bool hidden = hidden_.count(row) != 0;
    if (main_) main_->setRowHidden(row - 1, hidden || row <= frozen_);
    if (frozenView_ && row <= frozen_) frozenView_->setRowHidden(row - 1, hidden);
}

void TVbxSpreadSheet::Impl::ShiftHidden(int32 row, int32 delta) {
    std::set<int32> moved;
    for (int32 r : hidden_) {
        if (delta < 0 && r == row) continue;
        moved.insert(r >= row + (delta < 0 ? 1 : 0) ? r + delta : r);
    }
    hidden_ = std::move(moved);
}

void TVbxSpreadSheet::Impl::ApplyFrozen() {
    QTableView* v = main_;
    QTableView* fv = frozenView_;
    if (!v || !fv) return;
    const int32 f = std::min(frozen_, modelRows_);
    // Rows near the frozen ones may have moved under inserted or deleted rows.
    for (int32 r = 1; r <= std::min(modelRows_, std::max(f, hiddenFrozen_) + 2); ++r)
        ApplyHidden(r);
    hiddenFrozen_ = f;
    fv->setVisible(f > 0);
    v->horizontalHeader()->setVisible(f == 0);
    Relayout();
}

void TVbxSpreadSheet::Impl::Relayout() {
    QTableView* fv = frozenView_;
    if (!fv || !fv->isVisibleTo(widget_)) return;
    int h = fv->horizontalHeader()->sizeHint().height() + 2 * fv->frameWidth();
    for (int r = 0; r < frozenModel_->rowCount(); ++r) h += fv->rowHeight(r);
    fv->setFixedHeight(h);
}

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
    b = {maxCols_ + 1, 0, modelRows_ + 1, 0};
    for (const QModelIndex& i : sel) {
        b.c1 = std::min(b.c1, i.column() + 1);
        b.c2 = std::max(b.c2, i.column() + 1);
        b.r1 = std::min(b.r1, i.row() + 1);
        b.r2 = std::max(b.r2, i.row() + 1);
    }
    return b;
}

// --- block texts, clipboard ---

namespace {
// A cell's text as it reads, without the blanks that pad it.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

std::string TVbxSpreadSheet::Impl::BlockText(const Range& b, bool forClipboard) const {
    std::string out;
    for (int32 r = b.r1; r <= b.r2; ++r) {
        if (r != 0 && !Held(r) && !forClipboard) continue;  // a row not held reads as nothing
        std::string line;
        bool any = false;
        for (int32 c = b.c1; c <= b.c2; ++c) {
            if (c > b.c1) line += '\t';
            const std::string t = forClipboard ? Trimmed(CellText(c, r)) : CellText(c, r);
            any = any || !t.empty();
            line += t;
        }
        if (forClipboard)
            out += line + "\n";
        else
            out += (any ? line : std::string()) + "\r";
    }
    return out;
}

void TVbxSpreadSheet::Impl::WriteBlockText(const Range& b, const std::string& text) {
    const std::vector<std::string> lines = SplitRows(text);
    int32 r = b.r1;
    ++quiet_;
    for (const std::string& line : lines) {
        if (r > b.r2) break;
        const std::vector<std::string> cells = Split(line, '\t');
        int32 c = b.c1;
        for (const std::string& cell : cells) {
            if (c > b.c2) break;
            SetCellText(c, r, cell);
            ++c;
        }
        ++r;
    }
    --quiet_;
    if (quiet_ || r == b.r1) return;
    if (b.r1 == 0) {
        emit headerDataChanged(Qt::Horizontal, 0, std::max(maxCols_ - 1, 0));
        FitHeadings();
        if (r == 1) return;
    }
    if (b.c1 == 0) emit headerDataChanged(Qt::Vertical, std::max(b.r1, 1) - 1, r - 2);
    CellsChanged(std::max(b.r1, 1), r - 1);
    FitRows(std::max(b.r1, 1), r - 1);
}

bool TVbxSpreadSheet::Impl::HasSelection() const {
    const QTableView* v = main_;
    return v && v->selectionModel() && v->selectionModel()->hasSelection();
}

void TVbxSpreadSheet::Impl::Copy() {
    // Nothing selected: the clipboard keeps what it holds.
    if (!HasSelection()) return;
    Range b = SelectedBlock();
    if (b.r1 < 1 || b.c1 < 1) return;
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
            if (CellText(c, r).empty() || !AcceptsUserText(c, r, empty)) continue;
            SetCellText(c, r, empty);
            if (Row* row = Held(r)) row->changed = true;
            if (onChange_) onChange_(TSpreadChange{c, r});
        }
}

void TVbxSpreadSheet::Impl::Paste() {
    Range b = SelectedBlock();
    if (b.r1 < 1 || b.c1 < 1) return;
    const std::vector<std::string> lines = SplitRows(GetClipboardText());
    if (lines.empty()) return;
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
            if (!AcceptsUserText(c, r, text)) {
                if (!reported) reported = ReportRangeRefusal(c, r);
                continue;
            }
            if (CellText(c, r) == text) continue;
            SetCellText(c, r, text);
            if (Row* row = Held(r)) row->changed = true;
            if (onChange_) onChange_(TSpreadChange{c, r});
        }
    }
}

// --- printing ---

void TVbxSpreadSheet::Impl::Print() {
    QPainter* p = printPainter_;
    if (!p || !p->isActive()) return;
    Range b = printBlockOnly_ ? Block(false) : Range{1, maxCols_, 1, modelRows_};
    b.r1 = std::max(b.r1, 1);
    if (b.c1 < 1) b.c1 = 1;
    const QRect page = p->viewport();
    p->save();
    QFont font = font_;
    font.setPointSizeF(font_.pointSizeF() > 0 ? font_.pointSizeF() : 8);
    p->setFont(font);
    const QFontMetrics fm(font, p->device());
    const int lineH = fm.height() + fm.height() / 3;
    const int margin = fm.height();
    // Columns in proportion to their widths on screen, fitted to the page.
    double total = 0;
    for (int32 c = b.c1; c <= b.c2; ++c) total += widths_[static_cast<std::size_t>(c)];
    const double scale =
        total > 0 ? std::min(1.0, (page.width() - 2 * margin) / (total * fm.averageCharWidth()))
                  : 1;
    std::vector<int> xs{page.left() + margin};
    for (int32 c = b.c1; c <= b.c2; ++c)
        xs.push_back(xs.back() + static_cast<int>(widths_[static_cast<std::size_t>(c)] *
                                                  fm.averageCharWidth() * scale));
    auto* paged = dynamic_cast<QPagedPaintDevice*>(p->device());
    int32 r = b.r1;
    int pageNo = 1;
    while (true) {
        int y = page.top() + margin;
        if (!printHeader_.empty()) {
            p->drawText(QRect(page.left() + margin, y, page.width() - 2 * margin, lineH),
                        Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(printHeader_));
            y += lineH * 2;
        }
        for (int32 c = b.c1; c <= b.c2; ++c) {
            const QRect cell(xs[c - b.c1], y, xs[c - b.c1 + 1] - xs[c - b.c1], lineH);
            p->drawRect(cell);
            p->drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                        QString::fromStdString(CellText(c, 0)));
        }
        y += lineH;
        const int bottom = page.bottom() - margin - (printFooter_.empty() ? 0 : 2 * lineH);
        while (r <= b.r2 && y + lineH <= bottom) {
            if (onDemand_ && !Held(r)) EnsureHeld(r, std::min(b.r2, r + 50));
            if (hidden_.count(r)) {
                ++r;
                continue;
            }
            for (int32 c = b.c1; c <= b.c2; ++c) {
                const QRect cell(xs[c - b.c1], y, xs[c - b.c1 + 1] - xs[c - b.c1], lineH);
                p->drawRect(cell);
                const QVariant align = data(index(r - 1, c - 1), Qt::TextAlignmentRole);
                const int16 kind = Kind(c, r);
                QString text = kind == kCellCheckBox
                                   ? (CellText(c, r) == "1" ? QStringLiteral("X") : QString())
                                   : data(index(r - 1, c - 1), Qt::DisplayRole).toString();
                if (kind == kCellButton) text = QString::fromStdString(CellText(c, r));
                p->drawText(cell.adjusted(2, 0, -2, 0),
                            static_cast<int>(align.value<Qt::Alignment>()), text);
            }
            y += lineH;
            ++r;
        }
        if (!printFooter_.empty())
            p->drawText(
                QRect(page.left() + margin, bottom + lineH, page.width() - 2 * margin, lineH),
                Qt::AlignHCenter | Qt::AlignVCenter,
                QString::fromStdString(printFooter_) + QString("  %1").arg(pageNo));
        if (r > b.r2 || !paged) break;
        paged->newPage();
        ++pageNo;
    }
    p->restore();
}

// --- actions ---

void TVbxSpreadSheet::Impl::Action(int32 action) {
    QTableView* v = main_;
    switch (action) {
        case kSsActionActivateCell:
            if (v && modelRows_ > 0 && maxCols_ > 0) {
                const int32 r = std::clamp<int32>(row_, 1, modelRows_);
                const int32 c = std::clamp<int32>(col_, 1, maxCols_);
                programmatic_ = true;
                v->setCurrentIndex(index(r - 1, c - 1));
                programmatic_ = false;
            }
            return;
        case kSsActionGotoCell:
            if (v && modelRows_ > 0) {
                const int32 r = std::clamp<int32>(row_, 1, modelRows_);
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
                if (b.r1 < 1 || b.r2 < b.r1) return;
                programmatic_ = true;
                v->selectionModel()->select(QItemSelection(index(b.r1 - 1, std::max(b.c1, 1) - 1),
                                                           index(b.r2 - 1, std::max(b.c2, 1) - 1)),
                                            QItemSelectionModel::ClearAndSelect);
                programmatic_ = false;
            }
            return;
        case kSsActionDeleteRow:
            if (onDemand_ || row_ <= modelRows_) DeleteRowAt(row_);
            return;
        case kSsActionInsertRow:
            InsertRowAt(row_);
            return;
        case kSsActionClear: {
            const Range b = Block(false);
            for (auto& [r, row] : rows_) {
                if (r < b.r1 || r > b.r2) continue;
                for (int32 c = std::max(b.c1, 1); c <= b.c2; ++c)
                    if (static_cast<std::size_t>(c) < row.cells.size())
                        row.cells[static_cast<std::size_t>(c)].clear();
            }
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
                v->selectionModel()->select(
                    QItemSelection(index(b.r1 - 1, 0),
                                   index(std::min(b.r2, modelRows_) - 1, maxCols_ - 1)),
                    QItemSelectionModel::Deselect);
                programmatic_ = false;
            }
            return;
        case kSsActionSetBorder: {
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
                CancelEdits();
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

// --- the control ---

TVbxSpreadSheet::TVbxSpreadSheet(TDialog* parent, int id)
    : TControl(parent, id), impl_(std::make_unique<Impl>(*this)) {}

TVbxSpreadSheet::~TVbxSpreadSheet() {
    // The views go before the rows they show.
    delete GetHandle();
}

QWidget* TVbxSpreadSheet::MakeWidget(QWidget* parent, const DialogControlResource& control,
                                     const DialogResource& dialog) {
    if (control.kind != ControlKind::SpreadSheet) return nullptr;
    return impl_->MakeWidget(parent, dialog.FindSpreadSheet(control.id));
}

void TVbxSpreadSheet::SetPrintPainter(QPainter* painter) { impl_->printPainter_ = painter; }

int TVbxSpreadSheet::FittedWidth() const {
    const Impl& s = *impl_;
    int px = 0;
    for (int32 c = 0; c <= s.maxCols_; ++c) px += s.ColumnPixels(c);
    if (const QTableView* v = s.main_)
        px += 2 * v->frameWidth() + v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    return px;
}

bool TVbxSpreadSheet::IsRowChanged(int32 row) const {
    const Row* r = impl_->Held(row);
    return r && r->changed;
}

void TVbxSpreadSheet::SetRowUnchanged(int32 row) {
    if (Row* r = impl_->Held(row)) r->changed = false;
}

void TVbxSpreadSheet::FetchVisibleRows() { impl_->Fetch(); }

void TVbxSpreadSheet::OnBlockSelected(std::function<void(const TSpreadBlockSelected&)> h) {
    impl_->onBlockSelected_ = std::move(h);
}
void TVbxSpreadSheet::OnButtonClicked(std::function<void(const TSpreadButtonClicked&)> h) {
    impl_->onButtonClicked_ = std::move(h);
}
void TVbxSpreadSheet::OnChange(std::function<void(const TSpreadChange&)> h) {
    impl_->onChange_ = std::move(h);
}
void TVbxSpreadSheet::OnEditChange(std::function<void(const TSpreadEditChange&)> h) {
    impl_->onEditChange_ = std::move(h);
}
void TVbxSpreadSheet::OnQueryRows(std::function<void(TSpreadQueryRows&)> h) {
    impl_->onQueryRows_ = std::move(h);
}
void TVbxSpreadSheet::OnDiscardRows(std::function<void(const TSpreadDiscardRows&)> h) {
    impl_->onDiscardRows_ = std::move(h);
}

bool TVbxSpreadSheet::SetProp(int16 prop, int32 value, int32 index) {
    Impl& s = *impl_;
    switch (prop) {
        case kSsBold: {
            const bool bold = value != 0;
            if (s.blockMode_) {
                s.SetAttr([bold](CellAttr& a) { a.bold = bold; });
            } else if (s.main_ && s.main_->currentIndex().isValid()) {
                const QModelIndex cur = s.main_->currentIndex();
                if (Row* r = s.WritableRow(cur.row() + 1)) {
                    r->attrs[cur.column() + 1].bold = bold;
                    s.CellsChanged(cur.row() + 1, cur.row() + 1);
                    s.FitRows(cur.row() + 1, cur.row() + 1);
                }
            }
            return true;
        }
        case kSsAction:
            s.Action(value);
            return true;
        case kSsCellType:
            s.SetAttr([value](CellAttr& a) { a.kind = static_cast<int16>(value); });
            return true;
        case kSsCol:
            s.col_ = value;
            return true;
        case kSsCol2:
            s.col2_ = value;
            return true;
        case kSsColWidth:
            return SetProp(prop, static_cast<float>(value), index);
        case kSsBackColor:
            s.SetAttr([value](CellAttr& a) { a.back = value; });
            return true;
        case kSsForeColor:
            s.SetAttr([value](CellAttr& a) { a.fore = value; });
            return true;
        case kSsLock:
            s.SetAttr([value](CellAttr& a) { a.locked = value != 0; });
            return true;
        case kSsPosition:
            s.position_ = value;
            return true;
        case kSsRedraw:
            s.redraw_ = value != 0;
            if (s.widget_) s.widget_->setUpdatesEnabled(s.redraw_);
            if (s.redraw_) s.ScheduleFetch();
            return true;
        case kSsRow:
            s.row_ = value;
            return true;
        case kSsRow2:
            s.row2_ = value;
            return true;
        case kSsRowHeight:
            return SetProp(prop, static_cast<float>(value), index);
        case kSsDecimalPlaces:
            s.SetAttr([value](CellAttr& a) { a.decimals = static_cast<int16>(value); });
            return true;
        case kSsDecimalMax:
        case kSsDecimalMin:
            return SetProp(prop, std::to_string(value), index);
        case kSsDecimalSetting1:
            s.decimalSetting1_ = value;
            return true;
        case kSsDecimalSetting2:
            s.decimalSetting2_ = value;
            return true;
        case kSsBlockMode:
            s.blockMode_ = value != 0;
            return true;
        case kSsResized:
            if (value != 0) {
                s.Relayout();
                s.ScheduleFetch();
            }
            return true;
        case kSsFrozenRows:
            s.frozen_ = std::max<int32>(value, 0);
            if (s.frozenModel_) s.frozenModel_->Reset();
            for (int32 c = 0; c <= s.maxCols_; ++c) s.ApplyColumnWidth(c);
            s.ApplyFrozen();
            s.ScheduleFetch();
            return true;
        case kSsPrintBlockOnly:
            s.printBlockOnly_ = value != 0;
            return true;
        case kSsBufferSetting1:
            s.buffer173_ = value;
            return true;
        case kSsBufferAround:
            s.bufferAround_ = std::max<int32>(value, 0);
            return true;
        case kSsBufferKeep:
            s.bufferKeep_ = std::max<int32>(value, 0);
            return true;
        case kSsBufferSetting2:
            s.buffer184_ = value;
            return true;
        case kSsRowsOnDemand:
            if ((value != 0) != s.onDemand_) {
                s.onDemand_ = value != 0;
                s.onDemandRows_ = s.modelRows_;
            }
            return true;
        case kSsOnDemandRows:
            s.onDemandRows_ = value;
            if (s.onDemand_) s.SetRowCount(std::max<int32>(value, 0));
            return true;
        case kSsRowHidden:
            if (s.row_ >= 1 && s.row_ <= s.modelRows_) {
                if (value != 0)
                    s.hidden_.insert(s.row_);
                else
                    s.hidden_.erase(s.row_);
                s.ApplyHidden(s.row_);
                s.Relayout();
                if (value == 0) s.FitRows(s.row_, s.row_);
            }
            return true;
        case kSsBorderMask:
            s.borderMask_ = static_cast<int16>(value);
            return true;
        case kSsBorderStyle:
            s.borderStyle_ = static_cast<int16>(value);
            return true;
        case kSsAlign:
            s.SetAttr([value](CellAttr& a) { a.align = static_cast<int16>(value); });
            return true;
        default:
            if ((prop >= 126 && prop <= 138) || prop == 152) {
                s.printNumbers_[prop] = value;
                return true;
            }
            return false;
    }
}

bool TVbxSpreadSheet::SetProp(int16 prop, float value, int32 index) {
    Impl& s = *impl_;
    switch (prop) {
        case kSsColWidth:
            if (index < 0 || index >= static_cast<int32>(s.widths_.size())) return false;
            s.widths_[static_cast<std::size_t>(index)] = std::max(value, 0.0f);
            s.userPx_.erase(index);
            s.ApplyColumnWidth(index);
            return true;
        case kSsRowHeight:
            if (index == -1)
                s.defaultRowHeight_ = std::max(value, 0.0f);
            else
                s.rowHeights_[index] = std::max(value, 0.0f);
            s.ApplyRowHeight(index);
            return true;
        default:
            return SetProp(prop, static_cast<int32>(std::lround(value)), index);
    }
}

bool TVbxSpreadSheet::SetProp(int16 prop, const std::string& value, int32 index) {
    Impl& s = *impl_;
    switch (prop) {
        case kSsClip:
            s.WriteBlockText(s.Block(false), value);
            return true;
        case kSsText:
            s.SetCellText(s.col_, s.row_, value);
            return true;
        case kSsDecimalMax:
        case kSsDecimalMin: {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end == value.c_str()) return false;
            if (prop == kSsDecimalMax)
                s.SetAttr([v](CellAttr& a) { a.maximum = v; });
            else
                s.SetAttr([v](CellAttr& a) { a.minimum = v; });
            return true;
        }
        case kSsComboList:
            s.SetAttr([&value](CellAttr& a) { a.choices = value; });
            return true;
        case kSsPrintJobName:
            s.printJob_ = value;
            return true;
        case kSsPrintHeader:
            s.printHeader_ = value;
            return true;
        case kSsPrintFooter:
            s.printFooter_ = value;
            return true;
        default: {
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str()) return false;
            return SetProp(prop, static_cast<int32>(v), index);
        }
    }
}

bool TVbxSpreadSheet::GetProp(int16 prop, int32& value, int32 index) const {
    const Impl& s = *impl_;
    const int32 col = s.col_ == -1 ? 1 : s.col_;
    const int32 row = s.row_ == -1 ? 1 : s.row_;
    switch (prop) {
        case kSsBold:
            value = s.Attr(col, row).bold.value_or(false) ? 1 : 0;
            return true;
        case kSsCellType:
            value = s.Kind(col, row);
            return true;
        case kSsCol:
            value = s.col_;
            return true;
        case kSsCol2:
            value = s.col2_;
            return true;
        case kSsBackColor:
            value = s.Attr(col, row).back.value_or(kSsEditableBackColor);
            return true;
        case kSsForeColor:
            value = s.Attr(col, row).fore.value_or(kSsTextColor);
            return true;
        case kSsLock:
            value = s.Attr(col, row).locked.value_or(false) ? 1 : 0;
            return true;
        case kSsMaxCols:
            value = s.maxCols_;
            return true;
        case kSsVisibleRows: {
            value = 0;
            if (QTableView* v = s.main_) {
                const int h = v->viewport()->height();
                for (int r = v->rowAt(0); r >= 0 && r < s.modelRows_; ++r) {
                    if (v->rowViewportPosition(r) + v->rowHeight(r) > h) break;
                    if (!v->isRowHidden(r)) ++value;
                }
            }
            return true;
        }
        case kSsPosition:
            value = s.position_;
            return true;
        case kSsRedraw:
            value = s.redraw_ ? 1 : 0;
            return true;
        case kSsRow:
            value = s.row_;
            return true;
        case kSsRow2:
            value = s.row2_;
            return true;
        case kSsIsBlockSelected:
            value = s.HasSelection() ? 1 : 0;
            return true;
        case kSsSelBlockCol:
        case kSsSelBlockCol2:
        case kSsSelBlockRow:
        case kSsSelBlockRow2: {
            const Impl::Range b = s.SelectedBlock();
            value = prop == kSsSelBlockCol    ? b.c1
                    : prop == kSsSelBlockCol2 ? b.c2
                    : prop == kSsSelBlockRow  ? b.r1
                                              : b.r2;
            return true;
        }
        case kSsDecimalPlaces:
            value = s.Attr(col, row).decimals.value_or(2);
            return true;
        case kSsBlockMode:
            value = s.blockMode_ ? 1 : 0;
            return true;
        case kSsFrozenRows:
            value = s.frozen_;
            return true;
        case kSsPrintBlockOnly:
            value = s.printBlockOnly_ ? 1 : 0;
            return true;
        case kSsBufferSetting1:
            value = s.buffer173_;
            return true;
        case kSsBufferAround:
            value = s.bufferAround_;
            return true;
        case kSsBufferKeep:
            value = s.bufferKeep_;
            return true;
        case kSsBufferSetting2:
            value = s.buffer184_;
            return true;
        case kSsRowsOnDemand:
            value = s.onDemand_ ? 1 : 0;
            return true;
        case kSsOnDemandRows:
            value = s.onDemand_ ? s.onDemandRows_ : s.modelRows_;
            return true;
        case kSsRowHidden:
            value = s.hidden_.count(s.row_) ? 1 : 0;
            return true;
        case kSsBorderMask:
            value = s.Attr(col, row).border.value_or(0);
            return true;
        case kSsBorderStyle:
            value = s.borderStyle_;
            return true;
        case kSsHeldRows:
            value = s.onDemand_ ? s.WindowCount() : s.modelRows_;
            return true;
        case kSsFirstHeldRow:
            value = s.onDemand_ ? s.WindowFirst() : (s.modelRows_ > 0 ? 1 : 0);
            return true;
        case kSsAlign:
            value = s.Attr(col, row).align.value_or(0);
            return true;
        case kSsColWidth:
        case kSsRowHeight: {
            float f = 0;
            if (!GetProp(prop, f, index)) return false;
            value = static_cast<int32>(f);
            return true;
        }
        default:
            if ((prop >= 126 && prop <= 138) || prop == 152) {
                const auto it = s.printNumbers_.find(prop);
                value = it == s.printNumbers_.end() ? 0 : it->second;
                return true;
            }
            return false;
    }
}

bool TVbxSpreadSheet::GetProp(int16 prop, float& value, int32 index) const {
    const Impl& s = *impl_;
    switch (prop) {
        case kSsColWidth:
            if (index < 0 || index >= static_cast<int32>(s.widths_.size())) return false;
            value = s.widths_[static_cast<std::size_t>(index)];
            return true;
        case kSsRowHeight: {
            const auto it = s.rowHeights_.find(index);
            value = s.HeightPoints(it == s.rowHeights_.end() ? s.defaultRowHeight_ : it->second);
            return true;
        }
        default: {
            int32 v = 0;
            if (!GetProp(prop, v, index)) return false;
            value = static_cast<float>(v);
            return true;
        }
    }
}

bool TVbxSpreadSheet::GetProp(int16 prop, std::string& value, int32 index) const {
    const Impl& s = *impl_;
    switch (prop) {
        case kSsClip:
            value = s.BlockText(s.Block(false), false);
            return true;
        case kSsText:
            value = s.CellText(s.col_ == -1 ? 1 : s.col_, s.row_ == -1 ? 1 : s.row_);
            return true;
        case kSsDecimalMax:
        case kSsDecimalMin: {
            const CellAttr a = s.Attr(s.col_ == -1 ? 1 : s.col_, s.row_ == -1 ? 1 : s.row_);
            const double v = prop == kSsDecimalMax ? a.maximum.value_or(0) : a.minimum.value_or(0);
            value = QString::number(v, 'f', 6).toStdString();
            return true;
        }
        case kSsComboList:
            value =
                s.Attr(s.col_ == -1 ? 1 : s.col_, s.row_ == -1 ? 1 : s.row_).choices.value_or("");
            return true;
        case kSsPrintJobName:
            value = s.printJob_;
            return true;
        case kSsPrintHeader:
            value = s.printHeader_;
            return true;
        case kSsPrintFooter:
            value = s.printFooter_;
            return true;
        default: {
            int32 v = 0;
            if (!GetProp(prop, v, index)) return false;
            value = std::to_string(v);
            return true;
        }
    }
}

}  // namespace vek
