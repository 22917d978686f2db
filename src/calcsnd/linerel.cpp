/*
 * Classifies where two lines meet and reduces pairs of such relations to one code. SetParallel and
 * the Classify calls fill the flags and the two fractions; CombineRelations reads two filled
 * relations, and MergeRelationCodes adjusts its result by another combined code. Bounds are
 * compared with a tolerance, so a meeting at a segment end gets its own flag bits instead of
 * falling to one side by rounding.
 */
#include "calcsnd/linerel.h"

namespace vek {

void FLineRelation::SetParallel(double offset) {
    flags = kRelParallel;
    if (offset > kRelationTolerance)
        flags |= 0x0002;
    else if (offset >= -kRelationTolerance)
        flags |= kRelCoincident | 0x0003;
    else
        flags |= 0x0001;
    // Here this is a signed distance, not a fraction, so equal values in CombineRelations mean
    // nothing unless kRelParallel is ruled out.
    segmentFraction = static_cast<float>(offset);
    lineFraction = 1.0f;
}

void FLineRelation::Classify(double t, double u) { ClassifyBetween(t, u, 0.0, 1.0); }

void FLineRelation::ClassifyInRange(double t, double u, const float range[2]) {
    ClassifyBetween(t, u, range[0], range[1]);
}

void FLineRelation::ClassifyBetween(double t, double u, double lo, double hi) {
    segmentFraction = static_cast<float>(t);
    lineFraction = static_cast<float>(u);

    // Codes 1 and 2 swap ends once u passes 1: t beyond hi gives 2 up to there but 1 above it.
    // With range 0 to 1, t = 0.5 and u = 0 gives 0x0C04; t = 1 and u = 0.5 gives 0x0302.
    uint16 f;
    if (RelAbove(u, 1.0))
        f = RelAbove(t, hi) ? 1 : (RelBelow(t, lo) ? 2 : 3);
    else if (RelAbove(u, 0.0))
        f = !RelBelow(t, hi) ? 2 : (!RelAbove(t, lo) ? 1 : 0);
    else
        f = !RelBelow(t, hi) ? 6 : (!RelAbove(t, lo) ? 5 : 4);

    // hi is tested first, so a range of no length gets end bits, not start bits.
    if (RelAt(t, hi)) {
        f |= RelAbove(u, 1.0)   ? kRelEndBeyond
             : RelBelow(u, 0.0) ? kRelEndBehind
             : RelAt(u, 0.0)    ? kRelEndAtLine
                                : kRelEndInside;
    } else if (RelAt(t, lo)) {
        f |= RelAbove(u, 1.0)   ? kRelStartBeyond
             : RelBelow(u, 0.0) ? kRelStartBehind
             : RelAt(u, 0.0)    ? kRelStartAtLine
                                : kRelStartInside;
    } else if (RelAt(u, 0.0)) {
        f |= RelBelow(t, lo) ? kRelLineBefore : (RelAbove(t, hi) ? kRelLineAfter : kRelLineInside);
    }
    flags = f;
}

double FLineRelation::GetLineComplement() const {
    // Keeps the division below away from zero; u = 0.5 gives 1 - 1/0.5 = -1.
    if (RelAt(lineFraction, 1.0)) return 0.0;
    return 1.0 - 1.0 / (1.0 - lineFraction);
}

namespace {

bool Has(uint16 flags, uint16 bits) { return (flags & bits) == bits; }
bool HasAny(uint16 flags, uint16 bits) { return (flags & bits) != 0; }

// The ray passes through the segment's line at the vertex it is drawn through.
bool MeetsOrigin(const FLineRelation& r) { return Has(r.flags, kRelLineInside) || r.Code() == 4; }

// The vertex lies on the segment's line (u at 0), wherever along it.
bool OnSegmentLine(const FLineRelation& r) { return HasAny(r.flags, 0x0C30); }

}  // namespace

void CombineRelations(uint16& code, const FLineRelation& a, const FLineRelation& b) {
    code = 0;
    // A coincident segment has no single crossing, so the other relation alone decides.
    if (HasAny(a.flags, kRelCoincident)) {
        code = MeetsOrigin(b) ? 0x0100 : 0;
        return;
    }
    if (HasAny(b.flags, kRelCoincident)) {
        code = MeetsOrigin(a) ? 0x0100 : 0;
        return;
    }
    const bool sameT = RelEqual(a.segmentFraction, b.segmentFraction);
    if (a.Code() == 0) {
        if (b.Code() == 0)
            code = sameT ? 0 : 0x0007;
        else if (!HasAny(b.flags, kRelParallel) && sameT)
            code = 0x0100;
        else
            code = HasAny(b.flags, 0x0004) && !OnSegmentLine(b) ? 0x000B : 0x0003;
        return;
    }
    if (b.Code() == 0) {
        if (!HasAny(a.flags, kRelParallel) && sameT)
            code = 0x0100;
        else
            code = HasAny(a.flags, 0x0004) && !OnSegmentLine(a) ? 0x000D : 0x0005;
        return;
    }
    // With equal t, one ray must cross strictly within the segment past u = 1 (0x0148 rules out
    // its ends and coincidence) and the other must have code 4.
    if (sameT) {
        if (Has(a.flags, 0x0003) && !HasAny(a.flags, 0x0148) && MeetsOrigin(b)) {
            code = 0x0100;
            return;
        }
        if (Has(b.flags, 0x0003) && !HasAny(b.flags, 0x0148) && MeetsOrigin(a)) {
            code = 0x0100;
            return;
        }
    }
    if ((a.Code() & b.Code()) == 0) {
        code = 0x0018;
        return;
    }
    // The codes share a bit here. With u at 0 in both, codes 5 and 5 leave 0, while 4 and 6 give
    // 0x00A1.
    if (!OnSegmentLine(a) || !OnSegmentLine(b)) return;
    if ((a.flags & 0x0003) == (b.flags & 0x0003) && !Has(a.flags, kRelLineInside) &&
        !Has(b.flags, kRelLineInside))
        return;
    code = 0x0081;
    if (Has(a.flags, kRelLineInside)) code |= 0x0020;
    if (Has(b.flags, kRelLineInside)) code |= 0x0040;
}

// p = 0x000B with q = 0x0003 loses the shared bit 0x0002 and becomes 0x0009; p = 0x0007 with the
// same q drops to 0, as neither has 0x0008.
void MergeRelationCodes(uint16& p, uint16 q) {
    if (q == 0 || p == 0 || p == 0x0100 || HasAny(p, 0x0080)) return;
    if (HasAny(q, 0x0080)) {
        p = 0;
        return;
    }
    if (!HasAny(p, 0x0008) && !HasAny(q, 0x0008)) {
        p = 0;
        return;
    }
    if (Has(q, 0x0018)) return;
    p = static_cast<uint16>(p & ~(p & q & 0x0066));
}

}  // namespace vek
