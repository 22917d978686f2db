// sheetpaint.cpp — the spreadsheet on the screen and on paper: the views and their columns
// (widened to what they show, or as the user drags them), row heights, the frozen rows, the
// painting of cells and the printed pages.
#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/vbx/sheetimpl.h"

namespace vek {
using namespace vbx;

// The content is painted first and the grid and border lines last, so that they lie on top of
// whatever the content filled.
void vbx::CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = sheet_.Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (kind == kCellButton) {
        // The button is inset by one pixel on each side, so the cell's back colour is filled first
        // to show around it.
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
        // PaintOverflow both decides and paints. When it returns false it has drawn nothing, and
        // the base class paints the cell in the usual way.
        if (kind != kCellText || !PaintOverflow(p, option, col, row))
            QStyledItemDelegate::paint(p, option, index);
    }
    // The grid and the cell's borders, but no edge that a running text crosses: the text
    // spans the cells it needs.
    const RunEdges run = kind == kCellText ? RunCrossing(option, col, row) : RunEdges{};
    const QRect r = option.rect;
    p->save();
    const QWidget* view = option.widget;
    // The views have their own grid switched off, so the colour they would have used is asked from
    // the style.
    const QStyle* style = view ? view->style() : QApplication::style();
    p->setPen(QPen(QColor::fromRgba(static_cast<QRgb>(
                       style->styleHint(QStyle::SH_Table_GridLineColor, &option, view))),
                   1));
    // Each cell draws only its right and bottom grid lines. The left and top ones belong to its
    // neighbours, so a shared edge is not drawn twice.
    if (!run.right) p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    // The mask is a set of bits: 1 for the left edge, 2 for the right, 4 for the top. A mask of 5
    // draws left and top. The side edges give way to a running text, the top edge does not.
    if (const int16 mask = a.border.value_or(0); mask != 0) {
        p->setPen(QPen(Qt::black, 1));
        if ((mask & 1) && !run.left) p->drawLine(r.topLeft(), r.bottomLeft());
        if ((mask & 2) && !run.right) p->drawLine(r.topRight(), r.bottomRight());
        if (mask & 4) p->drawLine(r.topLeft(), r.topRight());
    }
    p->restore();
}

// A left-aligned text runs on over the empty cells to its right, as in any spreadsheet:
// its own cell shows it unshortened, and each empty cell it reaches draws its part.
bool vbx::CellDelegate::Overflows(int32 col, int32 row) const {
    const CellAttr a = sheet_.Attr(col, row);
    return a.kind.value_or(kCellText) == kCellText && a.align.value_or(0) == 0 &&
           !sheet_.CellText(col, row).empty();
}

