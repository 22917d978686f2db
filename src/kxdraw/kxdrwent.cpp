// kxdrwent.cpp — points, lines, circles, arcs, traces, solids, 3-D faces, texts, shapes and
// block insertions.
#include "kxdraw/kxdrwent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kxcad/kxarc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxdrwpl.h"
#include "kxdraw/kxgraph.h"

namespace vek {

namespace {

// The bare name is resolved by MakeLibraryPath when the first text is drawn, so text needs this
// file to be found at run time; shape entities draw from shapeTable instead and do not wait for
// it.
constexpr const char* kFontFile = "txt.dsc";
// Subshapes may call subshapes; a definition that calls itself stops here.
constexpr int kMaxSubshapeDepth = 8;

// Two null names do not match, so an unnamed slot in a shape or block table is never taken for the
// entry being looked up.
bool SameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The entity coordinate system of an extrusion, when the entity has one.
struct TExtrusion {
    // While this is false, cs has not been filled in and the call operator hands a null system to
    // Extruded, which returns the point unchanged.
    bool on = false;
    KX_ENTITY_COORDSYS cs;
    explicit TExtrusion(const KX_PNT_3D& e) {
        if (!kxdetail::HasExtrusion(e)) return;
        // The system is built at the origin, so toWorld has no shift of its own to add. ListPoints
        // counts on this: it carries the centre and the points separately and adds the results.
        const KX_PNT_3D origin{0, 0, 0};
        KX_DEF_ENTITY_COORDSYS(&origin, &e, &cs);
        on = true;
    }
    KX_PNT_3D operator()(const KX_PNT_3D& p) const {
        return kxdetail::Extruded(on ? &cs : nullptr, p);
    }
};

void MakeCurrent(KX_SCRN_GLB* s, const KX_ENTITY* e, bool linetype) {
    KX_SET_ENTITY_LAYER(s, e);
    KX_SET_CURRENT_COLOR(s, e->colour);
    // Kinds that pass false keep whatever linetype the previous entity left current, so their
    // drawing must not consult it.
    if (linetype) KX_SET_CURRENT_LINESTYLE(s, e->linetype);
}

// The frame every entity routine begins with: the arguments, the layer, the type data, then
// the entity's layer, colour and (for the kinds that have one) linetype made current. Null with
// the routine's result: nullCode for a null argument, 0 on a frozen layer, noData without data.
template <class T>
const T* BeginEntity(KX_SCRN_GLB* s, KX_ENTITY* e, bool linetype, int16 nullCode, int16 noData,
                     int16* result) {
    *result = nullCode;
    if (s == nullptr || e == nullptr) return nullptr;
    *result = 0;
    // The layer is tested before the data, so an entity on a frozen layer gives 0 even when it has
    // no type data, and no drawing state changes for it.
    if (!KX_LAYER_THAWED(s, e)) return nullptr;
    const auto* d = static_cast<const T*>(e->data);
    if (d == nullptr) {
        *result = noData;
        return nullptr;
    }
    MakeCurrent(s, e, linetype);
    return d;
}

// Meaningful only after MakeCurrent has run with linetype true; before that, currentLinetype still
// belongs to an earlier entity. Linetype 0 takes the solid routines.
bool Patterned(const KX_SCRN_GLB* s) { return s->currentLinetype != 0; }

// The points of a point list (KX_POLY_3D), carried through the extrusion and shifted by the
// carried centre when the list was built around the origin.
std::vector<KX_PNT_3D> ListPoints(LL_LIST_HDR* list, const TExtrusion& ext,
                                  const KX_PNT_3D& centre) {
    std::vector<KX_PNT_3D> out;
    // Without an extrusion the caller has already built the list around the real centre, so
    // nothing is added; adding the centre there would count it twice.
    const KX_PNT_3D shift = ext.on ? ext(centre) : KX_PNT_3D{};
    for (LL_LIST_ITEM* it = list->head; it != nullptr; it = it->next) {
        const auto* v = static_cast<const KX_POLY_3D*>(it->data);
        if (v == nullptr) continue;
        KX_PNT_3D p{v->x, v->y, v->z};
        if (ext.on) {
            p = ext(p);
            p = {p.x + shift.x, p.y + shift.y, p.z + shift.z};
        }
        out.push_back(p);
    }
    // The points are copies, so the caller may purge the list as soon as drawing is done.
    return out;
}

// In every viewport: a move to the first point and lines through the others, closed back to
// the first when asked.
void DrawPointRun(KX_SCRN_GLB* s, const std::vector<KX_PNT_3D>& pts, bool closed) {
    if (pts.empty()) return;
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        // The points are kept in world coordinates and mapped anew for each viewport. The mapped
        // first point is kept so that a closed run ends exactly where it began.
        const KX_PNT_3D first = KX_WORLD_TO_VPORT(s, v, pts.front());
        KX_MOVE_TO(s, first.x, first.y);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const KX_PNT_3D q = KX_WORLD_TO_VPORT(s, v, pts[i]);
            KX_LINE_TO(s, q.x, q.y);
        }
        if (closed) KX_LINE_TO(s, first.x, first.y);
    });
}

// ---- text and shapes -----------------------------------------------------------------------

std::string MakeLibraryPath(const char* name) {
    // An empty KXLINK counts as unset. In both cases the bare name is returned, which the system
    // resolves against the current directory.
    const char* link = std::getenv("KXLINK");
    if (link != nullptr && *link != '\0') return (std::filesystem::path(link) / name).string();
    return name;
}

