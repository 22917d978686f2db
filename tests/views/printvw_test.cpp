// Printing of a graphic view: the page layout from the run's print scale, the paper and the
// margins; the scale bar; the sheet over each page (ticks, sheet boxes, title block and
// legend) on the recording device; the view as it was after printing.
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/apxprint.h"
#include "app/mdiframe.h"
#include "nobject/prefer.h"
#include "platform/gdi/qtdc.h"
#include "platform/gdi/recorddc.h"
#include "platform/owl/printer.h"
#include "scrnenty/prntsheet.h"
#include "viewfixture.h"

namespace vek::test {
namespace {

using gdi::TRecordedPrimitive;

TDevMode Letter(int16 orientation = DMORIENT_PORTRAIT) {
    TDevMode m;
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE;
    m.dmOrientation = orientation;
    m.dmPaperSize = 1;
    m.dmPaperLength = 2794;  // tenths of a millimetre: 11 inches
    m.dmPaperWidth = 2159;
    m.dmScale = 100;
    return m;
}

std::vector<std::string> Texts(const gdi::TRecordingDC& dc) {
    std::vector<std::string> out;
    for (const TRecordedPrimitive& p : dc.OfKind(TRecordedPrimitive::Kind::Text))
        out.push_back(p.text);
    return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class Printing : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        WriteIni("[VEK]\nMasterDictionary=VEKDICT\nDiskSpaceCheck=NO\nHMARGIN=1\nVMARGIN=1.0\n");
        OpenRun(WriteRun("print", StandardSampleRun()));
        view_ = FindView<FPlanView>();
        ASSERT_NE(view_, nullptr);
        Picture(view_);
        preferences_ = Doc()->GetPreferences();
        ASSERT_TRUE(preferences_);
        preferences_->SetFitToPage(0);
        preferences_->printScale_.SetValue(100);
        preferences_->paperUnit_ = 1;
        previousClock_ = SetSheetClock([] {
            std::tm t{};
            t.tm_mday = 26, t.tm_mon = 11, t.tm_year = 126;
            return t;
        });
        boxes_->Clear();
    }
    void TearDown() override {
        SetSheetClock(std::move(previousClock_));
        // The hold taken in SetUp is given back while the run is still open.
        preferences_.reset();
        ProgramViews::TearDown();
    }
    int16 LayOut(float32 width, float32 height, const TDevMode& mode = Letter()) {
        view_->ZoomToBox({0, 0, 0, 0}, {0, width, height, 0});
        return view_->LayOutPrintPages(mode);
    }

    FPlanView* view_ = nullptr;
    PtHolder<FPreferences> preferences_;
    FSheetClock previousClock_;
};

TEST_F(Printing, PagesAtAFixedScaleCoverTheVisibleRectangleRowByRow) {
    // Letter portrait less the margins is 7.5 x 10 inches: 750 x 1000 ft at 1 inch = 100 ft.
    ASSERT_EQ(LayOut(1500, 800), 3);
    const FPageExtentList& pages = view_->GetPageLayout();
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FPageLocator& p = pages[i];
        EXPECT_EQ(p.pageNumber, i + 1);
        EXPECT_EQ(p.pageCount, 3);
        EXPECT_EQ(p.bottomRow, 1);
        EXPECT_EQ(p.leftColumn, i == 0 ? 1 : 0);
        EXPECT_EQ(p.lastPage, i == 2 ? 1 : 0);
        EXPECT_EQ(p.onlyPage, 0);
        EXPECT_EQ(p.scaled, 1);
        EXPECT_DOUBLE_EQ(p.scaleX, 100);
        EXPECT_NEAR(p.lower.x, 750 * i, 0.01);
        EXPECT_NEAR(p.upper.x, 750 * (i + 1), 0.01);
        EXPECT_NEAR(p.upper.y, 800, 0.01);
        EXPECT_NEAR(p.lower.y, -200, 0.01);
    }
    EXPECT_TRUE(boxes_->Boxes().empty());

