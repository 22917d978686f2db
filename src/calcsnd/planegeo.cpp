/*
 * Answers plan-view questions about points and segments: which side, how far, where lines cross,
 * and what hides what. Most functions copy stored coordinates into double pairs, solve with cross
 * products and narrow to single precision only on output. Sight-line questions run through one
 * solver, whose two numbers are handed to FLineRelation for classification; the overlap function
 * combines four such classifications with a plain segment crossing. Results come back as fractions
 * along a segment, 0 at its start and 1 at its end. Nothing is kept between calls, and only the
 * last function changes a drawing.
 */
#include "calcsnd/planegeo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kxcad/kxalloc.h"
#include "kxcad/kxgeom2d.h"
#include "kxcad/kxutil.h"

namespace vek {
namespace {

// An absolute tolerance, applied alike to lengths, cross products and fractions. Cross products
// grow with both segment lengths, so the same angle between two lines can count as parallel for
// short segments and not for long ones.
constexpr double kEps = 1e-7;

struct XY {
    double x = 0, y = 0;
};

// Widens the stored values first, so that later differences and products are formed in double.
XY Of(const FPoint& p) { return {p.x_.Value(), p.y_.Value()}; }

// The segment's end points; false when it lacks one.
bool Ends(const FSegment& s, XY& a, XY& b) {
    if (!s.GetStart() || !s.GetEnd()) return false;
    a = Of(*s.GetStart());
    b = Of(*s.GetEnd());
    return true;
}

bool Zero(double v) { return std::fabs(v) <= kEps; }

// A fraction on a segment within [-1e-7, 1 + 2e-7].
bool OnSegment(double f) { return f >= -kEps && f <= 1 + 2 * kEps; }

// Orders the pair before narrowing, so callers may pass two fractions as they find them and still
// return an ascending range.
void Sorted(float32 out[2], double a, double b) {
    if (a > b) std::swap(a, b);
    out[0] = static_cast<float32>(a);
    out[1] = static_cast<float32>(b);
}

// The crossing of the lines from the viewpoint through p and of the segment:
// false when the segment has no length (status 0x8000).
bool CrossingValues(FLineRelation& status, const FPoint& p, const FPoint& q,
                    const FSegment& segment, double& mu, double& nu, bool& parallel) {
    // Solves a + mu * d = q + s * w, with w running from q to p, and gives nu = 1 - 1/s. For q
    // (0,0), p (0,1) and a segment (-1,2) to (1,2), c is 2 and e is 4, so mu is 0.5, s is 2 and nu
    // is 0.5. A crossing between q and p gives a negative nu, one beyond p a value between 0 and
    // 1, and one behind q a value above 1.
    XY a, b;
    if (!Ends(segment, a, b) || (Zero(b.x - a.x) && Zero(b.y - a.y))) {
        status = FLineRelation{};
        status.flags = kRelDegenerate;
        return false;
    }
    const XY d{b.x - a.x, b.y - a.y};
    const XY w{Of(p).x - Of(q).x, Of(p).y - Of(q).y};
    const XY aq{a.x - Of(q).x, a.y - Of(q).y};
    const double c = d.x * w.y - d.y * w.x;
    parallel = Zero(c);
    if (parallel) {
        // For parallel lines mu is no fraction: its sign tells whether q to p runs the same way as
        // the segment. The y product serves when w has no x extent, and 0 means p and q coincide
        // in plan.
        mu = Zero(w.x) ? (Zero(w.y) ? 0.0 : w.y * d.y) : w.x * d.x;
        return true;
    }
    const double e = d.x * aq.y - d.y * aq.x;
    mu = (w.x * aq.y - w.y * aq.x) / c;
    // e is zero when the viewpoint lies on the segment's line; s would be 0 and 1/s undefined, so
    // nu is set to 0.
    nu = Zero(e) ? 0.0 : 1.0 - c / e;
    return true;
}

// The classification of the crossing, against the range when one is given.
void Classify(FLineRelation& status, const FPoint& p, const FPoint& q, const FSegment& segment,
              const float32* range) {
    double mu = 0, nu = 0;
    bool parallel = false;
    // On failure the status already holds the degenerate flags and must not be classified again.
    if (!CrossingValues(status, p, q, segment, mu, nu, parallel)) return;
    if (parallel)
        status.SetParallel(mu);
    else if (range)
        status.ClassifyInRange(mu, nu, range);
    else
        status.Classify(mu, nu);
}

}  // namespace

double SafeReciprocal(double x) { return Zero(x) ? 0.0 : 1.0 / x; }

double PointDistanceXY(const FPoint& p, const FPoint& q) {
    const float32 dx = p.x_.Value() - q.x_.Value();
    const float32 dy = p.y_.Value() - q.y_.Value();
    // The squares are formed and added in double, so only the two subtractions round to single
    // precision.
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

int16 SideOfSegment(const FSegment& segment, const FPoint& p) {
    const FPoint* a = segment.GetStart();
    const FPoint* b = segment.GetEnd();
    if (!a || !b) return 2;
    const float32 dx = b->x_.Value() - a->x_.Value();
    const float32 dy = b->y_.Value() - a->y_.Value();
    if (dx == 0 && dy == 0) return 2;
    // Compares p's y with the line's y at the same x. Being above the line means left when the
    // segment runs towards larger x and right when it runs back, hence the test against the sign
    // of dx. From (0,0) to (10,0), the point (5,3) gives v = 3 and the answer 0. The comparisons
    // with zero here are exact, without kEps.
    if (dx != 0) {
        const float32 px = p.x_.Value() - a->x_.Value();
        const double v = p.y_.Value() - (a->y_.Value() + static_cast<double>(px) * dy / dx);
        if (v == 0) return 2;
        return (v <= 0) != (dx <= 0) ? 1 : 0;
    }
    // A vertical segment has no y at a given x, so x decides: larger x is on the right when the
    // segment runs upwards.
    const float32 w = p.x_.Value() - a->x_.Value();
    if (w == 0) return 2;
    return (w <= 0) == (dy <= 0) ? 1 : 0;
}

void RotateAboutPoint(FPoint& p, const FPoint& centre, double angle) {
    const XY c = Of(centre);
    // Both offsets are taken before p is written, because the new y still needs the old x. An
    // offset of (1,0) turned by pi/2 becomes (0,-1).
    const double dx = p.x_.Value() - c.x;
    const double dy = p.y_.Value() - c.y;
    const double cs = std::cos(angle), sn = std::sin(angle);
    p.x_.SetValue(static_cast<float32>(c.x + cs * dx + sn * dy));
    p.y_.SetValue(static_cast<float32>(c.y + cs * dy - sn * dx));
}

double AngleBetweenSegments(const FSegment& s, const FSegment& other) {
    // A line of no length keeps its zero equation, which cannot be normalised: angle 0.
    auto equation = [](const FSegment& seg) {
        KX_ILE line;
        XY a, b;
        if (Ends(seg, a, b)) {
            KX_PNT_2D p1, p2;
            KX_SET_PNT_2D(a.x, a.y, &p1);
            KX_SET_PNT_2D(b.x, b.y, &p2);
            KX_LINEEQ_ILE(&p1, &p2, &line);
        }
        return line;
    };
    const KX_ILE l1 = equation(s), l2 = equation(other);
    return KX_ANGLE_LINES_RAD(&l1, &l2);
}

double AngleAtPoint(const FPoint& a, const FPoint& b, const FPoint& c) {
    const auto ca = static_cast<float32>(PointDistanceXY(c, a));
    const auto cb = static_cast<float32>(PointDistanceXY(c, b));
    const auto ab = static_cast<float32>(PointDistanceXY(a, b));
    const float32 denominator = 2.0f * ca * cb;
    if (denominator == 0) return 0.0;
    const float32 cosine = (ca * ca + cb * cb - ab * ab) / denominator;
    // Rounding can push the cosine slightly outside -1 to 1 when the three points are in line, and
    // acos would then give NaN.
    if (cosine <= -1.0f) return 3.1415927;
    if (cosine >= 1.0f) return 0.0;
    return std::acos(cosine);
}

int16 SegmentsIntersectBoth(const FSegment& s, const FSegment& other, float32& t, float32& u) {
    XY sa, sb, ta, tb;
    if (!Ends(s, sa, sb) || !Ends(other, ta, tb)) return 0;
    const XY d1{sb.x - sa.x, sb.y - sa.y};
    if (Zero(d1.x) && Zero(d1.y)) return 0;
    const XY d2{tb.x - ta.x, tb.y - ta.y};
    const XY w{sa.x - ta.x, sa.y - ta.y};
    // Cross products of the two directions and of the offset between the starts give both
    // fractions. For s from (0,0) to (10,0) and other from (4,-2) to (4,6), den is 80, t is 0.4
    // and u is 0.25. A second segment without length also makes den zero and returns here, with t
    // and u untouched.
    const double den = d1.x * d2.y - d1.y * d2.x;
    if (Zero(den)) return 0;
    const double uu = (d1.x * w.y - d1.y * w.x) / den;
    const double tt = (w.y * d2.x - w.x * d2.y) / den;
    u = static_cast<float32>(uu);
    t = static_cast<float32>(tt);
    // The verdict uses the double values, not the narrowed ones already written to t and u.
    return OnSegment(uu) && OnSegment(tt) ? 1 : 0;
}

int16 SegmentsIntersect(const FSegment& s, const FSegment& other, float32& t) {
    float32 u = 0;
    return SegmentsIntersectBoth(s, other, t, u);
}

int16 SegmentsIntersectAngle(const FSegment& s, const FSegment& other, float32& t, double& angle) {
    const int16 crosses = SegmentsIntersect(s, other, t);
    // The angle is written only for a crossing; otherwise the caller's value stays.
    if (crosses) angle = AngleBetweenSegments(s, other);
    return crosses;
}

void PointAtFraction(FPoint& out, const FSegment& segment, double lambda) {
    const FPoint* a = segment.GetStart();
    const FPoint* b = segment.GetEnd();
    if (!a || !b) return;
    // lambda is not clamped, so values outside 0 to 1 extrapolate along the line. Without both end
    // points, out keeps its old value.
    auto at = [lambda](float32 p, float32 q) { return p + (static_cast<double>(q) - p) * lambda; };
    out.SetCoordinates(at(a->x_.Value(), b->x_.Value()), at(a->y_.Value(), b->y_.Value()),
                       at(a->z_.Value(), b->z_.Value()));
}

void MirrorAcrossLine(FPoint& out, const FPoint& p, const FPoint& a, const FPoint& b) {
    const XY pa = Of(a), pb = Of(b), pp = Of(p);
    const XY d{pb.x - pa.x, pb.y - pa.y};
    const double len2 = d.x * d.x + d.y * d.y;
    // k is twice the signed distance from the line divided by its length, so adding k times the
    // perpendicular (d.y, -d.x) lands on the other side. For the line (0,0) to (10,0) and p (3,2),
    // k is 0.4 and the image is (3,-2). The limit applies to the squared length, so lines shorter
    // than about 0.0003 leave p in place.
    const double k = len2 > kEps ? ((pp.y - pb.y) * d.x - (pp.x - pb.x) * d.y) * 2 / len2 : 0.0;
    out.SetCoordinates(pp.x + k * d.y, pp.y - k * d.x, p.z_.Value());
}

void MirrorAcrossSegmentLine(FPoint& out, const FPoint& p, const FSegment& segment) {
    if (!segment.GetStart() || !segment.GetEnd()) {
        out.SetCoordinates(p.x_.Value(), p.y_.Value(), p.z_.Value());
        return;
    }
    MirrorAcrossLine(out, p, *segment.GetStart(), *segment.GetEnd());
}

void ClassifyLineCrossing(FLineRelation& status, const FPoint& p, const FPoint& q,
                          const FSegment& segment) {
    Classify(status, p, q, segment, nullptr);
}

void ClassifyLineCrossing3(FLineRelation& status, const FPoint& p, const FPoint& q,
                           const FSegment& segment, const float32 range[2]) {
    Classify(status, p, q, segment, range);
}

int16 SegmentInsideCircle(const FPoint& centre, double radius, const FSegment& segment,
                          float32 range[2]) {
    XY a, b;
    if (!Ends(segment, a, b)) return 0;
    const XY c = Of(centre);
    const double r2 = radius * radius;
    auto inside = [&](const XY& p) {
        return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) < r2;
    };
    if (inside(a) && inside(b)) {
        range[0] = 0;
        range[1] = 1;
        return 1;
    }
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= kEps) return 0;  // a point outside the circle has no part inside it
    const XY e{(b.x - a.x) / len, (b.y - a.y) / len};
    // h is how far along the segment's line the centre projects, perp its distance from that line,
    // and the root of v half the chord. With radius 5 about (0,0) and a segment (-10,3) to (10,3),
    // h is 10, v is 16 and the range is 0.3 to 0.7.
    const double h = (c.x - a.x) * e.x + (c.y - a.y) * e.y;
    const double perp = (c.y - a.y) * e.x - (c.x - a.x) * e.y;
    const double v = r2 - perp * perp;
    // A line that misses the circle or only touches it has no part inside.
    if (v <= 0) return 0;
    double l0 = (h - std::sqrt(v)) / len, l1 = (h + std::sqrt(v)) / len;
    if (l0 > l1) std::swap(l0, l1);
    // The circle cuts the line, but wholly before the start or past the end of the segment.
    if ((l0 <= 0 && l1 <= 0) || (l0 >= 1 && l1 >= 1)) return 0;
    range[0] = static_cast<float32>(std::clamp(l0, 0.0, 1.0));
    range[1] = static_cast<float32>(std::clamp(l1, 0.0, 1.0));
    return 1;
}

