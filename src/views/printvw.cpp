// printvw.cpp — the printing of a graphic view: its page layout from the run's print scale,
// the printer's paper and the print margins, each page zoomed to and painted with its sheet,
// and the view as it was afterwards.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/zordoc.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/vekini.h"
#include "platform/owl/printer.h"
#include "views/fobjview.h"
#include "views/viewnames.h"

namespace vek {

namespace {

constexpr uint32 kStrPaperSize = 25637;
constexpr uint32 kStrPrinterScale = 25638;
constexpr double kMillimetreTenthsPerInch = 254.0;

// A margin of [VEK] in inches; a missing key or a text that is no number counts as 0.
double MarginInches(const char* key) {
    char text[19] = {};
    if (GetIniString(key, text, sizeof text) == 0) return 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return end != text && std::isfinite(v) ? v : 0;
}

void Warn(TWindow* owner, uint32 id, const char* caption) {
    const std::string* text = ApplicationModule().FindString(id);
    MessageBox(owner, text ? *text : "", caption, MB_OK | MB_ICONEXCLAMATION);
}

// The paper's width and length in inches from the device mode, letter size when it names none
// that is known.
void PaperInches(TWindow* owner, const TDevMode& mode, double& width, double& length) {
    width = length = 0;
    // The lengths come in tenths of a millimetre.
    if ((mode.dmFields & DM_PAPERLENGTH) || mode.dmPaperSize == 0)
        length = mode.dmPaperLength / kMillimetreTenthsPerInch;
    if ((mode.dmFields & DM_PAPERWIDTH) || mode.dmPaperSize == 0)
        width = mode.dmPaperWidth / kMillimetreTenthsPerInch;
    if ((mode.dmFields & DM_SCALE) && mode.dmScale != 100) Warn(owner, kStrPrinterScale, "Warning");
    if (width >= 1 && length >= 1) return;
    struct Paper {
        int16 code;
        double width, length;
    };
    static const Paper kPapers[] = {{1, 8.5, 11}, {2, 8.5, 11}, {3, 11, 17},  {4, 17, 11},
                                    {5, 8.5, 14}, {24, 17, 22}, {25, 22, 34}, {26, 34, 44}};
    if (mode.dmFields & DM_PAPERSIZE)
        for (const Paper& p : kPapers)
            if (p.code == mode.dmPaperSize) {
                width = p.width;
                length = p.length;
                return;
            }
    Warn(owner, kStrPaperSize, "Paper Size Error");
    width = 8.5;
    length = 11;
}

FSheetView::Kind SheetKind(int kind) {
    switch (kind) {
        case kViewKindPerspective:
        case kViewKindBarrierElevation:
            return FSheetView::kPerspective;
        case kViewKindSkewSection:
            return FSheetView::kSkewSection;
        case kViewKindParallelBarrier:
            return FSheetView::kParallelBarrier;
        default:
            return FSheetView::kOther;
    }
}

}  // namespace

std::string FObjectView::GetPrintTitle() {
    return std::string(GetViewName()) + " - " + GetZORDocument().GetTitle();
}

int16 FObjectView::LayOutPrintPages(const TDevMode& devMode) {
    savedLower_ = GetLowerCorner();
    savedUpper_ = GetUpperCorner();
    // Held for this call only.
    PtHolder<FPreferences> held(GetZORDocument().GetPreferences());
    const FPreferences* preferences = held.get();
    pageLayout_.clear();
    if (!preferences) return 0;
    if (preferences->GetFitToPage()) {
        FPageLocator page(1, 1);
        page.lower = savedLower_;
        page.upper = savedUpper_;
        page.bottomRow = page.leftColumn = page.lastPage = page.onlyPage = page.layoutEnd = 1;
        pageLayout_.push_back(page);
        return 1;
    }
    // Paper inches per world foot.
    const double worldPerUnit = preferences->printScale_.Value();
    const double scale = preferences->paperUnit_ / worldPerUnit;
    if (!(scale > 0) || !std::isfinite(scale)) return 0;

    double paperWidth = 0, paperLength = 0;
    PaperInches(this, devMode, paperWidth, paperLength);
    double width = paperWidth - MarginInches("HMARGIN");
    double height = paperLength - MarginInches("VMARGIN");
    if (width < 1 || height < 1) return 0;
    if ((devMode.dmFields & DM_ORIENTATION) && devMode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(width, height);

    const double visibleWidth = std::fabs(double(savedUpper_.x) - savedLower_.x);
    const double visibleHeight = std::fabs(double(savedUpper_.y) - savedLower_.y);
    // A width that is an exact multiple of the page's still gets one more column.
    const double columns = std::trunc(visibleWidth / width * scale) + 1;
    const double rows = std::trunc(visibleHeight / height * scale) + 1;
    // A page number is 16-bit.
    if (!(columns * rows <= 32767)) return 0;
    const int cols = static_cast<int>(columns), rowCount = static_cast<int>(rows);
    const int16 count = static_cast<int16>(cols * rowCount);
    const double pageWidth = width / scale, pageHeight = height / scale;
    const double x0 = savedLower_.x, top = savedUpper_.y;
    int16 number = 0;
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < cols; ++c) {
            FPageLocator page(++number, count);
            page.lower = {savedLower_.number, static_cast<float32>(x0 + c * pageWidth),
                          static_cast<float32>(top - (r + 1) * pageHeight), savedLower_.z};
            page.upper = {savedUpper_.number, static_cast<float32>(x0 + (c + 1) * pageWidth),
                          static_cast<float32>(top - r * pageHeight), savedUpper_.z};
            page.scaled = 1;
            page.scaleX = page.scaleY = worldPerUnit;
            page.onlyPage = count == 1 ? 1 : 0;
            page.bottomRow = r == rowCount - 1 ? 1 : 0;
            page.leftColumn = c == 0 ? 1 : 0;
            pageLayout_.push_back(page);
        }
    pageLayout_.back().lastPage = pageLayout_.back().layoutEnd = 1;
    return count;
}

namespace {

// The world rectangle that, zoomed to the whole page rectangle, shows the visible rectangle
// whole and centred inside the part of the page the sheet leaves to the drawing.
void FitIntoDrawingArea(const gdi::RECT& rect, const gdi::RECT& area, FKXPoint& lower,
                        FKXPoint& upper) {
    const double pageWidth = rect.right - rect.left, pageHeight = rect.bottom - rect.top;
    const double areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    const double w = std::fabs(double(upper.x) - lower.x), h = std::fabs(double(upper.y) - lower.y);
    if (!(areaWidth > 0) || !(areaHeight > 0) || !(w > 0) || !(h > 0)) return;
    if (areaWidth == pageWidth && areaHeight == pageHeight) return;
    // Device units per foot.
    const double s = std::min(areaWidth / w, areaHeight / h);
    // The page's centre lies this far right of and above the area's (device units, y up).
    const double dx = (rect.left + rect.right - area.left - area.right) / 2.0;
    const double dy = (area.top + area.bottom - rect.top - rect.bottom) / 2.0;
    const double cx = (double(lower.x) + upper.x) / 2 + dx / s;
    const double cy = (double(lower.y) + upper.y) / 2 + dy / s;
    const double hw = pageWidth / s / 2, hh = pageHeight / s / 2;
    lower.x = static_cast<float32>(cx - hw), lower.y = static_cast<float32>(cy - hh);
    upper.x = static_cast<float32>(cx + hw), upper.y = static_cast<float32>(cy + hh);
}

}  // namespace

void FObjectView::PrintInRect(gdi::TDC& dc, bool erase, const gdi::RECT& rect, int16 page) {
    // Page numbers outside the layout print nothing (0 would be before the first page).
    if (!theZORKXData || page < 1 || page > static_cast<int>(pageLayout_.size())) return;
    FPageLocator& locator = pageLayout_[page - 1];
    FSheetView view;
    view.kind = SheetKind(GetViewKind());
    view.name = GetViewName();
    view.twist = GetTwist();
    view.runTitle = GetZORDocument().GetTitle();
    FKXPoint lower = locator.lower, upper = locator.upper;
    // Fitted to the page, nothing of the visible drawing may go under the sheet's bands.
    if (!locator.scaled)
        FitIntoDrawingArea(rect, SheetDrawingArea(view, rect, locator), lower, upper);
    ZoomToBox(lower, upper);
    Paint(dc, erase, rect);
    // Held for this call only.
    PtHolder<FPreferences> held(GetZORDocument().GetPreferences());
    const FPreferences* preferences = held.get();
    if (!preferences) return;
    // The page's world lengths along its own edges, in a turned view too.
    FKXPoint worldMin, worldMax;
    if (!DeviceRectToWorldBox({rect.left, rect.bottom}, {rect.right, rect.top}, worldMin, worldMax))
        return;
    PrintDrawingSheet(GetUnitSystem(), view, dc, rect, worldMin, worldMax, *preferences, locator);
}

void FObjectView::EndPrinting() {
    if (!theZORKXData) return;
    ZoomToBox(savedLower_, savedUpper_);
    pageLayout_.clear();
    Invalidate();
}

void FObjectView::ChooseScaleBarLength(FPageLocator& page, const FKXPoint& lower,
                                       const FKXPoint& upper, int16 units) {
    vek::ChooseScaleBarLength(page, lower, upper, units);
}

}  // namespace vek
