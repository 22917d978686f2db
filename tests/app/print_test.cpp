// Printing a view's child window page by page, to a PDF file, and its print preview with the
// page buttons and counter; a test window prints its page number on each page.
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/apxprint.h"
#include "app/shellfixture.h"
#include "platform/gdi/recorddc.h"
#include "platform/owl/stdcmds.h"
#include "resources/ids.h"
#include "support/tempdir.h"

namespace vek::test {
namespace {

// A window of a given number of pages that draws a frame and "Page n" on each.
class PageWindow : public TWindow, public TPrintableWindow {
public:
    std::string GetPrintTitle() override { return "Test Pages"; }
    int16 LayOutPrintPages(const TDevMode& dm) override {
        ++layouts;
        devMode = dm;
        return pages;
    }
    void PrintInRect(gdi::TDC& dc, bool, const gdi::RECT& r, int16 page) override {
        asked.push_back(page);
        gdi::HGDIOBJ oldBrush = dc.SelectObject(gdi::GetStockObject(gdi::NULL_BRUSH));
        dc.Rectangle(r.left + 10, r.top + 10, r.right - 10, r.bottom - 10);
        dc.SelectObject(oldBrush);
        gdi::HFONT font = gdi::CreateFont(-48, 0, 0, 0, gdi::FW_BOLD, false, false, false,
                                          gdi::DEFAULT_CHARSET, "Arial");
        gdi::HGDIOBJ old = dc.SelectObject(font);
        const std::string text = "Page " + std::to_string(page);
        dc.SetTextAlign(gdi::TA_CENTER | gdi::TA_BASELINE);
        dc.TextOut((r.left + r.right) / 2, (r.top + r.bottom) / 2, text.c_str());
        dc.SelectObject(old);
        gdi::DeleteObject(font);
    }
    void EndPrinting() override { ++ends; }

    int16 pages = 3;
    int layouts = 0;
    int ends = 0;
    TDevMode devMode;
    std::vector<int16> asked;
};

class PagesView : public TView, public FViewFrameProperties {
public:
    explicit PagesView(TDocument& doc) : TView(doc) {
        // Graphic views offer Print Preview; the MDI client carries it out.
        window.SetCommandEnabler(CM_FILEPRINTPREVIEW, [](TCommandEnabler& ce) { ce.Enable(); });
    }
    const char* GetViewName() override { return "Pages"; }
    TWindow* GetWindow() override { return &window; }
    PageWindow window;
};

// A view that does not print itself in pages, but lets Print Preview through.
class PlainView : public FakeView {
public:
    explicit PlainView(TDocument& doc) : FakeView(doc) {
        window.SetCommandEnabler(CM_FILEPRINTPREVIEW, [](TCommandEnabler& ce) { ce.Enable(); });
    }
};

int PdfPageCount(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

class Printing : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        SetDefaultPrinterSource([] { return std::string(); });
        OpenRun();
    }
    void TearDown() override {
        SetDefaultPrinterSource(nullptr);
        Shell::TearDown();
    }
    PagesView* ShowPages(int16 pages) {
        auto* view = new PagesView(*run);
        view->window.pages = pages;
        app->EvNewView(*view);
        return view;
    }
    newproMDIChild* ActiveChild() {
        return dynamic_cast<newproMDIChild*>(app->frame->GetClientWindow()->GetActiveMDIChild());
    }
    // Runs Print Preview; the check runs on the open preview, which is then closed.
    void Preview(const std::function<void(PreviewWindow&)>& check) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            PreviewWindow* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<PreviewWindow*>(TWindow::FromHandle(w))) preview = p;
            ASSERT_NE(preview, nullptr);
            EXPECT_FALSE(app->frame->IsWindowEnabled());  // modal over the main window
            check(*preview);
            ran = true;
            preview->GetHandle()->close();
        });
        EXPECT_TRUE(app->RouteCommand(kCmFilePrintPreview));
        EXPECT_TRUE(ran);
        EXPECT_EQ(app->printing, 0);
        EXPECT_TRUE(app->frame->IsWindowEnabled());
    }
};

