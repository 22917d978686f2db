// recorddc.h — a device context that records what it is asked to draw, and a window that
// records invalidations, so that tests can check the exact primitives in device pixels.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace vek::gdi {

struct TRecordedPrimitive {
    using Kind = TPrimitiveKind;
    Kind kind = Kind::Line;
    std::vector<POINT>
        points;  // line: from, to; pixel: the point; rectangle: (left, top),
                 // (right, bottom), an ellipse its bounds; polygon: its corners; text: its top left
    COLORREF pen = 0;  // a pixel's colour is its pen
    int penStyle = PS_SOLID;
    int32 penWidth = 1;  // in logical units, as the pen was made
    COLORREF brush = 0;
    bool hollowBrush = false;
    int fillMode = ALTERNATE;
    int rop = R2_COPYPEN;  // the raster operation it was drawn with
    std::string text;      // text: the text, its font (height in device pixels) and whether the
    LOGFONT font;          // background was filled (brush: the background colour)
    bool opaque = false;
};

// The metrics the recording context answers: a font of character height h (device pixels; 12
// for 0) has ascent 0.8 h rounded, the rest descent, and characters h / 2 wide on average.
TEXTMETRIC RecordedTextMetrics(const LOGFONT& font);

class TRecordingDC : public TDC {
public:
    explicit TRecordingDC(SIZE size = {640, 480}, SIZE resolution = {96, 96})
        : size_(size), resolution_(resolution) {}

    const std::vector<TRecordedPrimitive>& Primitives() const { return primitives_; }
    std::vector<TRecordedPrimitive> OfKind(TRecordedPrimitive::Kind kind) const;
    const std::vector<COLORREF>& Backgrounds() const { return backgrounds_; }
    void Clear() {
        primitives_.clear();
        backgrounds_.clear();
    }

protected:
    SIZE DeviceSize() const override { return size_; }
    SIZE DeviceResolution() const override { return resolution_; }
    void DeviceShape(const TDeviceShape& shape) override;
    void DeviceBackground(COLORREF colour) override { backgrounds_.push_back(colour); }
    void DeviceText(POINT topLeft, const std::string& text, const LOGFONT& font, COLORREF colour,
                    bool opaque, COLORREF background) override;
    TEXTMETRIC DeviceTextMetrics(const LOGFONT& font) const override {
        return RecordedTextMetrics(font);
    }
    SIZE DeviceTextExtent(const std::string& text, const LOGFONT& font) const override;

private:
    SIZE size_, resolution_;
    std::vector<TRecordedPrimitive> primitives_;
    std::vector<COLORREF> backgrounds_;
};

class TRecordingWindow : public TGdiWindow {
public:
    explicit TRecordingWindow(RECT client = {0, 0, 640, 480}) : client_(client) {}
    ~TRecordingWindow() override;

    struct Invalidation {
        bool whole;  // no rectangle was given
        RECT rect;
        bool erase;
    };

    void SetClientRect(RECT client) { client_ = client; }
    const std::vector<Invalidation>& Invalidations() const { return invalidations_; }
    int Validations() const { return validations_; }
    int Releases() const { return releases_; }

    RECT GetClientRect() const override { return client_; }
    void InvalidateRect(const RECT* rect, bool erase) override;
    void ValidateRect(const RECT* rect) override;
    TDC* GetDC() override;  // a recording context of the client size
    int ReleaseDC(TDC* dc) override;

private:
    RECT client_;
    std::vector<Invalidation> invalidations_;
    int validations_ = 0;
    int releases_ = 0;
    std::vector<TDC*> handedOut_;
};

}  // namespace vek::gdi