void SetFontMetrics(KX_SCRN_GLB* s) {
    // Entry 0 of the font table holds the header, provided its first record is of kind 0. Without
    // one the metrics become 0, and KX_DRAW_TEXT_ENTITY then returns 4 because it divides by the
    // first of them.
    const LL_LIST_HDR* zero = s->fontTable[0];
    const auto* hdr = zero != nullptr && zero->head != nullptr && zero->head->dataType == 0
                          ? static_cast<const KX_SHAPE_HDR*>(zero->head->data)
                          : nullptr;
    for (int i = 0; i < 3; ++i) s->fontMetrics[i] = hdr != nullptr ? hdr->values[i] : 0;
    s->verticalText = 0;
    // Clearing the buffer first supplies the terminating zero, since the copy below takes just the
    // eight letters.
    std::memset(s->textStyle, 0, sizeof(s->textStyle));
    std::memcpy(s->textStyle, "STANDARD", 8);
    s->fontLoaded = 1;
}

bool LoadTextFont(KX_SCRN_GLB* s) {
    // The table is read once for the screen. A failed read leaves fontLoaded as it was, so the
    // next text entity tries the file again.
    if (s->fontLoaded == 1) return true;
    const std::string path = MakeLibraryPath(kFontFile);
    if (KX_GET_SHAPE_TABLE(path.c_str(), s->fontTable, s->names, 1) != 0) return false;
    SetFontMetrics(s);
    return true;
}

// Drawing units per unit of a shape definition. It is read afresh for each record, because records
// of kind 6 change vectorScale in the middle of a shape.
double Scaled(const KX_SCRN_GLB* s) { return s->characterScale * s->vectorScale; }

// Pen to Q: a stroke when the pen is down, else a move; Q at the text's elevation.
void ShapeDrawTo(KX_SCRN_GLB* s, double x, double y) {
    // Shape coordinates stay in the drawing's plane until here; the mapping to the current
    // viewport happens per point, which is why P can be advanced by callers without knowing the
    // viewport.
    const KX_PNT_3D v = kxdetail::MapCurrent(s, {x, y, s->textElevation});
    if (s->penDown == 1)
        KX_LINE_TO(s, v.x, v.y);
    else
        KX_MOVE_TO(s, v.x, v.y);
}

// An arc of a shape from the pen's end of it to the other, eight chords; the pen ends at the
// far end.
void ShapeDrawArc(KX_SCRN_GLB* s, const KX_ARC_2D& arc, KX_PNT_3D* P) {
    LL_LIST_HDR* list = LL_CREATE_LIST();
    if (list == nullptr) return;
    int16 count = 0;
    KX_ARCPNTS(&arc, 8, list, &count);
    std::vector<KX_PNT_2D> pts;
    for (LL_LIST_ITEM* it = list->head; it != nullptr; it = it->next) {
        const auto* v = static_cast<const KX_POLY_2D*>(it->data);
        if (v != nullptr) pts.push_back({v->x, v->y});
    }
    KX_PURGE_POLYGON(list);
    if (pts.empty()) return;
    // The list runs in the arc's own direction, which need not begin at the pen. The nearer end is
    // made the first: with the pen at (0,0) and ends (10,0) and (0,0), the list is reversed. On a
    // tie, as with a full circle, the order stays.
    const KX_PNT_2D pen{P->x, P->y};
    if (KX_DISTANCE(&pts.back(), &pen) < KX_DISTANCE(&pts.front(), &pen))
        std::reverse(pts.begin(), pts.end());
    // The move to the first point is made with the pen lifted, so a small gap between the pen and
    // the computed arc end leaves no stray stroke. penDown is put back before the chords are
    // drawn.
    if (s->penDown == 1) {
        const int16 down = s->penDown;
        s->penDown = 0;
        ShapeDrawTo(s, pts.front().x, pts.front().y);
        s->penDown = down;
        for (std::size_t i = 1; i < pts.size(); ++i) ShapeDrawTo(s, pts[i].x, pts[i].y);
    } else {
        // With the pen up there is nothing to trace, so a single move to the far end is enough.
        ShapeDrawTo(s, pts.back().x, pts.back().y);
    }
    P->x = pts.back().x;
    P->y = pts.back().y;
}

// A full turn comes out as 0, including values within the tolerance of 360, so 180 + 180 gives 0.
// Negative angles are brought up by the callers beforehand.
double Reduce360(double a) {
    a = kxdetail::ReduceAbove(a, 360.0, 360.0 + KX_TOL(360.0));
    if (std::fabs(a - 360.0) <= KX_TOL(360.0)) a = 0;
    return a;
}

// The arc of radius r whose pen end lies at angle `from` (degrees), running counter-clockwise
// to `to` or, when clockwise, from `to` counter-clockwise back to `from`.
void ShapeCentredArc(KX_SCRN_GLB* s, double r, double from, double to, bool clockwise,
                     KX_PNT_3D* P) {
    const KX_PNT_2D pen{P->x, P->y};
    KX_PNT_2D c;
    // The pen lies on the circle at angle `from`, so the centre is r away in the opposite
    // direction. With the pen at (10,0), r 10 and `from` 0, the direction is 180 and the centre
    // (0,0).
    KX_PNTANGLEDIST(0, &pen, r, Reduce360(from + 180.0), &c);
    KX_ARC_2D arc;
    // A clockwise arc is stored with its ends exchanged; ShapeDrawArc then turns the points round
    // by finding the end at the pen.
    if (clockwise)
        KX_SET_ARC_2D(c.x, c.y, r, KX_UNIT_DEGREES, to, from, &arc);
    else
        KX_SET_ARC_2D(c.x, c.y, r, KX_UNIT_DEGREES, from, to, &arc);
    ShapeDrawArc(s, arc, P);
}