    struct Case {
        float32 width, height;
        TDevMode mode;
        int16 pages;
    };
    TDevMode legal = Letter();
    legal.dmPaperLength = 3556;  // 14 inches: printable 13
    const Case cases[] = {
        {2250, 800, Letter(), 4},                    // an exact multiple gets one more column
        {1500, 800, Letter(DMORIENT_LANDSCAPE), 4},  // 10 x 7.5 inches: 2 columns, 2 rows
        {700, 1250, Letter(), 2},
        {700, 1250, legal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(LayOut(c.width, c.height, c.mode), c.pages);
        EXPECT_EQ(view_->GetPageLayout().size(), static_cast<size_t>(c.pages));
        EXPECT_EQ(view_->GetPageLayout().back().lastPage, 1);
    }
    // The rows of the landscape layout: pages 3 and 4 are the bottom row.
    LayOut(1500, 800, Letter(DMORIENT_LANDSCAPE));
    EXPECT_EQ(view_->GetPageLayout()[1].bottomRow, 0);
    EXPECT_EQ(view_->GetPageLayout()[2].bottomRow, 1);
    EXPECT_EQ(view_->GetPageLayout()[2].leftColumn, 1);
    EXPECT_NEAR(view_->GetPageLayout()[0].upper.x, 1000, 0.01);

    // Fit to page: one page whatever the paper and margins.
    preferences_->SetFitToPage(1);
    TDevMode tiny = Letter(DMORIENT_LANDSCAPE);
    tiny.dmPaperWidth = 100;
    EXPECT_EQ(LayOut(1500, 800, tiny), 1);
    const FPageLocator& only = view_->GetPageLayout().front();
    EXPECT_EQ(only.onlyPage + only.lastPage + only.bottomRow + only.leftColumn, 4);
    EXPECT_EQ(only.scaled, 0);
    EXPECT_NEAR(only.upper.x, 1500, 0.01);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Printing, PrinterScaleAndUnknownPaperAreReportedAndLetterIsTaken) {
    TDevMode scaled = Letter();
    scaled.dmScale = 50;
    EXPECT_EQ(LayOut(1500, 800, scaled), 3);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "The Scale Factor in your Pinter Setup will cause scaling information to be "
              "incorrect. It should be set to 100.");

    boxes_->Clear();
    TDevMode unknown;
    unknown.dmFields = DM_PAPERSIZE;
    unknown.dmPaperSize = 99;
    EXPECT_EQ(LayOut(1500, 800, unknown), 3);  // letter
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Paper Size Error");

    // A printable area below an inch gives no pages.
    boxes_->Clear();
    WriteIni("[VEK]\nMasterDictionary=VEKDICT\nHMARGIN=8\n");
    EXPECT_EQ(LayOut(1500, 800), 0);
}

TEST(ScaleBar, OneTwoOrFiveTimesAPowerOfTenInTheRunsUnits) {
    struct Case {
        float32 width, height;
        int16 units;
        double feet;
    };
    const Case cases[] = {
        {400, 300, 0, 20},
        {500, 900, 0, 50},
        {1000, 800, 0, 100},
        {static_cast<float32>(200 / 0.3048), static_cast<float32>(120 / 0.3048), 1, 10 / 0.3048},
    };
    for (const Case& c : cases) {
        FPageLocator page(1, 1);
        FObjectView::ChooseScaleBarLength(page, {0, 0, 0, 0}, {0, c.width, c.height, 0}, c.units);
        EXPECT_NEAR(page.scaleX, c.feet, 1e-3) << c.width;
        EXPECT_DOUBLE_EQ(page.scaleY, page.scaleX);
    }
    FPageLocator scaled(1, 1);
    scaled.scaled = 1;
    scaled.scaleX = scaled.scaleY = 100;
    FObjectView::ChooseScaleBarLength(scaled, {0, 0, 0, 0}, {0, 300, 300, 0}, 0);
    EXPECT_EQ(scaled.scaleX, 100);
}

