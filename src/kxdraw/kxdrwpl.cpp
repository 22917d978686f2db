// kxdrwpl.cpp — polylines with widths and bulges, 3-D polylines, meshes and polyface meshes.
#include "kxdraw/kxdrwpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kxcad/kxalloc.h"
#include "kxcad/kxarc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxdrwent.h"
#include "kxdraw/kxgraph.h"

namespace vek {

namespace {

// A width at or below KX_EPSILON counts as no width, so a rounding residue does not send a whole
// polyline down the wide drawing path.
bool Positive(double v) { return v > KX_EPSILON; }

const KX_ENTITY* EntityOf(const LL_LIST_ITEM* it) {
    return it != nullptr ? static_cast<const KX_ENTITY*>(it->data) : nullptr;
}

// A missing item, a missing entity and missing type data all come back as null, so callers need
// one test before they read the vertex.
const KX_VERTEX_ENT* VertexOf(const LL_LIST_ITEM* it) {
    const KX_ENTITY* e = EntityOf(it);
    return e != nullptr ? static_cast<const KX_VERTEX_ENT*>(e->data) : nullptr;
}

int16 ColourOf(const LL_LIST_ITEM* it) {
    const KX_ENTITY* e = EntityOf(it);
    return e != nullptr ? e->colour : KX_BYLAYER;
}

bool Closed(const KX_SCRN_GLB* s) { return (s->polylineState & KX_PLINE_CLOSED) != 0; }

KX_PNT_3D At(const KX_POLY_VERTEX& v) { return {v.x, v.y, v.z}; }

// Included angle in degrees of a bulge.
double BulgeDegrees(double bulge) { return std::atan(std::fabs(bulge)) * 4 * 57.2957795131; }

// The points of an arc, from the bulge's start vertex to its end vertex.
std::vector<KX_PNT_2D> ArcPoints(const KX_ARC_2D& arc, int16 chords, double bulge) {
    std::vector<KX_PNT_2D> out;
    LL_LIST_HDR* list = LL_CREATE_LIST();
    // An empty result also stands for failure here; KX_GET_ARC_WIDTHS then adds no vertices for
    // the arc.
    if (list == nullptr) return out;
    int16 count = 0;
    KX_ARCPNTS(&arc, chords, list, &count);
    for (LL_LIST_ITEM* it = list->head; it != nullptr; it = it->next) {
        const auto* p = static_cast<const KX_POLY_2D*>(it->data);
        if (p != nullptr) out.push_back({p->x, p->y});
    }
    // The coordinates were copied by value above, so the list is no longer needed.
    KX_PURGE_POLYGON(list);
    // The list follows the arc's own direction, which matches the polyline's for a positive bulge.
    // For a negative one the order is turned round, so that callers can rely on index 0 lying at
    // the start vertex.
    if (!(bulge > KX_EPSILON)) std::reverse(out.begin(), out.end());
    return out;
}

// The viewports of a polyline, each made current in turn.
template <class F>
void InViewports(KX_SCRN_GLB* s, F&& f) {
    kxdetail::ForEachViewport(s, [&](int16, KX_VPORT_TBL*) { f(); });
}

// One segment of a thin polyline, dashed in the current viewport only: the polyline's own
// viewport loop already visits every viewport.
void ThinSegment(KX_SCRN_GLB* s, const KX_POLY_VERTEX& a, const KX_POLY_VERTEX& b, int16 colour) {
    KX_SET_CURRENT_COLOR(s, colour);
    const KX_PNT_3D p = At(a), q = At(b);
    if (s->currentLinetype != 0) {
        // The setting is saved and put back around the call, because it belongs to the whole
        // screen and later drawing reads it too.
        const int16 single = s->singleViewport;
        s->singleViewport = s->currentViewport;
        KX_DRAW_LINE_PAT(s, &p, &q);
        s->singleViewport = single;
    } else {
        KX_DRAW_PLINE(s, &p, &q);
    }
}

// The left and right offsets of point p by half-width h across direction t (radians).
void Offsets(const KX_PNT_2D& p, double h, double t, KX_PNT_2D* left, KX_PNT_2D* right) {
    // Mode 1 takes the angle in radians. With p at (0,0), h = 1 and t = 0, left is (0,1) and right
    // is (0,-1).
    KX_PNTANGLEDIST(1, &p, h, t + KX_HALF_PI, left);
    KX_PNTANGLEDIST(1, &p, h, t + KX_HALF_PI + KX_PI, right);
}

// An array of the vertex data of every item, or empty when it cannot be made.
std::vector<const LL_LIST_ITEM*> Items(LL_LIST_HDR* list) {
    // The array holds pointers to the list's own items, so it is valid only while the list stays
    // unchanged. It gives the mesh and face routines access by index, which the linked list lacks.
    std::vector<const LL_LIST_ITEM*> items;
    if (list == nullptr) return items;
    for (const LL_LIST_ITEM* it = list->head; it != nullptr; it = it->next) items.push_back(it);
    return items;
}

}  // namespace

// ---- the growing array ---------------------------------------------------------------------

bool KX_RESERVE_POLY_VERTICES(KX_POLY_VERTEX_ARRAY* a, int32 capacity) {
    // After one failure the array refuses further growth until KX_FREE_POLY_VERTICES resets it, so
    // a collecting loop may test failed once per vertex instead of after each append.
    if (a == nullptr || a->failed) return false;
    if (capacity <= a->capacity) return true;
    auto* items = static_cast<KX_POLY_VERTEX*>(
        kxalloc::Allocate(sizeof(KX_POLY_VERTEX) * static_cast<std::size_t>(capacity)));
    // The old block is still in place at this point, so a refused allocation loses none of the
    // vertices already collected.
    if (items == nullptr) {
        a->failed = 1;
        return false;
    }
    if (a->items != nullptr) {
        std::memcpy(items, a->items, sizeof(KX_POLY_VERTEX) * static_cast<std::size_t>(a->count));
        kxalloc::Free(a->items);
    }
    a->items = items;
    a->capacity = capacity;
    return true;
}

// The vertex must not be a reference into the same array: growing frees the old block before v is
// copied. Capacity doubles, with 16 as the first step from a small array, for example 0 to 16 to
// 32, or 10 to 20.
bool KX_APPEND_POLY_VERTEX(KX_POLY_VERTEX_ARRAY* a, const KX_POLY_VERTEX& v) {
    if (a == nullptr || a->failed) return false;
    if (a->count >= a->capacity &&
        !KX_RESERVE_POLY_VERTICES(a, a->capacity < 8 ? 16 : a->capacity * 2))
        return false;
    a->items[a->count++] = v;
    return true;
}

// Besides releasing the items this clears count, capacity and failed, so the array can be filled
// again afterwards.
void KX_FREE_POLY_VERTICES(KX_POLY_VERTEX_ARRAY* a) {
    if (a == nullptr) return;
    kxalloc::Free(a->items);
    *a = {};
}

// ---- collecting vertices -------------------------------------------------------------------

int32 KX_NR_POLY_VERTICES(const KX_SCRN_GLB* s, LL_LIST_HDR* list, int16* wide) {
    // Set before the null test, so the caller's flag is defined even when there is no list.
    if (wide != nullptr) *wide = 0;
    if (list == nullptr) return 0;
    int32 n = 0;
    for (const LL_LIST_ITEM* it = list->head; it != nullptr; it = it->next) {
        const KX_VERTEX_ENT* v = VertexOf(it);
        if (v == nullptr) continue;
        // A bulge is the tangent of a quarter of the included angle. Bulge 1 gives 45 * 4 = 180
        // degrees and adds 90 here, well above the 24 chords KX_GET_ARC_WIDTHS asks for. The
        // figure only sizes the first allocation, and appending grows the array if it is too low.
        if (std::fabs(v->bulge) > KX_EPSILON)
            n += static_cast<int32>(BulgeDegrees(v->bulge) / 2);
        else
            n += 1;
        if ((Positive(v->startWidth) || Positive(v->endWidth)) && wide != nullptr) *wide = 1;
    }
    if (s != nullptr && Closed(s)) n += 1;
    return n;
}

// Appends the vertex at the list's current position unchanged; KX_GET_POLY_VERTICES moves that
// position, so it must be set before the call.
void KX_GET_LINE_WIDTHS(LL_LIST_HDR* list, KX_POLY_VERTEX_ARRAY* a) {
    if (list == nullptr || list->current == nullptr) return;
    const KX_VERTEX_ENT* v = VertexOf(list->current);
    if (v == nullptr) return;
    KX_APPEND_POLY_VERTEX(a, {v->point.x, v->point.y, v->point.z, v->startWidth, v->endWidth,
                              ColourOf(list->current)});
}

// Expands the bulge at the list's current vertex into chord vertices. Points of an arc of constant
// width all carry that width. For a tapered arc they are first appended with width 0, and a second
// pass then writes the measured widths into them.
void KX_GET_ARC_WIDTHS(KX_SCRN_GLB* s, LL_LIST_HDR* list, KX_POLY_VERTEX_ARRAY* a) {
    if (s == nullptr || list == nullptr || list->current == nullptr || a == nullptr) return;
    const LL_LIST_ITEM* vi = list->current;
    const KX_VERTEX_ENT* V = VertexOf(vi);
    // The end vertex, found on a copy of the header so that the walk's position stays.
    LL_LIST_HDR copy = *list;
    // The bulge of the last vertex of a closed polyline bends towards the first vertex, so the
    // walk wraps to the head there.
    const LL_LIST_ITEM* wi =
        copy.current == copy.tail ? (Closed(s) ? copy.head : nullptr) : copy.current->next;
    const KX_VERTEX_ENT* W = VertexOf(wi);
    if (V == nullptr || W == nullptr) return;
    const double b = V->bulge;
    const KX_PNT_2D vp{V->point.x, V->point.y}, wp{W->point.x, W->point.y};
    KX_ARC_2D arc;
    KX_ARC_SEB(&vp, &wp, b, &arc);
    // One chord covers about 7.5 degrees: a half circle, bulge 1, gives 180 / 7.5 = 24 chords.
    const auto chords = static_cast<int16>(BulgeDegrees(b) / 7.5);
    const std::vector<KX_PNT_2D> pts = ArcPoints(arc, chords, b);
    if (pts.empty()) return;

    const double sw = V->startWidth, ew = V->endWidth;
    // The tolerance is part relative and part absolute, so it works for large widths as well as
    // for zero. With an end width of 10 it is 0.0000011.
    const bool differ = std::fabs(sw - ew) > std::fabs(ew) * 1e-7 + 1e-7;
    const double w = differ ? 0 : sw;
    const int16 colour = ColourOf(wi);
    // Marks where this arc's vertices begin, so that the taper pass below can find them again.
    const int32 saved = a->count;
    bool skippedFirst = false;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        const KX_POLY_VERTEX pv{pts[k].x, pts[k].y, V->point.z, w, w, colour};
        if (k == 0 && a->count > 0) {
            // Consecutive arcs share their joint.
            const KX_POLY_VERTEX& last = a->items[a->count - 1];
            const KX_PNT_3D p = At(pv), q = At(last);
            // The joint is merged only if the widths agree too. Otherwise both vertices stay, and
            // KX_DRAW_WIDE_POLYLINE later drops the earlier one and keeps the widths that leave
            // the joint.
            if (KX_SAMEPNT3D(&p, &q) && std::fabs(w - last.startWidth) <= KX_TOL(last.startWidth)) {
                skippedFirst = true;
                continue;
            }
        }
        if (!KX_APPEND_POLY_VERTEX(a, pv)) return;
    }