// Paints the cell with the text of the cell at source, whose left edge lies offset pixels
// left of this cell's, clipped to this cell.
void vbx::CellDelegate::PaintRunningText(QPainter* p, const QStyleOptionViewItem& option,
                                         int32 source, int32 row, int offset) const {
    const QWidget* view = option.widget;
    // Two options are built: one for this cell, whose emptied text leaves only its own background
    // and selection to draw, and one for the source cell, which supplies the text and the font.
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
    // The colour follows this cell's selection and not the source's, so a run through a selected
    // cell changes colour just there.
    p->setPen(option.palette.color(
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // The text is laid out from the source cell's left edge, so the pieces drawn by neighbouring
    // cells line up. With the cell at 200, an offset of 80 and a margin of 3, it starts at 123.
    // The rectangle is made far wider than the cell and the clip does the cutting.
    p->drawText(
        QRect(r.left() - offset + margin, r.top(), offset + 100 * r.width() + 1000, r.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p->restore();
}

// Finds the cell whose text may show in this one, and how many pixels its left edge lies to the
// left. It does not measure the text, so true means only that a run is possible. RunCrossing does
// the measuring.
bool vbx::CellDelegate::RunSource(const QStyleOptionViewItem& option, int32 col, int32 row,
                                  int32& source, int& offset) const {
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    if (!view) return false;
    source = col;
    offset = 0;
    // A cell with its own text can only be its own source, and it counts as running only if the
    // next cell is empty.
    if (!sheet_.CellText(col, row).empty())
        return col < sheet_.maxCols_ && sheet_.CellText(col + 1, row).empty() &&
               Overflows(col, row);
    // The nearest text to the left, with only empty cells between it and this one.
    --source;
    while (source >= 1 && sheet_.CellText(source, row).empty()) {
        // View columns count from 0, hence source - 1. For a text in column 2 seen from column 4,
        // with columns 2 and 3 at 50 and 30 pixels, the loop adds 30 and the line after it 50,
        // giving 80.
        offset += view->columnWidth(source - 1);
        --source;
    }
    // The search may run off the left side, or stop at a text that is not left-aligned or not of
    // the text kind. Neither runs into this cell.
    if (source < 1 || !Overflows(source, row)) return false;
    offset += view->columnWidth(source - 1);
    return true;
}

vbx::CellDelegate::RunEdges vbx::CellDelegate::RunCrossing(const QStyleOptionViewItem& option,
                                                           int32 col, int32 row) const {
    RunEdges edges;
    int32 source = 0;
    int offset = 0;
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    if (!view || !RunSource(option, col, row, source, offset)) return edges;
    // From the source cell's left edge to the end of its text.
    const int reach = sheet_.TextPixels(source, row) - sheet_.CellPad() / 2;
    // TextPixels counts the room on both sides, so half of CellPad came off to leave the end of
    // the text. With offset 80, a width of 40 and a reach of 100, the left edge is crossed (100 >
    // 80) but the right one is not, as 100 does not pass 120.
    edges.left = source < col && reach > offset;
    // A run stops at the first cell that has a text, so the right edge is kept there however long
    // the text is.
    edges.right = col < sheet_.maxCols_ && sheet_.CellText(col + 1, row).empty() &&
                  reach > offset + view->columnWidth(col - 1);
    return edges;
}

// Whether the cell shows running text (its own or of a cell to its left); paints it then.
bool vbx::CellDelegate::PaintOverflow(QPainter* p, const QStyleOptionViewItem& option, int32 col,
                                      int32 row) const {
    int32 source = 0;
    int offset = 0;
    if (!RunSource(option, col, row, source, offset)) return false;
    PaintRunningText(p, option, source, row, offset);
    return true;
}

// --- the widget ---

int TVbxSpreadSheet::Impl::CharWidth() const {
    // At least 1, as column widths are multiplied by it and printing or fitting should not start
    // from nothing.
    return std::max(1, QFontMetrics(font_).averageCharWidth());
}

int TVbxSpreadSheet::Impl::LineHeight() const { return QFontMetrics(font_).height() + 4; }

// Before the widget exists, 96 dots per inch are assumed.
int TVbxSpreadSheet::Impl::Dpi() const { return widget_ ? widget_->logicalDpiY() : 96; }

// A point is 1/72 inch, so 12 points at 96 dots per inch are 16 pixels. Zero or less means no
// height was set and gives one line of the font.
int TVbxSpreadSheet::Impl::HeightPixels(float points) const {
    if (points <= 0) return LineHeight();
    return std::max(1, static_cast<int>(std::lround(points * Dpi() / 72.0)));
}

float TVbxSpreadSheet::Impl::HeightPoints(float points) const {
    // The reverse of HeightPixels for an unset height: a line of 20 pixels at 96 dots per inch is
    // reported as 15 points.
    return points > 0 ? points : static_cast<float>(LineHeight() * 72.0 / Dpi());
}

// Loads the columns and cells from the resource if there is one, then builds two stacked views,
// the frozen rows above and the whole sheet below. Widths are settled last, because the fitting
// needs both the data and the views.
QWidget* TVbxSpreadSheet::Impl::MakeWidget(QWidget* parent, const SpreadSheetResource* res) {
    font_ = parent->font();
    if (res) {
        maxCols_ = static_cast<int32>(res->columns.size());
        columns_.assign(res->columns.size(), {});
        // widths_ and headings_ have one slot more than there are columns: slot 0 is for the row
        // headings, so they are indexed by column number. columns_ has no such slot and is indexed
        // by column number less 1.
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
            // An empty list leaves the attribute unset, so it differs from a list that was given.
            if (!c.choices.empty()) a.choices = c.choices;
            a.align = c.align;
            widths_[i + 1] = c.width;
            headings_[i + 1] = c.heading;
        }
        frozen_ = res->frozenRows;
        modelRows_ = res->rows;
        // Every declared row gets an entry, even one without cells.
        for (int32 r = 1; r <= res->rows; ++r) rows_.try_emplace(r);
        for (const SpreadCellResource& cell : res->cells) {
            // Cells with a negative row or a column outside the sheet are skipped, which keeps the
            // indexing below in range.
            if (cell.row < 0 || cell.column < 0 || cell.column > maxCols_) continue;
            // Row 0 stands for the column headings, and its text replaces the heading given with
            // the column.
            if (cell.row == 0) {
                headings_[static_cast<std::size_t>(cell.column)] = cell.text;
                continue;
            }
            Row& r = rows_[cell.row];
            // A cell below the declared rows makes the sheet longer: 10 declared rows and a cell
            // in row 12 give 12.
            modelRows_ = std::max(modelRows_, cell.row);
            // A row's cells grow only as far as the highest column used, so readers must check the
            // size before they index.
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
        // Only a drag by the user is recorded. Widths set by the code itself raise the same
        // signal, and applyingWidths_ filters those out.
        QObject::connect(header, &QHeaderView::sectionResized, v,
                         [this, v, header](int section, int, int px) {
                             if (!applyingWidths_ && header->Dragging())
                                 UserResized(v, section, px);
                         });
        v->setItemDelegate(new CellDelegate(*this, v));
        // Each cell draws its own grid lines, leaving out those a running text crosses.
        v->setShowGrid(false);
        v->setFont(font_);
        // With a minimum of 0, narrow sections get the size asked for and are not held at the
        // style's own minimum.
        v->verticalHeader()->setMinimumSectionSize(0);
        v->horizontalHeader()->setMinimumSectionSize(0);
        v->verticalHeader()->setDefaultSectionSize(LineHeight());
        // Fixed keeps the user from dragging row heights. setRowHeight still works from code.
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setHighlightSections(false);
        v->verticalHeader()->setHighlightSections(false);
        v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        // The user's selection is one rectangle, which is what lets SelectedBlock describe it by
        // its corners.
        v->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setFocusPolicy(Qt::NoFocus);
    // The frozen rows have no scroll bar of their own, so they follow the sideways scrolling of
    // the main view to keep the columns aligned.
    QObject::connect(main->horizontalScrollBar(), &QScrollBar::valueChanged,
                     frozen->horizontalScrollBar(), &QScrollBar::setValue);
    // This must come after setModel, which gives the view a new selection model. A connection made
    // earlier would hang on the old one.
    QObject::connect(main->selectionModel(), &QItemSelectionModel::selectionChanged, main, [this] {
        if (programmatic_ || !onBlockSelected_) return;
        const Range b = SelectedBlock();
        if (b.r1 > 0) onBlockSelected_(TSpreadBlockSelected{b.c1, b.r1, b.c2, b.r2});
    });
    layout->addWidget(frozen);
    layout->addWidget(main, 1);
    // The members are set before the fitting below, because ApplyColumnWidth reaches the views
    // through them.
    widget_ = box;
    main_ = main;
    frozenView_ = frozen;
    // FitHeadings and FitRows return at once unless this has the same size as widths_, so it must
    // be sized before they run.
    contentPx_.assign(widths_.size(), 0);
    FitHeadings();
    FitHeldRows();
    // The fitting applies only the widths it changes, so every column is applied once here, with
    // column 0 for the row headings.
    for (int32 c = 0; c <= maxCols_; ++c) ApplyColumnWidth(c);
    ApplyFrozen();
    return box;
}

// Brings both views to the width that ColumnPixels works out. A column number outside widths_ is
// ignored.
void TVbxSpreadSheet::Impl::ApplyColumnWidth(int32 col) {
    if (col < 0 || col >= static_cast<int32>(widths_.size())) return;
    const int px = ColumnPixels(col);
    // Setting a width raises sectionResized. The flag keeps that from being taken for a drag by
    // the user.
    applyingWidths_ = true;
    for (QTableView* v : {frozenView_.data(), main_.data()}) {
        if (!v) continue;
        // Column 0 is not a model column but the vertical header, which is hidden when its width
        // comes to 0.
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
    // A set width of 0 or less hides the column, and this is tested first so that neither a
    // dragged width nor wide content brings it back.
    if (set <= 0) return 0;
    // A width the user dragged wins over both the set width and the content, even if it cuts the
    // text off.
    if (const auto it = userPx_.find(col); it != userPx_.end()) return it->second;
    const int px = static_cast<int>(std::lround(set * CharWidth()));
    const std::size_t c = static_cast<std::size_t>(col);
    // Otherwise the larger one counts: a width of 10 characters at 7 pixels is 70, and content
    // that needs 85 makes it 85.
    return std::max(px, c < contentPx_.size() ? contentPx_[c] : 0);
}

void TVbxSpreadSheet::Impl::UserResized(const QTableView* from, int section, int px) {
    const int32 col = section + 1;
    if (col < 1 || col > maxCols_) return;
    // Kept in pixels. From here on ColumnPixels returns this, so later fitting no longer moves the
    // column.
    userPx_[col] = px;
    // Both views show the same columns: the one not dragged follows.
    applyingWidths_ = true;
    for (QTableView* v : {frozenView_.data(), main_.data()})
        if (v && v != from) v->setColumnWidth(section, px);
    applyingWidths_ = false;
}

// The room the delegate leaves either side of a cell's content.
int TVbxSpreadSheet::Impl::CellPad() const {
    const QStyle* style = main_ ? main_->style() : QApplication::style();
    // Both sides get the focus margin plus 1, and 2 pixels are added on top: a style margin of 2
    // gives 2 * 3 + 2 = 8.
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, main_) + 1) + 2;
}

int TVbxSpreadSheet::Impl::TextPixels(const std::string& text, bool bold) const {
    // Trailing blanks take no room, and a text of nothing but blanks measures 0 without any
    // padding.
    const std::string shown = WithoutTrailingBlanks(text);
    if (shown.empty()) return 0;
    QFont font = font_;
    if (bold) font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(shown)) + CellPad();
}

// Pixels the cell's content takes, with the room the delegate leaves either side (0 for none).
int TVbxSpreadSheet::Impl::TextPixels(int32 col, int32 row) const {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    const QStyle* style = main_ ? main_->style() : QApplication::style();
    // A check box is measured by its indicator alone, whatever text the cell holds.
    if (kind == kCellCheckBox)
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, main_) + CellPad();
    // A button is measured by its raw text, as paint draws it. Other kinds use the text the model
    // displays, which can differ from the stored one.
    const int px =
        TextPixels(kind == kCellButton
                       ? CellText(col, row)
                       : data(index(row - 1, col - 1), Qt::DisplayRole).toString().toStdString(),
                   a.bold.value_or(false));
    return kind == kCellButton && px > 0
               ? px + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, main_)
               : px;
}

void TVbxSpreadSheet::Impl::FitHeadings() {
    // Until MakeWidget has sized contentPx_ there is nothing to fit.
    if (contentPx_.size() != widths_.size()) return;
    const QStyle* style = main_ ? main_->style() : QApplication::style();
    const int pad = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, main_) + 2;
    const QFontMetrics fm(font_);
    for (int32 c = 1; c <= maxCols_; ++c) {
        const std::string text = WithoutTrailingBlanks(CellText(c, 0));
        if (text.empty()) continue;
        // size() takes line breaks into account, so a heading of several lines needs only the
        // width of its widest line.
        const int px = fm.size(0, QString::fromStdString(text)).width() + pad;
        int& need = contentPx_[static_cast<std::size_t>(c)];
        // The needed width only grows here, so a shorter heading later does not narrow the column.
        if (px > need) {
            need = px;
            ApplyColumnWidth(c);
        }
    }
}

