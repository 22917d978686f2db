// sheetimpl.h — inside the spreadsheet control: the rows it holds with their cells' looks, the
// model the views show, the views with their delegate, and what the files of the control
// (cells and text, selection and keys, rows on demand, painting, properties) share.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QValidator>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/vbx/vbxspread.h"
#include "resources/resource.h"

namespace vek {
namespace vbx {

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

// Whole words of the sheet's texts: the cells of a row split at sep, and the rows of a block
// text, each ending with "\r" (a "\n" after it, or alone, also ends a row).
std::vector<std::string> Split(const std::string& text, char sep);
std::vector<std::string> SplitRows(const std::string& text);
// A cell's text as it shows: trailing blanks draw nothing.
std::string WithoutTrailingBlanks(std::string text);
// A cell's text as it reads, without the blanks that pad it.
std::string Trimmed(const std::string& text);

inline QColor FromColorRef(int32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The marks of a cell that refused what was typed into it.
inline const QColor kRefusedBack{255, 210, 210};
inline const QColor kRefusedText{160, 0, 0};

inline bool IsNumericKind(int16 kind) { return kind == kCellDecimal || kind == kCellInteger; }

// Typed numbers accept digits, thousands separators, one point (decimal
// cells) and a leading sign. A minus sign is typed also into a cell whose
// minimum is not negative: the value is then refused with the cell's range,
// never taken without its sign.
class NumberValidator : public QValidator {
public:
    NumberValidator(bool decimal, QObject* parent) : QValidator(parent), decimal_(decimal) {}
    State validate(QString& input, int&) const override;

private:
    bool decimal_;
};

class FrozenModel;
class CellDelegate;

}  // namespace vbx

class TVbxSpreadSheet::Impl : public QAbstractTableModel {
public:
    using CellAttr = vbx::CellAttr;
    using Row = vbx::Row;
    using FrozenModel = vbx::FrozenModel;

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
    // After rows came, went or moved: their heights, cells, the frozen rows and those to fetch.
    void RowsMoved();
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
    // Pixels a text cell of that text takes, plain or bold (0 for an empty text).
    int TextPixels(const std::string& text, bool bold) const;
    int CellPad() const;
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
    // False when the cell is none that reports (not a number cell, or not open to the user);
    // report false only answers that.
    bool ReportRangeRefusal(int32 col, int32 row, bool report = true);
    // The refusal of a number cell: its range, after its column and row.
    std::string RefusalText(int32 col, int32 row) const;
    // The text a number cell refused, or none.
    const std::string* Refused(int32 col, int32 row) const {
        const auto it = refused_.find({row, col});
        return it == refused_.end() ? nullptr : &it->second;
    }
    // Refused texts of the rows first .. last forgotten (a cleared block, rows gone).
    void ForgetRefused(int32 c1, int32 c2, int32 r1, int32 r2);
    // Refused texts of rows from `row` on move by delta rows (-1: the row itself goes).
    void ShiftRefused(int32 row, int32 delta);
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
    // What the user typed or pasted into a number cell that could not take it: shown in its
    // cell, marked, until the cell takes a text or its rows are emptied, so that nothing typed
    // disappears behind the value it would have replaced. (row, column) to the text.
    std::map<std::pair<int32, int32>, std::string> refused_;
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

namespace vbx {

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

// Cell painting (borders, buttons, texts running on) and the editors of each kind.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TVbxSpreadSheet::Impl& sheet, QObject* parent)
        : QStyledItemDelegate(parent), sheet_(sheet) {}

    // An open editor is closed without writing its text into the cell.
    void CancelEdit();

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A left-aligned text runs on over the empty cells to its right, as in any spreadsheet:
    // its own cell shows it unshortened, and each empty cell it reaches draws its part.
    bool Overflows(int32 col, int32 row) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Paints the cell with the text of the cell at source, whose left edge lies offset pixels
    // left of this cell's, clipped to this cell.
    void PaintRunningText(QPainter* p, const QStyleOptionViewItem& option, int32 source, int32 row,
                          int offset) const;
    // Whether the cell shows running text (its own or of a cell to its left); paints it then.
    bool PaintOverflow(QPainter* p, const QStyleOptionViewItem& option, int32 col, int32 row) const;
    // The cell whose text would run on into this one (this one itself when its text may run on
    // to the right) and the pixels from that cell's left edge to this one's; false for none.
    bool RunSource(const QStyleOptionViewItem& option, int32 col, int32 row, int32& source,
                   int& offset) const;
    // Which of the cell's side edges a running text crosses.
    struct RunEdges {
        bool left = false;
        bool right = false;
    };
    RunEdges RunCrossing(const QStyleOptionViewItem& option, int32 col, int32 row) const;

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
}  // namespace vbx
}  // namespace vek
