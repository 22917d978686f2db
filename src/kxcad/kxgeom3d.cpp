// kxgeom3d.cpp — space geometry, point lists and 4x4 matrices.
#include "kxcad/kxgeom3d.h"

#include "kxcad/kxalloc.h"
#include "kxcad/kxutil.h"

namespace vek {

namespace {

bool Small(double v) { return std::fabs(v) <= KX_EPSILON; }

bool Same3(double dx, double dy, double dz) { return Small(dx) && Small(dy) && Small(dz); }

// Appends one vertex at the tail; false when it could not be allocated (already reported).
bool AppendVertex(LL_LIST_HDR* list, double x, double y, double z, int16 number) {
    KX_POLY_3D* v = KX_CREATE_POLY_3D();
    if (v == nullptr) return false;
    KX_SET_POLY_3D(x, y, z, number, v);
    if (LL_ADD_LIST_ITEM(list, LL_TAIL, v, KX_POLY_3D_TYPE) == 0) {
        // The list owns the vertex only once it has been added; a refused one is still ours to
        // free.
        kxalloc::Free(v);
        return false;
    }
    return true;
}

// Caps the count for the 16-bit results: 40000 is answered as 32767 instead of wrapping to a
// negative number.
int16 Count16(int32 n) { return static_cast<int16>(n > 32767 ? 32767 : n); }

// The number the next vertex of a point list gets: one past the tail's, else 0.
int16 NextVertexNumber(const LL_LIST_HDR* list) {
    if (list->tail == nullptr || list->tail->data == nullptr) return 0;
    // The item's type tag decides which record the pointer is read as; the vertex number sits in
    // the flag of both kinds. After an item of another type the numbering starts again at 0.
    switch (list->tail->dataType) {
        case KX_POLY_3D_TYPE:
            return static_cast<KX_POLY_3D*>(list->tail->data)->flag + 1;
        case KX_POLY_2D_TYPE:
            return static_cast<KX_POLY_2D*>(list->tail->data)->flag + 1;
        default:
            return 0;
    }
}

// Scales to length 1 in place. A vector too short for that becomes exactly zero, which
// KX_DEF_ENTITY_COORDSYS relies on to recognise a missing direction.
void Unit(double& x, double& y, double& z) {
    const double len2 = x * x + y * y + z * z;
    if (len2 > KX_EPSILON) {
        const double len = std::sqrt(len2);
        x /= len, y /= len, z /= len;
    } else {
        x = y = z = 0;
    }
}

void Cross(const double u[3], const double v[3], double out[3]) {
    // All three components are worked out before out is written, so out may be one of the
    // operands.
    const double x = u[1] * v[2] - u[2] * v[1];
    const double y = u[2] * v[0] - u[0] * v[2];
    const double z = u[0] * v[1] - u[1] * v[0];
    out[0] = x, out[1] = y, out[2] = z;
}

// The 3x3 minor of m without row r and column c.
double Minor(const KX_MATRIX_3D* m, int r, int c) {
    double v[9];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == r) continue;
        for (int j = 0; j < 4; ++j)
            if (j != c) v[n++] = m->m[i][j];
    }
    return KX_GET_DET33(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

}  // namespace

// ---- points, lines, planes, vectors --------------------------------------------------------

int16 KX_SAMEPNT3D(const KX_PNT_3D* p, const KX_PNT_3D* q) {
    return Same3(p->x - q->x, p->y - q->y, p->z - q->z) ? 1 : 0;
}

double KX_DISTANCESPACE(const KX_PNT_3D* p, const KX_PNT_3D* q) {
    const double dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
    // Points that match within tolerance are exactly 0 apart, in keeping with KX_SAMEPNT3D.
    if (Same3(dx, dy, dz)) return 0.0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void KX_MPLINESPACE(const KX_LINE_3D* s, KX_PNT_3D* mid) {
    const KX_PNT_3D& a = s->start;
    const KX_PNT_3D& b = s->end;
    if (Same3(b.x - a.x, b.y - a.y, b.z - a.z)) {
        *mid = a;
        return;
    }
    // Steps half the gap from the start towards the end: 2 to 10 gives 2 + 4, 10 to 2 gives 10 -
    // 4, both 6.
    auto half = [](double from, double to) {
        const double h = std::fabs(to - from) / 2.0;
        return to >= from ? from + h : from - h;
    };
    *mid = {half(a.x, b.x), half(a.y, b.y), half(a.z, b.z)};
}

void KX_BOX_LINE3D(const KX_LINE_3D* s, KX_RECT_3D* box) {
    // Swaps the ends only when the end is below the start by more than the tolerance, so for
    // nearly equal coordinates the minimum can exceed the maximum by that much. Otherwise 5 to 2
    // gives 2 and 5.
    auto order = [](double start, double end, double& lo, double& hi) {
        if (end + KX_TOL(end) >= start)
            lo = start, hi = end;
        else
            lo = end, hi = start;
    };
    KX_RECT_3D r;
    order(s->start.x, s->end.x, r.xmin, r.xmax);
    order(s->start.y, s->end.y, r.ymin, r.ymax);
    order(s->start.z, s->end.z, r.zmin, r.zmax);
    *box = r;
}

int16 KX_LINEEQSPACE(const KX_PNT_3D* p1, const KX_PNT_3D* p2, KX_PLE_3D* l) {
    const double dx = p2->x - p1->x, dy = p2->y - p1->y, dz = p2->z - p1->z;
    // Coincident points give no direction; l stays as it was.
    if (Same3(dx, dy, dz)) return 2;
    *l = {p1->x, p1->y, p1->z, dx, dy, dz};
    return 0;
}

int16 KX_INTLINEPLANE_PLE(const KX_PLE_3D* l, const KX_PLANE* e, KX_PNT_3D* out) {
    const double denominator = e->a * l->dx + e->b * l->dy + e->c * l->dz;
    // The line runs parallel to the plane; one lying within the plane also answers 0, having no
    // single point to give.
    if (Small(denominator)) return 0;
    // Puts the line into the plane equation and solves for t. The plane z = 5, held as (0,0,1,-5),
    // and a line from the origin along (0,0,10) give t = 5 / 10 and the point (0,0,5). t is not
    // bounded, so the line counts as endless.
    const double t = -(e->a * l->x0 + e->b * l->y0 + e->c * l->z0 + e->d) / denominator;
    *out = {l->x0 + t * l->dx, l->y0 + t * l->dy, l->z0 + t * l->dz};
    return 1;
}

int16 KX_PLANEEQ_3P(const KX_PNT_3D* p1, const KX_PNT_3D* p2, const KX_PNT_3D* p3, KX_PLANE* e) {
    if (KX_SAMEPNT3D(p1, p2) || KX_SAMEPNT3D(p1, p3) || KX_SAMEPNT3D(p2, p3)) return 24;
    const double u[3] = {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z};
    const double v[3] = {p3->x - p1->x, p3->y - p1->y, p3->z - p1->z};
    // Both vectors start at p1, yet p2 serves as the plane's point: each of the three lies in the
    // plane, so d comes out the same.
    return XX_PLANECOEFF(p2, u, v, e);
}

// The normal is u x v, so swapping the vectors turns the plane over. u = (1,0,0), v = (0,1,0) and
// a point at z = 5 give (0,0,1,-5). Parallel vectors answer 25, with the near-zero coefficients
// already written to e.
int16 XX_PLANECOEFF(const KX_PNT_3D* p, const double u[3], const double v[3], KX_PLANE* e) {
    double n[3];
    Cross(u, v, n);
    e->a = n[0];
    e->b = n[1];
    e->c = n[2];
    e->d = -(n[0] * p->x + n[1] * p->y + n[2] * p->z);
    return Small(n[0]) && Small(n[1]) && Small(n[2]) ? 25 : 0;
}

void KX_CROSSPRODUCT(const KX_VECTOR_3D* u, const KX_VECTOR_3D* v, KX_VECTOR_3D* out) {
    const double a[3] = {u->dx, u->dy, u->dz}, b[3] = {v->dx, v->dy, v->dz};
    double n[3];
    Cross(a, b, n);
    out->dx = n[0], out->dy = n[1], out->dz = n[2];
}

void KX_UNITVECTOR(const KX_VECTOR_3D* in, KX_VECTOR_3D* out) {
    double x = in->dx, y = in->dy, z = in->dz;
    Unit(x, y, z);
    out->dx = x, out->dy = y, out->dz = z;
}

// phi is measured from +z and theta around z from +x: rho 2 with phi = pi/2 and theta = 0 gives
// (2,0,0). The radius is looked at first, so at the origin the angles do not matter. On 59 and 60
// the output is left unwritten.
int16 KX_SPHERTORECT(const KX_SPHER_PNT* s, KX_PNT_3D* out) {
    if (s->rho <= KX_EPSILON) {
        *out = {};
        return 0;
    }
    double theta = s->theta;
    const double phi = s->phi;
    if (theta < -KX_EPSILON || phi < -KX_EPSILON) {
        KX_DISPLAY_MSG("SPHRTHETA", 59, "kx_sphertorect");
        return 59;
    }
    // theta may run past a full turn and is brought back, whereas phi beyond pi is refused, as the
    // polar angle ends at -z.
    if (theta > KX_TWO_PI + KX_TOL(KX_TWO_PI))
        theta = kxdetail::ReduceAbove(theta, KX_TWO_PI, KX_TWO_PI);
    if (phi > KX_PI + KX_TOL(KX_PI)) {
        KX_DISPLAY_MSG("SPHRPHI", 60, "kx_sphertorect");
        return 60;
    }
    *out = {s->rho * std::sin(phi) * std::cos(theta), s->rho * std::sin(phi) * std::sin(theta),
            s->rho * std::cos(phi)};
    return 0;
}

// ---- point lists ---------------------------------------------------------------------------

int16 KX_ARCPNTS_3D(double cx, double cy, double cz, double r, double start, double end,
                    int16 chords, LL_LIST_HDR* list) {
    if (list == nullptr) return 0;
    // A chord count of 0 would divide the sweep by zero; one chord is the least there is.
    const int n = chords == 0 ? 1 : chords;
    // Read before the loop, whose own vertices would otherwise move the tail and be counted twice
    // by first + i.
    const int16 first = NextVertexNumber(list);
    const double limit = KX_TWO_PI + KX_TOL(KX_TWO_PI);
    start = kxdetail::ReduceAbove(start, KX_TWO_PI, limit);
    end = kxdetail::ReduceAbove(end, KX_TWO_PI, limit);
    // An end before the start means that the arc passes through angle 0: 3*pi/2 to pi/2 sweeps pi.
    const double sweep = end + KX_TOL(end) >= start ? end - start : end + KX_TWO_PI - start;
    const double step = sweep / n;
    for (int i = 0; i <= n; ++i) {
        double a = start + i * step;
        if (a > limit) a -= KX_TWO_PI;
        double x, y;
        // Points on an axis are set without sin and cos, so that neighbouring arcs and lines meet
        // in the same coordinates instead of ones a rounding apart.
        if (std::fabs(a - KX_TWO_PI) <= KX_TOL(KX_TWO_PI) || Small(a)) {
            x = cx + r, y = cy;
        } else if (std::fabs(a - KX_HALF_PI) <= KX_TOL(KX_HALF_PI)) {
            x = cx, y = cy + r;
        } else if (std::fabs(a - KX_PI) <= KX_TOL(KX_PI)) {
            x = cx - r, y = cy;
        } else if (std::fabs(a - KX_THREE_HALF_PI) <= KX_TOL(KX_THREE_HALF_PI)) {
            x = cx, y = cy - r;
        } else {
            x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            KX_SETTOZERO(&x);
            KX_SETTOZERO(&y);
        }
        // On failure the arc ends early and the vertices already added stay in the list.
        if (!AppendVertex(list, x, y, cz, static_cast<int16>(first + i))) break;
    }
    return Count16(LL_GET_LIST_COUNT(list));
}

// number carries the last vertex number used, in and out: entering with 10, four corners become 11
// to 14. Fewer than 3 corners are raised to 3. The first corner is not repeated at the end, so
// closing the outline is up to the caller.
int16 KX_REGPOLYXYZPNTS(const KX_PNT_3D* centre, double radius, int16 corners, int16* number,
                        double startAngle, LL_LIST_HDR* list) {
    if (list == nullptr || number == nullptr) return 0;
    const int16 n = corners < 3 ? 3 : corners;
    const double step = 360.0 / n * KX_RAD_PER_DEG, start = startAngle * KX_RAD_PER_DEG;
    const int16 base = *number;
    // Without a radius all corners would coincide, so one vertex stands at the centre and the
    // answer is 0 corners.
    if (std::fabs(radius) <= KX_EPSILON) {
        if (AppendVertex(list, centre->x, centre->y, centre->z, static_cast<int16>(base + 1)))
            *number = static_cast<int16>(base + 1);
        return 0;
    }
    for (int16 i = 0; i < n; ++i) {
        const double a = i * step + start;
        double x = centre->x + radius * std::cos(a), y = centre->y + radius * std::sin(a);
        KX_SETTOZERO(&x);
        KX_SETTOZERO(&y);
        // After a failure number still names the last vertex that was added, although the function
        // answers the full n.
        if (!AppendVertex(list, x, y, centre->z, static_cast<int16>(base + i + 1))) break;
        *number = static_cast<int16>(base + i + 1);
    }
    return n;
}

int16 KX_CIRCLEPNTS_3D(double cx, double cy, double cz, double radius, int16 corners, int16* count,
                       LL_LIST_HDR* list) {
    const int32 before = LL_GET_LIST_COUNT(list);
    const KX_PNT_3D centre{cx, cy, cz};
    int16 number = 0;
    KX_REGPOLYXYZPNTS(&centre, radius, corners, &number, 0.0, list);
    // Counts by the growth of the list rather than by the polygon's answer, which is 0 for a zero
    // radius although one vertex was added, and n even when the corners broke off early.
    if (count != nullptr) *count = Count16(LL_GET_LIST_COUNT(list) - before);
    return 0;
}

// ---- matrices ------------------------------------------------------------------------------

void KX_GETIDMATRIX3D(KX_MATRIX_3D* m) { *m = IdentityMatrix<KX_MATRIX_3D>(); }

void KX_MOVEMATRIX3D(const KX_MATRIX_3D* source, KX_MATRIX_3D* target) { *target = *source; }

void KX_MAT_MULT(const KX_MATRIX_3D* a, const KX_MATRIX_3D* b, KX_MATRIX_3D* c) {
    *c = MatrixProduct(*a, *b);
}

// Points are row vectors, so a step multiplied on the right acts after those already in target.
// Moving by (5,0,0) and then scaling by 2 about the origin takes (1,0,0) to (12,0,0); the other
// order gives (7,0,0).
void KX_MAT44MULT(const KX_MATRIX_3D* step, KX_MATRIX_3D* target) {
    KX_MAT_MULT(target, step, target);
}

int16 KX_MULT_VECTOR(const KX_MATRIX_3D* m, const double v[4], double out[4]) {
    // Collected in a local array so that out may be v itself.
    double r[4];
    for (int j = 0; j < 4; ++j) {
        r[j] = 0;
        for (int k = 0; k < 4; ++k) r[j] += v[k] * m->m[k][j];
    }
    for (int j = 0; j < 4; ++j) out[j] = r[j];
    return 4;
}

// Row 3 holds the translation. The fourth column is not read and nothing is divided by w, so this
// serves moves, scalings and rotations, not projective matrices.
void KX_TRANSFORMPNT3D(const KX_MATRIX_3D* m, const KX_PNT_3D* p, KX_PNT_3D* out) {
    const auto& a = m->m;
    const double x = p->x * a[0][0] + p->y * a[1][0] + p->z * a[2][0] + a[3][0];
    const double y = p->x * a[0][1] + p->y * a[1][1] + p->z * a[2][1] + a[3][1];
    const double z = p->x * a[0][2] + p->y * a[1][2] + p->z * a[2][2] + a[3][2];
    *out = {x, y, z};
}

void KX_TRANSLATEMATRIX3D(double tx, double ty, double tz, KX_MATRIX_3D* target) {
    KX_MATRIX_3D t;
    KX_GETIDMATRIX3D(&t);
    t.m[3][0] = tx, t.m[3][1] = ty, t.m[3][2] = tz;
    KX_MAT44MULT(&t, target);
}

int16 KX_SCALEMATRIX3D(double sx, double sy, double sz, const KX_PNT_3D* centre,
                       KX_MATRIX_3D* target) {
    // Zero and negative factors are replaced by 1, which leaves that axis unscaled. Mirroring goes
    // through KX_REFLECTMATRIX3D.
    if (sx <= KX_EPSILON) sx = 1;
    if (sy <= KX_EPSILON) sy = 1;
    if (sz <= KX_EPSILON) sz = 1;
    KX_MATRIX_3D s;
    KX_GETIDMATRIX3D(&s);
    s.m[0][0] = sx, s.m[1][1] = sy, s.m[2][2] = sz;
    // The shift that keeps the centre in place: with sx = 3 and centre x = 2 it is -4, so x = 2
    // stays at 6 - 4 = 2 and x = 3 goes to 5.
    s.m[3][0] = (1 - sx) * centre->x;
    s.m[3][1] = (1 - sy) * centre->y;
    s.m[3][2] = (1 - sz) * centre->z;
    KX_MAT44MULT(&s, target);
    return 0;
}

void KX_REFLECTMATRIX3D(std::int8_t kind, KX_MATRIX_3D* target) {
    KX_MATRIX_3D r;
    KX_GETIDMATRIX3D(&r);
    // Flips one coordinate, mirroring in the plane through the origin across that axis: y for kind
    // 1, z for 2, x otherwise.
    const int axis = kind == 1 ? 1 : kind == 2 ? 2 : 0;
    r.m[axis][axis] = -1;
    KX_MAT44MULT(&r, target);
}

namespace {

// The elementary rotation about x, y or z.
void ComposeAxisRotation(int axis, double degrees, KX_MATRIX_3D* target) {
    // Takes degrees. The signs suit row vectors, and a positive angle turns counterclockwise seen
    // from the axis tip: 90 degrees about z takes (1,0,0) to (0,1,0).
    const double a = KX_RADIAN(degrees), c = std::cos(a), s = std::sin(a);
    KX_MATRIX_3D r;
    KX_GETIDMATRIX3D(&r);
    switch (axis) {
        case 1:
            r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
            break;
        case 2:
            r.m[0][0] = c, r.m[0][1] = s, r.m[1][0] = -s, r.m[1][1] = c;
            break;
        default:
            r.m[1][1] = c, r.m[1][2] = s, r.m[2][1] = -s, r.m[2][2] = c;
            break;
    }
    KX_MAT44MULT(&r, target);
}

}  // namespace

int16 KX_ROTATIONMATRIX3D(std::int8_t axis, double angle, const KX_LINE_3D* line,
                          KX_MATRIX_3D* target) {
    if (axis != 3) {
        ComposeAxisRotation(axis == 1 || axis == 2 ? axis : 0, angle, target);
        return 0;
    }
    // Both refusals with 57, a missing line and one without length, come before target is touched.
    if (line == nullptr) return 57;
    const KX_PNT_3D& p = line->start;
    const double dx = line->end.x - p.x, dy = line->end.y - p.y, dz = line->end.z - p.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= KX_EPSILON) return 57;
    const double ux = dx / length, uy = dy / length, uz = dz / length;
    // The length of the unit axis's shadow on the y-z plane. It is 0 when the axis runs along x,
    // where the divisions by v below would fail.
    const double v = std::sqrt(uy * uy + uz * uz);

    // The elementary rotations turn about lines through the origin, so the axis is moved there
    // first and moved back at the end.
    KX_TRANSLATEMATRIX3D(-p.x, -p.y, -p.z, target);
    if (v > KX_EPSILON) {
        KX_MATRIX_3D r;
        // Turn the axis into the x-z plane, then onto +z, rotate about z, and turn back.
        KX_GETIDMATRIX3D(&r);
        // Takes the axis (ux,uy,uz) to (ux,0,v). The next matrix takes that to (0,0,1). For the
        // direction (0,3,4), u is (0,0.6,0.8) and v is 1, so the first step already arrives at +z.
        r.m[1][1] = uz / v, r.m[1][2] = uy / v, r.m[2][1] = -uy / v, r.m[2][2] = uz / v;
        KX_MAT44MULT(&r, target);
        KX_GETIDMATRIX3D(&r);
        r.m[0][0] = v, r.m[0][2] = ux, r.m[2][0] = -ux, r.m[2][2] = v;
        KX_MAT44MULT(&r, target);
        ComposeAxisRotation(2, angle, target);
        KX_GETIDMATRIX3D(&r);
        // This matrix and the next are the transposes of the two alignment steps, which for
        // rotations are their inverses. They must follow in reverse order, or the axis does not
        // return to its place.
        r.m[0][0] = v, r.m[0][2] = -ux, r.m[2][0] = ux, r.m[2][2] = v;
        KX_MAT44MULT(&r, target);
        KX_GETIDMATRIX3D(&r);
        r.m[1][1] = uz / v, r.m[1][2] = -uy / v, r.m[2][1] = uy / v, r.m[2][2] = uz / v;
        KX_MAT44MULT(&r, target);
    } else {
        // The axis already lies along x. One pointing to -x turns the other way, hence the changed
        // sign.
        ComposeAxisRotation(0, ux > 0 ? angle : -angle, target);
    }
    KX_TRANSLATEMATRIX3D(p.x, p.y, p.z, target);
    return 0;
}

double KX_GET_DET22(double a, double b, double c, double d) { return a * d - b * c; }

double KX_GET_DET33(double a, double b, double c, double d, double e, double f, double g, double h,
                    double i) {
    // Expands down the first column a, d, g of a matrix given row by row, the order in which Minor
    // passes its nine values.
    return a * (e * i - f * h) - d * (b * i - c * h) + g * (b * f - c * e);
}

double KX_GET_DET44(const KX_MATRIX_3D* m) {
    double det = 0;
    // Expansion along row 0 with alternating signs, each element times the 3x3 minor that leaves
    // out its row and column.
    for (int j = 0; j < 4; ++j) det += (j % 2 == 0 ? 1 : -1) * m->m[0][j] * Minor(m, 0, j);
    return det;
}

void KX_GET_ADJOINT_MATRIX3D(const KX_MATRIX_3D* m, KX_MATRIX_3D* out) {
    // Built in a local matrix because Minor keeps reading m, and KX_GETINVERSEMATRIX3D may be
    // asked to write its result over its input. The swapped indices transpose the cofactors, as
    // the adjoint requires.
    KX_MATRIX_3D adj;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) adj.m[j][i] = ((i + j) % 2 == 0 ? 1 : -1) * Minor(m, i, j);
    *out = adj;
}

