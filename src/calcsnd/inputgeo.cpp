/*
 * Tests in plan how points and segments lie to each other, and runs one segment against the
 * outline of a loaded object. The crossing tests reduce two segments to the fractions where their
 * lines meet and differ in whether each range takes in its ends; parallel pairs have no fractions
 * and are settled apart. The object walks swap the plain test for a fold test where the segment
 * joins the outline at a stored point. FCheckObjects fills the shapes these walks read and holds
 * the object and its points, on which the shape's raw pointers rely.
 */
#include "calcsnd/inputgeo.h"

#include <algorithm>
#include <cmath>

#include "calcsnd/linerel.h"
#include "calcsnd/zonepoly.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxutil.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr double kEps = 1e-7;
constexpr double kPi = 3.1415926536;

double X(const FPoint& p) { return p.x_.Value(); }
double Y(const FPoint& p) { return p.y_.Value(); }

KX_PNT_2D Pnt(const FPoint& p) {
    KX_PNT_2D q;
    KX_SET_PNT_2D(X(p), Y(p), &q);
    return q;
}

KX_POLY_3D Vertex(const FPoint& p) {
    KX_POLY_3D v;
    KX_SET_POLY_3D(X(p), Y(p), p.z_.Value(), 0, &v);
    return v;
}

bool IsPointLike(double dx, double dy) { return std::fabs(dx) <= kEps && std::fabs(dy) <= kEps; }

// Just above 1 single precision moves in steps of about 1.2e-7, so the bound 1 + 2e-7 lets one
// such step past the end still count as the end. The slack is a fraction of the segment's length,
// not a distance.
bool InClosedRange(float32 t) { return t >= -kEps && t <= 1 + 2 * kEps; }
bool InOpenRange(float32 t) { return t > kEps && t < 1 - 2 * kEps; }

// The fractions where the lines of ab (t1) and cd (t2) meet, in single
// precision as they are compared; false for parallel lines.
bool LineFractions(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d, float32& t1,
                   float32& t2) {
    const double d1x = X(b) - X(a), d1y = Y(b) - Y(a);
    const double d2x = X(d) - X(c), d2y = Y(d) - Y(c);
    const double wx = X(a) - X(c), wy = Y(a) - Y(c);
    const double e = d1x * d2y - d1y * d2x;
    // e grows with both lengths, so very short segments count as parallel too: two at right
    // angles, each 0.0003 long, give 9e-8.
    if (std::fabs(e) <= kEps) return false;
    // For a (0,0), b (4,0), c (1,-1), d (1,3): e = 16, t1 = 4/16 and t2 = 4/16, both 0.25, which
    // is the point (1,0) on either line.
    t1 = static_cast<float32>((wy * d2x - wx * d2y) / e);
    t2 = static_cast<float32>((wy * d1x - wx * d1y) / e);
    return true;
}

bool SegmentIsPoint(const FPoint& a, const FPoint& b) {
    return IsPointLike(X(b) - X(a), Y(b) - Y(a));
}