    if (!((Positive(sw) || Positive(ew)) && differ)) return;
    // A tapered arc: the width at each chord vertex is the distance between the outer and the
    // inner offset arcs there, running from the start width at V to the end width at W.
    const double sa = arc.start, ea = arc.end;  // degrees
    // An end without width keeps both offsets on the vertex itself, so the two offset arcs meet
    // there and the measured width runs down to 0.
    KX_PNT_2D so1 = vp, so2 = vp, eo1 = wp, eo2 = wp;
    if (Positive(sw)) {
        KX_PNTANGLEDIST(0, &vp, sw / 2, sa, &so1);
        KX_PNTANGLEDIST(0, &vp, sw / 2, sa - 180, &so2);
    }
    if (Positive(ew)) {
        KX_PNTANGLEDIST(0, &wp, ew / 2, ea, &eo1);
        KX_PNTANGLEDIST(0, &wp, ew / 2, ea - 180, &eo2);
    }
    KX_ARC_2D outer, inner;
    KX_ARC_SEB(&so1, &eo1, b, &outer);
    KX_ARC_SEB(&so2, &eo2, b, &inner);
    // Both arcs use the same bulge and the same number of chords, so points with equal index lie
    // opposite each other and their distance is the width there.
    const std::vector<KX_PNT_2D> op = ArcPoints(outer, chords, b), ip = ArcPoints(inner, chords, b);
    const std::size_t n = std::min(op.size(), ip.size());
    // With the first point shared, its width goes to the joint vertex already in the array.
    const int32 base = skippedFirst ? saved - 1 : saved;
    for (std::size_t k = 0; k < n; ++k) {
        const int32 index = base + static_cast<int32>(k);
        if (index < 0 || index >= a->count) break;
        const KX_PNT_3D o{op[k].x, op[k].y, V->point.z}, i{ip[k].x, ip[k].y, V->point.z};
        const double width = KX_DISTANCESPACE(&o, &i);
        a->items[index].startWidth = width;
        a->items[index].endWidth = 0;
        // The width at a point also closes the segment before it. Widths 2, 3 and 4 at three
        // points become the start and end pairs 2/3, 3/4 and 4/0.
        if (k > 0) a->items[index - 1].endWidth = width;
    }
}

