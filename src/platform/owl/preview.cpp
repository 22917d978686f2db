/*
 * Shows a printout page on screen by running the same PrintPage call a print job makes, but into a
 * preview widget's painter. Qt asks for the drawing through paintRequested, and the page number is
 * read only then, so a new number shows after Repaint. TLayoutWindow separately runs its owner's
 * callback on resize.
 */
#include "platform/owl/preview.h"

#include <QEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/gdi/qtdc.h"
#include "platform/owl/printer.h"
#include "platform/owl/printout.h"

namespace vek {

TPreviewPage::TPreviewPage(TWindow* parent, TPrintout& printout, TPrinter& printer, int page)
    : TWindow(parent), printout_(printout), printer_(printer), page_(page) {}

// paper_ is destroyed after this body but before TWindow's destructor runs, so the widget cannot
// be left to the base class.
TPreviewPage::~TPreviewPage() {
    // The preview widget goes before the printer it draws into.
    delete GetHandle();
}

QWidget* TPreviewPage::CreateHandle(QWidget* parentWidget) {
    const QPrinter& printer = printer_.GetQPrinter();
    paper_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    paper_->setOutputFormat(QPrinter::PdfFormat);
    // Resolution and layout are copied once, here; a later change to the printer's paper does not
    // reach this widget.
    paper_->setResolution(printer.resolution());
    paper_->setPageLayout(printer.pageLayout());
    auto* preview = new QPrintPreviewWidget(paper_.get(), parentWidget);
    preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, [this](QPrinter* printer) {
        QPainter painter(printer);
        gdi::TQtPainterDC dc(&painter);
        // The printout may already hold another device context. It is put back at the end because
        // dc dies with this call.
        gdi::TDC* previous = printout_.GetDC();
        const gdi::SIZE previousSize = printout_.GetPageSize();
        const gdi::SIZE size{printer->width(), printer->height()};
        printout_.SetPrintParams(&dc, size);
        if (page_ >= 1 && printout_.HasPage(page_)) {
            gdi::RECT rect{0, 0, size.cx, size.cy};
            printout_.PrintPage(page_, rect, pfBoth);
            ++printed_;
        }
        printout_.SetPrintParams(previous, previousSize);
    });
    return preview;
}

void TPreviewPage::Repaint() {
    if (auto* preview = qobject_cast<QPrintPreviewWidget*>(GetHandle())) preview->updatePreview();
}

TLayoutWindow::TLayoutWindow(TWindow* parent) : TWindow(parent) {}

void TLayoutWindow::Layout() {
    if (layout_) layout_();
}

bool TLayoutWindow::EvEvent(QEvent* event) {
    // Qt sends the resize event after the widget has its new size, so the callback can measure it.
    if (event->type() == QEvent::Resize) Layout();
    return TWindow::EvEvent(event);
}

}  // namespace vek
