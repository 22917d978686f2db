/*
 * Averages the reflection coefficients of mixed ground over the Fresnel zone of one reflection.
 * FresnelEllipseObject works out the zone's extent along the ground for each band when it is
 * constructed. WeightedReflectionCoefficient clips that extent to the segment, measures each
 * patch's share of it, gathers the shares by flow resistivity and sums the coefficients with them.
 * The theta and l passed to it go only into the patches' coefficients; the zone keeps the geometry
 * given at construction.
 */
#include "acoustics/boulangr.h"

#include <algorithm>
#include <cmath>

#include "acoustics/acwarn.h"
#include "acoustics/impednce.h"
#include "acoustics/lsquares.h"
#include "acoustics/vgpoint.h"

namespace vek {
namespace {

constexpr const char* kModule = "BOULANGR";

}  // namespace

FresnelEllipseObject::FresnelEllipseObject(float32 l, float32 theta, float32 s, const HPoint& point)
    : point_(point), length_(l), theta_(theta), distance_(s) {
    // Signed distance from the reflection point to the link's middle: 3 for l = 10 and s = 2, 0
    // for a reflection midway.
    offset_ = l / 2.0 - s;
    const double c0 = std::cos(static_cast<double>(theta));
    const double s0 = std::sin(static_cast<double>(theta));
    cosTheta_ = c0;
    sin2Theta_ = s0 * s0;
    const double xp = point.X();
    for (int band = 0; band < kNumBands; ++band) {
        // A sixth of the wavelength: the ellipsoid round the link's ends whose
        // path-length excess over L is a third of it.
        const double c = (kSpeedOfSound / 3.0) / (2.0 * kBandNominalFrequency[band]);
        const double a = l / 2.0 + c;
        // Follows from b^2 = a^2 - (l/2)^2 with the foci at the link's ends: l = 10 and c = 1 give
        // a = 6 and b = sqrt(11).
        const double b = std::sqrt(c * (l + c));
        a_[band] = a;
        b_[band] = b;
        if (a == 0 || b == 0) {
            extent_[band][0] = extent_[band][1] = 1;
            AcousticWarning(nullptr, "  Error in Boulanger Calculation  ", kModule, 136);
            continue;
        }
        // Putting the ground line into the ellipse's equation gives a quadratic in t with leading
        // coefficient q; tc is the middle of its two roots and th half their distance.
        const double q = cosTheta_ * cosTheta_ / (a * a) + sin2Theta_ / (b * b);
        const double tc = offset_ * cosTheta_ / (a * a * q);
        const double under = 1.0 / q - offset_ * offset_ * sin2Theta_ / (a * a * q * q * b * b);
        const double th = std::sqrt(std::max(under, 0.0));
        // The ground line through the reflection point meets the ellipsoid at
        // t = tc -+ th from that point: the zone holds the point itself.
        extent_[band][0] = xp + tc - th;
        extent_[band][1] = xp + tc + th;
    }
}

void FresnelEllipseObject::Extent(int16 band, float32& x1, float32& x2) const {
    x1 = static_cast<float32>(extent_[band][0]);
    x2 = static_cast<float32>(extent_[band][1]);
}

void Clip(float32& x1, float32& x2, float32 lo, float32 hi) {
    // A zone 2..8 clipped to 4..10 becomes 4..8.
    if (x2 >= lo && x1 <= hi && x2 >= x1 && lo <= hi) {
        if (x1 < lo) x1 = lo;
        if (x2 > hi) x2 = hi;
    } else {
        x2 = x1;
    }
}

float32 PatchOverlap(float32 lo, float32 hi, float32 x1, float32 x2) {
    if (hi < x1 || lo > x2 || hi < lo || x2 < x1) return 0;
    const float32 overlap = std::min(hi, x2) - std::max(lo, x1);
    if (overlap < 0) {
        AcousticWarning(nullptr, " Boulanger patch < 0 ", kModule, 226);
        return 0;
    }
    return overlap;
}

void ReflectionCoeffArray::Clear() {
    for (Entry& e : entries_) e = Entry{};
    count_ = 0;
}

void ReflectionCoeffArray::Add(float32 weight, HSurfaceImpedance* impedance) {
    const float32 mks = impedance ? impedance->GetFlowResistivity() : 0;
    // Patches without an impedance or a positive resistivity share the key 1. An entry keeps the
    // impedance of the first patch added under its key.
    const float32 key = mks <= 0 ? 1.0f : mks / kCgsToMksRayls;
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].key == key) {
            entries_[i].weight += weight;
            return;
        }
    }
    if (count_ < kEntries) entries_[count_++] = {weight, impedance, key};
}

HBoulangerSurfaceImpedance::HBoulangerSurfaceImpedance(float32 l, float32 theta, float32 s,
                                                       float32 x, float32 y)
    : ellipse_(l, theta, s, HPoint(x, y)) {}

HComplex HBoulangerSurfaceImpedance::WeightedReflectionCoefficient(
    float32 theta, int16 band, float32 l, const HRegressionLineSegment& segment, float32 xStart,
    float32 xEnd) {
    // The segment may run from right to left, but Clip needs its bounds in ascending order.
    segmentRange_[0] = std::min(xStart, xEnd);
    segmentRange_[1] = std::max(xStart, xEnd);
    ellipse_.Extent(band, zone_[0], zone_[1]);
    Clip(zone_[0], zone_[1], segmentRange_[0], segmentRange_[1]);
    zoneWidth_ = zone_[1] - zone_[0];
    if (std::fabs(zoneWidth_) < kHNearZero) return 0.0;

    weights_.Clear();
    const auto& records = segment.GetRemovedPoints();
    // Each record opens a patch that reaches to the next record, so the last one only closes the
    // patch before it. On a segment from 10 to 30 a fraction of 0.25 lies at x = 15.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const float32 pa = xStart + records[i].fraction * (xEnd - xStart);
        const float32 pb = xStart + records[i + 1].fraction * (xEnd - xStart);
        lastOverlap_ = PatchOverlap(std::min(pa, pb), std::max(pa, pb), zone_[0], zone_[1]);
        if (lastOverlap_ > 0 && records[i].point)
            weights_.Add(lastOverlap_ / zoneWidth_, &records[i].point->GetImpedance());
    }

    HComplex sum = 0.0;
    for (int i = 0; i < weights_.Count(); ++i) {
        const ReflectionCoeffArray::Entry& e = weights_[i];
        if (e.weight > 0 && e.impedance)
            sum += static_cast<double>(e.weight) *
                   e.impedance->ReflectionCoefficient(theta, kBandCalculationFrequency[band], l);
    }
    return sum;
}

}  // namespace vek