// Walks the list by its own current pointer, because the two collecting helpers read the vertex
// from there; the caller's position in the list is not kept. The closed and spline flags come from
// the screen's polylineState, which must be set before.
void KX_GET_POLY_VERTICES(KX_SCRN_GLB* s, LL_LIST_HDR* list, KX_POLY_VERTEX_ARRAY* a) {
    if (s == nullptr || list == nullptr || list->head == nullptr || a == nullptr) return;
    const bool spline = (s->polylineState & KX_PLINE_SPLINE) != 0;
    LL_SET_LIST_CURRPNTR(list, LL_HEAD);
    do {
        const KX_VERTEX_ENT* v = VertexOf(list->current);
        // In this do loop, continue jumps to the condition at the bottom, so the walk still
        // advances past an item without data.
        if (v == nullptr) continue;
        // A spline-fit polyline is drawn through its fitted vertices; the frame's control
        // points are not part of the curve.
        if (spline && (v->flags & 16) != 0) continue;
        if (std::fabs(v->bulge) > KX_EPSILON)
            KX_GET_ARC_WIDTHS(s, list, a);
        else
            KX_GET_LINE_WIDTHS(list, a);
        if (a->failed) return;
    } while (LL_SET_LIST_CURRPNTR(list, LL_NEXT) == LL_NEXT);
}

