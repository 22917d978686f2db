// intersct.h — the crossings of one ray from the road to the receiver, and the
// ray (package) that holds them in ascending order along it. Two consecutive
// packages are the two legs of one source–receiver triangle for the engine.
#pragma once
#include "calcsnd/runtime.h"

namespace vek {

// Bits of FIntersect::flags.
enum : int16 {
    kIntersectRepeat = 0x01,          // second crossing of a perturbable barrier segment on the ray
    kIntersectNotPerturbable = 0x02,  // barrier point not perturbable
    kIntersectPerturbable = 0x04,
    kIntersectSideLeft = 0x08,   // the ray's receiver end is not on side 1 of the segment
    kIntersectSideRight = 0x10,  // it is on side 1: the left-side coefficient serves the right face
};

class FIntersect : public FRunTime {
    PT_CLASS(FIntersect, FRunTime, 1)
public:
    FIntersect() = default;
    FIntersect(const FIntersect& other) = default;
    FIntersect(FSegment* segment, float32 rayFraction, float32 segmentFraction);
    // Releases the segment; a stored segment that nobody else holds goes from
    // the database with it.
    ~FIntersect() override;

    // Members for queries: 0 segment, 1 rayFraction, then the other numbers in order.
    void Persist(PtArchive& ar) override;

    FSegment* GetSegment() const { return segment_.Get(); }
    void SetSegment(FSegment* segment) { segment_.Set(segment); }

    // On the ray: 0 at the road point, 1 at the receiver; below 0 behind the
    // road, above 1 behind the receiver.
    float32 rayFraction_ = 0;
    float32 segmentFraction_ = 0;  // along the crossed segment
    float32 groundElevation_ = 0;  // feet
    float32 topHeight_ = 0;        // feet: top of the crossed object
    int16 flags_ = 0;
    float32 angle_ = 0;  // radians, between the ray and the segment's line

private:
    PtRef<FSegment> segment_;  // the crossed segment; its owner tells the kind
};
PT_DECLARE_SETS(FIntersect);
using FIntersectIndirectLSet = PtOnDemandLSet<FIntersect>;

class FIntersectPackage : public FRunTime {
    PT_CLASS(FIntersectPackage, FRunTime, 1)
public:
    FIntersectPackage() = default;
    FIntersectPackage(const FIntersectPackage&) = delete;
    FIntersectPackage& operator=(const FIntersectPackage&) = delete;
    // Releases its objects and deletes its crossings from the database.
    ~FIntersectPackage() override;

    void Persist(PtArchive& ar) override;

    FSegment* GetReflector() const { return reflector_.Get(); }
    void SetReflector(FSegment* segment) { reflector_.Set(segment); }
    FGroundZone* GetGroundZone() const { return groundZone_.Get(); }
    void SetGroundZone(FGroundZone* zone) { groundZone_.Set(zone); }
    FTreeZone* GetTreeZone() const { return treeZone_.Get(); }
    void SetTreeZone(FTreeZone* zone) { treeZone_.Set(zone); }

    FIntersectIndirectLSet intersects;  // in ascending rayFraction
    float32 rayLength_ = 0;             // plan distance from the road point to the receiver, feet
    // The road or image segment the ray starts on; not held: the segment
    // outlives its packages.
    FSegment* roadSegment_ = nullptr;

private:
    PtRef<FSegment> reflector_;      // the reflecting barrier segment; none for a direct ray
    PtRef<FGroundZone> groundZone_;  // the zone containing the receiver, or none
    PtRef<FTreeZone> treeZone_;
};
PT_DECLARE_SETS(FIntersectPackage);
using FIntersectPackageIndirectLSet = PtOnDemandLSet<FIntersectPackage>;

}  // namespace vek
