// kxdrwdim.cpp — dimensions from their definition points or their anonymous blocks.
#include "kxdraw/kxdrwdim.h"

#include <cmath>
#include <cstring>

#include "kxcad/kxarc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxgeom3d.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxutil.h"
#include "kxdraw/kxdraw.h"
#include "kxdraw/kxdrwent.h"
#include "kxdraw/kxdrwpl.h"

namespace vek {

namespace {

// Draws a dimension entity, either by playing back its named block or by building lines,
// arrowheads, arcs and text from its definition points. KX_DRAW_DIM_ENTITY picks the way and, for
// definition points, the routine of the kind. Such a routine sets up a TDim, which makes the layer
// and colour current and reads sizes from the drawing header, then places the text box before it
// draws, because dimension lines and arcs may be broken at that box. Geometry is worked out in the
// entity's flat coordinates, and extrusion is applied only when a piece is drawn.
KX_PNT_2D Flat(const KX_PNT_3D& p) { return {p.x, p.y}; }
KX_PNT_3D Raise(const KX_PNT_2D& p, double z) { return {p.x, p.y, z}; }

// Per-axis offset of a point along a direction: each component moves by the amount in the
// direction's sign, and not at all where the direction has no such component.
KX_PNT_3D AxisOffset(const KX_PNT_3D& p, double dx, double dy, double amount, double z) {
    // The epsilon keeps rounding noise in a nearly vertical or horizontal direction from counting
    // as a component: direction (0, 5) with amount 2 moves only y, by +2.
    const auto sign = [](double v) {
        return std::fabs(v) <= KX_EPSILON ? 0.0 : v > 0 ? 1.0 : -1.0;
    };
    return {p.x + sign(dx) * amount, p.y + sign(dy) * amount, z};
}

// What every kind of dimension shares: its entity, variables, text box and line drawing.
struct TDim {
    KX_SCRN_GLB* s;
    KX_ENTITY* e;
    const KX_DIM_ENT* d;
    // These stay zero when the screen has no data area or the data area has no header, so offsets,
    // arrowheads and text height then collapse to nothing.
    double asz = 0, cen = 0, exe = 0, exo = 0, gap = 0, txt = 0;
    int16 tad = 0;
    bool extruded = false;
    // Filled only when extruded is true; Line passes a null system otherwise.
    KX_ENTITY_COORDSYS cs;
    KX_PNT_2D box[4];
    KX_PNT_2D textStart;
    double textAngle = 0;

    // Screen and entity must not be null. The entity's data is only stored here, but PlaceBox and
    // the drawing routines read through it, so it must be set as well; KX_DRAW_DIM_ENTITY checks
    // this before it dispatches.
    TDim(KX_SCRN_GLB* screen, KX_ENTITY* entity) : s(screen), e(entity) {
        d = static_cast<const KX_DIM_ENT*>(e->data);
        const KX_HEADER* h = s->dataArea != nullptr ? s->dataArea->header : nullptr;
        if (h != nullptr) {
            asz = h->DIMASZ, cen = h->DIMCEN, exe = h->DIMEXE, exo = h->DIMEXO;
            gap = h->DIMGAP, txt = h->DIMTXT, tad = h->DIMTAD;
        }
        if (kxdetail::HasExtrusion(e->extrusion)) {
            const KX_PNT_3D origin{0, 0, 0};
            KX_DEF_ENTITY_COORDSYS(&origin, &e->extrusion, &cs);
            extruded = true;
        }
        // The layer comes before the colour, so that a BYLAYER colour is set while this entity's
        // layer is the current one.
        KX_SET_ENTITY_LAYER(s, e);
        KX_SET_CURRENT_COLOR(s, e->colour);
    }

    // Takes degrees. It fills box, textStart and textAngle, so it has to run before Text,
    // BrokenLine or BrokenArc, which read them.
    void PlaceBox(double angle) {
        textAngle = angle;
        KX_PNT_2D local[5];
        KX_BOX_TEXT(KX_TEXT_ULEN(s, d->text), gap, txt, local);
        KX_MATRIX_2D m;
        const KX_PNT_2D mid = Flat(d->textMiddle);
        KX_POSITION_TEXT_BOX(&mid, angle, &m);
        for (int i = 0; i < 4; ++i) KX_TRANSFORMPNT2D(&m, &local[i], &box[i]);
        KX_TRANSFORMPNT2D(&m, &local[4], &textStart);
    }

