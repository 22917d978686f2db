/*
 * Wraps one QPrinter together with its device names, set-up data and dialogs. The constructor
 * picks the printer from the default device string, or falls back to PDF output. Setup and the
 * print dialog change that same QPrinter, so GetDevMode and later jobs see the result. Print then
 * drives a TPrintout through a fixed sequence: parameters, begin calls, pages, end calls,
 * parameters cleared.
 */
#include "platform/owl/printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/gdi/qtdc.h"
#include "platform/owl/printout.h"
#include "platform/owl/window.h"

namespace vek {
namespace {

// A function-local static is built on first use, so the source can be set or read during static
// initialisation too.
std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}

// Commas separate the parts, so none may stand inside one.
std::string Part(const QString& text) {
    std::string s = text.toStdString();
    for (char& c : s)
        if (c == ',') c = ' ';
    return s;
}

// Sizes outside this list answer 0; GetDevMode still gives their measured length and width.
int16 PaperCode(const QPageSize& size) {
    switch (size.id()) {
        case QPageSize::Letter:
            return DMPAPER_LETTER;
        case QPageSize::Tabloid:
            return DMPAPER_TABLOID;
        case QPageSize::Ledger:
            return DMPAPER_LEDGER;
        case QPageSize::Legal:
            return DMPAPER_LEGAL;
        case QPageSize::A3:
            return DMPAPER_A3;
        case QPageSize::A4:
            return DMPAPER_A4;
        case QPageSize::A5:
            return DMPAPER_A5;
        default:
            return 0;
    }
}

int16 TenthsOfMillimetre(double mm) {
    // 297 mm becomes 2970. The clamp keeps long paper, above 3276.7 mm, from overflowing int16.
    return static_cast<int16>(std::clamp<long>(std::lround(mm * 10), 0, 32767));
}

// A file name for the job's PDF, from its title.
QString PdfName(const std::string& title) {
    // The title "Run 3: a/b" gives Run_3__a_b.pdf in the home directory; a blank title gives
    // print.pdf.
    QString name = QString::fromStdString(title).trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.isSpace()) c = '_';
    if (name.isEmpty()) name = "print";
    return QDir::home().filePath(name + ".pdf");
}

}  // namespace

std::string GetDefaultPrinterDevice() {
    // A source that is set replaces the system lookup entirely, and its text is returned as it is,
    // without the comma replacement.
    if (Source()) return Source()();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return {};
    return Part(info.printerName()) + "," + Part(info.makeAndModel()) + "," + Part(info.location());
}

void SetDefaultPrinterSource(std::function<std::string()> source) { Source() = std::move(source); }

void SplitPrinterDevice(const std::string& text, std::string& device, std::string& driver,
                        std::string& port) {
    std::string* parts[] = {&device, &driver, &port};
    for (std::string* p : parts) p->clear();
    std::size_t part = 0;
    for (char c : text) {
        if (c == ',') {
            // The third comma ends the scan: "a,b,c,d" yields a, b and c, and d is dropped.
            if (++part == 3) break;
            continue;
        }
        *parts[part] += c;
    }
}

TPrinter::TPrinter() {
    SplitPrinterDevice(GetDefaultPrinterDevice(), device_, driver_, port_);
    // The system printer of that name; without one the jobs become PDF files, so that Print
    // and Print Setup stay usable on a machine without a printer.
    QPrinterInfo info;
    // device_ had its commas replaced by Part, so the listed names must pass through Part as well
    // or a name with a comma would never match.
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        if (Part(p.printerName()) == device_) info = p;
    if (!info.isNull()) {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    data_.Error = printer_->isValid() ? 0 : 1;
}

TPrinter::~TPrinter() = default;

// Reads the output format, so it is also true after SetOutputFileName has switched a system
// printer to PDF.
bool TPrinter::PrintsToFile() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

void TPrinter::SetOutputFileName(const std::string& path) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(path));
}

TDevMode TPrinter::GetDevMode() const {
    const QPageLayout layout = printer_->pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    TDevMode dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE;
    dm.dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = PaperCode(layout.pageSize());
    // The sheet in portrait: length the longer side.
    dm.dmPaperLength = TenthsOfMillimetre(std::max(mm.width(), mm.height()));
    dm.dmPaperWidth = TenthsOfMillimetre(std::min(mm.width(), mm.height()));
    dm.dmScale = 100;
    return dm;
}

bool TPrinter::Setup(TWindow* parent) {
    // The dialog edits printer_ itself, so an accepted layout needs no copying back.
    QPageSetupDialog dialog(printer_.get(), parent ? parent->GetHandle() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
    QPrinter& p = *printer_;
    // A file name that is already set wins; the title is used only when there is none.
    if (PrintsToFile() && p.outputFileName().isEmpty())
        p.setOutputFileName(PdfName(printout.GetTitle()));
    data_.MinPage = static_cast<int16>(minPage);
    data_.MaxPage = static_cast<int16>(maxPage);
    // Pages count from 1 and the range is never empty: limits of 0 and 0 become 1 to 1.
    const int first = std::max(1, minPage), last = std::max(first, maxPage);
    int from = fromPage > 0 ? fromPage : first;
    // With pages 1 to 10 and a preselection of 4 and 0, the job runs from 4 to 10.
    int to = toPage >= from ? toPage : last;
    if (prompt) {
        QPrintDialog dialog(&p, parent ? parent->GetHandle() : nullptr);
        dialog.setMinMax(first, last);
        dialog.setFromTo(from, to);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, maxPage >= minPage && maxPage > 0);
        if (dialog.exec() != QDialog::Accepted) return false;
        if (p.printRange() == QPrinter::PageRange && p.fromPage() > 0) {
            from = p.fromPage();
            // An end below the start is raised to it, so at least one page is asked for.
            to = std::max(p.fromPage(), p.toPage());
        }
    }
    data_.FromPage = static_cast<int16>(from);
    data_.ToPage = static_cast<int16>(to);

    gdi::TQtPrinterDC dc(p);
    // Returns before the printout gets any call of the job, so no EndPrinting is owed.
    if (!dc.IsActive()) return false;
    printout.SetPrintParams(&dc, {p.width(), p.height()});
    printout.BeginPrinting();
    printout.BeginDocument(from, to, pfBoth);
    bool firstPage = true;
    for (int page = from; page <= to; ++page) {
        if (!printout.HasPage(page)) continue;
        // The page break comes before every printed page but the first, so skipped pages leave no
        // blank sheet: 2 to 4 without 3 makes one break.
        if (!firstPage) p.newPage();
        firstPage = false;
        // Built anew for each page, because PrintPage takes the rectangle by non-const reference
        // and may change it.
        gdi::RECT rect{0, 0, p.width(), p.height()};
        printout.PrintPage(page, rect, pfBoth);
    }
    printout.EndDocument();
    printout.EndPrinting();
    // dc is local to this function, so the printout must not keep its address.
    printout.SetPrintParams(nullptr, {});
    return true;
}

}  // namespace vek
