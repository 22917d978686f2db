#include "acoustics/vsegment.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#include "acoustics/bitsmemo.h"
#include "acoustics/bldgatt.h"
#include "acoustics/pgeometry.h"
#include "acoustics/vgpoint.h"

namespace vek {

long double WrapAngle(long double x) {
    // Within one turn either way the remainder is the angle itself, exactly.
    long double r = -kVTwoPi < x && x < kVTwoPi ? x : std::fmod(x, kVTwoPi);
    if (r < 0) r += kVTwoPi;
    return r;
}

// ---- VPoint

long double VPoint::Distance(const VPoint& o) const {
    const long double dx = o.x_ - x_, dy = o.y_ - y_;
    return std::sqrt(dx * dx + dy * dy);
}

bool VPoint::operator==(const VPoint& o) const {
    return std::fabs(x_ - o.x_) <= kVPointTolerance && std::fabs(y_ - o.y_) <= kVPointTolerance;
}

std::ostream& operator<<(std::ostream& out, const VPoint& p) {
    return out << "(" << p.X() << "," << p.Y() << ")";
}

const VPoint& UndefinedVPoint() {
    static const VPoint undefined;
    return undefined;
}

// ---- VSegment

namespace {

// The arc tangents of the slopes a thread took lately, by the slope's bits: the segments of a
// wedge's planes and of the lines between their vertices recur over its perturbation
// combinations and mirrors, and the extended-precision arc tangent is dear.
long double ArcTangent(long double slope) {
    // The bytes that hold the value (the x87 format pads its 80 bits), after a word that is
    // never 0.
    constexpr std::size_t kSignificant =
        std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    static_assert(kSignificant <= 3 * sizeof(std::uint32_t));
    thread_local HBitsMemo<4, long double, 1024> angles;
    std::uint32_t key[4] = {1, 0, 0, 0};
    std::memcpy(key + 1, &slope, kSignificant);
    bool found = false;
    auto& e = angles.Find(key, found);
    if (!found) {
        e.value = std::atan(slope);
        angles.Keep(e, key);
    }
    return e.value;
}

}  // namespace

VSegment::VSegment() = default;

VSegment::VSegment(const VPoint& start, const VPoint& end, int16 region, int16 kind)
    : start_(start), end_(end), region_(region), kind_(kind) {
    ComputeAngles();
    descending_ = end_.X() < start_.X() ? 1 : 0;
}

VSegment::VSegment(const Deflection& from, const Deflection& to, int16 region, int16 kind)
    : VSegment(from.Vertex(), to.Vertex(), region, kind) {
    HVGGroundPoint* p = from.ProfilePoint();
    HVGGroundPoint* q = to.ProfilePoint();
    if (p && q) {
        // Ground between two profile points; the foot of a wall is ground too.
        impedance_ = &p->GetImpedance();
        kind_ = p->GetKind() == kVGBarrier ? kVGGround : p->GetKind();
        profilePoint_ = p;
    } else if (p || q) {
        // Up the face of a barrier towards the source (from p), or down the far
        // face of a barrier or the wall of a reflective barrier (to q).
        HVGGroundPoint* face = p ? p : q;
        if (auto* barrier = dynamic_cast<HVGBarrierPoint*>(face))
            impedance_ = p ? &barrier->GetLeftFaceImpedance() : &barrier->GetRightFaceImpedance();
        kind_ = face->GetKind();
        profilePoint_ = face;
        descending_ = 0;
    } else {
        kind_ = 0;
    }
}

VSegment::VSegment(const VSegment& o)
    : start_(o.start_),
      end_(o.end_),
      buildings_(o.buildings_ ? std::make_unique<HABuildingAttenuator>(*o.buildings_) : nullptr),
      angle_(o.angle_),
      normalAngle_(o.normalAngle_),
      length_(o.length_),
      region_(o.region_),
      mirroredBehind_(o.mirroredBehind_),
      descending_(o.descending_),
      kind_(o.kind_),
      impedance_(o.impedance_),
      profilePoint_(o.profilePoint_),
      flipped_(o.flipped_) {}

VSegment& VSegment::operator=(const VSegment& o) {
    if (this != &o) {
        VSegment copy(o);
        *this = std::move(copy);
    }
    return *this;
}

VSegment::VSegment(VSegment&&) noexcept = default;
VSegment& VSegment::operator=(VSegment&&) noexcept = default;
VSegment::~VSegment() = default;

void VSegment::SetBuildings(std::unique_ptr<HABuildingAttenuator> buildings) {
    buildings_ = std::move(buildings);
}

void VSegment::ComputeAngles() {
    const long double dx = end_.X() - start_.X();
    const long double dy = end_.Y() - start_.Y();
    if (dx == 0) {
        if (dy > 0) {
            angle_ = kVPi / 2;
            normalAngle_ = kVPi;
        } else {
            angle_ = 3 * kVPi / 2;
            normalAngle_ = 0;
        }
    } else if (dy / dx == 0) {
        normalAngle_ = kVPi / 2;
        angle_ = dx < 0 ? kVPi : 0;
    } else {
        angle_ = ArcTangent(dy / dx);
        normalAngle_ = angle_ + kVPi / 2;
        if (dx < 0) angle_ += kVPi;
    }
    if (normalAngle_ < 0) normalAngle_ += kVTwoPi;
}

void VSegment::Flip() {
    flipped_ = flipped_ ? 0 : 1;
    normalAngle_ += kVPi;
    if (normalAngle_ > kVTwoPi) normalAngle_ -= kVTwoPi;
}

bool VSegment::FacesAgainst(const VSegment& ray) const {
    const long double d = std::fabs(normalAngle_ - ray.angle_);
    return kVPi / 2 < d && d < 3 * kVPi / 2;
}

VPoint VSegment::Mirror(const VPoint& p, int16& side) const {
    if (p == end_) return end_;
    if (p == start_) return start_;
    const long double dx = end_.X() - start_.X();
    const long double dy = end_.Y() - start_.Y();
    const long double cross = dx * (p.Y() - start_.Y()) - (p.X() - start_.X()) * dy;
    side = cross <= 0 ? 1 : 0;
    if (dx < 0) side = side ? 0 : 1;
    if (flipped_) side = side ? 0 : 1;
    const long double l2 = dx * dx + dy * dy;
    const long double t = std::fabs(l2) <= kVCrossTolerance
                              ? 0
                              : 2 * (dx * (p.Y() - end_.Y()) - dy * (p.X() - end_.X())) / l2;
    return VPoint(p.X() + t * dy, p.Y() - t * dx);
}

VSegment VSegment::MirrorSegment(const VSegment& mirror) const {
    int16 sideStart = 0, sideEnd = 0;
    const VPoint a = mirror.Mirror(start_, sideStart);
    const VPoint b = mirror.Mirror(end_, sideEnd);
    VSegment r(a, b, static_cast<int16>(region_ + 1), 0);
    r.length_ = length_;
    r.impedance_ = impedance_;
    r.kind_ = kind_;
    r.profilePoint_ = profilePoint_;
    if (buildings_) {
        r.buildings_ = std::make_unique<HABuildingAttenuator>(*buildings_);
        r.buildings_->MirrorAll(mirror);
    }
    r.descending_ = descending_ ? 0 : 1;
    r.mirroredBehind_ = b == mirror.start_ ? sideStart : (sideStart == 1 && sideEnd == 1 ? 1 : 0);
    r.flipped_ = flipped_;
    const int16 sameWay = IsAscending() == r.IsAscending() ? 1 : 0;
    if (flipped_ != sameWay) r.Flip();
    return r;
}

namespace {

// The positions along B (s) and along A (t) of the crossing of the two
// segments' lines; false when A has no length or the lines are parallel.
bool CrossingParameters(const VSegment& a, const VSegment& b, float32& s, float32& t) {
    const long double dxA = a.End().X() - a.Start().X(), dyA = a.End().Y() - a.Start().Y();
    const long double dxB = b.End().X() - b.Start().X(), dyB = b.End().Y() - b.Start().Y();
    if (std::fabs(dxA) <= kVCrossTolerance && std::fabs(dyA) <= kVCrossTolerance) return false;
    const long double det = dxA * dyB - dyA * dxB;
    if (std::fabs(det) <= kVCrossTolerance) return false;
    const long double inv = 1 / det;
    const long double ox = a.Start().X() - b.Start().X();
    const long double oy = a.Start().Y() - b.Start().Y();
    s = static_cast<float32>((dxA * oy - dyA * ox) * inv);
    t = static_cast<float32>((oy * dxB - ox * dyB) * inv);
    return true;
}

bool WithinSegment(float32 u) { return -kVCrossTolerance <= u && u <= 1 + 2 * kVCrossTolerance; }

}  // namespace

bool VSegment::Intersects(const VSegment& other) const {
    float32 s, t;
    return CrossingParameters(*this, other, s, t) && WithinSegment(s) && WithinSegment(t);
}

VPoint VSegment::Intersection(const VSegment& other) const {
    float32 s, t;
    if (!CrossingParameters(*this, other, s, t) || !WithinSegment(s) || !WithinSegment(t))
        return UndefinedVPoint();
    return VPoint(other.start_.X() + s * (other.end_.X() - other.start_.X()),
                  other.start_.Y() + s * (other.end_.Y() - other.start_.Y()));
}

}  // namespace vek