int16 KX_GETINVERSEMATRIX3D(const KX_MATRIX_3D* m, KX_MATRIX_3D* out) {
    const double det = KX_GET_DET44(m);  // before the output is written: it may be the input
    KX_GET_ADJOINT_MATRIX3D(m, out);
    // A singular matrix answers 1 and leaves the undivided adjoint in out, so the result must be
    // checked before use. The limit is absolute, and scaling three axes by 0.01 already brings the
    // determinant down to 0.000001.
    if (std::fabs(det) <= KX_EPSILON) return 1;
    for (auto& row : out->m)
        for (double& v : row) v /= det;
    return 0;
}

void KX_PERSPECTIVE(const KX_PNT_3D* p, const KX_PNT_3D* eye, const KX_MATRIX_3D* m,
                    KX_PNT_3D* out) {
    // m acts on coordinates relative to the eye, so it should not move the eye's position again.
    // The depth is returned in z beside the divided x and y.
    const KX_PNT_3D rel{p->x - eye->x, p->y - eye->y, p->z - eye->z};
    KX_PNT_3D q;
    KX_TRANSFORMPNT3D(m, &rel, &q);
    // A point at the eye's depth has no projection; it goes to the view's centre line rather
    // than to infinity.
    const double k = KX_INVERSE(q.z);
    *out = {q.x * k, q.y * k, q.z};
}

