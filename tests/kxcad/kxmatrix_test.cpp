// 3x3 and 4x4 matrices: composition order, reflections, rotations about axes and lines,
// scaling, inversion and perspective.
#include <gtest/gtest.h>

#include "kxcad/kxgeom3d.h"
#include "kxcad/kxmat2d.h"

namespace vek {
namespace {

KX_PNT_2D Apply(const KX_MATRIX_2D& m, KX_PNT_2D p) {
    KX_PNT_2D out;
    KX_TRANSFORMPNT2D(&m, &p, &out);
    return out;
}

KX_PNT_3D Apply(const KX_MATRIX_3D& m, KX_PNT_3D p) {
    KX_PNT_3D out;
    KX_TRANSFORMPNT3D(&m, &p, &out);
    return out;
}

void ExpectNear(KX_PNT_3D got, KX_PNT_3D want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Composing multiplies on the right: the step composed last acts last.
TEST(KxMatrix2D, CompositionOrder) {
    KX_MATRIX_2D m;
    KX_GETIDMATRIX2D(&m);
    const KX_PNT_2D origin{0, 0};
    KX_ROTATIONMATRIX2D(90, &origin, &m);
    KX_TRANSLATEMATRIX2D(10, 0, &m);
    const KX_PNT_2D p = Apply(m, {1, 0});  // rotated to (0, 1), then moved
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 1, 1e-9);

    KX_MATRIX_2D r;
    KX_GETIDMATRIX2D(&r);
    const KX_PNT_2D c{1, 1};
    KX_ROTATIONMATRIX2D(90, &c, &r);
    const KX_PNT_2D q = Apply(r, {2, 1}), fixed = Apply(r, {1, 1});
    EXPECT_NEAR(q.x, 1, 1e-9);
    EXPECT_NEAR(q.y, 2, 1e-9);
    EXPECT_NEAR(fixed.x, 1, 1e-12);
    EXPECT_NEAR(fixed.y, 1, 1e-12);
}

TEST(KxMatrix2D, ReflectionsAndShears) {
    const struct {
        std::int8_t kind;
        double x, y;
    } reflections[] = {
        {0, 2, -3}, {1, -2, 3}, {2, -2, -3}, {3, 3, 2}, {4, -3, -2}, {7, 2, -3},
    };
    for (const auto& c : reflections) {
        KX_MATRIX_2D m;
        KX_GETIDMATRIX2D(&m);
        KX_REFLECTMATRIX2D(c.kind, &m);
        const KX_PNT_2D p = Apply(m, {2, 3});
        EXPECT_EQ(p.x, c.x) << int(c.kind);
        EXPECT_EQ(p.y, c.y) << int(c.kind);
    }
    KX_MATRIX_2D s;
    KX_GETIDMATRIX2D(&s);
    KX_SHEARMATRIX2D(1, 0.5, &s);  // y' = y + 0.5 x
    EXPECT_EQ(Apply(s, {2, 3}).y, 4);
    KX_GETIDMATRIX2D(&s);
    KX_SHEARMATRIX2D(0, 0.5, &s);  // x' = x + 0.5 y
    EXPECT_EQ(Apply(s, {2, 3}).x, 3.5);
}

TEST(KxMatrix2D, SquaringInPlaceAndDirectRotation) {
    KX_MATRIX_2D m;
    KX_GETIDMATRIX2D(&m);
    KX_TRANSLATEMATRIX2D(1, 2, &m);
    m.m[0][1] = 3;  // x' = x + 1, y' = 3x + y + 2
    KX_MAT33MULT(&m, &m);
    // Twice: x'' = x + 2, y'' = 3(x + 1) + (3x + y + 2) + 2 = 6x + y + 7
    const KX_PNT_2D p = Apply(m, {1, 1});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 14);

    const KX_PNT_2D c{1, 1}, in{2, 1};
    KX_PNT_2D out;
    KX_ROTATEPNT2D(0.00000005, &c, &in, &out);
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 1);
    KX_ROTATEPNT2D(90, &c, &in, &out);
    EXPECT_NEAR(out.x, 1, 1e-9);
    EXPECT_NEAR(out.y, 2, 1e-9);
    KX_PNT_2D same{2, 1};
    KX_MATRIX_2D id;
    KX_GETIDMATRIX2D(&id);
    KX_ROTATIONMATRIX2D(90, &c, &id);
    KX_TRANSFORMPNT2D(&id, &same, &same);  // input and output may be one record
    EXPECT_NEAR(same.x, 1, 1e-9);
    EXPECT_NEAR(same.y, 2, 1e-9);
}

KX_MATRIX_3D Rotation(std::int8_t axis, double angle, const KX_LINE_3D* line = nullptr) {
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    EXPECT_EQ(KX_ROTATIONMATRIX3D(axis, angle, line, &m), 0);
    return m;
}

