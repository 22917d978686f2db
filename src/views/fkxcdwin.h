// fkxcdwin.h — the window every graphic view draws in: one window of the user
// interface bound to one viewport of the drawing library and to the view's
// drawing data. It sets the viewport up on the first paint and fits the
// drawing, keeps the visible world rectangle, converts between world and
// device coordinates and paints the drawing on white.
//
// Mouse input becomes four abstract events that the object view implements: a
// click (300 ms after a release with no second release), a double click, a
// selection rectangle (a move of 5 pixels with the button down) and the redraw
// of the selection marks; a press held 1000 ms pans. Each mouse mode
// (views/mousemode.h) answers the button and the pointer through its own tool. Zoom rectangles,
// bands and marks are drawn into the window's back buffer, which the paint event copies out, so
// that they show without a repaint of the drawing.
//
// The library's background colour index stays 0: another index swaps colours
// 0 and 7, and black objects and the colour-7 erase would swap with them.
#pragma once
#include <QImage>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "kxcad/kxgeom3d.h"
#include "platform/owl/window.h"
#include "scrnenty/dispstat.h"
#include "scrnenty/scrnenty.h"
#include "views/mousemode.h"
#include "views/viewkeys.h"

class QPainter;

namespace vek {

class FKXData;
namespace gdi {
class TQtWindow;
}

class FKXCADWindow : public TWindow, public FEntityView {
public:
    FKXCADWindow(TWindow* parent, double dx, double dy, double dz, double lens);
    ~FKXCADWindow() override;

    // The drawing data the window shows (not owned); set before the first paint.
    FKXData* theZORKXData = nullptr;

    // FEntityView
    bool WorldToDevice(const KX_PNT_3D& point, int32& x, int32& y) override;
    gdi::TDC* GetClientDC() override;
    void ReleaseClientDC(gdi::TDC* dc) override;
    KX_DATA_AREA* GetDrawingArea() override;
    uint32 GetMappingStamp() override { return viewportReady_ ? mappingStamp_ : 0; }
    void CheckMappingStamp() override;

    // Device point to world (z 0) through the inverse of the view WorldToDevice uses, so that
    // a turned or tilted view answers the point under the cursor; false before set-up.
    bool DeviceToWorld(int32 x, int32 y, FKXPoint& world);
    // The world rectangle a device rectangle shows, along the screen's axes (in a turned view
    // its sides lie along the turned axes): its centre is the world point under the
    // rectangle's centre. False before set-up.
    bool DeviceRectToWorldBox(const TPoint& a, const TPoint& b, FKXPoint& lower, FKXPoint& upper);
    // Shows the world rectangle; refused with "Zoom Error" when below 3.0 in x or y.
    void ZoomToBox(const FKXPoint& lower, const FKXPoint& upper);
    // Moves the drawing on the screen by the vector from..to (world); no size check.
    void PanBy(const FKXPoint& from, const FKXPoint& to);
    // Each corner outwards by a quarter of the visible size; repaints.
    void ZoomOut();
    // Corners moved by a, b (lower) and c, d (upper) fifths of the visible size; repaints.
    virtual void MoveByFactors(double a, double b, double c, double d);
    // f > 0 shows 1 + f times the size, f <= 0 1 / (1 - f) times; repaints.
    void ZoomByFactor(double f);
    // Keeps the size, centres on the point; the caller follows with a view change.
    void CenterOn(const FKXPoint& point);
    // Adds degrees to the twist (kept within 0..360), keeping magnification and position.
    virtual void TurnView(double angle);
    // Shows factor times the visible size, the world point under the device point staying
    // under it; refused without a word below the minimum zoom size.
    void ZoomAbout(const TPoint& device, double factor);
    // The next drag of the left button draws a zoom rectangle.
    void ArmZoomWindow();
    void PanLeft() { MoveByFactors(-1, 0, -1, 0); }
    void PanRight() { MoveByFactors(1, 0, 1, 0); }
    void PanUp() { MoveByFactors(0, 1, 0, 1); }
    void PanDown() { MoveByFactors(0, -1, 0, -1); }
    void TurnStepBack() { TurnView(-kTurnStep); }
    void TurnStepForward() { TurnView(kTurnStep); }
    double GetTwist() const;

    // The selection events, answered by the object view; true repaints the window.
    virtual void SelectInRect(const FKXPoint& /*lower*/, const FKXPoint& /*upper*/) {}
    virtual bool ClickAt(const FKXPoint& /*point*/, uint32 /*keys*/) { return false; }
    virtual bool DoubleClickAt(const FKXPoint& /*point*/, uint32 /*keys*/) { return false; }

    virtual void BuildDrawing(FKXPoint& lower, FKXPoint& upper);
    virtual void RefreshLayers();
    virtual void SetupViewport();
    // Draws the selection marks after each paint.
    virtual void DrawSelection() {}