// Bytes: radius, starting octant, number of octants, and a direction flag where nonzero means
// clockwise. With 10, 2, 2 the start is 90 degrees; flag 0 ends at 180, any other flag at 90 - 90
// = 0.
void ShapeOctantArc(KX_SCRN_GLB* s, const std::uint8_t* d, KX_PNT_3D* P) {
    const double r = d[0] * Scaled(s);
    const int a = d[1], b = d[2];
    const double start = 45.0 * a;
    if (d[3] == 0) {
        ShapeCentredArc(s, r, start, Reduce360(start + 45.0 * b), false, P);
    } else {
        double e = start - 45.0 * b;
        while (e < -KX_EPSILON) e += 360.0;
        ShapeCentredArc(s, r, start, Reduce360(e), true, P);
    }
}

// Bytes: signed x and y of the chord and a signed bulge, all in shape units. The arc is found from
// three points: the pen, the chord's end, and an apex |bulge| away from the chord's middle.
void ShapeBulgeArc(KX_SCRN_GLB* s, const std::uint8_t* d, KX_PNT_3D* P) {
    const double k = Scaled(s);
    const double dx = static_cast<std::int8_t>(d[0]) * k, dy = static_cast<std::int8_t>(d[1]) * k;
    const double bulge = static_cast<std::int8_t>(d[2]) * k;
    const KX_PNT_2D p{P->x, P->y}, e{P->x + dx, P->y + dy};
    if (std::fabs(bulge) <= KX_EPSILON) {  // no bulge: the chord itself
        ShapeDrawTo(s, e.x, e.y);
        P->x = e.x, P->y = e.y;
        return;
    }
    const KX_PNT_2D m{P->x + 0.5 * dx, P->y + 0.5 * dy};
    const double chord = KX_ARCANGLE(1, &p, &e);
    KX_PNT_2D apex;
    // A positive bulge puts the apex to the right of the chord, so the arc runs counter-clockwise.
    // At unit scale from (0,0) with chord (10,0) and bulge 5, the middle is (5,0) and the apex
    // (5,-5), a half circle below the chord.
    KX_PNTANGLEDIST(0, &m, std::fabs(bulge), chord + (bulge >= -KX_EPSILON ? -90.0 : 90.0), &apex);
    KX_ARC_2D arc;
    // When no arc can be made through the three points, the chord is drawn instead, so the pen
    // still reaches the end the following records start from.
    if (KX_ARC_3PNTS(&p, &apex, &e, &arc) != 0) {
        ShapeDrawTo(s, e.x, e.y);
        P->x = e.x, P->y = e.y;
        return;
    }
    // The arc is converted from radians to degrees, and its unit with it; all three assignments
    // belong together, or the angles would be read in the wrong unit.
    arc.unit = KX_UNIT_DEGREES;
    arc.start *= KX_DEG_PER_RAD;
    arc.end *= KX_DEG_PER_RAD;
    ShapeDrawArc(s, arc, P);
}

// Bytes 0 and 1 are fractions of an octant in 256ths, 2 and 3 the high and low byte of the radius,
// 4 and 5 the start octant and octant count, 6 the direction. Byte 0 of 128 with start octant 1
// gives 22.5 + 45 = 67.5 degrees; radius bytes 1 and 44 give 300.
void ShapeFractionalArc(KX_SCRN_GLB* s, const std::uint8_t* d, KX_PNT_3D* P) {
    const int a = d[4], b = d[5];
    const double start = d[0] * 45.0 / 256.0 + 45.0 * a;
    // The octant is wrapped into 0 to 7 both ways: 6 + 4 becomes 2, and clockwise 1 - 3 becomes 6.
    int endOctant = d[6] == 0 ? a + b : a - b;
    while (endOctant >= 8) endOctant -= 8;
    while (endOctant < 0) endOctant += 8;
    const double end = d[1] * 45.0 / 256.0 + 45.0 * endOctant;
    const double r = (256.0 * d[2] + d[3]) * Scaled(s);
    ShapeCentredArc(s, r, start, Reduce360(end), d[6] != 0, P);
}

void DrawShapeList(KX_SCRN_GLB* s, LL_LIST_HDR** table, int k, KX_PNT_3D* P, int depth);