void TVbxSpreadSheet::Impl::FitRows(int32 r1, int32 r2) {
    if (contentPx_.size() != widths_.size() || maxCols_ <= 0) return;
    std::vector<int> before(widths_.size());
    // The widths at the start are kept, so that at the end only the columns that really changed
    // are applied to the views.
    for (int32 c = 0; c <= maxCols_; ++c) before[static_cast<std::size_t>(c)] = ColumnPixels(c);
    auto grow = [this](int32 col, int px) {
        int& need = contentPx_[static_cast<std::size_t>(col)];
        need = std::max(need, px);
    };
    // Only rows that the sheet holds between r1 and r2 are measured, so the columns can widen as
    // further rows arrive.
    for (auto it = rows_.lower_bound(std::max(r1, 1)); it != rows_.end() && it->first <= r2; ++it) {
        const int32 row = it->first;
        if (row > modelRows_) break;
        // Hidden rows do not widen a column.
        if (hidden_.count(row)) continue;
        for (int32 c = 1; c <= maxCols_; ++c) {
            const int px = TextPixels(c, row);
            if (px <= 0) continue;
            const CellAttr a = Attr(c, row);
            const bool runsOn = a.kind.value_or(kCellText) == kCellText &&
                                a.align.value_or(0) == 0 && c < maxCols_ &&
                                CellText(c + 1, row).empty();
            // A text that cannot run on has to fit in its own column.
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
                // Hidden columns have width 0 and cannot take the missing room, so the last shown
                // column is remembered.
                if (w > 0) last = k;
            }
            // A text needing 200 pixels over columns of 80, 60 and 40 finds 180, so the last one
            // grows to 40 + 200 - 180 = 60. Columns that already have room for the run stay as
            // they are.
            if (room < px) grow(last, ColumnPixels(last) + px - room);
            // The cells up to end are empty, so the loop goes on after them.
            c = end;
        }
    }
    // The row headings: the highest row number, or a row's own heading.
    if (widths_[0] > 0) {
        const QStyle* style = main_ ? main_->style() : QApplication::style();
        const int pad = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, main_) + 2;
        const QFontMetrics fm(font_);
        // The highest number is measured even when its row is not held, so the heading column fits
        // every row number from the start.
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
    // Row -1 stands for the default height. Rows with a height of their own are applied again
    // after it, so that the default does not override them.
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
        // A frozen row appears in both views, so both get the height.
        if (frozenView_ && row <= frozen_) frozenView_->setRowHeight(row - 1, px);
    }
    // The frozen view is exactly as tall as its rows, so it is measured again after a height
    // change.
    Relayout();
}

