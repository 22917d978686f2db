// kxdraw.h — the drawing driver: the walk over a drawing's entities and their dispatch by
// kind, visible layers, the 256-colour table with BYLAYER and BYBLOCK, dash patterns, solid
// and dashed 3-D lines in every active viewport, and the device primitives all drawing goes
// through.
//
// Colour numbers 0..255 index the colour table, 256 is BYLAYER and 0 as an entity colour is
// BYBLOCK. A pen is made when the colour's value changes, not for every line.
#pragma once
#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "kxdraw/kxscreen.h"

namespace vek {

constexpr int16 KX_BYLAYER = 256;
constexpr int16 KX_BYBLOCK = 0;

int16 KX_DRAW_IT(KX_DATA_AREA* area);                          // 1 without an entity list, else 0
int16 KX_DRAW_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity);  // 2 for a null argument
int16 KX_LAYER_THAWED(const KX_SCRN_GLB* screen, const KX_ENTITY* entity);
int16 KX_SET_CURRENT_LAYER(KX_SCRN_GLB* screen, const char* name);  // the slot, or -1
// The entity's layer made current, as KX_SET_CURRENT_LAYER of its name does; the slot, or -1.
int16 KX_SET_ENTITY_LAYER(KX_SCRN_GLB* screen, const KX_ENTITY* entity);
void KX_SET_CURRENT_COLOR(KX_SCRN_GLB* screen, int16 colour);
gdi::COLORREF KX_SET_BKCOLOR(KX_SCRN_GLB* screen, int16 colour);
void KX_GET_RGB_COLOR(int16 colour, float32* red, float32* green, float32* blue);
int16 KX_GET_DOS_COLOR(int16 colour);
// The name of the linetype that was current before (null when its slot is empty).
const char* KX_SET_CURRENT_LINESTYLE(KX_SCRN_GLB* screen, const char* name);
void KX_DRAW_LINE_SOLID(KX_SCRN_GLB* screen, const KX_PNT_3D* p1, const KX_PNT_3D* p2);
void KX_DRAW_LINE_PAT(KX_SCRN_GLB* screen, const KX_PNT_3D* p1, const KX_PNT_3D* p2);
// Viewport coordinates; draw flag 1 draws, any other value only moves to the end.
void KX_DRAW_LINE(KX_SCRN_GLB* screen, double x1, double y1, double x2, double y2, int16 colour,
                  int16 draw);
void KX_MOVE_TO(KX_SCRN_GLB* screen, double x, double y);
void KX_LINE_TO(KX_SCRN_GLB* screen, double x, double y);
void KX_DRAW_PNT(KX_SCRN_GLB* screen, double x, double y, int16 colour);
void KX_FILL_POLY(KX_SCRN_GLB* screen, const KX_PNT_2D* points, int16 count, int16 style);
void KX_FILL_RECTANGLE(KX_SCRN_GLB* screen, int32 left, int32 top, int32 right, int32 bottom);
int16 KX_SETFILLSTYLE(KX_SCRN_GLB* screen, int16 style, int16 colour);
// At least one chord is kept; the previous count.
int16 KX_SET_CONIC_CHORDS(KX_SCRN_GLB* screen, int16 count);

void G_SETCOLOR(KX_SCRN_GLB* screen, int16 colour);
gdi::COLORREF G_SETBKCOLOR(KX_SCRN_GLB* screen, int16 colour);
int16 G_SETFILLSTYLE(KX_SCRN_GLB* screen, int16 style, int16 colour);
void G_FILL_RECTANGLE(KX_SCRN_GLB* screen, int32 left, int32 top, int32 right, int32 bottom);
void G_MOVETO(KX_SCRN_GLB* screen, int32 x, int32 y);
void G_LINETO(KX_SCRN_GLB* screen, int32 x, int32 y);
void G_DRAWLINE(KX_SCRN_GLB* screen, int32 x1, int32 y1, int32 x2, int32 y2, int16 draw);
void G_DRAWPNT(KX_SCRN_GLB* screen, int32 x, int32 y, int16 colour);

// The device colour of a colour number: palette entries below 10 (so a non-black background
// swaps 0 and 7), the colour table above. A negative number (a switched-off layer) means its
// magnitude.
gdi::COLORREF KX_COLOR_VALUE(const KX_SCRN_GLB* screen, int16 colour);

namespace kxdetail {

// Calls f(slot, record) for every viewport the screen draws in (the single-viewport selector
// and the records' status decide), after making it the current viewport and selecting it.
template <class F>
void ForEachViewport(KX_SCRN_GLB* screen, F&& f);

void SelectViewport(KX_SCRN_GLB* screen, int16 slot);
bool ViewportDrawn(const KX_SCRN_GLB* screen, int16 slot);

template <class F>
void ForEachViewport(KX_SCRN_GLB* screen, F&& f) {
    for (int16 i = 0; i < screen->dataArea->vportCount && i < KX_MAX_VPORTS; ++i) {
        if (!ViewportDrawn(screen, i)) continue;
        SelectViewport(screen, i);
        f(i, screen->dataArea->vportSlots[i]);
    }
}

// Draws one entity with the routine of its type code; an insertion (23) gets the data area.
void DrawByType(KX_SCRN_GLB* screen, KX_DATA_AREA* area, int16 type, KX_ENTITY* entity);

// Takes one entity out of a block from the pass's share (KX_MAX_EXPANDED_ENTITIES); false when
// the share is spent, reported once for the screen.
bool TakeBlockEntity(KX_SCRN_GLB* screen);
// Reports an undrawn block insertion, once for the screen.
void ReportBlockRefused(KX_SCRN_GLB* screen);

// The viewport coordinates of a world point in the current viewport.
KX_PNT_3D MapCurrent(const KX_SCRN_GLB* screen, const KX_PNT_3D& p);

}  // namespace kxdetail

}  // namespace vek
