// fkxcdwin.h — the window every graphic view draws in: one window of the user
// interface bound to one viewport of the drawing library and to the view's
// drawing data. It sets the viewport up on the first paint and fits the
// drawing, keeps the visible world rectangle, converts between world and
// device coordinates and paints the drawing on white.
//
// The library's background colour index stays 0: another index swaps colours
// 0 and 7, and black objects and the colour-7 erase would swap with them.
#pragma once
#include <memory>

#include "kxcad/kxgeom3d.h"
#include "platform/gdi/qtdc.h"
#include "platform/owl/window.h"
#include "scrnenty/dispstat.h"
#include "scrnenty/fkxdata.h"

namespace vek {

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

    // Device point to world (z 0); false before set-up.
    bool DeviceToWorld(int32 x, int32 y, FKXPoint& world);
    // Shows the world rectangle; refused with "Zoom Error" when below 3.0 in x or y.
    void ZoomToBox(const FKXPoint& lower, const FKXPoint& upper);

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
    // The next set-up keeps the current corners instead of fitting the drawing.
    void KeepView() { keepView_ = 1; }
    // Set-up happens again at the next paint (after the drawing data was replaced).
    void ResetViewport();

    bool PaintsItself() const override { return true; }
    void Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) override;
    void EvSize(uint32 sizeType, const TSize& size) override;

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    // Hands the library a context on the window and views the corners.
    void ApplyCorners();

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
    int16 viewportReady_ = 0;
    std::unique_ptr<gdi::TQtWindow> gdiWindow_;
};

}  // namespace vek