// ---- drawing -------------------------------------------------------------------------------

void KX_DRAW_PLINE(KX_SCRN_GLB* s, const KX_PNT_3D* p1, const KX_PNT_3D* p2) {
    // Maps both points through the current viewport and draws in the current colour, so the caller
    // must have set both. No line pattern is applied here.
    if (s == nullptr || p1 == nullptr || p2 == nullptr) return;
    const KX_PNT_3D a = kxdetail::MapCurrent(s, *p1), b = kxdetail::MapCurrent(s, *p2);
    KX_DRAW_LINE(s, a.x, a.y, b.x, b.y, s->currentColour, 1);
}

// Takes points that are already mapped to the screen. A nonzero fill is handed on to KX_FILL_POLY;
// with zero the outline is drawn edge by edge.
void KX_DRAW_POLY(KX_SCRN_GLB* s, const KX_PNT_2D* pts, int16 count, int16 fill) {
    if (s == nullptr || pts == nullptr || count < 1) return;
    if (fill != 0) {
        KX_FILL_POLY(s, pts, count, fill);
        return;
    }
    for (int16 i = 0; i < count; ++i) {
        const KX_PNT_2D& a = pts[i];
        // The remainder closes the outline: with 4 points, the edge from point 3 goes back to
        // point 0.
        const KX_PNT_2D& b = pts[(i + 1) % count];
        KX_DRAW_LINE(s, a.x, a.y, b.x, b.y, s->currentColour, 1);
    }
}

