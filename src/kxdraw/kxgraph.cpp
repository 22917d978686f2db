// kxgraph.cpp — palette, viewports, view matrices and the world-to-device mapping.
#include "kxdraw/kxgraph.h"

#include <cmath>
#include <utility>

#include "kxcad/kxalloc.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"

namespace vek {

namespace {

// Treats values within KX_EPSILON of 0 as 0, so coordinates and angles that carry rounding noise
// still take the exact branches below.
bool Zero(double v) { return std::fabs(v) <= KX_EPSILON; }

// Answers null for a missing screen, for an index outside 0 to KX_MAX_VPORTS - 1 and for an empty
// slot, so callers need a single null test. The screen's data area is read without a test and must
// be set.
KX_VPORT_TBL* Slot(const KX_SCRN_GLB* screen, int16 n) {
    if (screen == nullptr || n < 0 || n >= KX_MAX_VPORTS) return nullptr;
    return screen->dataArea->vportSlots[n];
}

// KX_INIT_GRAPHICS stores the result and DeviceY multiplies device rows by it. Types 3 and 12, and
// those outside 1 to 12, give 1.0, which leaves rows as they are; with type 9 a row of 480 becomes
// 360.
double VerticalFactor(int16 type) {
    switch (type) {
        case 1:
        case 2:
            return 0.4167;
        case 3:
        case 12:
            return 1.0;
        case 4:
        case 6:
        case 10:
            return 0.45;
        case 5:
        case 7:
        case 8:
        case 11:
            return 0.775;
        case 9:
            return 0.75;
        default:
            return 1.0;
    }
}

// Nearest pixel of a viewport coordinate: the fraction rounds up only beyond one half (with the
// tolerance), and a negative coordinate keeps its integer part.
double NearestPixel(double v) {
    // NaN and the infinities go through unchanged because DeviceTrunc later gives them a defined
    // pixel: 0 for NaN and the device limit for an infinity.
    if (!std::isfinite(v)) return v;
    // The fraction of a finite double is exact, and trunc is inlined where modf is a call:
    // every point drawn comes here twice.
    const double i = std::trunc(v);
    // trunc goes toward zero, so the fraction has the sign of v: 2.5 stays 2, 2.75 becomes 3, and
    // -2.75 has the fraction -0.75 and stays -2.
    const double f = v - i;
    return f > 0.5 + KX_TOL(0.5) ? i + 1 : i;
}

int32 DeviceY(const KX_SCRN_GLB* screen, const KX_VPORT_TBL* v, double r) {
    const double top = v != nullptr ? v->state.top : 0, bottom = v != nullptr ? v->state.bottom : 0;
    double y = kxdetail::DeviceTrunc(bottom - (r - top));
    // The factor applies to the row already cut to an integer, and the product is cut again. With
    // 0.775 a y of 10.9 becomes 10 and then 7, whereas scaling before the first cut would give 8.
    if (screen->verticalFactor != 1.0) y = kxdetail::DeviceTrunc(y * screen->verticalFactor);
    return static_cast<int32>(y);
}

// Adds the left edge that ComputeViewportMatrix stored, or 0 without a viewport. The sum is cut,
// not rounded, so a caller that wants the nearest pixel applies NearestPixel first.
int32 DeviceX(const KX_VPORT_TBL* v, double r) {
    return kxdetail::DeviceTrunc((v != nullptr ? v->state.left : 0) + r);
}

// The view rotation of a spherical direction, multiplied into the view matrix.
void BuildViewRotation(double rho, double theta, double phi, KX_MATRIX_3D* view) {
    // With both angles 0 the general matrix would turn the plan by a quarter turn, sending y to
    // the view's x and x to its negative y. This branch keeps it upright. A direction of (0, 0, 0)
    // also ends here, since KX_RECTTOSPHER gives it zero angles.
    if (Zero(theta) && Zero(phi)) {
        // Looking straight down: x and y stay, the depth is rho - z.
        const KX_SPHER_PNT s{rho, theta, phi};
        KX_PNT_3D eye;
        KX_SPHERTORECT(&s, &eye);
        KX_TRANSLATEMATRIX3D(-eye.x, -eye.y, -eye.z, view);
        KX_REFLECTMATRIX3D(2, view);
        return;
    }
    // Points are row vectors, so the translation sits in the last row. The third column gives the
    // depth: rho less the point's distance along the direction to the eye, which makes nearer
    // points shallower.
    const double st = std::sin(theta), ct = std::cos(theta), sp = std::sin(phi), cp = std::cos(phi);
    KX_MATRIX_3D r;
    r.m[0][0] = -st, r.m[0][1] = -ct * cp, r.m[0][2] = -ct * sp, r.m[0][3] = 0;
    r.m[1][0] = ct, r.m[1][1] = -st * cp, r.m[1][2] = -st * sp, r.m[1][3] = 0;
    r.m[2][0] = 0, r.m[2][1] = sp, r.m[2][2] = -cp, r.m[2][3] = 0;
    r.m[3][0] = 0, r.m[3][1] = 0, r.m[3][2] = rho, r.m[3][3] = 1;
    KX_MAT44MULT(&r, view);
}

// The world window box of the view, projected into window corners A and B.
void ProjectViewportWindow(const KX_SCRN_GLB* screen, KX_VPORT_TBL* v) {
    // The window is flat at z 0 when the read extents run from z 0 to 1 within the tolerances.
    // Other extents supply the z of the two corners, so a tilted view also spans the height of the
    // drawing.
    double z0 = 0, z1 = 0;
    if (std::fabs(screen->dataArea->readMax.z - 1.0) > 2e-7 ||
        std::fabs(screen->dataArea->readMin.z) > KX_EPSILON) {
        z0 = screen->dataArea->readMin.z;
        z1 = screen->dataArea->readMax.z;
    }
    const double* w = v->state.window;
    const KX_LINE_3D diagonal{{w[0], w[1], z0}, {w[2], w[3], z1}};
    KX_RECT_3D box;
    KX_BOX_LINE3D(&diagonal, &box);
    const KX_PNT_3D a{box.xmin, box.ymin, box.zmin}, b{box.xmax, box.ymax, box.zmax};
    // Uses the target and view matrix as they stand, so the caller must have set both in the state
    // before this call.
    KX_PERSPECTIVE(&a, &v->state.target, &v->state.viewMatrix, &v->state.cornerA);
    KX_PERSPECTIVE(&b, &v->state.target, &v->state.viewMatrix, &v->state.cornerB);
}

}  // namespace

// ---- graphics on and off -------------------------------------------------------------------

int16 G_INITGRAPHICS(KX_SCRN_GLB* screen) {
    if (screen != nullptr) screen->graphicsOn = 1;
    return 0;
}

int16 G_GRAPHICSRETURN(KX_SCRN_GLB* screen) {
    if (screen == nullptr) return 0;
    // The handle is cleared once released, so a second call finds null and does not release it
    // again.
    if (screen->dc != nullptr) {
        gdi::ReleaseDC(screen->window, screen->dc);
        screen->dc = nullptr;
    }
    // With the flag at 0, KX_INIT_GRAPHICS will do its work again.
    screen->graphicsOn = 0;
    return 0;
}

int32 G_GETMAXX(KX_SCRN_GLB* screen) {
    if (screen == nullptr) return 0;
    gdi::RECT r;
    // A client rectangle starts at 0, so its right edge is the width in pixels. If the window
    // gives no rectangle, the width of the device behind dc is used.
    if (gdi::GetClientRect(screen->window, &r)) return r.right;
    return gdi::GetDeviceCaps(screen->dc, gdi::HORZRES);
}

int32 G_GETMAXY(KX_SCRN_GLB* screen) {
    if (screen == nullptr) return 0;
    gdi::RECT r;
    if (gdi::GetClientRect(screen->window, &r)) return r.bottom;
    return gdi::GetDeviceCaps(screen->dc, gdi::VERTRES);
}

int32 KX_GETMAXX(KX_SCRN_GLB* screen) { return G_GETMAXX(screen); }
int32 KX_GETMAXY(KX_SCRN_GLB* screen) { return G_GETMAXY(screen); }

// ComputeViewportMatrix and KX_SET_VIEWPORT multiply viewport fractions by these two sizes, so
// after a change of window size this must run before the viewports are rebuilt.
int32 KX_SET_SCREEN_METRICS(KX_SCRN_GLB* screen) {
    if (screen == nullptr) return 0;
    screen->deviceWidth = KX_GETMAXX(screen);
    screen->deviceHeight = KX_GETMAXY(screen);
    return screen->deviceHeight;
}

int16 KX_INIT_GRAPHICS(KX_SCRN_GLB* screen, int16 displayType) {
    // Graphics already on are left alone: a new display type or background has no effect on the
    // factor and palette until G_GRAPHICSRETURN has turned graphics off.
    if (screen == nullptr || screen->graphicsOn == 1) return 0;
    screen->verticalFactor = VerticalFactor(displayType);
    G_INITGRAPHICS(screen);
    KX_SET_SCREEN_METRICS(screen);
    for (int i = 0; i < 256; ++i) {
        float32 r, g, b;
        KX_GET_RGB_COLOR(static_cast<int16>(i), &r, &g, &b);
        // Components from 0 to 1 become bytes by truncation, with red lowest, the byte order of
        // GDI colours. For (1, 0.5, 0) the bytes are 255, 127 and 0, and the entry is 255 + 256 *
        // 127 = 32767.
        const auto red = static_cast<uint32>(r * 255.0), green = static_cast<uint32>(g * 255.0),
                   blue = static_cast<uint32>(b * 255.0);
        screen->palette[i] = red + 256 * green + 65536 * blue;
    }
    // The background must be chosen before this call, as it decides whether entries 0 and 7 trade
    // places. The loop above refills the palette first, so a repeated set-up does not swap the
    // pair back.
    if (screen->backgroundColour != 0) std::swap(screen->palette[0], screen->palette[7]);
    return 0;
}

// ---- extents, limits, world window ---------------------------------------------------------

namespace {
KX_HEADER* HeaderOf(const KX_SCRN_GLB* screen) {
    return screen != nullptr && screen->dataArea != nullptr ? screen->dataArea->header : nullptr;
}
}  // namespace

int16 KX_SET_DWG_EXTENTS(KX_SCRN_GLB* screen, const KX_PNT_3D* min, const KX_PNT_3D* max) {
    KX_HEADER* h = HeaderOf(screen);
    if (h == nullptr || min == nullptr || max == nullptr) return 0;
    // Only the header changes. KX_SET_UP_SCREEN copies these values to the screen, so they must be
    // in place before it runs.
    h->EXTMIN = *min;
    h->EXTMAX = *max;
    return 0;
}

int16 KX_SET_DWG_LIMITS(KX_SCRN_GLB* screen, const KX_PNT_2D* min, const KX_PNT_2D* max) {
    KX_HEADER* h = HeaderOf(screen);
    if (h == nullptr || min == nullptr || max == nullptr) return 0;
    // KX_SET_UP_SCREEN turns the limits into the world window.
    h->LIMMIN = *min;
    h->LIMMAX = *max;
    return 0;
}

KX_VPORT_TBL* KX_SET_WORLD_COORDINATES(KX_SCRN_GLB* screen, double a, double b, double c,
                                       double d) {
    if (screen == nullptr) return nullptr;
    screen->worldWindow[0] = a, screen->worldWindow[1] = b;
    screen->worldWindow[2] = c, screen->worldWindow[3] = d;
    // Pixels per world unit on each axis; the smaller becomes worldScale so that the whole window
    // fits. A 640 by 480 device rectangle and a 10 by 10 window give 64 and 48, hence 48.
    screen->worldXScale = (screen->deviceRect[2] - screen->deviceRect[0]) / std::fabs(c - a);
    screen->worldYScale = (screen->deviceRect[3] - screen->deviceRect[1]) / std::fabs(d - b);
    screen->worldScale =
        screen->worldXScale >= screen->worldYScale ? screen->worldYScale : screen->worldXScale;
    KX_VPORT_TBL* v = screen->dataArea->vportSlots[0];
    // Only the view in the record changes. Its matrix, scale and offsets stay as they were until
    // KX_INIT_VPORT or KX_RESET_VPORT rebuilds them.
    if (v != nullptr) {
        v->height = std::fabs(d - b);
        v->aspect = std::fabs(c - a) / std::fabs(d - b);
        v->centre = {(c + a) * 0.5, (d + b) * 0.5};
    }
    return v;
}

int16 KX_SET_UP_SCREEN(KX_DATA_AREA* area) {
    if (area == nullptr || area->screen == nullptr) return 0;
    KX_SCRN_GLB* s = area->screen;
    // While the flag is 1 nothing below runs again, so later changes to the header or the viewport
    // list are not picked up here.
    if (s->screenSetUp == 1) return 1;
    s->screenSetUp = 0;
    KX_SET_BKCOLOR(s, s->backgroundColour);
    KX_FILL_RECTANGLE(s, s->deviceRect[0], s->deviceRect[1], s->deviceRect[2], s->deviceRect[3]);
    if (area->header != nullptr) {
        s->extentsMin = area->header->EXTMIN;
        s->extentsMax = area->header->EXTMAX;
        KX_SET_WORLD_COORDINATES(s, area->header->LIMMIN.x, area->header->LIMMIN.y,
                                 area->header->LIMMAX.x, area->header->LIMMAX.y);
    }
    if (area->vports != nullptr) {
        // Slots are filled from 0 in list order with active records only, so inactive ones leave
        // no gap: statuses 1, 0, 1 put the first record in slot 0 and the third in slot 1.
        s->dataArea->vportCount = 0;
        if (area->vports->head != nullptr) {
            LL_SET_LIST_CURRPNTR(area->vports, LL_HEAD);
            do {
                if (s->dataArea->vportCount >= KX_MAX_VPORTS) break;  // the rest keep their status
                auto* v = static_cast<KX_VPORT_TBL*>(LL_GET_LIST_DATA(area->vports));
                // In a do loop, continue goes to the condition, so the list still advances past an
                // entry without data.
                if (v == nullptr) continue;
                if (v->status == 1) {
                    // The slot must be filled before KX_INIT_VPORT, which finds the record by
                    // index, and the count may rise only afterwards because it serves as that
                    // index.
                    s->dataArea->vportSlots[s->dataArea->vportCount] = v;
                    KX_INIT_VPORT(s, s->dataArea->vportCount);
                    ++s->dataArea->vportCount;
                } else {
                    v->status = 0;
                }
            } while (LL_SET_LIST_CURRPNTR(area->vports, LL_NEXT) == LL_NEXT);
        }
    }
    s->screenSetUp = 1;
    return s->screenSetUp;
}

// ---- viewport records ----------------------------------------------------------------------

void KX_SET_VPORT_VIEW(double dx, double dy, double dz, double tx, double ty, double tz,
                       double lens, KX_VPORT_TBL* v) {
    if (v == nullptr) return;
    v->direction = {dx, dy, dz};
    v->target = {tx, ty, tz};
    v->lens = lens;
}

void KX_SET_VPORT_BDRY(double llx, double lly, double urx, double ury, KX_VPORT_TBL* v) {
    if (v == nullptr) return;
    // The corners are fractions of the device, with y upward; ComputeViewportMatrix turns them
    // into pixels.
    v->lowerLeft = {llx, lly};
    v->upperRight = {urx, ury};
}

int16 KX_SET_VPORT_LOC(KX_SCRN_GLB* screen, int16 n, const KX_PNT_2D* ll, const KX_PNT_2D* ur) {
    KX_VPORT_TBL* v = Slot(screen, n);
    if (v == nullptr || ll == nullptr || ur == nullptr) return 0;
    v->lowerLeft = *ll;
    v->upperRight = *ur;
    return 1;
}

int16 KX_SET_VPORT_STATUS(int16 status, KX_VPORT_TBL* v) {
    if (v == nullptr) return -1;
    const int16 previous = v->status;
    v->status = status;
    return previous;
}

// theta is the angle from the x axis in the xy plane and phi the angle from the z axis. Directions
// along an axis take their own branches and get constant angles: (0, -2, 0) gives rho 2, phi a
// quarter turn and theta three quarters of a turn.
void KX_RECTTOSPHER(const KX_PNT_3D* p, KX_SPHER_PNT* out) {
    const double x = p->x, y = p->y, z = p->z;
    const bool zx = Zero(x), zy = Zero(y), zz = Zero(z);
    if (zx && zy && zz) {
        *out = {0, 0, 0};
        return;
    }
    if (zz) {
        out->phi = KX_HALF_PI;
        if (!zx && !zy) {
            out->rho = std::sqrt(x * x + y * y + z * z);
            out->theta = std::atan2(y, x);
            // atan2 answers from -pi to pi, so negative angles move up a full turn: (1, -1, 0)
            // gets 7/4 pi.
            if (out->theta < -KX_EPSILON) out->theta += KX_TWO_PI;
        } else if (!zx) {
            out->rho = std::fabs(x);
            out->theta = x >= -KX_EPSILON ? 0 : KX_PI;
        } else {
            out->rho = std::fabs(y);
            out->theta = y >= -KX_EPSILON ? KX_HALF_PI : KX_THREE_HALF_PI;
        }
        return;
    }
    if (zx && zy) {
        out->theta = 0;
        if (z >= -KX_EPSILON) {
            out->phi = 0;
            out->rho = z;
        } else {
            out->phi = KX_PI;
            out->rho = -z;
        }
        return;
    }
    out->rho = std::sqrt(x * x + y * y + z * z);
    if (!zx && !zy) {
        out->theta = std::atan2(y, x);
        // A negative x adds a full turn even to a positive angle: (-1, 1, 1) gives 3/4 pi + 2 pi =
        // 11/4 pi. ComputeViewportMatrix therefore passes theta through ReduceAbove.
        if (!(x > KX_EPSILON)) out->theta += KX_TWO_PI;
        out->phi = std::fabs(out->rho) > KX_EPSILON ? std::acos(z / out->rho) : 0;
    } else if (!zx) {
        out->phi = std::acos(z / out->rho);
        out->theta = x >= -KX_EPSILON ? 0 : KX_PI;
    } else {
        out->phi = std::acos(z / out->rho);
        out->theta = y >= -KX_EPSILON ? KX_HALF_PI : KX_THREE_HALF_PI;
    }
}

int16 ComputeViewportMatrix(KX_SCRN_GLB* screen, int16 n, int16 clear) {
    KX_VPORT_TBL* v = Slot(screen, n);
    if (v == nullptr) return 0;
    KX_VPORT_STATE& st = v->state;
    // The target's z is held at 0 while the mapping is built, and the record and the state get it
    // back at the end. A return added in between would leave the record with z 0.
    const double targetZ = v->target.z;
    v->target.z = 0;

    KX_SPHER_PNT sph;
    KX_RECTTOSPHER(&v->direction, &sph);
    sph.theta = kxdetail::ReduceAbove(sph.theta, KX_TWO_PI, KX_TWO_PI + KX_TOL(KX_TWO_PI));
    // Only the angles of the direction count: the eye stands a million units out whatever the
    // length of the direction vector.
    sph.rho = 1000000.0;
    st.target = {v->target.x, v->target.y, 0};

    // BuildViewRotation multiplies into this matrix, so it must start from the identity and not
    // from the previous view.
    KX_GETIDMATRIX3D(&st.viewMatrix);
    BuildViewRotation(sph.rho, sph.theta, sph.phi, &st.viewMatrix);

    // aspect is width over height: height 10, aspect 1.5 and centre (5, 5) give a window from
    // (-2.5, 0) to (12.5, 10).
    const double h = v->height * 0.5, w = v->height * v->aspect * 0.5;
    st.window[0] = v->centre.x - w, st.window[1] = v->centre.y - h;
    st.window[2] = v->centre.x + w, st.window[3] = v->centre.y + h;
    ProjectViewportWindow(screen, v);

    // The twist joins the matrix only after the window corners are projected. Otherwise a
    // quarter-turn twist would exchange the projected width and height, and the scales below would
    // be fitted to the turned shape.
    if (v->twist != 0.0) {
        KX_MATRIX_3D twist;
        KX_GETIDMATRIX3D(&twist);
        KX_ROTATIONMATRIX3D(2, v->twist, nullptr, &twist);
        KX_MAT44MULT(&twist, &st.viewMatrix);
    }
    KX_PERSPECTIVE(&st.target, &st.target, &st.viewMatrix, &st.projectedTarget);

    const double W = screen->deviceWidth, H = screen->deviceHeight;
    // Fractions count y from the bottom and device rows from the top, hence 1 - y. With H 600, a
    // lower y of 0.5 and an upper y of 1 give top 0 and bottom 300.
    st.left = kxdetail::DeviceTrunc(v->lowerLeft.x * W);
    st.top = kxdetail::DeviceTrunc((1 - v->upperRight.y) * H);
    st.right = kxdetail::DeviceTrunc(v->upperRight.x * W);
    st.bottom = kxdetail::DeviceTrunc((1 - v->lowerLeft.y) * H);
    st.width = st.right >= st.left ? st.right - st.left : st.left - st.right;
    st.height = st.bottom >= st.top ? st.bottom - st.top : st.top - st.bottom;

    // Clearing fills the rectangle stored just above, so it cannot come earlier.
    if (clear == 1) KX_CLEAR_VIEWPORT(screen, n);

    const double dx = std::fabs(st.cornerB.x - st.cornerA.x),
                 dy = std::fabs(st.cornerB.y - st.cornerA.y);
    st.xScale = st.width / dx;
    st.yScale = st.height / dy;
    // The smaller scale shows the whole window undistorted, and the offsets centre it. For 800 by
    // 600 pixels and projected corners (0, 0) and (10, 10) the scales are 80 and 60, so scale is
    // 60 and the offsets are 400 - 300 = 100 and 300 - 300 = 0.
    st.scale = st.xScale >= st.yScale ? st.yScale : st.xScale;
    const double cx = (st.cornerA.x + st.cornerB.x) * 0.5, cy = (st.cornerA.y + st.cornerB.y) * 0.5;
    st.xOffset = std::fabs(static_cast<double>(st.width)) * 0.5 - st.scale * cx;
    st.yOffset = std::fabs(static_cast<double>(st.height)) * 0.5 - st.scale * cy;

    st.target.z = targetZ;
    v->target.z = targetZ;
    return 1;
}

int16 KX_INIT_VPORT(KX_SCRN_GLB* screen, int16 n) { return ComputeViewportMatrix(screen, n, 1); }
int16 KX_RESET_VPORT(KX_SCRN_GLB* screen, int16 n) { return ComputeViewportMatrix(screen, n, 0); }

int16 KX_ZOOM_VPORT(KX_SCRN_GLB* screen, int16 n, const KX_RECT_2D* r) {
    KX_VPORT_TBL* v = Slot(screen, n);
    if (v == nullptr || r == nullptr) return 0;
    // A rectangle from (0, 0) to (20, 10) gives height 10, aspect 2 and centre (10, 5). Opposite
    // corners may come in either order.
    v->height = std::fabs(r->ymax - r->ymin);
    v->aspect = std::fabs(r->xmax - r->xmin) / std::fabs(r->ymax - r->ymin);
    v->centre = {(r->xmax + r->xmin) * 0.5, (r->ymax + r->ymin) * 0.5};
    screen->singleViewport = -1;
    return n;
}

// ---- selecting and clearing ----------------------------------------------------------------

int16 G_SETVIEWPORT(KX_SCRN_GLB* screen, int32 left, int32 top, int32 right, int32 bottom) {
    if (screen == nullptr) return 0;
    // Sets no clipping: the rectangle is only marked for repainting, and false keeps its
    // background from being erased.
    const gdi::RECT r{left, top, right, bottom};
    gdi::InvalidateRect(screen->window, &r, false);
    return 1;
}

int16 KX_SET_DEVICE_VIEWPORT(KX_SCRN_GLB* screen, double left, double top, double right,
                             double bottom) {
    return G_SETVIEWPORT(screen, kxdetail::DeviceTrunc(left), kxdetail::DeviceTrunc(top),
                         kxdetail::DeviceTrunc(right), kxdetail::DeviceTrunc(bottom));
}

int16 KX_SET_VIEWPORT(KX_SCRN_GLB* screen, int16 n) {
    KX_VPORT_TBL* v = Slot(screen, n);
    // The slot that is current now must be filled as well as the new one; otherwise the selection
    // stays unchanged.
    if (v == nullptr || Slot(screen, screen->currentViewport) == nullptr) return 0;
    // Validating the whole client area drops pending repaints, so that only the new viewport's
    // rectangle is invalid afterwards.
    gdi::ValidateRect(screen->window, nullptr);
    screen->currentViewport = n;
    const double W = screen->deviceWidth, H = screen->deviceHeight;
    KX_SET_DEVICE_VIEWPORT(screen, v->lowerLeft.x * W, (1 - v->upperRight.y) * H,
                           v->upperRight.x * W, (1 - v->lowerLeft.y) * H);
    return 1;
}

int16 KX_CLEAR_VIEWPORT(KX_SCRN_GLB* screen, int16 n) {
    KX_VPORT_TBL* v = Slot(screen, n);
    if (v == nullptr) return 0;
    KX_SETFILLSTYLE(screen, 1, screen->backgroundColour);
    // The rectangle comes from the state, so the viewport's mapping must have been built.
    KX_FILL_RECTANGLE(screen, v->state.left, v->state.top, v->state.right, v->state.bottom);
    return 1;
}

// ---- mapping -------------------------------------------------------------------------------

KX_PNT_3D KX_WORLD_TO_VPORT(const KX_SCRN_GLB* screen, const KX_VPORT_TBL* v, const KX_PNT_3D& p) {
    KX_PNT_3D w = p;
    // Inside a block the point is in block coordinates and must reach world coordinates before the
    // view applies. Neither pointer is tested here.
    if (screen->inBlock == 1) KX_TRANSFORMPNT3D(&screen->blockMatrix, &p, &w);
    KX_PNT_3D q;
    KX_PERSPECTIVE(&w, &v->state.target, &v->state.viewMatrix, &q);
    return {v->state.scale * q.x + v->state.xOffset, v->state.scale * q.y + v->state.yOffset, q.z};
}

int32 KX_GET_VPORT_X(KX_SCRN_GLB* screen, double x) {
    if (screen == nullptr) return 0;
    return DeviceX(Slot(screen, screen->currentViewport), NearestPixel(x));
}

int32 KX_GET_VPORT_Y(KX_SCRN_GLB* screen, double y) {
    if (screen == nullptr) return 0;
    return DeviceY(screen, Slot(screen, screen->currentViewport), NearestPixel(y));
}

int32 KX_GET_SCREEN_X(KX_SCRN_GLB* screen, double x) {
    if (screen == nullptr) return 0;
    return DeviceX(Slot(screen, screen->currentViewport), x);
}

int32 KX_GET_SCREEN_Y(KX_SCRN_GLB* screen, double y) {
    if (screen == nullptr) return 0;
    return DeviceY(screen, Slot(screen, screen->currentViewport), y);
}

int16 KX_GET_DEVICE_WINDOW(KX_SCRN_GLB* screen, const KX_VPORT_TBL* v, const KX_PNT_3D* min,
                           const KX_PNT_3D* max, int32 out[4]) {
    if (screen == nullptr || v == nullptr || min == nullptr || max == nullptr || out == nullptr)
        return 0;
    // Each corner fills an x, y pair: min goes to out[0] and out[1], max to out[2] and out[3].
    // Device y grows downward, so seen from above without twist, out[1] is the larger y. The block
    // matrix is not applied.
    const KX_PNT_3D* corners[2] = {min, max};
    for (int i = 0; i < 2; ++i) {
        KX_PNT_3D q;
        KX_PERSPECTIVE(corners[i], &v->state.target, &v->state.viewMatrix, &q);
        out[2 * i] = DeviceX(v, v->state.scale * q.x + v->state.xOffset);
        out[2 * i + 1] = DeviceY(screen, v, v->state.scale * q.y + v->state.yOffset);
    }
    return 0;
}

int16 KX_GET_WORLD_PNT(KX_SCRN_GLB* screen, double dx, double dy, double* wx, double* wy) {
    const KX_VPORT_TBL* v = screen != nullptr ? Slot(screen, screen->currentViewport) : nullptr;
    // Unlike the setters above, this answers 1 for failure and 0 for success; on failure the
    // outputs are untouched.
    if (v == nullptr || wx == nullptr || wy == nullptr) return 1;
    const KX_VPORT_STATE& st = v->state;
    // This matrix element holds the eye distance set by ComputeViewportMatrix; multiplying by it
    // undoes the perspective division at the target's depth.
    const double rho = st.viewMatrix.m[3][2];
    *wx = rho * (dx - st.xOffset) / st.scale + st.target.x;
    *wy = rho * ((st.top + st.bottom - dy) - st.yOffset) / st.scale + st.target.y;
    return 0;
}

int16 KX_GET_VIEWPORT_AXIS(const KX_PNT_2D* p, const KX_PNT_2D* q) {
    // The answer is the quadrant of q around p, counted counter-clockwise from upper right: 0, 1,
    // 2, 3. A tie counts as left or below. For p (1, 1) and q (0, 3) only a holds, which gives 1.
    const bool a = !(q->x > p->x + KX_TOL(p->x));
    const bool b = !(q->y > p->y + KX_TOL(p->y));
    if (a && b) return 2;
    if (a) return 1;
    if (b) return 3;
    return 0;
}

// ---- saved mapping -------------------------------------------------------------------------

KX_VIEW_PARAMS* SaveViewportParams(KX_VIEW_PARAMS* params, const KX_VPORT_TBL* v) {
    if (v == nullptr) return params;
    // A null params makes a new record that the caller then owns; a given one is overwritten, so
    // one record can serve repeated saves.
    if (params == nullptr) {
        params = kxalloc::New<KX_VIEW_PARAMS>();
        if (params == nullptr) {
            KX_MEMERR("saveviewportparams");
            return nullptr;
        }
    }
    params->cornerA = v->state.cornerA;
    params->cornerB = v->state.cornerB;
    params->xScale = v->state.xScale;
    params->yScale = v->state.yScale;
    params->scale = v->state.scale;
    params->xOffset = v->state.xOffset;
    params->yOffset = v->state.yOffset;
    return params;
}

// Puts back corners, scales and offsets only. The view matrix, target and device rectangle stay as
// last built, so the saved values fit only while those are unchanged.
void RestoreViewportParams(const KX_VIEW_PARAMS* params, KX_VPORT_TBL* v) {
    if (params == nullptr || v == nullptr) return;
    v->state.cornerA = params->cornerA;
    v->state.cornerB = params->cornerB;
    v->state.xScale = params->xScale;
    v->state.yScale = params->yScale;
    v->state.scale = params->scale;
    v->state.xOffset = params->xOffset;
    v->state.yOffset = params->yOffset;
}

}  // namespace vek
