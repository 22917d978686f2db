// vgzone.h — stretches of a propagation plane: profile segments that carry the
// ground impedance of their first point, and the ground and tree zones that a
// path enters and leaves through vertical boundaries.
#pragma once
#include <iosfwd>
#include <string>

#include "acoustics/hpoint.h"
#include "acoustics/impednce.h"
#include "platform/core/types.h"

namespace vek {

class HVGPoint;

class HVGSegment : public HSegment {
public:
    HVGSegment() = default;
    // Carries a's ground impedance unless a is a receiver or a plain point.
    HVGSegment(const HVGPoint& a, const HVGPoint& b);
    virtual ~HVGSegment() = default;

    virtual int16 GetKind() const { return 0; }
    void SetImpedance(HGroundSurfaceImpedance* impedance) { impedance_ = impedance; }
    HGroundSurfaceImpedance* GetImpedance() const { return impedance_; }

private:
    HGroundSurfaceImpedance* impedance_ = nullptr;  // the start point's
};

constexpr int16 kZoneEmpty = 0;
constexpr int16 kZoneOfList = 1;

class HVGZone2D {
public:
    HVGZone2D() = default;
    HVGZone2D(const HPoint& a, const HPoint& b, int16 type) : type_(type), first_(a, b) {}
    HVGZone2D(const HVGZone2D& other) = default;
    HVGZone2D& operator=(const HVGZone2D&) = default;
    virtual ~HVGZone2D() = default;

    int16 GetKind() const { return 0; }
    int16 GetType() const { return type_; }
    // Takes the segment's points and line equation as the first boundary.
    void SetFirstBoundary(const HSegment& boundary) { first_ = boundary; }

    // Zones are ordered by the start points of their first boundaries.
    bool operator==(const HVGZone2D& o) const { return !(*this < o) && !(o < *this); }
    bool operator!=(const HVGZone2D& o) const { return !(*this == o); }
    bool operator<(const HVGZone2D& o) const { return first_ < o.first_; }
    bool operator>(const HVGZone2D& o) const { return o < *this; }

    virtual void Print(std::ostream& out) const;

protected:
    int16 type_ = kZoneEmpty;
    HSegment first_;
};

std::ostream& operator<<(std::ostream& out, const HVGZone2D& zone);

class HVGZone3D : public HVGZone2D {
public:
    HVGZone3D() = default;
    HVGZone3D(const HPoint& a, const HPoint& b, const HPoint& c, const HPoint& d, int16 type)
        : HVGZone2D(a, b, type), second_(c, d) {}
    HVGZone3D(const HSegment& first, const HSegment& second, const std::string& name, int16 type,
              int16 complete);
    HVGZone3D(const HVGZone3D& other) = default;
    HVGZone3D& operator=(const HVGZone3D&) = default;

    HSegment& GetFirstBoundary() { return first_; }
    HSegment& GetSecondBoundary() { return second_; }
    const HSegment& GetFirstBoundary() const { return first_; }
    const HSegment& GetSecondBoundary() const { return second_; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int16 IsComplete() const { return complete_; }
    void SetSecondBoundary(const HSegment& boundary);
    void SwapBoundaries();
    // Between the starts of the two boundaries in x and in y, all inclusive.
    int16 Contains(const HPoint& point) const;

    void Print(std::ostream& out) const override;

protected:
    HSegment second_;
    int16 complete_ = 0;
    std::string name_;
};

class HVGGroundZone : public HVGZone3D {
public:
    HVGGroundZone(float32 cgsRayls, const std::string& name, const HSegment& first,
                  const HSegment& second)
        : HVGZone3D(first, second, name, kZoneOfList, 0), flowResistivity_(cgsRayls) {}
    float32 GetFlowResistivity() const { return flowResistivity_; }

private:
    float32 flowResistivity_;  // cgs rayls
};

class HVGTreeZone : public HVGZone3D {
public:
    HVGTreeZone(float32 height, const std::string& name, const HSegment& first,
                const HSegment& second)
        : HVGZone3D(first, second, name, kZoneOfList, 0), height_(height) {}
    float32 GetHeight() const { return height_; }

private:
    float32 height_;  // metres
};

// The length, metres, of the part of one straight stretch of a sound path
// that runs through the trees of the zone: below the line joining the tops of
// its two boundaries (the crossings' elevations plus the trees' height) and
// between them.
float32 TreeZoneLengthInside(const HVGTreeZone& zone, const HSegment& path);

}  // namespace vek