// The corners must follow each other round the outline, since they are joined in the order given.
void KX_DRAW_THICK_PLINE(KX_SCRN_GLB* s, const KX_PNT_3D corners[4], int16 fill) {
    if (s == nullptr || corners == nullptr) return;
    KX_PNT_2D pts[4];
    for (int i = 0; i < 4; ++i) {
        const KX_PNT_3D v = kxdetail::MapCurrent(s, corners[i]);
        pts[i] = {v.x, v.y};
    }
    KX_DRAW_POLY(s, pts, 4, fill);
}

void KX_DRAW_POLY_SEGMENT(KX_SCRN_GLB* s, int16 colour, const KX_PNT_3D* sl, const KX_PNT_3D* sr,
                          const KX_PNT_3D* el, const KX_PNT_3D* er) {
    if (s == nullptr) return;
    // Both ends without width: the two sides coincide, so one line replaces a four-corner figure
    // of no area.
    if (KX_SAMEPNT3D(sl, sr) && KX_SAMEPNT3D(el, er)) {
        KX_DRAW_PLINE(s, sl, el);
        return;
    }
    KX_SET_CURRENT_COLOR(s, colour);
    // Down the left side and back up the right. Taking them as left, right, left, right would make
    // the outline cross itself.
    const KX_PNT_3D corners[4] = {*sl, *el, *er, *sr};
    KX_DRAW_THICK_PLINE(s, corners, s->fillFlag != 0 ? 1 : 0);
}

// Finds the two edge points at vertex b for the segment from a to b, with c as the vertex after
// it. The plain result lies square to the segment, half its end width to each side. At a corner it
// is replaced by the points where the edges of both segments meet. For (0,0), (10,0), (10,10) and
// width 2, the left edges y = 1 and x = 9 meet at (9,1), and the right ones at (11,-1).
void KX_LINK_WIDE_VERTEX(const KX_POLY_VERTEX* v, int32 a, int32 b, int32 c, KX_PNT_3D* left,
                         KX_PNT_3D* right) {
    const KX_POLY_VERTEX &A = v[a], &B = v[b], &C = v[c];
    *left = *right = At(B);
    if (!Positive(A.startWidth) && !Positive(A.endWidth)) return;
    const double hs = Positive(A.startWidth) ? A.startWidth / 2 : 0;
    const double he = Positive(A.endWidth) ? A.endWidth / 2 : 0;
    const KX_PNT_2D pa{A.x, A.y}, pb{B.x, B.y}, pc{C.x, C.y};
    const KX_PNT_3D qa = At(A), qb = At(B);
    // Coincident points have no direction, so 0 is used instead of asking for an angle.
    const double t = KX_SAMEPNT3D(&qa, &qb) ? 0 : KX_ARCANGLE(2, &pa, &pb);
    KX_PNT_2D la, ra, lb, rb;
    Offsets(pa, hs, t, &la, &ra);
    Offsets(pb, he, t, &lb, &rb);
    *left = {lb.x, lb.y, B.z};
    *right = {rb.x, rb.y, B.z};
    const KX_LINE_2D ac{pa, pc};
    // When b lies on the line from a to c, the edges are parallel or coincide and have no single
    // meeting point, so the square offsets stand. The same holds when the next segment starts
    // without width.
    if (!Positive(B.startWidth) || !(std::fabs(KX_DISTPNTLN_LS(&pb, &ac)) > KX_EPSILON)) return;
    // A corner: the offset lines of the two segments meet.
    const double hb = B.startWidth / 2, hc = Positive(B.endWidth) ? B.endWidth / 2 : 0;
    const double t2 = KX_ARCANGLE(2, &pb, &pc);
    KX_PNT_2D lb2, rb2, lc, rc;
    Offsets(pb, hb, t2, &lb2, &rb2);
    Offsets(pc, hc, t2, &lc, &rc);
    KX_ILE l1, l2, r1, r2;
    KX_PNT_2D p;
    // Left and right are solved separately. If an edge gives no line equation or no single
    // intersection, that side keeps its square offset.
    if (KX_LINEEQ_ILE(&la, &lb, &l1) == 0 && KX_LINEEQ_ILE(&lb2, &lc, &l2) == 0 &&
        KX_INTERSECT_ILE(&l1, &l2, &p) == 1)
        *left = {p.x, p.y, B.z};
    if (KX_LINEEQ_ILE(&ra, &rb, &r1) == 0 && KX_LINEEQ_ILE(&rb2, &rc, &r2) == 0 &&
        KX_INTERSECT_ILE(&r1, &r2, &p) == 1)
        *right = {p.x, p.y, B.z};
}

