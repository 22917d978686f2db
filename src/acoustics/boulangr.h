// boulangr.h — the reflection coefficient of ground that one profile line
// stands for but that is made of patches of different types: the patches'
// coefficients weighted by their shares of the reflection's Fresnel zone.
#pragma once
#include "acoustics/acbands.h"
#include "acoustics/hconst.h"
#include "acoustics/hpoint.h"
#include "platform/core/types.h"

namespace vek {

class HRegressionLineSegment;
class HSurfaceImpedance;

// Where along the ground the Fresnel zone of one reflection lies, per band.
class FresnelEllipseObject {
public:
    // L the length of the reflected link, theta the grazing angle, s the
    // distance from the link's start to the reflection point.
    FresnelEllipseObject(float32 l, float32 theta, float32 s, const HPoint& point);

    void Extent(int16 band, float32& x1, float32& x2) const;
    double SemiAxisA(int band) const { return a_[band]; }
    double SemiAxisB(int band) const { return b_[band]; }

private:
    HPoint point_;
    float32 length_;
    float32 theta_;
    float32 distance_;
    double a_[kNumBands];
    double b_[kNumBands];
    double offset_;
    double extent_[kNumBands][2];
    double cosTheta_;
    double sin2Theta_;
};

// Clips the zone x1..x2 to lo..hi; a zone that misses gets no width.
void Clip(float32& x1, float32& x2, float32 lo, float32 hi);
// The length of patch lo..hi inside the zone x1..x2.
float32 PatchOverlap(float32 lo, float32 hi, float32 x1, float32 x2);

// Up to twelve weights, one per distinct flow resistivity.
class ReflectionCoeffArray {
public:
    static constexpr int kEntries = 12;
    struct Entry {
        float32 weight;
        HSurfaceImpedance* impedance;
        float32 key;  // cgs rayls, 1 for none
    };

    void Clear();
    void Add(float32 weight, HSurfaceImpedance* impedance);
    int16 Count() const { return count_; }
    const Entry& operator[](int i) const { return entries_[i]; }

private:
    Entry entries_[kEntries] = {};
    int16 count_ = 0;
};

class HBoulangerSurfaceImpedance {
public:
    HBoulangerSurfaceImpedance() : HBoulangerSurfaceImpedance(0, 0, 0, 0, 0) {}
    HBoulangerSurfaceImpedance(float32 l, float32 theta, float32 s, float32 x, float32 y);

    // The weighted coefficient in one band over the regression segment's
    // patches, the segment running from xStart to xEnd.
    HComplex WeightedReflectionCoefficient(float32 theta, int16 band, float32 l,
                                           const HRegressionLineSegment& segment, float32 xStart,
                                           float32 xEnd);

    const FresnelEllipseObject& Ellipse() const { return ellipse_; }
    const ReflectionCoeffArray& Weights() const { return weights_; }

private:
    float32 segmentRange_[2] = {0, 0};
    float32 zone_[2] = {0, 0};
    float32 zoneWidth_ = 0;
    float32 lastOverlap_ = 0;
    FresnelEllipseObject ellipse_;
    ReflectionCoeffArray weights_;
};

}  // namespace vek
