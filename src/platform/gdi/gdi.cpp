// gdi.cpp — objects, the device context's state and mapping, and the call wrappers.
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace vek::gdi {

namespace {

std::atomic<uint32> nextDcId{1};

// The contexts that exist, so that a deleted object can be taken out of them.
std::mutex liveMutex;
// Made on first use, so a context constructed during static initialisation finds the list ready.
// Callers hold liveMutex while they use it.
std::vector<TDC*>& LiveContexts() {
    static std::vector<TDC*> live;
    return live;
}
// Counts the pens made by CreatePen; stock pens are not included, and deleting a pen does not
// lower it.
std::atomic<int64_t> createdPens{0};

// The stock mark makes DeleteObject leave the object alone, since these live in a static array and
// not on the heap.
TGdiObject MakeStock(TGdiObject::Kind kind, int style, COLORREF colour, bool hollow) {
    TGdiObject o;
    o.kind = kind;
    o.style = style;
    o.colour = colour;
    o.stock = true;
    o.hollow = hollow;
    return o;
}

// The system font: the usual sans face at 12 units of character height.
TGdiObject MakeStockFont() {
    TGdiObject o = MakeStock(TGdiObject::Kind::Font, PS_SOLID, 0, false);
    o.font.lfHeight = -12;
    o.font.lfFaceName = "Arial";
    return o;
}

// The order is fixed: SystemFont and GetStockObject pick the entries by position, so a new one
// belongs at the end.
TGdiObject stockObjects[] = {
    MakeStock(TGdiObject::Kind::Brush, PS_SOLID, RGB(255, 255, 255), false),  // WHITE_BRUSH
    MakeStock(TGdiObject::Kind::Brush, PS_SOLID, RGB(0, 0, 0), false),        // BLACK_BRUSH
    MakeStock(TGdiObject::Kind::Brush, PS_SOLID, 0, true),                    // NULL_BRUSH
    MakeStock(TGdiObject::Kind::Pen, PS_SOLID, RGB(255, 255, 255), false),    // WHITE_PEN
    MakeStock(TGdiObject::Kind::Pen, PS_SOLID, RGB(0, 0, 0), false),          // BLACK_PEN
    MakeStock(TGdiObject::Kind::Pen, PS_NULL, 0, false),                      // NULL_PEN
    MakeStockFont(),                                                          // SYSTEM_FONT
};

TGdiObject& SystemFont() { return stockObjects[6]; }

// Clamps to the int32 range, so an oversized coordinate stops at the limit instead of wrapping
// round to the other side.
int32 Saturate(int64_t v) {
    if (v > std::numeric_limits<int32>::max()) return std::numeric_limits<int32>::max();
    if (v < std::numeric_limits<int32>::min()) return std::numeric_limits<int32>::min();
    return static_cast<int32>(v);
}

// The first count characters of the text (all of it for -1), never beyond its end.
std::string TextOf(const char* text, int32 count) {
    // strnlen stops at the terminator, so a count that is too large does no harm: "abc" with 10
    // gives "abc", with 2 gives "ab".
    return count < 0 ? std::string(text)
                     : std::string(text, strnlen(text, static_cast<std::size_t>(count)));
}

// v * num / den rounded to the nearest integer.
int32 Scale(int32 v, int32 num, int32 den) {
    // The product is formed in double because two 32-bit values can overflow int32 when
    // multiplied. Halves round away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. den must
    // not be zero, which is why the extent setters refuse zero.
    return Saturate(std::llround(static_cast<double>(v) * num / den));
}

}  // namespace

// The caller owns the pen and frees it with DeleteObject. An unknown style becomes solid, a width
// below 1 becomes 1, and only the low 24 bits of the colour are kept.
HPEN CreatePen(int style, int32 width, COLORREF colour) {
    auto* pen = new TGdiObject;
    pen->kind = TGdiObject::Kind::Pen;
    pen->style = style >= PS_SOLID && style <= PS_NULL ? style : PS_SOLID;
    pen->width = width < 1 ? 1 : width;
    pen->colour = colour & 0xffffff;
    createdPens.fetch_add(1, std::memory_order_relaxed);
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* brush = new TGdiObject;
    brush->kind = TGdiObject::Kind::Brush;
    brush->colour = colour & 0xffffff;
    return brush;
}

HFONT CreateFontIndirect(const LOGFONT& font) {
    auto* f = new TGdiObject;
    f->kind = TGdiObject::Kind::Font;
    f->font = font;
    // A weight of zero or less means that the caller has no preference, and is stored as normal.
    if (f->font.lfWeight <= 0) f->font.lfWeight = FW_NORMAL;
    return f;
}

// Orientation and strike-out are accepted for the sake of the signature but have no effect. A null
// face is stored as an empty name.
HFONT CreateFont(int32 height, int32 width, int32 escapement, int32 /*orientation*/, int32 weight,
                 bool italic, bool underline, bool /*strikeOut*/, int charSet, const char* face) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfUnderline = underline;
    f.lfCharSet = charSet;
    f.lfFaceName = face != nullptr ? face : "";
    return CreateFontIndirect(f);
}