int16 SegmentOverlapAsSeenFrom(const FPoint& q, const FSegment& s, const FSegment& other,
                               float32 ab[2], float32 cd[2]) {
    if (!other.GetStart() || !other.GetEnd() || !s.GetStart() || !s.GetEnd()) return 0;
    // d1 and d2 project the ends of other onto s, d3 and d4 the ends of s onto other. So mu1 and
    // mu2 are fractions on s, while mu3 and mu4 are fractions on other; mixing them up would swap
    // the two ranges.
    FLineRelation d1, d2, d3, d4;
    ClassifyLineCrossing(d1, *other.GetStart(), q, s);
    ClassifyLineCrossing(d2, *other.GetEnd(), q, s);
    ClassifyLineCrossing(d3, *s.GetStart(), q, other);
    ClassifyLineCrossing(d4, *s.GetEnd(), q, other);
    const double mu1 = d1.segmentFraction, mu2 = d2.segmentFraction;
    const double mu3 = d3.segmentFraction, mu4 = d4.segmentFraction;
    const int16 low1 = d1.Code(), low2 = d2.Code(), low3 = d3.Code(), low4 = d4.Code();

    // Both ends of other project to the same place on s, so other spans no width as seen from q.
    if (mu1 == mu2) return 0;
    // One of other's ends must lie beyond s, seen from q, off s's line.
    auto behind = [](const FLineRelation& r) { return (r.Code() & 4) && !(r.flags & 0x0C30); };
    if (!behind(d1) && !behind(d2)) return 0;

    // The crossing of the two segments bounds the overlap where other passes through s. Both
    // fractions start at 0 because parallel lines leave them unwritten.
    float32 t = 0, u = 0;
    if (low1 == 4 && low2 == 4) {
        cd[0] = 0;
        cd[1] = 1;
        Sorted(ab, mu1, mu2);
    } else if (low1 == 4 || low2 == 4) {
        // The end of other that lies behind s, and the end of s on that side.
        const double mu = low1 == 4 ? mu1 : mu2;
        // The hidden end of other is itself one limit of cd; the other limit comes from an end of
        // s or from the crossing. If the start of other is hidden at 0.25 on s and the end of s
        // projects to 0.75 on other, ab is 0.25 to 1 and cd is 0 to 0.75.
        const double otherEnd = low1 == 4 ? 0.0 : 1.0;
        if (low3 == 0) {
            Sorted(cd, mu3, otherEnd);
            Sorted(ab, mu, 0);
        } else if (low4 != 0) {
            SegmentsIntersectBoth(s, other, t, u);
            Sorted(cd, u, otherEnd);
            Sorted(ab, mu, t);
        } else {
            Sorted(cd, mu4, otherEnd);
            Sorted(ab, mu, 1);
        }
    } else {
        // With no end of other directly behind s, the limits come from the ends of s that project
        // onto other: both give the whole of s, one gives the part from that end to the crossing,
        // none gives no overlap.
        if (low3 == 0 && low4 == 0) {
            Sorted(cd, mu3, mu4);
            ab[0] = 0;
            ab[1] = 1;
        } else if (low3 != 0 && low4 != 0) {
            return 0;
        } else if (low3 != 0) {
            SegmentsIntersectBoth(s, other, t, u);
            Sorted(cd, u, mu4);
            Sorted(ab, t, 1);
        } else {
            SegmentsIntersectBoth(s, other, t, u);
            Sorted(cd, u, mu3);
            Sorted(ab, t, 0);
        }
    }
    return 1;
}

