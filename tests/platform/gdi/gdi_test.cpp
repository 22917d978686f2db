// The device context: objects selected by value, stock objects, mapping modes, the primitives
// in device pixels and the window calls, on the recording back end.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include "platform/gdi/recorddc.h"

namespace vek::gdi {
namespace {

using Kind = TRecordedPrimitive::Kind;

TEST(GdiObjects, SelectionKeepsWhatTheObjectLooksLike) {
    TRecordingDC dc;
    EXPECT_EQ(dc.CurrentPen().colour, RGB(0, 0, 0));  // a new context: black pen, white brush
    EXPECT_EQ(dc.CurrentBrush().colour, RGB(255, 255, 255));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ previous = dc.SelectObject(red);
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
    // Deleting a selected pen leaves the context drawing as it did, with nothing dangling.
    EXPECT_TRUE(DeleteObject(red));
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    ASSERT_EQ(dc.Primitives().size(), 1u);
    EXPECT_EQ(dc.Primitives()[0].pen, RGB(255, 0, 0));
    // What it answers as replaced is then the stock pen, never the freed one.
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    EXPECT_EQ(dc.SelectObject(green), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(GetStockObject(BLACK_PEN)), green);
    DeleteObject(green);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(blue), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectObject(GetStockObject(NULL_BRUSH)), blue);
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_TRUE(dc.CurrentBrush().hollow);
    // Stock objects stay; null is refused.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));
    EXPECT_EQ(GetStockObject(WHITE_PEN)->colour, RGB(255, 255, 255));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(dc.SelectObject(nullptr), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    // A null pen draws nothing.
    dc.SelectObject(GetStockObject(NULL_PEN));
    dc.LineTo(9, 9);
    EXPECT_EQ(dc.Primitives().size(), 1u);
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{9, 9}));
    const int64_t pens = CreatedPenCount();
    DeleteObject(CreatePen(PS_DASH, 0, 0));
    EXPECT_EQ(CreatedPenCount(), pens + 1);
    TRecordingDC other;
    EXPECT_NE(dc.Id(), other.Id());
}

TEST(GdiPrimitives, RectanglesPolygonsPixelsAndModes) {
    TRecordingDC dc({200, 100}, {300, 300});
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    dc.SelectObject(green);
    EXPECT_TRUE(dc.Rectangle(30, 40, 10, 20));  // corners in either order
    EXPECT_TRUE(dc.Rectangle(5, 5, 5, 9));      // empty: nothing to cover
    const POINT tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    EXPECT_EQ(dc.SetPolyFillMode(7), 0);
    EXPECT_TRUE(dc.Polygon(tri, 3));
    EXPECT_FALSE(dc.Polygon(tri, 1));
    EXPECT_EQ(dc.SetPixel(3, 4, 0xff123456), 0x123456u);
    const auto& p = dc.Primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, Kind::Rectangle);
    EXPECT_EQ(p[0].points, (std::vector<POINT>{{10, 20}, {30, 40}}));
    EXPECT_EQ(p[0].brush, RGB(0, 255, 0));
    EXPECT_EQ(p[1].kind, Kind::Polygon);
    EXPECT_EQ(p[1].fillMode, WINDING);
    EXPECT_EQ(p[2].kind, Kind::Pixel);
    EXPECT_EQ(p[2].pen, 0x123456u);
    EXPECT_EQ(dc.SetBkColor(RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(dc.Backgrounds(), (std::vector<COLORREF>{RGB(1, 2, 3)}));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 200);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 100);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(dc.GetDeviceCaps(12345), 0);
    dc.SelectObject(GetStockObject(WHITE_BRUSH));
    DeleteObject(green);
}

// The anisotropic mode scales by viewport extent over window extent on each axis, as a
// printer page drawn at screen resolution needs.
TEST(GdiMapping, AnisotropicScalesEachAxis) {
    TRecordingDC dc;
    EXPECT_FALSE(dc.SetViewportExt(200, 100));  // only in the anisotropic mode
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    SIZE old;
    EXPECT_TRUE(dc.SetViewportExt(600, 300, &old));
    EXPECT_EQ(old, (SIZE{1, 1}));
    EXPECT_TRUE(dc.SetWindowExt(200, 100));
    EXPECT_FALSE(dc.SetWindowExt(0, 100));
    dc.MoveTo(10, 10);
    dc.LineTo(50, 25);
    EXPECT_EQ(dc.Primitives()[0].points, (std::vector<POINT>{{30, 30}, {150, 75}}));
    POINT pts[2] = {{1, 1}, {100, 50}};
    EXPECT_TRUE(dc.LPtoDP(pts, 2));
    EXPECT_EQ(pts[0], (POINT{3, 3}));
    EXPECT_EQ(pts[1], (POINT{300, 150}));
    EXPECT_TRUE(dc.DPtoLP(pts, 2));
    EXPECT_EQ(pts[0], (POINT{1, 1}));
    EXPECT_EQ(pts[1], (POINT{100, 50}));
    const POINT quad[3] = {{0, 0}, {10, 0}, {10, 10}};
    dc.Polygon(quad, 3);
    EXPECT_EQ(dc.Primitives()[1].points, (std::vector<POINT>{{0, 0}, {30, 0}, {30, 30}}));
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(dc.SetMapMode(0), MM_TEXT);  // not a mode
    POINT q{7, 8};
    EXPECT_TRUE(dc.LPtoDP(&q, 1));
    EXPECT_EQ(q, (POINT{7, 8}));
}