    // Takes both ends in entity coordinates and maps them through the extrusion system here, so
    // callers must not map them first.
    void Line(const KX_PNT_3D& p, const KX_PNT_3D& q) const {
        const KX_PNT_3D a = kxdetail::Extruded(extruded ? &cs : nullptr, p),
                        b = kxdetail::Extruded(extruded ? &cs : nullptr, q);
        KX_DRAW_LINE_SOLID(s, &a, &b);
    }

    // The angle is in radians and is the direction the arrow points, with the tip on the given
    // point. The head is a closed outline of three lines, not a filled shape.
    void Arrow(const KX_PNT_3D& tip, double angle) const {
        KX_PNT_3D b1, b2;
        KX_GET_ARROW_HEAD(angle, asz, &tip, &b1, &b2);
        Line(tip, b1);
        Line(b1, b2);
        Line(b2, tip);
    }

    // Angles are in degrees. The arc is handed over unmapped together with the extrusion vector,
    // unlike Line, which maps its points itself.
    void Arc(const KX_PNT_2D& c, double z, double r, double from, double to) const {
        const KX_ARC_ENT arc{{c.x, c.y, z}, r, from, to};
        KX_DRAW_ARC_SOLID(s, &arc, &e->extrusion);
    }

    void Text(double z) const {
        const KX_PNT_3D at = Raise(textStart, z);
        KX_DRAW_DIM_TXT(s, e, &at, textAngle, txt);
    }

    // Keeps the candidate when it is nearer the reference than the best so far.
    static void Nearer(const KX_PNT_2D& ref, const KX_PNT_2D& p, double* best, KX_PNT_2D* out) {
        const double dist = KX_DISTANCE(&ref, &p);
        // The gain must exceed the tolerance, so of two crossings at practically the same
        // distance, such as a hit on a corner shared by two edges, the first one found stays.
        if (*best - KX_TOL(*best) > dist) {
            *best = dist;
            *out = p;
        }
    }

    // Where the segment A-B crosses the text box: the crossings nearest A and nearest B.
    bool BreakLine(const KX_PNT_2D& A, const KX_PNT_2D& B, KX_PNT_2D* ia, KX_PNT_2D* ib) const {
        const KX_LINE_2D seg{A, B};
        double da = KX_RBIG, db = KX_RBIG;
        bool found = false;
        for (int k = 0; k < 4; ++k) {
            // The remainder closes the outline: for k = 3 the edge runs from corner 3 back to
            // corner 0.
            const KX_LINE_2D edge{box[k], box[(k + 1) % 4]};
            KX_PNT_2D p;
            // Results other than 1 give no single crossing point, so that edge is passed over. If
            // no edge is crossed the outputs stay unset and the caller must go by the return
            // value.
            if (KX_INTERSECT_LS(&seg, &edge, &p) != 1) continue;
            found = true;
            Nearer(A, p, &da, ia);
            Nearer(B, p, &db, ib);
        }
        return found;
    }

    // Where the arc crosses the text box: the crossings nearest its two ends.
    bool BreakArc(const KX_ARC_2D& arc, const KX_PNT_2D& f1, const KX_PNT_2D& f2, KX_PNT_2D* j1,
                  KX_PNT_2D* j2) const {
        double d1 = KX_RBIG, d2 = KX_RBIG;
        bool found = false;
        for (int k = 0; k < 4; ++k) {
            const KX_LINE_2D edge{box[k], box[(k + 1) % 4]};
            KX_PNT_2D p[2];
            int16 count = 0;
            KX_INTARCLINE_LS(&arc, &edge, &p[0], &p[1], &count);
            for (int i = 0; i < count; ++i) {
                found = true;
                Nearer(f1, p[i], &d1, j1);
                Nearer(f2, p[i], &d2, j2);
            }
        }
        return found;
    }

    // The dimension line from A to B, broken where it crosses the text box unless the text
    // sits above it; a line that the box does not reach is drawn in one piece.
    void BrokenLine(const KX_PNT_3D& A, const KX_PNT_3D& B, double z) const {
        KX_PNT_2D ia, ib;
        // With tad equal to 1 the crossing test is not run at all, and ia and ib are not used.
        if (tad == 1 || !BreakLine(Flat(A), Flat(B), &ia, &ib)) {
            Line(B, A);
            return;
        }
        Line(Raise(ib, z), B);
        if (tad == 0) Line(Raise(ia, z), A);
    }