// The sheet alone, on a page of 1000 x 800 units showing 1000 x 800 ft.
class Sheet : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock_ = SetSheetClock([] {
            std::tm t{};
            t.tm_mday = 26, t.tm_mon = 11, t.tm_year = 126;
            return t;
        });
        preferences_.runTitle_ = "Main Street";
        preferences_.organization_ = "County Roads";
        preferences_.project_ = "C-17";
        preferences_.analyst_ = "Analyst";
        preferences_.SetFitToPage(0);
        preferences_.printScale_.SetValue(100);
        view_.name = "Plan View";
        view_.runTitle = "main";
    }
    void TearDown() override { SetSheetClock(std::move(previousClock_)); }
    FPageLocator Page(int16 number, int16 count) {
        FPageLocator p(number, count);
        p.scaled = 1;
        p.scaleX = p.scaleY = 100;
        p.bottomRow = p.leftColumn = 1;
        p.lastPage = p.layoutEnd = number == count ? 1 : 0;
        p.onlyPage = count == 1 ? 1 : 0;
        return p;
    }
    void Print(FPageLocator page, float32 minX = 0) {
        dc_.Clear();
        PrintDrawingSheet(0, view_, dc_, {0, 0, 1000, 800}, {0, minX, 0, 0},
                          {0, minX + 1000, 800, 0}, preferences_, page);
    }
    // The thick rectangle of the title block, if there is one.
    const TRecordedPrimitive* Block() {
        for (const TRecordedPrimitive& p : dc_.Primitives())
            if (p.kind == TRecordedPrimitive::Kind::Rectangle && p.penWidth == 3) return &p;
        return nullptr;
    }

    gdi::TRecordingDC dc_{{1000, 800}};
    FPreferences preferences_;
    FSheetView view_;
    FSheetClock previousClock_;
};

TEST_F(Sheet, TheLastPageHasTheTitleBlockAndTheOthersTheirSheetNumber) {
    Print(Page(1, 3));
    std::vector<std::string> texts = Texts(dc_);
    EXPECT_TRUE(Has(texts, "Sheet 1 of 3"));
    EXPECT_FALSE(Has(texts, "Run name: main"));
    EXPECT_EQ(Block(), nullptr);

    Print(Page(3, 3));
    texts = Texts(dc_);
    for (const char* t :
         {"Main Street", "Plan View", "Run name: main", "Approx. Scale: 1 inch = 100.00 feet",
          "Sheet 3 of 3", "26 Dec 2026", "County Roads", "Project/Contract No. C-17",
          "VEK Version 1.0a, December 2026", "Analysis By: Analyst",
          "Roadway: ", "Receiver: ", "Barrier: ", "Skew Section: ", "dashed polygon"})
        EXPECT_TRUE(Has(texts, t)) << t;
    const TRecordedPrimitive* block = Block();
    ASSERT_NE(block, nullptr);
    // 500 x 165, 20 above the bottom band (60 high on a page of the bottom row).
    EXPECT_EQ(block->points[0].x, 1000 - 520);
    EXPECT_EQ(block->points[1].x - block->points[0].x, 500);
    EXPECT_EQ(block->points[1].y, 800 - 60 - 20);
    EXPECT_EQ(block->points[1].y - block->points[0].y, 165);
    EXPECT_FALSE(block->hollowBrush);
    EXPECT_EQ(block->brush, gdi::RGB(255, 255, 255));
}

TEST_F(Sheet, TicksAlongTheBottomAndLeftEdgesSkipTheBand) {
    // The world starts at x = -50: the tick of 0 falls into the left band, unlabelled, and the
    // labels go on at 100.
    Print(Page(1, 1), -50);
    std::vector<std::string> texts = Texts(dc_);
    EXPECT_FALSE(Has(texts, "0"));
    for (const char* t : {"100", "200", "900", "300"}) EXPECT_TRUE(Has(texts, t)) << t;
    EXPECT_FALSE(Has(texts, "1000"));
    // The 100 ft label is centred under its tick at x = 150, below the band's edge at 740.
    gdi::TEXTMETRIC tm;
    ASSERT_TRUE(dc_.GetTextMetrics(tm));
    int under = 0;
    for (const TRecordedPrimitive& p : dc_.OfKind(TRecordedPrimitive::Kind::Text))
        if (p.text == "100" && p.points[0].y > 740) {
            EXPECT_EQ(p.points[0].x, 150 - 3 * tm.tmMaxCharWidth / 2);
            ++under;
        }
    EXPECT_EQ(under, 1);

    // Perspective and rotated views get neither bands nor ticks, and their own scale and name.
    view_.kind = FSheetView::kPerspective;
    Print(Page(1, 1));
    texts = Texts(dc_);
    EXPECT_FALSE(Has(texts, "100"));
    EXPECT_TRUE(Has(texts, "Scale: <DNA - due to perspective>"));
    EXPECT_TRUE(Has(texts, "Plan View"));
    ASSERT_NE(Block(), nullptr);
    EXPECT_EQ(Block()->points[1].y, 800 - 20);

    view_.kind = FSheetView::kOther;
    view_.twist = 15;
    Print(Page(1, 1));
    texts = Texts(dc_);
    EXPECT_FALSE(Has(texts, "100"));
    EXPECT_TRUE(Has(texts, "Plan View (rotated)"));

    // Fit to page: a scale bar one tick spacing long (100 ft for 800 ft) and its length.
    view_.twist = 0;
    preferences_.SetFitToPage(1);
    FPageLocator fit = Page(1, 1);
    fit.scaled = 0;
    fit.scaleX = fit.scaleY = 0;
    Print(fit);
    texts = Texts(dc_);
    EXPECT_TRUE(Has(texts, "Scale: "));
    EXPECT_TRUE(Has(texts, " 100 feet"));
}