void DrawShapeRecord(KX_SCRN_GLB* s, LL_LIST_HDR** table, int16 kind, const void* data,
                     KX_PNT_3D* P, int depth) {
    // The flag is raised by a record of kind 15 and uses up exactly one record, whatever its kind.
    // Testing it before the switch means that skipping a subshape call drops the whole subshape.
    if (s->skipNextRecord == 1) {
        s->skipNextRecord = 0;
        return;
    }
    // Steps for the sixteen directions, counter-clockwise from +x. The larger component is 1, not
    // the vector's length, so direction 2 with length 4 moves by (4,4) and ends on the
    // definition's grid.
    static const double dir[16][2] = {{1, 0},  {1, .5},  {1, 1},  {.5, 1},   {0, 1},   {-.5, 1},
                                      {-1, 1}, {-1, .5}, {-1, 0}, {-1, -.5}, {-1, -1}, {-.5, -1},
                                      {0, -1}, {.5, -1}, {1, -1}, {1, -.5}};
    const auto* d = static_cast<const std::uint8_t*>(data);
    switch (kind) {
        case 2: {
            if (d == nullptr) return;
            const double n = d[1] * Scaled(s);
            const double x = P->x + dir[d[0] & 15][0] * n, y = P->y + dir[d[0] & 15][1] * n;
            ShapeDrawTo(s, x, y);
            P->x = x, P->y = y;
            break;
        }
        case 3:
        case 8: {
            if (d == nullptr) return;
            // Offsets are signed bytes, so 254 means -2. Without the cast, strokes to the left or
            // downwards would run far to the right or up.
            const double x = P->x + static_cast<std::int8_t>(d[0]) * Scaled(s),
                         y = P->y + static_cast<std::int8_t>(d[1]) * Scaled(s);
            ShapeDrawTo(s, x, y);
            P->x = x, P->y = y;
            break;
        }
        case 4: {
            if (d == nullptr) return;
            KX_PNT_2D* stack = s->positionStack;
            if (d[0] == 5) {
                // A push shifts the older positions down; the stack keeps four, so a fifth push
                // drops the oldest.
                for (int i = 3; i > 0; --i) stack[i] = stack[i - 1];
                stack[0] = {P->x, P->y};
            } else {
                // Any first byte other than 5 is a pop. The freed bottom slot is filled with
                // (0,0), which is therefore what a pop from an empty stack yields.
                P->x = stack[0].x, P->y = stack[0].y;
                for (int i = 0; i < 3; ++i) stack[i] = stack[i + 1];
                stack[3] = {0, 0};
                // The device pen goes back with the pen point, without drawing.
                const int16 down = s->penDown;
                s->penDown = 0;
                ShapeDrawTo(s, P->x, P->y);
                s->penDown = down;
            }
            break;
        }
        case 5:
            if (d != nullptr) s->penDown = d[0];
            break;
        case 6:
            if (d == nullptr) return;
            // 3 divides the scale and any other first byte multiplies it. The change lasts for the
            // following records, also those after a subshape returns, so a shape that multiplies
            // by 2 has to divide by 2 to undo it.
            if (d[0] == 3) {
                if (d[1] != 0) s->vectorScale /= d[1];  // a zero divisor leaves the scale
            } else {
                s->vectorScale *= d[1];
            }
            break;
        case 1:
            if (d != nullptr) ShapeOctantArc(s, d, P);
            break;
        case 9:
        case 14:
            if (d != nullptr) ShapeBulgeArc(s, d, P);
            break;
        case 13:
            if (d != nullptr) ShapeFractionalArc(s, d, P);
            break;
        case 11:
            // The subshape works on the same pen, scale and position stack, so the caller's
            // remaining records continue from where it ended.
            if (d != nullptr) DrawShapeList(s, table, d[0], P, depth + 1);
            break;
        case 15:
            // The next record counts only for vertical text in a font whose third metric is 2;
            // otherwise it is passed over.
            s->skipNextRecord = s->fontMetrics[2] == 2 && s->verticalText == 1 ? 0 : 1;
            break;
        default:  // the header, 12 and unknown kinds
            break;
    }
}

void DrawShapeList(KX_SCRN_GLB* s, LL_LIST_HDR** table, int k, KX_PNT_3D* P, int depth) {
    // The number may come straight from text or from a shape record, so it is checked against the
    // table here. Depth starts at 0 and 8 is still drawn, which allows nine nested lists; anything
    // deeper is silently left out.
    if (table == nullptr || k < 0 || k >= KX_MAX_SHAPES || table[k] == nullptr ||
        depth > kMaxSubshapeDepth)
        return;
    for (LL_LIST_ITEM* it = table[k]->head; it != nullptr; it = it->next)
        DrawShapeRecord(s, table, it->dataType, it->data, P, depth);
}

// The text transform of a text or shape at viewport point (x0, y0).
void BuildTextTransform(KX_SCRN_GLB* s, double x0, double y0, bool upsideDown, bool backward) {
    KX_MATRIX_2D& m = s->textTransform;
    // The matrix starts as the identity for each viewport, because (x0, y0) differs between them.
    // Slant, mirroring and rotation are then added in that order, so the first two act along the
    // text's own axes before it is turned.
    KX_GETIDMATRIX2D(&m);
    s->textTransformOn = 0;
    const double a = s->obliquing;
    if (std::fabs(a) > KX_EPSILON) {
        // Slanted about the insertion point, by the angle itself.
        const double c = std::cos(a * KX_RAD_PER_DEG);
        // At 90 degrees the tangent has no finite value, so such a text is drawn without slant.
        if (std::fabs(c) > KX_EPSILON) {
            KX_TRANSLATEMATRIX2D(-x0, -y0, &m);
            KX_SHEARMATRIX2D(0, std::tan(a * KX_RAD_PER_DEG), &m);
            KX_TRANSLATEMATRIX2D(x0, y0, &m);
            s->textTransformOn = 1;
        }
    }
    for (int kind = 0; kind < 2; ++kind) {
        if (!(kind == 0 ? upsideDown : backward)) continue;
        // The reflection works about the origin, so the insertion point is moved there and back;
        // otherwise the mirrored text would land elsewhere.
        KX_TRANSLATEMATRIX2D(-x0, -y0, &m);
        KX_REFLECTMATRIX2D(static_cast<std::int8_t>(kind), &m);
        KX_TRANSLATEMATRIX2D(x0, y0, &m);
        s->textTransformOn = 1;
    }
    // Any rotation turns the text, a negative one clockwise.
    if (std::fabs(s->rotation) > KX_EPSILON) {
        const KX_PNT_2D c{x0, y0};
        KX_ROTATIONMATRIX2D(s->rotation, &c, &m);
        s->textTransformOn = 1;
    }
}

// ---- blocks --------------------------------------------------------------------------------

bool OnBlockStack(const KX_SCRN_GLB* s, const KX_BLOCK_ENT* b) {
    // Blocks are compared by address. The stack holds the blocks now being drawn, from the
    // outermost inwards, so the same block inserted twice side by side is not mistaken for one
    // that contains itself.
    for (int i = 0; i < s->blockDepth && i < KX_MAX_BLOCK_DEPTH; ++i)
        if (s->blockStack[i] == b) return true;
    return false;
}

}  // namespace