void AddPointEntity(KX_DATA_AREA* data, const char* layer, const char* linetype,
                    const FPoint& point) {
    KX_PNT_ENT* geometry = KX_CREATE_PNT_ENT();
    if (!geometry) return;
    KX_SET_PNT_ENT(point.x_.Value(), point.y_.Value(), point.z_.Value(), 0.0, geometry);
    KX_ENTITY* entity = KX_CREATE_ENTITY();
    if (!entity) {
        // The geometry is not yet attached to an entity, so it has to be freed on its own.
        kxalloc::Free(geometry);
        return;
    }
    // The entity's own extrusion is passed back in, so it keeps the direction it was created with.
    KX_SET_ENTITY(KX_POINT, "", layer, linetype, 0.0, 0.0, 256, 0, entity->extrusion.x,
                  entity->extrusion.y, entity->extrusion.z, nullptr, nullptr, geometry, entity);
    // An entity the list did not take (no data area, no list, no room) is ours to free.
    const int32 before = data && data->entities ? LL_GET_LIST_COUNT(data->entities) : -1;
    // A count that has not grown means the entity was not added. Without a list the update is
    // never called, and the entity is purged straight away.
    if (before < 0 || KX_UPDATE_ENTITY_LIST(data, KX_ADD, 0, entity) <= before)
        KX_PURGE_ENTITY(entity);
}

}  // namespace vek
