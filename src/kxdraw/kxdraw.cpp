// kxdraw.cpp — driver, dispatch, colours, layers, linetypes, dash patterns and the device
// primitives.
#include "kxdraw/kxdraw.h"

#include <cmath>
#include <cstring>

#include "kxcad/kxalloc.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdrwdim.h"
#include "kxdraw/kxdrwent.h"
#include "kxdraw/kxdrwpl.h"
#include "kxdraw/kxgraph.h"

namespace vek {

namespace {

// The comparison is case-sensitive, and a null name equals nothing, not even another null.
bool SameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The context is recognised by its id, so a pen selected into an earlier context does not count as
// live after the screen has been given another one.
bool PenIsLive(const KX_SCRN_GLB* s) {
    return s->currentPen != nullptr && s->dc != nullptr && s->dc->Id() == s->penDc;
}

// Selects back what the pen replaced (in the context it was selected into) and frees it.
void ReleasePen(KX_SCRN_GLB* s) {
    if (s->currentPen == nullptr) return;
    // The old object goes back before the pen is deleted, because a GDI object must not be deleted
    // while it is selected. If the screen's context has changed since, selecting back is skipped
    // and the pen is only freed.
    if (PenIsLive(s)) gdi::SelectObject(s->dc, s->replacedPen);
    gdi::DeleteObject(s->currentPen);
    s->currentPen = nullptr;
    s->replacedPen = nullptr;
    s->penDc = 0;
}

// The pen already selected draws this colour: no new pen.
bool PenDraws(const KX_SCRN_GLB* s, int16 colour) {
    // Colour values are compared, not indices, so different indices with one value share a pen: 5
    // and -5 do, for example.
    return PenIsLive(s) && s->currentPen->colour == KX_COLOR_VALUE(s, colour);
}

const char* LinetypeName(const KX_SCRN_GLB* s, int16 slot) {
    if (slot < 0 || slot >= KX_MAX_LTYPES || s->dataArea->ltypeSlots[slot] == nullptr)
        return nullptr;
    return s->dataArea->ltypeSlots[slot]->name;
}

// The dashes of a linetype into the screen's pattern: the first dash is split in half, one
// half opening and one closing the pattern.
void LoadLinePattern(KX_SCRN_GLB* s, int16 slot) {
    // The slot must be in range and filled; FindLinetype checks both before calling.
    const KX_LTYPE_TBL* lt = s->dataArea->ltypeSlots[slot];
    s->patternLength = lt->patternLength;
    // Twelve dashes at most, because splitting the first one adds an element and KX_DRAW_LINE_PAT
    // works with up to 13.
    const int wanted = lt->dashCount < 0 ? 0 : lt->dashCount > 12 ? 12 : lt->dashCount;
    int taken = 0;
    double dashes[12];
    if (lt->dashes != nullptr && lt->dashes->head != nullptr) {
        for (LL_LIST_ITEM* it = lt->dashes->head; it != nullptr && taken < wanted; it = it->next)
            if (it->data != nullptr) dashes[taken++] = *static_cast<const double*>(it->data);
    }
    if (taken == 0) {
        // Without dashes there is nothing to repeat: the line is drawn continuous.
        s->patternCount = 1;
        // A pattern length of 0 is what KX_DRAW_LINE_PAT tests to draw the line solid.
        s->patternLength = 0;
        s->patternElements[0] = 0;
        s->patternPen[0] = 1;
        return;
    }
    // For example the dashes 0.5, -0.25 become the elements 0.25, 0.25, 0.25 with pens 1, 0, 1.
    // The sum is still 0.75, and the line both begins and ends with a dash.
    const double first = dashes[0] * 0.5;
    dashes[0] = first;
    s->patternCount = static_cast<int16>(taken + 1);
    for (int k = 0; k <= taken; ++k) {
        const double d = k < taken ? dashes[k] : first;
        s->patternElements[k] = std::fabs(d);
        // The sign survives only in the pen flag. A dot, stored as 0, counts as pen down with
        // length 0.
        s->patternPen[k] = d >= 0 ? 1 : 0;
    }
}

// The slot falls back to 0 first, so an unknown or null name leaves 0 as the current linetype. The
// pattern is loaded only on a match.
void FindLinetype(KX_SCRN_GLB* s, const char* name) {
    s->currentLinetype = 0;
    for (int16 i = 0; i < s->dataArea->ltypeCount && i < KX_MAX_LTYPES; ++i) {
        if (s->dataArea->ltypeSlots[i] != nullptr &&
            SameName(s->dataArea->ltypeSlots[i]->name, name)) {
            s->currentLinetype = i;
            LoadLinePattern(s, i);
            return;
        }
    }
}

const char* LayerLinetypeName(const KX_SCRN_GLB* s) {
    const int16 l = s->currentLayer;
    // An out-of-range or empty current layer falls back to the layer in slot 0; if that is empty
    // too, the answer is null, which FindLinetype matches to nothing.
    const KX_LAYER_TBL* layer = l >= 0 && l < KX_MAX_LAYERS && s->dataArea->layerSlots[l] != nullptr
                                    ? s->dataArea->layerSlots[l]
                                    : s->dataArea->layerSlots[0];
    return layer != nullptr ? layer->linetype : nullptr;
}

// BYBLOCK inside a block: the linetype remembered for a nested insertion, else continuous.
const char* BlockLinetypeName(KX_SCRN_GLB* s, const char* name) {
    s->currentLinetype = 0;
    // Outside a nested insertion the name comes back unchanged, and the caller searches the table
    // for it as it stands.
    if (s->nestedInsertion != 1) return name;
    if (s->blockLinetypeSet == 1) {
        s->currentLinetype = s->blockLinetype;
        // What counts for the caller is the returned name: it goes to FindLinetype, which resets
        // the current slot, searches again and loads the pattern.
        return LinetypeName(s, s->blockLinetype);
    }
    for (int16 i = 0; i < s->dataArea->ltypeCount && i < KX_MAX_LTYPES; ++i) {
        if (s->dataArea->ltypeSlots[i] != nullptr &&
            SameName(s->dataArea->ltypeSlots[i]->name, "CONTINUOUS")) {
            s->currentLinetype = i;
            return s->dataArea->ltypeSlots[i]->name;
        }
    }
    return name;
}

KX_PNT_2D Transformed(const KX_SCRN_GLB* s, double x, double y) {
    KX_PNT_2D p{x, y};
    if (s->textTransformOn == 1) {
        // The input is copied so that the transform does not read from the point it is writing.
        const KX_PNT_2D in = p;
        KX_TRANSFORMPNT2D(&s->textTransform, &in, &p);
    }
    return p;
}

}  // namespace

namespace kxdetail {

// Draws one entity by its type code with the routine of its kind; 23 needs the data area.
void DrawByType(KX_SCRN_GLB* screen, KX_DATA_AREA* area, int16 type, KX_ENTITY* e) {
    switch (type) {
        case KX_POINT:
            KX_DRAW_PNT_ENTITY(screen, e);
            break;
        case KX_LINE:
            KX_DRAW_LINE_ENTITY(screen, e);
            break;
        case KX_CIRCLE:
            KX_DRAW_CIRCLE_ENTITY(screen, e);
            break;
        case KX_ARC:
            KX_DRAW_ARC_ENTITY(screen, e);
            break;
        case KX_TRACE:
            KX_DRAW_TRACE_ENTITY(screen, e);
            break;
        case KX_SOLID:
            KX_DRAW_SOLID_ENTITY(screen, e);
            break;
        case KX_TEXT:
            KX_DRAW_TEXT_ENTITY(screen, e);
            break;
        case KX_SHAPE:
            KX_DRAW_SHAPE_ENTITY(screen, e);
            break;
        case KX_POLYLINE:
            KX_DRAW_POLYLINE_ENTITY(screen, e);
            break;
        case KX_3DLINE:
            KX_DRAW_3DLINE_ENTITY(screen, e);
            break;
        case KX_3DFACE:
            KX_DRAW_3DFACE_ENTITY(screen, e);
            break;
        case KX_DIMENSION:
            KX_DRAW_DIM_ENTITY(screen, e);
            break;
        case KX_INSERT:
            // This routine gets the area rather than the screen, so the two arguments must belong
            // together. KX_DRAW_IT passes the area's own screen, and KX_DRAW_ENTITY the screen's
            // own area.
            KX_DRAW_BLOCK_ENTITY(area, e);
            break;
        default:  // attributes, vertices, viewports, images and unknown kinds
            break;
    }
}

bool ViewportDrawn(const KX_SCRN_GLB* s, int16 slot) {
    // A negative singleViewport means no restriction. Otherwise only that slot can be drawn, and
    // it still needs a record with a nonzero status. The slot itself is not range-checked here.
    if (s->singleViewport >= 0 && s->singleViewport != slot) return false;
    const KX_VPORT_TBL* v = s->dataArea->vportSlots[slot];
    return v != nullptr && v->status != 0;
}

void SelectViewport(KX_SCRN_GLB* s, int16 slot) {
    // MapCurrent reads this slot, so points are mapped through the viewport selected last.
    s->currentViewport = slot;
    KX_SET_VIEWPORT(s, slot);
}

KX_PNT_3D MapCurrent(const KX_SCRN_GLB* s, const KX_PNT_3D& p) {
    const int16 n = s->currentViewport;
    const KX_VPORT_TBL* v = n >= 0 && n < KX_MAX_VPORTS ? s->dataArea->vportSlots[n] : nullptr;
    // Without a current viewport the point maps to the origin instead of failing.
    if (v == nullptr) return {};
    return KX_WORLD_TO_VPORT(s, v, p);
}

}  // namespace kxdetail

// ---- driver and dispatch -------------------------------------------------------------------

int16 KX_DRAW_IT(KX_DATA_AREA* area) {
    // An area nobody made screen globals for has nothing to draw into.
    if (area == nullptr || area->entities == nullptr || area->screen == nullptr) return 1;
    LL_LIST_HDR* list = area->entities;
    area->screen->expandedEntities = 0;  // a new pass
    // The items are taken by link rather than through the list's own position, which the
    // routines of some kinds walk themselves.
    int32 n = LL_GET_LIST_COUNT(list);
    // The count taken beforehand limits the loop as well as the links, so items appended while
    // drawing are not drawn in this pass. The type comes from the list item, not from the entity.
    for (LL_LIST_ITEM* it = list->head; it != nullptr && n > 0; it = it->next, --n)
        kxdetail::DrawByType(area->screen, area, it->dataType, static_cast<KX_ENTITY*>(it->data));
    return 0;
}

int16 KX_DRAW_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* entity) {
    if (screen == nullptr || entity == nullptr) return 2;
    // At a block depth other than 0 the call is part of an outer drawing, so the count of expanded
    // entities must run on and is not reset.
    if (screen->blockDepth == 0) screen->expandedEntities = 0;  // a pass of its own
    kxdetail::DrawByType(screen, screen->dataArea, KX_GET_ENTITY_TYPE(entity), entity);
    return 0;
}

