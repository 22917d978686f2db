// kxclip.h — a segment against a rectangular window, and points against polygon outlines.
//
// Polygons are lists of KX_POLY_2D (62) or KX_POLY_3D (63) vertices, closed implicitly from the
// last vertex back to the first; a point on the outline is never inside.
#pragma once
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"

namespace vek {

// Mode 0: out1 the part inside the window. Mode 1: out1 the part before the window (the whole
// segment when it misses), out2 the part after it. Missing parts are all zero.
int16 KX_CLIPWINDOW(const KX_RECT_2D* window, const KX_LINE_2D* segment, int16 mode,
                    KX_LINE_2D* out1, KX_LINE_2D* out2);
int16 KX_CLIPWINDOW(const KX_LINE_2D* window, const KX_LINE_2D* segment, int16 mode,
                    KX_LINE_2D* out1, KX_LINE_2D* out2);
int16 KX_INPOLYGONL(const KX_PNT_2D* p, const LL_LIST_HDR* polygon);  // strictly inside
int16 KX_ONPOLYGONL(const KX_PNT_2D* p, const LL_LIST_HDR* polygon);  // on an edge
// 1 when the ray from p crosses the outline an odd number of times.
int16 XX_INSIDE(const LL_LIST_HDR* polygon, const KX_PNT_2D* p, const KX_LINE_2D* ray);

}  // namespace vek