namespace kxdetail {

// A block insertion left undrawn (nested too deep, including itself, or past the pass's share of
// block entities) is reported once for the screen, not at every paint.
void ReportBlockRefused(KX_SCRN_GLB* s) {
    if (s->blockGuardReported != 0) return;
    KX_DISPLAY_MSG("BLOCKNEST", s->blockDepth, "kx_draw_block_entity");
    s->blockGuardReported = 1;
}

bool TakeBlockEntity(KX_SCRN_GLB* s) {
    // One count covers all nesting levels, because the depth limit alone does not bound the work:
    // if each block inserts the next one ten times, five levels already make 100,000 insertions.
    if (s->expandedEntities >= s->expansionLimit) {
        ReportBlockRefused(s);
        return false;
    }
    ++s->expandedEntities;
    return true;
}

bool HasExtrusion(const KX_PNT_3D& e) {
    // The usual direction (0,0,1) has neither x nor y, so such entities skip the transform and use
    // their coordinates directly.
    return std::fabs(e.x) > KX_EPSILON || std::fabs(e.y) > KX_EPSILON;
}

KX_PNT_3D Extruded(const KX_ENTITY_COORDSYS* cs, const KX_PNT_3D& p) {
    if (cs == nullptr) return p;
    KX_PNT_3D out;
    KX_TRANSFORMPNT3D(&cs->toWorld, &p, &out);
    return out;
}

}  // namespace kxdetail

// ---- points and lines ----------------------------------------------------------------------

int16 KX_DRAW_PNT_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_PNT_ENT>(s, e, false, 3, 2, &result);
    if (d == nullptr) return result;
    const KX_PNT_3D p = TExtrusion(e->extrusion)(d->point);
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        const KX_PNT_3D q = KX_WORLD_TO_VPORT(s, v, p);
        KX_DRAW_PNT(s, q.x, q.y, s->currentColour);
    });
    return 0;
}

namespace {
int16 DrawLineKind(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_LINE_ENT>(s, e, true, 3, 2, &result);
    if (d == nullptr) return result;
    const TExtrusion ext(e->extrusion);
    const KX_PNT_3D a = ext(d->start), b = ext(d->end);
    // Both ends are already in world coordinates here, so the solid and the patterned routine are
    // given the same line.
    if (Patterned(s))
        KX_DRAW_LINE_PAT(s, &a, &b);
    else
        KX_DRAW_LINE_SOLID(s, &a, &b);
    return 0;
}
}  // namespace

int16 KX_DRAW_LINE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) { return DrawLineKind(s, e); }
int16 KX_DRAW_3DLINE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) { return DrawLineKind(s, e); }

// ---- circles and arcs ----------------------------------------------------------------------

int16 KX_DRAW_CIRCLE_SOLID(KX_SCRN_GLB* s, const KX_CIRCLE_ENT* c, const KX_PNT_3D* extrusion) {
    if (s == nullptr || c == nullptr) return 0;
    LL_LIST_HDR* list = LL_CREATE_LIST();
    if (list == nullptr) return 0;
    // A null extrusion is replaced by (0,0,1), which TExtrusion treats as having none.
    const TExtrusion ext(extrusion != nullptr ? *extrusion : KX_PNT_3D{0, 0, 1});
    const int16 chords = s->chords < 1 ? 1 : s->chords;
    int16 count = 0;
    // With an extrusion the circle is built around the origin, and ListPoints carries its points
    // and the centre into world coordinates before adding them.
    if (ext.on)
        KX_CIRCLEPNTS_3D(0, 0, 0, c->radius, chords, &count, list);
    else
        KX_CIRCLEPNTS_3D(c->centre.x, c->centre.y, c->centre.z, c->radius, chords, &count, list);
    DrawPointRun(s, ListPoints(list, ext, c->centre), true);
    return KX_PURGE_POLYGON(list);
}

int16 KX_DRAW_ARC_SOLID(KX_SCRN_GLB* s, const KX_ARC_ENT* a, const KX_PNT_3D* extrusion) {
    if (s == nullptr || a == nullptr) return 0;
    LL_LIST_HDR* list = LL_CREATE_LIST();
    if (list == nullptr) return 0;
    const TExtrusion ext(extrusion != nullptr ? *extrusion : KX_PNT_3D{0, 0, 1});
    const int16 chords = s->chords < 1 ? 1 : s->chords;
    // Arc entities hold degrees while the point generator takes radians.
    const double start = a->start * KX_RAD_PER_DEG, end = a->end * KX_RAD_PER_DEG;
    if (ext.on)
        KX_ARCPNTS_3D(0, 0, 0, a->radius, start, end, chords, list);
    else
        KX_ARCPNTS_3D(a->centre.x, a->centre.y, a->centre.z, a->radius, start, end, chords, list);
    DrawPointRun(s, ListPoints(list, ext, a->centre), false);
    KX_SET_VIEWPORT(s, 0);
    return KX_PURGE_POLYGON(list);
}

