// qtdc.cpp — the QPainter back end of the device context.
#include "platform/gdi/qtdc.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vek::gdi {

namespace {

// Paints a device context's shapes and text through a QPainter, in device pixels, and gives fonts,
// metrics and window services from the same toolkit. A shape enters at DeviceShape, which brings
// the painter's raster operation, pen and brush up to date before it draws; the pen and brush last
// applied are remembered so that runs of like shapes skip that work. Text goes its own way and
// leaves the painter's state as it found it, which keeps that memory true. The owning contexts
// begin a painter on a device and end it on destruction, while a window hands out a context that
// measures but draws nothing.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A style without a case here, PS_SOLID included, draws as a solid line.
Qt::PenStyle ToQtStyle(int style) {
    switch (style) {
        case PS_DASH:
            return Qt::DashLine;
        case PS_DOT:
            return Qt::DotLine;
        case PS_DASHDOT:
            return Qt::DashDotLine;
        case PS_DASHDOTDOT:
            return Qt::DashDotDotLine;
        case PS_NULL:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// Compares just the fields ApplyPen turns into a QPen. A field that comes to affect the QPen must
// be added here too, or a changed pen would be taken for the one already set.
bool SamePen(const TGdiObject& a, const TGdiObject& b) {
    return a.style == b.style && a.width == b.width && a.colour == b.colour;
}

// Two hollow brushes of different colours count as different, which costs one needless setBrush
// and changes nothing drawn.
bool SameBrush(const TGdiObject& a, const TGdiObject& b) {
    return a.hollow == b.hollow && a.colour == b.colour;
}

// A context of a widget's size that draws nothing: the set-up a window does outside its paint
// event measures the client area, and the picture itself comes with the next paint.
class TMeasuringDC : public TDC {
public:
    explicit TMeasuringDC(QWidget* widget) : widget_(widget) {}

protected:
    SIZE DeviceSize() const override {
        return widget_ ? SIZE{widget_->width(), widget_->height()} : SIZE{};
    }
    SIZE DeviceResolution() const override {
        return widget_ ? SIZE{widget_->logicalDpiX(), widget_->logicalDpiY()} : SIZE{96, 96};
    }
    void DeviceShape(const TDeviceShape&) override {}
    void DeviceText(POINT, const std::string&, const LOGFONT&, COLORREF, bool, COLORREF) override {}
    TEXTMETRIC DeviceTextMetrics(const LOGFONT& font) const override {
        return QtTextMetrics(font, widget_.data());
    }
    SIZE DeviceTextExtent(const std::string& text, const LOGFONT& font) const override {
        const QFontMetrics fm(ToQFont(font, widget_.data()), widget_.data());
        return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    }

private:
    // A QPointer turns null when the widget is destroyed, so a context that outlives its widget
    // answers an empty size and 96 dots per inch instead of reading freed memory.
    QPointer<QWidget> widget_;
};

}  // namespace

// The escapement is not part of the font made here: DeviceText turns the painter instead, and
// extents are measured along the unrotated text.
QFont ToQFont(const LOGFONT& lf, QPaintDevice* device) {
    QFont font(QString::fromStdString(lf.lfFaceName.empty() ? "Arial" : lf.lfFaceName));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    // Zero becomes -12, a character height of 12 pixels, so it also skips the cell fitting below.
    // The size is set in pixels, which QtTextMetrics relies on when it reads pixelSize() back.
    const int32 h = lf.lfHeight == 0 ? -12 : lf.lfHeight;
    font.setPixelSize(std::max(1, std::abs(h)));
    if (h > 0) {
        // A positive height is the whole cell: shrink the character size until the cell fits.
        const QFontMetrics fm(font, device);
        // Scales the size by the wanted over the measured height. For a height of 20 whose cell
        // measures 23, 20 * 20 / 23 is 17.4, so the size becomes 17. This is a single step and the
        // result is not measured again; the product is taken in double so that a large height
        // cannot overflow.
        if (fm.height() > h)
            font.setPixelSize(std::max(
                1, static_cast<int>(std::lround(static_cast<double>(h) * h / fm.height()))));
    }
    return font;
}

TEXTMETRIC QtTextMetrics(const LOGFONT& lf, QPaintDevice* device) {
    const QFont font = ToQFont(lf, device);
    const QFontMetrics fm(font, device);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = fm.ascent() + fm.descent();
    // What the cell has beyond the character size: ascent and descent of 23 in all at a pixel size
    // of 20 leave 3. A font whose cell is smaller than its pixel size gives 0, not a negative
    // leading.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    // The weight as asked for, not the one ToQFont clamps to 100 .. 900.
    tm.tmWeight = lf.lfWeight;
    return tm;
}

// ---- painter -------------------------------------------------------------------------------

TQtPainterDC::TQtPainterDC(QPainter* painter, bool shared) : painter_(painter), shared_(shared) {}
TQtPainterDC::TQtPainterDC() = default;
TQtPainterDC::~TQtPainterDC() = default;

// The remembered pen and brush describe the former painter. Were they kept, a first shape in the
// same pen would skip setPen and come out in whatever pen the new painter holds.
void TQtPainterDC::Attach(QPainter* painter) {
    painter_ = painter;
    penValid_ = brushValid_ = false;
}

SIZE TQtPainterDC::DeviceSize() const {
    // A painter that is not active has no device, so both are checked.
    if (painter_ == nullptr || painter_->device() == nullptr) return {};
    return {painter_->device()->width(), painter_->device()->height()};
}

SIZE TQtPainterDC::DeviceResolution() const {
    if (painter_ == nullptr || painter_->device() == nullptr) return {96, 96};
    return {painter_->device()->logicalDpiX(), painter_->device()->logicalDpiY()};
}

// The raster operations act on the image's pixels only without antialiasing.
void TQtPainterDC::ApplyRasterOp() {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (GetROP2()) {
        case R2_NOT:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case R2_MASKPEN:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case R2_MERGENOTPEN:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        default:
            break;
    }
    // Asks the painter for its mode instead of remembering one, so the check also holds when other
    // code uses the same painter.
    if (painter_->compositionMode() != mode) {
        painter_->setCompositionMode(mode);
        if (mode != QPainter::CompositionMode_SourceOver)
            painter_->setRenderHint(QPainter::Antialiasing, false);
    }
}

void TQtPainterDC::ApplyPen(const TGdiObject& pen) {
    // Comes before the early return because the raster operation is not part of the pen
    // comparison: SetROP2 between two lines in the same pen must still take effect.
    ApplyRasterOp();
    // A shared painter may have had its pen changed elsewhere, so for it the pen is set again for
    // every shape.
    if (!shared_ && penValid_ && SamePen(pen, appliedPen_)) return;
    QPen qpen(ToQColor(pen.colour));
    qpen.setStyle(ToQtStyle(pen.style));
    qpen.setWidth(pen.width);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter carries.
    qpen.setCosmetic(true);
    painter_->setPen(qpen);
    appliedPen_ = pen;
    penValid_ = true;
}

// Does not set the raster operation; callers run ApplyPen first, which does.
void TQtPainterDC::ApplyBrush(const TGdiObject& brush) {
    if (!shared_ && brushValid_ && SameBrush(brush, appliedBrush_)) return;
    if (brush.hollow)
        painter_->setBrush(Qt::NoBrush);
    else
        painter_->setBrush(QBrush(ToQColor(brush.colour)));
    appliedBrush_ = brush;
    brushValid_ = true;
}

void TQtPainterDC::DeviceShape(const TDeviceShape& shape) {
    if (painter_ == nullptr) return;
    const POINT* p = shape.points;
    // A box covers left .. right - 1 and top .. bottom - 1.
    const auto inner = [p] {
        // The painter's outline reaches one pixel beyond a QRect's width and height, hence the -
        // 1. A box from (10, 10) to (20, 15) gives a 9 by 4 QRect, whose one-pixel outline covers
        // columns 10 .. 19 and rows 10 .. 14. It is a lambda so that p[1] is read only for boxes;
        // a pixel has just one point.
        return QRect(p[0].x, p[0].y, p[1].x - p[0].x - 1, p[1].y - p[0].y - 1);
    };
    switch (shape.kind) {
        case TPrimitiveKind::Line:
            ApplyPen(*shape.pen);
            painter_->drawLine(p[0].x, p[0].y, p[1].x, p[1].y);
            break;
        case TPrimitiveKind::Pixel:
            ApplyPen(*shape.pen);
            painter_->drawPoint(p[0].x, p[0].y);
            break;
        case TPrimitiveKind::Rectangle:
            DrawRectangle(inner(), *shape.pen, *shape.brush);
            break;
        case TPrimitiveKind::Ellipse:
            ApplyPen(*shape.pen);
            ApplyBrush(*shape.brush);
            painter_->drawEllipse(inner());
            break;
        case TPrimitiveKind::Polygon:
            DrawPolygon(shape);
            break;
        case TPrimitiveKind::Text:
            break;
    }
}

void TQtPainterDC::DrawRectangle(const QRect& inner, const TGdiObject& pen,
                                 const TGdiObject& brush) {
    // The outline lies on the box's outermost pixels, and without a pen the fill stops one
    // pixel short, as it does on screen.
    if (pen.style == PS_NULL) {
        // fillRect takes its colour directly and bypasses ApplyPen, so the raster operation has to
        // be set here. The painter's pen and brush stay as they were, and the remembered ones
        // remain valid.
        ApplyRasterOp();
        if (!brush.hollow) painter_->fillRect(inner, ToQColor(brush.colour));
        return;
    }
    ApplyPen(pen);
    ApplyBrush(brush);
    painter_->drawRect(inner);
}

namespace {

// The box of four corners that run round an upright rectangle, whichever corner they start at
// and whichever way they turn; false for any other polygon.
bool UprightRectangle(const POINT* p, int32 count, QRect& box) {
    if (count != 4) return false;
    // The first side runs across, then the next down; downFirst is the other order. Either way
    // p[0] and p[2] are opposite corners, which is all the box needs.
    const bool acrossFirst =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool downFirst =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!acrossFirst && !downFirst) return false;
    // A QRect made from two points includes both: corners (2, 3) and (6, 8) give a box 5 wide and
    // 6 high, the pixels that the polygon's outline reaches.
    box = QRect(QPoint(std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y)),
                QPoint(std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y)));
    return true;
}

}  // namespace