// ---- layers --------------------------------------------------------------------------------

namespace {

// The first slot of the layer the entity names, or -1. Found by name once and remembered in
// the entity until the layer table changes or the entity is given another layer name.
int16 EntityLayerSlot(const KX_SCRN_GLB* s, const KX_ENTITY* e) {
    const KX_DATA_AREA* area = s->dataArea;
    // A failed search is cached as well, as -1. Code that changes the layer slots must therefore
    // give the table a new stamp, or entities keep their old answer.
    if (e->layerSlotStamp == area->layerTableStamp) return e->layerSlot;
    const int16 count = area->layerCount < KX_MAX_LAYERS ? area->layerCount : KX_MAX_LAYERS;
    int16 found = -1;
    for (int16 i = 0; i < count && found < 0; ++i)
        if (area->layerSlots[i] != nullptr && SameName(area->layerSlots[i]->name, e->layer))
            found = i;
    // The entity is const for the caller; these two fields are only a cache, and have to be
    // mutable for this to compile.
    e->layerSlot = found;
    e->layerSlotStamp = area->layerTableStamp;
    return found;
}

}  // namespace

int16 KX_LAYER_THAWED(const KX_SCRN_GLB* s, const KX_ENTITY* e) {
    if (s == nullptr || e == nullptr) return 0;
    const int16 slot = EntityLayerSlot(s, e);
    // Any flag bit makes the layer count as not thawed, and so does a layer name that is not
    // found.
    return slot >= 0 && s->dataArea->layerSlots[slot]->flags == 0 ? 1 : 0;
}