namespace {

// Dashes around a circle or along an arc of the given length, from the start angle: n patterns
// whose elements are corrected by t so that they fill the length exactly.
void DrawDashedRound(KX_SCRN_GLB* s, const KX_ENTITY* e, const KX_PNT_3D& centre, double radius,
                     double length, double startAngle) {
    const double L = s->patternLength;
    // Whole patterns that fit, at least one because DashesFit has refused a pattern longer than
    // the curve. That also keeps n from being 0 in the divisions below.
    const double whole = std::floor(length / L);
    int n = static_cast<int>(whole);
    const double r = std::fmod(length, L);
    const int m = s->patternCount > 13 ? 13 : s->patternCount;
    double t = 0;
    // What is left over is spread evenly over all elements. Length 10.4 with a pattern of 2 and
    // two elements gives n = 5 and t = 0.4 / 5 / 2 = 0.04. Length 11 leaves 1, so a sixth pattern
    // is added and t = -(2 - 1) / 6 / 2, about -0.083: 12 - 1 = 11.
    if (std::fabs(r) > KX_EPSILON) {
        if (!(r > 0.5 + KX_TOL(0.5))) {
            t = r / n / m;
        } else {
            ++n;
            t = -(L - r) / n / m;
        }
    }
    double angles[13];
    // Length along the curve over radius is an angle in radians, turned into degrees because the
    // pieces are arc entities. An element of 2 on radius 10 spans about 11.46 degrees.
    for (int k = 0; k < m; ++k) angles[k] = (s->patternElements[k] + t) * 57.296 / radius;
    // Dashes are short, so four chords each will do; the previous setting is put back at the end,
    // since later circles and arcs use it too.
    const int16 old = KX_SET_CONIC_CHORDS(s, 4);
    double angle = startAngle;
    for (int rep = 0; rep < n; ++rep) {
        for (int k = 0; k < m; ++k) {
            if (s->patternPen[k] == 1) {
                // An element shortened below nothing by the correction is a dot, not a
                // nearly full turn.
                KX_ARC_ENT piece{centre, radius, angle, angle + (angles[k] > 0 ? angles[k] : 0)};
                KX_DRAW_ARC_SOLID(s, &piece, &e->extrusion);
            }
            // Gaps advance the angle as dashes do, by the corrected value, so that the last
            // element ends where the curve does.
            angle += angles[k];
        }
    }
    KX_SET_CONIC_CHORDS(s, old);
}

// Too many patterns to tell from a continuous line, or none at all.
bool DashesFit(const KX_SCRN_GLB* s, double length, double radius) {
    const double L = s->patternLength;
    // The tests also protect DrawDashedRound's divisions: by the radius, by the element count, and
    // by a pattern count that must fit an int.
    return L > KX_EPSILON && radius > KX_EPSILON && s->patternCount >= 1 && !(L > length) &&
           length / L <= 32767;
}

}  // namespace

int16 KX_DRAW_CIRCLE_PAT(KX_SCRN_GLB* s, KX_ENTITY* e) {
    // Unlike the entity routines, this one does not look at the layer or set the colour, and its
    // result is the chord setting rather than an error code; KX_DRAW_CIRCLE_ENTITY does that work
    // first.
    if (s == nullptr || e == nullptr || e->data == nullptr) return 0;
    const auto* c = static_cast<const KX_CIRCLE_ENT*>(e->data);
    const double C = c->radius * 6.2831853072;
    if (!DashesFit(s, C, c->radius)) {
        KX_DRAW_CIRCLE_SOLID(s, c, &e->extrusion);
        return s->chords;
    }
    DrawDashedRound(s, e, c->centre, c->radius, C, 0);
    return s->chords;
}

int16 KX_DRAW_ARC_PAT(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return 0;
    const auto* a = static_cast<const KX_ARC_ENT*>(e->data);
    KX_ARC_2D arc;
    KX_SET_ARC_2D(a->centre.x, a->centre.y, a->radius, KX_UNIT_RADIANS, a->start * KX_RAD_PER_DEG,
                  a->end * KX_RAD_PER_DEG, &arc);
    // Measured on a radian copy of the arc; the dashes themselves start from the entity's angle in
    // degrees.
    const double length = KX_ARCLENGTH(&arc);
    if (!DashesFit(s, length, a->radius)) {
        KX_DRAW_ARC_SOLID(s, a, &e->extrusion);
        return s->chords;
    }
    const KX_ARC_ENT copy = *a;
    DrawDashedRound(s, e, copy.centre, copy.radius, length, copy.start);
    return s->chords;
}

int16 KX_DRAW_CIRCLE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_CIRCLE_ENT>(s, e, true, 2, 2, &result);
    if (d == nullptr) return result;
    if (Patterned(s))
        KX_DRAW_CIRCLE_PAT(s, e);
    else
        KX_DRAW_CIRCLE_SOLID(s, d, &e->extrusion);
    return 0;
}

int16 KX_DRAW_ARC_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_ARC_ENT>(s, e, true, 2, 2, &result);
    if (d == nullptr) return result;
    if (Patterned(s))
        KX_DRAW_ARC_PAT(s, e);
    else
        KX_DRAW_ARC_SOLID(s, d, &e->extrusion);
    return 0;
}

// ---- traces, solids and faces --------------------------------------------------------------

namespace {
int16 DrawQuad(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_SOLID_ENT>(s, e, false, 3, 2, &result);
    if (d == nullptr) return result;
    const TExtrusion ext(e->extrusion);
    // First, second, fourth, third: the outline follows the quadrilateral's edges.
    const KX_PNT_3D corners[4] = {ext(d->corner[0]), ext(d->corner[1]), ext(d->corner[3]),
                                  ext(d->corner[2])};
    const int16 fill = s->fillFlag != 0 ? 1 : 0;
    kxdetail::ForEachViewport(s,
                              [&](int16, KX_VPORT_TBL*) { KX_DRAW_THICK_PLINE(s, corners, fill); });
    return 0;
}
}  // namespace

int16 KX_DRAW_TRACE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) { return DrawQuad(s, e); }
int16 KX_DRAW_SOLID_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) { return DrawQuad(s, e); }

int16 KX_DRAW_3DFACE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    int16 result;
    const auto* d = BeginEntity<KX_3DFACE_ENT>(s, e, false, 3, 2, &result);
    if (d == nullptr) return result;
    const TExtrusion ext(e->extrusion);
    KX_PNT_3D c[4];
    for (int i = 0; i < 4; ++i) c[i] = ext(d->corner[i]);
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        KX_PNT_3D q[4];
        for (int i = 0; i < 4; ++i) q[i] = KX_WORLD_TO_VPORT(s, v, c[i]);
        for (int i = 0; i < 4; ++i) {
            const KX_PNT_3D& a = q[i];
            const KX_PNT_3D& b = q[(i + 1) % 4];
            // Bit i hides the edge from corner i to the next, with bit 3 for the edge back to the
            // first. A value of 5 hides the first and third edges; hidden ones are still passed
            // on, with draw 0.
            const int16 draw = (d->invisible & (1 << i)) != 0 ? 0 : 1;
            KX_DRAW_LINE(s, a.x, a.y, b.x, b.y, s->currentColour, draw);
        }
    });
    return 0;
}