// Draws each segment in the colour of the vertex it starts from; the widths in the array are not
// looked at.
void KX_DRAW_THIN_POLYLINE(KX_SCRN_GLB* s, const KX_POLY_VERTEX* v, int32 count) {
    if (s == nullptr || v == nullptr || count < 1) return;
    for (int32 i = 0; i < count; ++i) {
        if (i == 0) {
            // The closing segment is drawn first. If a bulge on the last vertex has already led
            // the points back to the start, it has no length.
            if (Closed(s)) ThinSegment(s, v[count - 1], v[0], v[count - 1].colour);
        } else {
            ThinSegment(s, v[i - 1], v[i], v[i - 1].colour);
        }
    }
}

void KX_DRAW_WIDE_POLYLINE(KX_SCRN_GLB* s, const KX_POLY_VERTEX* all, int32 total) {
    if (s == nullptr || all == nullptr || total < 2) return;
    const bool closed = Closed(s);
    // A vertex lying on the next one (the straight vertex appended again after an arc) makes a
    // segment of no length and no direction; the later one carries the widths leaving there.
    std::vector<KX_POLY_VERTEX> v;
    for (int32 i = 0; i < total; ++i) {
        if (i + 1 < total) {
            const KX_PNT_3D p = At(all[i]), q = At(all[i + 1]);
            if (KX_SAMEPNT3D(&p, &q)) continue;
        }
        v.push_back(all[i]);
    }
    if (closed && v.size() > 1) {
        const KX_PNT_3D p = At(v.back()), q = At(v.front());
        // The closing segment runs from the last vertex to the first; if they coincide it would
        // have no direction, so the last one is dropped.
        if (KX_SAMEPNT3D(&p, &q)) v.pop_back();
    }
    const auto n = static_cast<int32>(v.size());
    if (n < 2) return;
    const int32 last = n - 1;
    KX_PNT_3D firstL, firstR;
    if (closed) {
        // For a closed polyline the first vertex is a corner between the closing segment and the
        // first one. The pair is kept until the end, because the closing segment must finish on
        // exactly these points.
        KX_LINK_WIDE_VERTEX(v.data(), last, 0, 1, &firstL, &firstR);
    } else {
        // The open start lies on the perpendicular to the first segment, half the start width
        // to each side, as the open end does on the last one.
        const KX_POLY_VERTEX &A = v[0], &B = v[1];
        firstL = firstR = At(A);
        if (Positive(A.startWidth) || Positive(A.endWidth)) {
            const KX_PNT_2D pa{A.x, A.y}, pb{B.x, B.y};
            KX_PNT_2D l, r;
            Offsets(pa, Positive(A.startWidth) ? A.startWidth / 2 : 0, KX_ARCANGLE(2, &pa, &pb), &l,
                    &r);
            firstL = {l.x, l.y, A.z};
            firstR = {r.x, r.y, A.z};
        }
    }
    // Each segment starts from the edge points its predecessor ended on, so neighbours share their
    // joint without gap or overlap. With 4 vertices the loop draws two segments, the call after it
    // the third, and a closed polyline gets a fourth.
    KX_PNT_3D prevL = firstL, prevR = firstR, curL, curR;
    for (int32 i = 1; i < last; ++i) {
        KX_LINK_WIDE_VERTEX(v.data(), i - 1, i, i + 1, &curL, &curR);
        KX_DRAW_POLY_SEGMENT(s, v[i].colour, &prevL, &prevR, &curL, &curR);
        prevL = curL, prevR = curR;
    }
    // For an open end the last vertex is passed as its own successor. It then lies on the line
    // tested for a corner, so the end is cut square.
    KX_LINK_WIDE_VERTEX(v.data(), last - 1, last, closed ? 0 : last, &curL, &curR);
    KX_DRAW_POLY_SEGMENT(s, v[last].colour, &prevL, &prevR, &curL, &curR);
    if (closed) KX_DRAW_POLY_SEGMENT(s, v[last].colour, &curL, &curR, &firstL, &firstR);
}

