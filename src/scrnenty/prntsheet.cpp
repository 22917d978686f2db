/*
 * Lays the printed frame over a page whose drawing is already in the device context.
 * PrintDrawingSheet leads: it settles the scale bar length, takes the drawing area from
 * SheetDrawingArea, creates the pens and packs the measures into one layout, which the tick and
 * title block routines then read. TSheet turns rows and corners into strokes for the three
 * legends. World lengths stay in feet throughout and change to metres just before they are printed
 * as text. The sheet clock is the one piece of state that outlasts a call.
 */
#include "scrnenty/prntsheet.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "nobject/prefer.h"
#include "resources/sheet.h"

namespace vek {

namespace {

constexpr double kMetersPerFoot = 0.3048;

// SetSheetClock and Today share this one object. An empty function in it means the local time,
// which is the state it starts in.
FSheetClock& ClockSlot() {
    static FSheetClock clock;
    return clock;
}

std::tm Today() {
    if (const FSheetClock& clock = ClockSlot()) return clock();
    const std::time_t now = std::time(nullptr);
    // Zeroed first, so the fields are defined even when the conversion fails.
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Units 1 is metric: 100 feet come out as 30.48, while other values of units leave feet as they
// are.
double ToUnits(double feet, int16 units) { return units == 1 ? feet * kMetersPerFoot : feet; }

// Cuts the result at 511 characters, which snprintf still terminates. The arguments go through a C
// variable argument list, so strings must be passed as c_str() and the types must match the
// format.
template <class... A>
std::string Format(const char* format, A... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Positions on the sheet are whole logical units, fractions cut toward zero.
int32 Trunc(double v) {
    // Casting a double outside the int32 range is undefined, so NaN and the infinities become 0
    // and values too large stop at the nearest limit. The lowest value is written as a subtraction
    // because 2147483648 does not fit an int.
    if (!std::isfinite(v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int32>(v);
}

// Keeps a reference to the device context, which must outlive it. The symbols take their height
// from h_ so that they fit a text row; arrows and broken lines have a fixed length of 70 units.
class TSheet {
public:
    TSheet(gdi::TDC& dc, int32 h, int32 w) : dc_(dc), h_(h), w_(w) {}
    void Text(int32 x, int32 y, const std::string& text) {
        dc_.TextOut(x, y, text.c_str(), static_cast<int32>(text.size()));
    }
    void Line(int32 x1, int32 y1, int32 x2, int32 y2) {
        dc_.MoveTo(x1, y1);
        dc_.LineTo(x2, y2);
    }
    // Three circles of diameter h / 2, left at x: the first with its top at top, the next
    // raised by 2h / 3, the third by a further 3h / 4.
    void Circles(int32 x, int32 top) {
        // With h_ = 16 the diameter is 8 and the raises are 0, 10 and 12, so the circles start at
        // top, top - 10 and top - 22. The gaps between them are 2 and 4 units.
        const int32 d = h_ / 2;
        for (const int32 raise : {0, 2 * h_ / 3, 3 * h_ / 4}) {
            top -= raise;
            dc_.Ellipse(x, top, x + d, top + d);
        }
    }
    // The side is half the row height and a quarter is left above: for h_ = 16 the square runs
    // from y + 4 to y + 12.
    void Square(int32 x, int32 y) { dc_.Rectangle(x, y + h_ / 4, x + h_ / 2, y + h_ / 4 + h_ / 2); }
    // The shaft runs at mid-height. Both head strokes go back by half the row height while rising
    // or falling by the same amount, which makes them 45 degrees steep.
    void Arrow(int32 sx, int32 y) {
        const int32 mid = y + h_ / 2, end = sx + 70;
        Line(sx, mid, end, mid);
        Line(end, mid, end - h_ / 2, y);
        Line(end, mid, end - h_ / 2, y + h_);
    }
    void Broken(int32 sx, int32 y) {
        Line(sx, y, sx + 23, y);
        Line(sx + 46, y, sx + 70, y);
    }

    gdi::TDC& dc_;
    int32 h_, w_;
};

// Fills two columns, with the texts 4 units and the symbols 104 units from L and D. The same y
// walks down the left column and is then set back to the top for the right one, so the rows line
// up.
void PlanLegend(TSheet& s, int32 L, int32 D, int32 U) {
    const int32 h = s.h_, row = h + 2;
    const int32 sx = L + 104;
    int32 y = U + 2;
    s.Text(L + 4, y, sheet::kRoadway);
    s.Arrow(sx, y);
    y += row;
    s.Text(L + 4, y, sheet::kReceiver);
    s.Square(sx, y);
    y += row;
    s.Text(L + 4, y, sheet::kBarrier);
    s.Arrow(sx, y);
    s.Line(sx, y, sx, y + h);
    y += row;
    s.Text(L + 4, y, sheet::kBuildingRow);
    s.Broken(sx, y + h / 2);
    y += row;
    s.Text(L + 4, y, sheet::kTerrainLine);
    s.Line(sx, y + h / 2, sx + 70, y + h / 2);

    const int32 sx2 = D + 104;
    y = U + 2;
    s.Text(D + 4, y, sheet::kGroundZone);
    s.Text(sx2, y, sheet::kPolygon);
    y += row;
    s.Text(D + 4, y, sheet::kTreeZone);
    s.Text(sx2, y, sheet::kDashedPolygon);
    y += row;
    s.Text(D + 4, y, sheet::kContourZone);
    s.Text(sx2, y, sheet::kPolygon);
    y += row;
    s.Text(D + 4, y, sheet::kParallelBarrier);
    s.Line(sx2, y + h / 4, sx2 + 70, y + h / 4);
    s.Line(sx2, y + 3 * h / 4, sx2 + 70, y + 3 * h / 4);
    y += row;
    s.Text(D + 4, y, sheet::kSkewSection);
    s.Broken(sx2, y + h / 2);
    // Arrow would draw a solid shaft, so the head is added here by hand to the broken line.
    const int32 end = sx2 + 70, mid = y + h / 2;
    s.Line(end, mid, end - h / 2, y);
    s.Line(end, mid, end - h / 2, y + h);
}

// Needs no D because it has a single column, with its symbols 204 units in.
void ParallelLegend(TSheet& s, int32 L, int32 U) {
    const int32 h = s.h_, row = h + 2;
    const int32 sx = L + 204;
    // The first row stays empty.
    int32 y = U + 2 + row;
    s.Text(L + 4, y, sheet::kRoadway);
    // The lowest circle starts at mid-row and the others rise above the row: for h = 16 the stack
    // reaches y - 14, inside the row left empty above.
    s.Circles(sx, y + h / 2);
    y += row;
    s.Text(L + 4, y, sheet::kAnalysisLocation);
    s.Square(sx, y);
    y += row;
    s.Text(L + 4, y, sheet::kCrossSection);
    s.Line(sx, y + h / 2, sx + 70, y + h / 2);
    y += row;
    s.Text(L + 4, y, sheet::kAbsorptiveCrossSection);
    s.Broken(sx, y + h / 2);
}

void SkewLegend(TSheet& s, int32 L, int32 D, int32 U) {
    const int32 h = s.h_, row = h + 2;
    const int32 sx = L + 104;
    int32 y = U + 2 + row;  // the first row stays empty
    s.Text(L + 4, y, sheet::kRoadway);
    // Shifted left by the circle's radius, which centres the stack on sx. The three lines after it
    // draw a flat base, 2h wide, with a short upright at each end.
    s.Circles(sx - h / 4, y + h / 2);
    s.Line(sx - h, y + h, sx + h, y + h);
    s.Line(sx - h, y + h, sx - h, y + h / 2);
    s.Line(sx + h, y + h, sx + h, y + h / 2);
    y += row;
    s.Text(L + 4, y, sheet::kReceiver);
    s.Line(sx, y + h / 4, sx + h / 2, y + h / 4);
    s.Line(sx + h / 4, y + h / 4, sx + h / 4, y + 3 * h / 4);
    y += row;
    s.Text(L + 4, y, sheet::kWallBarrier);
    s.Line(sx, y + h / 4, sx + h, y + h / 4);
    s.Line(sx + h / 2, y + h / 4, sx + h / 2, y + 3 * h / 4);
    s.Line(sx + h / 4, y, sx + 3 * h / 4 + 1, y);
    s.Line(sx + h / 4, y + h / 2, sx + 3 * h / 4 + 1, y + h / 2);
    y += row;
    s.Text(L + 4, y, sheet::kBermBarrier);
    // One MoveTo and three LineTo calls, each going on from the last point, trace the berm: up a
    // slope h wide, along a crest of h / 2 and down again. For h = 16 the corners lie at 0, 16, 24
    // and 40 from sx.
    s.dc_.MoveTo(sx, y + h);
    s.dc_.LineTo(sx + h, y);
    s.dc_.LineTo(sx + 3 * h / 2, y);
    s.dc_.LineTo(sx + 5 * h / 2, y + h);

    const int32 sx2 = D + 104;
    y = U + h + 2;
    s.Text(D + 4, y, sheet::kBuildingRow);
    s.Broken(sx2, y + h / 2);
    y += row;
    s.Text(D + 4, y, sheet::kTerrainLine);
    // A cross: the stroke from 104 to 139 has its middle near 121, where the upright stands.
    s.Line(D + 104, y + h / 2, D + 139, y + h / 2);
    s.Line(D + 121, y + h / 4, D + 121, y + 3 * h / 4);
    y += row;
    s.Text(D + 4, y, sheet::kGroundZone);
    s.Text(sx2, y, sheet::kTopToBottomLine);
    y += row;
    s.Text(D + 4, y, sheet::kTreeZone);
    s.Broken(sx2, y + h / 2);
}

}  // namespace

// Installs the new clock and hands back the old one in a single step, so a caller can restore it
// by passing the result in again.
FSheetClock SetSheetClock(FSheetClock clock) {
    return std::exchange(ClockSlot(), std::move(clock));
}

void ChooseScaleBarLength(FPageLocator& page, const FKXPoint& lower, const FKXPoint& upper,
                          int16 units) {
    // A scaled layout's spacing follows from its paper scale and must not be replaced.
    if (page.scaled) return;
    const double feet =
        std::min(std::fabs(double(lower.x) - upper.x), std::fabs(double(lower.y) - upper.y));
    // The round number is sought in the units that are printed, so that metric labels come out
    // round as well.
    const double d = ToUnits(feet, units);
    // A page without size keeps no bar.
    if (!(d > 0) || !std::isfinite(d)) return;
    // p is the power of ten at or below the shorter side and m lies from 1 up to 10. A side of 430
    // feet gives p = 100 and m = 4.3, hence a bar of 50 feet. The steps keep the bar between about
    // a fifteenth and a sixth of the side.
    const double p = std::pow(10.0, std::floor(std::log10(d)));
    const double m = d / p;
    const double length = m <= 1.5 ? p / 10 : m <= 3 ? p / 5 : m <= 7 ? p / 2 : p;
    // Back to feet for storage: 50 metres are kept as about 164.04.
    const double inFeet = units == 1 ? length / kMetersPerFoot : length;
    page.scaleX = page.scaleY = inFeet;
}

namespace {
constexpr int32 kTickBand = 60;

// A perspective or turned view has no single coordinate along a page edge, so it gets no ticks.
// The negated comparison makes a NaN twist count as not turned, in line with the test in
// DrawTitleBlock.
bool HasTicks(const FSheetView& view) {
    return view.kind != FSheetView::kPerspective && !(std::fabs(view.twist) > 1.0e-7);
}
}  // namespace

// PrintDrawingSheet takes its axes from this same result, so drawing and ticks meet at one line. A
// page from 0, 0 to 1000, 800 with both bands leaves left 60 and bottom 740.
gdi::RECT SheetDrawingArea(const FSheetView& view, const gdi::RECT& rect,
                           const FPageLocator& page) {
    gdi::RECT area = rect;
    if (HasTicks(view)) {
        if (page.leftColumn) area.left += kTickBand;
        if (page.bottomRow) area.bottom -= kTickBand;
    }
    return area;
}

// What the parts of a sheet draw with: the context and its texts, the two pens, the character
// height and width, the page's rectangle, the drawing area's lower left corner, and the
// page's device units per world unit across and up, and the world's width and height.
struct TSheetLayout {
    gdi::TDC& dc;
    TSheet& s;
    gdi::HPEN thin, thick;
    int32 h, w;
    int32 left, top, right, bottom;
    int32 x0, y0;
    // The pitch covers one whole scaleX or scaleY, not a single foot: it is the distance between
    // two ticks and also the drawn length of the scale bar.
    double px, py;
    double wx, wy;
};

// The white bands along the bottom and the left of the pages that have them, with the ticks
// and labels at the scale's spacing and the thick axis lines.
void DrawTicks(const TSheetLayout& l, const FKXPoint& worldMin, const FPageLocator& page,
               int16 units) {
    gdi::TDC& dc = l.dc;
    TSheet& s = l.s;
    const gdi::HPEN thin = l.thin, thick = l.thick;
    const int32 h = l.h, w = l.w, left = l.left, top = l.top, right = l.right, bottom = l.bottom,
                x0 = l.x0, y0 = l.y0;
    const double px = l.px, py = l.py, wx = l.wx, wy = l.wy;
    // The white bands, so that ticks and labels stand on paper.
    const gdi::HGDIOBJ pen = dc.SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
    // The null pen gives the bands no outline. A GDI rectangle drawn with it comes out one unit
    // smaller, hence the extra unit at the right and bottom.
    if (page.bottomRow) dc.Rectangle(left, y0, right + 1, bottom + 1);
    if (page.leftColumn) dc.Rectangle(left, top, x0 + 1, bottom + 1);
    dc.SelectObject(pen);
    const bool finalPage = page.onlyPage || page.pageNumber == page.pageCount;
    // A spacing or pitch below a unit would never leave the page: no ticks then.
    if (page.bottomRow && px >= 1 && page.scaleX > 0 && std::isfinite(px)) {
        const double sp = page.scaleX;
        // The first multiple of the spacing above a positive minimum: 130 with a spacing of 50
        // gives trunc(3.6) * 50 = 150. A minimum of exactly 100 also gives 150, so no tick falls
        // on the corner itself.
        const double t0 = std::trunc((worldMin.x + sp) / sp) * sp;
        // Measured over the whole page rectangle, since that is what the world extent maps to. The
        // band only covers part of it, and ticks that fall under it are skipped below.
        const int32 x1 = Trunc(left + (right - left) * (t0 - worldMin.x) / wx);
        int32 last = x1;
        for (int i = 0;; ++i) {
            // Worked out from x1 each time, so the cut fractions do not add up along the axis.
            const int32 xi = Trunc(x1 + i * px);
            if (xi >= right) break;
            last = xi;
            if (xi < x0) continue;
            const std::string label = Format(sheet::kTick, ToUnits(t0 + i * sp, units));
            // Moves the text left by half its length, counting w for each character, to set it
            // about the tick.
            s.Text(xi - static_cast<int32>(label.size()) * w / 2, y0 + h + 10, label);
            s.Line(xi, y0 + 10, xi, y0 - 10);
        }
        dc.SelectObject(thick);
        // On the last page the axis stops at its last tick; on the others it runs to the edge,
        // where the next page carries it on.
        s.Line(x0, y0, finalPage ? last : right, y0);
        dc.SelectObject(thin);
    }
    if (page.leftColumn && py >= 1 && page.scaleY > 0 && std::isfinite(py)) {
        const double sp = page.scaleY;
        const double t0 = std::trunc((worldMin.y + sp) / sp) * sp;
        // Device y grows downward while world y grows upward, so the offset is taken from the
        // bottom and the loop steps toward smaller values.
        const int32 y1 = Trunc(bottom - (bottom - top) * (t0 - worldMin.y) / wy);
        int32 last = y1;
        for (int i = 0;; ++i) {
            const int32 yi = Trunc(y1 - i * py);
            if (yi <= top) break;
            last = yi;
            if (yi > y0) continue;
            const std::string label = Format(sheet::kTick, ToUnits(t0 + i * sp, units));
            s.Text(x0 - static_cast<int32>(label.size()) * w / 2 - 4, yi, label);
            s.Line(x0 + 10, yi, x0 - 10, yi);
        }
        dc.SelectObject(thick);
        // Pages are numbered from the top left, so page 1 holds the upper end of the left axis and
        // ends it at the last tick.
        s.Line(x0, y0, x0, page.onlyPage || page.pageNumber == 1 ? last : top);
        dc.SelectObject(thin);
    }
}

// The last page's title block: the run's title, the view, the run, the scale, the sheet
// number, the date, who made it with which program, and the view's legend.
void DrawTitleBlock(const TSheetLayout& l, const FSheetView& view, const FPreferences& preferences,
                    const FPageLocator& page, int16 units) {
    gdi::TDC& dc = l.dc;
    TSheet& s = l.s;
    const gdi::HPEN thin = l.thin, thick = l.thick;
    const int32 h = l.h, w = l.w, right = l.right, y0 = l.y0;
    const double px = l.px;
    const bool perspective = view.kind == FSheetView::kPerspective;
    const bool rotated = std::fabs(view.twist) > 1.0e-7;
    // A box of 500 by 165 units, 20 in from the right edge and 20 above the bottom axis. With
    // right = 1000 and y0 = 740 it spans 480 to 980 across and 555 to 720 down.
    const int32 L = right - 520, B = y0 - 20, R = L + 500, T = B - 165;
    // D halves the box and U closes five text rows; the legend goes below U.
    const int32 row = h + 2, D = L + 250, U = T + 5 * row + 2;
    dc.SelectObject(thick);
    dc.Rectangle(L, T, R, B);
    s.Line(D, T, D, U);
    s.Line(L, U, R, U);
    dc.SelectObject(thin);
    auto rowY = [&](int k) { return T + 2 + (k - 1) * row; };

    // Titles and names are passed as arguments to "%s", so a percent sign in them is printed and
    // not read as a format.
    s.Text(L + 4, rowY(1), Format("%s", preferences.runTitle_.c_str()));
    s.Text(L + 4, rowY(3),
           Format(rotated && !perspective ? sheet::kRotated : "%s", view.name.c_str()));
    s.Text(L + 4, rowY(4), Format(sheet::kRunName, view.runTitle.c_str()));
    const int32 y5 = rowY(5);
    if (perspective) {
        s.Text(L + 4, y5, sheet::kScalePerspective);
    } else if (preferences.GetFitToPage()) {
        s.Text(L + 4, y5, sheet::kScale);
        // The bar starts three character widths in and is px long. As px is the page length of
        // scaleX, the label after it states just what the bar measures.
        const int32 bx = L + 4 + 3 * w, by = y5 + h / 2, ex = Trunc(bx + px);
        s.Line(bx, by, ex, by);
        s.Line(bx, by - 5, bx, by + 5);
        s.Line(ex, by - 5, ex, by + 5);
        s.Text(ex + 8, y5,
               Format(units == 1 ? sheet::kScaleMeters : sheet::kScaleFeet,
                      ToUnits(page.scaleX, units)));
    } else {
        s.Text(L + 4, y5,
               Format(units == 1 ? sheet::kApproxMeters : sheet::kApproxFeet,
                      ToUnits(preferences.printScale_.Value(), units)));
    }

    for (int k = 1; k <= 4; ++k) s.Line(D, T + k * row, R, T + k * row);
    s.Text(D + 4, rowY(1), Format(sheet::kSheetOf, page.pageNumber, page.pageCount));
    const int32 M = D + (R - D) / 2;
    s.Line(M, T, M, T + row);
    const std::tm today = Today();
    // An installed clock may return any month, so one outside 0 to 11 falls back to the first name
    // instead of reading past the table.
    const int month = today.tm_mon >= 0 && today.tm_mon < 12 ? today.tm_mon : 0;
    s.Text(M + 4, rowY(1),
           Format(sheet::kDate, today.tm_mday, sheet::kMonths[month], today.tm_year + 1900));
    s.Text(D + 4, rowY(2), Format("%s", preferences.organization_.c_str()));
    s.Text(D + 4, rowY(3), Format(sheet::kProject, preferences.project_.c_str()));
    s.Text(D + 4, rowY(4), Format(sheet::kProgram, kVersionText));
    s.Text(D + 4, rowY(5), Format(sheet::kAnalysisBy, preferences.analyst_.c_str()));

    switch (view.kind) {
        case FSheetView::kParallelBarrier:
            ParallelLegend(s, L, U);
            break;
        case FSheetView::kSkewSection:
            SkewLegend(s, L, D, U);
            break;
        default:
            PlanLegend(s, L, D, U);
            break;
    }
}

void PrintDrawingSheet(int16 units, const FSheetView& view, gdi::TDC& dc, const gdi::RECT& rect,
                       const FKXPoint& worldMin, const FKXPoint& worldMax,
                       const FPreferences& preferences, FPageLocator& page) {
    gdi::TEXTMETRIC tm;
    int32 h = 10, w = 5;
    if (dc.GetTextMetrics(tm)) {
        h = tm.tmHeight + tm.tmExternalLeading;
        w = tm.tmMaxCharWidth;
    }
    // Must come before the pitches below, which use the scale values it writes into page.
    ChooseScaleBarLength(page, worldMin, worldMax, units);
    const bool ticks = HasTicks(view);
    const int32 left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const gdi::RECT area = SheetDrawingArea(view, rect, page);
    const int32 x0 = area.left, y0 = area.bottom;

    const gdi::HPEN thin = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
    const gdi::HPEN thick = gdi::CreatePen(gdi::PS_SOLID, 3, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ white = gdi::GetStockObject(gdi::WHITE_BRUSH);
    const gdi::HGDIOBJ oldPen = dc.SelectObject(thin);
    const gdi::HGDIOBJ oldBrush = dc.SelectObject(white);
    const int oldMode = dc.SetBkMode(gdi::TRANSPARENT);
    const unsigned oldAlign = dc.SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    TSheet s(dc, h, w);

    const double wx = double(worldMax.x) - worldMin.x, wy = double(worldMax.y) - worldMin.y;
    // A page 800 units wide showing 400 feet with a spacing of 50 gives a pitch of 100. A world
    // without width makes this infinite or NaN, which DrawTicks tests for and Trunc turns into 0.
    const double px = (right - left) * page.scaleX / wx;
    const double py = (bottom - top) * page.scaleY / wy;

    const TSheetLayout layout{.dc = dc,
                              .s = s,
                              .thin = thin,
                              .thick = thick,
                              .h = h,
                              .w = w,
                              .left = left,
                              .top = top,
                              .right = right,
                              .bottom = bottom,
                              .x0 = x0,
                              .y0 = y0,
                              .px = px,
                              .py = py,
                              .wx = wx,
                              .wy = wy};
    if (ticks) DrawTicks(layout, worldMin, page, units);

    if (!page.lastPage) {
        const int32 bl = right - 102, br = right - 2, bt = bottom - h - 5, bb = bottom - 2;
        dc.Rectangle(bl, bt, br, bb);
        s.Text(bl + 4, bt + 2, Format(sheet::kSheetOf, page.pageNumber, page.pageCount));
    } else {
        DrawTitleBlock(layout, view, preferences, page, units);
    }

    // Puts back what the caller had selected. The pens have to be out of the context before they
    // are deleted, so the old pen returns first.
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    gdi::DeleteObject(thin);
    gdi::DeleteObject(thick);
}

}  // namespace vek