    // The dimension arc from a1 to a2 (degrees) about c, broken at the text box.
    void BrokenArc(const KX_PNT_2D& c, double r, double a1, double a2, const KX_PNT_2D& f1,
                   const KX_PNT_2D& f2, double z) const {
        KX_ARC_2D arc;
        // The 2-D arc serves only to find the crossings; what is drawn goes through Arc with the
        // same centre, radius and degrees.
        KX_SET_ARC_2D(c.x, c.y, r, KX_UNIT_DEGREES, a1, a2, &arc);
        KX_PNT_2D j1, j2;
        if (BreakArc(arc, f1, f2, &j1, &j2)) {
            // For an arc from 0 to 90 crossed by the box at 40 and 50, the pieces drawn are 0 to
            // 40 and 50 to 90. This needs f1 to be the end at a1 and f2 the end at a2.
            Arc(c, z, r, a1, KX_ARCANGLE(1, &c, &j1));
            Arc(c, z, r, KX_ARCANGLE(1, &c, &j2), a2);
        } else {
            Arc(c, z, r, a1, a2);
        }
    }
};

}  // namespace

// ---- pieces --------------------------------------------------------------------------------

void KX_GET_ARROW_HEAD(double a, double size, const KX_PNT_3D* tip, KX_PNT_3D* b1, KX_PNT_3D* b2) {
    // Taking off a full turn leaves sine and cosine as they were; callers may pass sums such as a
    // direction plus pi.
    if (a > KX_PI + KX_TOL(KX_PI)) a -= KX_TWO_PI;
    const double c = std::cos(a), s = std::sin(a);
    // The base corners lie one size behind the tip and 0.17633 of it to either side. For size 1,
    // angle 0 and a tip at the origin they are (-1, 0.17633) and (-1, -0.17633).
    const double bx = -size, by = 0.17633 * size;
    *b1 = {tip->x + bx * c - by * s, tip->y + bx * s + by * c, tip->z};
    *b2 = {tip->x + bx * c + by * s, tip->y + bx * s - by * c, tip->z};
}

// Works in local coordinates with the text centred on x = 0 and starting at y = 0. For width 10,
// gap 1 and height 2 the corners are (-6, -1), (6, -1), (6, 3) and (-6, 3), and the text starts at
// (-5, 0). The corners go round in order because BreakLine and BreakArc join neighbours into
// edges.
void KX_BOX_TEXT(double w, double g, double h, KX_PNT_2D out[5]) {
    out[0] = {-(w / 2 + g), -g};
    out[1] = {w / 2 + g, -g};
    out[2] = {w / 2 + g, h + g};
    out[3] = {-(w / 2 + g), h + g};
    out[4] = {-w / 2, 0};
}

// The box is first moved to the text middle and then turned about that same point, so the turn
// does not shift the local origin away from it.
void KX_POSITION_TEXT_BOX(const KX_PNT_2D* middle, double angle, KX_MATRIX_2D* m) {
    KX_GETIDMATRIX2D(m);
    KX_TRANSLATEMATRIX2D(middle->x, middle->y, m);
    KX_ROTATIONMATRIX2D(angle, middle, m);
}

// Wraps the dimension's text in a temporary text entity so that the ordinary text routine can draw
// it. With a null argument or a failed allocation nothing is drawn.
void KX_DRAW_DIM_TXT(KX_SCRN_GLB* s, const KX_ENTITY* dim, const KX_PNT_3D* at, double rotation,
                     double height) {
    if (s == nullptr || dim == nullptr || dim->data == nullptr || at == nullptr) return;
    const auto* d = static_cast<const KX_DIM_ENT*>(dim->data);
    KX_ENTITY* e = KX_CREATE_ENTITY();
    KX_TEXT_ENT* t = KX_CREATE_TEXT_ENT();
    if (e == nullptr || t == nullptr) {
        // One of the two allocations may have succeeded. The text record is not yet attached to
        // the entity, so purging the entity does not release it; its style string goes first,
        // while the record can still be read.
        KX_PURGE_ENTITY(e);
        if (t != nullptr) kxstr::Free(&t->style);
        kxalloc::Free(t);
        return;
    }
    KX_SET_TEXT_ENT(at, height, d->text, rotation, 1, 0, "STANDARD", 0, 0, 0, at, t);
    // The entity takes the text record over here, which is why a single purge follows the drawing.
    // It uses the screen's current colour, and the dimension's extrusion keeps the text in the
    // plane of its lines.
    KX_SET_ENTITY(KX_TEXT, nullptr, "0", "BYLAYER", 0, 0, s->currentColour, 0, dim->extrusion.x,
                  dim->extrusion.y, dim->extrusion.z, &dim->extents, nullptr, t, e);
    KX_DRAW_TEXT_ENTITY(s, e);
    KX_PURGE_ENTITY(e);
}

// ---- the kinds -----------------------------------------------------------------------------

void KX_DRAW_LINEAR_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    // With P13 (0, 0), P14 (10, 0) and P10 (10, 5), the distance is 10 and the direction from P14
    // to P10 is 90 degrees, so Q is found at 180 degrees from P10, at (0, 5). The dimension line
    // then runs from (10, 5) to (0, 5).
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    m.PlaceBox(d.rotation + d.textRotation);
    const KX_PNT_3D &P10 = d.definition, &P13 = d.def13, &P14 = d.def14;
    const double Dx = P10.x - P14.x, Dy = P10.y - P14.y;
    const KX_PNT_3D e2a = AxisOffset(P14, Dx, Dy, m.exo, P14.z),
                    e2b = AxisOffset(P10, Dx, Dy, m.exe, P14.z);
    // Q: P10 moved across by the distance of P13 from the line through P14 and P10.
    double dist = 0;
    // When P10 coincides with P14 there is no direction to build a line from; the distance stays 0
    // and Q falls on P10.
    if (std::fabs(Dx) > KX_EPSILON || std::fabs(Dy) > KX_EPSILON) {
        KX_PLE line;
        KX_SET_PLE(P14.x, Dx, P14.y, Dy, &line);
        const KX_PNT_2D p13 = Flat(P13);
        dist = std::fabs(KX_DISTPNTLN_PLE(&p13, &line));
    }
    const KX_PNT_2D p14 = Flat(P14), p10 = Flat(P10);
    KX_PNT_2D q2;
    KX_PNTANGLEDIST(1, &p10, dist, KX_ARCANGLE(2, &p14, &p10) + KX_HALF_PI, &q2);
    const KX_PNT_3D Q = Raise(q2, P10.z);
    const double qx = Q.x - P13.x, qy = Q.y - P13.y;
    const KX_PNT_3D e1a = AxisOffset(P13, qx, qy, m.exo, P14.z),
                    e1b = AxisOffset(Q, qx, qy, m.exe, P14.z);
    // The arrows follow the stored rotation, turned into radians, rather than the direction
    // between P10 and Q.
    const double dir = d.rotation * KX_RAD_PER_DEG;
    m.Line(e2a, e2b);
    m.Line(e1a, e1b);
    m.BrokenLine(P10, Q, P10.z);
    m.Arrow(Q, dir + KX_PI);
    m.Arrow(P10, dir);
    m.Text(P10.z);
}

