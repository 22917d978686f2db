// pgeometry.h — the ray geometry of one propagation plane: the profile as a
// chain of segments from the source to the receiver, the vertices at which
// a ray may bend (deflections) with the lines of sight that leave them, and
// the mirrored copies that stand for reflections in profile segments.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "acoustics/hpoint.h"
#include "acoustics/loslink.h"
#include "acoustics/vsegment.h"
#include "platform/core/types.h"

namespace vek {

class HRegressionLineSegment;
class HVGGroundPoint;

// Most profile lines a geometry is built from: the plane's regression hands
// over at most seven. With three deflections to a barrier this bounds the
// deflections, and so the path pool, of a geometry.
constexpr int kMaxGeometryElements = 7;

// One vertex at which a ray may bend, with its links to the vertices of
// higher index; n is the deflection count of the geometry.
class Deflection {
public:
    explicit Deflection(int16 n = 0);
    Deflection(int16 n, long double x, long double y);
    Deflection(int16 n, HVGGroundPoint* profilePoint);

    // No links; every index-map entry "none".
    void Reset();
    void SetVertex(const VPoint& p);
    void SetVertex(const HPoint& p) { SetVertex(VPoint(p)); }
    void SetFromProfilePoint(HVGGroundPoint* point);
    void SetProfilePoint(HVGGroundPoint* point) { profilePoint_ = point; }
    void SetVertexAndClear(long double x, long double y);
    void SetFixed(int16 fixed) { fixed_ = fixed; }

    void AddLink(int16 j, const LOSlink& link);
    // The index in the links of the link to deflection j, or -1.
    int16 LinkIndex(int16 j) const;
    const LOSlink& Link(int i) const { return links_[i]; }
    // The link to deflection j, or null.
    const LOSlink* LinkTo(int16 j) const;
    int16 LinkCount() const { return linkCount_; }

    const VPoint& Vertex() const { return vertex_; }
    HVGGroundPoint* ProfilePoint() const { return profilePoint_; }
    int16 Fixed() const { return fixed_; }

private:
    VPoint vertex_;
    std::vector<LOSlink> links_;
    int16 linkCount_ = 0;
    HVGGroundPoint* profilePoint_ = nullptr;  // the profile's, not owned
    int16 fixed_ = 0;
    std::vector<std::int8_t> index_;  // -1 for no link
};

class ReflectGeometry {
public:
    ReflectGeometry();
    // Builds the chain from the null-terminated regression lines in profile
    // order; first is the source, last the receiver. The deflections of the
    // chain go to deflections, which the caller keeps. No lines give the empty
    // geometry.
    ReflectGeometry(const HRegressionLineSegment* const* elements, const HPoint& first,
                    const HPoint& last, HVGGroundPoint* lastProfilePoint,
                    std::vector<Deflection>& deflections);
    ReflectGeometry(const ReflectGeometry&) = default;
    ReflectGeometry& operator=(const ReflectGeometry&) = default;

    // Mirrors the source and every segment before a in segment a; false when
    // a is out of range, the geometry is empty, or everything mirrored lay
    // behind the mirror line (the mirrored values stay).
    bool ReflectIn(int16 a);
    void Print(std::ostream& out) const;

    bool IsEmpty() const { return segments_.empty(); }
    int16 SegmentCount() const { return static_cast<int16>(segments_.size()); }
    // The deflection count, one more than the segments.
    int16 DeflectionCount() const { return static_cast<int16>(segments_.size() + 1); }
    const VSegment& Segment(int s) const { return segments_[s]; }
    float32 WedgeAngle(int s) const { return angles_[s]; }
    const VPoint& Source() const { return source_; }
    void SetSource(const VPoint& p) { source_ = p; }
    const VPoint& Receiver() const { return receiver_; }
    int16 SourceRegion() const { return sourceRegion_; }
    int16 WallSegment() const { return wallSegment_; }
    int16 SectionEndCount() const { return sectionEndCount_; }
    int16 SectionEnd(int i) const { return sectionEnds_[i]; }

private:
    std::vector<VSegment> segments_;
    std::vector<float32> angles_;
    VPoint source_{kHUndefined, kHUndefined};
    VPoint receiver_{kHUndefined, kHUndefined};
    int16 sourceRegion_ = -1;
    int16 wallSegment_ = -1;
    int16 sectionEnds_[4] = {0, 0, 0, 0};
    int16 sectionEndCount_ = 0;
};

std::ostream& operator<<(std::ostream& out, const ReflectGeometry& g);

}  // namespace vek