// The answer points at a shared object that is not the caller's to free; an unknown number gives
// null.
HGDIOBJ GetStockObject(int which) {
    switch (which) {
        case SYSTEM_FONT:
            return &SystemFont();
        case WHITE_BRUSH:
            return &stockObjects[0];
        case BLACK_BRUSH:
            return &stockObjects[1];
        case NULL_BRUSH:
            return &stockObjects[2];
        case WHITE_PEN:
            return &stockObjects[3];
        case BLACK_PEN:
            return &stockObjects[4];
        case NULL_PEN:
            return &stockObjects[5];
        default:
            return nullptr;
    }
}

bool DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return false;
    // Deleting a stock object succeeds without doing anything, so callers need not tell the two
    // sorts apart.
    if (object->stock) return true;
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        // Each context drops the handle before the memory is freed; otherwise a later SelectObject
        // would hand the dead pointer back as the previous object. The object may therefore be
        // deleted while it is still selected.
        for (TDC* dc : LiveContexts()) dc->Forget(object);
    }
    delete object;
    return true;
}

int64_t CreatedPenCount() { return createdPens.load(std::memory_order_relaxed); }

// ---- device context -----------------------------------------------------------------------

TDC::TDC()
    : id_(nextDcId.fetch_add(1)),
      pen_(*GetStockObject(BLACK_PEN)),
      brush_(*GetStockObject(WHITE_BRUSH)),
      font_(*GetStockObject(SYSTEM_FONT)),
      penHandle_(GetStockObject(BLACK_PEN)),
      brushHandle_(GetStockObject(WHITE_BRUSH)),
      fontHandle_(GetStockObject(SYSTEM_FONT)) {
    // From here on DeleteObject can reach this context. The handles are already set by the
    // initialisers, so Forget finds them valid.
    std::lock_guard<std::mutex> lock(liveMutex);
    LiveContexts().push_back(this);
}

TDC::~TDC() {
    // Leaving the list under the same lock keeps DeleteObject from calling Forget on a context
    // that is half destroyed.
    std::lock_guard<std::mutex> lock(liveMutex);
    auto& live = LiveContexts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// DeleteObject calls this with liveMutex held, so it must not take that lock itself: std::mutex is
// not recursive.
void TDC::Forget(HGDIOBJ object) {
    // The context goes on drawing with its copy; what it answers as replaced is the stock one.
    if (penHandle_ == object) penHandle_ = GetStockObject(BLACK_PEN);
    if (brushHandle_ == object) brushHandle_ = GetStockObject(WHITE_BRUSH);
    if (fontHandle_ == object) fontHandle_ = GetStockObject(SYSTEM_FONT);
}

// The kind of the object decides which slot it fills; whatever is neither pen nor font goes into
// the brush slot. The context keeps both the handle, to answer later as the previous object, and a
// copy of the contents, to draw with. Null changes nothing.
HGDIOBJ TDC::SelectObject(HGDIOBJ object) {
    if (object == nullptr) return nullptr;
    HGDIOBJ previous;
    if (object->kind == TGdiObject::Kind::Pen) {
        previous = penHandle_;
        penHandle_ = object;
        pen_ = *object;
    } else if (object->kind == TGdiObject::Kind::Font) {
        previous = fontHandle_;
        fontHandle_ = object;
        font_ = *object;
    } else {
        previous = brushHandle_;
        brushHandle_ = object;
        brush_ = *object;
    }
    return previous;
}

COLORREF TDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = background_;
    background_ = colour & 0xffffff;
    // The device is told at once, unlike with the text colour, which is handed over with each
    // text.
    DeviceBackground(background_);
    return previous;
}