void KX_DRAW_DIAMETER_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    m.PlaceBox(d.rotation + d.textRotation);
    const KX_PNT_3D &P10 = d.definition, &P15 = d.def15;
    const KX_PNT_2D p10 = Flat(P10), p15 = Flat(P15);
    // Mode 2 gives radians, as Arrow needs. The direction runs from P15 to P10, so both arrows
    // point outwards.
    const double dir = KX_ARCANGLE(2, &p15, &p10);
    m.BrokenLine(P15, P10, P10.z);
    m.Arrow(P10, dir);
    m.Arrow(P15, dir + KX_PI);
    m.Text(P10.z);
}

void KX_DRAW_RADIUS_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    m.PlaceBox(d.rotation + d.textRotation);
    const KX_PNT_3D &P10 = d.definition, &P15 = d.def15;
    const KX_PNT_3D E = AxisOffset(P15, P15.x - P10.x, P15.y - P10.y, d.leader, P15.z);
    const KX_PNT_2D p10 = Flat(P10), p15 = Flat(P15);
    // Degrees here, because the sector limits below are in degrees; the arrow call converts.
    const double K = KX_ARCANGLE(1, &p10, &p15);
    const auto between = [K](double lo, double hi) {
        return K > lo + KX_TOL(lo) && K < hi - KX_TOL(hi);
    };
    bool hook = true;
    KX_PNT_3D H = E;
    // The leader ends in a horizontal hook one arrow size long, to the right or left according to
    // the side it points to. At 45 degrees it goes right, at 135 left; close to an axis, such as
    // at 10 or 90 degrees, there is none.
    if (between(15, 75) || between(285, 345))
        H.x = E.x + m.asz;
    else if (between(105, 165) || between(195, 255))
        H.x = E.x - m.asz;
    else
        hook = false;
    m.Line(P10, P15);
    m.Line({P10.x - m.cen, P10.y, P10.z}, {P10.x + m.cen, P10.y, P10.z});
    m.Line({P10.x, P10.y + m.cen, P10.z}, {P10.x, P10.y - m.cen, P10.z});
    m.Line(P15, E);
    if (hook) m.Line(E, H);
    m.Arrow(P15, K * KX_RAD_PER_DEG);
    m.Text(P10.z);
}