int16 KX_SET_CURRENT_LAYER(KX_SCRN_GLB* s, const char* name) {
    if (s == nullptr || name == nullptr) return -1;
    // All 256 slots are searched, not just those below layerCount. If nothing matches, the current
    // layer stays as it was.
    for (int16 i = 0; i < KX_MAX_LAYERS; ++i) {
        if (s->dataArea->layerSlots[i] != nullptr &&
            SameName(s->dataArea->layerSlots[i]->name, name)) {
            s->currentLayer = i;
            return i;
        }
    }
    return -1;
}

int16 KX_SET_ENTITY_LAYER(KX_SCRN_GLB* s, const KX_ENTITY* e) {
    if (s == nullptr || e == nullptr) return -1;
    const int16 slot = EntityLayerSlot(s, e);
    // A layer past the used slots is found by name, as the name's own search does.
    if (slot < 0) return KX_SET_CURRENT_LAYER(s, e->layer);
    s->currentLayer = slot;
    return slot;
}

// ---- colours -------------------------------------------------------------------------------

void KX_GET_RGB_COLOR(int16 n, float32* red, float32* green, float32* blue) {
    // The components run from 0 to 1. A negative n takes none of the branches and gives black.
    double r = 0, g = 0, b = 0;
    if (n >= 0 && n <= 9) {
        static const double fixed[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
        r = fixed[n][0], g = fixed[n][1], b = fixed[n][2];
    } else if (n >= 10 && n < 250) {
        // Indices 10 to 249 form a colour wheel. For n = 30, h is 2.0, so k = 0 and f = 0.5; with
        // v = 1 and s = 1 this gives p = 0 and t = 0.5, hence red 1, green 0.5, blue 0.
        double h = (n - 10) / 10.0;
        if (h >= 24) h -= 24;
        const int k = static_cast<int>(h / 4);
        const double f = h / 4 - k;
        static const double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        // The last digit sets the shade: each pair of digits shares one brightness, and an odd
        // digit halves the saturation. Digit 5 gives v = 0.5 with s = 0.5. It also shifts h by
        // tenths, so the hue moves slightly within a decade.
        const double v = values[(n % 10) / 2];
        const double s = n % 2 == 1 ? 0.5 : 1.0;
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (k) {
            case 0:
                r = v, g = t, b = p;
                break;
            case 1:
                r = q, g = v, b = p;
                break;
            case 2:
                r = p, g = v, b = t;
                break;
            case 3:
                r = p, g = q, b = v;
                break;
            case 4:
                r = t, g = p, b = v;
                break;
            default:
                r = v, g = p, b = q;
                break;
        }
    } else if (n >= 250) {
        r = 1.0, g = 0.5, b = 0.35;
    }
    if (red != nullptr) *red = static_cast<float32>(r);
    if (green != nullptr) *green = static_cast<float32>(g);
    if (blue != nullptr) *blue = static_cast<float32>(b);
}

int16 KX_GET_DOS_COLOR(int16 colour) {
    static const int16 display[16] = {0, 4, 14, 2, 3, 1, 5, 15, 8, 12, 6, 10, 11, 9, 13, 7};
    // Only 1 to 15 are translated, for example 1 to 4. Zero, negative values and 16 upwards come
    // back unchanged.
    return colour >= 1 && colour <= 15 ? display[colour] : colour;
}

gdi::COLORREF KX_COLOR_VALUE(const KX_SCRN_GLB* s, int16 colour) {
    // A switched-off layer carries its colour negated; its magnitude is the colour.
    int c = colour < 0 ? -static_cast<int>(colour) : colour;
    // Indices 0 to 9 come from the screen's palette, so they can differ from the fixed colours of
    // KX_GET_RGB_COLOR, which serve when there is no screen. The mask keeps the three colour
    // bytes.
    if (c < 10 && s != nullptr) return s->palette[c] & 0xffffff;
    if (c > 32767) c = 32767;
    float32 r, g, b;
    KX_GET_RGB_COLOR(static_cast<int16>(c), &r, &g, &b);
    // The fractions are cut off, not rounded: 0.5 becomes 127, so index 30 gives 255, 127, 0.
    return gdi::RGB(static_cast<int>(r * 255.0), static_cast<int>(g * 255.0),
                    static_cast<int>(b * 255.0));
}

// Any earlier pen must go through ReleasePen first, since the fields that remember it are
// overwritten here.
void G_SETCOLOR(KX_SCRN_GLB* s, int16 colour) {
    if (s == nullptr || s->dc == nullptr) return;
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, KX_COLOR_VALUE(s, colour));
    // The object the pen replaces is kept so that ReleasePen can select it back, and the context's
    // id tells it whether that is still possible.
    s->replacedPen = gdi::SelectObject(s->dc, pen);
    s->currentPen = pen;
    s->penDc = s->dc->Id();
}