int TDC::SetROP2(int mode) {
    // Just these four modes are accepted. Any other answers 0 and leaves the current mode in
    // place, while success answers the mode that was replaced.
    if (mode != R2_NOT && mode != R2_MASKPEN && mode != R2_MERGENOTPEN && mode != R2_COPYPEN)
        return 0;
    return std::exchange(rop_, mode);
}

int TDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    const int previous = fillMode_;
    fillMode_ = mode;
    return previous;
}

void TDC::MoveTo(int32 x, int32 y, POINT* previous) {
    if (previous != nullptr) *previous = position_;
    // The position is kept in logical units and mapped when a line is drawn, so a change of
    // mapping between MoveTo and LineTo applies to both ends.
    position_ = {x, y};
}

bool TDC::LineTo(int32 x, int32 y) {
    const POINT line[2] = {ToDevice(position_.x, position_.y), ToDevice(x, y)};
    // The position moves even when the null pen draws nothing, so the next segment of a chain
    // starts in the right place.
    position_ = {x, y};
    if (pen_.style != PS_NULL)
        DeviceShape({.kind = TPrimitiveKind::Line, .points = line, .count = 2, .pen = &pen_});
    return true;
}

COLORREF TDC::SetPixel(int32 x, int32 y, COLORREF colour) {
    colour &= 0xffffff;
    const POINT point = ToDevice(x, y);
    // The pixel takes its colour from a temporary pen, so the selected one plays no part. The
    // shape points at locals here, so DeviceShape must be done with them when it returns.
    TGdiObject dot;
    dot.colour = colour;
    DeviceShape({.kind = TPrimitiveKind::Pixel, .points = &point, .count = 1, .pen = &dot});
    return colour;
}

void TDC::DrawBox(TPrimitiveKind kind, int32 left, int32 top, int32 right, int32 bottom) {
    const POINT a = ToDevice(left, top), b = ToDevice(right, bottom);
    // The corners are sorted after mapping, because extents of opposite sign flip an axis: with
    // window 100 and viewport -100, top 10 and bottom 20 become -10 and -20, and the box must run
    // from -20 to -10.
    const POINT box[2] = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Scaling down can also bring a box to this point: at 1 to 10, edges 0 and 4 both map to 0.
    // Rectangle and Ellipse still answer true then.
    if (box[1].x == box[0].x || box[1].y == box[0].y) return;  // nothing to cover
    DeviceShape({.kind = kind, .points = box, .count = 2, .pen = &pen_, .brush = &brush_});
}

bool TDC::Rectangle(int32 left, int32 top, int32 right, int32 bottom) {
    DrawBox(TPrimitiveKind::Rectangle, left, top, right, bottom);
    return true;
}

bool TDC::Ellipse(int32 left, int32 top, int32 right, int32 bottom) {
    DrawBox(TPrimitiveKind::Ellipse, left, top, right, bottom);
    return true;
}

bool TDC::Polygon(const POINT* points, int32 count) {
    if (points == nullptr || count < 2) return false;
    TDeviceShape shape{.kind = TPrimitiveKind::Polygon,
                       .points = points,
                       .count = count,
                       .pen = &pen_,
                       .brush = &brush_,
                       .fillMode = fillMode_};
    // In the other modes logical and device units are the same, so the caller's points are passed
    // on without a copy.
    if (mapMode_ != MM_ANISOTROPIC) {
        DeviceShape(shape);
        return true;
    }
    // The shape only points at these mapped points, so the vector has to live until DeviceShape
    // returns.
    std::vector<POINT> mapped(static_cast<std::size_t>(count));
    for (int32 i = 0; i < count; ++i) mapped[i] = ToDevice(points[i].x, points[i].y);
    shape.points = mapped.data();
    DeviceShape(shape);
    return true;
}