void KX_DRAW_ANGULAR_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    m.PlaceBox(d.rotation + d.textRotation);
    const KX_PNT_3D &P10 = d.definition, &P13 = d.def13, &P14 = d.def14, &P15 = d.def15,
                    &P16 = d.def16;
    const KX_PNT_2D p13 = Flat(P13), p14 = Flat(P14), p15 = Flat(P15), p10 = Flat(P10),
                    p16 = Flat(P16);
    m.Line(P14, P13);
    m.Line(P15, P10);
    KX_PLE l1, l2;
    KX_PNT_2D c;
    // Parallel lines have no vertex: there is no angle to draw, only the two lines.
    if (KX_LINEEQ_PLE(&p14, &p13, &l1) != 0 || KX_LINEEQ_PLE(&p15, &p10, &l2) != 0 ||
        KX_INTERSECT_PLE(&l1, &l2, &c) != 1) {
        m.Text(P10.z);
        return;
    }
    // Both angles are in degrees about the vertex c. With c at the origin, P13 at (5, 0), P10 at
    // (0, 5) and a radius of 3, they are 0 and 90, G is (0, 3), and its arrow points to 180
    // degrees, along the tangent.
    const double a1 = KX_ARCANGLE(1, &c, &p13), a2 = KX_ARCANGLE(1, &c, &p10);
    const double r = KX_DISTANCE(&c, &p16);
    KX_PNT_2D g;
    KX_PNTANGLEDIST(0, &c, r, a2, &g);
    const KX_PNT_3D G = Raise(g, P10.z);
    m.Arrow(G, (a2 + 90) * KX_RAD_PER_DEG);
    m.Arrow(P16, (a1 - 90) * KX_RAD_PER_DEG);
    m.BrokenArc(c, r, a1, a2, p16, g, P14.z);
    m.Text(P10.z);
}

void KX_DRAW_ANGLE3P_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    m.PlaceBox(d.rotation + d.textRotation);
    const KX_PNT_3D &P10 = d.definition, &P13 = d.def13, &P14 = d.def14, &P15 = d.def15;
    const KX_PNT_2D c = Flat(P15), p13 = Flat(P13), p14 = Flat(P14);
    const double a1 = KX_ARCANGLE(1, &c, &p13), a2 = KX_ARCANGLE(1, &c, &p14);
    const double r = KX_DISTANCESPACE(&P15, &P10);
    KX_PNT_2D f1, f2, x1, x2;
    // The arc ends f1 and f2 lie at radius r, while the extension lines run on to r plus exe: with
    // r = 3 and exe = 0.2 they stop at 3.2, just past the arc.
    KX_PNTANGLEDIST(0, &c, r, a1, &f1);
    KX_PNTANGLEDIST(0, &c, r, a2, &f2);
    KX_PNTANGLEDIST(0, &c, r + m.exe, a1, &x1);
    KX_PNTANGLEDIST(0, &c, r + m.exe, a2, &x2);
    const double z = P13.z;
    m.Line(P13, Raise(x1, z));
    m.Line(P14, Raise(x2, z));
    m.Arrow(Raise(f2, z), (a2 + 90) * KX_RAD_PER_DEG);
    m.Arrow(Raise(f1, z), (a1 - 90) * KX_RAD_PER_DEG);
    m.BrokenArc(c, r, a1, a2, f1, f2, z);
    m.Text(P15.z);
}

