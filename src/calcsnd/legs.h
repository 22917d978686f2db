// legs.h — the breaks along a road segment as a receiver sees it: road ends,
// obstacle vertices seen across the road, and obstacles crossing the road.
#pragma once
#include "calcsnd/runtime.h"

namespace vek {

// One break along the road segment.
class FLeg : public FRunTime {
    PT_CLASS(FLeg, FRunTime, 1)
public:
    FLeg() = default;
    FLeg(const FLeg& other) = default;
    FLeg(FSegment* segment, float32 roadFraction, float32 rayFraction, float32 segmentFraction);
    ~FLeg() override;

    // Members for queries: 0 segment, 1 roadFraction, 2 rayFraction, 3 segmentFraction.
    void Persist(PtArchive& ar) override;

    FSegment* GetSegment() const { return segment_.Get(); }
    void SetSegment(FSegment* segment) { segment_.Set(segment); }

    // Position along the road segment (0 start, 1 end) where the ray from the
    // receiver through the break meets it.
    float32 roadFraction_ = 0;
    // Position of the break on the sight line from that road point (0) to the
    // receiver (1); 0 when the break lies on the road itself.
    float32 rayFraction_ = 0;
    // Position along the segment that made the break.
    float32 segmentFraction_ = 0;

private:
    // The obstacle segment, the reflector, or none (a road end, an end of the
    // visible part of an image segment, a zone edge along a ray).
    PtRef<FSegment> segment_;
};
PT_DECLARE_SETS(FLeg);
using FLegIndirectLSet = PtOnDemandLSet<FLeg>;

}  // namespace vek
