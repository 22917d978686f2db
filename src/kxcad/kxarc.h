// kxarc.h — arcs and circles of the plane geometry: the arc through three points, from a
// polyline bulge and tangent to a line; end points, length, bounding rectangle, point lists,
// and the intersections of a circle or an arc with a segment.
//
// A KX_ARC_2D runs counter-clockwise from its start angle to its end angle, in the unit it
// carries; an arc is accepted wherever only its circle is needed.
#pragma once
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"

namespace vek {

int16 KX_ARC_3PNTS(const KX_PNT_2D* p1, const KX_PNT_2D* p2, const KX_PNT_2D* p3,
                   KX_ARC_2D* arc);  // 0, or 5 when the points are collinear
void KX_ARC_SEB(const KX_PNT_2D* s, const KX_PNT_2D* e, double bulge, KX_ARC_2D* arc);
void KX_ARC_LSEB(const KX_LINE_2D* l, const KX_PNT_2D* s, const KX_PNT_2D* e, double bulge,
                 KX_ARC_2D* arc);
void KX_ARC_END_PNTS(const KX_ARC_2D* arc, KX_PNT_2D* start, KX_PNT_2D* end);
double KX_ARCLENGTH(const KX_ARC_2D* arc);
void KX_ARCRECTANGLE(const KX_CIRCLE_2D* circle, const KX_PNT_2D* start, const KX_PNT_2D* end,
                     KX_RECT_2D* rect);
void KX_ARC_RECT(const KX_ARC_2D* arc, const KX_PNT_2D* start, const KX_PNT_2D* end,
                 KX_RECT_2D* rect);
void KX_SAMEQUADRANT(KX_RECT_2D* rect, const KX_PNT_2D* start, const KX_PNT_2D* end, int16 quadrant,
                     const KX_CIRCLE_2D* circle);
// Appends chords + 1 KX_POLY_2D points (type 62); answers the list's count, also in *count.
int16 KX_ARCPNTS(const KX_ARC_2D* arc, int16 chords, LL_LIST_HDR* list, int16* count);
// 1 when *count (0, 1 or 2) points were found.
int16 KX_INTCIRCLELN_LS(const KX_CIRCLE_2D* circle, const KX_LINE_2D* s, KX_PNT_2D* p1,
                        KX_PNT_2D* p2, int16* count);
int16 KX_INTARCLINE_LS(const KX_ARC_2D* arc, const KX_LINE_2D* s, KX_PNT_2D* p1, KX_PNT_2D* p2,
                       int16* count);

}  // namespace vek