// ---- texts and shapes ----------------------------------------------------------------------

int16 KX_DRAW_TEXT_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr) return 2;
    s->textTransformOn = 0;
    if (!KX_LAYER_THAWED(s, e)) return 0;
    const auto* t = static_cast<const KX_TEXT_ENT*>(e->data);
    if (t == nullptr) return 3;
    MakeCurrent(s, e, true);
    if (!LoadTextFont(s)) return 4;
    // A font without a character height cannot be scaled to the text's height.
    if (s->fontMetrics[0] <= 0) return 4;
    // Makes a capital of the font's nominal height come out at the text's height: height 3 in a
    // font of height 6 gives 0.5 drawing units per shape unit.
    s->characterScale = t->height / s->fontMetrics[0];
    s->vectorScale = t->widthFactor;
    s->penDown = 1;
    s->rotation = t->rotation;
    s->obliquing = t->obliquing;
    const bool backward = (t->generation & 2) != 0, upsideDown = (t->generation & 4) != 0;
    s->currentText = e;
    const KX_PNT_3D I = TExtrusion(e->extrusion)(t->insertion);
    s->textElevation = I.z;
    const char* text = t->text != nullptr ? t->text : "";
    const std::size_t length = std::strlen(text);
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        // Switched off while the origin is computed, so that the matrix left by the previous
        // viewport is not in force; BuildTextTransform turns it on again if this text needs one.
        s->textTransformOn = 0;
        const KX_PNT_3D origin = KX_WORLD_TO_VPORT(s, v, I);
        KX_MOVE_TO(s, origin.x, origin.y);
        BuildTextTransform(s, origin.x, origin.y, upsideDown, backward);
        // The pen restarts at the insertion point in each viewport and is then passed from
        // character to character: where one shape ends, the next begins.
        KX_PNT_3D P = I;
        for (std::size_t i = 0; i < length; ++i) {
            int k = static_cast<unsigned char>(text[i]);
            // %%d, %%p and %%c select table entries 256, 257 and 258, just past the single-byte
            // characters, and use up three characters. With any other letter the percent sign is
            // drawn as itself and the scan goes on with the next character.
            if (k == '%' && i + 2 < length && text[i + 1] == '%') {
                const char c = text[i + 2];
                const int special = c == 'd' ? 256 : c == 'p' ? 257 : c == 'c' ? 258 : 0;
                if (special != 0) {
                    k = special;
                    i += 2;
                }
            }
            if (s->fontTable[k] != nullptr)
                KX_DRAW_SHAPE(s, s->fontTable, static_cast<int16>(k), &P);
        }
    });
    s->textTransformOn = 0;
    return 0;
}

int16 KX_DRAW_SHAPE(KX_SCRN_GLB* s, LL_LIST_HDR* table[KX_MAX_SHAPES], int16 k, KX_PNT_3D* pen) {
    // The definition is looked up in the table it is drawn from.
    if (s == nullptr || pen == nullptr) return 0;
    DrawShapeList(s, table, k, pen, 0);
    return 0;
}

int16 KX_DRAW_SHAPE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (e == nullptr) return 2;
    if (s == nullptr) return 3;
    s->textTransformOn = 0;
    if (!KX_LAYER_THAWED(s, e)) return 5;
    const auto* d = static_cast<const KX_SHAPE_ENT*>(e->data);
    if (d == nullptr || d->name == nullptr) return 3;
    MakeCurrent(s, e, true);
    s->characterScale = d->size;
    s->vectorScale = d->widthFactor;
    s->penDown = 1;
    s->rotation = d->rotation;
    s->obliquing = d->obliquing;
    s->currentText = e;
    const KX_PNT_3D I = TExtrusion(e->extrusion)(d->insertion);
    s->textElevation = I.z;
    bool drawn = false;
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL* v) {
        s->textTransformOn = 0;
        const KX_PNT_3D origin = KX_WORLD_TO_VPORT(s, v, I);
        KX_MOVE_TO(s, origin.x, origin.y);
        BuildTextTransform(s, origin.x, origin.y, false, false);
        // The name is looked for across the whole table without stopping at the first match; each
        // matching entry is drawn from the insertion point again with the pen down.
        for (int i = 0; i < KX_MAX_SHAPES; ++i) {
            if (!SameName(s->names[i], d->name) || s->shapeTable[i] == nullptr) continue;
            KX_PNT_3D P = I;
            s->penDown = 1;
            KX_DRAW_SHAPE(s, s->shapeTable, static_cast<int16>(i), &P);
            drawn = true;
        }
    });
    s->textTransformOn = 0;
    // 5 means that no viewport drew a shape of this name; a frozen layer gives the same result
    // above.
    return drawn ? 0 : 5;
}

// Estimates a width from the dimension text height and a factor per character, without loading the
// font. With DIMTXT 0.18, "1.5" gives 0.18 * (0.65 + 0.35 + 1) = 0.36.
double KX_TEXT_ULEN(const KX_SCRN_GLB* s, const char* text) {
    if (s == nullptr || s->dataArea == nullptr || s->dataArea->header == nullptr || text == nullptr)
        return 0;
    const double h = s->dataArea->header->DIMTXT;
    double sum = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        double f = 1.0;
        switch (*c) {
            case ' ':
                f = 1.45;
                break;
            case '!':
            case ',':
            case '.':
                f = 0.35;
                break;
            case '"':
            case '(':
            case '1':
            case '<':
            case 'I':
            case '[':
            case ']':
            case '{':
            case '|':
            case '}':
                f = 0.65;
                break;
            case '\'':
                f = 0.5;
                break;
            case ')':
                f = 0.7;
                break;
            case '0':
            case '>':
            case 'j':
                f = 0.85;
                break;
            case ':':
            case ';':
            case 'i':
                f = 0.33;
                break;
            case '?':
                f = 0.8;
                break;
            case 'V':
                f = 1.35;
                break;
            case 'W':
                f = 1.3;
                break;
            default:
                break;
        }
        sum += h * f;
    }
    return sum;
}