COLORREF TDC::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour & 0xffffff;
    return previous;
}

int TDC::SetBkMode(int mode) {
    // 0 tells the caller that the mode was refused, and the old one stays in force.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int previous = bkMode_;
    bkMode_ = mode;
    return previous;
}

unsigned TDC::SetTextAlign(unsigned align) {
    const unsigned previous = textAlign_;
    // Any value is stored as it is; TextOut looks only at the horizontal and vertical alignment
    // bits.
    textAlign_ = align;
    return previous;
}

LOGFONT TDC::DeviceFont() const {
    LOGFONT f = font_.font;
    if (mapMode_ == MM_ANISOTROPIC) {
        // Scales by absolute extents, so a flipped axis does not change the sign of the height,
        // which tells character height (negative) from cell height. With viewport 200 over window
        // 100, -12 becomes -24.
        f.lfHeight = Scale(f.lfHeight, std::abs(viewportExt_.cy), std::abs(windowExt_.cy));
        f.lfWidth = Scale(f.lfWidth, std::abs(viewportExt_.cx), std::abs(windowExt_.cx));
    }
    return f;
}

bool TDC::TextOut(int32 x, int32 y, const char* text, int32 count) {
    if (text == nullptr) return false;
    const std::string s = TextOf(text, count);
    // Drawing nothing counts as success; only null text fails.
    if (s.empty()) return true;
    const LOGFONT font = DeviceFont();
    POINT p = ToDevice(x, y);
    const TEXTMETRIC tm = DeviceTextMetrics(font);
    // TA_BASELINE serves as the mask for the vertical bits and includes those of TA_BOTTOM. The
    // values must therefore be compared whole, as a plain bit test would take baseline for bottom.
    // The shifts below are in device units, since p is already mapped.
    const unsigned vertical = textAlign_ & TA_BASELINE;
    if (vertical == TA_BASELINE)
        p.y -= tm.tmAscent;
    else if (vertical == TA_BOTTOM)
        p.y -= tm.tmHeight;
    // TA_CENTER is the mask here in the same way. What is neither left nor centre is right-aligned
    // and moves by the full width; a centred text 51 wide moves by 25.
    const unsigned horizontal = textAlign_ & TA_CENTER;
    if (horizontal != TA_LEFT) {
        const int32 width = DeviceTextExtent(s, font).cx;
        p.x -= horizontal == TA_CENTER ? width / 2 : width;
    }
    DeviceText(p, s, font, textColour_, bkMode_ == OPAQUE, background_);
    return true;
}

bool TDC::GetTextMetrics(TEXTMETRIC& metrics) const {
    // Measured with the scaled font and then turned back into logical units by the inverse ratio:
    // with viewport 200 over window 100, a device height of 24 is reported as 12.
    metrics = DeviceTextMetrics(DeviceFont());
    if (mapMode_ == MM_ANISOTROPIC) {
        // Heights go back along the y axis and character widths along the x axis, as the two may
        // be scaled differently.
        auto back = [this](int32 v, bool horizontal) {
            return horizontal ? Scale(v, std::abs(windowExt_.cx), std::abs(viewportExt_.cx))
                              : Scale(v, std::abs(windowExt_.cy), std::abs(viewportExt_.cy));
        };
        metrics.tmHeight = back(metrics.tmHeight, false);
        metrics.tmAscent = back(metrics.tmAscent, false);
        metrics.tmDescent = back(metrics.tmDescent, false);
        metrics.tmInternalLeading = back(metrics.tmInternalLeading, false);
        metrics.tmExternalLeading = back(metrics.tmExternalLeading, false);
        metrics.tmAveCharWidth = back(metrics.tmAveCharWidth, true);
        metrics.tmMaxCharWidth = back(metrics.tmMaxCharWidth, true);
    }
    return true;
}