namespace {

// Estimate, collect into a growing array, carry through the extrusion; false (after the
// library's message) when the heap refused.
bool Collect(KX_SCRN_GLB* s, KX_ENTITY* e, bool extrude, KX_POLY_VERTEX_ARRAY* a, int16* wide,
             const char* routine) {
    // On true the caller owns the array and must free it; on false it has been freed already. The
    // screen's polylineState must be set first, since counting and collecting both read it.
    auto* pl = static_cast<KX_POLYLINE_ENT*>(e->data);
    const int32 estimate = KX_NR_POLY_VERTICES(s, pl->vertices, wide);
    // The estimate can be 0, for instance for an empty list; the 3 spare places keep the first
    // allocation from being empty.
    if (KX_RESERVE_POLY_VERTICES(a, estimate + 3)) KX_GET_POLY_VERTICES(s, pl->vertices, a);
    if (a->failed) {
        KX_DISPLAY_MSG("NOMEMORY", 0, routine);
        KX_FREE_POLY_VERTICES(a);
        return false;
    }
    if (extrude && kxdetail::HasExtrusion(e->extrusion)) {
        KX_ENTITY_COORDSYS cs;
        const KX_PNT_3D origin{0, 0, 0};
        KX_DEF_ENTITY_COORDSYS(&origin, &e->extrusion, &cs);
        // Done once, before drawing, so the viewport loops that follow can use the same finished
        // vertices.
        for (int32 i = 0; i < a->count; ++i) {
            const KX_PNT_3D p = kxdetail::Extruded(&cs, At(a->items[i]));
            a->items[i].x = p.x, a->items[i].y = p.y, a->items[i].z = p.z;
        }
    }
    return true;
}

}  // namespace

// The vertices are collected once and drawn again in each viewport. One vertex with a width sends
// the whole polyline through the wide path, where segments without width still come out as single
// lines. Line patterns are applied only on the thin path.
void KX_DRAW_POLYLINE_2D(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return;
    KX_POLY_VERTEX_ARRAY a;
    int16 wide = 0;
    if (!Collect(s, e, true, &a, &wide, "kx_draw_polyline_2d")) return;
    if (a.count > 0) {
        InViewports(s, [&] {
            if (wide == 1)
                KX_DRAW_WIDE_POLYLINE(s, a.items, a.count);
            else
                KX_DRAW_THIN_POLYLINE(s, a.items, a.count);
        });
    }
    KX_FREE_POLY_VERTICES(&a);
}

// The points are used as they stand, without the extrusion, and widths are ignored even if a
// vertex has them.
void KX_DRAW_POLYLINE_3D(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return;
    KX_POLY_VERTEX_ARRAY a;
    int16 wide = 0;
    if (!Collect(s, e, false, &a, &wide, "kx_draw_polyline_3d")) return;
    if (a.count > 0) InViewports(s, [&] { KX_DRAW_THIN_POLYLINE(s, a.items, a.count); });
    KX_FREE_POLY_VERTICES(&a);
}

// Treats the vertex list as M rows of N vertices, row after row, so the vertex in row m and column
// n is item m * N + n. With N = 4, row 2 and column 1 is item 9.
void KX_DRAW_POLYMESH(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return;
    const auto* pl = static_cast<const KX_POLYLINE_ENT*>(e->data);
    const std::vector<const LL_LIST_ITEM*> items = Items(pl->vertices);
    const int32 M = pl->meshM, N = pl->meshN;
    // A mesh whose list holds fewer vertices than M x N cannot be drawn without reading past it.
    if (M < 1 || N < 1 || static_cast<int64_t>(M) * N > static_cast<int64_t>(items.size())) return;
    // Every item is checked beforehand because the line helper below reads the vertices without a
    // null test.
    for (const LL_LIST_ITEM* it : items)
        if (VertexOf(it) == nullptr) return;
    KX_SET_CURRENT_COLOR(s, ColourOf(items.front()));
    const bool closedM = (s->polylineState & KX_PLINE_CLOSED) != 0,
               closedN = (s->polylineState & KX_PLINE_CLOSED_N) != 0;
    auto line = [&](int32 i, int32 j) {
        KX_DRAW_PLINE(s, &VertexOf(items[i])->point, &VertexOf(items[j])->point);
    };
    InViewports(s, [&] {
        for (int32 n = 0; n < N; ++n) {
            for (int32 m = 1; m < M; ++m) line((m - 1) * N + n, m * N + n);
            // Joins the last row back to the first, column by column.
            if (closedM) line((M - 1) * N + n, n);
        }
        for (int32 m = 0; m < M; ++m) {
            for (int32 n = 1; n < N; ++n) line(m * N + n - 1, m * N + n);
            // Joins the last column of each row back to its first; with N = 4, row 1 gets a line
            // from item 7 to item 4.
            if (closedN) line(m * N + N - 1, m * N);
        }
    });
}