// ---- block insertions ----------------------------------------------------------------------

int16 KX_SET_BLOCK_MATRIX(KX_SCRN_GLB* s, const KX_ENTITY* insertion) {
    if (s == nullptr || insertion == nullptr || insertion->data == nullptr) return 0;
    const auto* ins = static_cast<const KX_INSERT_ENT*>(insertion->data);
    // An outermost insertion starts from the identity; a nested one keeps the enclosing block's
    // matrix, which is combined with its own below. blockBase must already be that of the block
    // being inserted.
    if (s->nestedInsertion == 0) KX_GETIDMATRIX3D(&s->blockMatrix);
    const KX_PNT_3D& I = ins->insertion;
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    // The block's base point is brought onto the insertion point first, and the later steps leave
    // that point fixed. With base (2,0,0), insertion (10,0,0) and x scale 3, block point (3,0,0)
    // goes to (11,0,0) and then to (13,0,0).
    KX_TRANSLATEMATRIX3D(I.x - s->blockBase.x, I.y - s->blockBase.y, I.z - s->blockBase.z, &m);
    KX_SCALEMATRIX3D(std::fabs(ins->xScale), std::fabs(ins->yScale), std::fabs(ins->zScale), &I,
                     &m);
    for (int kind = 0; kind < 2; ++kind) {
        // The scaling above used magnitudes only, so the sign of the x or y scale is applied here
        // as a reflection about the insertion point.
        if (!((kind == 0 ? ins->xScale : ins->yScale) < -KX_EPSILON)) continue;
        KX_TRANSLATEMATRIX3D(-I.x, -I.y, -I.z, &m);
        KX_REFLECTMATRIX3D(static_cast<std::int8_t>(kind), &m);
        KX_TRANSLATEMATRIX3D(I.x, I.y, I.z, &m);
    }
    if (std::fabs(ins->rotation) > KX_EPSILON) {
        const KX_PNT_3D& ex = insertion->extrusion;
        // The axis runs through the insertion point along the extrusion, so the block turns in its
        // own plane rather than always about z.
        const KX_LINE_3D axis{I, {I.x + ex.x, I.y + ex.y, I.z + ex.z}};
        KX_ROTATIONMATRIX3D(3, ins->rotation, &axis, &m);
    }
    KX_MATRIX_3D combined;
    // The product goes to a separate matrix because blockMatrix is itself an operand.
    KX_MAT_MULT(&m, &s->blockMatrix, &combined);
    s->blockMatrix = combined;
    return 0;
}

int16 KX_DRAW_BLOCK_ENTITY(KX_DATA_AREA* area, KX_ENTITY* insertion) {
    if (area == nullptr || area->screen == nullptr || insertion == nullptr ||
        insertion->data == nullptr)
        return 2;
    const auto* ins = static_cast<const KX_INSERT_ENT*>(insertion->data);
    if (area->blocks == nullptr || ins->block == nullptr) return 3;
    KX_SCRN_GLB* s = area->screen;
    s->insertionPoint = ins->insertion;
    for (LL_LIST_ITEM* it = area->blocks->head; it != nullptr; it = it->next) {
        const auto* block = static_cast<const KX_BLOCK_ENT*>(it->data);
        if (block == nullptr || !SameName(block->name, ins->block) || block->entities == nullptr)
            continue;
        // The reader keeps insertions as they are, so a block may include itself, directly or
        // through others, or nest without end: such an insertion is not drawn.
        if (s->blockDepth >= KX_MAX_BLOCK_DEPTH || OnBlockStack(s, block) ||
            s->expandedEntities >= s->expansionLimit) {
            kxdetail::ReportBlockRefused(s);
            break;
        }
        // Entered before any entity is drawn, so an insertion of this same block further down
        // finds it on the stack. Each way out of the entity loop reaches the matching decrement.
        s->blockStack[s->blockDepth++] = block;
        s->inBlock = 1;
        MakeCurrent(s, insertion, true);
        // The order matters: KX_SET_BLOCK_MATRIX reads blockBase, and the entities drawn
        // afterwards depend on the matrix it leaves.
        s->blockBase = block->base;
        KX_SET_BLOCK_MATRIX(s, insertion);
        for (LL_LIST_ITEM* item = block->entities->head; item != nullptr; item = item->next) {
            // When the share is used up the loop ends, but the stack is still unwound below;
            // enclosing blocks then stop at their own next entity.
            if (!kxdetail::TakeBlockEntity(s)) break;
            auto* entity = static_cast<KX_ENTITY*>(item->data);
            if (item->dataType != KX_INSERT) {
                kxdetail::DrawByType(s, area, item->dataType, entity);
                continue;
            }
            // The nested call overwrites the matrix, base, insertion point, layer, colour and
            // linetype held in the screen. All are set back after it, or the rest of this block
            // would be drawn with the inner block's placement and properties.
            const KX_MATRIX_3D saved = s->blockMatrix;
            s->nestedInsertion = 1;
            s->inBlock = 0;
            KX_DRAW_BLOCK_ENTITY(area, entity);
            s->inBlock = 1;
            s->blockMatrix = saved;
            s->nestedInsertion = 0;
            MakeCurrent(s, insertion, true);
            s->blockBase = block->base;
            s->insertionPoint = ins->insertion;
        }
        --s->blockDepth;
        // The first usable block of that name is the one drawn; a name that matches none draws
        // nothing and still gives 0.
        break;
    }
    s->inBlock = 0;
    return 0;
}

}  // namespace vek
