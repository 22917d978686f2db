#include "acoustics/vgzone.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "acoustics/vgpoint.h"

namespace vek {

HVGSegment::HVGSegment(const HVGPoint& a, const HVGPoint& b)
    : HSegment(a.Position(), b.Position()) {
    switch (a.GetKind()) {
        case kVGGround:
        case kVGSource:
        case kVGBuilding:
        case kVGBerm:
        case kVGBarrier:
        case kVGReflectiveBarrier:
            // The segment shares the point's impedance, as the point's owner does.
            if (auto* g = dynamic_cast<const HVGGroundPoint*>(&a))
                impedance_ = const_cast<HGroundSurfaceImpedance*>(&g->GetImpedance());
            break;
        default:
            break;
    }
}

void HVGZone2D::Print(std::ostream& out) const {
    out << "Two Dimensional Zone " << std::endl << "  through " << first_;
}

std::ostream& operator<<(std::ostream& out, const HVGZone2D& zone) {
    zone.Print(out);
    return out;
}

HVGZone3D::HVGZone3D(const HSegment& first, const HSegment& second, const std::string& name,
                     int16 type, int16 complete)
    : second_(second), complete_(complete), name_(name) {
    type_ = type;
    first_ = first;
}

void HVGZone3D::SetSecondBoundary(const HSegment& boundary) {
    second_ = boundary;
    complete_ = 1;
}

void HVGZone3D::SwapBoundaries() {
    std::swap(first_, second_);
    complete_ = 1;
}

int16 HVGZone3D::Contains(const HPoint& p) const {
    const HPoint& a = first_.Start();
    const HPoint& b = second_.Start();
    return a.X() <= p.X() && p.X() <= b.X() && a.Y() <= p.Y() && p.Y() <= b.Y() ? 1 : 0;
}

void HVGZone3D::Print(std::ostream& out) const {
    out << "Three Dimensional Zone " << std::endl
        << "  through " << first_ << std::endl
        << "  and     " << second_ << std::endl
        << "  Name " << name_;
}

namespace {

float32 Distance(const HPoint& a, const HPoint& b) { return HSegment(a, b).Length(); }

}  // namespace

float32 TreeZoneLengthInside(const HVGTreeZone& zone, const HSegment& path) {
    // The boundary nearer the source first, whichever crossing reached the
    // zone list first: the rules below read the first one as the way in.
    const bool inOrder =
        zone.GetFirstBoundary().Start().X() <= zone.GetSecondBoundary().Start().X();
    HSegment in = inOrder ? zone.GetFirstBoundary() : zone.GetSecondBoundary();
    HSegment out = inOrder ? zone.GetSecondBoundary() : zone.GetFirstBoundary();
    // The treetops stand on the ground: the top line joins the tops of the
    // boundaries, each the crossing's elevation plus the trees' height.
    HSegment top(in.End(), out.End());

    HSegment p = path;
    HPoint i1, i2, i3;
    const bool r1 = p.Intersect(in, i1) != 0;
    const bool r2 = p.Intersect(out, i2) != 0;
    const bool r3 = p.Intersect(top, i3) != 0;

    if (!r1 && !r2 && !r3) return 0;
    if (r1 && r2) return Distance(i1, i2);
    if (r2 && r3) return Distance(i2, i3);
    if (r1 && r3) return Distance(i1, i3);
    if (r1) return Distance(i1, path.End());
    if (r2) return Distance(path.Start(), i2);
    // Through the top alone: a path rising against the treetops leaves the
    // trees there, a falling one enters them there.
    if (path.Slope() >= top.Slope()) return Distance(path.Start(), i3);
    return Distance(i3, path.End());
}

}  // namespace vek
