#include "views/fkxcdwin.h"

#include <QWidget>
#include <cmath>

#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxgraph.h"
#include "kxdraw/kxscreen.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXCDWIN";
constexpr uint32 kZoomTooSmall = 25667;
constexpr double kMinimumZoom = 3.0;
constexpr float32 kFitMargin = 0.05f;

FViewShell*& ShellSlot() {
    static FViewShell* shell = nullptr;
    return shell;
}
}  // namespace

FViewShell* SetViewShell(FViewShell* shell) { return std::exchange(ShellSlot(), shell); }
FViewShell* GetViewShell() { return ShellSlot(); }

FKXCADWindow::FKXCADWindow(TWindow* parent, double dx, double dy, double dz, double lens)
    : TWindow(parent, ""), direction_{dx, dy, dz}, lens_(lens) {}

FKXCADWindow::~FKXCADWindow() {
    if (screen_) {
        screen_->dc = nullptr;
        screen_->window = nullptr;
    }
}

QWidget* FKXCADWindow::CreateHandle(QWidget* parentWidget) {
    auto* widget = new QWidget(parentWidget);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setMinimumSize(160, 120);
    widget->setMouseTracking(true);
    gdiWindow_ = std::make_unique<gdi::TQtWindow>(widget);
    return widget;
}

KX_DATA_AREA* FKXCADWindow::GetDrawingArea() {
    return theZORKXData ? theZORKXData->GetDataArea() : nullptr;
}

gdi::TDC* FKXCADWindow::GetClientDC() { return gdiWindow_ ? gdiWindow_->GetDC() : nullptr; }

void FKXCADWindow::ReleaseClientDC(gdi::TDC* dc) {
    if (gdiWindow_ && dc) gdiWindow_->ReleaseDC(dc);
}

void FKXCADWindow::BuildDrawing(FKXPoint& lower, FKXPoint& upper) {
    if (theZORKXData) theZORKXData->BuildAll(lower, upper);
}

void FKXCADWindow::RefreshLayers() {
    if (!theZORKXData) return;
    theZORKXData->DefineLineTypes();
    theZORKXData->SetupLayers(displayState_, this, KX_ADD);
}

void FKXCADWindow::ResetViewport() {
    viewportReady_ = 0;
    screen_ = nullptr;
    viewport_ = nullptr;
}

void FKXCADWindow::SetupViewport() {
    KX_DATA_AREA* area = GetDrawingArea();
    if (!theZORKXData) {
        AssertionFailed("theZORKXData != NULL", kModule, __LINE__);
        return;
    }
    if (!area || !area->screen || !gdiWindow_) return;
    screen_ = area->screen;
    screen_->window = gdiWindow_.get();
    gdi::TDC* dc = GetClientDC();
    screen_->dc = dc;
    const KX_PNT_3D extMin{0, 0, 0}, extMax{640, 480, 500};
    const KX_PNT_2D limMin{0, 0}, limMax{640, 480};
    KX_SET_DWG_EXTENTS(screen_, &extMin, &extMax);
    KX_SET_DWG_LIMITS(screen_, &limMin, &limMax);
    KX_INIT_GRAPHICS(screen_, 0);
    // Solids are filled: a receiver is a black square.
    screen_->fillFlag = 1;
    // The window's viewport is the data area's own first record.
    viewportIndex_ = 0;
    viewport_ = area->vportSlots[0];
    if (!viewport_) {
        ShowKXCADError(this, 0, kModule, __LINE__);
        ReleaseClientDC(dc);
        screen_->dc = nullptr;
        return;
    }
    KX_SET_VPORT_BDRY(0, 0, 1, 1, viewport_);
    viewport_->centre = {320, 240};
    viewport_->height = 480;
    viewport_->aspect = 640.0 / 480.0;  // as the library's zoom keeps it
    viewport_->twist = 0;
    KX_SET_VPORT_VIEW(direction_.x, direction_.y, direction_.z, 320, 240, 0, lens_, viewport_);
    KX_SET_VPORT_STATUS(1, viewport_);
    KX_SET_VIEWPORT(screen_, viewportIndex_);
    KX_INIT_VPORT(screen_, viewportIndex_);
    KX_SET_UP_SCREEN(area);
    screen_->dc = nullptr;
    ReleaseClientDC(dc);
    viewportReady_ = 1;
    RefreshLayers();
}

