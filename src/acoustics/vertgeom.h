// vertgeom.h — what lies on one propagation leg: the profile of points and
// the ground and tree zones the leg crosses, built from the calculation's
// crossings of the leg and checked before the plane calculates on it.
#pragma once
#include <iosfwd>
#include <memory>

#include "acoustics/gndplist.h"
#include "acoustics/intrview.h"
#include "acoustics/zonelist.h"
#include "platform/core/types.h"

namespace vek {

// Statuses.
constexpr int16 kGeometryInvalid = 0;
constexpr int16 kGeometryValid = 1;
constexpr int16 kGeometryNotBuilt = 2;

class HVerticalGeometry {
public:
    // The zone lists trace to the standard output.
    HVerticalGeometry();
    explicit HVerticalGeometry(std::ostream* trace);
    // Copies of the three; the status is that of Validate.
    HVerticalGeometry(const HSimpleGroundPointList& points, const HGroundZoneList& groundZones,
                      const HTreeZoneList& treeZones);
    HVerticalGeometry(const HVerticalGeometry& other);
    HVerticalGeometry& operator=(const HVerticalGeometry&) = delete;
    ~HVerticalGeometry();

    // Empties the profile and both zone lists; status 2 (not built).
    void Reset();
    // Builds and validates the profile of the leg; 0, or the database status
    // that ended the walk over its crossings (the geometry is then invalid).
    int16 Build(HPackageView* leg);
    // Without a leg there is nothing to calculate on: the status becomes invalid. Answers 1.
    int16 Build();
    int16 Validate();
    int16 GetStatus() const { return status_; }
    // Gives the ground points inside each ground zone the zone's flow resistivity.
    void ApplyGroundZones();
    // The share of the path start, [middle1, [middle2,]] end that runs through trees.
    void ComputeTreeZoneFraction(const HPoint* start, const HPoint* end, const HPoint* middle1,
                                 const HPoint* middle2);
    float32 GetTreeZoneFraction() const { return treeZoneFraction_; }
    void Print() const;

    HSimpleGroundPointList* GetPointList() const { return points_.get(); }
    HGroundZoneList* GetGroundZoneList() const { return groundZones_.get(); }
    HTreeZoneList* GetTreeZoneList() const { return treeZones_.get(); }
    int16 HasTreeZones() const { return hasTreeZones_; }
    int16 HasGroundZones() const { return hasGroundZones_; }
    int16 HasReflectingBarrier() const { return hasReflectingBarrier_; }
    std::ostream* GetTraceStream() const { return trace_; }

private:
    void ApplyGroundZone(const HVGGroundZone& zone, const HVGPointList& snapshot);

    std::unique_ptr<HSimpleGroundPointList> points_;
    std::unique_ptr<HGroundZoneList> groundZones_;
    std::unique_ptr<HTreeZoneList> treeZones_;
    int16 hasTreeZones_ = 0;
    int16 hasGroundZones_ = 0;
    int16 hasReflectingBarrier_ = 0;
    std::ostream* trace_;
    float32 treeZoneFraction_ = 0;
    int16 status_ = kGeometryNotBuilt;
};

}  // namespace vek