// Derives the axes of an entity's own system from its extrusion, following the arbitrary axis rule
// of DXF. The matrices hold the rotation alone; the origin is stored but not worked into them.
int16 KX_DEF_ENTITY_COORDSYS(const KX_PNT_3D* origin, const KX_PNT_3D* extrusion,
                             KX_ENTITY_COORDSYS* cs) {
    double az[3] = {extrusion->x, extrusion->y, extrusion->z};
    Unit(az[0], az[1], az[2]);
    double ax[3] = {0, 0, 0}, ay[3] = {0, 0, 0};
    // Comparing with exact zero is right here, since Unit writes plain zeros for a direction too
    // short to use.
    const bool zero = az[0] == 0 && az[1] == 0 && az[2] == 0;
    if (!zero) {
        const double limit = 1.0 / 64.0 - KX_TOL(1.0 / 64.0);
        static const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
        // Close to world z the cross product with z would nearly vanish, so world y takes over
        // there. Extrusion (0,0,1) gives the world axes back; (0,0,-1) gives ax = (-1,0,0) and ay
        // = (0,1,0), a mirrored x.
        Cross(std::fabs(az[0]) < limit && std::fabs(az[1]) < limit ? wy : wz, az, ax);
        Unit(ax[0], ax[1], ax[2]);
        Cross(az, ax, ay);
        Unit(ay[0], ay[1], ay[2]);
    }
    cs->origin = *origin;
    cs->extrusion = *extrusion;
    cs->ax = {ax[0], ax[1], ax[2]};
    cs->ay = {ay[0], ay[1], ay[2]};
    cs->az = {az[0], az[1], az[2]};
    // Both start as identity, so that without a usable extrusion entity coordinates pass as world
    // coordinates, although the stored axes are then zero.
    KX_GETIDMATRIX3D(&cs->toWorld);
    KX_GETIDMATRIX3D(&cs->toEntity);
    if (zero) return 0;
    const double* rows[3] = {ax, ay, az};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // With the axes as rows, a row vector (x,y,z) becomes x*ax + y*ay + z*az. The axes are
            // unit length and at right angles, so the transpose is the inverse and serves as
            // toEntity.
            cs->toWorld.m[i][j] = rows[i][j];
            cs->toEntity.m[j][i] = rows[i][j];
        }
    return 0;
}

}  // namespace vek