void KX_SET_CURRENT_COLOR(KX_SCRN_GLB* s, int16 c) {
    if (s == nullptr) return;
    const int16 forced = s->forcedColour;
    // A forced colour from 0 to 255 overrides every request, by layer and by block included. Any
    // value outside that range leaves the request in force.
    if (forced >= 0 && forced <= 255) {
        if (PenIsLive(s) && s->currentColour == forced) return;
        ReleasePen(s);
        s->currentColour = forced;
        if (s->graphicsOn == 1) G_SETCOLOR(s, forced);
        return;
    }
    int16 resolved;
    if (c == KX_BYLAYER) {
        // By layer depends on the current layer, so the entity's layer has to be set before its
        // colour. A missing layer record gives 7.
        const int16 l = s->currentLayer;
        const KX_LAYER_TBL* layer =
            l >= 0 && l < KX_MAX_LAYERS ? s->dataArea->layerSlots[l] : nullptr;
        resolved = layer != nullptr ? layer->colour : 7;
    } else if (c == KX_BYBLOCK) {
        // By block has three outcomes: in a nested insertion the remembered block colour, or 7 if
        // none is set; directly in a block the colour already current; outside any block 0, which
        // is also remembered as the block colour.
        if (s->inBlock == 1) {
            if (s->nestedInsertion == 1)
                resolved = s->blockColourSet == 1 ? s->blockColour : 7;
            else
                resolved = s->currentColour;  // the insertion's own colour
        } else {
            resolved = 0;
            s->blockColour = 0;
            s->blockColourSet = 1;
        }
    } else {
        resolved = c;
    }
    // The pen in the device context already has this colour's value: keep it.
    if (s->graphicsOn == 1 && PenDraws(s, resolved)) {
        s->currentColour = resolved;
        return;
    }
    // With graphics off the old pen is released all the same and only the index is recorded.
    ReleasePen(s);
    s->currentColour = resolved;
    if (s->graphicsOn == 1) G_SETCOLOR(s, resolved);
}