SIZE TDC::GetTextExtent(const char* text, int32 count) const {
    if (text == nullptr) return {};
    const std::string s = TextOf(text, count);
    // Measures the font at the size it is drawn, so the extent agrees with what TextOut uses for
    // alignment, apart from the rounding on the way back.
    SIZE size = DeviceTextExtent(s, DeviceFont());
    if (mapMode_ == MM_ANISOTROPIC) {
        size.cx = Scale(size.cx, std::abs(windowExt_.cx), std::abs(viewportExt_.cx));
        size.cy = Scale(size.cy, std::abs(windowExt_.cy), std::abs(viewportExt_.cy));
    }
    return size;
}

int TDC::SetMapMode(int mode) {
    const int previous = mapMode_;
    // A mode outside 1 to 8 is ignored. Of those accepted, only MM_ANISOTROPIC scales; under the
    // others coordinates pass through unchanged.
    if (mode >= 1 && mode <= 8) mapMode_ = mode;
    return previous;
}

bool TDC::SetViewportExt(int32 x, int32 y, SIZE* previous) {
    // The previous extent is filled in even when the new one is refused.
    // SetMapMode(MM_ANISOTROPIC) has to come first, and zero is refused because DPtoLP divides by
    // this extent.
    if (previous != nullptr) *previous = viewportExt_;
    if (mapMode_ != MM_ANISOTROPIC || x == 0 || y == 0) return false;
    viewportExt_ = {x, y};
    return true;
}

bool TDC::SetWindowExt(int32 x, int32 y, SIZE* previous) {
    if (previous != nullptr) *previous = windowExt_;
    // Zero is refused because ToDevice divides by the window extent.
    if (mapMode_ != MM_ANISOTROPIC || x == 0 || y == 0) return false;
    windowExt_ = {x, y};
    return true;
}

POINT TDC::ToDevice(int32 x, int32 y) const {
    if (mapMode_ != MM_ANISOTROPIC) return {x, y};
    // There is no origin to add, so (0, 0) stays where it is. With viewport 300 over window 200, x
    // = 50 maps to 75.
    return {Scale(x, viewportExt_.cx, windowExt_.cx), Scale(y, viewportExt_.cy, windowExt_.cy)};
}

bool TDC::LPtoDP(POINT* points, int32 count) const {
    if (points == nullptr || count < 0) return false;
    // The points are converted in place, so the caller's logical values are overwritten.
    for (int32 i = 0; i < count; ++i) points[i] = ToDevice(points[i].x, points[i].y);
    return true;
}

bool TDC::DPtoLP(POINT* points, int32 count) const {
    if (points == nullptr || count < 0) return false;
    if (mapMode_ != MM_ANISOTROPIC) return true;
    // The way back does not always restore the starting value, because each step rounds: with
    // viewport 1 over window 10, 14 maps to 1 and returns as 10.
    for (int32 i = 0; i < count; ++i)
        points[i] = {Scale(points[i].x, windowExt_.cx, viewportExt_.cx),
                     Scale(points[i].y, windowExt_.cy, viewportExt_.cy)};
    return true;
}

int32 TDC::GetDeviceCaps(int index) const {
    switch (index) {
        case HORZRES:
            return DeviceSize().cx;
        case VERTRES:
            return DeviceSize().cy;
        case LOGPIXELSX:
            return DeviceResolution().cx;
        case LOGPIXELSY:
            return DeviceResolution().cy;
        default:
            // An index that is not handled answers 0, the same as the wrapper gives for a null
            // context.
            return 0;
    }
}

// ---- the calls ----------------------------------------------------------------------------

