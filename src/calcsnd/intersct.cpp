#include "calcsnd/intersct.h"

#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {
constexpr const char* kModule = "INTERSCT";
}

FIntersect::FIntersect(FSegment* segment, float32 rayFraction, float32 segmentFraction)
    : rayFraction_(rayFraction), segmentFraction_(segmentFraction), segment_(segment) {}

FIntersect::~FIntersect() {
    FSegment* segment = segment_.Get();
    // Our hold and the database's: nobody else uses the segment any more.
    if (segment && segment->IsStored() && segment->GetBase() && segment->HoldCount() == 2) {
        if (const int16 st = segment->Delete(); st != PtOK)
            ReportDBError(nullptr, st, kModule, __LINE__);
    }
}

void FIntersect::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("segment", segment_);
    ar.Field("rayFraction", rayFraction_);
    ar.Field("segmentFraction", segmentFraction_);
    ar.Field("groundElevation", groundElevation_);
    ar.Field("topHeight", topHeight_);
    ar.Field("flags", flags_);
    ar.Field("angle", angle_);
}

FIntersectPackage::~FIntersectPackage() {
    for (long i = 0; i < intersects.GetNum(); ++i) {
        FIntersect* intersect = nullptr;
        int16 st = intersects.Get(intersect, i, PtSTART);
        if (st == PtErrNotFound) continue;  // deleted already
        if (st == PtOK && intersect->IsStored() && intersect->GetBase()) st = intersect->Delete();
        if (intersect) intersect->Release();
        if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    intersects.Clear();
}

void FIntersectPackage::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("intersects", intersects);
    ar.Field("rayLength", rayLength_);
    ar.Field("reflector", reflector_);
    ar.Field("groundZone", groundZone_);
    ar.Field("treeZone", treeZone_);
}

}  // namespace vek
