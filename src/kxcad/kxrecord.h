// kxrecord.h — the drawing library's geometric records, its tolerance and angle constants.
//
// Plane and space geometry, the point lists and the matrices all share these. The library works
// with decimal constants rather than full-precision ones, and results must agree with them.
#pragma once
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "platform/core/types.h"

namespace vek {

// Absolute tolerance of the library.
constexpr double KX_EPSILON = 1e-7;
// Scaled tolerance of a bound v: 1e-7 * |v| + 1e-7.
inline double KX_TOL(double v) { return 1e-7 * std::fabs(v) + 1e-7; }

constexpr double KX_PI = 3.1415926536;
constexpr double KX_HALF_PI = 1.5707963268;
constexpr double KX_THREE_HALF_PI = 4.7123889804;
constexpr double KX_TWO_PI = 6.2831853072;
constexpr double KX_DEG_PER_RAD = 57.2957795131;
constexpr double KX_RAD_PER_DEG = 0.01745329252;

namespace kxdetail {

// Angle reductions the library's way, by whole turns. An angle many turns away is first brought
// near with fmod, and a non-finite one is left alone, so that no input can make them loop.
inline double ReduceFar(double a, double full) {
    return std::fabs(a) > 64.0 * full ? std::fmod(a, full) : a;
}

// Into [0, full): add while below -1e-7, subtract while at least full - tol(full).
inline double ReduceAngle(double a, double full) {
    if (!std::isfinite(a)) return a;
    a = ReduceFar(a, full);
    while (a < -KX_EPSILON) a += full;
    while (a >= full - KX_TOL(full)) a -= full;
    return a;
}

// Subtract whole turns while above limit (negative angles are not raised).
inline double ReduceAbove(double a, double full, double limit) {
    if (!std::isfinite(a)) return a;
    a = ReduceFar(a, full);
    while (a > limit) a -= full;
    return a;
}

}  // namespace kxdetail

// The "far away" bounds of an empty box.
constexpr double KX_RBIG = 1.7e200;

// List data types of the geometric list elements.
constexpr int16 KX_POLY_2D_TYPE = 62;
constexpr int16 KX_POLY_3D_TYPE = 63;
constexpr int16 KX_RNUMBER_TYPE = 81;

// List-update modes of the store.
constexpr int16 KX_ADD = 0;
constexpr int16 KX_MODIFY = 1;
constexpr int16 KX_DELETE = 2;

struct KX_PNT_2D {
    double x = 0, y = 0;
};

struct KX_LINE_2D {
    KX_PNT_2D start, end;
};

struct KX_RECT_2D {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct KX_CIRCLE_2D {
    double x = 0, y = 0, radius = 0;
};

// Angle units of an arc.
constexpr int16 KX_UNIT_RADIANS = 0;
constexpr int16 KX_UNIT_DEGREES = 1;
constexpr int16 KX_UNIT_TANPARM = 2;

// An arc begins with its circle, so an arc is accepted wherever a circle is.
struct KX_ARC_2D : KX_CIRCLE_2D {
    int16 unit = KX_UNIT_RADIANS;
    double start = 0, end = 0;  // counter-clockwise from start to end
};

// a·x + b·y + c = 0
struct KX_ILE {
    double a = 0, b = 0, c = 0;
};

// (x0 + t·dx, y0 + t·dy)
struct KX_PLE {
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

// Row-major; points are row vectors [x y 1] multiplied from the left.
struct KX_MATRIX_2D {
    double m[3][3] = {};
};

struct KX_PNT_3D {
    double x = 0, y = 0, z = 0;
};

struct KX_LINE_3D {
    KX_PNT_3D start, end;
};

struct KX_RECT_3D {
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
};

struct KX_PLE_3D {
    double x0 = 0, y0 = 0, z0 = 0, dx = 0, dy = 0, dz = 0;
};

// The operations read and write only the direction; a and b are carried along.
struct KX_VECTOR_3D {
    double a = 0, b = 0, dx = 0, dy = 0, dz = 0;
};

// a·x + b·y + c·z + d = 0
struct KX_PLANE {
    double a = 0, b = 0, c = 0, d = 0;
};

// Radians: theta the azimuth from +x in the x-y plane, phi the polar angle from +z.
struct KX_SPHER_PNT {
    double rho = 0, theta = 0, phi = 0;
};

// Row-major; points are row vectors [x y z 1] multiplied from the left, translation in row 3.
struct KX_MATRIX_3D {
    double m[4][4] = {};
};

// The identity and the product a x b of the plane's 3x3 and the space's 4x4 matrices.
template <class M>
M IdentityMatrix() {
    M r;
    for (std::size_t i = 0; i < std::extent_v<decltype(M::m)>; ++i) r.m[i][i] = 1.0;
    return r;
}

template <class M>
M MatrixProduct(const M& a, const M& b) {
    constexpr std::size_t n = std::extent_v<decltype(M::m)>;
    M product;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            double sum = 0;
            for (std::size_t k = 0; k < n; ++k) sum += a.m[i][k] * b.m[k][j];
            product.m[i][j] = sum;
        }
    return product;
}

// The coordinate system of an entity's extrusion direction.
struct KX_ENTITY_COORDSYS {
    KX_PNT_3D origin;
    KX_PNT_3D extrusion;  // as given, not made a unit vector
    KX_PNT_3D ax, ay, az;
    KX_MATRIX_3D toWorld;   // entity coordinates to world coordinates
    KX_MATRIX_3D toEntity;  // its inverse
};

// Vertices of polygon and point lists (list data types 62 and 63).
struct KX_POLY_2D {
    int16 flag = 0;
    double x = 0, y = 0;
};

struct KX_POLY_3D {
    int16 flag = 0;
    double x = 0, y = 0, z = 0;
};

}  // namespace vek
