// The QPainter back end: lines, rectangles (right and bottom outside), polygons and pixels in
// an image; a widget's client area and the context it hands out; printing into a PDF page.
#include "platform/gdi/qtdc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "support/tempdir.h"

namespace vek::gdi {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "gdiqt-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

TEST(QtImageDC, Primitives) {
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtImageDC dc(image);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 100);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 80);
        HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        HGDIOBJ oldPen = dc.SelectObject(blue);
        dc.MoveTo(10, 5);
        dc.LineTo(90, 5);
        // Red interior, blue outline on the rectangle's outermost pixels: 20..39 by 20..39.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = dc.SelectObject(red);
        dc.Rectangle(20, 20, 40, 40);
        const POINT tri[3] = {{60, 20}, {90, 20}, {60, 50}};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        dc.SelectObject(green);
        dc.Polygon(tri, 3);
        dc.SetPixel(5, 70, RGB(255, 255, 0));
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
        DeleteObject(blue);
        DeleteObject(red);
        DeleteObject(green);
    }
    EXPECT_EQ(image.pixel(50, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(50, 6), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(39, 30), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(40, 30), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(65, 25), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(85, 45), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 70), Rgb(RGB(255, 255, 0)));
}

// Without a pen the fill stops a pixel short on the right and at the bottom.
TEST(QtImageDC, RectangleWithoutPen) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtImageDC dc(image);
        dc.SelectObject(GetStockObject(NULL_PEN));
        dc.SelectObject(GetStockObject(BLACK_BRUSH));
        dc.Rectangle(2, 2, 10, 10);
    }
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 255, 255));
}

// A polygon in the given outline pen over a fill of kInk, drawn through a context and by the
// painter itself.
constexpr COLORREF kInk = RGB(10, 20, 30);

