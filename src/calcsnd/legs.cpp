#include "calcsnd/legs.h"

#include "platform/db/ptarchive.h"

namespace vek {

FLeg::FLeg(FSegment* segment, float32 roadFraction, float32 rayFraction, float32 segmentFraction)
    : roadFraction_(roadFraction),
      rayFraction_(rayFraction),
      segmentFraction_(segmentFraction),
      segment_(segment) {}

FLeg::~FLeg() = default;

void FLeg::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("segment", segment_);
    ar.Field("roadFraction", roadFraction_);
    ar.Field("rayFraction", rayFraction_);
    ar.Field("segmentFraction", segmentFraction_);
}

}  // namespace vek
