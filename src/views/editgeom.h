// editgeom.h — the geometry of the graphic edit commands, apart from the database and the
// window: the point added in a segment, the points of a subdivision, where an object is
// divided, which ends two objects are combined at and in which order their points follow.
#pragma once
#include <vector>

#include "platform/core/types.h"

namespace vek {

struct FEditXYZ {
    double x = 0.0, y = 0.0, z = 0.0;
};

// The middle of the segment from a to b.
FEditXYZ SegmentMidpoint(const FEditXYZ& a, const FEditXYZ& b);

// The points a subdivision inserts between p1 and p2, in order from p1: with count >= 2 the
// segment is cut into count equal parts, else into parts of the given length (feet); a point
// within 1.0 of p2 in x, y and z is dropped together with any after it.
std::vector<FEditXYZ> SubdivisionPoints(const FEditXYZ& p1, const FEditXYZ& p2, int count,
                                        double length);

// The object's end that a segment carries (positions in the object's list of pointCount points).
enum class FSegmentEnd { None, First, Last };
FSegmentEnd EndPointOfSegment(long pointCount, long firstPos, long secondPos);

// 0 when an object of pointCount points may be divided at the segment whose second point
// stands at secondPos (the new object takes a copy of the point before it and everything from
// there on); else the message that refuses it.
uint32 CheckDivide(long pointCount, long secondPos);

// One object's selected segment, as the combination sees it.
struct FCombineSide {
    long pointCount = 0;
    long firstPos = 0, secondPos = 0;  // positions of the segment's points in the list
    FEditXYZ first, second;            // their coordinates
};

struct FCombinePlan {
    uint32 message = 0;      // a refusal (25632, 25633) or 0
    bool aAtStart = false;   // A is joined at its first point (else its last)
    bool bAtStart = false;   // B likewise
    bool askHeight = false;  // the two joints stand on one vertical at different heights
    // Which object's points come first and in which directions they are taken (1 forward,
    // -1 backward).
    bool aFirst = true;
    int firstDirection = 1, secondDirection = 1;
};

// Where objects a and b of one kind (entity type) are joined.
FCombinePlan PlanCombine(int16 kind, const FCombineSide& a, const FCombineSide& b);

// A point of a combined object: which object it came from (0 the first taken, 1 the second)
// and its position there.
struct FMovedPoint {
    int from = 0;
    long pos = 0;
};
// The order in which the points of two objects follow in their combination: the first object
// in its direction, then the second in its; when the second's first point lies within 0.5 of
// the first's last in x, y and z, that shared vertex is kept once, as the second's point.
std::vector<FMovedPoint> CombinedOrder(const std::vector<FEditXYZ>& first, int firstDirection,
                                       const std::vector<FEditXYZ>& second, int secondDirection);

}  // namespace vek
