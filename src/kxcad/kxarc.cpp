// kxarc.cpp — arc and circle constructions, point lists and intersections.
#include "kxcad/kxarc.h"

#include <algorithm>

#include "kxcad/kxalloc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxmat2d.h"
#include "kxcad/kxutil.h"

namespace vek {

namespace {

bool Small(double v) { return std::fabs(v) <= KX_EPSILON; }

// The included angle of a bulge, in degrees.
double IncludedAngle(double bulge) { return 4.0 * std::atan(std::fabs(bulge)) * KX_DEG_PER_RAD; }

// Start and end angles (degrees) from the centre to S and E, exchanged for a clockwise bulge
// so that the arc is always stored counter-clockwise.
void BulgeAngles(const KX_PNT_2D& centre, const KX_PNT_2D* s, const KX_PNT_2D* e, double bulge,
                 double& start, double& end) {
    const double toS = KX_ARCANGLE(1, &centre, s), toE = KX_ARCANGLE(1, &centre, e);
    if (bulge > KX_EPSILON)
        start = toS, end = toE;
    else
        start = toE, end = toS;
}

// Measures counter-clockwise, with full as one turn in the caller's unit: from 350 to 10 degrees
// is 10 + 360 - 350 = 20. Equal angles give 0, not a full turn.
double Sweep(double start, double end, double full) {
    return end + KX_TOL(end) >= start ? end - start : end + full - start;
}

}  // namespace

int16 KX_ARC_3PNTS(const KX_PNT_2D* p1, const KX_PNT_2D* p2, const KX_PNT_2D* p3, KX_ARC_2D* arc) {
    const double d12x = p2->x - p1->x, d12y = p2->y - p1->y;
    const double d13x = p3->x - p1->x, d13y = p3->y - p1->y;
    // Twice the signed area of the triangle. It vanishes when the points coincide or lie on one
    // line; the function then returns 5 and leaves arc untouched.
    const double d = d13y * d12x - d13x * d12y;
    if (Small(d)) return 5;
    const double k = KX_INVERSE(2.0 * d);
    const double s12 = d12x * d12x + d12y * d12y, s13 = d13x * d13x + d13y * d13y;
    // The centre is an offset from p1, so the offset's length is the radius. For (0,0), (2,0) and
    // (0,2), d is 4, k is 1/8 and both offsets are 1.
    const double ox = (s12 * d13y - s13 * d12y) * k, oy = (s13 * d12x - s12 * d13x) * k;
    const KX_PNT_2D c{p1->x + ox, p1->y + oy};
    const double a1 = KX_ARCANGLE(2, &c, p1), a2 = KX_ARCANGLE(2, &c, p2),
                 a3 = KX_ARCANGLE(2, &c, p3);
    // True when p2 is off the counter-clockwise run from p1 to p3; the ends are then exchanged so
    // that the stored arc passes through p2. The second half serves runs that cross angle 0. With
    // p1 at 0, p3 at 90 and p2 at 180 degrees, the arc goes from p3 round to p1.
    const bool outside = (a3 > a1 + KX_TOL(a3) && (a2 > a3 + KX_TOL(a3) || a2 < a1 - KX_TOL(a1))) ||
                         (a3 + KX_TOL(a3) < a1 && a2 >= a3 - KX_TOL(a3) && a2 <= a1 + KX_TOL(a1));
    KX_SET_ARC_2D(c.x, c.y, std::sqrt(ox * ox + oy * oy), KX_UNIT_RADIANS, outside ? a3 : a1,
                  outside ? a1 : a3, arc);
    return 0;
}

void KX_ARC_SEB(const KX_PNT_2D* s, const KX_PNT_2D* e, double bulge, KX_ARC_2D* arc) {
    const double chord = KX_DISTANCE(s, e);
    const double alpha = KX_ARCANGLE(1, s, e);
    KX_MATRIX_2D m;
    KX_GETIDMATRIX2D(&m);
    const KX_PNT_2D origin{0, 0};
    // The centre is built in a frame with S as the origin and the chord along +x, and m maps it
    // back. Rotation comes before the shift, or the shift to S would be swung round too.
    KX_ROTATIONMATRIX2D(alpha, &origin, &m);
    KX_TRANSLATEMATRIX2D(s->x, s->y, &m);

    const double theta = IncludedAngle(bulge);
    // The angle between the chord and the radii to its ends: 45 for an arc of 90 or 270, 0 for a
    // half circle. A chord of 2 with an arc of 90 puts the centre 1 along and 1 aside.
    const double beta = theta <= 180.0 + KX_TOL(180.0) ? 90.0 - theta / 2.0 : (theta - 180.0) / 2.0;
    KX_PNT_2D local{chord / 2.0, std::tan(beta * KX_RAD_PER_DEG) * chord / 2.0};
    // A counter-clockwise arc has its centre left of the chord below a half circle and right of it
    // above; a clockwise one the other way round.
    if (theta < 180.0 - KX_TOL(180.0)) {
        if (bulge <= KX_EPSILON) local.y = -local.y;
    } else if (bulge >= -KX_EPSILON) {
        local.y = -local.y;
    }
    KX_PNT_2D centre;
    KX_TRANSFORMPNT2D(&m, &local, &centre);
    double start = 0, end = 0;
    BulgeAngles(centre, s, e, bulge, start, end);
    KX_SET_ARC_2D(centre.x, centre.y, KX_DISTANCE(&centre, s), KX_UNIT_DEGREES, start, end, arc);
}

// Prefers the arc tangent to the line at its end, and falls back on KX_ARC_SEB when that arc
// cannot be built or disagrees with the bulge. A line without length has no direction to follow.
void KX_ARC_LSEB(const KX_LINE_2D* l, const KX_PNT_2D* s, const KX_PNT_2D* e, double bulge,
                 KX_ARC_2D* arc) {
    if (KX_SAMEPNT(&l->start, &l->end)) {
        KX_ARC_SEB(s, e, bulge, arc);
        return;
    }
    const double alpha = KX_ARCANGLE(1, &l->start, &l->end);
    const KX_PNT_2D origin{0, 0};
    // The frame in which the line's end is the origin and the line runs along +x.
    KX_MATRIX_2D m;
    KX_GETIDMATRIX2D(&m);
    KX_TRANSLATEMATRIX2D(-l->start.x, -l->start.y, &m);
    KX_ROTATIONMATRIX2D(-alpha, &origin, &m);
    KX_PNT_2D p;
    KX_TRANSFORMPNT2D(&m, &l->end, &p);
    KX_TRANSLATEMATRIX2D(-p.x, -p.y, &m);
    KX_PNT_2D localE;
    KX_TRANSFORMPNT2D(&m, e, &localE);

    KX_ILE bisector, yAxis;
    const KX_PNT_2D up{0, 1};
    KX_PNT_2D local;
    // A circle touching the x axis at the origin has its centre on the y axis; passing through E
    // puts it on the bisector too. With E straight ahead the two are parallel and no centre
    // exists.
    if (KX_LINEBISECTOR(&origin, &localE, &bisector) != 0 ||
        KX_LINEEQ_ILE(&origin, &up, &yAxis) != 0 || !KX_INTERSECT_ILE(&bisector, &yAxis, &local)) {
        KX_ARC_SEB(s, e, bulge, arc);
        return;
    }
    KX_MATRIX_2D back;
    KX_GETIDMATRIX2D(&back);
    KX_TRANSLATEMATRIX2D(p.x, p.y, &back);
    KX_ROTATIONMATRIX2D(alpha, &origin, &back);
    KX_TRANSLATEMATRIX2D(l->start.x, l->start.y, &back);
    KX_PNT_2D centre;
    KX_TRANSFORMPNT2D(&back, &local, &centre);

    double start = 0, end = 0;
    BulgeAngles(centre, s, e, bulge, start, end);
    const double sweep = KX_ANGLE_DIFF(start, end);
    // The tangent arc is kept only if its sweep is within about a degree of the bulge's. For a
    // bulge of 0.4142, which is 90 degrees, 89.5 passes and 85 does not.
    if (std::fabs(sweep - IncludedAngle(bulge)) < 1.0 - KX_TOL(1.0)) {
        KX_SET_ARC_2D(centre.x, centre.y, KX_DISTANCE(&centre, s), KX_UNIT_DEGREES, start, end,
                      arc);
        return;
    }
    KX_ARC_SEB(s, e, bulge, arc);
}

void KX_ARC_END_PNTS(const KX_ARC_2D* arc, KX_PNT_2D* start, KX_PNT_2D* end) {
    std::int8_t kind = 1;
    if (arc->unit == KX_UNIT_DEGREES) kind = 0;
    if (arc->unit == KX_UNIT_TANPARM) kind = 2;
    const KX_PNT_2D c{arc->x, arc->y};
    KX_PNTANGLEDIST(kind, &c, arc->radius, arc->start, start);
    KX_PNTANGLEDIST(kind, &c, arc->radius, arc->end, end);
}

double KX_ARCLENGTH(const KX_ARC_2D* arc) {
    if (arc->unit == KX_UNIT_TANPARM) return 0.0;
    double start = arc->start, end = arc->end;
    if (arc->unit == KX_UNIT_DEGREES) start = KX_RADIAN(start), end = KX_RADIAN(end);
    return Sweep(start, end, KX_TWO_PI) / KX_TWO_PI * (KX_TWO_PI * arc->radius);
}

void KX_SAMEQUADRANT(KX_RECT_2D* rect, const KX_PNT_2D* s, const KX_PNT_2D* e, int16 quadrant,
                     const KX_CIRCLE_2D* c) {
    // Counter-clockwise, an arc moves towards smaller x in quadrants 1 and 2 and towards
    // larger x in 3 and 4; an end that is not ahead of the start means the arc went round.
    const bool whole = quadrant <= 2 ? e->x + KX_TOL(e->x) >= s->x : s->x + KX_TOL(s->x) >= e->x;
    // With radius 10 about the origin, an arc from (8,6) to (6,8) needs only the box of its ends;
    // from (6,8) to (8,6) it passes all four extremes. Coincident ends count as a whole circle.
    if (whole) {
        KX_SET_RECT_2D(c->x - c->radius, c->y - c->radius, c->x + c->radius, c->y + c->radius,
                       rect);
    } else {
        KX_SET_RECT_2D(KX_RMIN(s->x, e->x), KX_RMIN(s->y, e->y), KX_RMAX(s->x, e->x),
                       KX_RMAX(s->y, e->y), rect);
    }
}

void KX_ARCRECTANGLE(const KX_CIRCLE_2D* c, const KX_PNT_2D* s, const KX_PNT_2D* e,
                     KX_RECT_2D* rect) {
    const KX_PNT_2D vs{s->x - c->x, s->y - c->y}, ve{e->x - c->x, e->y - c->y};
    const int qs = KX_QUADRANT(0, 0.0, &vs), qe = KX_QUADRANT(0, 0.0, &ve);
    if (qs == qe) {
        KX_SAMEQUADRANT(rect, s, e, static_cast<int16>(qs), c);
        return;
    }
    const double minX = KX_RMIN(s->x, e->x), maxX = KX_RMAX(s->x, e->x);
    const double minY = KX_RMIN(s->y, e->y), maxY = KX_RMAX(s->y, e->y);
    const double L = c->x - c->radius, R = c->x + c->radius;
    const double B = c->y - c->radius, T = c->y + c->radius;
    // [start quadrant][end quadrant] -> xmin, ymin, xmax, ymax
    const double table[4][4][4] = {
        {{0, 0, 0, 0}, {minX, minY, maxX, T}, {L, minY, maxX, T}, {L, B, maxX, T}},
        {{L, B, R, maxY}, {0, 0, 0, 0}, {L, minY, maxX, maxY}, {L, B, maxX, maxY}},
        {{minX, B, R, maxY}, {minX, B, R, T}, {0, 0, 0, 0}, {minX, B, maxX, maxY}},
        {{minX, minY, R, maxY}, {minX, minY, R, T}, {L, minY, R, T}, {0, 0, 0, 0}},
    };
    // A side comes from the circle where the arc passes that extreme, otherwise from the ends:
    // quadrant 1 to 3 passes top and left, giving L, minY, maxX, T. The zero entries are not
    // reached, since equal quadrants returned above.
    const double* r = table[qs - 1][qe - 1];
    KX_SET_RECT_2D(r[0], r[1], r[2], r[3], rect);
}

void KX_ARC_RECT(const KX_ARC_2D* arc, const KX_PNT_2D* s, const KX_PNT_2D* e, KX_RECT_2D* rect) {
    KX_RECT_2D r;
    KX_ARCRECTANGLE(arc, s, e, &r);
    KX_SET_RECT_2D(r.xmin, r.ymin, r.xmax, r.ymax, rect);
}

int16 KX_ARCPNTS(const KX_ARC_2D* arc, int16 chords, LL_LIST_HDR* list, int16* count) {
    // The arc gets n + 1 points for n chords. Zero becomes 1 because n is a divisor below; a
    // negative number adds no points.
    const int n = chords == 0 ? 1 : chords;
    if (count != nullptr) *count = 0;
    if (list == nullptr) return 0;
    double start = arc->start, end = arc->end;
    if (arc->unit == KX_UNIT_DEGREES) {
        start *= KX_RAD_PER_DEG, end *= KX_RAD_PER_DEG;
    } else if (arc->unit == KX_UNIT_TANPARM) {
        start = KX_ANGLEPARMTAN(1, start), end = KX_ANGLEPARMTAN(1, end);
    }
    const double limit = KX_TWO_PI + KX_TOL(KX_TWO_PI);
    start = kxdetail::ReduceAbove(start, KX_TWO_PI, limit);
    end = kxdetail::ReduceAbove(end, KX_TWO_PI, limit);
    const double step = Sweep(start, end, KX_TWO_PI) / n;
    const double cx = arc->x, cy = arc->y, r = arc->radius;
    for (int i = 0; i <= n; ++i) {
        // Worked out from start each time, so rounding does not build up. From 350 to 10 degrees
        // in two chords gives 350, 360 and 370, the last brought back to 10.
        double a = start + i * step;
        if (a > limit) a -= KX_TWO_PI;
        KX_PNT_2D p;
        // The four axis points are set outright, because sine and cosine of rounded angles leave
        // tiny residues in place of 0.
        if (std::fabs(a - KX_TWO_PI) <= KX_TOL(KX_TWO_PI) || Small(a)) {
            p = {cx + r, cy};
        } else if (std::fabs(a - KX_HALF_PI) <= KX_TOL(KX_HALF_PI)) {
            p = {cx, cy + r};
        } else if (std::fabs(a - KX_PI) <= KX_TOL(KX_PI)) {
            p = {cx - r, cy};
        } else if (std::fabs(a - KX_THREE_HALF_PI) <= KX_TOL(KX_THREE_HALF_PI)) {
            p = {cx, cy - r};
        } else {
            const KX_PNT_2D origin{0, 0};
            KX_PNT_2D offset;
            KX_PNTANGLEDIST(1, &origin, r, a, &offset);
            p = {cx + offset.x, cy + offset.y};
        }
        KX_POLY_2D* v = KX_CREATE_POLY_2D();
        if (v == nullptr) break;  // already reported; the list keeps the points made so far
        *v = {static_cast<int16>(i), p.x, p.y};
        // The list takes over v only on success; a point it refuses has to be freed here.
        if (LL_ADD_LIST_ITEM(list, LL_TAIL, v, KX_POLY_2D_TYPE) == 0) {
            kxalloc::Free(v);
            break;
        }
    }
    // Counts the whole list, including items it held before the call, and caps the result to fit
    // int16.
    const int32 total = LL_GET_LIST_COUNT(list);
    const int16 result = static_cast<int16>(total > 32767 ? 32767 : total);
    if (count != nullptr) *count = result;
    return result;
}

int16 KX_INTCIRCLELN_LS(const KX_CIRCLE_2D* c, const KX_LINE_2D* s, KX_PNT_2D* p1, KX_PNT_2D* p2,
                        int16* count) {
    *count = 0;
    KX_PLE l;
    if (KX_LINEEQ_PLE(&s->start, &s->end, &l) != 0) return 0;
    KX_NORMAL_PLE(&l);
    const double wx = c->x - l.x0, wy = c->y - l.y0;
    // With a unit direction, h is the centre's signed distance from the line and disc half the
    // chord squared. Radius 5 and h 3 give 16, so the crossings lie 4 either side of t0.
    const double h = l.dx * wy - l.dy * wx;
    const double disc = c->radius * c->radius - h * h;
    if (disc < -KX_EPSILON) return 0;
    const double t0 = l.dx * wx + l.dy * wy;
    if (std::fabs(disc) > KX_EPSILON) {
        const double root = std::sqrt(disc);
        const KX_PNT_2D a{l.x0 + (t0 - root) * l.dx, l.y0 + (t0 - root) * l.dy};
        const KX_PNT_2D b{l.x0 + (t0 + root) * l.dx, l.y0 + (t0 + root) * l.dy};
        // Crossings off the segment do not count. If only b counts it goes into p1, so a count of
        // 1 means p1 holds the point.
        const bool aCounts = KX_INBETWEEN(s, &a), bCounts = KX_INBETWEEN(s, &b);
        *p1 = aCounts || !bCounts ? a : b;
        *p2 = b;
        *count = static_cast<int16>((aCounts ? 1 : 0) + (bCounts ? 1 : 0));
    } else {
        *p1 = {l.x0 + t0 * l.dx, l.y0 + t0 * l.dy};
        if (KX_INBETWEEN(s, p1)) *count = 1;
    }
    return *count > 0 ? 1 : 0;
}

int16 KX_INTARCLINE_LS(const KX_ARC_2D* arc, const KX_LINE_2D* s, KX_PNT_2D* p1, KX_PNT_2D* p2,
                       int16* count) {
    *count = 0;
    KX_PNT_2D es, ee;
    KX_ARC_END_PNTS(arc, &es, &ee);
    KX_RECT_2D r, sr;
    KX_ARC_RECT(arc, &es, &ee, &r);
    KX_LINE_RECT(s, &sr);

    // Quick rejection by the two rectangles.
    const KX_PNT_2D segCorners[4] = {
        s->start, s->end, {s->start.x, s->end.y}, {s->end.x, s->start.y}};
    const KX_PNT_2D arcCorners[4] = {
        {r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}};
    bool near = false;
    for (const KX_PNT_2D& q : segCorners) near = near || KX_IN_RECTANGLE(&r, &q);
    for (const KX_PNT_2D& q : arcCorners) near = near || KX_IN_RECTANGLE(&sr, &q);
    if (!near) {
        // A segment can cross the box with no corner of either rectangle inside the other, as from
        // (-5,4) to (15,6) across a box from 0 to 10. The diagonal catches that case.
        const KX_LINE_2D diagonal{{r.xmin, r.ymin}, {r.xmax, r.ymax}};
        near = KX_LINELOC(&diagonal, s) == 1;
    }
    if (!near) return 0;

    KX_PNT_2D c1, c2;
    int16 found = 0;
    KX_INTCIRCLELN_LS(arc, s, &c1, &c2, &found);
    if (found == 0) return 0;
    if (!KX_IN_RECTANGLE(&sr, &c1) && (found < 2 || !KX_IN_RECTANGLE(&sr, &c2))) return 0;

    double start = arc->start, end = arc->end;
    if (arc->unit == KX_UNIT_RADIANS) {
        start = KX_DEGREES(start), end = KX_DEGREES(end);
    } else if (arc->unit == KX_UNIT_TANPARM) {
        start = KX_ANGLEPARMTAN(0, start), end = KX_ANGLEPARMTAN(0, end);
    }
    const bool wholeCircle = std::fabs(end - start) <= KX_TOL(start);
    const KX_PNT_2D centre{arc->x, arc->y};
    auto onArc = [&](const KX_PNT_2D& q) {
        if (wholeCircle) return true;
        const double e = KX_ARCANGLE(1, &centre, &q);
        // For an arc from 350 to 10, an angle of 5 passes the first test, 355 the second and 180
        // neither; the plain range test would reject all three.
        if (start - KX_TOL(start) > end)  // the arc passes through 0 degrees
            return e <= end + KX_TOL(end) || e >= start - KX_TOL(start);
        return e >= start - KX_TOL(start) && e <= end + KX_TOL(end);
    };

    if (found == 1) {
        if (!KX_IN_RECTANGLE(&r, &c1) || !onArc(c1)) return 0;
        *p1 = c1;
        *count = 1;
        return 1;
    }
    const bool first = onArc(c1), second = onArc(c2);
    if (first && second) {
        *p1 = c1;
        *p2 = c2;
        *count = 2;
    } else if (first || second) {
        *p1 = first ? c1 : c2;
        *count = 1;
    }
    return *count > 0 ? 1 : 0;
}

}  // namespace vek
