/*
 * Prints a child window's view page by page and shows the same pages in a preview window.
 * APXPrintOut borrows the window for each page: it resizes it to the page's size, has it paint
 * that single page and then puts the window and the device context back. PreviewWindow owns such a
 * printout and one or two page views that draw through it. The two meet in the print set-up data:
 * the printout sets MinPage and MaxPage when it is made, and the preview keeps FromPage and ToPage
 * equal to the pages on show.
 */
#include "app/apxprint.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "app/mdiframe.h"
#include "app/newprapp.h"
#include "platform/core/module.h"
#include "platform/owl/application.h"
#include "platform/owl/stdcmds.h"
#include "resources/ids.h"
#include "resources/resource.h"

namespace vek {
namespace {

constexpr uint32 kStrPageOf = 24505;   // "Page %d of %d"
constexpr uint32 kStrPagesOf = 24506;  // "Page %d - %d of %d"
constexpr int kPreviewMargin = 15;     // between the layout client's edges and the pages
constexpr int kPreviewPageGap = 30;    // between the two pages

// Multiplies in 64 bits so the product cannot overflow, and adds half the divisor to round
// non-negative values to nearest: 4960 * 96 / 600 is 793.6 and gives 794. A zero divisor gives 0
// instead of a division fault.
int32 MulDiv(int32 a, int32 b, int32 c) {
    if (c == 0) return 0;
    return static_cast<int32>((static_cast<int64_t>(a) * b + c / 2) / c);
}

// Pixels per inch of the screen a window is on.
gdi::SIZE ScreenResolution(const QWidget* w) {
    if (w) return {w->logicalDpiX(), w->logicalDpiY()};
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
    return {dpi, dpi};
}

}  // namespace

// A child's own client window is tried first, then the view the application keeps for that child.
// The result is null when neither can print, and callers must test for it.
TPrintableWindow* PrintableOf(TMDIChild* child) {
    if (!child) return nullptr;
    if (auto* printable = dynamic_cast<TPrintableWindow*>(child->GetClientWindow()))
        return printable;
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    return app ? dynamic_cast<TPrintableWindow*>(app->ViewOf(child)) : nullptr;
}

// The caller owns the font and has to delete it. Only a font set explicitly on the widget is taken
// over; without one, or without a window, it is Arial at 12. The height is negative because GDI
// reads that as character height, not cell height.
gdi::HFONT WindowFont(TWindow* window) {
    const QWidget* w = window ? window->GetHandle() : nullptr;
    if (w && w->testAttribute(Qt::WA_SetFont)) {
        const QFont f = w->font();
        // QFont gives -1 here when its size was set in points; QFontInfo then supplies the pixels
        // actually used.
        const int pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        return gdi::CreateFont(-pixels, 0, 0, 0, f.bold() ? gdi::FW_BOLD : gdi::FW_NORMAL,
                               f.italic(), f.underline(), false, gdi::DEFAULT_CHARSET,
                               f.family().toStdString().c_str());
    }
    return gdi::CreateFont(-12, 0, 0, 0, gdi::FW_NORMAL, false, false, false, gdi::DEFAULT_CHARSET,
                           "Arial");
}

// --- APXPrintOut ---

APXPrintOut::APXPrintOut(TPrinter& printer, const std::string& title, newproMDIChild* window,
                         bool scale)
    : TPrintout(title), printer_(printer), window_(window), scale_(scale ? 1 : 0) {
    TPrintDialogData& setup = printer_.GetSetup();
    // The first page is 1 either way, so that no page 0 is ever asked for.
    setup.MinPage = 1;
    // The pages are laid out here, against the printer's current mode, so the page count is known
    // as soon as the printout exists. With nothing printable MaxPage is 0, below MinPage, and
    // HasPage then refuses every number.
    if (TPrintableWindow* printable = PrintableOf(window_)) {
        const int16 pages = printable->LayOutPrintPages(printer_.GetDevMode());
        setup.MaxPage = std::max<int16>(pages, 0);
    } else {
        setup.MaxPage = 0;
    }
}

APXPrintOut::~APXPrintOut() {
    if (TPrintableWindow* printable = PrintableOf(window_)) printable->EndPrinting();
}

// Besides filling the arguments this resets the set-up's range to all pages, so a narrower
// FromPage and ToPage set before the call are lost. The selection is reported as 0 to 0.
void APXPrintOut::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    TPrintDialogData& setup = printer_.GetSetup();
    minPage = setup.MinPage;
    maxPage = setup.MaxPage;
    selFromPage = selToPage = 0;
    setup.FromPage = setup.MinPage;
    setup.ToPage = setup.MaxPage;
}

