/*
 * Works out the graphic edits from coordinates and list positions alone, keeping no state between
 * calls. Most results stand by themselves, but a combination takes two steps. PlanCombine first
 * picks the joined ends and turns them into an order and two directions. CombinedOrder then
 * expects the lists in the order aFirst gives, with those directions, and returns positions in the
 * source lists instead of coordinates.
 */
#include "views/editgeom.h"

#include <cmath>

namespace vek {

namespace {

// Equal within a relative and absolute 1e-7 of the reference.
bool Near(double value, double reference) {
    // The two allowances add up: 0.0001001 at a reference of 1000, and still 0.0000001 at 0, where
    // a relative one alone would vanish.
    return std::fabs(value - reference) <= std::fabs(reference) * 1e-7 + 1e-7;
}

// Height is left out, so ends are matched as seen from above; PlanCombine reports a height
// difference separately through askHeight.
double PlanDistance(const FEditXYZ& a, const FEditXYZ& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Within(const FEditXYZ& a, const FEditXYZ& b, double d) {
    return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d && std::fabs(a.z - b.z) < d;
}

}  // namespace

FEditXYZ SegmentMidpoint(const FEditXYZ& a, const FEditXYZ& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

std::vector<FEditXYZ> SubdivisionPoints(const FEditXYZ& p1, const FEditXYZ& p2, int count,
                                        double length) {
    std::vector<FEditXYZ> points;
    const double total = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y) +
                                   (p2.z - p1.z) * (p2.z - p1.z));
    // Coincident points give an empty list; this also keeps the division by total below from
    // dividing by zero.
    if (total <= 0.0) return points;
    // Stays -1 when neither a count of 2 or more nor a usable length is given, so the loop does
    // not run.
    long n = -1;
    double spacing = length;
    if (count >= 2) {
        spacing = total / count;
        n = count - 1;
    } else if (spacing > 1e-7) {
        // Held to what a list of points can take: a tiny length on a long segment would
        // otherwise ask for more points than memory.
        const double parts = total / spacing;
        // Length 30 on a segment of 100 gives 3.33 parts, so n is 3: points at 30, 60 and 90, with
        // a last part of 10. The limit is tested before the cast because a double too large for
        // long has no defined conversion.
        n = parts > 32000.0 ? 32000 : static_cast<long>(parts);
    }
    for (long i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) * spacing / total;
        const FEditXYZ p{p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t,
                         p1.z + (p2.z - p1.z) * t};
        // With length 25 on 100, n is 4 and the fourth point falls on p2 itself; this test keeps
        // it from doubling the existing vertex.
        if (Within(p, p2, 1.0)) break;
        points.push_back(p);
    }
    return points;
}

FSegmentEnd EndPointOfSegment(long pointCount, long firstPos, long secondPos) {
    // The only segment of a two-point object touches both ends and would report First, which is
    // why PlanCombine treats such objects separately.
    if (firstPos == 0) return FSegmentEnd::First;
    if (secondPos == pointCount - 1) return FSegmentEnd::Last;
    return FSegmentEnd::None;
}

uint32 CheckDivide(long pointCount, long secondPos) {
    if (pointCount <= 2) return 25636;
    // Dividing at the first segment would leave the old object a single point. The smallest case
    // that passes has 3 points and secondPos 2: each part gets two points, the middle one shared.
    if (secondPos <= 1) return 25635;
    return 0;
}

FCombinePlan PlanCombine(int16 kind, const FCombineSide& a, const FCombineSide& b) {
    FCombinePlan plan;
    // G on A and H on B: true for the first point of the segment.
    bool g = true, h = true;
    if (a.pointCount == 2 && b.pointCount == 2) {
        const bool pairs[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
        double d[4];
        for (int i = 0; i < 4; ++i)
            d[i] = PlanDistance(pairs[i][0] ? a.first : a.second, pairs[i][1] ? b.first : b.second);
        int best = 0;
        // A later pairing wins only when clearly shorter, so ties keep the earlier one, starting
        // with first point to first point.
        for (int i = 1; i < 4; ++i)
            if (d[i] < d[best] && !Near(d[best], d[i])) best = i;
        g = pairs[best][0], h = pairs[best][1];
    } else {
        const FSegmentEnd ea = EndPointOfSegment(a.pointCount, a.firstPos, a.secondPos);
        const FSegmentEnd eb = EndPointOfSegment(b.pointCount, b.firstPos, b.secondPos);
        // A two-point object can be joined at either end, so the other object's end segment fixes
        // the joint and the nearer point here is taken; equal distances choose the first point.
        if (a.pointCount == 2) {
            if (eb == FSegmentEnd::None) return plan.message = 25632, plan;
            h = eb == FSegmentEnd::First;
            const FEditXYZ& hp = h ? b.first : b.second;
            g = !(PlanDistance(a.second, hp) < PlanDistance(a.first, hp));
        } else if (b.pointCount == 2) {
            if (ea == FSegmentEnd::None) return plan.message = 25632, plan;
            g = ea == FSegmentEnd::First;
            const FEditXYZ& gp = g ? a.first : a.second;
            h = !(PlanDistance(b.second, gp) < PlanDistance(b.first, gp));
        } else {
            if (ea == FSegmentEnd::None || eb == FSegmentEnd::None)
                return plan.message = 25632, plan;
            g = ea == FSegmentEnd::First;
            h = eb == FSegmentEnd::First;
        }
    }
    plan.aAtStart = g, plan.bAtStart = h;
    // Roadways and barriers have a direction: one's end must meet the other's start.
    if ((kind == 1 || kind == 2) && g == h) return plan.message = 25633, plan;
    const FEditXYZ& gp = g ? a.first : a.second;
    const FEditXYZ& hp = h ? b.first : b.second;
    plan.askHeight = Near(gp.x, hp.x) && Near(gp.y, hp.y) && !Near(gp.z, hp.z);
    // The joint must fall between the two lists. A joined at its start follows B; when both join
    // at their starts, A runs backward so that it ends at the joint; when both join at their ends,
    // B runs backward from it.
    if (g && !h) {
        plan.aFirst = false, plan.firstDirection = 1, plan.secondDirection = 1;
    } else if (!g && h) {
        plan.aFirst = true, plan.firstDirection = 1, plan.secondDirection = 1;
    } else if (!g && !h) {
        plan.aFirst = true, plan.firstDirection = 1, plan.secondDirection = -1;
    } else {
        plan.aFirst = true, plan.firstDirection = -1, plan.secondDirection = 1;
    }
    return plan;
}

std::vector<FMovedPoint> CombinedOrder(const std::vector<FEditXYZ>& first, int firstDirection,
                                       const std::vector<FEditXYZ>& second, int secondDirection) {
    std::vector<FMovedPoint> order;
    const long n1 = static_cast<long>(first.size()), n2 = static_cast<long>(second.size());
    for (long i = 0; i < n1; ++i) order.push_back({0, firstDirection > 0 ? i : n1 - 1 - i});
    for (long i = 0; i < n2; ++i) {
        const long pos = secondDirection > 0 ? i : n2 - 1 - i;
        // Only the second object's first taken point can be the shared vertex. Lists of 3 and 2
        // points, both forward and touching, give (0,0), (0,1), (1,0), (1,1).
        if (i == 0 && !order.empty() &&
            Within(second[static_cast<std::size_t>(pos)],
                   first[static_cast<std::size_t>(order.back().pos)], 0.5))
            order.pop_back();
        order.push_back({1, pos});
    }
    return order;
}

}  // namespace vek