gdi::COLORREF G_SETBKCOLOR(KX_SCRN_GLB* s, int16 colour) {
    if (s == nullptr) return 0;
    return gdi::SetBkColor(s->dc, KX_COLOR_VALUE(s, colour));
}

gdi::COLORREF KX_SET_BKCOLOR(KX_SCRN_GLB* s, int16 colour) { return G_SETBKCOLOR(s, colour); }

// ---- linetypes and dashed lines ------------------------------------------------------------

const char* KX_SET_CURRENT_LINESTYLE(KX_SCRN_GLB* s, const char* name) {
    if (s == nullptr) return nullptr;
    // The answer is the linetype name from before the call, which lets a caller restore it later.
    // It points into the linetype table and is not a copy.
    const char* current = LinetypeName(s, s->currentLinetype);
    if (name != nullptr && SameName(name, current)) return current;
    if (name == nullptr) {
        s->currentLinetype = 0;
        return current;
    }
    const char* b = name;
    if (std::strcmp(b, "BYLAYER") == 0) {
        // The name comes from the current layer, so the layer must be set first.
        b = LayerLinetypeName(s);
        FindLinetype(s, b);
    } else if (s->inBlock != 1) {
        FindLinetype(s, b);
    } else if (std::strcmp(b, "BYBLOCK") != 0) {
        // An explicit linetype inside a block is remembered, so that a BYBLOCK entity in a nested
        // insertion can take it up.
        FindLinetype(s, b);
        s->blockLinetype = s->currentLinetype;
        s->blockLinetypeSet = 1;
    } else {
        b = BlockLinetypeName(s, b);
        FindLinetype(s, b);
    }
    return current;
}

