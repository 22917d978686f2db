// kxgraph.h — graphics set-up of a window's screen globals: the palette, up to 16 viewports
// with their view matrices, and the mapping of world points to device pixels and back.
//
// A drawing window stores its device context and window in the screen globals, sets the
// drawing extents and limits, initialises graphics, makes and views its viewport, initialises
// it and sets up the screen; then each paint draws with KX_DRAW_IT. Device coordinates are
// 32-bit; a point that maps beyond that range is held at its edge.
#pragma once
#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "kxdraw/kxscreen.h"

namespace vek {

namespace kxdetail {
// Device coordinates stay well inside 32 bits so that a back end can still add to them; an
// undefined value (a degenerate view) goes to 0.
constexpr double kDeviceLimit = 1073741824.0;  // 2^30
inline int32 DeviceTrunc(double v) {
    if (!(v == v)) return 0;
    if (v > kDeviceLimit) return static_cast<int32>(kDeviceLimit);
    if (v < -kDeviceLimit) return -static_cast<int32>(kDeviceLimit);
    return static_cast<int32>(v);
}
}  // namespace kxdetail

int16 KX_INIT_GRAPHICS(KX_SCRN_GLB* screen, int16 displayType);  // 0
int32 KX_SET_SCREEN_METRICS(KX_SCRN_GLB* screen);                // the device height
// The right and bottom of the window's client rectangle (of the device without a window).
int32 KX_GETMAXX(KX_SCRN_GLB* screen);
int32 KX_GETMAXY(KX_SCRN_GLB* screen);
int32 G_GETMAXX(KX_SCRN_GLB* screen);
int32 G_GETMAXY(KX_SCRN_GLB* screen);
int16 G_INITGRAPHICS(KX_SCRN_GLB* screen);
// Gives the device context back to its window (and forgets it); graphics off.
int16 G_GRAPHICSRETURN(KX_SCRN_GLB* screen);

int16 KX_SET_DWG_EXTENTS(KX_SCRN_GLB* screen, const KX_PNT_3D* min, const KX_PNT_3D* max);
int16 KX_SET_DWG_LIMITS(KX_SCRN_GLB* screen, const KX_PNT_2D* min, const KX_PNT_2D* max);
// Also views viewport slot 0 on the window; answers that record (null without one).
KX_VPORT_TBL* KX_SET_WORLD_COORDINATES(KX_SCRN_GLB* screen, double xmin, double ymin, double xmax,
                                       double ymax);
int16 KX_SET_UP_SCREEN(KX_DATA_AREA* area);  // the screen-set-up flag

void KX_SET_VPORT_VIEW(double dx, double dy, double dz, double tx, double ty, double tz,
                       double lens, KX_VPORT_TBL* vport);
void KX_SET_VPORT_BDRY(double llx, double lly, double urx, double ury, KX_VPORT_TBL* vport);
int16 KX_SET_VPORT_LOC(KX_SCRN_GLB* screen, int16 n, const KX_PNT_2D* lowerLeft,
                       const KX_PNT_2D* upperRight);           // 1 stored, 0 without screen or slot
int16 KX_SET_VPORT_STATUS(int16 status, KX_VPORT_TBL* vport);  // the previous; -1 without
// Build the mapping of slot n, clearing the viewport (INIT) or not (RESET); 1 built, 0 for an
// empty slot.
int16 KX_INIT_VPORT(KX_SCRN_GLB* screen, int16 n);
int16 KX_RESET_VPORT(KX_SCRN_GLB* screen, int16 n);
int16 ComputeViewportMatrix(KX_SCRN_GLB* screen, int16 n, int16 clear);
void KX_RECTTOSPHER(const KX_PNT_3D* p, KX_SPHER_PNT* out);
// Views the rectangle in slot n (the mapping follows with KX_RESET_VPORT); n, or 0.
int16 KX_ZOOM_VPORT(KX_SCRN_GLB* screen, int16 n, const KX_RECT_2D* rect);
int16 KX_SET_VIEWPORT(KX_SCRN_GLB* screen, int16 n);  // 1 selected, 0 refused
int16 KX_SET_DEVICE_VIEWPORT(KX_SCRN_GLB* screen, double left, double top, double right,
                             double bottom);
int16 G_SETVIEWPORT(KX_SCRN_GLB* screen, int32 left, int32 top, int32 right, int32 bottom);
int16 KX_CLEAR_VIEWPORT(KX_SCRN_GLB* screen, int16 n);  // 1 cleared, 0 refused

// Viewport coordinates of the current viewport to device pixels: nearest pixel (VPORT) or
// truncated (SCREEN).
int32 KX_GET_VPORT_X(KX_SCRN_GLB* screen, double x);
int32 KX_GET_VPORT_Y(KX_SCRN_GLB* screen, double y);
int32 KX_GET_SCREEN_X(KX_SCRN_GLB* screen, double x);
int32 KX_GET_SCREEN_Y(KX_SCRN_GLB* screen, double y);
int16 KX_GET_DEVICE_WINDOW(KX_SCRN_GLB* screen, const KX_VPORT_TBL* vport, const KX_PNT_3D* min,
                           const KX_PNT_3D* max, int32 out[4]);
int16 KX_GET_WORLD_PNT(KX_SCRN_GLB* screen, double dx, double dy, double* wx, double* wy);
int16 KX_GET_VIEWPORT_AXIS(const KX_PNT_2D* p, const KX_PNT_2D* q);

// The mapping of one viewport record.
KX_VIEW_PARAMS* SaveViewportParams(KX_VIEW_PARAMS* params, const KX_VPORT_TBL* vport);
void RestoreViewportParams(const KX_VIEW_PARAMS* params, KX_VPORT_TBL* vport);

// World point to viewport coordinates (x, y) through the viewport's view: the block matrix
// while a block is drawn, the projection, then scale and offsets. The depth is in z.
KX_PNT_3D KX_WORLD_TO_VPORT(const KX_SCRN_GLB* screen, const KX_VPORT_TBL* vport,
                            const KX_PNT_3D& p);

}  // namespace vek
