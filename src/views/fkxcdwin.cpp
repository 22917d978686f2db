#include "views/fkxcdwin.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxdrwent.h"
#include "kxdraw/kxgraph.h"
#include "kxdraw/kxscreen.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/gdi/qtdc.h"
#include "platform/owl/application.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr const char* kModule = "FKXCDWIN";
constexpr uint32 kZoomTooSmall = 25667;
constexpr double kMinimumZoom = 3.0;
constexpr float32 kFitMargin = 0.05f;
constexpr double kZoomOutMargin = 0.25;

FViewShell*& ShellSlot() {
    static FViewShell* shell = nullptr;
    return shell;
}
}  // namespace

FViewShell* SetViewShell(FViewShell* shell) { return std::exchange(ShellSlot(), shell); }
FViewShell* GetViewShell() { return ShellSlot(); }

FKXCADWindow::FKXCADWindow(TWindow* parent, double dx, double dy, double dz, double lens)
    : TWindow(parent, ""), direction_{dx, dy, dz}, lens_(lens) {
    SetupMouseTools();
}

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
    // Keys (Esc during object entry, the arrows) reach the view once it is clicked.
    widget->setFocusPolicy(Qt::StrongFocus);
    gdiWindow_ = std::make_unique<gdi::TQtWindow>(widget);
    return widget;
}

KX_DATA_AREA* FKXCADWindow::GetDrawingArea() {
    return theZORKXData ? theZORKXData->GetDataArea() : nullptr;
}

void FKXCADWindow::EnsureBuffer() {
    QWidget* w = GetHandle();
    if (!w || bufferPainter_) return;
    const QSize size(std::max(1, w->width()), std::max(1, w->height()));
    if (buffer_.size() == size) return;
    buffer_ = QImage(size, QImage::Format_RGB32);
    buffer_.fill(Qt::white);
    bufferStale_ = true;
}

QPainter* FKXCADWindow::BufferPainter() {
    EnsureBuffer();
    if (buffer_.isNull()) return nullptr;
    if (!bufferPainter_) bufferPainter_ = std::make_unique<QPainter>(&buffer_);
    return bufferPainter_.get();
}

void FKXCADWindow::EndBufferPainter() {
    if (painting_ || !clientDCs_.empty() || !bufferPainter_) return;
    bufferPainter_.reset();
    // What was drawn reaches the screen without drawing the picture again.
    if (QWidget* w = GetHandle()) w->update();
}

// Every client context draws into the back buffer through one painter; the last one
// returned ends it.
gdi::TDC* FKXCADWindow::GetClientDC() {
    QPainter* painter = BufferPainter();
    if (!painter) return gdiWindow_ ? gdiWindow_->GetDC() : nullptr;
    clientDCs_.push_back(std::make_unique<gdi::TQtPainterDC>(painter, true));
    return clientDCs_.back().get();
}

void FKXCADWindow::ReleaseClientDC(gdi::TDC* dc) {
    if (!dc) return;
    const auto it = std::find_if(clientDCs_.begin(), clientDCs_.end(),
                                 [dc](const auto& own) { return own.get() == dc; });
    if (it == clientDCs_.end()) {
        if (gdiWindow_) gdiWindow_->ReleaseDC(dc);
        return;
    }
    clientDCs_.erase(it);
    EndBufferPainter();
}

void FKXCADWindow::Invalidate() {
    bufferStale_ = true;
    TWindow::Invalidate();
}

void FKXCADWindow::RepaintArea(const gdi::RECT& rect) {
    QWidget* w = GetHandle();
    if (!w || !viewportReady_) return;
    // A stale buffer is drawn whole at the next paint, with the selection of that time.
    if (bufferStale_) {
        w->update();
        return;
    }
    QPainter* painter = BufferPainter();
    if (!painter) return;
    const QRect area = QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1))
                           .intersected(buffer_.rect());
    if (area.isEmpty()) {
        EndBufferPainter();
        return;
    }
    const bool wasPainting = std::exchange(painting_, true);
    painter->save();
    painter->setClipRect(area);
    {
        gdi::TQtPainterDC dc(painter, true);
        Paint(dc, true, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
    painter->restore();
    painting_ = wasPainting;
    EndBufferPainter();
    w->update(area);
}

bool FKXCADWindow::DragPan(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseMove)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const int32 x = static_cast<int32>(e->position().x()),
                y = static_cast<int32>(e->position().y());
    if (type == QEvent::MouseButtonPress) {
        if (e->button() != Qt::MiddleButton) return false;
        // A drag of the left button (a band, a pan, a click pending) keeps the mouse.
        if (mouseMode_ != FMouseMode::Idle || buttonState_ != FButtonState::Up) return true;
        dragPanning_ = DeviceToWorld(x, y, grabbed_);
        if (dragPanning_) SetPanCursor();
        return true;
    }
    if (!dragPanning_) return type == QEvent::MouseButtonRelease && e->button() == Qt::MiddleButton;
    if (type == QEvent::MouseButtonRelease && e->button() != Qt::MiddleButton) return false;
    FKXPoint under;
    if (DeviceToWorld(x, y, under)) {
        PanBy(grabbed_, under);
        Invalidate();
    }
    if (type == QEvent::MouseButtonRelease || !(e->buttons() & Qt::MiddleButton)) {
        dragPanning_ = false;
        SetCursor(TCursorId::Arrow);
    }
    return true;
}

