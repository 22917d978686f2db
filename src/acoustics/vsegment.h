// vsegment.h — points and profile segments of a propagation plane in extended
// precision, with the angles, mirror images, crossings and side tests the ray
// paths are traced with. x runs along the plane from the source, y upwards;
// metres and radians.
#pragma once
#include <iosfwd>
#include <memory>

#include "acoustics/hconst.h"
#include "acoustics/hpoint.h"
#include "platform/core/types.h"

namespace vek {

class HABuildingAttenuator;
class HSurfaceImpedance;
class HVGGroundPoint;
class Deflection;

constexpr long double kVPi = 3.14159265358979323846264338327950288L;
constexpr long double kVTwoPi = 2.0L * kVPi;

// Equality of points and the tolerance of the crossing tests.
constexpr long double kVPointTolerance = 1.0e-10L;
constexpr long double kVCrossTolerance = 1.0e-7L;

// x mod 2 pi, made non-negative.
long double WrapAngle(long double x);

class VPoint {
public:
    VPoint() = default;
    VPoint(long double x, long double y) : x_(x), y_(y) {}
    explicit VPoint(const HPoint& p) : x_(p.X()), y_(p.Y()) {}

    long double X() const { return x_; }
    long double Y() const { return y_; }
    void Set(long double x, long double y) {
        x_ = x;
        y_ = y;
    }
    void SetFrom(const HPoint& p) { Set(p.X(), p.Y()); }
    void ToHPoint(HPoint& p) const { p.Set(static_cast<float32>(x_), static_cast<float32>(y_)); }
    HPoint ToHPoint() const { return HPoint(static_cast<float32>(x_), static_cast<float32>(y_)); }

    long double Distance(const VPoint& o) const;

    bool operator==(const VPoint& o) const;
    bool operator!=(const VPoint& o) const { return !(*this == o); }

private:
    long double x_ = kVUndefined;
    long double y_ = kVUndefined;
};

std::ostream& operator<<(std::ostream& out, const VPoint& p);

// Both coordinates undefined.
const VPoint& UndefinedVPoint();

class VSegment {
public:
    VSegment();
    VSegment(const VPoint& start, const VPoint& end, int16 region = 0, int16 kind = 0);
    // From the vertex of one deflection to that of another; the impedance,
    // kind and profile point follow from the two deflections' profile points.
    VSegment(const Deflection& from, const Deflection& to, int16 region, int16 kind);
    VSegment(const VSegment& other);
    VSegment& operator=(const VSegment& other);
    VSegment(VSegment&&) noexcept;
    VSegment& operator=(VSegment&&) noexcept;
    ~VSegment();

    void ComputeAngles();
    void ComputeLength() { length_ = start_.Distance(end_); }
    // Turns the surface round: the side test and the normal change sides.
    void Flip();
    bool IsAscending() const { return !(end_.X() < start_.X()); }
    // Whether a ray along the given segment meets this surface from its front.
    bool FacesAgainst(const VSegment& ray) const;
    // The image of p in this segment's line; side becomes 1 when p lies behind
    // (below) the surface, 0 in front. A point at either end is its own image
    // and leaves side as the caller set it.
    VPoint Mirror(const VPoint& p, int16& side) const;
    // This segment mirrored in the line of the given one.
    VSegment MirrorSegment(const VSegment& mirror) const;
    bool Intersects(const VSegment& other) const;
    // The crossing point on other, or the undefined point.
    VPoint Intersection(const VSegment& other) const;
    bool operator==(const VSegment& o) const { return start_ == o.start_ && end_ == o.end_; }

    const VPoint& Start() const { return start_; }
    const VPoint& End() const { return end_; }
    long double Angle() const { return angle_; }
    long double NormalAngle() const { return normalAngle_; }
    long double Length() const { return length_; }
    int16 Region() const { return region_; }
    void SetRegion(int16 region) { region_ = region; }
    int16 MirroredBehind() const { return mirroredBehind_; }
    int16 Descending() const { return descending_; }
    int16 Kind() const { return kind_; }
    HSurfaceImpedance* Impedance() const { return impedance_; }
    HVGGroundPoint* ProfilePoint() const { return profilePoint_; }
    int16 Flipped() const { return flipped_; }
    HABuildingAttenuator* Buildings() const { return buildings_.get(); }
    void SetBuildings(std::unique_ptr<HABuildingAttenuator> buildings);

private:
    VPoint start_;
    VPoint end_;
    std::unique_ptr<HABuildingAttenuator> buildings_;
    long double angle_ = 0;
    long double normalAngle_ = 0;
    long double length_ = kVUndefined;
    int16 region_ = 0;
    int16 mirroredBehind_ = 0;
    int16 descending_ = 0;
    int16 kind_ = 0;
    HSurfaceImpedance* impedance_ = nullptr;  // the profile's, not owned
    HVGGroundPoint* profilePoint_ = nullptr;  // the point the segment starts at, not owned
    int16 flipped_ = 0;
};

}  // namespace vek
