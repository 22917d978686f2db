// kxgeom2d.cpp — plane geometry with the library tolerance.
#include "kxcad/kxgeom2d.h"

#include <algorithm>

#include "kxcad/kxutil.h"

namespace vek {

namespace {

// Tolerance test on the absolute size of v, limit included. NaN compares false, so it does not
// count as small.
bool Small(double v) { return std::fabs(v) <= KX_EPSILON; }

// a within [lo - tol(lo), hi + tol(hi)]
bool WithinScaled(double a, double lo, double hi) {
    // Each bound is widened by a tolerance taken from that bound, not from a. The bounds must come
    // in ascending order, since nothing here sorts them.
    return a >= lo - KX_TOL(lo) && a <= hi + KX_TOL(hi);
}

// Positive when the second vector lies counterclockwise of the first: (1,0) with (0,1) gives 1.
// Parallel vectors give 0.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

void SnapToZero(KX_PNT_2D* p) {
    KX_SETTOZERO(&p->x);
    KX_SETTOZERO(&p->y);
}

}  // namespace

// ---- points, distances, containment --------------------------------------------------------

int16 KX_SAMEPNT(const KX_PNT_2D* p, const KX_PNT_2D* q) {
    // The axes are compared one by one, so the matching zone is a small square around the point,
    // not a circle.
    return Small(p->x - q->x) && Small(p->y - q->y) ? 1 : 0;
}

double KX_DISTANCE(const KX_PNT_2D* p, const KX_PNT_2D* q) {
    return std::sqrt(KX_SUMSQRDPARMS(q->x - p->x, q->y - p->y));
}

// Tests the segment's bounding box only, not the line itself: for (0,0)-(4,2) the point (1,2)
// answers 1. KX_POINTONLINE and KX_INTERSECT_ILS therefore pair it with a check of the line.
int16 KX_INBETWEEN(const KX_LINE_2D* s, const KX_PNT_2D* p) {
    const double xmin = KX_RMIN(s->start.x, s->end.x), xmax = KX_RMAX(s->start.x, s->end.x);
    const double ymin = KX_RMIN(s->start.y, s->end.y), ymax = KX_RMAX(s->start.y, s->end.y);
    return WithinScaled(p->x, xmin, xmax) && WithinScaled(p->y, ymin, ymax) ? 1 : 0;
}

int16 KX_IN_RECTANGLE(const KX_RECT_2D* r, const KX_PNT_2D* p) {
    const KX_PNT_2D lo{r->xmin, r->ymin}, hi{r->xmax, r->ymax};
    // A rectangle shrunk to a point is matched with the plain tolerance of KX_SAMEPNT instead of
    // one scaled by its coordinates.
    if (KX_SAMEPNT(&lo, &hi)) return KX_SAMEPNT(p, &lo);
    return WithinScaled(p->x, r->xmin, r->xmax) && WithinScaled(p->y, r->ymin, r->ymax) ? 1 : 0;
}

int16 KX_IN_RECTANGLE(const KX_LINE_2D* r, const KX_PNT_2D* p) {
    // The corners are taken as they stand. A line running from upper right to lower left gives a
    // reversed range that holds no point; KX_LINE_RECT puts the corners in order.
    const KX_RECT_2D rect{r->start.x, r->start.y, r->end.x, r->end.y};
    return KX_IN_RECTANGLE(&rect, p);
}

void KX_LINE_RECT(const KX_LINE_2D* s, KX_RECT_2D* r) {
    KX_SET_RECT_2D(KX_RMIN(s->start.x, s->end.x), KX_RMIN(s->start.y, s->end.y),
                   KX_RMAX(s->start.x, s->end.x), KX_RMAX(s->start.y, s->end.y), r);
}

// Splits the segment into slanted, horizontal, vertical and point-like, because the slope
// comparison of the slanted case would divide by a vanishing dx in the others.
int16 KX_POINTONLINE(const KX_LINE_2D* s, const KX_PNT_2D* p) {
    const double x1 = s->start.x, y1 = s->start.y, x2 = s->end.x, y2 = s->end.y;
    const double dx = x2 - x1, dy = y2 - y1;
    if (!Small(dx) && !Small(dy)) {
        if (!KX_INBETWEEN(s, p)) return 0;
        if (KX_SAMEPNT(p, &s->start) || KX_SAMEPNT(p, &s->end)) return 1;
        // The point shares the start's x but is not the start, so it cannot lie on a slanted
        // segment. Leaving here also keeps the division below away from zero.
        if (Small(p->x - x1)) return 0;
        // Compares the segment's slope with the slope from the start to the point: (0,0)-(4,2) and
        // (2,1) give 0.5 twice. The tolerance applies to the slope, so the same offset weighs more
        // near the start than near the end.
        const double m = dy / dx, m2 = (p->y - y1) / (p->x - x1);
        return std::fabs(m - m2) <= KX_TOL(m2) ? 1 : 0;
    }
    if (!Small(dx)) {  // horizontal
        if (!WithinScaled(p->x, std::min(x1, x2), std::max(x1, x2))) return 0;
        return std::fabs(p->y - y1) <= KX_TOL(y1) ? 1 : 0;
    }
    if (!Small(dy)) {  // vertical
        if (!WithinScaled(p->y, std::min(y1, y2), std::max(y1, y2))) return 0;
        return std::fabs(p->x - x1) <= KX_TOL(x1) ? 1 : 0;
    }
    return std::fabs(x1 - p->x) <= KX_TOL(p->x) && std::fabs(y1 - p->y) <= KX_TOL(p->y) ? 1 : 0;
}

// Measures to the infinite line through the segment, not to its nearer end. KX_NORMAL_ILE makes c
// negative, so the origin's side is negative whichever way the segment runs: (0,2)-(4,2) becomes y
// - 2 = 0, giving 3 for (1,5) and -2 for the origin. A point-like segment answers the plain
// distance to its start.
double KX_DISTPNTLN_LS(const KX_PNT_2D* p, const KX_LINE_2D* s) {
    KX_ILE l;
    if (KX_LINEEQ_ILE(&s->start, &s->end, &l) != 0) return KX_DISTANCE(p, &s->start);
    KX_NORMAL_ILE(&l);  // a segment too short to normalise keeps its raw equation
    return l.a * p->x + l.b * p->y + l.c;
}

// Unsigned, unlike KX_DISTPNTLN_LS. The cross product is divided by the direction's length, so the
// equation need not be normalised; a direction without usable length answers 0.
double KX_DISTPNTLN_PLE(const KX_PNT_2D* p, const KX_PLE* l) {
    const double len2 = KX_SUMSQRDPARMS(l->dx, l->dy);
    if (len2 <= KX_EPSILON) return 0.0;
    return std::fabs(Cross(l->dx, l->dy, p->x - l->x0, p->y - l->y0)) / std::sqrt(len2);
}

// ---- line equations ------------------------------------------------------------------------

int16 KX_LINEEQ_ILE(const KX_PNT_2D* p1, const KX_PNT_2D* p2, KX_ILE* l) {
    // Coincident points define no line; l is left as it was.
    if (Small(p2->x - p1->x) && Small(p2->y - p1->y)) return 2;
    l->a = -(p2->y - p1->y);
    l->b = p2->x - p1->x;
    // Chosen so that both points satisfy a*x + b*y + c = 0: (0,2) and (4,2) give a = 0, b = 4, c =
    // -8. The coefficients still carry the segment's length until KX_NORMAL_ILE divides it out.
    l->c = p2->y * p1->x - p1->y * p2->x;
    return 0;
}

int16 KX_NORMAL_ILE(KX_ILE* l) {
    const double len2 = KX_SUMSQRDPARMS(l->a, l->b);
    // The limit is held against the squared length, so lines are refused at lengths up to the
    // square root of KX_EPSILON. The coefficients are then unchanged.
    if (len2 <= KX_EPSILON) return 3;
    double k = 1.0 / std::sqrt(len2);
    // Fixes the sign so that one line has one normal form: c ends up negative, or, for a line
    // through the origin, b positive. A vertical line through the origin meets neither test and
    // keeps the sign its points gave it.
    if (l->c > KX_EPSILON || (Small(l->c) && l->b < -KX_EPSILON)) k = -k;
    l->a *= k;
    l->b *= k;
    l->c *= k;
    return 0;
}

double KX_ANGLE_LINES_RAD(const KX_ILE* l1, const KX_ILE* l2) {
    // Works on copies, so the caller's equations keep their scale and sign.
    KX_ILE a = *l1, b = *l2;
    if (KX_NORMAL_ILE(&a) != 0 || KX_NORMAL_ILE(&b) != 0) return 0.0;
    double d = a.a * b.a + a.b * b.b;
    // Turning the product positive folds an obtuse angle into its acute partner: 135 degrees
    // between the normals is answered as 45.
    if (d < -KX_EPSILON) d = -d;
    // Two unit normals can give a product a rounding above 1: parallel lines answer 0, not NaN.
    if (d > 1.0) d = 1.0;
    // A product within tolerance of zero answers exactly a right angle instead of an acos rounded
    // next to it.
    return std::fabs(d) > KX_EPSILON ? std::acos(d) : KX_HALF_PI;
}

int16 KX_LINEEQ_PLE(const KX_PNT_2D* p1, const KX_PNT_2D* p2, KX_PLE* l) {
    if (Small(p2->x - p1->x) && Small(p2->y - p1->y)) return 2;
    *l = {p1->x, p1->y, p2->x - p1->x, p2->y - p1->y};
    return 0;
}

int16 KX_NORMAL_PLE(KX_PLE* l) {
    const double len2 = KX_SUMSQRDPARMS(l->dx, l->dy);
    if (len2 <= KX_EPSILON) return 4;
    const double len = std::sqrt(len2);
    l->dx /= len;
    l->dy /= len;
    return 0;
}

// The points equally far from p and q, with p - q as the normal. For p = (4,0) and q = (0,0) this
// gives a = 4, b = 0, c = -8, which is x = 2. The result is not normalised.
int16 KX_LINEBISECTOR(const KX_PNT_2D* p, const KX_PNT_2D* q, KX_ILE* l) {
    if (Small(p->x - q->x) && Small(p->y - q->y)) return 2;
    l->a = p->x - q->x;
    l->b = p->y - q->y;
    l->c = -(p->x * p->x + p->y * p->y - q->x * q->x - q->y * q->y) / 2.0;
    return 0;
}

// ---- intersections -------------------------------------------------------------------------

int16 KX_INTERSECT_ILE(const KX_ILE* l1, const KX_ILE* l2, KX_PNT_2D* out) {
    // Two equal equations are one line with no single crossing point. Proportional ones, such as x
    // - 2 = 0 and 2x - 4 = 0, are caught by the determinant below.
    if (Small(l1->a - l2->a) && Small(l1->b - l2->b) && Small(l1->c - l2->c)) return 0;
    const double d = l1->a * l2->b - l2->a * l1->b;
    if (Small(d)) return 0;
    // Cramer's rule: x - 2 = 0 and y - 3 = 0 have d = 1 and meet at (2,3).
    out->x = (l1->b * l2->c - l2->b * l1->c) / d;
    out->y = (l2->a * l1->c - l1->a * l2->c) / d;
    return 1;
}

int16 KX_INTERSECT_PLE(const KX_PLE* l1, const KX_PLE* l2, KX_PNT_2D* out) {
    const double d = l2->dx * l1->dy - l1->dx * l2->dy;
    if (Small(d)) return 0;
    // The position along l1 in units of its direction vector, neither of which has to be a unit
    // vector. It is not bounded, so the lines count as endless.
    const double t = (l2->dx * (l2->y0 - l1->y0) - l2->dy * (l2->x0 - l1->x0)) / d;
    out->x = l1->x0 + t * l1->dx;
    out->y = l1->y0 + t * l1->dy;
    SnapToZero(out);
    return 1;
}

int16 KX_INTERSECTLS(const KX_LINE_2D* s1, const KX_LINE_2D* s2, KX_PNT_2D* out,
                     std::int8_t* status) {
    const double d1x = s1->end.x - s1->start.x, d1y = s1->end.y - s1->start.y;
    const double d2x = s2->end.x - s2->start.x, d2y = s2->end.y - s2->start.y;
    const double wx = s2->start.x - s1->start.x, wy = s2->start.y - s1->start.y;
    std::int8_t st = 0;
    const double d = d2x * d1y - d2y * d1x;
    if (Small(d)) {
        st = 1;
    } else {
        // t and u are the positions of the crossing along s1 and s2, 0 at the start and 1 at the
        // end. (0,0)-(4,4) and (0,4)-(4,0) have d = 32 and t = u = 0.5, so they meet at (2,2).
        // Both must lie in 0 to 1, with tolerance, for the segments to touch.
        const double t = (d2x * wy - d2y * wx) / d;
        const double u = (wy * d1x - wx * d1y) / d;
        const double hi = 1.0 + KX_TOL(1.0);
        if (t < -KX_EPSILON || t > hi || u < -KX_EPSILON || u > hi) {
            st = 2;
        } else {
            out->x = s1->start.x + t * d1x;
            out->y = s1->start.y + t * d1y;
            SnapToZero(out);
        }
    }
    // The point is written for status 0 only. Collinear segments that overlap also end as status
    // 1, without a point.
    if (status != nullptr) *status = st;
    return st == 0 ? 1 : 0;
}

int16 KX_INTERSECT_LS(const KX_LINE_2D* s1, const KX_LINE_2D* s2, KX_PNT_2D* out) {
    return KX_INTERSECTLS(s1, s2, out, nullptr);
}

int16 KX_INTERSECT_ILS(const KX_ILE* l, const KX_LINE_2D* s, KX_PNT_2D* out) {
    KX_ILE ls;
    if (KX_LINEEQ_ILE(&s->start, &s->end, &ls) == 2) {
        // A point-like segment meets the line only when it satisfies the equation exactly.
        if (l->a * s->start.x + l->b * s->start.y != -l->c) return 0;
        *out = s->start;
        return 1;
    }
    if (!KX_INTERSECT_ILE(l, &ls, out)) return 0;
    // The crossing already lies on the segment's line, so the bounding box test is enough. By then
    // out has been written, even when the answer is 0.
    return KX_INBETWEEN(s, out);
}

// Describes where A lies relative to B. Code 1 puts A's ends on opposite sides of B's endless
// line, 2 on the same side; 1 does not promise that the segments meet: B (0,0)-(4,0) and A
// (6,-1)-(6,1) give -4 * 4 = -16 and so 1. The other codes handle an end of A on B's line, the
// first match winning, so equal segments answer 3.
int16 KX_LINELOC(const KX_LINE_2D* a, const KX_LINE_2D* b) {
    const double dbx = b->end.x - b->start.x, dby = b->end.y - b->start.y;
    const double c1 = Cross(dbx, dby, a->start.x - b->start.x, a->start.y - b->start.y);
    const double c2 = Cross(dbx, dby, a->end.x - b->end.x, a->end.y - b->end.y);
    const double product = c1 * c2;
    if (product > KX_EPSILON) return 2;
    if (product < -KX_EPSILON) return 1;

    const bool aStartOnB = KX_POINTONLINE(b, &a->start), aEndOnB = KX_POINTONLINE(b, &a->end);
    if (aStartOnB && aEndOnB) return 3;
    if (aStartOnB) return 4;
    if (aEndOnB) return 5;
    const bool bStartOnA = KX_POINTONLINE(a, &b->start), bEndOnA = KX_POINTONLINE(a, &b->end);
    if (bStartOnA && bEndOnA) return 6;
    if (bStartOnA) return 8;
    if (bEndOnA) return 9;

    KX_ILE lb;  // stays zero for a point-like B, which then meets nothing
    KX_LINEEQ_ILE(&b->start, &b->end, &lb);
    KX_PNT_2D x;
    // What is left is an end of A on B's line but outside B: 7 for the start, 10 for the end.
    // Collinear segments lying apart have no single crossing and fall through to 0.
    if (KX_INTERSECT_ILS(&lb, a, &x)) {
        if (KX_SAMEPNT(&x, &a->start)) return 7;
        if (KX_SAMEPNT(&x, &a->end)) return 10;
    }
    return 0;
}

// ---- angles and quadrants ------------------------------------------------------------------

double KX_TANHALFANGLE(const double* t) {
    const double v = *t;
    if (std::fabs(v) <= KX_EPSILON) return 0.0;
    return (std::sqrt(1.0 + v * v) - 1.0) / v;
}

// Builds a parameter from 0 up to 4: the number of full quadrants plus the tangent of half the
// angle within the quadrant. (1,1) gives 0.4142 and (-1,1) gives 1.4142. It grows with the angle
// but not evenly, so it suits ordering directions, not measuring between them. Coincident points
// and unknown kinds answer 0.
double KX_ARCANGLE(std::int8_t kind, const KX_PNT_2D* p, const KX_PNT_2D* q) {
    if (kind < 0 || kind > 2) return 0.0;
    const double dx = q->x - p->x, dy = q->y - p->y;
    if (Small(dx) && Small(dy)) return 0.0;
    const KX_PNT_2D v{dx, dy};
    double parameter = 0, ratio = 0;
    switch (KX_QUADRANT_PNT(&v)) {
        case 1:
            if (dx > KX_EPSILON) {
                ratio = dy / dx;
                parameter = KX_TANHALFANGLE(&ratio);
            } else {
                parameter = 1;
            }
            break;
        case 2:
            if (dy > KX_EPSILON) {
                ratio = -dx / dy;
                parameter = 1 + KX_TANHALFANGLE(&ratio);
            } else {
                parameter = 2;
            }
            break;
        case 3:
            if (dx < -KX_EPSILON) {
                ratio = dy / dx;
                parameter = 2 + KX_TANHALFANGLE(&ratio);
            } else {
                parameter = 3;
            }
            break;
        default:
            // Straight down belongs here as well, since KX_QUADRANT_PNT puts it in quadrant 4:
            // (0,-5) has ratio 0 and gives exactly 3.
            if (dy < -KX_EPSILON) {
                ratio = -dx / dy;
                parameter = 3 + KX_TANHALFANGLE(&ratio);
            } else {
                parameter = 0;
            }
            break;
    }
    if (kind == 0) return parameter;
    // The unit codes differ: kind 2 (radians) is unit 1 of KX_ANGLEPARMTAN, kind 1 (degrees) is
    // unit 0.
    return KX_ANGLEPARMTAN(kind == 2 ? 1 : 0, parameter);
}

// The way back from the tangent parameter to an angle: 1.4142 splits into quadrant 1 and f =
// 0.4142, so twice atan(f) is 45 and the answer 135 degrees. Negative parameters answer 0.
double KX_ANGLEPARMTAN(std::int8_t unit, double p) {
    const bool radians = unit == 1;
    const double quarter = radians ? KX_HALF_PI : 90.0;
    const double quarters[4] = {0.0, quarter, radians ? KX_PI : 180.0,
                                radians ? KX_THREE_HALF_PI : 270.0};
    if (p <= KX_EPSILON) return 0.0;
    for (int k = 1; k <= 3; ++k)
        if (std::fabs(p - k) <= KX_TOL(k)) return quarters[k];
    // Must come before the loop below, which would never bring an infinite value under 4.
    if (!std::isfinite(p)) return 0.0;
    p = kxdetail::ReduceFar(p, 4.0);
    while (p >= 4.0 - KX_TOL(4.0)) p -= 4.0;
    double whole = 0;
    const double f = std::modf(p, &whole);
    const int k = static_cast<int>(whole);
    // Catches whole parameters that only appear after the reduction: 5 becomes 1 and answers 90
    // degrees, 4 becomes 0.
    if (std::fabs(f) <= KX_EPSILON) return k >= 1 && k <= 3 ? quarters[k] : 0.0;
    const double inside = 2.0 * std::atan(f);
    return radians ? inside + k * KX_HALF_PI : inside * KX_DEG_PER_RAD + 90.0 * k;
}

void KX_PNTANGLEDIST(std::int8_t kind, const KX_PNT_2D* p, double d, double angle, KX_PNT_2D* out) {
    double ox = 0, oy = 0;
    if (kind == 2) {
        const double a = kxdetail::ReduceAngle(angle, 4.0);
        // A tangent parameter ignores the sign of the distance; with degrees or radians a negative
        // distance goes the opposite way.
        const double r = std::fabs(d);
        // A parameter on a quadrant boundary points exactly along its axis.
        static const double axis[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        int boundary = -1;
        for (int k = 0; k <= 3; ++k)
            if (std::fabs(a - k) <= KX_TOL(k)) boundary = k;
        if (boundary >= 0) {
            ox = r * axis[boundary][0];
            oy = r * axis[boundary][1];
        } else {
            double whole = 0;
            const double f = std::modf(a, &whole);
            // Cosine and sine follow from the half-angle tangent without trigonometric calls: f =
            // 0.4142 gives 0.7071 for both. The switch then turns the vector by the whole quarter
            // turns.
            const double c = (1 - f * f) / (1 + f * f), s = 2 * f / (1 + f * f);
            switch (static_cast<int>(whole)) {
                case 0:
                    ox = c, oy = s;
                    break;
                case 1:
                    ox = -s, oy = c;
                    break;
                case 2:
                    ox = -c, oy = -s;
                    break;
                default:
                    ox = s, oy = -c;
                    break;
            }
            ox *= r;
            oy *= r;
        }
    } else {
        const double a =
            kxdetail::ReduceAngle(kind == 0 ? angle * KX_RAD_PER_DEG : angle, KX_TWO_PI);
        // Quadrants are tried from the last down, and the angle within the quadrant goes to sin
        // and cos with the signs set by hand: 135 degrees leaves r = 45, so x = -d * sin(r) and y
        // = d * cos(r).
        if (a > KX_THREE_HALF_PI + KX_TOL(KX_THREE_HALF_PI)) {
            const double r = a - KX_THREE_HALF_PI;
            ox = d * std::sin(r), oy = -d * std::cos(r);
        } else if (a > KX_PI + KX_TOL(KX_PI)) {
            const double r = a - KX_PI;
            ox = -d * std::cos(r), oy = -d * std::sin(r);
        } else if (a > KX_HALF_PI + KX_TOL(KX_HALF_PI)) {
            const double r = a - KX_HALF_PI;
            ox = -d * std::sin(r), oy = d * std::cos(r);
        } else {
            ox = d * std::cos(a), oy = d * std::sin(a);
        }
    }
    out->x = p->x + ox;
    out->y = p->y + oy;
    SnapToZero(out);
}

// The counterclockwise sweep from a to b in degrees, both within one turn: 350 to 10 gives 20. The
// tolerance keeps two nearly equal angles from counting as a full turn.
double KX_ANGLE_DIFF(double a, double b) { return b + KX_TOL(b) >= a ? b - a : b + 360.0 - a; }

// The tolerance gives the axes fixed homes: the origin, +x and +y belong to 1, -x to 2 and -y to
// 4. KX_ARCANGLE picks its formulas by this.
int16 KX_QUADRANT_PNT(const KX_PNT_2D* p) {
    const bool right = p->x >= -KX_EPSILON, up = p->y >= -KX_EPSILON;
    if (right && up) return 1;
    if (!right && up) return 2;
    if (!right && !up) return 3;
    return 4;
}

namespace {

int16 QuadrantOfAngle(double a, double full, double q1, double q2, double q3) {
    a = kxdetail::ReduceAngle(a, full);
    // A boundary angle belongs to the quadrant it closes: 90 answers 1 and 270 answers 3, while
    // KX_QUADRANT_PNT puts a point straight down in 4.
    if (a <= q1 + KX_TOL(q1)) return 1;
    if (a <= q2 + KX_TOL(q2)) return 2;
    if (a <= q3 + KX_TOL(q3)) return 3;
    return 4;
}

}  // namespace

int16 KX_QUADRANT_DEG(double angle) { return QuadrantOfAngle(angle, 360.0, 90.0, 180.0, 270.0); }

int16 KX_QUADRANT_RAD(double angle) {
    return QuadrantOfAngle(angle, KX_TWO_PI, KX_HALF_PI, KX_PI, KX_THREE_HALF_PI);
}

// The kinds are coded differently from KX_ARCANGLE: 0 takes the point, 1 a tangent parameter, 2
// degrees, and other values radians. The argument that does not apply is ignored; a null point
// answers 1.
int16 KX_QUADRANT(std::int8_t kind, double angle, const KX_PNT_2D* p) {
    switch (kind) {
        case 0:
            return p != nullptr ? KX_QUADRANT_PNT(p) : 1;
        case 1: {
            // Only the boundary values of a tangent parameter are told apart.
            if (std::isfinite(angle)) {
                angle = kxdetail::ReduceFar(angle, 4.0);
                while (angle >= 4.0 - KX_TOL(4.0)) angle -= 4.0;
            }
            if (std::fabs(angle) <= KX_EPSILON) return 1;
            if (std::fabs(angle - 1.0) <= KX_TOL(1.0)) return 2;
            if (std::fabs(angle - 2.0) <= KX_TOL(2.0)) return 3;
            // Reached by 3, by values between the boundaries such as 0.5, and by NaN or infinity,
            // which skip the reduction.
            return 4;
        }
        case 2:
            return KX_QUADRANT_DEG(angle);
        default:
            return KX_QUADRANT_RAD(angle);
    }
}

}  // namespace vek