bool FKXCADWindow::EvEvent(QEvent* event) {
    if (DragPan(event)) return true;
    if (event->type() == QEvent::Wheel) {
        // Taken here: the area around the views does not scroll under a zoom.
        TWindow::EvEvent(event);
        event->accept();
        return true;
    }
    if (event->type() != QEvent::Paint || !GetHandle()) return TWindow::EvEvent(event);
    if (!bufferPainter_) {
        EnsureBuffer();
        if (bufferStale_ && !buffer_.isNull()) {
            painting_ = true;
            {
                gdi::TQtPainterDC dc(BufferPainter(), true);
                Paint(dc, true, {0, 0, buffer_.width(), buffer_.height()});
            }
            // Drawn after whatever view change the paint made (the first one fits the drawing).
            bufferStale_ = false;
            painting_ = false;
            EndBufferPainter();
        }
    }
    QPainter screen(GetHandle());
    screen.drawImage(0, 0, buffer_);
    return true;
}

void FKXCADWindow::BuildDrawing(FKXPoint& lower, FKXPoint& upper) {
    if (theZORKXData) theZORKXData->BuildAll(lower, upper);
}

void FKXCADWindow::RefreshLayers() {
    if (!theZORKXData) return;
    theZORKXData->DefineLineTypes();
    theZORKXData->SetupLayers(displayState_, this, KX_ADD);
}

void FKXCADWindow::RemoveSelectionMark(FScreenEntity* entity) {
    selection_.erase(std::remove(selection_.begin(), selection_.end(), entity), selection_.end());
}

void FKXCADWindow::ResetViewport() {
    if (viewport_) keptTwist_ = viewport_->twist;
    selection_.clear();
    viewportReady_ = 0;
    screen_ = nullptr;
    viewport_ = nullptr;
    NoteMappingChange();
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
    NoteMappingChange();
    RefreshLayers();
}

void FKXCADWindow::ApplyCorners(bool retarget) {
    if (!viewportReady_ || !screen_ || !viewport_) return;
    // The buffer no longer shows the view; the next paint draws it afresh.
    bufferStale_ = true;
    gdi::TDC* dc = GetClientDC();
    screen_->dc = dc;
    KX_SET_SCREEN_METRICS(screen_);
    KX_RECT_2D rect;
    KX_SET_RECT_2D(lower_.x, lower_.y, upper_.x, upper_.y, &rect);
    KX_ZOOM_VPORT(screen_, viewportIndex_, &rect);
    // The eye moves over the new centre.
    if (retarget)
        KX_SET_VPORT_VIEW(viewport_->direction.x, viewport_->direction.y, viewport_->direction.z,
                          viewport_->centre.x, viewport_->centre.y, viewport_->target.z,
                          viewport_->lens, viewport_);
    KX_SET_VIEWPORT(screen_, viewportIndex_);
    KX_RESET_VPORT(screen_, viewportIndex_);
    if (theZORKXData && displayState_.AttitudeShown())
        theZORKXData->MoveAttitudeIndicator(viewport_->target);
    screen_->dc = nullptr;
    ReleaseClientDC(dc);
    NoteMappingChange();
}

namespace {
// A size below the minimum zoom opened to it around its centre.
void OpenTo(float32 size, float32& low, float32& high) {
    if (high - low >= size) return;
    const float32 centre = (low + high) / 2;
    low = centre - size / 2;
    high = centre + size / 2;
}
}  // namespace

void FKXCADWindow::FitExtents(FKXPoint& lower, FKXPoint& upper) {
    const float32 dx = std::fabs(upper.x - lower.x) * kFitMargin;
    const float32 dy = std::fabs(upper.y - lower.y) * kFitMargin;
    const float32 dz = std::fabs(upper.z - lower.z) * kFitMargin;
    lower = {lower.number, lower.x - dx, lower.y - dy, lower.z - dz};
    upper = {upper.number, upper.x + dx, upper.y + dy, upper.z + dz};
    if (upper.x - lower.x < kMinimumFit && upper.y - lower.y < kMinimumFit) {
        OpenTo(kMinimumFit, lower.x, upper.x);
        OpenTo(kMinimumFit, lower.y, upper.y);
    }
    OpenTo(static_cast<float32>(kMinimumZoom), lower.x, upper.x);
    OpenTo(static_cast<float32>(kMinimumZoom), lower.y, upper.y);
}

void FKXCADWindow::ZoomToBox(const FKXPoint& lower, const FKXPoint& upper) {
    if (!viewportReady_ || RefuseTinyBox(lower, upper)) return;
    lower_ = lower;
    upper_ = upper;
    ApplyCorners();
}

FKXCADWindow::TMapping FKXCADWindow::CurrentMapping() const {
    TMapping m;
    if (!screen_ || !viewport_) return m;
    const KX_VPORT_STATE& st = viewport_->state;
    m.matrix = st.viewMatrix;
    m.target = st.target;
    m.scale = st.scale, m.xOffset = st.xOffset, m.yOffset = st.yOffset;
    m.verticalFactor = screen_->verticalFactor;
    m.left = st.left, m.top = st.top, m.bottom = st.bottom;
    m.inBlock = screen_->inBlock;
    m.viewport = viewport_;
    return m;
}

bool FKXCADWindow::TMapping::SameAs(const TMapping& o) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(matrix.m[i][j] == o.matrix.m[i][j])) return false;
    return target.x == o.target.x && target.y == o.target.y && target.z == o.target.z &&
           scale == o.scale && xOffset == o.xOffset && yOffset == o.yOffset &&
           verticalFactor == o.verticalFactor && left == o.left && top == o.top &&
           bottom == o.bottom && inBlock == o.inBlock && viewport == o.viewport;
}

