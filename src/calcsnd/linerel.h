// linerel.h — where a segment and a second line meet: the classification of a
// sight line against a segment, and the combination of the two relations of a
// segment's end points into one code for the leg builder.
#pragma once
#include "platform/core/types.h"

namespace vek {

// Every test of this family uses tol(b) = 1e-7 + |b| * 1e-7 around a bound b.
constexpr double kRelationTolerance = 1e-7;

// Bits of FLineRelation::flags.
enum : uint16 {
    kRelCodeMask = 0x0007,     // crossing code 0 to 6
    kRelCoincident = 0x0008,   // parallel and collinear
    kRelStartAtLine = 0x0010,  // the segment's start lies at u = 0
    kRelEndAtLine = 0x0020,    // the segment's end lies at u = 0
    kRelStartBeyond = 0x0040,  // start at t = 0 with u above 1
    kRelStartBehind = 0x0080,  // start at t = 0 with u below 0
    kRelStartInside = 0x00C0,  // start at t = 0 with u strictly inside
    kRelEndBeyond = 0x0100,    // the same three for the end (t = 1)
    kRelEndBehind = 0x0200,
    kRelEndInside = 0x0300,
    kRelLineBefore = 0x0400,  // u at 0 with t below the start
    kRelLineAfter = 0x0800,   // u at 0 with t beyond the end
    kRelLineInside = 0x0C00,  // u at 0 with t inside the segment
    kRelParallel = 0x1000,
    kRelDegenerate = 0x8000,  // the segment has no length (set by the callers)
};

// Comparisons with the family's tolerance.
inline double RelationTol(double bound) {
    return kRelationTolerance + (bound < 0 ? -bound : bound) * kRelationTolerance;
}
inline bool RelAbove(double x, double bound) { return x > bound + RelationTol(bound); }
inline bool RelBelow(double x, double bound) { return x < bound - RelationTol(bound); }
inline bool RelAt(double x, double bound) { return !RelAbove(x, bound) && !RelBelow(x, bound); }
inline bool RelEqual(double x, double y) {
    const double d = x - y;
    return (d < 0 ? -d : d) <= RelationTol(y);
}

struct FLineRelation {
    uint16 flags = 0;
    float segmentFraction = 0;  // t: 0 at the segment's start, 1 at its end
    float lineFraction = 0;     // u: on the second line, in the caller's parameter

    // Parallel lines, offset = the caller's signed distance of the second line
    // from the segment's line.
    void SetParallel(double offset);
    // Classifies against the segment range [0, 1]. The values are classified
    // as given and stored as floats.
    void Classify(double t, double u);
    // The same against [range[0], range[1]]; u is always classified against [0, 1].
    void ClassifyInRange(double t, double u, const float range[2]);
    // 1 - 1/(1 - u), or 0 when u is at 1: with u = 1 - 1/s this is 1 - s.
    double GetLineComplement() const;

    uint16 Code() const { return flags & kRelCodeMask; }

private:
    void ClassifyBetween(double t, double u, double lo, double hi);
};

// The leg code of a segment from the relations of the rays through its start
// (first) and end (second).
void CombineRelations(uint16& code, const FLineRelation& first, const FLineRelation& second);

// Adjusts a combined code by the combined code of the neighbouring pair.
void MergeRelationCodes(uint16& code, uint16 other);

}  // namespace vek
