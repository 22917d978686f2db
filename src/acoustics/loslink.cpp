/*
 * Builds the straight links between the vertices of a propagation profile and strings them into
 * paths from source to receiver. A link is filled either along one segment or, once SeesVertex has
 * found nothing in the way, across several. Both ways begin with Start, because the reflection and
 * building steps work on the values it resets and the length it sets. Pathmaker then follows the
 * links stored at the deflections, vertex by vertex, and drops a path when a direct link makes its
 * last detour negligible.
 */
#include "acoustics/loslink.h"

#include <cmath>

#include "acoustics/acsettng.h"
#include "acoustics/bldgatt.h"
#include "acoustics/boulangr.h"
#include "acoustics/impednce.h"
#include "acoustics/lsquares.h"
#include "acoustics/pgeometry.h"
#include "acoustics/vgpoint.h"

namespace vek {
namespace {

// Segment s runs from vertex s to vertex s + 1; this is its direction seen from its end, looking
// back.
long double Back(const ReflectGeometry& g, int s) { return WrapAngle(g.Segment(s).Angle() + kVPi); }

// The angle at vertex v between a link of direction theta arriving there and
// the profile segment that ends there, folded into [0, pi]; 0 along it.
float32 Arrival(const ReflectGeometry& g, int v, long double theta) {
    const int s = v - 1;
    const long double r = Back(g, s);
    const long double u = WrapAngle(theta + kVPi);
    if (u - 1e-6L <= r && r <= u + 1e-6L) return 0.0f;
    // The two forms turn in opposite senses and the fold below makes them agree. With the segment
    // at angle 0 and theta 0.1, r is pi: descending gives 0.1, otherwise 2 pi - 0.1, which folds
    // to 0.1.
    long double a = g.Segment(s).Descending() ? WrapAngle(u - r) : WrapAngle(kVPi - theta + r);
    if (a > kVPi) a = kVTwoPi - a;
    return static_cast<float32>(a);
}

// The angle at vertex v between a link of direction theta leaving it and the
// profile segment that ends there.
float32 Departure(const ReflectGeometry& g, int v, long double theta) {
    const int s = v - 1;
    const long double p = Back(g, s);
    // Not folded, unlike the arrival angle, so values above pi tell the two sides apart. A link
    // that continues straight on gives pi in either form.
    return static_cast<float32>(g.Segment(s).Descending() ? WrapAngle(theta - p)
                                                          : WrapAngle(kVTwoPi - theta + p));
}

bool Contains(const std::vector<int16>& list, int16 k) {
    for (int16 e : list)
        if (e == k) return true;
    return false;
}

}  // namespace

LOSlink::LOSlink() {
    for (int b = 0; b < kNumBands; ++b) {
        buildingAttenuation_[b] = 0;
        factor_[b] = 1.0;
    }
}

// Attenuation is cleared in all bands, but the factors only within the given range; those outside
// keep what an earlier build left. Ends without a wedge keep kNoLinkAngle.
void LOSlink::Start(const VSegment& line, const HBandRange& bands) {
    for (int b = 0; b < kNumBands; ++b) buildingAttenuation_[b] = 0;
    for (int b = bands.first; b <= bands.last; ++b) factor_[b] = 1.0;
    buildingCount_ = 0;
    length_ = static_cast<float32>(line.Start().Distance(line.End()));
    direction_ = static_cast<float32>(line.Angle());
    endWedgeAngle_ = arrivalAngle_ = departureAngle_ = kNoLinkAngle;
}

// Fills the link from vertex a to a + 1. The outermost links use the source and receiver positions
// instead of the segment's own ends: with n = 4, a = 0 starts at the source, a = 1 is the segment
// itself and a = 2 ends at the receiver.
void LOSlink::BuildAlongSegment(const ReflectGeometry& g, int16 a, const HBandRange& bands) {
    const int n = g.DeflectionCount();
    const VSegment& own = g.Segment(a);
    VSegment line;
    if (n < 3)
        line = VSegment(g.Source(), g.Receiver());
    else if (a == 0)
        line = VSegment(g.Source(), own.End());
    else if (a >= n - 2)
        line = VSegment(own.Start(), g.Receiver());
    else
        line = own;
    Start(line, bands);
    target_ = static_cast<int16>(a + 1);

    if (a < n - 2) {
        endWedgeAngle_ = g.WedgeAngle(a);
        arrivalAngle_ = Arrival(g, a + 1, line.Angle());
        // A negative arrival angle marks that the next segment lies in a lower region than the one
        // the link starts in.
        const int16 before = a == 0 ? g.SourceRegion() : own.Region();
        if (g.Segment(a + 1).Region() < before) arrivalAngle_ = -arrivalAngle_;
    }
    // No segment ends at vertex 0, so a link from the source has no departure angle.
    if (a > 0) departureAngle_ = Departure(g, a, line.Angle());

    // A link reflects on the ground of a two-point geometry once the source is
    // mirrored, and on a reflective barrier's wall that it runs into.
    int16 d = -1;
    if (n < 3 && g.SourceRegion() >= 1) {
        d = static_cast<int16>(n - 2);
    } else if (a < n - 2 && a + 1 == g.WallSegment()) {
        const HVGGroundPoint* wall = g.Segment(a + 1).ProfilePoint();
        if (wall && wall->GetKind() == kVGReflectiveBarrier) d = static_cast<int16>(a + 1);
    }
    if (d >= 0) Reflect(g, d, line, bands);
    TakeBuildings(g, a, line, bands);
}

// Fills the link from vertex i to vertex b + 1, which passes over segments i to b. The arrival
// angle is negative when segment b is itself a candidate.
void LOSlink::BuildAcross(const ReflectGeometry& g, int16 i, int16 b, const VSegment& line,
                          const HBandRange& bands, const std::vector<int16>& candidates) {
    const int n = g.DeflectionCount();
    const int j = b + 1;
    Start(line, bands);
    target_ = static_cast<int16>(j);
    if (j < n - 1) {
        endWedgeAngle_ = g.WedgeAngle(b);
        arrivalAngle_ = Arrival(g, j, line.Angle());
        if (Contains(candidates, b)) arrivalAngle_ = -arrivalAngle_;
    }
    if (i > 0) departureAngle_ = Departure(g, i, line.Angle());

    // Candidates that touch the end vertex, segments b and b + 1, are left out unless they are
    // reflective barriers or the link ends at the receiver. With n = 6 and b = 2, candidate 1
    // reflects while ordinary ground at 2 or 3 does not.
    for (int16 k : candidates) {
        const HVGGroundPoint* p = g.Segment(k).ProfilePoint();
        if ((p && p->GetKind() == kVGReflectiveBarrier) || (b != k && b != k - 1) || b == n - 2)
            Reflect(g, k, line, bands);
    }
    for (int s = i; s <= b; ++s) TakeBuildings(g, static_cast<int16>(s), line, bands);
}

void LOSlink::Reflect(const ReflectGeometry& g, int16 d, const VSegment& line,
                      const HBandRange& bands) {
    const VSegment& seg = g.Segment(d);
    // The sense of the two lines does not matter: a difference of 3.0 becomes a grazing angle of
    // about 0.14.
    float32 grazing = static_cast<float32>(std::fabs(seg.Angle() - line.Angle()));
    if (grazing > kVPi / 2) grazing = static_cast<float32>(kVPi - grazing);
    const float32 l = length_;

    const HVGGroundPoint* p = seg.ProfilePoint();
    const HRegressionLineSegment* regression = p ? p->GetRegressionSegment() : nullptr;
    if (seg.Kind() != kVGBarrier && seg.Kind() != kVGReflectiveBarrier && regression &&
        regression->GetRemovedCount() >= 2) {
        // Ground of several types under one line: the share of each under the
        // reflection's Fresnel zone.
        const VPoint at = line.Intersection(seg);
        const float32 s = static_cast<float32>(line.Start().Distance(at));
        HBoulangerSurfaceImpedance mixed(l, grazing, s, static_cast<float32>(at.X()),
                                         static_cast<float32>(at.Y()));
        const float32 xStart = static_cast<float32>(seg.Start().X());
        const float32 xEnd = static_cast<float32>(seg.End().X());
        for (int b = bands.first; b <= bands.last; ++b)
            factor_[b] *= mixed.WeightedReflectionCoefficient(grazing, static_cast<int16>(b), l,
                                                              *regression, xStart, xEnd);
    } else if (HSurfaceImpedance* z = seg.Impedance()) {
        // The call stores its geometry in the segment's impedance object, so the object is changed
        // even though the geometry is const here. A segment without an impedance leaves the
        // factors as they are.
        for (int b = bands.first; b <= bands.last; ++b)
            factor_[b] *= z->ReflectionCoefficient(grazing, kBandCalculationFrequency[b], l);
    }
}

void LOSlink::TakeBuildings(const ReflectGeometry& g, int16 s, const VSegment& line,
                            const HBandRange& bands) {
    const HABuildingAttenuator* rows = g.Segment(s).Buildings();
    if (!rows) return;
    int16 crossed = 0;
    float32 spectrum[kNumBands];
    rows->Attenuation(line, crossed, spectrum, bands);
    buildingCount_ = static_cast<int16>(buildingCount_ + crossed);
    // One band decides for the whole spectrum: the rows with the larger value there replace all
    // bands, and a tie keeps the earlier ones. Attenuations are thus not summed over segments,
    // while the crossed counts are.
    const int16 test = AcousticSettings().BUILDING_TEST_OCTAVEBAND;
    if (spectrum[test] > buildingAttenuation_[test])
        for (int b = 0; b < kNumBands; ++b) buildingAttenuation_[b] = spectrum[b];
}

// Tests whether vertex j can be reached from vertex i in a straight line. On failure out is
// untouched, but candidates has already been overwritten.
bool SeesVertex(const Deflection& from, const Deflection& to, const ReflectGeometry& g, int16 i,
                int16 j, const int16* mask, std::vector<int16>& candidates, const HBandRange& bands,
                LOSlink& out) {
    const int n = g.DeflectionCount();
    // Segment i is skipped because it begins at the link's own start. The range includes segment
    // j, which begins at the target, except at the receiver, where none follows: n = 6, i = 1, j =
    // 5 checks 2 to 4.
    const int start = i > 0 ? i + 1 : 0;
    const int last = j == n - 1 ? n - 2 : j;
    VSegment line(from, to, i > 0 ? g.Segment(i).Region() : g.SourceRegion(), 0);
    line.ComputeLength();

    candidates.clear();
    for (int k = start; k <= last; ++k)
        if (mask[k] != kNotACandidate) candidates.push_back(static_cast<int16>(k));

    // Every region boundary on the way is crossed, and from behind: that is the
    // reflection the mirrored geometry stands for.
    for (int16 k : candidates) {
        const VSegment& seg = g.Segment(k);
        if (!line.Intersects(seg)) return false;
        if (seg.FacesAgainst(line) && !(line.End() == seg.Start())) return false;
    }
    // No other segment stands in the way.
    for (int k = start; k <= j - 1; ++k) {
        // Candidates were already required to be crossed, so they cannot block here.
        if (mask[k] != kNotACandidate) continue;
        const VSegment& seg = g.Segment(k);
        if (!line.Intersects(seg)) continue;
        if (seg.Start() == line.Start()) continue;
        // The segment that ends at the target may be met from this side without hiding it.
        if (k == j - 1 && seg.FacesAgainst(line)) continue;
        return false;
    }
    out.BuildAcross(g, i, static_cast<int16>(j - 1), line, bands, candidates);
    return true;
}

// ---- Path

Path::Path(int16 capacity) : vertices_(capacity > 0 ? capacity : 0) {}

void Path::Clear() {
    count_ = 0;
    length_ = 0;
    valid_ = 0;
}

void Path::CopyFrom(const Path& other) {
    // An invalid source leaves this path as it was, which is why Extend clears the slot before
    // copying.
    if (!other.IsValid()) return;
    if (vertices_.size() < other.vertices_.size()) vertices_.resize(other.vertices_.size());
    for (int i = 0; i < other.count_; ++i) vertices_[i] = other.vertices_[i];
    count_ = other.count_;
    length_ = other.length_;
    valid_ = 1;
}

void Path::Append(int16 vertex, float32 length) {
    // A full path drops the vertex and its length together, so length_ stays the sum over the
    // vertices held.
    if (count_ >= static_cast<int16>(vertices_.size())) return;
    vertices_[count_++] = vertex;
    length_ += length;
}

// ---- Pathmaker

Pathmaker::Pathmaker(int16 n) : capacity_(n > 2 ? std::uint64_t{1} << (n - 2) : 1), n_(n) {}

// Slots are kept between builds and reused, so the list only grows.
Path& Pathmaker::Slot(int32_t i) {
    while (static_cast<int32_t>(paths_.size()) <= i) paths_.emplace_back(n_);
    return paths_[i];
}

void Pathmaker::ClearAll() {
    for (Path& p : paths_) p.Clear();
}

// Expects n_ deflections in d. The returned count includes invalidated paths, so a caller has to
// check IsValid on those it reads.
int32_t Pathmaker::Build(const Deflection* d) {
    ClearAll();
    count_ = 0;
    const Deflection& source = d[0];
    for (int l = 0; l < source.LinkCount(); ++l) {
        Path& p = Slot(count_++);
        p.Clear();
        p.SetValid();
        p.Append(0, 0);
        p.Append(source.Link(l).Target(), source.Link(l).Length());
    }
    // Ascending order relies on links leading to higher vertices; a path sent back to a vertex
    // already handled would not be extended again.
    for (int16 a = 1; a < n_; ++a)
        if (d[a].LinkCount() > 0) Extend(d, a);
    return KeepEndingAt(n_);
}

void Pathmaker::Extend(const Deflection* d, int16 a) {
    const Deflection& at = d[a];
    // Fixed before the loop, so copies appended during this pass are not visited in it.
    const int32_t present = count_;
    for (int32_t p = 0; p < present; ++p) {
        if (!paths_[p].IsValid() || paths_[p].Last() != a) continue;
        for (int l = 1; l < at.LinkCount(); ++l) {
            // A path per subset of the intermediate vertices at most.
            if (static_cast<std::uint64_t>(count_) >= capacity_) break;
            Path& fresh = Slot(count_);
            fresh.Clear();
            fresh.CopyFrom(paths_[p]);
            fresh.Append(at.Link(l).Target(), at.Link(l).Length());
            if (!IsNegligible(fresh, d)) ++count_;  // a dropped path's slot is used again
        }
        // Link 0 extends the original in place, and last: done earlier, the copies for the other
        // links would contain its vertex too. A rejected original is invalidated but keeps its
        // slot.
        Path& path = paths_[p];
        path.Append(at.Link(0).Target(), at.Link(0).Length());
        if (IsNegligible(path, d)) path.Invalidate();
    }
    // The slot past the end may still hold a rejected copy.
    if (count_ < static_cast<int32_t>(paths_.size())) paths_[count_].Clear();
}

int32_t Pathmaker::KeepEndingAt(int16 n) {
    for (int32_t p = 0; p < count_; ++p)
        if (paths_[p].Last() != n - 1) paths_[p].Invalidate();
    return count_;
}

// Judges only the last three vertices a, b, c, so it has to run after each extension. Without a
// direct link from a to c the way over b is needed and the path stays.
bool Pathmaker::IsNegligible(const Path& path, const Deflection* d) const {
    const int16 m = path.Count();
    if (m <= 2) return false;
    const int16 a = path.Vertex(m - 3), b = path.Vertex(m - 2), c = path.Vertex(m - 1);
    const LOSlink* ac = d[a].LinkTo(c);
    if (!ac) return false;
    const LOSlink* ab = d[a].LinkTo(b);
    const LOSlink* bc = d[b].LinkTo(c);
    if (!ab || !bc) return true;

    const HAcousticSettings& s = AcousticSettings();
    float32 f;
    if (ac->Length() <= 0) {
        f = s.CRITICAL_FRESNEL_FREQUENCY;
    } else {
        // The extra length of going over b. Links of 3 and 4 against a direct 5 give delta 2; a
        // longer detour lowers f, and a positive f below the critical frequency drops the path.
        const float32 delta = ab->Length() + bc->Length() - ac->Length();
        f = -kHNearZero < delta && delta < kHNearZero
                ? 0.0f
                : s.CRITIAL_FRESNEL_NUMBER * kSpeedOfSound / (2.0f * delta);
    }
    if (f >= s.CRITICAL_FRESNEL_FREQUENCY) return false;
    if (f >= kHNearZero) return true;
    // A detour of practically no extra length was given f = 0 above and is kept; a negative delta
    // falls through and is dropped.
    if (f > -kHNearZero) return false;
    return true;
}

}  // namespace vek