void FKXCADWindow::NoteMappingChange() {
    mapping_ = CurrentMapping();
    mapping_.invertible =
        mapping_.viewport && KX_GETINVERSEMATRIX3D(&mapping_.matrix, &mapping_.inverse) == 0;
    // 0 means "keep nothing".
    if (++mappingStamp_ == 0) mappingStamp_ = 1;
}

void FKXCADWindow::CheckMappingStamp() {
    if (!CurrentMapping().SameAs(mapping_)) NoteMappingChange();
}

bool FKXCADWindow::WorldToDevice(const KX_PNT_3D& point, int32& x, int32& y) {
    if (!viewportReady_ || !screen_ || !viewport_) return false;
    screen_->currentViewport = viewportIndex_;
    const KX_PNT_3D q = KX_WORLD_TO_VPORT(screen_, viewport_, point);
    x = KX_GET_VPORT_X(screen_, q.x);
    y = KX_GET_VPORT_Y(screen_, q.y);
    return true;
}

// WorldToDevice backwards: device to viewport coordinates (the vertical factor and the flip
// within the device viewport undone), the offsets and scale taken off, the projection undone
// at the view's depth (the eye distance, where the target lies), and the eye coordinates
// turned back into the world by the inverse view matrix, twist and tilt included.
bool FKXCADWindow::DeviceToView(double x, double y, KX_PNT_3D& world, bool relative) {
    if (!viewportReady_ || !screen_ || !viewport_) return false;
    // The print code and the views' own turns change the viewport behind the window's back.
    CheckMappingStamp();
    const TMapping& m = mapping_;
    if (!m.invertible || !(m.scale != 0)) return false;
    const double factor = m.verticalFactor;
    if (factor != 1.0 && factor != 0.0) y /= factor;
    const double vx = x - m.left;
    const double vy = static_cast<double>(m.top) + m.bottom - y;
    const double depth = m.matrix.m[3][2];
    const KX_PNT_3D eye{(vx - m.xOffset) / m.scale * depth, (vy - m.yOffset) / m.scale * depth,
                        depth};
    KX_TRANSFORMPNT3D(&m.inverse, &eye, &world);
    if (!relative) {
        world.x += m.target.x;
        world.y += m.target.y;
        world.z += m.target.z;
    }
    return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

bool FKXCADWindow::DeviceToWorld(int32 x, int32 y, FKXPoint& world) {
    KX_PNT_3D w;
    if (!DeviceToView(x, y, w)) return false;
    world.x = static_cast<float32>(w.x);
    world.y = static_cast<float32>(w.y);
    world.z = 0;
    return true;
}

bool FKXCADWindow::DeviceRectToWorldBox(const TPoint& a, const TPoint& b, FKXPoint& lower,
                                        FKXPoint& upper) {
    KX_PNT_3D p, q, across, down;
    if (!DeviceToView(a.x, a.y, p) || !DeviceToView(b.x, b.y, q) ||
        !DeviceToView(b.x, a.y, across) || !DeviceToView(a.x, b.y, down))
        return false;
    const double cx = (p.x + q.x) / 2, cy = (p.y + q.y) / 2;
    const double hw = std::hypot(across.x - p.x, across.y - p.y) / 2;
    const double hh = std::hypot(down.x - p.x, down.y - p.y) / 2;
    lower = {0, static_cast<float32>(cx - hw), static_cast<float32>(cy - hh), 0};
    upper = {0, static_cast<float32>(cx + hw), static_cast<float32>(cy + hh), 0};
    return true;
}

void FKXCADWindow::Paint(gdi::TDC& dc, bool, const gdi::RECT& rect) {
    // White, whatever the library's background index says. Without a pen a rectangle's fill
    // stops a pixel short of its right and bottom edges: the box reaches one further, or the
    // last column and row would keep what an earlier picture drew there.
    const auto whiten = [&dc, &rect] {
        const gdi::HGDIOBJ brush = dc.SelectObject(gdi::GetStockObject(gdi::WHITE_BRUSH));
        const gdi::HGDIOBJ pen = dc.SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
        dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        dc.SelectObject(brush);
        dc.SelectObject(pen);
    };
    whiten();
    if (!viewportReady_ && theZORKXData) {
        SetupViewport();
        if (!viewportReady_) return;
        const FKXPoint keptLower = lower_, keptUpper = upper_;
        FKXPoint lower = lower_, upper = upper_;
        BuildDrawing(lower, upper);
        if (keepView_) {
            lower = keptLower;
            upper = keptUpper;
            // Turned first, as it was when its corners were last set.
            if (viewport_) {
                viewport_->twist = keptTwist_;
                KX_SET_VPORT_VIEW(viewport_->direction.x, viewport_->direction.y,
                                  viewport_->direction.z, viewport_->centre.x, viewport_->centre.y,
                                  viewport_->target.z, viewport_->lens, viewport_);
            }
        } else {
            FitExtents(lower, upper);
        }
        keepView_ = 0;
        ZoomToBox(lower, upper);
        // Setting the viewport up cleared it in the library's background colour.
        whiten();
    }
    KX_DATA_AREA* area = GetDrawingArea();
    if (!viewportReady_ || !area || !area->entities || !area->screen) return;
    TWaitCursor wait;
    SetKXPaintContext(area, &dc);
    area->screen->currentViewport = viewportIndex_;
    DrawEntitiesInView(area, rect);
    DrawSelection();
    SetKXPaintContext(area, nullptr);
}

namespace {

// World boxes of what an entity draws, for the few kinds that draw only through their own
// points; false for anything else (it is always drawn).
struct TEntityBox {
    double x0, y0, z0, x1, y1, z1;
    void Add(const KX_PNT_3D& p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
};

// Asks for every cache line of the block at the address; the address is not read through,
// so it may be stale.
void PrefetchBlock(const void* address, std::size_t bytes) {
    if (address == nullptr) return;
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    constexpr std::uintptr_t kLine = 64;
    for (std::uintptr_t line = start & ~(kLine - 1); line < start + bytes; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

bool IsBoxedKind(int16 type) {
    switch (type) {
        case KX_POINT:
        case KX_LINE:
        case KX_3DLINE:
        case KX_SOLID:
        case KX_TRACE:
        case KX_3DFACE:
        case KX_TEXT:
            return true;
        default:
            return false;
    }
}

// The kinds whose routines make the entity's own layer and colour current before drawing
// (and the linetype, where they draw dashed): what was left out before them changes
// nothing.
bool SetsItsOwnState(int16 type) {
    switch (type) {
        case KX_POINT:
        case KX_LINE:
        case KX_3DLINE:
        case KX_CIRCLE:
        case KX_ARC:
        case KX_SOLID:
        case KX_TRACE:
        case KX_3DFACE:
        case KX_TEXT:
        case KX_SHAPE:
        case KX_POLYLINE:
        case KX_INSERT:
            return true;
        default:
            return false;
    }
}

// Any other kind draws with what the entities before it left current: the layer and colour
// of the last entity left out that would have drawn, and the linetype of the last such line
// or text.
void TakeStateOf(KX_SCRN_GLB* screen, const std::vector<std::pair<int16, KX_ENTITY*>>& leftOut) {
    bool colour = false, linetype = false;
    for (auto it = leftOut.rbegin(); it != leftOut.rend() && !(colour && linetype); ++it) {
        KX_ENTITY* e = it->second;
        if (!KX_LAYER_THAWED(screen, e)) continue;
        const bool dashes = it->first == KX_LINE || it->first == KX_3DLINE || it->first == KX_TEXT;
        if (!colour) {
            KX_SET_CURRENT_LAYER(screen, e->layer);
            KX_SET_CURRENT_COLOR(screen, e->colour);
            colour = true;
            if (dashes) {
                KX_SET_CURRENT_LINESTYLE(screen, e->linetype);
                linetype = true;
            }
        } else if (dashes) {
            // An earlier line's linetype under a later solid's layer and colour.
            const int16 layer = screen->currentLayer;
            KX_SET_CURRENT_LAYER(screen, e->layer);
            KX_SET_CURRENT_LINESTYLE(screen, e->linetype);
            screen->currentLayer = layer;
            linetype = true;
        }
    }
}

bool EntityBox(int16 type, const KX_ENTITY& e, TEntityBox& box) {
    // An extruded entity is drawn through its own coordinate system, a thick one may grow
    // walls: neither is boxed.
    if (!e.data || e.thickness != 0 || kxdetail::HasExtrusion(e.extrusion)) return false;
    auto start = [&box](const KX_PNT_3D& p) { box = {p.x, p.y, p.z, p.x, p.y, p.z}; };
    switch (type) {
        case KX_POINT:
            start(static_cast<const KX_PNT_ENT*>(e.data)->point);
            break;
        case KX_LINE:
        case KX_3DLINE: {
            const auto* d = static_cast<const KX_LINE_ENT*>(e.data);
            start(d->start);
            box.Add(d->end);
            break;
        }
        case KX_SOLID:
        case KX_TRACE:
        case KX_3DFACE: {
            // A face's record begins as a solid's does.
            const auto* d = static_cast<const KX_SOLID_ENT*>(e.data);
            start(d->corner[0]);
            for (int i = 1; i < 4; ++i) box.Add(d->corner[i]);
            break;
        }
        case KX_TEXT: {
            // The letters start at the insertion point; a square around it as wide as two
            // heights per letter holds them whatever the turn, mirroring or width, and a slant
            // up to 60 degrees at most triples that.
            const auto* d = static_cast<const KX_TEXT_ENT*>(e.data);
            if (!(std::fabs(d->obliquing) <= 60)) return false;
            const std::size_t length = d->text ? std::strlen(d->text) : 0;
            const double r = 3 * 2 * std::fabs(d->height) * static_cast<double>(length + 2) *
                             std::max(1.0, std::fabs(d->widthFactor));
            const KX_PNT_3D& p = d->insertion;
            box = {p.x - r, p.y - r, p.z, p.x + r, p.y + r, p.z};
            break;
        }
        default:
            return false;
    }
    return std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) &&
           std::isfinite(box.y1) && std::isfinite(box.z0) && std::isfinite(box.z1);
}

}  // namespace

// The world window of the painted rectangle: its corners taken back through the view once,
// so that each entity is tested by its world box. Only a view straight down (turned or not)
// maps the depth to a plain magnification about the target; any other leaves culling off.
bool FKXCADWindow::MakeWorldWindow(const gdi::RECT& rect, TWorldWindow& w) {
    if (!viewportReady_ || !screen_ || !viewport_ || screen_->inBlock ||
        screen_->verticalFactor != 1.0)
        return false;
    // Entities are drawn into every viewport the screen draws: only this window's own.
    KX_DATA_AREA* area = screen_->dataArea;
    if (!area) return false;
    for (int16 i = 0; i < area->vportCount && i < KX_MAX_VPORTS; ++i)
        if (i != viewportIndex_ && kxdetail::ViewportDrawn(screen_, i)) return false;
    const KX_VPORT_STATE& st = viewport_->state;
    const auto& m = st.viewMatrix.m;
    constexpr double kFlat = 1e-9;
    if (std::fabs(m[0][2]) > kFlat || std::fabs(m[1][2]) > kFlat || std::fabs(m[2][0]) > kFlat ||
        std::fabs(m[2][1]) > kFlat || std::fabs(m[3][0]) > kFlat || std::fabs(m[3][1]) > kFlat)
        return false;
    const double depth = m[3][2];
    if (!(std::fabs(depth) > 0) || !(st.scale > 0)) return false;
    // Pens, point handles and the rounding to whole pixels reach a few pixels past the
    // points; the margin keeps their edges.
    constexpr double kMargin = 8;
    const double xs[2] = {rect.left - kMargin, rect.right + kMargin};
    const double ys[2] = {rect.top - kMargin, rect.bottom + kMargin};
    bool first = true;
    for (const double x : xs)
        for (const double y : ys) {
            // The world at the target's depth, relative to the target.
            KX_PNT_3D r;
            if (!DeviceToView(x, y, r, true)) return false;
            if (first) {
                w.x0 = w.x1 = r.x, w.y0 = w.y1 = r.y;
                first = false;
            } else {
                w.x0 = std::min(w.x0, r.x), w.x1 = std::max(w.x1, r.x);
                w.y0 = std::min(w.y0, r.y), w.y1 = std::max(w.y1, r.y);
            }
        }
    w.target = st.target;
    // A point dz above the target's depth is magnified by 1 + depthFactor * dz.
    w.depthFactor = m[2][2] / depth;
    return std::isfinite(w.x0) && std::isfinite(w.x1) && std::isfinite(w.y0) &&
           std::isfinite(w.y1) && std::isfinite(w.depthFactor);
}

bool FKXCADWindow::LiesOutside(int16 type, const KX_ENTITY& e, const TWorldWindow& w) {
    TEntityBox b;
    if (!EntityBox(type, e, b)) return false;
    // The entity's depths give the range of magnifications its points are drawn with; the
    // window, seen at each, still lies within the box of its two extremes.
    const double s0 = 1 + w.depthFactor * (b.z0 - w.target.z);
    const double s1 = 1 + w.depthFactor * (b.z1 - w.target.z);
    const double lo = std::min(s0, s1), hi = std::max(s0, s1);
    if (!(lo > 0.5) || !(hi < 2)) return false;
    // A little more, for the rounding of the two mappings.
    constexpr double kSlack = 1e-6;
    const double wx0 = std::min(lo * w.x0, hi * w.x0), wx1 = std::max(lo * w.x1, hi * w.x1);
    const double wy0 = std::min(lo * w.y0, hi * w.y0), wy1 = std::max(lo * w.y1, hi * w.y1);
    const double sx = kSlack * (wx1 - wx0 + std::fabs(wx0) + std::fabs(wx1));
    const double sy = kSlack * (wy1 - wy0 + std::fabs(wy0) + std::fabs(wy1));
    const double ex0 = b.x0 - w.target.x, ex1 = b.x1 - w.target.x;
    const double ey0 = b.y0 - w.target.y, ey1 = b.y1 - w.target.y;
    return ex1 < wx0 - sx || ex0 > wx1 + sx || ey1 < wy0 - sy || ey0 > wy1 + sy;
}

void FKXCADWindow::DrawEntitiesInView(KX_DATA_AREA* area, const gdi::RECT& rect) {
    skipped_ = 0;
    TWorldWindow window;
    if (!skipOutside_ || !MakeWorldWindow(rect, window)) {
        if (const int16 result = KX_DRAW_IT(area); result != 0)
            ShowKXCADError(this, result, kModule, __LINE__);
        return;
    }
    // The library's own walk, leaving out what cannot reach the painted rectangle.
    LL_LIST_HDR* list = area->entities;
    area->screen->expandedEntities = 0;
    int32 n = LL_GET_LIST_COUNT(list);
    KX_SCRN_GLB* screen = area->screen;
    // The entities left out since the last one drawn.
    std::vector<std::pair<int16, KX_ENTITY*>> leftOut;
    // A paint of many small entities waits on memory more than it computes: the list items,
    // the entities and their points lie far apart. The walk of the last paint says where they
    // were, so they are fetched some entities ahead of the drawing.
    constexpr std::size_t kAhead = 8;
    std::size_t index = 0;
    for (LL_LIST_ITEM* it = list->head; it != nullptr && n > 0; it = it->next, --n, ++index) {
        if (index + kAhead < walkHints_.size()) {
            const TWalkHint& ahead = walkHints_[index + kAhead];
            PrefetchBlock(ahead.item, sizeof(LL_LIST_ITEM));
            PrefetchBlock(ahead.entity, sizeof(KX_ENTITY));
            PrefetchBlock(ahead.points, sizeof(KX_SOLID_ENT));
        }
        auto* e = static_cast<KX_ENTITY*>(it->data);
        const TWalkHint here{it, e, e ? e->data : nullptr};
        if (index < walkHints_.size())
            walkHints_[index] = here;
        else
            walkHints_.push_back(here);
        const int16 type = it->dataType;
        if (e && IsBoxedKind(type)) {
            // These kinds draw nothing on a frozen layer and leave the state as it was (a
            // text resets its transform at its start even then), wherever they lie: their
            // points are not looked at.
            if (!KX_LAYER_THAWED(screen, e)) {
                if (type == KX_TEXT) screen->textTransformOn = 0;
                ++skipped_;
                continue;
            }
            if (LiesOutside(type, *e, window)) {
                if (type == KX_TEXT) screen->textTransformOn = 0;
                leftOut.emplace_back(type, e);
                ++skipped_;
                continue;
            }
        }
        if (!leftOut.empty()) {
            if (!SetsItsOwnState(type)) TakeStateOf(screen, leftOut);
            leftOut.clear();
        }
        kxdetail::DrawByType(screen, area, type, e);
    }
    if (index < walkHints_.size()) walkHints_.resize(index);
}

void FKXCADWindow::EvSize(uint32, const TSize&) {
    // The same world rectangle, fitted into the new client area.
    bufferStale_ = true;
    if (viewportReady_) ApplyCorners();
}

void FKXCADWindow::PanBy(const FKXPoint& from, const FKXPoint& to) {
    if (!viewportReady_) return;
    const float32 dx = to.x - from.x, dy = to.y - from.y;
    lower_.x -= dx;
    lower_.y -= dy;
    upper_.x -= dx;
    upper_.y -= dy;
    ApplyCorners();
}

void FKXCADWindow::ZoomOut() {
    EndMouse();
    SetCursor(TCursorId::Arrow);
    if (!viewportReady_) return;
    const double dx = (upper_.x - lower_.x) * kZoomOutMargin;
    const double dy = (upper_.y - lower_.y) * kZoomOutMargin;
    const double dz = (upper_.z - lower_.z) * kZoomOutMargin;
    lower_ = {lower_.number, static_cast<float32>(lower_.x - dx),
              static_cast<float32>(lower_.y - dy), static_cast<float32>(lower_.z - dz)};
    upper_ = {upper_.number, static_cast<float32>(upper_.x + dx),
              static_cast<float32>(upper_.y + dy), static_cast<float32>(upper_.z + dz)};
    ApplyCorners();
    Invalidate();
}

bool FKXCADWindow::RefuseTinyBox(const FKXPoint& lower, const FKXPoint& upper) {
    if (std::fabs(upper.x - lower.x) < kMinimumZoom ||
        std::fabs(upper.y - lower.y) < kMinimumZoom) {
        MessageBox(this, ApplicationText(kZoomTooSmall), "Zoom Error", MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    return false;
}

void FKXCADWindow::ChangeCornersChecked(const FKXPoint& lower, const FKXPoint& upper) {
    if (RefuseTinyBox(lower, upper)) return;
    lower_ = lower;
    upper_ = upper;
    ApplyCorners(false);
    Invalidate();
}

void FKXCADWindow::MoveByFactors(double a, double b, double c, double d) {
    if (!viewportReady_) return;
    const double ux = (upper_.x - lower_.x) / 5.0, uy = (upper_.y - lower_.y) / 5.0;
    const FKXPoint lower{lower_.number, static_cast<float32>(lower_.x + a * ux),
                         static_cast<float32>(lower_.y + b * uy), 0};
    const FKXPoint upper{upper_.number, static_cast<float32>(upper_.x + c * ux),
                         static_cast<float32>(upper_.y + d * uy), 0};
    ChangeCornersChecked(lower, upper);
}

void FKXCADWindow::ZoomByFactor(double f) {
    if (!viewportReady_) return;
    const double s = f > 0 ? f / 2.0 : f / (1.0 - f) / 2.0;
    const double dx = (upper_.x - lower_.x) * s, dy = (upper_.y - lower_.y) * s;
    const FKXPoint lower{lower_.number, static_cast<float32>(lower_.x - dx),
                         static_cast<float32>(lower_.y - dy), 0};
    const FKXPoint upper{upper_.number, static_cast<float32>(upper_.x + dx),
                         static_cast<float32>(upper_.y + dy), 0};
    ChangeCornersChecked(lower, upper);
}

void FKXCADWindow::ZoomAbout(const TPoint& device, double factor) {
    FKXPoint before;
    if (!viewportReady_ || !(factor > 0) || !DeviceToWorld(device.x, device.y, before)) return;
    const double cx = (lower_.x + upper_.x) / 2.0, cy = (lower_.y + upper_.y) / 2.0;
    const double hw = (upper_.x - lower_.x) / 2.0 * factor,
                 hh = (upper_.y - lower_.y) / 2.0 * factor;
    if (2 * std::fabs(hw) < kMinimumZoom || 2 * std::fabs(hh) < kMinimumZoom) return;
    const FKXPoint keptLower = lower_, keptUpper = upper_;
    lower_ = {lower_.number, static_cast<float32>(cx - hw), static_cast<float32>(cy - hh), 0};
    upper_ = {upper_.number, static_cast<float32>(cx + hw), static_cast<float32>(cy + hh), 0};
    ApplyCorners();
    // Zoomed about the centre; the drawing then moves back under the pointer, however the view
    // is turned or tilted.
    FKXPoint after;
    if (!DeviceToWorld(device.x, device.y, after)) {
        lower_ = keptLower;
        upper_ = keptUpper;
        ApplyCorners();
        return;
    }
    const float32 dx = before.x - after.x, dy = before.y - after.y;
    lower_.x += dx;
    lower_.y += dy;
    upper_.x += dx;
    upper_.y += dy;
    ApplyCorners();
    Invalidate();
}

void FKXCADWindow::CenterOn(const FKXPoint& point) {
    const float32 hw = (upper_.x - lower_.x) / 2, hh = (upper_.y - lower_.y) / 2;
    lower_.x = point.x - hw;
    lower_.y = point.y - hh;
    upper_.x = point.x + hw;
    upper_.y = point.y + hh;
}

double FKXCADWindow::GetTwist() const { return viewport_ ? viewport_->twist : 0.0; }

void FKXCADWindow::TurnView(double angle) {
    if (!viewportReady_ || !screen_ || !viewport_) return;
    double twist = viewport_->twist + angle;
    while (twist > 360.0) twist -= 360.0;
    while (twist < 0.0) twist += 360.0;
    viewport_->twist = twist;
    KX_SET_VPORT_VIEW(viewport_->direction.x, viewport_->direction.y, viewport_->direction.z,
                      viewport_->centre.x, viewport_->centre.y, viewport_->target.z,
                      viewport_->lens, viewport_);
    // The turn keeps the magnification and position the window had.
    ResetViewportKeepingZoom();
    Invalidate();
}

void FKXCADWindow::ResetViewportKeepingZoom() {
    if (!screen_ || !viewport_) return;
    KX_VIEW_PARAMS saved;
    SaveViewportParams(&saved, viewport_);
    gdi::TDC* dc = GetClientDC();
    screen_->dc = dc;
    KX_RESET_VPORT(screen_, viewportIndex_);
    RestoreViewportParams(&saved, viewport_);
    screen_->dc = nullptr;
    ReleaseClientDC(dc);
    NoteMappingChange();
}

void FKXCADWindow::ArmZoomWindow() {
    SetZoomCursor();
    mouseMode_ = FMouseMode::ZoomRectangle;
    buttonState_ = FButtonState::Armed;
}

void FKXCADWindow::DrawBand() {
    DrawInverted([this](gdi::TDC& dc) {
        dc.MoveTo(press_.x, press_.y);
        dc.LineTo(press_.x, band_.y);
        dc.LineTo(band_.x, band_.y);
        dc.LineTo(band_.x, press_.y);
        dc.LineTo(press_.x, press_.y);
    });
}

void FKXCADWindow::EndMouse() {
    mouseMode_ = FMouseMode::Idle;
    buttonState_ = FButtonState::Up;
}

// ---- the mouse modes -----------------------------------------------------------------------

void FKXCADWindow::SetMouseTool(FMouseMode mode, FMouseTool tool) {
    MouseTool(mode) = std::move(tool);
}

FMouseTool& FKXCADWindow::MouseTool(FMouseMode mode) { return mouseTools_[mode]; }

void FKXCADWindow::SetupMouseTools() {
    using W = FKXCADWindow;
    // clang-format off
    SetMouseTools<W>(*this, {
        // mode                          press           move           release               timer
        {FMouseMode::Idle,               &W::IdlePress,  &W::IdleMove,  &W::IdleRelease,      nullptr},
        {FMouseMode::ZoomRectangle,      &W::ZoomPress,  &W::BandMove,  &W::ZoomRelease,      nullptr},
        {FMouseMode::Panning,            nullptr,        nullptr,       &W::PanRelease,       nullptr},
        {FMouseMode::SelectionRectangle, nullptr,        &W::BandMove,  &W::SelectionRelease, nullptr},
        {FMouseMode::ClickPending,       nullptr,        nullptr,       &W::SecondRelease,    &W::ClickTimeUp},
    });
    // clang-format on
}

// Idle: a press waits. Held still it pans (the timer), moved 5 pixels it draws a selection
// band, released it is a click that waits for a second release.
void FKXCADWindow::IdlePress(uint32, const TPoint&) {
    buttonState_ = FButtonState::Waiting;
    SetTimer(kClickTimer, kHoldTime);
}

void FKXCADWindow::IdleMove(uint32, const TPoint& point) {
    if (buttonState_ != FButtonState::Waiting) return;
    if (std::abs(point.x - press_.x) < kBandThreshold &&
        std::abs(point.y - press_.y) < kBandThreshold)
        return;
    KillTimer(kClickTimer);
    SetBandCursor();
    mouseMode_ = FMouseMode::SelectionRectangle;
    buttonState_ = FButtonState::RubberBand;
    band_ = point;
    DrawBand();
}

void FKXCADWindow::IdleRelease(uint32 keys, const TPoint& point) {
    mouseMode_ = FMouseMode::ClickPending;
    buttonState_ = FButtonState::Up;
    press_ = point;
    clickKeys_ = keys;
    SetTimer(kClickTimer, kClickTime);
}

// The bands: the zoom rectangle starts at its press, the selection rectangle from idle; both
// follow the pointer and do their work at the release.
void FKXCADWindow::ZoomPress(uint32, const TPoint&) {
    if (buttonState_ != FButtonState::Armed) return;
    buttonState_ = FButtonState::RubberBand;
    DrawBand();
}

void FKXCADWindow::BandMove(uint32, const TPoint& point) {
    if (buttonState_ != FButtonState::RubberBand) return;
    DrawBand();
    band_ = point;
    DrawBand();
}

void FKXCADWindow::ReleaseBand(const TPoint& point,
                               const std::function<void(const TPoint&)>& work) {
    if (buttonState_ == FButtonState::RubberBand) {
        SetCursor(TCursorId::Arrow);
        if (point.x != press_.x && point.y != press_.y) work(point);
        Invalidate();
    }
    EndMouse();
}

void FKXCADWindow::ZoomRelease(uint32, const TPoint& point) {
    ReleaseBand(point, [this](const TPoint& end) {
        FKXPoint lower, upper;
        if (DeviceRectToWorldBox(press_, end, lower, upper)) ZoomToBox(lower, upper);
    });
}

void FKXCADWindow::SelectionRelease(uint32, const TPoint& point) {
    ReleaseBand(point, [this](const TPoint& end) {
        const FKXPoint lower{0, static_cast<float32>(std::min(press_.x, end.x)),
                             static_cast<float32>(std::min(press_.y, end.y)), 0};
        const FKXPoint upper{0, static_cast<float32>(std::max(press_.x, end.x)),
                             static_cast<float32>(std::max(press_.y, end.y)), 0};
        SelectInRect(lower, upper);
    });
}

// Panning: the drawing moves from under the press to under the release.
void FKXCADWindow::PanRelease(uint32, const TPoint& point) {
    FKXPoint from, to;
    if (DeviceToWorld(press_.x, press_.y, from) && DeviceToWorld(point.x, point.y, to))
        PanBy(from, to);
    SetCursor(TCursorId::Arrow);
    Invalidate();
    EndMouse();
}

void FKXCADWindow::HoldPans() {
    mouseMode_ = FMouseMode::Panning;
    buttonState_ = FButtonState::Up;
    SetPanCursor();
}

// A click pending: a second release is a double click; the timer running out, the click.
void FKXCADWindow::SecondRelease(uint32 keys, const TPoint& point) {
    const FKXPoint at{0, static_cast<float32>(point.x), static_cast<float32>(point.y), 0};
    EndMouse();
    if (DoubleClickAt(at, keys))
        Invalidate();
    else
        DrawSelection();
}

void FKXCADWindow::ClickTimeUp() {
    EndMouse();
    const FKXPoint point{0, static_cast<float32>(press_.x), static_cast<float32>(press_.y), 0};
    if (ClickAt(point, clickKeys_))
        Invalidate();
    else
        DrawSelection();
}

// ---- the mouse, through the mode's tool -----------------------------------------------------

void FKXCADWindow::EvLButtonDown(uint32 keys, const TPoint& point) {
    press_ = band_ = point;
    if (const auto& press = MouseTool(mouseMode_).press) press(keys, point);
}

void FKXCADWindow::EvMouseMove(uint32 keys, const TPoint& point) {
    // A band whose button came up elsewhere is dropped.
    if (buttonState_ == FButtonState::RubberBand && !(keys & MK_LBUTTON)) {
        KillTimer(kClickTimer);
        EndMouse();
        SetCursor(TCursorId::Arrow);
        Invalidate();
        return;
    }
    FKXPoint world;
    if (FViewShell* shell = GetViewShell(); shell && DeviceToWorld(point.x, point.y, world))
        shell->ShowCursorPosition(world.x, world.y, coordinateStyle_ == 1, GetUnitSystem());
    if (const auto& move = MouseTool(mouseMode_).move) move(keys, point);
}

void FKXCADWindow::EvTimer(uint32 id) {
    if (id != kClickTimer) return;
    KillTimer(kClickTimer);
    if (const auto& timer = MouseTool(mouseMode_).timer)
        timer();
    else
        HoldPans();
}

void FKXCADWindow::EvLButtonUp(uint32 keys, const TPoint& point) {
    KillTimer(kClickTimer);
    if (const auto& release = MouseTool(mouseMode_).release)
        release(keys, point);
    else
        EndMouse();
}

const FViewKeys& FKXCADWindow::Keys() {
    static const FViewKeys keys = {
        {VK_PRIOR, 0, kKeyZoomIn, [](FKXCADWindow& w) { w.ZoomByFactor(-0.5); }},
        {VK_NEXT, 0, kKeyZoomOut, [](FKXCADWindow& w) { w.ZoomByFactor(0.5); }},
        {VK_LEFT, 0, kKeyPanLeft, [](FKXCADWindow& w) { w.PanLeft(); }},
        {VK_RIGHT, 0, kKeyPanRight, [](FKXCADWindow& w) { w.PanRight(); }},
        {VK_UP, 0, kKeyPanUp, [](FKXCADWindow& w) { w.PanUp(); }},
        {VK_DOWN, 0, kKeyPanDown, [](FKXCADWindow& w) { w.PanDown(); }},
        // The menu's command, with its enabler and its question: in a view that deletes
        // nothing the key does nothing.
        {VK_DELETE, 0, kKeyDeleteObjects,
         [](FKXCADWindow&) {
             if (TApplication* app = TApplication::Current()) app->RouteCommand(kCmEditDelete);
         }},
    };
    return keys;
}

void FKXCADWindow::EvKeyDown(uint32 key, uint32, uint32 keys) {
    if ((keys & MK_CONTROL) && key != VK_CONTROL) {
        Ui().Beep();
        return;
    }
    RunViewKey(Keys(), *this, key, keys);
}

void FKXCADWindow::EvMouseWheel(uint32, int delta, const TPoint& point) {
    // A notch is 120; a finer wheel zooms by as much in smaller steps.
    constexpr double kNotchFactor = 2.0 / 3.0;
    if (delta != 0) ZoomAbout(point, std::pow(kNotchFactor, delta / 120.0));
}

}  // namespace vek