TEST(KxMatrix3D, AxisRotationsAreRightHanded) {
    ExpectNear(Apply(Rotation(2, 90), {1, 0, 0}), {0, 1, 0});
    ExpectNear(Apply(Rotation(0, 90), {0, 1, 0}), {0, 0, 1});
    ExpectNear(Apply(Rotation(1, 90), {0, 0, 1}), {1, 0, 0});
    ExpectNear(Apply(Rotation(9, 90), {0, 1, 0}), {0, 0, 1});  // unknown axes are x
}

// About a directed line: the same as the axis rotations, with the sign of the direction.
TEST(KxMatrix3D, RotationAboutALine) {
    const struct {
        KX_LINE_3D line;
        std::int8_t axis;
        double sign;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 1}}, 2, 1},   {{{0, 0, 0}, {0, 0, -1}}, 2, -1},
        {{{0, 0, 0}, {-1, 0, 0}}, 0, -1}, {{{0, 0, 0}, {3, 0, 0}}, 0, 1},
        {{{0, 0, 0}, {0, 2, 0}}, 1, 1},
    };
    const KX_PNT_3D probes[] = {{1, 2, 3}, {-2, 0.5, 4}};
    for (const auto& c : cases) {
        const KX_MATRIX_3D m = Rotation(3, 30, &c.line), want = Rotation(c.axis, 30 * c.sign);
        for (const auto& p : probes) ExpectNear(Apply(m, p), Apply(want, p));
    }
    // About the vertical line through (1, 1, 0): (2, 1, 5) turns to (1, 2, 5).
    const KX_LINE_3D vertical{{1, 1, 0}, {1, 1, 1}};
    ExpectNear(Apply(Rotation(3, 90, &vertical), {2, 1, 5}), {1, 2, 5});
    // About the diagonal (1, 1, 1) by 120 degrees the axes cycle: x -> y -> z -> x.
    const KX_LINE_3D diagonal{{0, 0, 0}, {1, 1, 1}};
    ExpectNear(Apply(Rotation(3, 120, &diagonal), {1, 0, 0}), {0, 1, 0});

    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    const KX_LINE_3D dot{{1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(KX_ROTATIONMATRIX3D(3, 45, &dot, &m), 57);
    ExpectNear(Apply(m, {4, 5, 6}), {4, 5, 6}, 0);  // unchanged
}

TEST(KxMatrix3D, CompositionScaleAndReflection) {
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    KX_TRANSLATEMATRIX3D(10, 0, 0, &m);
    KX_ROTATIONMATRIX3D(2, 90, nullptr, &m);
    ExpectNear(Apply(m, {1, 0, 0}), {0, 11, 0});  // translation first

    KX_GETIDMATRIX3D(&m);
    const KX_PNT_3D c{1, 1, 1};
    EXPECT_EQ(KX_SCALEMATRIX3D(2, 0, -1, &c, &m), 0);  // factors 0 and -1 become 1
    ExpectNear(Apply(m, {2, 5, 7}), {3, 5, 7}, 0);

    for (std::int8_t kind : {0, 1, 2}) {
        KX_GETIDMATRIX3D(&m);
        KX_REFLECTMATRIX3D(kind, &m);
        const KX_PNT_3D p = Apply(m, {1, 2, 3});
        EXPECT_EQ(p.x, kind == 0 ? -1 : 1);
        EXPECT_EQ(p.y, kind == 1 ? -2 : 2);
        EXPECT_EQ(p.z, kind == 2 ? -3 : 3);
    }
}

TEST(KxMatrix3D, DeterminantsAdjugateAndInverse) {
    EXPECT_EQ(KX_GET_DET22(1, 2, 3, 4), -2);
    // Rows (2,0,1), (1,3,2), (1,1,1): 2(3-2) - 1(0-1) + 1(0-3) = 0; (1,2,3),(0,1,4),(5,6,0) = 1
    EXPECT_EQ(KX_GET_DET33(2, 0, 1, 1, 3, 2, 1, 1, 1), 0);
    EXPECT_EQ(KX_GET_DET33(1, 2, 3, 0, 1, 4, 5, 6, 0), 1);

    KX_MATRIX_3D t, inv;
    KX_GETIDMATRIX3D(&t);
    KX_TRANSLATEMATRIX3D(1, 2, 3, &t);
    EXPECT_EQ(KX_GET_DET44(&t), 1);
    EXPECT_EQ(KX_GETINVERSEMATRIX3D(&t, &inv), 0);
    ExpectNear(Apply(inv, {0, 0, 0}), {-1, -2, -3}, 1e-15);

    // A rotation with a scale: the inverse undoes it, also when written over its input.
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    const KX_PNT_3D o{0, 0, 0};
    KX_SCALEMATRIX3D(2, 3, 4, &o, &m);
    KX_ROTATIONMATRIX3D(1, 30, nullptr, &m);
    KX_TRANSLATEMATRIX3D(5, -1, 2, &m);
    EXPECT_NEAR(KX_GET_DET44(&m), 24, 1e-9);
    EXPECT_EQ(KX_GETINVERSEMATRIX3D(&m, &inv), 0);
    KX_MATRIX_3D both;
    KX_MAT_MULT(&m, &inv, &both);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(both.m[i][j], i == j ? 1 : 0, 1e-12);
    KX_MATRIX_3D inPlace = m;
    EXPECT_EQ(KX_GETINVERSEMATRIX3D(&inPlace, &inPlace), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(inPlace.m[i][j], inv.m[i][j], 1e-12);

    KX_MATRIX_3D singular;
    KX_GETIDMATRIX3D(&singular);
    singular.m[1][0] = singular.m[1][1] = singular.m[1][2] = singular.m[1][3] = 0;  // zero row
    KX_MATRIX_3D adj;
    KX_GET_ADJOINT_MATRIX3D(&singular, &adj);
    EXPECT_EQ(KX_GETINVERSEMATRIX3D(&singular, &inv), 1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(inv.m[i][j], adj.m[i][j]);  // keeps the adjugate
}

TEST(KxMatrix3D, VectorProductAndPerspective) {
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    KX_TRANSLATEMATRIX3D(1, 2, 3, &m);
    m.m[3][3] = 2;
    const double v[4] = {1, 1, 1, 1};
    double out[4];
    EXPECT_EQ(KX_MULT_VECTOR(&m, v, out), 4);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(out[3], 2);

    KX_MATRIX_3D id;
    KX_GETIDMATRIX3D(&id);
    const KX_PNT_3D eye{0, 0, -10}, p{1, 2, 10};
    KX_PNT_3D q;
    KX_PERSPECTIVE(&p, &eye, &id, &q);
    EXPECT_DOUBLE_EQ(q.x, 0.05);
    EXPECT_DOUBLE_EQ(q.y, 0.1);
    EXPECT_EQ(q.z, 20);
    // A point at the eye's depth projects to the centre line, not to infinity.
    const KX_PNT_3D level{3, 4, -10};
    KX_PERSPECTIVE(&level, &eye, &id, &q);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
}

// The arbitrary-axis coordinate system of an extrusion direction.
TEST(KxMatrix3D, EntityCoordinateSystem) {
    const KX_PNT_3D origin{0, 0, 0};
    KX_ENTITY_COORDSYS cs;
    const KX_PNT_3D alongX{1, 0, 0};
    EXPECT_EQ(KX_DEF_ENTITY_COORDSYS(&origin, &alongX, &cs), 0);
    ExpectNear(cs.ax, {0, 1, 0}, 0);
    ExpectNear(cs.ay, {0, 0, 1}, 0);
    ExpectNear(cs.az, {1, 0, 0}, 0);
    ExpectNear(Apply(cs.toWorld, {1, 2, 3}), {3, 1, 2}, 0);
    ExpectNear(Apply(cs.toEntity, {3, 1, 2}), {1, 2, 3}, 0);

    const KX_PNT_3D up2{0, 0, 2};
    KX_DEF_ENTITY_COORDSYS(&origin, &up2, &cs);
    ExpectNear(cs.extrusion, {0, 0, 2}, 0);  // stored as given
    ExpectNear(Apply(cs.toWorld, {1, 2, 3}), {1, 2, 3}, 0);

    const KX_PNT_3D down{0, 0, -1};
    KX_DEF_ENTITY_COORDSYS(&origin, &down, &cs);
    ExpectNear(cs.ax, {-1, 0, 0}, 0);
    ExpectNear(cs.ay, {0, 1, 0}, 0);
    ExpectNear(Apply(cs.toWorld, {1, 2, 3}), {-1, 2, -3}, 0);

    // Just inside and just outside the 1/64 limit the x axis comes from different world axes.
    const KX_PNT_3D inside{0.0156, 0, 1}, outside{0.0157, 0, 1};
    KX_DEF_ENTITY_COORDSYS(&origin, &inside, &cs);
    EXPECT_GT(cs.ax.x, 0.99);  // Wy x Az points along +x
    KX_DEF_ENTITY_COORDSYS(&origin, &outside, &cs);
    EXPECT_GT(cs.ax.y, 0.99);  // Wz x Az points along +y

    const KX_PNT_3D none{0, 0, 0};
    KX_DEF_ENTITY_COORDSYS(&origin, &none, &cs);
    ExpectNear(Apply(cs.toWorld, {1, 2, 3}), {1, 2, 3}, 0);
    ExpectNear(Apply(cs.toEntity, {1, 2, 3}), {1, 2, 3}, 0);
}

}  // namespace
}  // namespace vek
