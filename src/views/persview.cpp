#include "views/persview.h"

#include <algorithm>
#include <cmath>

#include "kxcad/kxgeom3d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxgraph.h"
#include "nobject/fpoint.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"
#include "views/viewnames.h"

namespace vek {

namespace {
constexpr const char* kModule = "PERSVIEW";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineClickedPoint = 466;
constexpr int kLineZoomPoint = 584;
constexpr double kStep = 5.0;
constexpr double kLens = 100.0;
constexpr float32 kZoomPickTolerance = 20.0f;

// Above the bound by more than its tolerance, or below it.
bool Above(double v, double bound) { return v > bound + KX_TOL(bound); }
bool Below(double v, double bound) { return v < bound - KX_TOL(bound); }
}  // namespace

// ---- the angles ----------------------------------------------------------------------------

bool RotateViewAngles(FViewAngles& angles, int azimuthSteps, int polarSteps) {
    const double polar = angles.polar + polarSteps * kStep;
    if (Below(polar, 0.0) || Above(polar, 180.0)) return false;
    double azimuth = angles.azimuth + azimuthSteps * kStep;
    while (Above(azimuth, 360.0)) azimuth -= 360.0;
    while (Below(azimuth, 0.0)) azimuth += 360.0;
    angles.polar = polar;
    angles.azimuth = azimuth;
    return true;
}

FViewAngles AnglesOfDirection(const KX_PNT_3D& direction) {
    KX_SPHER_PNT s;
    KX_RECTTOSPHER(&direction, &s);
    return {KX_DEGREES(s.phi), KX_DEGREES(s.theta)};
}

bool DirectionFromAngles(const FViewAngles& angles, KX_PNT_3D& direction) {
    double polar = angles.polar;
    if (Above(polar, 180.0)) polar = 360.0 - polar;
    // The conversion refuses negative angles; the direction then stays, which is right for the
    // negative azimuths the viewport set-up stores (they describe the direction it has).
    if (polar < -1e-7 || angles.azimuth < -1e-7) return false;
    KX_SPHER_PNT s;
    KX_RECTTOSPHER(&direction, &s);
    s.phi = KX_RADIAN(polar);
    s.theta = KX_RADIAN(angles.azimuth);
    KX_PNT_3D out;
    if (KX_SPHERTORECT(&s, &out) != 0) return false;
    direction = out;
    return true;
}

// ---- the view ------------------------------------------------------------------------------

FPerspectiveView::FPerspectiveView(FZORDocument& document, TWindow* parent)
    : FObjectView(document, parent, 1.0, -1.0, 1.0, kLens) {
    AttachParasite(drawingData_);
    displayState_.SetAllObjectsShown(1);
    displayState_.SetAttitudeShown(1);
    availability_ = displayState_;
    RegisterCommands();
    RegisterMouseTools();
}

FPerspectiveView::FPerspectiveView(FZORDocument& document, TWindow* parent, double dx, double dy,
                                   double dz, double lens)
    : FObjectView(document, parent, dx, dy, dz, lens) {
    RegisterCommands();
    RegisterMouseTools();
}

FPerspectiveView::~FPerspectiveView() {
    DropDrawingData(drawingData_);
}

void FPerspectiveView::RegisterMouseTools() {
    // The bands end as a perspective needs; their presses and moves stay the window's.
    MouseTool(FMouseMode::ZoomRectangle).release = [this](uint32 keys, const TPoint& point) {
        ZoomRectangleRelease(keys, point);
    };
    MouseTool(FMouseMode::SelectionRectangle).release = [this](uint32 keys, const TPoint& point) {
        SelectionBandRelease(keys, point);
    };
}

bool FPerspectiveView::KeepsFlatBand(const TPoint& point) {
    if (buttonState_ != FButtonState::RubberBand || (point.x != press_.x && point.y != press_.y))
        return false;
    SetCursor(TCursorId::Arrow);
    return true;
}

void FPerspectiveView::ZoomRectangleRelease(uint32 keys, const TPoint& point) {
    if (buttonState_ != FButtonState::RubberBand)
        ZoomRelease(keys, point);
    else if (!KeepsFlatBand(point))
        ZoomToRectangle(point);
}

void FPerspectiveView::SelectionBandRelease(uint32 keys, const TPoint& point) {
    if (!KeepsFlatBand(point)) SelectionRelease(keys, point);
}

void FPerspectiveView::RegisterCommands() {
    const auto always = [](TCommandEnabler& ce) { ce.Enable(true); };
    const struct {
        uint32 id;
        void (FPerspectiveView::*rotate)();
    } rotations[] = {
        {kCmRotateClockwise, &FPerspectiveView::RotateClockwise},
        {kCmRotateCounterClockwise, &FPerspectiveView::RotateCounterClockwise},
        {kCmRotateUp, &FPerspectiveView::RotateUp},
        {kCmRotateDown, &FPerspectiveView::RotateDown},
    };
    for (const auto& r : rotations) {
        SetCommandHandler(r.id, [this, rotate = r.rotate] { (this->*rotate)(); });
        SetCommandEnabler(r.id, always);
    }
    for (const uint32 id : {kCmPanLeft, kCmPanRight, kCmPanUp, kCmPanDown}) {
        SetCommandHandler(id, [] {});
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(false); });
    }
}