void KX_DRAW_LINE_SOLID(KX_SCRN_GLB* s, const KX_PNT_3D* p1, const KX_PNT_3D* p2) {
    if (s == nullptr || p1 == nullptr || p2 == nullptr) return;
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        const KX_PNT_3D a = KX_WORLD_TO_VPORT(s, v, *p1), b = KX_WORLD_TO_VPORT(s, v, *p2);
        KX_DRAW_LINE(s, a.x, a.y, b.x, b.y, s->currentColour, 1);
    });
}

void KX_DRAW_LINE_PAT(KX_SCRN_GLB* s, const KX_PNT_3D* p1, const KX_PNT_3D* p2) {
    if (s == nullptr || p1 == nullptr || p2 == nullptr) return;
    if (s->patternLength == 0 || s->patternCount < 1) {
        KX_DRAW_LINE_SOLID(s, p1, p2);
        return;
    }
    const KX_HEADER* h = s->dataArea != nullptr ? s->dataArea->header : nullptr;
    // A missing header, or an LTSCALE that is zero, negative or not a number, counts as 1; the
    // negated comparison is what catches the last case.
    double scale = h != nullptr ? h->LTSCALE : 1;
    if (!(scale > KX_EPSILON)) scale = 1;
    double length = s->patternLength;
    if (std::fabs(scale - 1) > 2e-7) length *= scale;
    const double len = KX_DISTANCESPACE(p1, p2);
    if (len <= KX_EPSILON || !(length > 0)) {
        KX_DRAW_LINE_SOLID(s, p1, p2);
        return;
    }
    const double whole = std::floor(len / length);
    // Fewer than one pattern, or so many that they could not be told from a continuous line.
    if (!(whole >= 1) || whole > 32767) {
        KX_DRAW_LINE_SOLID(s, p1, p2);
        return;
    }
    int n = static_cast<int>(whole);
    // The pattern is stretched or shrunk to fit a whole number of times. With length 1, a line of
    // 10.25 keeps n = 10 and gets g = 1.025, while 10.75 goes to n = 11 and g of about 0.977. The
    // 0.5 is in drawing units, not a share of the pattern.
    const double r = std::fmod(len, length);
    double g = 1;
    if (std::fabs(r) > KX_EPSILON) {
        if (!(r > 0.5 + KX_TOL(0.5))) {
            g = len / n / length;
        } else {
            ++n;
            g = len / (n * length);
        }
    }
    KX_PLE_3D dir;
    KX_LINEEQSPACE(p1, p2, &dir);
    const int count = s->patternCount > 13 ? 13 : s->patternCount;
    KX_PNT_3D vec[13];
    for (int k = 0; k < count; ++k) {
        // Each element becomes a fraction of the whole line: 0.25 with g = 1.025 and len = 10.25
        // gives 0.025. If the elements add up to patternLength, n repetitions make up exactly 1
        // and the last step ends at p2.
        const double f = s->patternElements[k] * g / len * scale;
        vec[k] = {dir.dx * f, dir.dy * f, dir.dz * f};
    }
    // Each viewport slot keeps its own last mapped point, so a step maps only its end point. Only
    // the first element of the first repetition maps its start as well.
    KX_PNT_3D previous[KX_MAX_VPORTS];
    bool first = true;
    KX_PNT_3D S = *p1;
    for (int rep = 0; rep < n; ++rep) {
        for (int k = 0; k < count; ++k) {
            const KX_PNT_3D E{S.x + vec[k].x, S.y + vec[k].y, S.z + vec[k].z};
            kxdetail::ForEachViewport(s, [&](int16 i, KX_VPORT_TBL* v) {
                if (first) previous[i] = KX_WORLD_TO_VPORT(s, v, S);
                const KX_PNT_3D e = KX_WORLD_TO_VPORT(s, v, E);
                // Gaps are sent too, with pen 0, which only moves the position.
                KX_DRAW_LINE(s, previous[i].x, previous[i].y, e.x, e.y, s->currentColour,
                             s->patternPen[k]);
                previous[i] = e;
            });
            first = false;
            S = E;
        }
    }
}