// The box is meaningful only when the answer is true; it may have been written on a false one.
bool TQtPainterDC::FillsAsRectangle(const POINT* points, int32 count, const TGdiObject& pen,
                                    const TGdiObject& brush, QRect& box) const {
    // An upright rectangle outlined and filled in one opaque colour covers its box, edges
    // included, as the painter draws it: only where the painter would draw nothing else. A
    // single point, and a box the device cuts, are left to the painter.
    if (!UprightRectangle(points, count, box) || box.width() * box.height() <= 1) return false;
    // A pen wider than one pixel would reach outside the box, and a second colour would show as an
    // outline.
    if (pen.style != PS_SOLID || pen.width > 1 || brush.hollow || pen.colour != brush.colour)
        return false;
    // Even a plain translation rules the shortcut out, since the box is compared with the device's
    // bounds untransformed.
    if (GetROP2() != R2_COPYPEN || painter_->hasClipping() || painter_->opacity() != 1.0 ||
        painter_->testRenderHint(QPainter::Antialiasing) ||
        painter_->transform().type() != QTransform::TxNone || painter_->paintEngine() == nullptr ||
        painter_->paintEngine()->type() != QPaintEngine::Raster || painter_->device() == nullptr)
        return false;
    return QRect(0, 0, painter_->device()->width(), painter_->device()->height()).contains(box);
}

