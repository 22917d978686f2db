/*
 * Turns the crossings of one leg into a profile of points with ground and tree zones, and decides
 * whether that profile can be calculated on. Build walks the crossings and sorts each by the type
 * of its owner into the three lists, then Validate cleans and checks them and sets the status.
 * ApplyGroundZones later writes zone resistivities into the profile, and ComputeTreeZoneFraction
 * measures how much of a given path runs through trees. Build adds to what is already there, so
 * Reset has to come between two legs.
 */
#include "acoustics/vertgeom.h"

#include <iostream>
#include <vector>

#include "nobject/fobject.h"

namespace vek {

HVerticalGeometry::HVerticalGeometry()
    : points_(std::make_unique<HSimpleGroundPointList>()),
      groundZones_(std::make_unique<HGroundZoneList>()),
      treeZones_(std::make_unique<HTreeZoneList>()),
      trace_(&std::cout) {}

HVerticalGeometry::HVerticalGeometry(std::ostream* trace)
    : points_(std::make_unique<HSimpleGroundPointList>()),
      groundZones_(std::make_unique<HGroundZoneList>(trace)),
      treeZones_(std::make_unique<HTreeZoneList>(trace)),
      trace_(trace) {}

// The flags are derived from the lists passed in, since no crossings are walked here. Validate
// then works on the copies, so the caller's lists stay as they were.
HVerticalGeometry::HVerticalGeometry(const HSimpleGroundPointList& points,
                                     const HGroundZoneList& groundZones,
                                     const HTreeZoneList& treeZones)
    : points_(std::make_unique<HSimpleGroundPointList>(points)),
      groundZones_(std::make_unique<HGroundZoneList>(groundZones)),
      treeZones_(std::make_unique<HTreeZoneList>(treeZones)),
      hasTreeZones_(treeZones.GetZones().empty() ? 0 : 1),
      hasGroundZones_(groundZones.GetZones().empty() ? 0 : 1),
      hasReflectingBarrier_(points.GetReflectingBarrier() ? 1 : 0),
      trace_(points.GetTraceStream()) {
    Validate();
}

// The lists are copied in depth, but the status is taken over and Validate is not run again: the
// source's points have already been through whatever steps it ran.
HVerticalGeometry::HVerticalGeometry(const HVerticalGeometry& other)
    : points_(std::make_unique<HSimpleGroundPointList>(*other.points_)),
      groundZones_(std::make_unique<HGroundZoneList>(*other.groundZones_)),
      treeZones_(std::make_unique<HTreeZoneList>(*other.treeZones_)),
      hasTreeZones_(other.hasTreeZones_),
      hasGroundZones_(other.hasGroundZones_),
      hasReflectingBarrier_(other.hasReflectingBarrier_),
      trace_(other.trace_),
      treeZoneFraction_(other.treeZoneFraction_),
      status_(other.status_) {}

HVerticalGeometry::~HVerticalGeometry() = default;

void HVerticalGeometry::Reset() {
    hasTreeZones_ = hasGroundZones_ = hasReflectingBarrier_ = 0;
    points_->Clear();
    groundZones_->Clear();
    treeZones_->Clear();
    treeZoneFraction_ = 0;
    // Until the next build succeeds, nothing of the last leg counts.
    status_ = kGeometryNotBuilt;
}

int16 HVerticalGeometry::Build() {
    points_->Commit();
    groundZones_->Build();
    treeZones_->Build();
    status_ = kGeometryInvalid;
    return 1;
}

// Answers only how the walk over the crossings ended. A 0 can still go with an invalid profile, so
// callers need GetStatus as well.
int16 HVerticalGeometry::Build(HPackageView* leg) {
    if (!leg) return Build();
    // Leg fractions times this length give metres from the leg's start, the x of the profile.
    const float32 length = leg->GetLegLength() * kFeetToMeters;
    int16 sequence = 0;
    int groundCrossings = 0;
    const FObject* lastZone = nullptr;  // the ground zone of the crossing nearest the receiver
    HPoint lastZoneAt;

    HIntersectView* crossing = nullptr;
    int16 st = leg->GetFirstIntersection(crossing);
    while (st == kStatusOk) {
        // Counts every crossing, including those that add nothing to the profile, so a barrier's
        // number is its place among all crossings of the leg.
        ++sequence;
        const HCrossedSegment* segment = crossing ? crossing->GetCrossedSegment() : nullptr;
        const FObject* owner = segment ? segment->GetSegmentOwner() : nullptr;
        // A missing crossing, segment or owner falls to the default case, so the other cases can
        // use the crossing without a test.
        switch (owner ? owner->GetTypeCode() : kTypeNone) {
            case kTypeReceiver:
                points_->AddReceiver(crossing, length);
                break;
            case kTypeRoadway:
            case kTypeImageRoadway: {
                // Only the segment that carries the leg's source, at the leg's
                // start, gives the source; every other roadway is crossed.
                // The fraction is a 32-bit float: so is the bound it is held to.
                constexpr float32 kAtStart = static_cast<float32>(kHNearZero);
                const float32 f = crossing->GetLegFraction();
                const int16 carries =
                    f > -kAtStart && f < kAtStart && segment == leg->GetSourceSegment() ? 1 : 0;
                points_->AddSource(crossing, length, crossing->GetCrossingAngle(), carries);
                break;
            }
            case kTypeBarrier:
                // The reflecting barrier is told from the others by segment identity alone; its
                // type code is the same.
                if (segment == leg->GetReflectingSegment()) {
                    hasReflectingBarrier_ = 1;
                    points_->AddReflectingBarrier(crossing, length, sequence);
                } else {
                    points_->AddBarrier(crossing, length, sequence);
                }
                break;
            case kTypeBuilding:
                points_->AddBuilding(crossing, length);
                break;
            case kTypeElevationLine:
                points_->AddGroundPoint(crossing, length);
                break;
            case kTypeGroundZone: {
                hasGroundZones_ = 1;
                groundZones_->AddGroundZone(crossing, length);
                ++groundCrossings;
                const HPoint at(crossing->GetLegFraction() * length,
                                crossing->GetGroundElevation() * kFeetToMeters);
                // Keeps the crossing farthest along the leg whatever order they arrive in; of two
                // at the same place the later one wins.
                if (!lastZone || !(at < lastZoneAt)) {
                    lastZone = owner;
                    lastZoneAt = at;
                }
                break;
            }
            case kTypeTreeZone:
                hasTreeZones_ = 1;
                treeZones_->AddTreeZone(crossing, length);
                // The crossing also gives the profile a terrain point. A ground zone adds none
                // here; its boundary points are put in by ApplyGroundZones.
                points_->AddGroundPoint(crossing, length);
                break;
            default:
                // Whatever else is crossed gets a top level with the ground, so it has no height
                // of its own.
                if (crossing) crossing->SetTopHeight(crossing->GetGroundElevation());
                break;
        }
        // Each crossing is handed back before the next is fetched, and the pointer is cleared so
        // that a failed fetch cannot leave the old one in it.
        leg->ReleaseIntersection(crossing);
        crossing = nullptr;
        st = leg->GetNextIntersection(crossing);
    }
    if (st != kEndOfSet) {
        // A profile built from part of the leg is not the leg's.
        status_ = kGeometryInvalid;
        return st;
    }
    // An odd count means one end of the leg lies inside a zone. With three crossings, in and out
    // of one zone and then into another, the receiver is inside the last; with a single one it may
    // be the source that is inside, so the leg is asked. An odd count also guarantees that
    // lastZone is set.
    if (groundCrossings % 2 == 1) groundZones_->SetReceiverInside(leg->IsReceiverInside(lastZone));
    points_->Commit();
    Validate();
    return 0;
}

// The steps run in this order and stop at the first that fails, leaving the later ones undone. The
// ends are tested first and again last, because the steps between work on the same list and may
// change it. Points are committed and printed on failure too.
int16 HVerticalGeometry::Validate() {
    auto endsRight = [this] {
        const HVGPointList& p = points_->GetPoints();
        return !p.empty() && p.front()->IsSource() && p.back()->IsReceiver();
    };
    const bool valid = endsRight() && points_->RemoveRoadInteriors() && points_->ProcessBerms() &&
                       points_->AddStructureDrops() && groundZones_->Finish() &&
                       treeZones_->Finish() && endsRight();
    status_ = valid ? kGeometryValid : kGeometryInvalid;
    points_->Commit();
    points_->Print();
    return status_;
}

void HVerticalGeometry::ApplyGroundZones() {
    // Every zone works on the profile as it stood before the first one.
    const HVGPointList snapshot = points_->GetPoints();
    // The snapshot copies the list, not the points: points inserted for one zone are not visited
    // by the next, but resistivities set on existing points are. Where zones overlap, the later
    // one in the list therefore prevails on those points.
    for (const auto& zone : groundZones_->GetZones()) ApplyGroundZone(*zone, snapshot);
}

// Walks neighbouring points a and b and compares their x with the zone's span x1 to x2. Take a
// zone from 10 to 30 and points at 0, 20 and 40. The first pair inserts a point at 10 with f and
// sets the point at 20 to f; the second inserts one at 30 with the value the point at 20 had
// before.
void HVerticalGeometry::ApplyGroundZone(const HVGGroundZone& zone, const HVGPointList& snapshot) {
    const float32 x1 = zone.GetFirstBoundary().Start().X();
    const float32 x2 = zone.GetSecondBoundary().Start().X();
    const float32 f = zone.GetFlowResistivity();
    const int n = static_cast<int>(snapshot.size());
    if (n < 2 || x2 == kHUndefined) return;
    // The ground each point stood on before this zone: a boundary point where
    // the path leaves the zone carries it on beyond the zone.
    std::vector<float32> before(n);
    // Needed because the previous pair may already have set a to f; reading a's present value at
    // the exit would spread the zone beyond its end.
    for (int i = 0; i < n; ++i) before[i] = snapshot[i]->GetFlowResistivity();
    auto insert = [this](float32 x, float32 y, float32 cgsRayls) {
        points_->AddPoint(new HVGGroundPoint(HPoint(x, y), cgsRayls, kIgnoreMay, 0, 0));
    };

    for (int i = 0; i + 1 < n; ++i) {
        HVGGroundPoint& a = *snapshot[i];
        HVGGroundPoint& b = *snapshot[i + 1];
        // The stretch after such a point gets no boundary point and changes no resistivity, though
        // a neighbouring pair can still set either of its points.
        if (a.GetRoadPart() == kRoadOpens || a.IsOnStructure() == kStructureDrop) continue;
        // Height on the straight line from a to b, so an inserted point does not bend the profile:
        // from (0, 2) to (20, 6), x = 10 gives 2 + 4 * 10 / 20 = 4. A vertical stretch would
        // divide by zero and answers a's height.
        auto y = [&a, &b](float32 x) {
            if (b.X() == a.X()) return a.Y();
            return static_cast<float32>(a.Y() + (static_cast<double>(b.Y()) - a.Y()) * (x - a.X()) /
                                                    (b.X() - a.X()));
        };
        const float32 ax = a.X(), bx = b.X();
        // The order of the tests matters: the later branches that name only x2 rely on the earlier
        // ones having taken the cases where a lies before x1.
        if (ax < x1 && bx < x1) {
        } else if (ax < x1 && bx < x2) {
            insert(x1, y(x1), f);
            b.SetFlowResistivity(f);
        } else if (ax < x2 && bx < x2) {
            a.SetFlowResistivity(f);
            b.SetFlowResistivity(f);
        } else if (ax < x1 && bx > x2) {
            // The whole zone lies between two points, so both boundaries are inserted and neither
            // a nor b changes.
            insert(x1, y(x1), f);
            insert(x2, y(x2), before[i]);
        } else if (ax < x2 && bx > x2) {
            insert(x2, y(x2), before[i]);
            a.SetFlowResistivity(f);
        } else if (ax > x2 && bx > x2) {
            // Points run in order of x, so once a pair is past the zone no later one can touch it.
            break;
        }
    }
}

// Adds up lengths along the bent path, not the straight line from start to end. With stretches of
// 50 and 50, of which 10 and 15 lie in trees, the fraction is 25 / 100 = 0.25. Without a start or
// an end it stays 0.
void HVerticalGeometry::ComputeTreeZoneFraction(const HPoint* start, const HPoint* end,
                                                const HPoint* middle1, const HPoint* middle2) {
    treeZoneFraction_ = 0;
    if (!start || !end) return;
    std::vector<HPoint> path{*start};
    if (middle1) {
        path.push_back(*middle1);
        // A second middle point counts only when there is a first.
        if (middle2) path.push_back(*middle2);
    }
    path.push_back(*end);
    double total = 0, inside = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const HSegment stretch(path[i], path[i + 1]);
        total += stretch.Length();
        inside += treeZones_->TreeZoneLength(stretch);
    }
    // A path of almost no length keeps the 0 set above instead of dividing by it.
    if (total >= kHNearZero) treeZoneFraction_ = static_cast<float32>(inside / total);
}

void HVerticalGeometry::Print() const {
    points_->Print();
    groundZones_->Print();
}

}  // namespace vek