void TVbxSpreadSheet::Impl::ApplyRowHeights() {
    for (const auto& [r, h] : rowHeights_) {
        // Stopping here relies on rowHeights_ being in ascending order of rows.
        if (r > modelRows_) break;
        ApplyRowHeight(r);
    }
}

void TVbxSpreadSheet::Impl::ApplyFrozen() {
    QTableView* v = main_;
    QTableView* fv = frozenView_;
    if (!v || !fv) return;
    // No more rows can be frozen than the sheet has.
    const int32 f = std::min(frozen_, modelRows_);
    // Rows near the frozen ones may have moved under inserted or deleted rows.
    for (int32 r = 1; r <= std::min(modelRows_, std::max(f, hiddenFrozen_) + 2); ++r)
        ApplyHidden(r);
    // Remembered so that the next call also covers the rows that were frozen before. Going from 3
    // frozen rows to 1 runs ApplyHidden over rows 1 to max(1, 3) + 2 = 5, if the sheet has that
    // many.
    hiddenFrozen_ = f;
    fv->setVisible(f > 0);
    // The column headings show once: above the frozen rows if there are some, otherwise above the
    // main view.
    v->horizontalHeader()->setVisible(f == 0);
    Relayout();
}

void TVbxSpreadSheet::Impl::Relayout() {
    QTableView* fv = frozenView_;
    // isVisibleTo asks whether the view would show once widget_ does, so the height is also set
    // before the window is open.
    if (!fv || !fv->isVisibleTo(widget_)) return;
    // Heading, both frame edges and the rows make up the full height. The view has no scroll bars,
    // so anything missing here would be cut off.
    int h = fv->horizontalHeader()->sizeHint().height() + 2 * fv->frameWidth();
    for (int r = 0; r < frozenModel_->rowCount(); ++r) h += fv->rowHeight(r);
    fv->setFixedHeight(h);
}