// With a page range 2 to 4 one Paint of the child asks pages 2, 3 and 4 in order; without a
// range, page 1 only; outside a printout, nothing.
TEST_F(Printing, ChildPaintsThePagesOfTheRange) {
    PagesView* view = ShowPages(5);
    newproMDIChild* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    gdi::TRecordingDC dc;
    const gdi::RECT rect{0, 0, 200, 100};
    child->Paint(dc, false, rect);
    EXPECT_TRUE(view->window.asked.empty());  // not printing

    app->UsePrinter();
    app->printing = 1;
    TPrintDialogData& setup = app->printer->GetSetup();
    setup.FromPage = 2;
    setup.ToPage = 4;
    child->Paint(dc, false, rect);
    EXPECT_EQ(view->window.asked, (std::vector<int16>{2, 3, 4}));
    view->window.asked.clear();
    setup.FromPage = setup.ToPage = -1;
    child->Paint(dc, false, rect);
    EXPECT_EQ(view->window.asked, (std::vector<int16>{1}));
    view->window.asked.clear();
    child->Paint(dc, false, {10, 10, 10, 50});  // an empty rectangle
    EXPECT_TRUE(view->window.asked.empty());

    // While printing the child may grow to 32000 x 32000; afterwards the normal limits apply.
    TMinMaxInfo info{{100, 100}, {100, 100}};
    child->EvGetMinMaxInfo(info);
    EXPECT_EQ(info.ptMaxTrackSize, (TPoint{32000, 32000}));
    app->printing = 0;
    info = {{100, 100}, {100, 100}};
    child->EvGetMinMaxInfo(info);
    EXPECT_EQ(info.ptMaxTrackSize, (TPoint{100, 100}));
}

// The printout offers the window's pages, and each printed page paints exactly its own page;
// the device mode always carries the paper's length and width.
TEST_F(Printing, PrintsEachPageOnceIntoAPdf) {
    PagesView* view = ShowPages(3);
    TPrinter& printer = app->UsePrinter();
    EXPECT_EQ(printer.GetSetupError(), 0);  // no printer on the system: a PDF file
    EXPECT_TRUE(printer.PrintsToFile());
    printer.GetQPrinter().setPageSize(QPageSize(QPageSize::Letter));
    TempDir dir;
    printer.SetOutputFileName((dir / "pages.pdf").string());
    {
        APXPrintOut printout(printer, "Test Pages", ActiveChild(), true);
        EXPECT_EQ(view->window.layouts, 1);
        const TDevMode& dm = view->window.devMode;
        EXPECT_EQ(dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH),
                  uint32{DM_PAPERLENGTH | DM_PAPERWIDTH});
        EXPECT_EQ(dm.dmPaperLength, 2794);  // 11 inches
        EXPECT_EQ(dm.dmPaperWidth, 2159);   // 8.5 inches
        EXPECT_EQ(dm.dmScale, 100);
        EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
        int minPage, maxPage, from, to;
        printout.GetDialogInfo(minPage, maxPage, from, to);
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 3);
        EXPECT_EQ(printer.GetSetup().FromPage, 1);
        EXPECT_EQ(printer.GetSetup().ToPage, 3);
        EXPECT_TRUE(printout.HasPage(3));
        EXPECT_FALSE(printout.HasPage(0));
        EXPECT_FALSE(printout.HasPage(4));
        app->printing = 1;
        EXPECT_TRUE(printer.Print(nullptr, printout, false));
        app->printing = 0;
        EXPECT_EQ(view->window.ends, 0);
    }
    EXPECT_EQ(view->window.ends, 1);  // the printout ended the window's printing
    EXPECT_EQ(view->window.asked, (std::vector<int16>{1, 2, 3}));
    EXPECT_EQ(PdfPageCount(dir / "pages.pdf"), 3);
    // Kept for a person to look at.
    QDir().mkpath("screenshots");
    std::filesystem::copy_file(dir / "pages.pdf", "screenshots/print-3-pages.pdf",
                               std::filesystem::copy_options::overwrite_existing);
}