TEST(GdiCalls, WithoutContextOrWindowNothingHappens) {
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(MoveTo(nullptr, 1, 1));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(Polygon(nullptr, nullptr, 3));
    EXPECT_EQ(SetPixel(nullptr, 0, 0, 1), 0u);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    RECT r;
    EXPECT_FALSE(GetClientRect(nullptr, &r));
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, true));
    EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);
}

TEST(GdiWindow, RecordingWindow) {
    TRecordingWindow w({0, 0, 320, 200});
    RECT r;
    ASSERT_TRUE(GetClientRect(&w, &r));
    EXPECT_EQ(r, (RECT{0, 0, 320, 200}));
    const RECT part{1, 2, 3, 4};
    InvalidateRect(&w, &part, false);
    InvalidateRect(&w, nullptr, true);
    ValidateRect(&w, nullptr);
    ASSERT_EQ(w.Invalidations().size(), 2u);
    EXPECT_EQ(w.Invalidations()[0].rect, part);
    EXPECT_TRUE(w.Invalidations()[1].whole);
    EXPECT_TRUE(w.Invalidations()[1].erase);
    EXPECT_EQ(w.Validations(), 1);
    TDC* dc = w.GetDC();
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 320);
    TRecordingDC foreign;
    EXPECT_EQ(ReleaseDC(&w, &foreign), 0);  // not the window's: left alone
    EXPECT_EQ(ReleaseDC(&w, dc), 1);
}

// Text is placed by its alignment from the selected font's metrics, in device pixels through the
// mapping; the metrics come back in logical units. A deleted font leaves the context its copy.
TEST(GdiText, AlignmentFontsAndMapping) {
    TRecordingDC dc;
    HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, "Arial");
    HGDIOBJ old = dc.SelectObject(font);
    EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.CurrentFont().font.lfFaceName, "Arial");
    // Ascent 16, descent 4, 10 pixels a character (the recording metrics).
    const struct {
        unsigned align;
        POINT topLeft;
    } cases[] = {
        {TA_LEFT | TA_TOP, {100, 50}},      {TA_LEFT | TA_BASELINE, {100, 34}},
        {TA_LEFT | TA_BOTTOM, {100, 30}},   {TA_CENTER | TA_TOP, {80, 50}},
        {TA_RIGHT | TA_BASELINE, {60, 34}},
    };
    for (const auto& c : cases) {
        dc.Clear();
        dc.SetTextAlign(c.align);
        EXPECT_TRUE(TextOut(&dc, 100, 50, "Page", -1));
        ASSERT_EQ(dc.Primitives().size(), 1u) << c.align;
        EXPECT_EQ(dc.Primitives()[0].points[0], c.topLeft) << c.align;
        EXPECT_EQ(dc.Primitives()[0].text, "Page");
        EXPECT_EQ(dc.Primitives()[0].font.lfWeight, FW_BOLD);
        EXPECT_TRUE(dc.Primitives()[0].opaque);
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    DeleteObject(font);
    dc.Clear();
    dc.TextOut(0, 0, "Page 12", 4);  // the count cuts the text
    ASSERT_EQ(dc.Primitives().size(), 1u);
    EXPECT_EQ(dc.Primitives()[0].text, "Page");
    EXPECT_FALSE(dc.Primitives()[0].opaque);
    EXPECT_EQ(dc.Primitives()[0].pen, RGB(255, 0, 0));
    EXPECT_EQ(dc.Primitives()[0].font.lfHeight, -20);

    // Twice the size on the device: the font is drawn 40 high, the metrics answer 20.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    dc.Clear();
    dc.TextOut(10, 10, "ab");
    EXPECT_EQ(dc.Primitives()[0].font.lfHeight, -40);
    EXPECT_EQ(dc.Primitives()[0].points[0], (POINT{20, 20}));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(&dc, &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent, 16);
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint(&dc, "abc", 3, &extent));
    EXPECT_EQ(extent, (SIZE{30, 20}));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "x", 1));
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
}

}  // namespace
}  // namespace vek::gdi
