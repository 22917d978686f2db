// recorddc.cpp — the recording device context and window.
#include "platform/gdi/recorddc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vek::gdi {

std::vector<TRecordedPrimitive> TRecordingDC::OfKind(TRecordedPrimitive::Kind kind) const {
    std::vector<TRecordedPrimitive> out;
    for (const TRecordedPrimitive& p : primitives_)
        if (p.kind == kind) out.push_back(p);
    return out;
}

void TRecordingDC::DeviceShape(const TDeviceShape& shape) {
    TRecordedPrimitive p;
    p.kind = shape.kind;
    // The points are copied out of the caller's array, so the record stays valid after the call
    // returns.
    p.points.assign(shape.points, shape.points + shape.count);
    p.pen = shape.pen->colour;
    p.penStyle = shape.pen->style;
    p.penWidth = shape.pen->width;
    // Without a brush the record keeps its defaults, colour 0 and not hollow, so those two fields
    // say nothing about such a shape.
    if (shape.brush != nullptr) {
        p.brush = shape.brush->colour;
        p.hollowBrush = shape.brush->hollow;
    }
    if (shape.kind == TPrimitiveKind::Polygon) p.fillMode = shape.fillMode;
    p.rop = GetROP2();
    primitives_.push_back(std::move(p));
}

TEXTMETRIC RecordedTextMetrics(const LOGFONT& font) {
    // A negative height counts by its size: -13 gives h = 13, ascent lround(10.4) = 10, descent 3
    // and, with lfWidth 0, an average width of 6.
    const int32 h = font.lfHeight == 0 ? 12 : std::abs(font.lfHeight);
    TEXTMETRIC tm;
    tm.tmHeight = h;
    tm.tmAscent = static_cast<int32>(std::lround(0.8 * h));
    // Taking the remainder keeps ascent plus descent equal to the height, whichever way the ascent
    // was rounded.
    tm.tmDescent = h - tm.tmAscent;
    tm.tmAveCharWidth = font.lfWidth != 0 ? std::abs(font.lfWidth) : std::max<int32>(1, h / 2);
    tm.tmMaxCharWidth = 2 * tm.tmAveCharWidth;
    tm.tmWeight = font.lfWeight;
    return tm;
}

void TRecordingDC::DeviceText(POINT topLeft, const std::string& text, const LOGFONT& font,
                              COLORREF colour, bool opaque, COLORREF background) {
    TRecordedPrimitive p;
    p.kind = TRecordedPrimitive::Kind::Text;
    p.points = {topLeft};
    p.pen = colour;
    p.brush = background;
    p.text = text;
    p.font = font;
    p.opaque = opaque;
    p.rop = GetROP2();
    primitives_.push_back(std::move(p));
}

SIZE TRecordingDC::DeviceTextExtent(const std::string& text, const LOGFONT& font) const {
    const TEXTMETRIC tm = RecordedTextMetrics(font);
    // The width counts bytes, not characters: "abc" at height 12 measures 3 * 6 = 18 by 12.
    return {static_cast<int32>(text.size()) * tm.tmAveCharWidth, tm.tmHeight};
}

TRecordingWindow::~TRecordingWindow() {
    for (TDC* dc : handedOut_) delete dc;
}

void TRecordingWindow::InvalidateRect(const RECT* rect, bool erase) {
    // With no rectangle given, the client area as it is at this moment is stored.
    invalidations_.push_back({rect == nullptr, rect != nullptr ? *rect : client_, erase});
}

void TRecordingWindow::ValidateRect(const RECT* /*rect*/) { ++validations_; }

TDC* TRecordingWindow::GetDC() {
    // The window owns the context until ReleaseDC or its own destructor deletes it. A later
    // SetClientRect does not resize it.
    auto* dc = new TRecordingDC({client_.right - client_.left, client_.bottom - client_.top});
    handedOut_.push_back(dc);
    return dc;
}

int TRecordingWindow::ReleaseDC(TDC* dc) {
    // Counted before the lookup, so Releases() includes calls that answer 0.
    ++releases_;
    const auto it = std::find(handedOut_.begin(), handedOut_.end(), dc);
    if (it == handedOut_.end()) return 0;
    delete *it;
    handedOut_.erase(it);
    return 1;
}

}  // namespace vek::gdi