void KX_DRAW_ORDINATE_DIM(KX_SCRN_GLB* s, KX_ENTITY* e) {
    TDim m(s, e);
    const KX_DIM_ENT& d = *m.d;
    // These two codes mean vertical text and a start offset along y; the other ordinate codes get
    // horizontal text and an offset along x.
    const bool xType = d.dimType == 70 || d.dimType == 198;
    m.PlaceBox(xType ? 90.0 : 0.0);
    const KX_PNT_3D &P13 = d.def13, &P14 = d.def14;
    const KX_PNT_3D start =
        xType ? KX_PNT_3D{P13.x, P13.y + m.exo, P13.z} : KX_PNT_3D{P13.x + m.exo, P13.y, P13.z};
    m.Line(start, P14);
    m.Text(P13.z);
}

// ---- dispatch ------------------------------------------------------------------------------

int16 KX_DRAW_PSUEDO_BLOCK(KX_SCRN_GLB* s, const char* name, KX_ENTITY* dim) {
    // The result is 2 without a screen or data area and 3 without a name, block list or dimension.
    // A name that matches no block still gives 0, with nothing drawn.
    if (s == nullptr || s->dataArea == nullptr) return 2;
    if (name == nullptr || s->dataArea->blocks == nullptr || dim == nullptr) return 3;
    for (LL_LIST_ITEM* it = s->dataArea->blocks->head; it != nullptr; it = it->next) {
        const auto* block = static_cast<const KX_BLOCK_ENT*>(it->data);
        if (block == nullptr || block->name == nullptr || std::strcmp(block->name, name) != 0 ||
            block->entities == nullptr)
            continue;
        KX_SET_CURRENT_LAYER(s, dim->layer);
        KX_SET_CURRENT_COLOR(s, dim->colour == 0 ? s->currentColour : dim->colour);
        KX_SET_CURRENT_LINESTYLE(s, dim->linetype);
        for (LL_LIST_ITEM* item = block->entities->head; item != nullptr; item = item->next) {
            auto* entity = static_cast<KX_ENTITY*>(item->data);
            if (entity == nullptr) continue;
            const int16 type = item->dataType;
            // The type comes from the list item, and the range test relies on the order of the
            // type codes: a new code placed between KX_POINT and KX_SHAPE would be drawn too.
            const bool drawable = (type >= KX_POINT && type <= KX_SHAPE) || type == KX_POLYLINE;
            if (!drawable) continue;
            // Tested after the type filter, so skipped entities use up none of the pass's share.
            // Once it is spent the rest of the block is left undrawn.
            if (!kxdetail::TakeBlockEntity(s)) break;
            const bool byBlock = entity->colour == 0;
            // The block's own entity is changed for the length of the draw call, so its BYBLOCK
            // colour 0 must be put back afterwards, or later uses of the block would keep this
            // dimension's colour.
            if (byBlock)
                entity->colour = s->currentColour;
            else
                KX_SET_CURRENT_COLOR(s, dim->colour);
            kxdetail::DrawByType(s, s->dataArea, type, entity);
            if (byBlock) entity->colour = 0;
        }
        break;
    }
    return 0;
}

int16 KX_DRAW_DIM_ENTITY(KX_SCRN_GLB* s, KX_ENTITY* e) {
    if (s == nullptr || e == nullptr) return 2;
    if (!KX_LAYER_THAWED(s, e)) return 0;
    const auto* d = static_cast<const KX_DIM_ENT*>(e->data);
    if (d == nullptr) return 3;
    // A block name takes precedence over the definition points, and the block routine's result is
    // not passed on.
    if (d->block != nullptr) {
        KX_DRAW_PSUEDO_BLOCK(s, d->block, e);
        return 0;
    }
    // Each kind is listed with its code plus 128, as 2 and 130 or 70 and 198, and both are drawn
    // alike. Codes not listed are drawn as linear dimensions.
    switch (d->dimType) {
        case 2:
        case 130:
            KX_DRAW_ANGULAR_DIM(s, e);
            break;
        case 3:
        case 131:
            KX_DRAW_DIAMETER_DIM(s, e);
            break;
        case 4:
        case 132:
            KX_DRAW_RADIUS_DIM(s, e);
            break;
        case 5:
        case 133:
            KX_DRAW_ANGLE3P_DIM(s, e);
            break;
        case 6:
        case 70:
        case 134:
        case 198:
            KX_DRAW_ORDINATE_DIM(s, e);
            break;
        default:
            KX_DRAW_LINEAR_DIM(s, e);
            break;
    }
    return 0;
}

}  // namespace vek
