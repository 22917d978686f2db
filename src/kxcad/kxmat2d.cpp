// kxmat2d.cpp — 3x3 plane transformations.
#include "kxcad/kxmat2d.h"

#include "kxcad/kxutil.h"

namespace vek {

// Builds plane transformations by composing elementary steps into a matrix that the caller
// supplies, and applies them to points. Each builder fills in a local identity matrix and passes
// it to KX_MAT33MULT, which multiplies it onto the target. The target must therefore hold a valid
// matrix before the first step, usually the identity: a default-constructed one is all zeros and
// stays so under every product.
void KX_GETIDMATRIX2D(KX_MATRIX_2D* m) { *m = IdentityMatrix<KX_MATRIX_2D>(); }

void KX_MOVEMATRIX2D(const KX_MATRIX_2D* source, KX_MATRIX_2D* target) { *target = *source; }

void KX_MAT33MULT(const KX_MATRIX_2D* step, KX_MATRIX_2D* target) {
    *target = MatrixProduct(*target, *step);
}

void KX_TRANSLATEMATRIX2D(double tx, double ty, KX_MATRIX_2D* target) {
    KX_MATRIX_2D t;
    KX_GETIDMATRIX2D(&t);
    t.m[2][0] = tx;
    t.m[2][1] = ty;
    KX_MAT33MULT(&t, target);
}

void KX_ROTATIONMATRIX2D(double angle, const KX_PNT_2D* centre, KX_MATRIX_2D* target) {
    const double a = KX_RADIAN(angle), c = std::cos(a), s = std::sin(a);
    const double cx = centre->x, cy = centre->y;
    KX_MATRIX_2D r;
    KX_GETIDMATRIX2D(&r);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    // The third row is the centre minus its rotated image, which keeps the centre fixed. For 90
    // degrees about (1, 0) the row is (1, -1), and (1, 0) turns to (0, 1) and is shifted back to
    // (1, 0).
    r.m[2][0] = cx - c * cx + s * cy;
    r.m[2][1] = cy - s * cx - c * cy;
    KX_MAT33MULT(&r, target);
}

void KX_REFLECTMATRIX2D(std::int8_t kind, KX_MATRIX_2D* target) {
    KX_MATRIX_2D r;
    KX_GETIDMATRIX2D(&r);
    switch (kind) {
        case 1:
            r.m[0][0] = -1;
            break;
        case 2:
            r.m[0][0] = r.m[1][1] = -1;
            break;
        case 3:
            r.m[0][0] = r.m[1][1] = 0;
            r.m[0][1] = r.m[1][0] = 1;
            break;
        case 4:
            r.m[0][0] = r.m[1][1] = 0;
            r.m[0][1] = r.m[1][0] = -1;
            break;
        default:
            r.m[1][1] = -1;
            break;
    }
    KX_MAT33MULT(&r, target);
}

void KX_SHEARMATRIX2D(std::int8_t kind, double value, KX_MATRIX_2D* target) {
    KX_MATRIX_2D s;
    KX_GETIDMATRIX2D(&s);
    if (kind == 1)
        s.m[0][1] = value;
    else
        s.m[1][0] = value;
    KX_MAT33MULT(&s, target);
}

void KX_TRANSFORMPNT2D(const KX_MATRIX_2D* m, const KX_PNT_2D* in, KX_PNT_2D* out) {
    // Computed before storing, so the input may also be the output.
    const double x = in->x * m->m[0][0] + in->y * m->m[1][0] + m->m[2][0];
    const double y = in->x * m->m[0][1] + in->y * m->m[1][1] + m->m[2][1];
    out->x = x;
    out->y = y;
}

void KX_ROTATEPNT2D(double angle, const KX_PNT_2D* centre, const KX_PNT_2D* in, KX_PNT_2D* out) {
    // Angles within KX_EPSILON degrees of zero copy the point exactly, without rounding from the
    // sums below.
    if (std::fabs(angle) <= KX_EPSILON) {
        *out = *in;
        return;
    }
    const double a = KX_RADIAN(angle), c = std::cos(a), s = std::sin(a);
    const double dx = in->x - centre->x, dy = in->y - centre->y;
    const double x = centre->x + dx * c - dy * s;
    const double y = centre->y + dy * c + dx * s;
    // Both coordinates are finished before either is stored, so out may be the same point as in or
    // centre.
    out->x = x;
    out->y = y;
}

}  // namespace vek
