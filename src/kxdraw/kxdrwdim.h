// kxdrwdim.h — drawing of DIMENSION entities: from their anonymous block when they name one,
// else from their definition points and the drawing's dimension variables (linear, diameter,
// radius, angular, three-point angular and ordinate), with arrow heads and the text box the
// dimension line is broken at.
#pragma once
#include "kxcad/kxentity.h"
#include "kxcad/kxrecord.h"
#include "kxdraw/kxscreen.h"

namespace vek {

// 2 for a null argument, 3 without type data, else 0 (also on a frozen layer).
int16 KX_DRAW_DIM_ENTITY(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
// 2 without screen or data area; 3 without a name or a block list; else 0.
int16 KX_DRAW_PSUEDO_BLOCK(KX_SCRN_GLB* screen, const char* name, KX_ENTITY* dimension);
void KX_DRAW_LINEAR_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
void KX_DRAW_DIAMETER_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
void KX_DRAW_RADIUS_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
void KX_DRAW_ANGULAR_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
void KX_DRAW_ANGLE3P_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
void KX_DRAW_ORDINATE_DIM(KX_SCRN_GLB* screen, KX_ENTITY* dimension);
// Base points of an arrow head at tip pointing at angle (radians).
void KX_GET_ARROW_HEAD(double angle, double size, const KX_PNT_3D* tip, KX_PNT_3D* base1,
                       KX_PNT_3D* base2);
// Lower left, lower right, upper right, upper left and the text start, around (0, 0).
void KX_BOX_TEXT(double width, double margin, double height, KX_PNT_2D out[5]);
void KX_POSITION_TEXT_BOX(const KX_PNT_2D* middle, double angle, KX_MATRIX_2D* out);
void KX_DRAW_DIM_TXT(KX_SCRN_GLB* screen, const KX_ENTITY* dimension, const KX_PNT_3D* insertion,
                     double rotation, double height);

}  // namespace vek