bool APXPrintOut::HasPage(int pageNumber) {
    const TPrintDialogData& setup = printer_.GetSetup();
    return setup.MinPage <= pageNumber && pageNumber <= setup.MaxPage;
}

// Pairs with EndPage, which needs the values saved here. When scaling, the page is converted to
// screen pixels: 4960 x 7016 dots at 600 dpi on a 96 dpi screen become a client of 794 x 1123.
// That size is the window extent and the full page the viewport extent, so the view paints in its
// usual screen units and still fills the paper. Without scaling the client keeps its size and
// clientRect is left untouched.
void APXPrintOut::BeginPage(gdi::RECT& clientRect) {
    gdi::TDC* dc = GetDC();
    QWidget* frame = window_ ? window_->GetHandle() : nullptr;
    TWindow* client = window_ ? window_->GetClientWindow() : nullptr;
    QWidget* view = client ? client->GetHandle() : nullptr;
    if (!dc || !frame) return;
    const gdi::SIZE screen = ScreenResolution(frame);
    // At least 1, since MulDiv answers a zero divisor with 0 and the window would shrink to
    // nothing.
    const int32 printerX = std::max(1, dc->GetDeviceCaps(gdi::LOGPIXELSX));
    const int32 printerY = std::max(1, dc->GetDeviceCaps(gdi::LOGPIXELSY));

    // What the frame takes up around the view. It is added back when the frame is resized, so that
    // the view itself gets the computed size.
    const QSize extra = view ? frame->size() - view->size() : QSize(0, 0);
    oldWindowRect_ = {frame->x(), frame->y(), frame->x() + frame->width(),
                      frame->y() + frame->height()};
    const gdi::SIZE page = GetPageSize();
    gdi::SIZE clientSize{view ? view->width() : frame->width(),
                         view ? view->height() : frame->height()};
    if (scale_) {
        prevMode_ = dc->SetMapMode(mapMode_);
        dc->SetViewportExt(page.cx, page.cy, &oldVExt_);
        clientSize = {MulDiv(page.cx, screen.cx, printerX), MulDiv(page.cy, screen.cy, printerY)};
        dc->SetWindowExt(clientSize.cx, clientSize.cy, &oldWExt_);
        clientRect = {0, 0, clientSize.cx, clientSize.cy};
    }
    // The window paints for a page of the printer's proportions at screen resolution.
    redrawWasOn_ = frame->updatesEnabled();
    // Keeps the temporary size from being drawn on the screen. The earlier state was saved because
    // updates may have been off already.
    frame->setUpdatesEnabled(false);
    window_->UpdateSizeLimits();
    frame->resize(clientSize.cx + extra.width(), clientSize.cy + extra.height());
}

// Undoes BeginPage and leaves early under the same conditions, so a page that was never begun
// restores nothing. Only the size is put back, as BeginPage does not move the frame. The extents
// are restored before the map mode, the reverse of the order in which they were set.
void APXPrintOut::EndPage() {
    gdi::TDC* dc = GetDC();
    QWidget* frame = window_ ? window_->GetHandle() : nullptr;
    if (!dc || !frame) return;
    frame->resize(oldWindowRect_.right - oldWindowRect_.left,
                  oldWindowRect_.bottom - oldWindowRect_.top);
    window_->UpdateSizeLimits();
    frame->setUpdatesEnabled(redrawWasOn_);
    if (scale_) {
        dc->SetWindowExt(oldWExt_.cx, oldWExt_.cy, nullptr);
        dc->SetViewportExt(oldVExt_.cx, oldVExt_.cy, nullptr);
        dc->SetMapMode(prevMode_);
    }
}