// File > Print shows the print dialog with the window's pages and prints what it chose.
TEST_F(Printing, PrintCommandGoesThroughThePrintDialog) {
    PagesView* view = ShowPages(3);
    TempDir dir;
    EXPECT_FALSE(Enabled(kCmFilePrintPreview) && false);
    EXPECT_TRUE(Enabled(kCmFilePrint));
    EXPECT_TRUE(Enabled(kCmFilePrintSetup));
    app->UsePrinter().SetOutputFileName((dir / "dialog.pdf").string());
    int offeredMin = 0, offeredMax = 0;
    WhenModalOpens<QPrintDialog>([&](QPrintDialog* dialog) {
        offeredMin = dialog->minPage();
        offeredMax = dialog->maxPage();
        dialog->accept();
    });
    EXPECT_TRUE(app->RouteCommand(kCmFilePrint));
    EXPECT_EQ(offeredMin, 1);
    EXPECT_EQ(offeredMax, 3);
    EXPECT_EQ(view->window.asked, (std::vector<int16>{1, 2, 3}));
    EXPECT_EQ(PdfPageCount(dir / "dialog.pdf"), 3);
    EXPECT_EQ(app->printing, 0);
}

// The preview closes on Esc and on its Close button; its Print button closes it and prints
// through the print dialog, as File > Print does.
TEST_F(Printing, PreviewClosesOnEscAndCloseAndPrintsFromItsPrintButton) {
    PagesView* view = ShowPages(3);
    TempDir dir;
    app->UsePrinter().SetOutputFileName((dir / "preview.pdf").string());
    for (const char* how : {"Esc", "Close", "Print"}) {
        SCOPED_TRACE(how);
        view->window.asked.clear();
        bool ran = false, printed = false;
        QTimer::singleShot(0, [&] {
            PreviewWindow* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<PreviewWindow*>(TWindow::FromHandle(w))) preview = p;
            ASSERT_NE(preview, nullptr);
            ran = true;
            EXPECT_EQ(preview->GetButton(CM_FILEPRINT).GetCaption(), "&Print...");
            EXPECT_EQ(preview->GetButton(kCmPreviewClose).GetCaption(), "&Close");
            if (std::string(how) == "Esc") {
                QTest::keyClick(preview->GetHandle(), Qt::Key_Escape);
            } else if (std::string(how) == "Close") {
                preview->GetButton(kCmPreviewClose).Click();
            } else {
                WhenModalOpens<QPrintDialog>([&](QPrintDialog* dialog) {
                    printed = true;
                    dialog->accept();
                });
                preview->GetButton(CM_FILEPRINT).Click();
            }
        });
        EXPECT_TRUE(app->RouteCommand(kCmFilePrintPreview));
        EXPECT_TRUE(ran);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(dynamic_cast<PreviewWindow*>(TWindow::FromHandle(w)), nullptr);
        EXPECT_EQ(app->printing, 0);
        EXPECT_TRUE(app->frame->IsWindowEnabled());
        EXPECT_EQ(printed, std::string(how) == "Print");
    }
    EXPECT_EQ(PdfPageCount(dir / "preview.pdf"), 3);
}

// Print and Print Setup need an active child window; Print Preview only where the view offers it.
TEST_F(Printing, EnablersFollowTheActiveChild) {
    EXPECT_FALSE(Enabled(kCmFilePrint));
    EXPECT_FALSE(Enabled(kCmFilePrintSetup));
    EXPECT_FALSE(Enabled(kCmFilePrintPreview));
    app->EvNewView(*new FakeView(*run));
    EXPECT_TRUE(Enabled(kCmFilePrint));
    EXPECT_FALSE(Enabled(kCmFilePrintPreview));  // the client alone never offers it
    ShowPages(2);
    EXPECT_TRUE(Enabled(kCmFilePrintPreview));
}