const char* FPerspectiveView::StaticName() { return kPerspectiveViewName; }
const char* FPerspectiveView::GetViewName() { return kPerspectiveViewName; }

void FPerspectiveView::SetupViewport() {
    FKXCADWindow::SetupViewport();
    if (!viewport_ || !screen_) return;
    angles_ = AnglesOfDirection(viewport_->direction);
    // The eye looks at the middle of the drawing's height.
    if (theZORKXData)
        viewport_->target.z = (theZORKXData->GetMin().z + theZORKXData->GetMax().z) / 2.0;
    ResetViewportKeepingZoom();
}

void FPerspectiveView::Rotate(int azimuthSteps, int polarSteps) {
    if (!RotateViewAngles(angles_, azimuthSteps, polarSteps)) {
        Ui().Beep();
        return;
    }
    ApplyViewAngles(angles_.polar, angles_.azimuth);
    Invalidate();
}

void FPerspectiveView::ApplyViewAngles(double polar, double azimuth) {
    if (!viewportReady_ || !screen_ || !viewport_) return;
    KX_PNT_3D direction = viewport_->direction;
    DirectionFromAngles({polar, azimuth}, direction);
    // A viewport set up again (after a revert) keeps looking this way.
    direction_ = direction;
    KX_SET_VPORT_VIEW(direction.x, direction.y, direction.z, viewport_->target.x,
                      viewport_->target.y, viewport_->target.z, viewport_->lens, viewport_);
    // The turn keeps the zoom; later device-to-world conversions and picks use the new
    // projection.
    ResetViewportKeepingZoom();
}

void FPerspectiveView::SelectInRect(const FKXPoint& lower, const FKXPoint& upper) {
    FObjectView::SelectInRect(lower, upper);
}

bool FPerspectiveView::ClickAt(const FKXPoint& point, uint32 keys) {
    const bool result = FObjectView::ClickAt(point, keys);
    if (selection_.empty()) return result;
    FScreenEntity* first = selection_.front();
    if (first->FirstPointRef().IsEmpty()) return true;
    FPoint* p = nullptr;
    if (const int16 st = first->FirstPointRef().Get(p); st != PtOK) {
        ReportDBError(this, st, kModule, kLineClickedPoint);
        return result;
    }
    const KX_PNT_3D at = ToKX(*p);
    p->Release();
    // The next zoom (Page Up, Page Down) centres on the selected object.
    CenterOn({0, static_cast<float32>(at.x), static_cast<float32>(at.y), 0});
    if (theZORKXData && displayState_.AttitudeShown()) theZORKXData->MoveAttitudeIndicator(at);
    return true;
}