    FDisplayState& GetDisplayState() { return displayState_; }
    FDisplayState& GetAvailability() { return availability_; }
    const FKXPoint& GetLowerCorner() const { return lower_; }
    const FKXPoint& GetUpperCorner() const { return upper_; }
    bool IsViewportReady() const { return viewportReady_ != 0; }
    // The next set-up keeps the current corners and turn instead of fitting the drawing.
    void KeepView() { keepView_ = 1; }
    // The drawing's extents as a view shows them whole: 0.05 of each size added on every
    // side. A drawing smaller than kMinimumFit feet either way (one receiver, objects all at
    // one point) opens to that size around its centre, so that it shows at a readable scale;
    // objects on one line open across it to the minimum zoom size.
    static void FitExtents(FKXPoint& lower, FKXPoint& upper);
    static constexpr float32 kMinimumFit = 100.0f;
    // Set-up happens again at the next paint (after the drawing data was replaced); the
    // selection, whose entities go with the drawing data, is emptied.
    void ResetViewport();
    // Frees the drawing data the window shows: the window lets go of the screen first, so that
    // nothing draws the data meanwhile.
    template <class Data>
    void DropDrawingData(std::unique_ptr<Data>& data) {
        theZORKXData = nullptr;
        ResetViewport();
        data.reset();
    }
    // The picked screen entities (not owned).
    const FScreenEntityList& GetSelection() const { return selection_; }
    // The selection becomes the list, in its order; the caller erases and draws the marks.
    void ReplaceSelection(const FScreenEntityList& list) { selection_ = list; }
    // An entity leaves the drawing data: it leaves the selection too.
    void RemoveSelectionMark(FScreenEntity* entity) override;

    bool PaintsItself() const override { return true; }
    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) override;
    void EvSize(uint32 sizeType, const TSize& size) override;
    // Painting leaves out the entities that lie wholly outside the painted rectangle (on
    // unless turned off; the picture is the same either way), and counts them.
    void SetSkipOutside(bool on) { skipOutside_ = on; }
    int32 GetSkippedInLastPaint() const { return skipped_; }
    // The drawing is drawn again into the back buffer at the next paint.
    void Invalidate() override;
    // The drawing is drawn again into the back buffer now, within the rectangle (right and
    // bottom outside it), with the marks of the selection as it stands: marks taken off so
    // leave every line and label that lay under them whole.
    void RepaintArea(const gdi::RECT& rect);
    bool EvEvent(QEvent* event) override;
    // What the paint event copies to the screen.
    const QImage& BackBuffer() const { return buffer_; }

    void EvTimer(uint32 id) override;
    void EvLButtonDown(uint32 keys, const TPoint& point) override;
    void EvLButtonUp(uint32 keys, const TPoint& point) override;
    void EvMouseMove(uint32 keys, const TPoint& point) override;
    void EvKeyDown(uint32 key, uint32 repeat, uint32 keys) override;
    // The wheel zooms about the pointer: each notch away from the user shows two thirds.
    void EvMouseWheel(uint32 keys, int delta, const TPoint& point) override;
    // The keys every graphic view answers (the views' own come first).
    static const FViewKeys& Keys();
    // A middle-button drag is under way.
    bool IsDragPanning() const { return dragPanning_; }

    FMouseMode GetMouseMode() const { return mouseMode_; }
    FButtonState GetButtonState() const { return buttonState_; }
    static constexpr uint32 kClickTimer = 1;
    static constexpr uint32 kClickTime = 300;
    static constexpr uint32 kHoldTime = 1000;
    static constexpr int kBandThreshold = 5;
    static constexpr double kTurnStep = 15.0;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    // Hands the library a context on the window and views the corners; with retarget the
    // eye moves over the new centre.
    void ApplyCorners(bool retarget = true);
    // The run's unit system for the cursor position (0 English).
    virtual int16 GetUnitSystem() { return 0; }
    void SetPanCursor() { SetCursor(TCursorId::Pan); }
    void SetZoomCursor() { SetCursor(TCursorId::Zoom); }
    void SetBandCursor() { SetCursor(TCursorId::Band); }
    // Draws on the window in inverting ink (R2_NOT, the black pen), so that drawing the same
    // lines again takes them off; nothing without a device context.
    template <class Draw>
    void DrawInverted(Draw draw) {
        gdi::TDC* dc = GetClientDC();
        if (!dc) return;
        const int oldRop = dc->SetROP2(gdi::R2_NOT);
        const gdi::HGDIOBJ pen = dc->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
        draw(*dc);
        dc->SelectObject(pen);
        dc->SetROP2(oldRop);
        ReleaseClientDC(dc);
    }
    // The band's outline, inverted: drawn twice it is gone.
    void DrawBand();
    void EndMouse();
    // The mode's answers to the left button, the pointer and the click timer. A view that
    // brings modes of its own, or answers one of the window's differently, sets their rows
    // in its constructor; a row replaces what the mode answered before.
    void SetMouseTool(FMouseMode mode, FMouseTool tool);
    // A view may also change one answer of a mode, keeping the others.
    FMouseTool& MouseTool(FMouseMode mode);
    template <class View>
    void SetMouseTools(View& view, std::initializer_list<FMouseToolRow<View>> rows) {
        for (const FMouseToolRow<View>& row : rows) SetMouseTool(row.mode, row.ToolFor(view));
    }
    // The window's own modes' answers, for the views that answer a mode differently.
    void IdlePress(uint32 keys, const TPoint& point);
    void IdleMove(uint32 keys, const TPoint& point);
    void IdleRelease(uint32 keys, const TPoint& point);
    void ZoomPress(uint32 keys, const TPoint& point);
    void BandMove(uint32 keys, const TPoint& point);
    void ZoomRelease(uint32 keys, const TPoint& point);
    void SelectionRelease(uint32 keys, const TPoint& point);
    void PanRelease(uint32 keys, const TPoint& point);
    void SecondRelease(uint32 keys, const TPoint& point);
    void ClickTimeUp();
    // A band ends at its release: unless it is flat (the release on the press's x or y) the
    // work is done on it; a repaint takes it off and the window is idle again.
    void ReleaseBand(const TPoint& point, const std::function<void(const TPoint&)>& work);
    // The viewport's projection made again from its view (direction, target, twist), its zoom
    // (scale and offsets) kept.
    void ResetViewportKeepingZoom();
    // The corners checked for the minimum size ("Zoom Error") and viewed without retarget.
    void ChangeCornersChecked(const FKXPoint& lower, const FKXPoint& upper);
    // A box narrower than the minimum zoom in x or y is refused with "Zoom Error" (true).
    bool RefuseTinyBox(const FKXPoint& lower, const FKXPoint& upper);

