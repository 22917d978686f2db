// bldgatt.h — the building rows that stand on one stretch of a propagation
// plane's profile, and how much a line of sight through them is attenuated.
#pragma once
#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/vsegment.h"
#include "platform/core/types.h"

namespace vek {

class HRegressionLineSegment;
class HVGBuildingPoint;
struct HBandRange;

// One building row as the rays see it: its top, the top's image in the
// ground, and the share of the row that is open.
class HABuildingObject {
public:
    HABuildingObject() = default;
    explicit HABuildingObject(const HVGBuildingPoint& building);

    void Set(const VPoint& top, const VPoint& image, const VPoint& ground, float32 gapFraction);
    // The three points go to their images in the segment's line.
    void Mirror(const VSegment& mirror);
    bool operator==(const HABuildingObject& o) const { return top_ == o.top_; }

    const HVGBuildingPoint* GetBuildingPoint() const { return building_; }
    const VPoint& Top() const { return top_; }
    const VPoint& Image() const { return image_; }
    const VPoint& Ground() const { return ground_; }
    float32 GapFraction() const { return gapFraction_; }

private:
    const HVGBuildingPoint* building_ = nullptr;  // the profile's, not owned
    VPoint top_;
    VPoint image_;
    VPoint ground_;
    float32 gapFraction_ = 0;
};

// The rows of one profile segment, the latest added first.
class HABuildingAttenuator {
public:
    explicit HABuildingAttenuator(const HRegressionLineSegment* regression = nullptr);
    HABuildingAttenuator(const HABuildingAttenuator& other) = default;
    HABuildingAttenuator& operator=(const HABuildingAttenuator&) = default;

    // The building points among the regression segment's points.
    void Fill(const HRegressionLineSegment* regression);
    void MirrorAll(const VSegment& mirror);
    void Flush();
    // The rows the line passes through, and in out the attenuation (dB) of
    // the strongest of them at the building test band, over the band range.
    void Attenuation(const VSegment& line, int16& crossed, float32 out[kNumBands],
                     const HBandRange& bands) const;

    int16 Count() const { return static_cast<int16>(rows_.size()); }
    const std::vector<HABuildingObject>& Rows() const { return rows_; }

private:
    std::vector<HABuildingObject> rows_;
};

}  // namespace vek
