// kxdrwent.h — drawing of the entity kinds other than polylines and dimensions: points, lines,
// circles and arcs (continuous and dashed), traces, solids, 3-D faces, texts in the stroke
// font "txt.dsc", shapes and block insertions, with the shape-record interpreter the font's
// characters are drawn by and the estimated width of a text.
//
// Results: 0 drawn (or skipped on a frozen layer), other codes per routine.
#pragma once
#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "kxdraw/kxscreen.h"

namespace vek {

int16 KX_DRAW_PNT_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);     // 3 null, 2 no data
int16 KX_DRAW_LINE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);    // 3 null, 2 no data
int16 KX_DRAW_3DLINE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);  // 3 null, 2 no data
int16 KX_DRAW_CIRCLE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);  // 2 null or no data
int16 KX_DRAW_ARC_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);     // 2 null or no data
int16 KX_DRAW_CIRCLE_SOLID(KX_SCRN_GLB* screen, const KX_CIRCLE_ENT* circle,
                           const KX_PNT_3D* extrusion);
int16 KX_DRAW_ARC_SOLID(KX_SCRN_GLB* screen, const KX_ARC_ENT* arc, const KX_PNT_3D* extrusion);
int16 KX_DRAW_CIRCLE_PAT(KX_SCRN_GLB* screen, KX_ENTITY* entity);     // the restored chord count
int16 KX_DRAW_ARC_PAT(KX_SCRN_GLB* screen, KX_ENTITY* entity);        // the restored chord count
int16 KX_DRAW_TRACE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);   // 3 null, 2 no data
int16 KX_DRAW_SOLID_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);   // 3 null, 2 no data
int16 KX_DRAW_3DFACE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);  // 3 null, 2 no data
// 2 null, 3 no data, 4 no usable stroke font.
int16 KX_DRAW_TEXT_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);
// 2 null entity; 3 null screen, no data or no name; 5 nothing drawn.
int16 KX_DRAW_SHAPE_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);
// Draws definition k of the table from the pen point, which moves with the drawing; 0.
int16 KX_DRAW_SHAPE(KX_SCRN_GLB* screen, LL_LIST_HDR* table[KX_MAX_SHAPES], int16 k,
                    KX_PNT_3D* pen);
// 2 null area, no screen or no data; 3 no block list or no block name.
int16 KX_DRAW_BLOCK_ENTITY(KX_DATA_AREA* area, KX_ENTITY* insertion);
int16 KX_SET_BLOCK_MATRIX(KX_SCRN_GLB* screen, const KX_ENTITY* insertion);  // 0
double KX_TEXT_ULEN(const KX_SCRN_GLB* screen, const char* text);

namespace kxdetail {
// The entity's points go through its extrusion's coordinate system when x or y of the
// extrusion is not zero.
bool HasExtrusion(const KX_PNT_3D& extrusion);
KX_PNT_3D Extruded(const KX_ENTITY_COORDSYS* cs, const KX_PNT_3D& p);  // null cs: p itself
}  // namespace kxdetail

}  // namespace vek