    KX_PNT_3D direction_;
    double lens_;
    int16 coordinateStyle_ = 1;
    KX_SCRN_GLB* screen_ = nullptr;
    int16 viewportIndex_ = 0;
    KX_VPORT_TBL* viewport_ = nullptr;
    FDisplayState displayState_;
    FDisplayState availability_;
    FKXPoint lower_{0, 0, 0, 0};
    FKXPoint upper_{0, 1000, 1000, 1000};
    int16 keepView_ = 0;
    double keptTwist_ = 0;  // the turn of the viewport last set up, for a set-up that keeps it
    int16 viewportReady_ = 0;
    std::unique_ptr<gdi::TQtWindow> gdiWindow_;
    FScreenEntityList selection_;
    FMouseMode mouseMode_ = FMouseMode::Idle;
    FButtonState buttonState_ = FButtonState::Up;
    TPoint press_;
    TPoint band_;
    uint32 clickKeys_ = 0;

private:
    // The painted rectangle in world coordinates at the target's depth, relative to the
    // target, and how a depth away from it magnifies.
    struct TWorldWindow {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        KX_PNT_3D target{0, 0, 0};
        double depthFactor = 0;
    };
    bool MakeWorldWindow(const gdi::RECT& rect, TWorldWindow& window);
    static bool LiesOutside(int16 type, const KX_ENTITY& entity, const TWorldWindow& window);
    // Draws the data area's entities into the context already handed to the library.
    void DrawEntitiesInView(KX_DATA_AREA* area, const gdi::RECT& rect);
    // The world point a device point shows at the view's depth (the target's plane), through
    // the inverse view matrix; relative = true leaves the target out.
    bool DeviceToView(double x, double y, KX_PNT_3D& world, bool relative = false);
    // What WorldToDevice depends on, to notice any change of the mapping, with the inverse of
    // its view matrix that takes device points back.
    struct TMapping {
        KX_MATRIX_3D matrix{};
        KX_MATRIX_3D inverse{};
        bool invertible = false;
        KX_PNT_3D target{0, 0, 0};
        double scale = 0, xOffset = 0, yOffset = 0, verticalFactor = 0;
        int32 left = 0, top = 0, bottom = 0;
        int16 inBlock = 0;
        const void* viewport = nullptr;
        bool SameAs(const TMapping& other) const;
    };
    TMapping CurrentMapping() const;
    // Every change of the view gives a new stamp.
    void NoteMappingChange();
    TMapping mapping_;
    uint32 mappingStamp_ = 1;
    bool skipOutside_ = true;
    int32 skipped_ = 0;
    // Where the last paint found each list item, its entity and the entity's points: the next
    // paint fetches from these addresses ahead of its walk. Only ever prefetched, never read
    // through, so a stale entry costs a wasted fetch and nothing else; the walk mends it.
    struct TWalkHint {
        const void* item = nullptr;
        const void* entity = nullptr;
        const void* points = nullptr;
    };
    std::vector<TWalkHint> walkHints_;
    void EnsureBuffer();
    QPainter* BufferPainter();
    void EndBufferPainter();
    QImage buffer_;
    std::unique_ptr<QPainter> bufferPainter_;
    std::vector<std::unique_ptr<gdi::TDC>> clientDCs_;
    bool bufferStale_ = true;
    bool painting_ = false;
    // The window's own modes: idle, zoom rectangle, panning, selection rectangle, click pending.
    void SetupMouseTools();
    // The press was held still: the drag pans.
    void HoldPans();
    std::map<FMouseMode, FMouseTool> mouseTools_;
    // The middle button drags the drawing: the world point grabbed follows the pointer.
    bool DragPan(QEvent* event);
    bool dragPanning_ = false;
    FKXPoint grabbed_{0, 0, 0, 0};
};

}  // namespace vek