TEST_F(Printing, EachPageIsPaintedWithItsSheetAndTheViewIsRestoredAfterwards) {
    view_->ZoomToBox({0, -100, -200, 0}, {0, 2000, 500, 0});
    const FKXPoint lower = view_->GetLowerCorner(), upper = view_->GetUpperCorner();
    ASSERT_EQ(view_->LayOutPrintPages(Letter()), 3);
    gdi::TRecordingDC dc({800, 500});
    // Outside the layout nothing is printed.
    view_->PrintInRect(dc, true, {0, 0, 800, 500}, 0);
    view_->PrintInRect(dc, true, {0, 0, 800, 500}, 4);
    EXPECT_TRUE(dc.Primitives().empty());
    view_->PrintInRect(dc, true, {0, 0, 800, 500}, 2);
    EXPECT_TRUE(Has(Texts(dc), "Sheet 2 of 3"));
    EXPECT_NEAR(view_->GetLowerCorner().x, view_->GetPageLayout()[1].lower.x, 0.01);
    // The drawing came first: the roadway's lines in black.
    EXPECT_GT(dc.OfKind(TRecordedPrimitive::Kind::Line).size(), 10u);
    dc.Clear();
    view_->PrintInRect(dc, true, {0, 0, 800, 500}, 3);
    EXPECT_TRUE(Has(Texts(dc), "Run name: " + Doc()->GetTitle()));
    view_->EndPrinting();
    EXPECT_TRUE(view_->GetPageLayout().empty());
    EXPECT_EQ(view_->GetLowerCorner().x, lower.x);
    EXPECT_EQ(view_->GetUpperCorner().y, upper.y);
}

// Fit to Page prints the whole visible drawing: the sample as the view opened on it, on a
// portrait page, keeps the contour zone's west edge (x = -100 ft) clear of the band of tick
// labels along the left, and its south edge above the band along the bottom.
class FitToPage : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        WriteIni("[VEK]\nMasterDictionary=VEKDICT\nDiskSpaceCheck=NO\nHMARGIN=1\nVMARGIN=1.0\n");
        OpenRun(WriteRun("fit", SampleRunOfEveryKind()));
        view_ = FindView<FPlanView>();
        ASSERT_NE(view_, nullptr);
        Picture(view_);
        PtHolder<FPreferences> preferences = Doc()->GetPreferences();
        ASSERT_TRUE(preferences);
        preferences->SetFitToPage(1);
        EXPECT_EQ(preferences->Store(), PtOK);
        preferences.reset();
        boxes_->Clear();
    }
    FPlanView* view_ = nullptr;
};

TEST_F(FitToPage, TheWholeVisibleDrawingLiesBesideTheTickBands) {
    ASSERT_TRUE(view_->EvCommand(kCmFullView));
    const FKXPoint lower = view_->GetLowerCorner(), upper = view_->GetUpperCorner();
    ASSERT_LT(lower.x, -100);
    ASSERT_EQ(view_->LayOutPrintPages(Letter()), 1);
    // A letter page at screen resolution, as the printout sizes the window.
    view_->GetHandle()->resize(816, 1056);
    QApplication::processEvents();
    ASSERT_EQ(view_->GetHandle()->size(), QSize(816, 1056));
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        gdi::TQtImageDC dc(page);
        view_->PrintInRect(dc, true, {0, 0, 816, 1056}, 1);
    }
    Save(page, "plan-view-fit-to-page.png");
    // The visible rectangle lies whole between the bands and the page's other edges.
    int32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(view_->WorldToDevice({lower.x, lower.y, 0}, x0, y0));
    ASSERT_TRUE(view_->WorldToDevice({upper.x, upper.y, 0}, x1, y1));
    EXPECT_GE(x0, 60);
    EXPECT_LE(x1, 816);
    EXPECT_GE(y1, 0);
    EXPECT_LE(y0, 1056 - 60);
    // Centred in what the bands leave.
    EXPECT_LE(std::abs((x0 + x1) - (60 + 816)), 2);
    // The zone's west edge is drawn, from its south to its north corner.
    int32 west = 0, south = 0, north = 0, dummy = 0;
    ASSERT_TRUE(view_->WorldToDevice({-100, -250, 0}, west, south));
    ASSERT_TRUE(view_->WorldToDevice({-100, 500, 0}, dummy, north));
    EXPECT_GT(west, 60);
    int drawn = 0, rows = 0;
    for (int y = north + 3; y < south - 3; ++y, ++rows) {
        bool ink = false;
        for (int x = west - 1; x <= west + 1; ++x)
            if (page.valid(x, y) && page.pixel(x, y) != qRgb(255, 255, 255)) ink = true;
        if (ink) ++drawn;
    }
    EXPECT_GT(rows, 100);
    EXPECT_GT(drawn, rows * 9 / 10);
    view_->EndPrinting();
    EXPECT_EQ(view_->GetLowerCorner().x, lower.x);
    EXPECT_EQ(view_->GetUpperCorner().x, upper.x);
}

