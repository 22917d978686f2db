// vbxspread.cpp — the spreadsheet control: its widget made from the dialog's template, its
// events and what the program asks of it beyond the numbered properties.
#include "platform/vbx/vbxspread.h"

#include <QHeaderView>
#include <QStyle>

#include "platform/owl/edit.h"
#include "platform/vbx/sheetimpl.h"

namespace vek {
using namespace vbx;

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

// Column 0 stands for the row headings, so the loop starts there. Before the main view exists the
// sum leaves out the frame and the scroll bar.
int TVbxSpreadSheet::FittedWidth() const {
    const Impl& s = *impl_;
    int px = 0;
    for (int32 c = 0; c <= s.maxCols_; ++c) px += s.ColumnPixels(c);
    if (const QTableView* v = s.main_)
        px += 2 * v->frameWidth() + v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    return px;
}

// Column 0 is refused here although Impl knows it, so a caller adding up columns does not count
// the row headings.
int TVbxSpreadSheet::ColumnPixels(int32 col) const {
    return col >= 1 ? impl_->ColumnPixels(col) : 0;
}

// QFontInfo describes the font actually in use, which can differ from the one font_ asks for.
std::string TVbxSpreadSheet::FontFamily() const {
    return QFontInfo(impl_->font_).family().toStdString();
}

int TVbxSpreadSheet::FontPixels() const { return QFontInfo(impl_->font_).pixelSize(); }

int TVbxSpreadSheet::CellTextPixels(const std::string& text, bool bold) const {
    return impl_->TextPixels(text, bold);
}

// Takes the height of the whole sheet and swaps its rows for the number asked. If FittedHeight is
// 450, of which the rows take 400, and a default row is 20 pixels, 5 rows need 450 - 400 + 100 =
// 150.
int TVbxSpreadSheet::HeightForRows(int32 rows) const {
    const Impl& s = *impl_;
    const QTableView* v = s.main_;
    if (!v) return 0;
    return FittedHeight() - v->verticalHeader()->length() +
           std::max(rows, 0) * v->verticalHeader()->defaultSectionSize();
}

int TVbxSpreadSheet::FittedHeight() const {
    const Impl& s = *impl_;
    const QTableView* v = s.main_;
    if (!v) return 0;
    // Rows the program hid (and the frozen rows, which the upper view shows) have no height
    // in the lower view's header.
    int px = v->verticalHeader()->length() + 2 * v->frameWidth() +
             v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    // isVisibleTo asks whether the part would show along with the sheet, so the answer holds even
    // before the dialog is on screen.
    if (v->horizontalHeader()->isVisibleTo(s.widget_)) px += v->horizontalHeader()->sizeHint().height();
    if (const QTableView* fv = s.frozenView_; fv && fv->isVisibleTo(s.widget_)) px += fv->maximumHeight();
    return px;
}

// A row that is not held counts as unchanged. Changes therefore have to be collected while the row
// is held, at the latest in the discard handler.
bool TVbxSpreadSheet::IsRowChanged(int32 row) const {
    const Row* r = impl_->Held(row);
    return r && r->changed;
}

void TVbxSpreadSheet::SetRowUnchanged(int32 row) {
    if (Row* r = impl_->Held(row)) r->changed = false;
}

bool TVbxSpreadSheet::ReportRefusedCell() {
    Impl& s = *impl_;
    if (s.refused_.empty()) return false;
    // The key is copied, so row and col remain usable if moving the focus below alters refused_.
    const auto [row, col] = s.refused_.begin()->first;
    // A frozen row is hidden in the main view, so its cell has to be shown in the frozen one.
    // Without a view the refusal is still reported.
    if (QTableView* v = row <= s.frozen_ && s.frozenView_ ? s.frozenView_ : s.main_) {
        const QModelIndex cell = v->model()->index(row - 1, col - 1);
        v->scrollTo(cell);
        v->setCurrentIndex(cell);
        v->setFocus();
    }
    ReportValidatorRefusal(this, s.RefusalText(col, row));
    return true;
}

// Has no effect without rows on demand, or when called from a handler that a fetch is running.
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
// One handler is kept, and a later one replaces it. It runs inside Request, after the rows were
// made held.
void TVbxSpreadSheet::OnQueryRows(std::function<void(TSpreadQueryRows&)> h) {
    impl_->onQueryRows_ = std::move(h);
}
void TVbxSpreadSheet::OnDiscardRows(std::function<void(const TSpreadDiscardRows&)> h) {
    impl_->onDiscardRows_ = std::move(h);
}

}  // namespace vek