// The walk of SegmentCrossesObject and ObjectCrossesSegmentInterior: shared
// stored points are tested for folding back, all others by the given test.
template <class Test>
bool WalkObjectSegments(const FCheckShape& shape, const FPoint& a, const FPoint& b, Test test) {
    const int n = shape.SegmentCount();
    for (int i = 0; i < n; ++i) {
        const FPoint& a2 = shape.Start(i);
        const FPoint& b2 = shape.End(i);
        if (SameStoredPoint(&a2, &a)) continue;  // ab itself when ab is the object's own
        // Segments joined at a stored point meet there by construction, so the given test would
        // report every neighbour; turning back is what counts.
        if (SameStoredPoint(&a, &b2)) {
            if (SegmentFoldsBack(a2, a, b)) return true;
        } else if (SameStoredPoint(&b, &a2)) {
            if (SegmentFoldsBack(a, b, b2)) return true;
        } else if (test(a2, b2)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool PointsCoincideXY(const FPoint& p, const FPoint& q) {
    return RelEqual(X(p), X(q)) && RelEqual(Y(p), Y(q));
}

bool PointsCoincideXYZ(const FPoint& p, const FPoint& q) {
    return PointsCoincideXY(p, q) && SameZ(p, q);
}

bool SameZ(const FPoint& p, const FPoint& q) { return RelEqual(p.z_.Value(), q.z_.Value()); }

bool SegmentsCoincide(const FPoint& p1, const FPoint& q1, const FPoint& p2, const FPoint& q2) {
    return (PointsCoincideXYZ(p1, p2) && PointsCoincideXYZ(q1, q2)) ||
           (PointsCoincideXYZ(p1, q2) && PointsCoincideXYZ(q1, p2));
}

int16 PointOnSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
    KX_LINE_2D line;
    KX_SET_LINE_2D(X(a), Y(a), X(b), Y(b), &line);
    const KX_PNT_2D q = Pnt(p);
    if (!KX_POINTONLINE(&line, &q)) return kNotOnSegment;
    // The start is asked first, so a point within tolerance of both ends answers kAtStart.
    if (KX_SAMEPNT(&q, &line.start)) return kAtStart;
    if (KX_SAMEPNT(&q, &line.end)) return kAtEnd;
    return kInsideSegment;
}

bool PointInsideSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
    return PointOnSegment(p, a, b) == kInsideSegment;
}

bool SegmentsTouch(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d) {
    // A segment shrunk to a point has no usable direction, so it is tested as a point before any
    // fractions are formed.
    if (SegmentIsPoint(a, b)) {
        if (SegmentIsPoint(c, d)) return IsPointLike(X(a) - X(c), Y(a) - Y(c));
        return PointOnSegment(a, c, d) != kNotOnSegment;
    }
    if (SegmentIsPoint(c, d)) return PointOnSegment(c, a, b) != kNotOnSegment;
    float32 t1 = 0, t2 = 0;
    if (!LineFractions(a, b, c, d, t1, t2)) return false;
    return InClosedRange(t2) && InClosedRange(t1);
}

bool SegmentCrossesInterior(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d) {
    if (SegmentIsPoint(a, b)) return false;
    if (SegmentIsPoint(c, d)) return PointOnSegment(c, a, b) == kInsideSegment;
    float32 t1 = 0, t2 = 0;
    if (!LineFractions(a, b, c, d, t1, t2)) return false;
    // Not symmetric: cd ending in the middle of ab counts (t1 = 0.5, t2 = 1), ab ending in the
    // middle of cd does not (t1 = 1, t2 = 0.5).
    return InClosedRange(t2) && InOpenRange(t1);
}

bool SegmentsCross(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d) {
    if (SegmentIsPoint(a, b) || SegmentIsPoint(c, d)) return false;
    float32 t1 = 0, t2 = 0;
    // One fraction must be strictly inside: t1 = 1 with t2 = 0.5 is a crossing, t1 = 1 with t2 = 0
    // is two ends meeting and is not.
    if (LineFractions(a, b, c, d, t1, t2))
        return (InClosedRange(t2) && InOpenRange(t1)) || (InOpenRange(t2) && InClosedRange(t1));
    return PointInsideSegment(c, a, b) || PointInsideSegment(d, a, b) ||
           PointInsideSegment(a, c, d);
}

bool SegmentFoldsBack(const FPoint& p, const FPoint& q, const FPoint& r) {
    const KX_PNT_2D pp = Pnt(p), pq = Pnt(q), pr = Pnt(r);
    double a1 = KX_ARCANGLE(2, &pp, &pq);
    double a2 = KX_ARCANGLE(2, &pq, &pr);
    if (RelEqual(a1, a2)) return false;  // straight on
    // Opposite directions differ by pi: fold both into [0, pi) and compare.
    const double half = kPi - (kEps + kEps * kPi);
    // The limit lies a hair below pi so that a direction rounded just short of it folds to about
    // zero. With a1 = 0 and a2 = 3.1415926, a2 becomes about -5e-8 and the two agree; left near pi
    // it would hide the fold.
    if (a1 >= half) a1 -= kPi;
    if (a2 >= half) a2 -= kPi;
    return RelEqual(a1, a2);
}

double DistanceToSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
    const KX_POLY_3D vp = Vertex(p), va = Vertex(a), vb = Vertex(b);
    KX_POLY_3D foot;
    ProjectPointOnLine(foot, vp, va, vb);
    // The box of a segment parallel to an axis has no width: the foot, rounded
    // a hair beside it, must still count as on the segment.
    const auto within = [](double v, double lo, double hi) {
        if (lo > hi) std::swap(lo, hi);
        return v >= lo - (kEps + kEps * std::fabs(lo)) && v <= hi + (kEps + kEps * std::fabs(hi));
    };
    if (within(foot.x, va.x, vb.x) && within(foot.y, va.y, vb.y))
        return PolyVertexDistanceXY(vp, foot);
    // With the foot beyond the segment the nearest point is an end: (5,1) against (0,0)-(4,0)
    // gives the distance to (4,0), about 1.414.
    return std::min(PolyVertexDistanceXY(vp, va), PolyVertexDistanceXY(vp, vb));
}