// ---- device primitives ---------------------------------------------------------------------

void KX_DRAW_LINE(KX_SCRN_GLB* s, double x1, double y1, double x2, double y2, int16 colour,
                  int16 draw) {
    if (s == nullptr) return;
    // The text transform works on viewport coordinates and so comes before the conversion to
    // device pixels.
    const KX_PNT_2D a = Transformed(s, x1, y1), b = Transformed(s, x2, y2);
    const int32 dx1 = KX_GET_VPORT_X(s, a.x), dy1 = KX_GET_VPORT_Y(s, a.y);
    const int32 dx2 = KX_GET_VPORT_X(s, b.x), dy2 = KX_GET_VPORT_Y(s, b.y);
    // The colour goes first because setting it selects the pen that the line is drawn with.
    KX_SET_CURRENT_COLOR(s, colour);
    G_DRAWLINE(s, dx1, dy1, dx2, dy2, draw);
}

void KX_MOVE_TO(KX_SCRN_GLB* s, double x, double y) {
    if (s == nullptr) return;
    const KX_PNT_2D p = Transformed(s, x, y);
    G_MOVETO(s, KX_GET_VPORT_X(s, p.x), KX_GET_VPORT_Y(s, p.y));
}

// No colour is set here: the line takes the pen already selected and starts where the last move or
// line ended.
void KX_LINE_TO(KX_SCRN_GLB* s, double x, double y) {
    if (s == nullptr) return;
    const KX_PNT_2D p = Transformed(s, x, y);
    G_LINETO(s, KX_GET_VPORT_X(s, p.x), KX_GET_VPORT_Y(s, p.y));
}

void KX_DRAW_PNT(KX_SCRN_GLB* s, double x, double y, int16 colour) {
    if (s == nullptr) return;
    const KX_PNT_2D p = Transformed(s, x, y);
    G_DRAWPNT(s, KX_GET_VPORT_X(s, p.x), KX_GET_VPORT_Y(s, p.y), colour);
}