// The plan view of the sample run printed for real through the program's printout: a PDF of as
// many pages as the layout answered, and the last page drawn into a picture with its title
// block on white inside a thick outline.
TEST_F(Printing, ThePlanViewPrintsToAPdfAndItsLastPageShowsTheTitleBlock) {
    auto* child = dynamic_cast<newproMDIChild*>(view_->GetParent());
    ASSERT_NE(child, nullptr);
    view_->ZoomToBox({0, -100, -200, 0}, {0, 2000, 500, 0});
    const FKXPoint lower = view_->GetLowerCorner(), upper = view_->GetUpperCorner();
    TPrinter& printer = app_->UsePrinter();
    ASSERT_EQ(printer.GetSetupError(), 0);
    printer.GetQPrinter().setPageSize(QPageSize(QPageSize::Letter));
    printer.GetQPrinter().setPageOrientation(QPageLayout::Portrait);
    QDir().mkpath("screenshots");
    const std::string pdf = "screenshots/plan-view-print.pdf";
    QFile::remove(QString::fromStdString(pdf));
    printer.SetOutputFileName(pdf);
    int16 pages = 0;
    {
        APXPrintOut printout(printer, view_->GetPrintTitle(), child, true);
        pages = static_cast<int16>(view_->GetPageLayout().size());
        ASSERT_EQ(pages, 3);
        app_->printing = 1;
        EXPECT_TRUE(printer.Print(nullptr, printout, false));
        app_->printing = 0;
    }
    // The printout ended the printing: the view shows what it showed.
    EXPECT_TRUE(view_->GetPageLayout().empty());
    EXPECT_EQ(view_->GetLowerCorner().x, lower.x);
    EXPECT_EQ(view_->GetUpperCorner().x, upper.x);
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_EQ(static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]"))), pages);

    // The last page as a preview draws it: the sheet on the window's own painter.
    view_->ZoomToBox({0, -100, -200, 0}, {0, 2000, 500, 0});
    ASSERT_EQ(view_->LayOutPrintPages(Letter()), 3);
    const QSize size = view_->GetHandle()->size();
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        gdi::TQtImageDC dc(page);
        gdi::HFONT font = gdi::CreateFont(-12, 0, 0, 0, gdi::FW_NORMAL, false, false, false,
                                          gdi::DEFAULT_CHARSET, "Arial");
        const gdi::HGDIOBJ old = dc.SelectObject(font);
        view_->PrintInRect(dc, true, {0, 0, size.width(), size.height()}, 3);
        dc.SelectObject(old);
        gdi::DeleteObject(font);
    }
    view_->EndPrinting();
    Save(page, "plan-view-print-last-page.png");
    // The block: 500 x 165 with its right edge 20 in from the page's, 20 above the bottom band.
    const int L = size.width() - 520, B = size.height() - 60 - 20, T = B - 165;
    for (int dx = 0; dx < 3; ++dx) EXPECT_TRUE(IsBlack(page.pixel(L + dx, (T + B) / 2))) << dx;
    EXPECT_EQ(page.pixel(L + 3 + 240, B - 8), qRgb(255, 255, 255));
    EXPECT_TRUE(IsBlack(page.pixel(L + 250, T + 10)));  // the divider
}

}  // namespace
}  // namespace vek::test
