// qtdc.h — the device context over a QPainter, for widgets in their paint event, images and
// printers, and the window services of a widget.
//
// A graphic window paints through the drawing library like this, in its paint event:
//
//     gdi::TQtWidgetDC dc(widget);           // a painter on the widget, for this event only
//     screen->dc = &dc;                      // the window's TQtWindow stays in screen->window
//     KX_DRAW_IT(area);
//     screen->dc = nullptr;
//
// Qt paints only from the paint event, so the context TQtWindow::GetDC hands out for set-up
// outside it measures the client area and discards what is drawn; the invalidations the
// drawing makes bring the picture on screen at the next paint.
#pragma once
#include <QPointer>
#include <memory>

#include "platform/gdi/gdi.h"

class QFont;
class QImage;
class QPainter;
class QPaintDevice;
class QPrinter;
class QRect;
class QWidget;

namespace vek::gdi {

// The Qt font for a font whose height is in pixels of the device (null: the screen).
QFont ToQFont(const LOGFONT& font, QPaintDevice* device);
// The metrics of that font on the device, in its pixels.
TEXTMETRIC QtTextMetrics(const LOGFONT& font, QPaintDevice* device);

class TQtPainterDC : public TDC {
public:
    // The painter stays the caller's; null draws nothing (the device size is then 0 x 0).
    // A painter shared by several contexts at once is given pens and brushes before each
    // primitive, since another context may have changed them.
    explicit TQtPainterDC(QPainter* painter, bool shared = false);
    ~TQtPainterDC() override;

protected:
    TQtPainterDC();  // for the subclasses that own their painter: call Attach
    void Attach(QPainter* painter);

    SIZE DeviceSize() const override;
    SIZE DeviceResolution() const override;
    void DeviceShape(const TDeviceShape& shape) override;
    void DeviceText(POINT topLeft, const std::string& text, const LOGFONT& font, COLORREF colour,
                    bool opaque, COLORREF background) override;
    TEXTMETRIC DeviceTextMetrics(const LOGFONT& font) const override;
    SIZE DeviceTextExtent(const std::string& text, const LOGFONT& font) const override;

private:
    void ApplyPen(const TGdiObject& pen);
    void ApplyBrush(const TGdiObject& brush);
    void ApplyRasterOp();
    void DrawRectangle(const QRect& inner, const TGdiObject& pen, const TGdiObject& brush);
    void DrawPolygon(const TDeviceShape& polygon);
    // True, with the box, when the polygon may be drawn as a filled box with the same pixels.
    bool FillsAsRectangle(const POINT* points, int32 count, const TGdiObject& pen,
                          const TGdiObject& brush, QRect& box) const;

    QPainter* painter_ = nullptr;
    bool shared_ = false;
    // What the painter holds now, so that a run of lines in one pen sets it once.
    bool penValid_ = false;
    TGdiObject appliedPen_;
    bool brushValid_ = false;
    TGdiObject appliedBrush_;
};

// Paints on a device with a painter of its own, begun with the context and ended with it.
class TQtDevicePainterDC : public TQtPainterDC {
public:
    explicit TQtDevicePainterDC(QPaintDevice* device);
    ~TQtDevicePainterDC() override;
    bool IsActive() const;  // false when the device could not be opened; nothing is then drawn

private:
    std::unique_ptr<QPainter> own_;
};

// Paints into an image.
class TQtImageDC : public TQtDevicePainterDC {
public:
    explicit TQtImageDC(QImage& image);
};

// Paints into a widget; only valid during the widget's paint event.
class TQtWidgetDC : public TQtDevicePainterDC {
public:
    explicit TQtWidgetDC(QWidget* widget);
};

// Paints onto the printer's current page; device pixels are printer dots.
class TQtPrinterDC : public TQtDevicePainterDC {
public:
    explicit TQtPrinterDC(QPrinter& printer);
};

// The window services of a widget.
class TQtWindow : public TGdiWindow {
public:
    explicit TQtWindow(QWidget* widget);
    ~TQtWindow() override;

    RECT GetClientRect() const override;
    // Schedules a paint; asked while the widget paints, it does nothing, since a paint cannot
    // ask for itself again without painting for ever.
    void InvalidateRect(const RECT* rect, bool erase) override;
    // Qt cannot take back a scheduled paint; nothing to do.
    void ValidateRect(const RECT* rect) override;
    TDC* GetDC() override;
    int ReleaseDC(TDC* dc) override;

private:
    QPointer<QWidget> widget_;
    std::unique_ptr<TDC> handedOut_;
};

}  // namespace vek::gdi