void TQtPainterDC::DrawPolygon(const TDeviceShape& polygon) {
    const POINT* points = polygon.points;
    const int32 count = polygon.count;
    const TGdiObject& pen = *polygon.pen;
    const TGdiObject& brush = *polygon.brush;
    if (count <= 0) return;
    // A drawing of many receivers paints as many small squares: the painter fills a box far
    // faster than it rasterizes and outlines a polygon.
    if (QRect box; FillsAsRectangle(points, count, pen, brush, box)) {
        // The context is known to be in R2_COPYPEN here, but the painter may still carry the mode
        // of an earlier shape.
        ApplyRasterOp();
        painter_->fillRect(box, ToQColor(brush.colour));
        return;
    }
    // A drawing paints thousands of small polygons: their corners go on the stack, not the heap.
    constexpr int32 kOnStack = 16;
    // Sixteen corners fit here; a seventeenth moves them all to the vector, which must live until
    // drawPolygon has returned.
    QPoint onStack[kOnStack];
    std::vector<QPoint> onHeap;
    QPoint* corners = onStack;
    if (count > kOnStack) {
        onHeap.resize(static_cast<std::size_t>(count));
        corners = onHeap.data();
    }
    for (int32 i = 0; i < count; ++i) corners[i] = QPoint(points[i].x, points[i].y);
    ApplyPen(pen);
    ApplyBrush(brush);
    painter_->drawPolygon(corners, count,
                          polygon.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void TQtPainterDC::DeviceText(POINT topLeft, const std::string& text, const LOGFONT& lf,
                              COLORREF colour, bool opaque, COLORREF background) {
    if (painter_ == nullptr) return;
    const QFont font = ToQFont(lf, painter_->device());
    const QFontMetrics fm(font, painter_->device());
    const QString s = QString::fromStdString(text);
    // Saving and restoring undoes the pen, font and transform set below. Without it the remembered
    // pen would no longer match the painter's, and the next line could be drawn in the text's
    // colour.
    painter_->save();
    painter_->translate(topLeft.x, topLeft.y);
    // The escapement counts tenths of a degree anticlockwise and the painter turns clockwise, so
    // 900 becomes -90 and the text runs upwards. Translating first makes the top-left corner the
    // pivot, and the background filled afterwards tilts with the text.
    if (lf.lfEscapement != 0) painter_->rotate(-lf.lfEscapement / 10.0);
    if (opaque)
        painter_->fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(background));
    painter_->setFont(font);
    painter_->setPen(ToQColor(colour));
    // drawText wants the baseline, which lies one ascent below the top.
    painter_->drawText(QPoint(0, fm.ascent()), s);
    painter_->restore();
}

TEXTMETRIC TQtPainterDC::DeviceTextMetrics(const LOGFONT& font) const {
    return QtTextMetrics(font, painter_ != nullptr ? painter_->device() : nullptr);
}

SIZE TQtPainterDC::DeviceTextExtent(const std::string& text, const LOGFONT& lf) const {
    QPaintDevice* device = painter_ != nullptr ? painter_->device() : nullptr;
    const QFontMetrics fm(ToQFont(lf, device), device);
    return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
}

// ---- owning contexts -----------------------------------------------------------------------

TQtDevicePainterDC::TQtDevicePainterDC(QPaintDevice* device) : own_(std::make_unique<QPainter>()) {
    // The painter is attached only once it has begun. The device has to outlive this context,
    // whose destructor ends the painting; IsActive tells whether there is a painting to draw on.
    if (own_->begin(device)) Attach(own_.get());
}
TQtDevicePainterDC::~TQtDevicePainterDC() {
    if (own_->isActive()) own_->end();
}
bool TQtDevicePainterDC::IsActive() const { return own_->isActive(); }

TQtImageDC::TQtImageDC(QImage& image) : TQtDevicePainterDC(&image) {}
TQtWidgetDC::TQtWidgetDC(QWidget* widget) : TQtDevicePainterDC(widget) {}
TQtPrinterDC::TQtPrinterDC(QPrinter& printer) : TQtDevicePainterDC(&printer) {}

// ---- window --------------------------------------------------------------------------------

TQtWindow::TQtWindow(QWidget* widget) : widget_(widget) {}
TQtWindow::~TQtWindow() = default;

RECT TQtWindow::GetClientRect() const {
    if (!widget_) return {};
    return {0, 0, widget_->width(), widget_->height()};
}

void TQtWindow::InvalidateRect(const RECT* rect, bool /*erase*/) {
    // An update asked for during the paint event would schedule another paint, and a drawing that
    // invalidates as it paints would then repaint without end.
    if (!widget_ || widget_->testAttribute(Qt::WA_WState_InPaintEvent)) return;
    if (rect == nullptr)
        widget_->update();
    else
        widget_->update(
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

// Pending updates are left alone, so a paint already scheduled still comes.
void TQtWindow::ValidateRect(const RECT* /*rect*/) {}

// One context is out at a time: a further call destroys the one handed out before, and pointers to
// it must no longer be used.
TDC* TQtWindow::GetDC() {
    handedOut_ = std::make_unique<TMeasuringDC>(widget_.data());
    return handedOut_.get();
}

int TQtWindow::ReleaseDC(TDC* dc) {
    // The null check is needed because handedOut_ is itself null when nothing is out, and null
    // would otherwise count as a release. The pointer is compared but not followed, so one already
    // released just answers 0.
    if (dc == nullptr || dc != handedOut_.get()) return 0;
    handedOut_.reset();
    return 1;
}

}  // namespace vek::gdi
