// planegeo.h — the calculation's geometry in the horizontal plane: distances,
// sides, rotations, mirror images, crossings of segments, where a sight line
// crosses a segment, the part of a segment inside a circle and the part of one
// segment hidden behind another. Only x and y of the points count (z where a
// point is made). Every test uses the tolerance 1e-7; a segment without length
// answers the failure value of each operation.
#pragma once
#include "calcsnd/linerel.h"
#include "calcsnd/runtime.h"
#include "kxcad/kxentity.h"

namespace vek {

// 1 / x, or 0 when |x| <= 1e-7.
double SafeReciprocal(double x);

// Plan distance (the coordinate differences taken in single precision, as stored).
double PointDistanceXY(const FPoint& p, const FPoint& q);

// 0 left of the directed line start -> end, 1 right of it, 2 on it or when the
// segment has no direction.
int16 SideOfSegment(const FSegment& segment, const FPoint& p);

// Turns p about the centre by the angle (radians; clockwise for a positive angle).
void RotateAboutPoint(FPoint& p, const FPoint& centre, double angle);

// The angle between the two segments' lines in radians (0 to pi/2); 0 when
// either has no length.
double AngleBetweenSegments(const FSegment& s, const FSegment& other);

// The angle at c between a and b (radians, 0 to pi) from the three plan
// distances by the law of cosines, worked in single precision; 0 when a or b
// lies on c, where there is no angle.
double AngleAtPoint(const FPoint& a, const FPoint& b, const FPoint& c);

// 1 when the segments cross (fractions within [-1e-7, 1 + 2e-7]), with t the
// fraction on s and u the fraction on other. Both are written whenever the
// lines are not parallel, also when the crossing lies outside the segments.
int16 SegmentsIntersect(const FSegment& s, const FSegment& other, float32& t);
int16 SegmentsIntersectBoth(const FSegment& s, const FSegment& other, float32& t, float32& u);
// As SegmentsIntersect; when they cross also the angle between their lines.
int16 SegmentsIntersectAngle(const FSegment& s, const FSegment& other, float32& t, double& angle);

// The point at fraction lambda (x, y and z interpolated).
void PointAtFraction(FPoint& out, const FSegment& segment, double lambda);

// The mirror image of p in the line through the segment (or through a and b);
// z copied. A line without length leaves p where it is.
void MirrorAcrossSegmentLine(FPoint& out, const FPoint& p, const FSegment& segment);
void MirrorAcrossLine(FPoint& out, const FPoint& p, const FPoint& a, const FPoint& b);

// Where the line from the viewpoint q through p crosses the segment: t the
// fraction on the segment, u = 1 - 1/s with s the crossing's fraction on q -> p.
// Parallel lines give the parallel classification; a segment without length
// the flags 0x8000 and fractions 0.
void ClassifyLineCrossing(FLineRelation& status, const FPoint& p, const FPoint& q,
                          const FSegment& segment);
// The same classified against the fraction range [range[0], range[1]] of the segment.
void ClassifyLineCrossing3(FLineRelation& status, const FPoint& p, const FPoint& q,
                           const FSegment& segment, const float32 range[2]);

// 1 with the ascending fractions [range[0], range[1]] of the part of the segment
// within the radius of the centre (both ends strictly inside: [0, 1]); else 0.
int16 SegmentInsideCircle(const FPoint& centre, double radius, const FSegment& segment,
                          float32 range[2]);

// 1 when, seen from q, other covers part of s: ab the covered part on s, cd
// the matching part of other (ascending fractions).
int16 SegmentOverlapAsSeenFrom(const FPoint& q, const FSegment& s, const FSegment& other,
                               float32 ab[2], float32 cd[2]);

// Appends a point entity at the point (x, y, z) on that layer and line type,
// colour BYLAYER, to the entity list of the drawing's data area; nothing when
// an entity cannot be made.
void AddPointEntity(KX_DATA_AREA* data, const char* layer, const char* linetype,
                    const FPoint& point);

// The names the leg and intersection builders know these operations by.
inline void RelateVertexToSegment(FLineRelation& relation, const FPoint& vertex,
                                  const FPoint& viewpoint, const FSegment& segment) {
    ClassifyLineCrossing(relation, vertex, viewpoint, segment);
}
inline void RelateVertexToSegmentInRange(FLineRelation& relation, const FPoint& vertex,
                                         const FPoint& viewpoint, const FSegment& segment,
                                         const float32 range[2]) {
    ClassifyLineCrossing3(relation, vertex, viewpoint, segment, range);
}
inline bool SegmentsCross(const FSegment& a, const FSegment& b, float32& fractionA) {
    return SegmentsIntersect(a, b, fractionA) == 1;
}
inline bool SegmentsCrossAt(const FSegment& a, const FSegment& b, float32& fractionA,
                            float32& fractionB) {
    return SegmentsIntersectBoth(a, b, fractionA, fractionB) == 1;
}
inline void MirrorPointInSegment(FPoint& out, const FPoint& p, const FSegment& segment) {
    MirrorAcrossSegmentLine(out, p, segment);
}
inline void RotatePointAbout(FPoint& p, const FPoint& centre, double angle) {
    RotateAboutPoint(p, centre, angle);
}
// The part of the image segment seen from the viewpoint through the barrier
// segment: 1 with both ranges narrowed (ascending, within [0, 1]), 0 when none.
inline int16 VisibleImagePortion(const FPoint& viewpoint, const FSegment& barrier,
                                 const FSegment& image, float32 barrierRange[2],
                                 float32 imageRange[2]) {
    return SegmentOverlapAsSeenFrom(viewpoint, barrier, image, barrierRange, imageRange);
}
inline int16 ClipSegmentToCircle(const FPoint& centre, double radius, const FSegment& segment,
                                 float32 range[2]) {
    return SegmentInsideCircle(centre, radius, segment, range);
}

}  // namespace vek