// --- printing ---

void TVbxSpreadSheet::Impl::Print() {
    QPainter* p = printPainter_;
    // The painter has to be set and already begun on its device. Otherwise nothing is printed.
    if (!p || !p->isActive()) return;
    Range b = printBlockOnly_ ? Block(false) : Range{1, maxCols_, 1, modelRows_};
    b.r1 = std::max(b.r1, 1);
    if (b.c1 < 1) b.c1 = 1;
    const QRect page = p->viewport();
    p->save();
    QFont font = font_;
    // A font sized in pixels reports no point size, and 8 points are used in its place.
    font.setPointSizeF(font_.pointSizeF() > 0 ? font_.pointSizeF() : 8);
    p->setFont(font);
    // Measured for the painter's device, because its resolution differs from the screen's.
    const QFontMetrics fm(font, p->device());
    const int lineH = fm.height() + fm.height() / 3;
    const int margin = fm.height();
    // Columns in proportion to their widths on screen, fitted to the page.
    double total = 0;
    for (int32 c = b.c1; c <= b.c2; ++c) total += widths_[static_cast<std::size_t>(c)];
    // Columns shrink to fit but are not stretched. With a page 1000 wide, margins of 20 and 120
    // characters of 10 each, 960 / 1200 gives 0.8.
    const double scale =
        total > 0 ? std::min(1.0, (page.width() - 2 * margin) / (total * fm.averageCharWidth()))
                  : 1;
    // Holds the left edge of each column and one more for the right edge of the last, so column c
    // lies between xs[c - b.c1] and the entry after it.
    std::vector<int> xs{page.left() + margin};
    for (int32 c = b.c1; c <= b.c2; ++c)
        xs.push_back(xs.back() + static_cast<int>(widths_[static_cast<std::size_t>(c)] *
                                                  fm.averageCharWidth() * scale));
    // Null when the device has no pages, such as an image. The loop then stops after the first
    // page.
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
        // The column headings are drawn again on every page, while r carries on from where the
        // page before ended.
        for (int32 c = b.c1; c <= b.c2; ++c) {
            const QRect cell(xs[c - b.c1], y, xs[c - b.c1 + 1] - xs[c - b.c1], lineH);
            p->drawRect(cell);
            p->drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                        QString::fromStdString(CellText(c, 0)));
        }
        y += lineH;
        // Two lines are kept free for the footer, but only if there is one.
        const int bottom = page.bottom() - margin - (printFooter_.empty() ? 0 : 2 * lineH);
        while (r <= b.r2 && y + lineH <= bottom) {
            // Missing rows are fetched up to 51 at a time, from r to r + 50, so a long sheet need
            // not be held before printing starts.
            if (onDemand_ && !Held(r)) EnsureHeld(r, std::min(b.r2, r + 50));
            // A hidden row is passed over without moving y, so it leaves no gap on the page.
            if (hidden_.count(r)) {
                ++r;
                continue;
            }
            for (int32 c = b.c1; c <= b.c2; ++c) {
                const QRect cell(xs[c - b.c1], y, xs[c - b.c1 + 1] - xs[c - b.c1], lineH);
                p->drawRect(cell);
                const QVariant align = data(index(r - 1, c - 1), Qt::TextAlignmentRole);
                const int16 kind = Kind(c, r);
                // Paper has no check box to draw, so a ticked cell, whose text is "1", prints an X
                // and others stay blank.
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
        // Tested after the footer is drawn, so the last page has one too, and a sheet without rows
        // still prints its header and headings.
        if (r > b.r2 || !paged) break;
        paged->newPage();
        ++pageNo;
    }
    p->restore();
}
}  // namespace vek