void APXPrintOut::BeginPrinting() {
    gdi::RECT clientRect{};
    BeginPage(clientRect);
    if (gdi::TDC* dc = GetDC()) {
        gdi::HFONT font = WindowFont(window_ ? window_->GetClientWindow() : nullptr);
        gdi::HGDIOBJ previous = dc->SelectObject(font);
        // The font has to leave the context before it is deleted, as GDI objects must not be
        // deleted while selected.
        dc->SelectObject(previous);
        gdi::DeleteObject(font);
    }
    EndPage();
    TPrintout::BeginPrinting();
}

void APXPrintOut::PrintPage(int page, gdi::RECT& rect, unsigned) {
    gdi::TDC* dc = GetDC();
    if (!dc || !window_) return;
    gdi::RECT clientRect{};
    BeginPage(clientRect);
    gdi::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Must follow BeginPage: the conversion from device dots to logical units uses the mapping set
    // up there.
    if (scale_) dc->DPtoLP(corners, 2);
    gdi::RECT logical{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    TPrintDialogData& setup = printer_.GetSetup();
    // The range is borrowed for one page and put back after painting, because the preview
    // navigates by the same two fields.
    const int16 from = setup.FromPage, to = setup.ToPage;
    // The child paints the set-up's pages: here only this one.
    setup.FromPage = setup.ToPage = static_cast<int16>(page);
    window_->Paint(*dc, false, logical);
    setup.FromPage = from;
    setup.ToPage = to;
    EndPage();
}

// --- PreviewWindow ---

PreviewWindow::PreviewWindow(TWindow* parent, TPrinter& printer, newproMDIChild* window,
                             const std::string& title, std::unique_ptr<TLayoutWindow> client)
    : TFrameWindow(parent, title),
      printer_(printer),
      printout_(std::make_unique<APXPrintOut>(printer, "Print Preview", window, true)),
      client_(std::move(client)) {
    QPrinter& qp = printer_.GetQPrinter();
    pageSize_ = {qp.width(), qp.height()};
    // Taken once, from the printer's page at this moment; a square page counts as portrait. It
    // decides how LayoutPages fits the page and whether two pages are offered.
    landscape_ = pageSize_.cy < pageSize_.cx;

    bar_ = std::make_unique<TControlBar>(this, TGadgetWindow::TTileDirection::Horizontal, 10);
    using B = TButtonGadget;
    previous_ =
        std::make_unique<B>(kCmPreviewPrevious, kCmPreviewPrevious, B::TType::Command, true);
    next_ = std::make_unique<B>(kCmPreviewNext, kCmPreviewNext, B::TType::Command, true);
    gap1_ = std::make_unique<TSeparatorGadget>(6);
    onePage_ = std::make_unique<B>(kCmPreviewOnePage, kCmPreviewOnePage, B::TType::Exclusive, true,
                                   B::TState::Down);
    twoPages_ = std::make_unique<B>(kCmPreviewTwoPages, kCmPreviewTwoPages, B::TType::Exclusive,
                                    true, B::TState::Up);
    gap2_ = std::make_unique<TSeparatorGadget>(12);
    char text[64];
    // MaxPage is valid by now because making the printout, before this body runs, laid the pages
    // out. The resource text serves as the format, so it must take exactly two ints.
    std::snprintf(text, sizeof text, ApplicationText(kStrPageOf).c_str(), 1,
                  static_cast<int>(Setup().MaxPage));
    counter_ = std::make_unique<TTextGadget>(kIdPreviewCounter, TBorderStyle::Recessed,
                                             TTextGadget::TAlign::Left, 15, text);
    gap3_ = std::make_unique<TSeparatorGadget>(12);
    print_ = std::make_unique<B>(0, CM_FILEPRINT, B::TType::Command, true);
    print_->SetCaption(ApplicationText(kPreviewPrintCaption));
    close_ = std::make_unique<B>(0, kCmPreviewClose, B::TType::Command, true);
    close_->SetCaption(ApplicationText(kPreviewCloseCaption));
    for (TGadget* g : std::initializer_list<TGadget*>{
             previous_.get(), next_.get(), gap1_.get(), onePage_.get(), twoPages_.get(),
             gap2_.get(), counter_.get(), gap3_.get(), print_.get(), close_.get()})
        bar_->Insert(*g);

    SetCommandHandler(kCmPreviewPrevious, [this] { CmPrevious(); });
    SetCommandHandler(kCmPreviewNext, [this] { CmNext(); });
    SetCommandHandler(kCmPreviewOnePage, [this] { CmOnePage(); });
    SetCommandHandler(kCmPreviewTwoPages, [this] { CmTwoPages(); });
    SetCommandHandler(CM_FILEPRINT, [this] { CmPrint(); });
    SetCommandHandler(kCmPreviewClose, [this] { CmClose(); });
    SetCommandEnabler(CM_FILEPRINT, [](TCommandEnabler& ce) { ce.Enable(true); });
    SetCommandEnabler(kCmPreviewClose, [](TCommandEnabler& ce) { ce.Enable(true); });
    // The enablers follow the range on show: with pages 1 - 2 of 3, Previous is off and Next is
    // on.
    SetCommandEnabler(kCmPreviewPrevious,
                      [this](TCommandEnabler& ce) { ce.Enable(Setup().FromPage != 1); });
    SetCommandEnabler(kCmPreviewNext,
                      [this](TCommandEnabler& ce) { ce.Enable(Setup().ToPage < Setup().MaxPage); });
    SetCommandEnabler(kCmPreviewOnePage, [](TCommandEnabler& ce) { ce.Enable(true); });
    // A landscape page takes the whole width of the client, which leaves no room for a second one
    // beside it.
    SetCommandEnabler(kCmPreviewTwoPages, [this](TCommandEnabler& ce) { ce.Enable(!landscape_); });
}

PreviewWindow::~PreviewWindow() {
    // The pages go before the printout they draw through; the printout ends the view's printing.
    page2_.reset();
    page1_.reset();
    printout_.reset();
    // The gadgets belong to this window, so the bar must let go of them before they are destroyed.
    // The loop runs over a copy because Remove changes the bar's own list.
    for (TGadget* g : std::vector<TGadget*>(bar_->Gadgets())) bar_->Remove(*g);
}

// Any command without a case of its own yields the two-page button, so an unknown command is not
// reported.
TButtonGadget& PreviewWindow::GetButton(uint32 command) const {
    switch (command) {
        case kCmPreviewPrevious:
            return *previous_;
        case kCmPreviewNext:
            return *next_;
        case kCmPreviewOnePage:
            return *onePage_;
        case CM_FILEPRINT:
            return *print_;
        case kCmPreviewClose:
            return *close_;
        default:
            return *twoPages_;
    }
}

QWidget* PreviewWindow::CreateHandle(QWidget*) {
    // A window of its own over the main window, with a caption and a close box only.
    QWidget* w = TFrameWindow::CreateHandle(nullptr);
    // CustomizeWindowHint drops Qt's default decorations, leaving just the hints listed. Setting
    // flags hides a visible widget, so this belongs before the window is shown.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    w->setBackgroundRole(QPalette::Dark);
    w->setAutoFillBackground(true);
    return w;
}

void PreviewWindow::SetupWindow() {
    TFrameWindow::SetupWindow();
    QWidget* central = GetCentral();
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->Create();
    layout->addWidget(bar_->GetHandle());
    client_->SetParent(this);
    client_->Create();
    client_->GetHandle()->setParent(central);
    // The stretch of 1 gives the client all the height the bar does not need.
    layout->addWidget(client_->GetHandle(), 1);

    // Over the main window's client area, one pixel beyond it on every side.
    if (auto* frame = dynamic_cast<TDecoratedMDIFrame*>(GetParent());
        frame && frame->GetClientWindow() && frame->GetClientWindow()->GetHandle()) {
        QWidget* area = frame->GetClientWindow()->GetHandle();
        // The preview is a top-level window, so its geometry is in screen coordinates. An area of
        // 1000 x 700 at (200, 150) gives 1002 x 702 at (199, 149).
        const QPoint origin = area->mapToGlobal(QPoint(0, 0));
        GetHandle()->setGeometry(origin.x() - 1, origin.y() - 1, area->width() + 2,
                                 area->height() + 2);
    } else {
        GetHandle()->resize(800, 600);
    }

    page1_ = std::make_unique<TPreviewPage>(client_.get(), *printout_, printer_, 1);
    page1_->Create();
    // The preview opens on page 1 alone, in line with the one-page button that starts pressed.
    Setup().FromPage = Setup().ToPage = 1;
    client_->SetLayout([this] { LayoutPages(); });
    LayoutPages();
    page1_->Show(SW_SHOW);
    UpdateCounter();
}

// Does nothing until the first page has a handle. Portrait pages fill the height: in a client 700
// high, a 4960 x 7016 page gets height 670, percent 67 and width 448. Landscape pages fill the
// width: in a client 1000 wide, 7016 x 4960 gets width 970, percent 70 and height 679. The lower
// limits of 1 keep the sizes positive in a tiny client.
void PreviewWindow::LayoutPages() {
    QWidget* area = client_->GetHandle();
    if (!area || !page1_ || !page1_->GetHandle()) return;
    const int w = area->width(), h = area->height();
    const int64_t pw = std::max(1, pageSize_.cx), ph = std::max(1, pageSize_.cy);
    QRect first;
    if (landscape_) {
        const int width = std::max(1, w - 2 * kPreviewMargin);
        const int64_t percent = ph * 100 / pw;
        first = QRect(kPreviewMargin, kPreviewMargin, width,
                      std::max<int>(1, static_cast<int>(width * percent / 100)));
    } else {
        const int height = std::max(1, h - 2 * kPreviewMargin);
        const int64_t percent = pw * 95 / ph;
        first = QRect(kPreviewMargin, kPreviewMargin,
                      std::max<int>(1, static_cast<int>(height * percent / 100)), height);
    }
    page1_->GetHandle()->setGeometry(first);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A first page 448
    // wide at 15 puts the second at 493.
    if (page2_ && page2_->GetHandle())
        page2_->GetHandle()->setGeometry(first.right() + 1 + kPreviewPageGap, first.top(),
                                         first.width(), first.height());
}

// Called at the end of each paging command. The range form needs two different page numbers, so a
// one-page printout beside blank paper still reads as page 1 of 1. CommandEnable then brings the
// buttons in line with the new range.
void PreviewWindow::UpdateCounter() {
    const TPrintDialogData& setup = Setup();
    char text[80];
    if (page2_ && setup.FromPage != setup.ToPage)
        std::snprintf(text, sizeof text, ApplicationText(kStrPagesOf).c_str(),
                      static_cast<int>(setup.FromPage), static_cast<int>(setup.ToPage),
                      static_cast<int>(setup.MaxPage));
    else
        std::snprintf(text, sizeof text, ApplicationText(kStrPageOf).c_str(),
                      static_cast<int>(setup.FromPage), static_cast<int>(setup.MaxPage));
    counter_->SetText(text);
    bar_->CommandEnable();
}

void PreviewWindow::CmPrevious() {
    TPrintDialogData& setup = Setup();
    if (setup.MinPage < setup.FromPage) MovePages(-1);
    UpdateCounter();
}

void PreviewWindow::CmNext() {
    TPrintDialogData& setup = Setup();
    if (setup.ToPage < setup.MaxPage) MovePages(1);
    UpdateCounter();
}

// Shifts the pages on show by one, not by a spread: 1 - 2 becomes 2 - 3. There is no range check
// here; CmPrevious and CmNext test the limits first.
void PreviewWindow::MovePages(int by) {
    TPrintDialogData& setup = Setup();
    setup.FromPage = static_cast<int16>(setup.FromPage + by);
    setup.ToPage = static_cast<int16>(setup.ToPage + by);
    page1_->SetPageNumber(setup.FromPage);
    page1_->Repaint();
    if (page2_) {
        page2_->SetPageNumber(setup.ToPage);
        page2_->Repaint();
    }
}

void PreviewWindow::CmOnePage() {
    if (page2_) {
        page2_.reset();
        LayoutPages();
        // The first of the two pages stays: 2 - 3 becomes 2.
        Setup().ToPage = Setup().FromPage;
    }
    UpdateCounter();
}

void PreviewWindow::CmTwoPages() {
    if (!page2_) {
        TPrintDialogData& setup = Setup();
        // Stays 0 when the page on show has no neighbour. Otherwise the next page joins it, so 2
        // of 5 becomes 2 - 3; on the last page the first view steps back instead, so 5 of 5
        // becomes 4 - 5.
        int second = 0;
        if (setup.FromPage < setup.MaxPage) {
            setup.ToPage = static_cast<int16>(setup.FromPage + 1);
            second = setup.ToPage;
        } else if (setup.FromPage >= 2) {
            setup.FromPage = static_cast<int16>(setup.FromPage - 1);
            setup.ToPage = static_cast<int16>(setup.FromPage + 1);
            page1_->SetPageNumber(setup.FromPage);
            second = setup.ToPage;
        }
        // A one-page printout shows blank paper beside its page.
        page2_ = std::make_unique<TPreviewPage>(client_.get(), *printout_, printer_, second);
        page2_->Create();
        LayoutPages();
        page2_->Show(SW_SHOW);
        page1_->Repaint();
    }
    UpdateCounter();
}

void PreviewWindow::CmPrint() {
    // The preview's printout goes first: the view prints for one printout at a time.
    printRequested_ = true;
    // Nothing is printed here; the request is only recorded before the window closes.
    CmClose();
}

void PreviewWindow::CmClose() {
    // Goes through the widget's close event, so that the button, the keys and the close box all
    // end the modal loop in EvEvent.
    if (QWidget* w = GetHandle()) w->close();
}

bool PreviewWindow::EvEvent(QEvent* event) {
    if (event->type() == QEvent::Close) {
        if (TApplication* app = TApplication::Current()) app->EndModal(2);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // The preview's own keys; the main window's accelerators wait behind the modal loop.
        auto* e = static_cast<QKeyEvent*>(event);
        // The modifiers are collected first and compared as a whole, so an entry for Ctrl does not
        // match Ctrl+Shift.
        unsigned modifiers = 0;
        if (e->modifiers() & Qt::ShiftModifier) modifiers |= kAccelShift;
        if (e->modifiers() & Qt::ControlModifier) modifiers |= kAccelControl;
        if (e->modifiers() & Qt::AltModifier) modifiers |= kAccelAlt;
        const int key = KeyCodeFromQt(e->key());
        if (const AcceleratorResource* table = FindAcceleratorResource(kPreviewAccelerators))
            for (const AcceleratorEntry& entry : table->entries)
                if (key != 0 && entry.key == key && entry.modifiers == modifiers) {
                    // Runs the same handlers as the buttons. CmPrevious and CmNext check the
                    // limits themselves, so a key pressed on the last page moves nothing.
                    EvCommand(entry.command);
                    return true;
                }
    }
    return TFrameWindow::EvEvent(event);
}

}  // namespace vek