QImage PolygonThroughContext(QImage::Format format, const POINT* corners, int fill, int32 width,
                             COLORREF outline) {
    QImage image(16, 16, format);
    image.fill(Qt::white);
    TQtImageDC dc(image);
    HPEN pen = CreatePen(PS_SOLID, width, outline);
    HBRUSH brush = CreateSolidBrush(kInk);
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    dc.SetPolyFillMode(fill);
    dc.Polygon(corners, 4);
    dc.SelectObject(GetStockObject(BLACK_PEN));
    dc.SelectObject(GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
    return image;
}

QImage PolygonByPainter(QImage::Format format, const POINT* corners, int fill, int32 width,
                        COLORREF outline) {
    QImage image(16, 16, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(QColor(GetRValue(outline), GetGValue(outline), GetBValue(outline)));
    pen.setWidth(width);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(QColor(GetRValue(kInk), GetGValue(kInk), GetBValue(kInk)));
    QPoint q[4];
    for (int i = 0; i < 4; ++i) q[i] = {corners[i].x, corners[i].y};
    painter.drawPolygon(q, 4, fill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return image;
}

// Upright rectangles of every size up to a few pixels, their corners given in every order, in
// and across the edges of the image, outlined in the fill's colour or another, in pens of one
// pixel and more: the polygon has the pixels the painter's own polygon gives, whichever way
// the context draws it.
TEST(QtImageDC, UprightRectanglesHaveThePaintersPixels) {
    App();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const int32 width : {0, 1, 2})
            for (const COLORREF outline : {kInk, RGB(200, 0, 0)})
                for (int x0 = -2; x0 <= 17; x0 += 3)
                    for (int w = 0; w <= 4; ++w)
                        for (int order = 0; order < 4; ++order) {
                            const int y0 = 4 + (x0 + order) % 12, x1 = x0 + w;
                            const int y1 = y0 + (w + order) % 4;
                            const POINT turns[4][4] = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                                                       {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}},
                                                       {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}},
                                                       {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
                            const int fill = order % 2 == 0 ? ALTERNATE : WINDING;
                            ASSERT_EQ(
                                PolygonThroughContext(format, turns[order], fill, width, outline),
                                PolygonByPainter(format, turns[order], fill, width, outline))
                                << "format " << format << " pen " << width << " outline "
                                << outline << " from " << x0 << ',' << y0 << " to " << x1 << ','
                                << y1 << " order " << order;
                        }
}

// Four corners that are not an upright rectangle, though three of their four sides run upright
// (a tree or ground zone of four points), or two do: begun at each corner and turned either
// way, so that each of the rectangle's four checks is the one that fails, they are filled as
// polygons, never as their bounding box.
TEST(QtImageDC, FourCornersThatAreNoRectangleKeepTheirShape) {
    App();
    const POINT shapes[][4] = {
        {{0, 0}, {10, 0}, {10, 10}, {3, 10}},   // one corner pulled in
        {{1, 1}, {12, 1}, {12, 13}, {1, 9}},    // one corner lifted
        {{0, 0}, {10, 0}, {13, 10}, {3, 10}},   // a parallelogram
        {{2, 2}, {14, 2}, {9, 12}, {2, 12}},    // one side slanting
    };
    for (const auto& shape : shapes)
        for (int start = 0; start < 4; ++start)
            for (const bool reversed : {false, true}) {
                POINT corners[4];
                for (int i = 0; i < 4; ++i)
                    corners[i] = shape[(reversed ? start + 4 - i : start + i) % 4];
                for (const int fill : {ALTERNATE, WINDING})
                    ASSERT_EQ(PolygonThroughContext(QImage::Format_RGB32, corners, fill, 1, kInk),
                              PolygonByPainter(QImage::Format_RGB32, corners, fill, 1, kInk))
                        << "from " << corners[0].x << ',' << corners[0].y << " to "
                        << corners[2].x << ',' << corners[2].y << " start " << start
                        << (reversed ? " reversed" : "");
            }
}

TEST(QtWindow, ClientAreaAndContext) {
    App();
    QWidget widget;
    widget.resize(300, 200);
    TQtWindow window(&widget);
    EXPECT_EQ(window.GetClientRect(), (RECT{0, 0, 300, 200}));
    window.InvalidateRect(nullptr, false);
    const RECT part{10, 10, 20, 20};
    window.InvalidateRect(&part, true);
    window.ValidateRect(nullptr);
    TDC* dc = window.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 300);
    dc->MoveTo(0, 0);
    dc->LineTo(10, 10);  // outside a paint: measured, not drawn
    TQtPainterDC foreign(nullptr);
    EXPECT_EQ(window.ReleaseDC(&foreign), 0);
    EXPECT_EQ(window.ReleaseDC(dc), 1);
    // A window whose widget is gone answers an empty client area.
    auto* gone = new QWidget;
    TQtWindow orphan(gone);
    delete gone;
    EXPECT_EQ(orphan.GetClientRect(), (RECT{0, 0, 0, 0}));
    orphan.InvalidateRect(nullptr, false);
}

TEST(QtPrinterDC, PrintsIntoAPdfPage) {
    App();
    test::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "page.pdf").string()));
    {
        TQtPrinterDC dc(printer);
        ASSERT_TRUE(dc.IsActive());
        EXPECT_GT(dc.GetDeviceCaps(HORZRES), 1000);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), printer.resolution());
        dc.MoveTo(100, 100);
        dc.LineTo(2000, 2000);
    }
    EXPECT_GT(std::filesystem::file_size(dir / "page.pdf"), 0u);
}

// Text over a QFont: the metrics are the face's, and the letters land below and right of the
// reference point in the text colour.
TEST(QtImageDC, TextAndMetrics) {
    App();
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtImageDC dc(image);
        HFONT font =
            CreateFont(-30, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, "Arial");
        dc.SelectObject(font);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(tm));
        EXPECT_GE(tm.tmHeight, 30);
        EXPECT_LT(tm.tmHeight, 45);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_GT(dc.GetTextExtent("WWW").cx, dc.GetTextExtent("iii").cx);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 255));
        dc.TextOut(10, 10, "HHH");
        DeleteObject(font);
    }
    int blue = 0, above = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 255)) {
                ++blue;
                if (y < 10 || x < 10) ++above;
            }
    EXPECT_GT(blue, 50);
    EXPECT_EQ(above, 0);
}

}  // namespace
}  // namespace vek::gdi