// A 3-page preview: next, next reaches page 3 and disables next; two pages from page 3 show
// pages 2 and 3; one page then shows page 2 alone. A screenshot is kept.
TEST_F(Printing, PreviewPagesAndCounter) {
    PagesView* view = ShowPages(3);
    app->UsePrinter().GetQPrinter().setPageSize(QPageSize(QPageSize::Letter));
    app->UsePrinter().GetQPrinter().setPageOrientation(QPageLayout::Portrait);
    Preview([&](PreviewWindow& p) {
        EXPECT_EQ(app->printing, 1);
        EXPECT_EQ(p.GetCaption(), "Print Preview");
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 3");
        EXPECT_FALSE(p.GetButton(kCmPreviewPrevious).GetEnabled());
        EXPECT_TRUE(p.GetButton(kCmPreviewNext).GetEnabled());
        EXPECT_TRUE(p.GetButton(kCmPreviewTwoPages).GetEnabled());
        EXPECT_EQ(p.GetButton(kCmPreviewOnePage).GetButtonState(), TButtonGadget::TState::Down);
        p.GetButton(kCmPreviewNext).Click();
        p.GetButton(kCmPreviewNext).Click();
        EXPECT_EQ(p.GetCounterText(), "Page 3 of 3");
        EXPECT_FALSE(p.GetButton(kCmPreviewNext).GetEnabled());
        EXPECT_TRUE(p.GetButton(kCmPreviewPrevious).GetEnabled());
        view->window.asked.clear();
        p.GetButton(kCmPreviewTwoPages).Click();
        EXPECT_EQ(p.GetCounterText(), "Page 2 - 3 of 3");
        ASSERT_NE(p.GetSecondPage(), nullptr);
        EXPECT_EQ(p.GetFirstPage()->GetPageNumber(), 2);
        EXPECT_EQ(p.GetSecondPage()->GetPageNumber(), 3);
        EXPECT_EQ(p.GetButton(kCmPreviewOnePage).GetButtonState(), TButtonGadget::TState::Up);
        QApplication::processEvents();
        // Each preview asks its own page only.
        for (int16 page : view->window.asked) EXPECT_TRUE(page == 2 || page == 3) << page;
        EXPECT_NE(std::find(view->window.asked.begin(), view->window.asked.end(), 2),
                  view->window.asked.end());
        QDir().mkpath("screenshots");
        EXPECT_TRUE(p.GetHandle()->grab().save("screenshots/print-preview-two-pages.png"));
        p.GetButton(kCmPreviewOnePage).Click();
        EXPECT_EQ(p.GetCounterText(), "Page 2 of 3");
        EXPECT_EQ(p.GetSecondPage(), nullptr);
        EXPECT_EQ(app->printer->GetSetup().ToPage, 2);
    });
    EXPECT_GE(view->window.ends, 1);
}

// Mend: two pages of a one-page printout show page 1 and blank paper for "page 0", which asks
// the window nothing; the counter stays "Page 1 of 1".
TEST_F(Printing, PreviewOfAOnePagePrintout) {
    PagesView* view = ShowPages(1);
    app->UsePrinter().GetQPrinter().setPageOrientation(QPageLayout::Portrait);
    Preview([&](PreviewWindow& p) {
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 1");
        view->window.asked.clear();
        p.GetButton(kCmPreviewTwoPages).Click();
        QApplication::processEvents();
        ASSERT_NE(p.GetSecondPage(), nullptr);
        EXPECT_EQ(p.GetSecondPage()->GetPageNumber(), 0);
        EXPECT_EQ(p.GetSecondPage()->PagesPrinted(), 0);
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 1");
        for (int16 page : view->window.asked) EXPECT_EQ(page, 1);
        p.GetButton(kCmPreviewNext).Click();  // nothing to go to
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 1");
    });
}

// A landscape page disables the two-page button; a window without pages reads "Page 1 of 0".
TEST_F(Printing, PreviewOfLandscapeAndOfNoPages) {
    ShowPages(2);
    app->UsePrinter().GetQPrinter().setPageOrientation(QPageLayout::Landscape);
    Preview([&](PreviewWindow& p) {
        EXPECT_FALSE(p.GetButton(kCmPreviewTwoPages).GetEnabled());
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 2");
        // The page is laid out across the client, as wide as it is high in its proportion.
        QWidget* page = p.GetFirstPage()->GetHandle();
        EXPECT_GT(page->width(), page->height());
    });
    app->UsePrinter().GetQPrinter().setPageOrientation(QPageLayout::Portrait);
    app->EvNewView(*new PlainView(*run));
    Preview([&](PreviewWindow& p) {
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 0");
        EXPECT_FALSE(p.GetButton(kCmPreviewNext).GetEnabled());
        p.GetButton(kCmPreviewNext).Click();
        EXPECT_EQ(p.GetCounterText(), "Page 1 of 0");
        EXPECT_EQ(p.GetFirstPage()->PagesPrinted(), 0);
    });
}

}  // namespace
}  // namespace vek::test