void FPerspectiveView::ZoomToRectangle(const TPoint& point) {
    SetCursor(TCursorId::Arrow);
    FScreenEntity* found = nullptr;
    if (theZORKXData) {
        const FKXPoint centre{0, static_cast<float32>((press_.x + point.x) / 2),
                              static_cast<float32>((press_.y + point.y) / 2), 0};
        found =
            theZORKXData->FindNearestEntity(this, centre, displayState_, kZoomPickTolerance, 0, -1);
    }
    FKXPoint a, b;
    if (!DeviceToWorld(press_.x, press_.y, a) || !DeviceToWorld(point.x, point.y, b)) {
        EndMouse();
        Invalidate();
        return;
    }
    FKXPoint lower{0, std::min(a.x, b.x), std::min(a.y, b.y), 0};
    FKXPoint upper{0, std::max(a.x, b.x), std::max(a.y, b.y), 0};
    if (found && !found->FirstPointRef().IsEmpty()) {
        FPoint* p = nullptr;
        if (const int16 st = found->FirstPointRef().Get(p); st != PtOK) {
            ReportDBError(this, st, kModule, kLineZoomPoint);
            EndMouse();
            Invalidate();
            return;
        }
        const FKXPoint at{0, p->x_.Value(), p->y_.Value(), 0};
        p->Release();
        // The dragged size, centred on the object under the rectangle.
        lower_ = lower;
        upper_ = upper;
        CenterOn(at);
        lower = lower_;
        upper = upper_;
    }
    ZoomToBox(lower, upper);
    EndMouse();
    Invalidate();
}

const FViewKeys& FPerspectiveView::Keys() {
    static const FViewKeys keys = {
        // Page Up and Down zoom through the window's own edges, not this view's empty slot.
        {VK_PRIOR, 0, kKeyZoomIn, [](FKXCADWindow& w) { w.FKXCADWindow::MoveByFactors(1, 1, -1, -1); }},
        {VK_NEXT, 0, kKeyZoomOut,
         [](FKXCADWindow& w) { w.FKXCADWindow::MoveByFactors(-1, -1, 1, 1); }},
        {VK_LEFT, MK_CONTROL, kKeyTurnClockwise,
         [](FKXCADWindow& w) { static_cast<FPerspectiveView&>(w).RotateClockwise(); }},
        {VK_RIGHT, MK_CONTROL, kKeyTurnCounterClockwise,
         [](FKXCADWindow& w) { static_cast<FPerspectiveView&>(w).RotateCounterClockwise(); }},
        {VK_UP, MK_CONTROL, kKeyRotateUp,
         [](FKXCADWindow& w) { static_cast<FPerspectiveView&>(w).RotateUp(); }},
        {VK_DOWN, MK_CONTROL, kKeyRotateDown,
         [](FKXCADWindow& w) { static_cast<FPerspectiveView&>(w).RotateDown(); }},
    };
    return keys;
}

void FPerspectiveView::EvKeyDown(uint32 key, uint32 repeat, uint32 keys) {
    // With Ctrl held only the rotations count; Shift does not matter.
    if (RunViewKey(Keys(), *this, key, keys & ~MK_SHIFT) || (keys & MK_CONTROL)) return;
    FObjectView::EvKeyDown(key, repeat, keys);
}

bool FPerspectiveView::VnRevert(bool) {
    SetDirty(0, 1);
    selection_.clear();
    KeepView();
    AttachParasite(drawingData_);
    Invalidate();
    return true;
}

bool FPerspectiveView::VnCheckObject() {
    // The run's drawing data goes next; nothing may draw the old one meanwhile.
    DropDrawingData(drawingData_);
    return true;
}

}  // namespace vek