void KX_FILL_POLY(KX_SCRN_GLB* s, const KX_PNT_2D* points, int16 count, int16 style) {
    if (s == nullptr || points == nullptr || count < 1) return;
    auto* device = static_cast<gdi::POINT*>(
        kxalloc::Allocate(sizeof(gdi::POINT) * (static_cast<std::size_t>(count) + 1)));
    if (device == nullptr) {
        KX_MEMERR("kx_fill_poly");
        return;
    }
    // The points go straight to device pixels; unlike in KX_DRAW_LINE, the text transform is not
    // applied.
    for (int16 i = 0; i < count; ++i)
        device[i] = {KX_GET_VPORT_X(s, points[i].x), KX_GET_VPORT_Y(s, points[i].y)};
    // The current colour becomes the fill colour, and the pen is then set from it, since Polygon
    // draws the outline with the pen and the inside with the brush.
    KX_SETFILLSTYLE(s, style, s->currentColour);
    KX_SET_CURRENT_COLOR(s, s->fillColour);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(KX_COLOR_VALUE(s, s->fillColour));
    gdi::HGDIOBJ previous = gdi::SelectObject(s->dc, brush);
    const int previousMode = gdi::SetPolyFillMode(s->dc, gdi::ALTERNATE);
    gdi::Polygon(s->dc, device, count);
    kxalloc::Free(device);
    // The old brush is selected back before the new one is deleted, and the fill mode is restored,
    // so later drawing finds the context as it was apart from the pen.
    if (previous != nullptr) gdi::SelectObject(s->dc, previous);
    gdi::DeleteObject(brush);
    if (previousMode != 0) gdi::SetPolyFillMode(s->dc, previousMode);
}

void KX_FILL_RECTANGLE(KX_SCRN_GLB* s, int32 left, int32 top, int32 right, int32 bottom) {
    G_FILL_RECTANGLE(s, left, top, right, bottom);
}

int16 KX_SETFILLSTYLE(KX_SCRN_GLB* s, int16 style, int16 colour) {
    return G_SETFILLSTYLE(s, style, colour);
}

int16 KX_SET_CONIC_CHORDS(KX_SCRN_GLB* s, int16 count) {
    if (s == nullptr) return 0;
    // The previous count is returned so that a caller can put it back. Counts below 1 are raised
    // to 1.
    const int16 previous = s->chords;
    s->chords = count < 1 ? 1 : count;
    return previous;
}

int16 G_SETFILLSTYLE(KX_SCRN_GLB* s, int16 style, int16 colour) {
    if (s == nullptr) return colour;
    // The style is only recorded: the brushes made in KX_FILL_POLY and G_FILL_RECTANGLE are solid
    // whatever it is. The answer is the colour passed in, not the previous one.
    s->fillStyle = style;
    s->fillColour = colour;
    return colour;
}

void G_FILL_RECTANGLE(KX_SCRN_GLB* s, int32 left, int32 top, int32 right, int32 bottom) {
    if (s == nullptr || s->dc == nullptr) return;
    // The colour is the one last given to G_SETFILLSTYLE, so that call has to come first. The
    // corners are device pixels.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(KX_COLOR_VALUE(s, s->fillColour));
    gdi::HGDIOBJ previous = gdi::SelectObject(s->dc, brush);
    gdi::Rectangle(s->dc, left, top, right, bottom);
    gdi::SelectObject(s->dc, previous);
    gdi::DeleteObject(brush);
}

void G_MOVETO(KX_SCRN_GLB* s, int32 x, int32 y) {
    if (s != nullptr) gdi::MoveTo(s->dc, x, y);
}

void G_LINETO(KX_SCRN_GLB* s, int32 x, int32 y) {
    if (s != nullptr) gdi::LineTo(s->dc, x, y);
}

void G_DRAWLINE(KX_SCRN_GLB* s, int32 x1, int32 y1, int32 x2, int32 y2, int16 draw) {
    if (s == nullptr) return;
    // Either way the position ends at the second point, so a gap leaves the next dash starting in
    // the right place.
    if (draw == 1) {
        gdi::MoveTo(s->dc, x1, y1);
        gdi::LineTo(s->dc, x2, y2);
    } else {
        gdi::MoveTo(s->dc, x2, y2);
    }
}

void G_DRAWPNT(KX_SCRN_GLB* s, int32 x, int32 y, int16 colour) {
    // The pixel takes its colour value directly, so neither the pen nor the current colour
    // changes, and a forced colour has no effect here.
    if (s != nullptr) gdi::SetPixel(s->dc, x, y, KX_COLOR_VALUE(s, colour));
}

}  // namespace vek