void KX_DRAW_POLYFACES(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return;
    const auto* pl = static_cast<const KX_POLYLINE_ENT*>(e->data);
    const std::vector<const LL_LIST_ITEM*> items = Items(pl->vertices);
    // An empty list must leave here, because front() on an empty vector is undefined.
    if (items.empty()) return;
    KX_SET_CURRENT_COLOR(s, ColourOf(items.front()));
    const auto count = static_cast<int32>(items.size());
    InViewports(s, [&] {
        for (const LL_LIST_ITEM* it : items) {
            const KX_VERTEX_ENT* f = VertexOf(it);
            // Only records whose flags are exactly 128 describe faces; the others are the
            // positions that the faces refer to.
            if (f == nullptr || f->flags != 128) continue;
            // A fourth index of 0 marks a triangle.
            const int corners = f->index[3] == 0 ? 3 : 4;
            // A face naming a vertex beyond the list is refused whole.
            bool inRange = true;
            for (int k = 0; k < corners; ++k) {
                // Indices count from 1 and the sign only affects visibility, so the size is what
                // gets checked: with 8 items, -3 refers to items[2], while 9 or -9 rejects the
                // face.
                const int32 i = f->index[k] < 0 ? -f->index[k] : f->index[k];
                if (i > count || (i >= 1 && VertexOf(items[i - 1]) == nullptr)) inRange = false;
            }
            if (!inRange) continue;
            for (int k = 0; k < corners; ++k) {
                const int32 a = f->index[k], b = f->index[(k + 1) % corners];
                if (a < 1 || b < 1) continue;  // a hidden edge
                KX_DRAW_PLINE(s, &VertexOf(items[a - 1])->point, &VertexOf(items[b - 1])->point);
            }
        }
    });
}

int16 KX_DRAW_POLYLINE_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr) return 3;
    // Tested before the type data, so an entity on a frozen layer gives 0 even when it has no
    // data.
    if (!KX_LAYER_THAWED(s, e)) return 0;
    const auto* pl = static_cast<const KX_POLYLINE_ENT*>(e->data);
    if (pl == nullptr) return 2;
    KX_SET_ENTITY_LAYER(s, e);
    KX_SET_CURRENT_COLOR(s, e->colour);
    KX_SET_CURRENT_LINESTYLE(s, e->linetype);
    // Must come before the drawing calls, since they take the closed, spline and mesh flags from
    // the screen and not from the entity. Other bits of the entity's flags are masked out.
    s->polylineState =
        static_cast<int16>(pl->flags & (KX_PLINE_CLOSED | KX_PLINE_SPLINE | KX_PLINE_3D |
                                        KX_PLINE_MESH | KX_PLINE_CLOSED_N | KX_PLINE_POLYFACE));
    // The first matching kind wins, and plain 2-D is what remains. Flags 17 draw a mesh closed in
    // the M direction, flags 9 a closed 3-D polyline, and flags 1 a closed 2-D one.
    if ((s->polylineState & KX_PLINE_MESH) != 0)
        KX_DRAW_POLYMESH(s, e);
    else if ((s->polylineState & KX_PLINE_3D) != 0)
        KX_DRAW_POLYLINE_3D(s, e);
    else if ((s->polylineState & KX_PLINE_POLYFACE) != 0)
        KX_DRAW_POLYFACES(s, e);
    else
        KX_DRAW_POLYLINE_2D(s, e);
    return 0;
}

}  // namespace vek
