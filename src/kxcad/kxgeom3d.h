// kxgeom3d.h — space geometry of the drawing library: points, lines, planes and vectors, point
// lists of arcs and regular polygons, 4x4 matrices and the coordinate system of an extrusion.
//
// Points are row vectors [x y z 1] multiplied from the left, the translation sits in the fourth
// row, composing multiplies the target on the right (the step composed last acts last), and
// rotation angles are in degrees, right-handed.
#pragma once
#include <cstdint>

#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"

namespace vek {

int16 KX_SAMEPNT3D(const KX_PNT_3D* p, const KX_PNT_3D* q);
double KX_DISTANCESPACE(const KX_PNT_3D* p, const KX_PNT_3D* q);
void KX_MPLINESPACE(const KX_LINE_3D* s, KX_PNT_3D* mid);
void KX_BOX_LINE3D(const KX_LINE_3D* s, KX_RECT_3D* box);
int16 KX_LINEEQSPACE(const KX_PNT_3D* p1, const KX_PNT_3D* p2, KX_PLE_3D* l);  // 0, or 2
// 1 with the point, 0 when the line is parallel to the plane.
int16 KX_INTLINEPLANE_PLE(const KX_PLE_3D* l, const KX_PLANE* e, KX_PNT_3D* out);
// 0; 24 when two points coincide; 25 when they are collinear (plane written all the same).
int16 KX_PLANEEQ_3P(const KX_PNT_3D* p1, const KX_PNT_3D* p2, const KX_PNT_3D* p3, KX_PLANE* e);
int16 XX_PLANECOEFF(const KX_PNT_3D* p, const double u[3], const double v[3], KX_PLANE* e);
void KX_CROSSPRODUCT(const KX_VECTOR_3D* u, const KX_VECTOR_3D* v, KX_VECTOR_3D* out);
void KX_UNITVECTOR(const KX_VECTOR_3D* in, KX_VECTOR_3D* out);
// 0; 59 for a negative angle, 60 for a polar angle above pi (both also reported).
int16 KX_SPHERTORECT(const KX_SPHER_PNT* s, KX_PNT_3D* out);

// Point lists of KX_POLY_3D vertices (data type 63), appended at the tail.
int16 KX_ARCPNTS_3D(double cx, double cy, double cz, double radius, double start, double end,
                    int16 chords, LL_LIST_HDR* list);
int16 KX_REGPOLYXYZPNTS(const KX_PNT_3D* centre, double radius, int16 corners, int16* number,
                        double startAngle, LL_LIST_HDR* list);
int16 KX_CIRCLEPNTS_3D(double cx, double cy, double cz, double radius, int16 corners, int16* count,
                       LL_LIST_HDR* list);

// Matrices.
void KX_GETIDMATRIX3D(KX_MATRIX_3D* m);
void KX_MOVEMATRIX3D(const KX_MATRIX_3D* source, KX_MATRIX_3D* target);
void KX_MAT44MULT(const KX_MATRIX_3D* step, KX_MATRIX_3D* target);  // target <- target x step
void KX_MAT_MULT(const KX_MATRIX_3D* a, const KX_MATRIX_3D* b, KX_MATRIX_3D* c);  // c = a x b
int16 KX_MULT_VECTOR(const KX_MATRIX_3D* m, const double v[4], double out[4]);    // 4
void KX_TRANSFORMPNT3D(const KX_MATRIX_3D* m, const KX_PNT_3D* p, KX_PNT_3D* out);
void KX_TRANSLATEMATRIX3D(double tx, double ty, double tz, KX_MATRIX_3D* target);
int16 KX_SCALEMATRIX3D(double sx, double sy, double sz, const KX_PNT_3D* centre,
                       KX_MATRIX_3D* target);
void KX_REFLECTMATRIX3D(std::int8_t kind, KX_MATRIX_3D* target);
// axis 0 (and above 3) x, 1 y, 2 z, 3 the directed line (57 when it is shorter than 1e-7).
int16 KX_ROTATIONMATRIX3D(std::int8_t axis, double angle, const KX_LINE_3D* line,
                          KX_MATRIX_3D* target);
double KX_GET_DET22(double a, double b, double c, double d);
double KX_GET_DET33(double a, double b, double c, double d, double e, double f, double g, double h,
                    double i);
double KX_GET_DET44(const KX_MATRIX_3D* m);
void KX_GET_ADJOINT_MATRIX3D(const KX_MATRIX_3D* m, KX_MATRIX_3D* out);
int16 KX_GETINVERSEMATRIX3D(const KX_MATRIX_3D* m, KX_MATRIX_3D* out);  // 0, or 1 when singular
void KX_PERSPECTIVE(const KX_PNT_3D* p, const KX_PNT_3D* eye, const KX_MATRIX_3D* m,
                    KX_PNT_3D* out);
int16 KX_DEF_ENTITY_COORDSYS(const KX_PNT_3D* origin, const KX_PNT_3D* extrusion,
                             KX_ENTITY_COORDSYS* cs);

}  // namespace vek
