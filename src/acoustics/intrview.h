// intrview.h — how the engine reads the calculation's crossings of one
// propagation leg. The calculation's records of a leg (its package, each
// crossing and the crossed segment) implement these views, so that the engine
// needs nothing from the calculation itself; tests use small fakes.
#pragma once
#include "platform/core/types.h"

namespace vek {

class FObject;
class FPoint;

// The crossed segment of a noise object. The same segment always answers the
// same view, so that views compare by identity.
class HCrossedSegment {
public:
    virtual ~HCrossedSegment() = default;
    // The object the segment belongs to, and the point that begins it; loaded
    // and held by the calculation while its records live (null when missing).
    virtual FObject* GetSegmentOwner() const = 0;
    virtual FPoint* GetSegmentStart() const = 0;
};

// One crossing of a leg with an obstacle or zone segment. Heights and
// elevations are feet; the views outlive the engine's profile built from them.
class HIntersectView {
public:
    virtual ~HIntersectView() = default;
    virtual const HCrossedSegment* GetCrossedSegment() const = 0;
    // 0 at the source end of the leg, 1 at the receiver end.
    virtual float32 GetLegFraction() const = 0;
    virtual float32 GetSegmentFraction() const = 0;
    virtual float32 GetGroundElevation() const = 0;
    // Ground elevation plus the object's height for barriers, building rows
    // and tree zones; the calculation changes it between perturbation steps.
    virtual float32 GetTopHeight() const = 0;
    virtual void SetTopHeight(float32 feet) = 0;
    // Between the leg and the crossed segment, radians.
    virtual float32 GetCrossingAngle() const = 0;
    // 1 also in the next package, 2 barrier point not perturbable, 4
    // perturbable, 0x10 the barrier's side coefficients serve the opposite faces.
    virtual int16 GetFlags() const = 0;
};

constexpr int16 kIntersectSwappedFaces = 0x10;

// One propagation leg with its crossings.
class HPackageView {
public:
    virtual ~HPackageView() = default;
    // Horizontal length of the leg, feet.
    virtual float32 GetLegLength() const = 0;
    // The road segment that carries the leg's source, and the reflecting
    // barrier's segment (null when the leg reflects nowhere).
    virtual const HCrossedSegment* GetSourceSegment() const = 0;
    virtual const HCrossedSegment* GetReflectingSegment() const = 0;
    // The walk over the crossings in the set's order: 0 and the crossing, or
    // kEndOfSet after the last one, or a database status. Each crossing is
    // handed back with ReleaseIntersection once it was handled.
    virtual int16 GetFirstIntersection(HIntersectView*& intersection) = 0;
    virtual int16 GetNextIntersection(HIntersectView*& intersection) = 0;
    virtual void ReleaseIntersection(HIntersectView* intersection) = 0;
    // 1 when the leg's receiver end (fraction 1) lies inside the outline of
    // the zone object, else 0. An odd number of crossings of a zone leaves one
    // end of the leg inside it; this tells which.
    virtual int16 IsReceiverInside(const FObject* zone) const = 0;
};

}  // namespace vek