// --- objects ------------------------------------------------------------------------

int FCheckShape::SegmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    // A closed shape of two points has two segments, there and back.
    return closed ? n : n - 1;
}

const FPoint& FCheckShape::End(int segment) const {
    const std::size_t next = static_cast<std::size_t>(segment) + 1;
    // The last segment of a closed shape wraps: with 4 points, segment 3 ends at point 0.
    return *points[next < points.size() ? next : 0];
}

bool SegmentCrossesObject(const FCheckShape& shape, const FPoint& a, const FPoint& b) {
    return WalkObjectSegments(shape, a, b, [&](const FPoint& a2, const FPoint& b2) {
        return SegmentsTouch(a, b, a2, b2);
    });
}

bool ObjectCrossesSegmentInterior(const FCheckShape& shape, const FPoint& a, const FPoint& b) {
    return WalkObjectSegments(shape, a, b, [&](const FPoint& a2, const FPoint& b2) {
        return SegmentCrossesInterior(a, b, a2, b2);
    });
}

bool SegmentCrossesObject(FPolylineObject* object, const FPoint& a, const FPoint& b) {
    if (!object) return false;
    FCheckObjects one;
    if (const int16 st = one.Add(object); st != PtOK) {
        ReportDBError(nullptr, st, "INPUTGEO", __LINE__);
        return false;
    }
    return SegmentCrossesObject(one[0], a, b);
}

int16 FCheckObjects::Add(FPolylineObject* object) {
    if (!object) return PtErrBadArgument;
    FCheckShape shape;
    shape.object = object;
    shape.closed = object->IsClosed() != 0;
    shape.type = object->GetTypeCode();
    shape.traits = object->GetTraits();
    // Points are held here first, so that an error half way releases them and leaves the list as
    // it was.
    std::vector<PtHolder<PtObject>> held;
    if (FPointOnDemandLSet* list = object->GetPoints()) {
        const long count = list->GetNum();
        for (long i = 0; i < count; ++i) {
            FPoint* point = nullptr;
            const int16 st = list->Get(point, i, PtSTART);
            if (st == kEndOfSet) break;
            if (st != PtOK) return st;
            held.emplace_back(point);
            shape.points.push_back(point);
        }
    }
    // The object needs an extra hold because the caller keeps its own, whereas the points arrive
    // from Get with a hold that passes straight to the holder.
    object->Hold();
    held_.emplace_back(object);
    for (auto& h : held) held_.push_back(std::move(h));
    shapes_.push_back(std::move(shape));
    return PtOK;
}

int16 FCheckObjects::Fail(int16 status, TWindow* owner, const char* module, int line) {
    ReportDBError(owner, status, module, line);
    return status;
}

}  // namespace vek
