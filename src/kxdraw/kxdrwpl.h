// kxdrwpl.h — drawing of POLYLINE entities: 2-D polylines with widths and bulge arcs, 3-D
// polylines, polygon meshes and polyface meshes, and the four-corner outline that traces and
// solids are drawn with.
//
// The vertices of a polyline expand into drawing vertices (bulges into chords) held in an
// array that grows as they are collected, so no estimate can fall short of what is written.
#pragma once
#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "kxdraw/kxscreen.h"

namespace vek {

struct KX_POLY_VERTEX {
    double x, y, z;
    double startWidth;  // width at this vertex of the segment that starts here
    double endWidth;    // width at the next vertex of that segment
    int16 colour;       // of the segment (256 = BYLAYER)
};

// A growing array of drawing vertices; failed is set (and nothing more is appended) when the
// heap refuses to grow it.
struct KX_POLY_VERTEX_ARRAY {
    KX_POLY_VERTEX* items = nullptr;
    int32 count = 0;
    int32 capacity = 0;
    int16 failed = 0;
};

bool KX_RESERVE_POLY_VERTICES(KX_POLY_VERTEX_ARRAY* array, int32 capacity);
bool KX_APPEND_POLY_VERTEX(KX_POLY_VERTEX_ARRAY* array, const KX_POLY_VERTEX& vertex);
void KX_FREE_POLY_VERTICES(KX_POLY_VERTEX_ARRAY* array);

// Polyline state flags of the screen globals, the bits of the polyline's own flags.
constexpr int16 KX_PLINE_CLOSED = 1;
constexpr int16 KX_PLINE_SPLINE = 4;
constexpr int16 KX_PLINE_3D = 8;
constexpr int16 KX_PLINE_MESH = 16;
constexpr int16 KX_PLINE_CLOSED_N = 32;
constexpr int16 KX_PLINE_POLYFACE = 64;

// 3 for a null argument, 2 without type data, else 0 (also on a frozen layer).
int16 KX_DRAW_POLYLINE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);
void KX_DRAW_POLYLINE_2D(KX_SCRN_GLB* screen, KX_ENTITY* entity);
void KX_DRAW_POLYLINE_3D(KX_SCRN_GLB* screen, KX_ENTITY* entity);
void KX_DRAW_POLYMESH(KX_SCRN_GLB* screen, KX_ENTITY* entity);
void KX_DRAW_POLYFACES(KX_SCRN_GLB* screen, KX_ENTITY* entity);
// The estimated number of drawing vertices (the array's first size); wide is set to 1 when a
// vertex has a width.
int32 KX_NR_POLY_VERTICES(const KX_SCRN_GLB* screen, LL_LIST_HDR* vertices, int16* wide);
void KX_GET_POLY_VERTICES(KX_SCRN_GLB* screen, LL_LIST_HDR* vertices, KX_POLY_VERTEX_ARRAY* array);
void KX_GET_LINE_WIDTHS(LL_LIST_HDR* vertices, KX_POLY_VERTEX_ARRAY* array);
void KX_GET_ARC_WIDTHS(KX_SCRN_GLB* screen, LL_LIST_HDR* vertices, KX_POLY_VERTEX_ARRAY* array);
void KX_DRAW_THIN_POLYLINE(KX_SCRN_GLB* screen, const KX_POLY_VERTEX* vertices, int32 count);
void KX_DRAW_WIDE_POLYLINE(KX_SCRN_GLB* screen, const KX_POLY_VERTEX* vertices, int32 count);
void KX_LINK_WIDE_VERTEX(const KX_POLY_VERTEX* vertices, int32 a, int32 b, int32 c, KX_PNT_3D* left,
                         KX_PNT_3D* right);
void KX_DRAW_POLY_SEGMENT(KX_SCRN_GLB* screen, int16 colour, const KX_PNT_3D* startLeft,
                          const KX_PNT_3D* startRight, const KX_PNT_3D* endLeft,
                          const KX_PNT_3D* endRight);
void KX_DRAW_THICK_PLINE(KX_SCRN_GLB* screen, const KX_PNT_3D corners[4], int16 fill);
void KX_DRAW_POLY(KX_SCRN_GLB* screen, const KX_PNT_2D* points, int16 count, int16 fill);
void KX_DRAW_PLINE(KX_SCRN_GLB* screen, const KX_PNT_3D* p1, const KX_PNT_3D* p2);

}  // namespace vek
