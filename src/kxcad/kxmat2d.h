// kxmat2d.h — plane transformations as 3x3 matrices built step by step.
//
// Points are row vectors [x y 1] multiplied from the left, the translation sits in the third
// row, and every composing operation multiplies the target on the right (M <- M x T), so the
// step composed last acts last. Angles are in degrees, counter-clockwise.
#pragma once
#include <cstdint>

#include "kxcad/kxrecord.h"

namespace vek {

void KX_GETIDMATRIX2D(KX_MATRIX_2D* m);
void KX_MOVEMATRIX2D(const KX_MATRIX_2D* source, KX_MATRIX_2D* target);
void KX_MAT33MULT(const KX_MATRIX_2D* step, KX_MATRIX_2D* target);  // target <- target x step
void KX_TRANSLATEMATRIX2D(double tx, double ty, KX_MATRIX_2D* target);
void KX_ROTATIONMATRIX2D(double angle, const KX_PNT_2D* centre, KX_MATRIX_2D* target);
// 0 (and above 4) mirror in the x axis, 1 in the y axis, 2 through the origin, 3 in y = x,
// 4 in y = -x.
void KX_REFLECTMATRIX2D(std::int8_t kind, KX_MATRIX_2D* target);
// kind 1: y' = y + value·x; any other kind: x' = x + value·y.
void KX_SHEARMATRIX2D(std::int8_t kind, double value, KX_MATRIX_2D* target);
void KX_TRANSFORMPNT2D(const KX_MATRIX_2D* m, const KX_PNT_2D* in, KX_PNT_2D* out);
void KX_ROTATEPNT2D(double angle, const KX_PNT_2D* centre, const KX_PNT_2D* in, KX_PNT_2D* out);

}  // namespace vek
