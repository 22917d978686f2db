// kxgeom2d.h — plane geometry of the drawing library: containment with the library tolerance,
// distances, direction angles in three units, line equations and intersections.
//
// Angle units are coded per function: degrees are KX_ARCANGLE kind 1 with KX_PNTANGLEDIST
// kind 0, radians kind 2 with kind 1, the tangent parameter kind 0 with kind 2.
#pragma once
#include <cstdint>

#include "kxcad/kxrecord.h"

namespace vek {

// Points, distances and containment (1 yes, 0 no).
int16 KX_SAMEPNT(const KX_PNT_2D* p, const KX_PNT_2D* q);
double KX_DISTANCE(const KX_PNT_2D* p, const KX_PNT_2D* q);
int16 KX_INBETWEEN(const KX_LINE_2D* s, const KX_PNT_2D* p);
int16 KX_IN_RECTANGLE(const KX_RECT_2D* r, const KX_PNT_2D* p);
int16 KX_IN_RECTANGLE(const KX_LINE_2D* r, const KX_PNT_2D* p);  // lower-left corner first
void KX_LINE_RECT(const KX_LINE_2D* s, KX_RECT_2D* r);
int16 KX_POINTONLINE(const KX_LINE_2D* s, const KX_PNT_2D* p);
double KX_DISTPNTLN_LS(const KX_PNT_2D* p, const KX_LINE_2D* s);  // signed
double KX_DISTPNTLN_PLE(const KX_PNT_2D* p, const KX_PLE* l);

// Line equations: 0, or 2 (coincident points), 3 / 4 (too short to normalise).
int16 KX_LINEEQ_ILE(const KX_PNT_2D* p1, const KX_PNT_2D* p2, KX_ILE* l);
int16 KX_NORMAL_ILE(KX_ILE* l);
int16 KX_LINEEQ_PLE(const KX_PNT_2D* p1, const KX_PNT_2D* p2, KX_PLE* l);
int16 KX_NORMAL_PLE(KX_PLE* l);
int16 KX_LINEBISECTOR(const KX_PNT_2D* p, const KX_PNT_2D* q, KX_ILE* l);

// Intersections: 1 with the point written, 0 without.
int16 KX_INTERSECT_ILE(const KX_ILE* l1, const KX_ILE* l2, KX_PNT_2D* out);
int16 KX_INTERSECT_PLE(const KX_PLE* l1, const KX_PLE* l2, KX_PNT_2D* out);
int16 KX_INTERSECT_LS(const KX_LINE_2D* s1, const KX_LINE_2D* s2, KX_PNT_2D* out);
// status: 0 found, 1 parallel/collinear/degenerate, 2 the lines meet outside a segment.
int16 KX_INTERSECTLS(const KX_LINE_2D* s1, const KX_LINE_2D* s2, KX_PNT_2D* out,
                     std::int8_t* status);
int16 KX_INTERSECT_ILS(const KX_ILE* l, const KX_LINE_2D* s, KX_PNT_2D* out);
int16 KX_LINELOC(const KX_LINE_2D* a, const KX_LINE_2D* b);  // position code 0..10

// Angles and quadrants.
double KX_ARCANGLE(std::int8_t kind, const KX_PNT_2D* p, const KX_PNT_2D* q);
double KX_ANGLEPARMTAN(std::int8_t unit, double parameter);
double KX_TANHALFANGLE(const double* t);
void KX_PNTANGLEDIST(std::int8_t kind, const KX_PNT_2D* p, double distance, double angle,
                     KX_PNT_2D* out);
double KX_ANGLE_DIFF(double a, double b);
// The angle between two lines in radians, 0 to pi/2; 0 when either cannot be normalised.
double KX_ANGLE_LINES_RAD(const KX_ILE* l1, const KX_ILE* l2);
int16 KX_QUADRANT_PNT(const KX_PNT_2D* p);
int16 KX_QUADRANT_DEG(double angle);
int16 KX_QUADRANT_RAD(double angle);
int16 KX_QUADRANT(std::int8_t kind, double angle, const KX_PNT_2D* p);

}  // namespace vek
