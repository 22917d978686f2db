// gdi.h — the graphics device interface the drawing code paints through: pens, brushes and
// fonts, a device context with lines, pixels, filled rectangles and polygons, text and its
// metrics, background colour and mapping modes, and the window services of client size,
// invalidation and release.
//
// The device context is abstract: a back end (a painter over windows, images and printers, or
// the recording context of the tests) draws the primitives in device pixels. Coordinates are
// 32-bit. Objects are selected by value: a device context keeps a copy of what a selected pen
// or brush looks like, so deleting an object, or destroying a device context, never leaves the
// other holding a dangling pointer; SelectObject still answers the handle it replaces.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace vek::gdi {

// 0x00bbggrr: red in the low byte, then green, then blue.
using COLORREF = uint32;

constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xff) | (static_cast<COLORREF>(green & 0xff) << 8) |
           (static_cast<COLORREF>(blue & 0xff) << 16);
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xff); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xff); }

struct POINT {
    int32 x = 0, y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32 cx = 0, cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are outside the rectangle.
struct RECT {
    int32 left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Polygon fill modes.
// Raster operations of pens: R2_NOT inverts what lies under the pen (drawn twice it is gone),
// R2_MASKPEN keeps the destination AND the pen, R2_MERGENOTPEN the destination OR NOT the pen.
constexpr int R2_NOT = 6;
constexpr int R2_MASKPEN = 9;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mapping modes: MM_TEXT maps one logical unit to one pixel; MM_ANISOTROPIC scales by the
// viewport extent over the window extent on each axis. Other modes are kept but map as MM_TEXT.
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Background modes of text.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment: the reference point of TextOut is the text's top, baseline or bottom, and its
// left, centre or right.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Font weights and character sets.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int DEFAULT_CHARSET = 1;

// A font as it is asked for. A negative height is the character height (without internal
// leading), a positive one the cell height; 0 asks for the usual size. Heights are logical units.
struct LOGFONT {
    int32 lfHeight = 0;
    int32 lfWidth = 0;
    int32 lfEscapement = 0;  // tenths of a degree
    int32 lfWeight = FW_NORMAL;
    bool lfItalic = false;
    bool lfUnderline = false;
    int lfCharSet = DEFAULT_CHARSET;
    std::string lfFaceName;
};

// The metrics of the selected font, in logical units.
struct TEXTMETRIC {
    int32 tmHeight = 0;  // ascent + descent
    int32 tmAscent = 0;
    int32 tmDescent = 0;
    int32 tmInternalLeading = 0;
    int32 tmExternalLeading = 0;
    int32 tmAveCharWidth = 0;
    int32 tmMaxCharWidth = 0;
    int32 tmWeight = FW_NORMAL;
};

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

struct TGdiObject {
    enum class Kind { Pen, Brush, Font };
    Kind kind = Kind::Pen;
    int style = PS_SOLID;  // pens; a brush is solid unless it is the null brush
    int32 width = 1;
    COLORREF colour = 0;
    bool stock = false;   // stock objects are never freed
    bool hollow = false;  // the null brush
    LOGFONT font;         // fonts
};

using HGDIOBJ = TGdiObject*;
using HPEN = TGdiObject*;
using HBRUSH = TGdiObject*;
using HFONT = TGdiObject*;

HPEN CreatePen(int style, int32 width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirect(const LOGFONT& font);
// The usual arguments: height, width, escapement, orientation (ignored), weight, italic,
// underline, strike-out (ignored), character set, and the face.
HFONT CreateFont(int32 height, int32 width, int32 escapement, int32 orientation, int32 weight,
                 bool italic, bool underline, bool strikeOut, int charSet, const char* face);
HGDIOBJ GetStockObject(int which);  // null for an unknown index
// Frees a pen or brush made by CreatePen or CreateSolidBrush; a stock object stays. False for
// null.
bool DeleteObject(HGDIOBJ object);
// Pens made since the program started; lets tests and benchmarks see that drawing reuses them.
int64_t CreatedPenCount();

// What a device context draws.
enum class TPrimitiveKind { Line, Pixel, Rectangle, Polygon, Text, Ellipse };

// A shape as the back end draws it, in device pixels, in the context's raster operation.
struct TDeviceShape {
    TPrimitiveKind kind = TPrimitiveKind::Line;  // any but Text
    // Line: from and to; pixel: the point; rectangle and ellipse: the box's top left and bottom
    // right (right and bottom outside it); polygon: its corners.
    const POINT* points = nullptr;
    int32 count = 0;
    const TGdiObject* pen = nullptr;    // a pixel's is a solid pen of its colour
    const TGdiObject* brush = nullptr;  // rectangle, ellipse and polygon only
    int fillMode = ALTERNATE;           // polygon only
};

class TDC {
public:
    TDC();
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    // A serial number no other device context of this run shares, unlike its address.
    uint32 Id() const { return id_; }

    // The previously selected object of the same kind; null when the object is null.
    HGDIOBJ SelectObject(HGDIOBJ object);
    const TGdiObject& CurrentPen() const { return pen_; }
    const TGdiObject& CurrentBrush() const { return brush_; }
    const TGdiObject& CurrentFont() const { return font_; }

    COLORREF SetBkColor(COLORREF colour);  // the previous colour
    COLORREF GetBkColor() const { return background_; }
    int SetPolyFillMode(int mode);  // the previous mode; 0 (and no change) for an unknown one
    int GetPolyFillMode() const { return fillMode_; }
    int SetROP2(int mode);  // the previous mode; 0 (and no change) for an unknown one
    int GetROP2() const { return rop_; }

    // Drawing, in logical coordinates. LineTo draws from the current position and moves it.
    void MoveTo(int32 x, int32 y, POINT* previous = nullptr);
    bool LineTo(int32 x, int32 y);
    POINT GetCurrentPosition() const { return position_; }
    COLORREF SetPixel(int32 x, int32 y, COLORREF colour);  // the colour set
    // Outlined with the pen and filled with the brush; right and bottom are outside.
    bool Rectangle(int32 left, int32 top, int32 right, int32 bottom);
    bool Polygon(const POINT* points, int32 count);  // false for fewer than two points
    // The ellipse inscribed in the rectangle, outlined with the pen and filled with the brush.
    bool Ellipse(int32 left, int32 top, int32 right, int32 bottom);

    // Text in the selected font, at the reference point the alignment names.
    COLORREF SetTextColor(COLORREF colour);  // the previous colour
    COLORREF GetTextColor() const { return textColour_; }
    int SetBkMode(int mode);  // the previous mode; 0 (and no change) for an unknown one
    int GetBkMode() const { return bkMode_; }
    unsigned SetTextAlign(unsigned align);  // the previous alignment
    unsigned GetTextAlign() const { return textAlign_; }
    bool TextOut(int32 x, int32 y, const char* text, int32 count = -1);  // -1: up to the NUL
    bool GetTextMetrics(TEXTMETRIC& metrics) const;
    // The width and height of the text in the selected font, in logical units.
    SIZE GetTextExtent(const char* text, int32 count = -1) const;

    // Mapping.
    int SetMapMode(int mode);  // the previous mode
    int GetMapMode() const { return mapMode_; }
    bool SetViewportExt(int32 x, int32 y, SIZE* previous = nullptr);
    bool SetWindowExt(int32 x, int32 y, SIZE* previous = nullptr);
    SIZE GetViewportExt() const { return viewportExt_; }
    SIZE GetWindowExt() const { return windowExt_; }
    bool LPtoDP(POINT* points, int32 count) const;
    bool DPtoLP(POINT* points, int32 count) const;

    // HORZRES and VERTRES in pixels, LOGPIXELSX and LOGPIXELSY in pixels per inch; 0 otherwise.
    int32 GetDeviceCaps(int index) const;

protected:
    // The device in pixels; what the back end draws on.
    virtual SIZE DeviceSize() const = 0;
    virtual SIZE DeviceResolution() const { return {96, 96}; }
    virtual void DeviceShape(const TDeviceShape& shape) = 0;
    virtual void DeviceBackground(COLORREF /*colour*/) {}
    // Text with its top-left corner at the point; the font's height is in device pixels.
    virtual void DeviceText(POINT topLeft, const std::string& text, const LOGFONT& font,
                            COLORREF colour, bool opaque, COLORREF background) = 0;
    // The font's metrics in device pixels (its height already in device pixels).
    virtual TEXTMETRIC DeviceTextMetrics(const LOGFONT& font) const = 0;
    virtual SIZE DeviceTextExtent(const std::string& text, const LOGFONT& font) const = 0;
    // The font with its height mapped to device pixels.
    LOGFONT DeviceFont() const;

private:
    friend bool DeleteObject(HGDIOBJ object);
    POINT ToDevice(int32 x, int32 y) const;
    // The rectangle or ellipse of that box, in the pen and brush; nothing where it is empty.
    void DrawBox(TPrimitiveKind kind, int32 left, int32 top, int32 right, int32 bottom);
    void Forget(HGDIOBJ object);  // the object is being deleted

    uint32 id_;
    TGdiObject pen_;  // what is selected, by value
    TGdiObject brush_;
    TGdiObject font_;
    HGDIOBJ penHandle_;
    HGDIOBJ brushHandle_;
    HGDIOBJ fontHandle_;
    COLORREF textColour_ = RGB(0, 0, 0);
    int bkMode_ = OPAQUE;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    COLORREF background_ = RGB(255, 255, 255);
    int fillMode_ = ALTERNATE;
    int rop_ = R2_COPYPEN;
    POINT position_;
    int mapMode_ = MM_TEXT;
    SIZE viewportExt_{1, 1};
    SIZE windowExt_{1, 1};
};

// The window whose client area a device context paints.
class TGdiWindow {
public:
    virtual ~TGdiWindow() = default;
    virtual RECT GetClientRect() const = 0;
    // Null: the whole client area. Erase asks for the background to be painted first.
    virtual void InvalidateRect(const RECT* rect, bool erase) = 0;
    virtual void ValidateRect(const RECT* rect) = 0;
    // A device context for the client area, owned by the window until ReleaseDC.
    virtual TDC* GetDC() = 0;
    // Gives back a device context from GetDC; any other context is left alone. 1 released.
    virtual int ReleaseDC(TDC* dc) = 0;
};

// The calls as the drawing code makes them; each does nothing (and answers 0 or null) without
// its device context or window.
HGDIOBJ SelectObject(TDC* dc, HGDIOBJ object);
COLORREF SetBkColor(TDC* dc, COLORREF colour);
int SetPolyFillMode(TDC* dc, int mode);
bool MoveTo(TDC* dc, int32 x, int32 y);
bool LineTo(TDC* dc, int32 x, int32 y);
COLORREF SetPixel(TDC* dc, int32 x, int32 y, COLORREF colour);
bool Rectangle(TDC* dc, int32 left, int32 top, int32 right, int32 bottom);
bool Polygon(TDC* dc, const POINT* points, int32 count);
int SetMapMode(TDC* dc, int mode);
bool SetViewportExt(TDC* dc, int32 x, int32 y, SIZE* previous);
bool SetWindowExt(TDC* dc, int32 x, int32 y, SIZE* previous);
bool LPtoDP(const TDC* dc, POINT* points, int32 count);
bool DPtoLP(const TDC* dc, POINT* points, int32 count);
int32 GetDeviceCaps(const TDC* dc, int index);
COLORREF SetTextColor(TDC* dc, COLORREF colour);
int SetBkMode(TDC* dc, int mode);
unsigned SetTextAlign(TDC* dc, unsigned align);
bool TextOut(TDC* dc, int32 x, int32 y, const char* text, int32 count);
bool GetTextMetrics(const TDC* dc, TEXTMETRIC* metrics);
bool GetTextExtentPoint(const TDC* dc, const char* text, int32 count, SIZE* size);
bool GetClientRect(const TGdiWindow* window, RECT* rect);
bool InvalidateRect(TGdiWindow* window, const RECT* rect, bool erase);
bool ValidateRect(TGdiWindow* window, const RECT* rect);
int ReleaseDC(TGdiWindow* window, TDC* dc);

}  // namespace vek::gdi