void FKXCADWindow::ApplyCorners() {
    if (!viewportReady_ || !screen_ || !viewport_) return;
    gdi::TDC* dc = GetClientDC();
    screen_->dc = dc;
    KX_SET_SCREEN_METRICS(screen_);
    KX_RECT_2D rect;
    KX_SET_RECT_2D(lower_.x, lower_.y, upper_.x, upper_.y, &rect);
    KX_ZOOM_VPORT(screen_, viewportIndex_, &rect);
    // The eye moves over the new centre.
    KX_SET_VPORT_VIEW(viewport_->direction.x, viewport_->direction.y, viewport_->direction.z,
                      viewport_->centre.x, viewport_->centre.y, viewport_->target.z,
                      viewport_->lens, viewport_);
    KX_SET_VIEWPORT(screen_, viewportIndex_);
    KX_RESET_VPORT(screen_, viewportIndex_);
    if (theZORKXData && displayState_.AttitudeShown())
        theZORKXData->MoveAttitudeIndicator(viewport_->target);
    screen_->dc = nullptr;
    ReleaseClientDC(dc);
}

void FKXCADWindow::ZoomToBox(const FKXPoint& lower, const FKXPoint& upper) {
    if (!viewportReady_) return;
    if (std::fabs(lower.x - upper.x) < kMinimumZoom ||
        std::fabs(lower.y - upper.y) < kMinimumZoom) {
        const std::string* text = ApplicationModule().FindString(kZoomTooSmall);
        MessageBox(this, text ? *text : "", "Zoom Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    lower_ = lower;
    upper_ = upper;
    ApplyCorners();
}

bool FKXCADWindow::WorldToDevice(const KX_PNT_3D& point, int32& x, int32& y) {
    if (!viewportReady_ || !screen_ || !viewport_) return false;
    screen_->currentViewport = viewportIndex_;
    const KX_PNT_3D q = KX_WORLD_TO_VPORT(screen_, viewport_, point);
    x = KX_GET_VPORT_X(screen_, q.x);
    y = KX_GET_VPORT_Y(screen_, q.y);
    return true;
}

bool FKXCADWindow::DeviceToWorld(int32 x, int32 y, FKXPoint& world) {
    if (!viewportReady_ || !screen_) return false;
    screen_->currentViewport = viewportIndex_;
    double wx = 0, wy = 0;
    if (KX_GET_WORLD_PNT(screen_, x, y, &wx, &wy) != 0) return false;
    world.x = static_cast<float32>(wx);
    world.y = static_cast<float32>(wy);
    world.z = 0;
    return true;
}

void FKXCADWindow::Paint(gdi::TDC& dc, bool, const gdi::RECT& rect) {
    // White, whatever the library's background index says.
    const gdi::HGDIOBJ brush = dc.SelectObject(gdi::GetStockObject(gdi::WHITE_BRUSH));
    const gdi::HGDIOBJ pen = dc.SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc.SelectObject(brush);
    dc.SelectObject(pen);
    if (!viewportReady_ && theZORKXData) {
        SetupViewport();
        if (!viewportReady_) return;
        const FKXPoint keptLower = lower_, keptUpper = upper_;
        FKXPoint lower = lower_, upper = upper_;
        BuildDrawing(lower, upper);
        if (keepView_) {
            lower = keptLower;
            upper = keptUpper;
        } else {
            const float32 dx = (upper.x - lower.x) * kFitMargin;
            const float32 dy = (upper.y - lower.y) * kFitMargin;
            const float32 dz = (upper.z - lower.z) * kFitMargin;
            lower = {lower.number, lower.x - dx, lower.y - dy, lower.z - dz};
            upper = {upper.number, upper.x + dx, upper.y + dy, upper.z + dz};
        }
        keepView_ = 0;
        ZoomToBox(lower, upper);
    }
    KX_DATA_AREA* area = GetDrawingArea();
    if (!viewportReady_ || !area || !area->entities || !area->screen) return;
    TWaitCursor wait;
    SetKXPaintContext(area, &dc);
    area->screen->currentViewport = viewportIndex_;
    if (const int16 result = KX_DRAW_IT(area); result != 0)
        ShowKXCADError(this, result, kModule, __LINE__);
    DrawSelection();
    SetKXPaintContext(area, nullptr);
}

void FKXCADWindow::EvSize(uint32, const TSize&) {
    // The same world rectangle, fitted into the new client area.
    if (viewportReady_) ApplyCorners();
}

}  // namespace vek