HGDIOBJ SelectObject(TDC* dc, HGDIOBJ object) {
    // The wrappers from here on accept a null context and answer null, 0 or false, so callers may
    // draw without checking the handle first.
    return dc != nullptr ? dc->SelectObject(object) : nullptr;
}
COLORREF SetBkColor(TDC* dc, COLORREF colour) { return dc != nullptr ? dc->SetBkColor(colour) : 0; }
int SetPolyFillMode(TDC* dc, int mode) { return dc != nullptr ? dc->SetPolyFillMode(mode) : 0; }
bool MoveTo(TDC* dc, int32 x, int32 y) {
    if (dc == nullptr) return false;
    // The wrapper does not report the old position; callers who need it use the method's third
    // argument.
    dc->MoveTo(x, y);
    return true;
}
bool LineTo(TDC* dc, int32 x, int32 y) { return dc != nullptr && dc->LineTo(x, y); }
COLORREF SetPixel(TDC* dc, int32 x, int32 y, COLORREF colour) {
    return dc != nullptr ? dc->SetPixel(x, y, colour) : 0;
}
bool Rectangle(TDC* dc, int32 left, int32 top, int32 right, int32 bottom) {
    return dc != nullptr && dc->Rectangle(left, top, right, bottom);
}
bool Polygon(TDC* dc, const POINT* points, int32 count) {
    return dc != nullptr && dc->Polygon(points, count);
}
int SetMapMode(TDC* dc, int mode) { return dc != nullptr ? dc->SetMapMode(mode) : 0; }
bool SetViewportExt(TDC* dc, int32 x, int32 y, SIZE* previous) {
    return dc != nullptr && dc->SetViewportExt(x, y, previous);
}
bool SetWindowExt(TDC* dc, int32 x, int32 y, SIZE* previous) {
    return dc != nullptr && dc->SetWindowExt(x, y, previous);
}
bool LPtoDP(const TDC* dc, POINT* points, int32 count) {
    return dc != nullptr && dc->LPtoDP(points, count);
}
bool DPtoLP(const TDC* dc, POINT* points, int32 count) {
    return dc != nullptr && dc->DPtoLP(points, count);
}
int32 GetDeviceCaps(const TDC* dc, int index) {
    return dc != nullptr ? dc->GetDeviceCaps(index) : 0;
}
COLORREF SetTextColor(TDC* dc, COLORREF colour) {
    return dc != nullptr ? dc->SetTextColor(colour) : 0;
}
int SetBkMode(TDC* dc, int mode) { return dc != nullptr ? dc->SetBkMode(mode) : 0; }
unsigned SetTextAlign(TDC* dc, unsigned align) {
    return dc != nullptr ? dc->SetTextAlign(align) : 0;
}
bool TextOut(TDC* dc, int32 x, int32 y, const char* text, int32 count) {
    return dc != nullptr && dc->TextOut(x, y, text, count);
}
bool GetTextMetrics(const TDC* dc, TEXTMETRIC* metrics) {
    // The method takes a reference, so a null pointer has to be caught before it is dereferenced.
    return dc != nullptr && metrics != nullptr && dc->GetTextMetrics(*metrics);
}
bool GetTextExtentPoint(const TDC* dc, const char* text, int32 count, SIZE* size) {
    // Null text fails here and leaves size untouched, whereas the method itself would answer an
    // empty SIZE.
    if (dc == nullptr || size == nullptr || text == nullptr) return false;
    *size = dc->GetTextExtent(text, count);
    return true;
}
bool GetClientRect(const TGdiWindow* window, RECT* rect) {
    if (window == nullptr || rect == nullptr) return false;
    *rect = window->GetClientRect();
    return true;
}
bool InvalidateRect(TGdiWindow* window, const RECT* rect, bool erase) {
    if (window == nullptr) return false;
    // The rectangle is passed on as it is, null included; only a null window is turned away here.
    window->InvalidateRect(rect, erase);
    return true;
}
bool ValidateRect(TGdiWindow* window, const RECT* rect) {
    if (window == nullptr) return false;
    window->ValidateRect(rect);
    return true;
}
int ReleaseDC(TGdiWindow* window, TDC* dc) {
    // Both pointers must be set for the window to be asked; otherwise 0 says that nothing was
    // released.
    return window != nullptr && dc != nullptr ? window->ReleaseDC(dc) : 0;
}

}  // namespace vek::gdi
