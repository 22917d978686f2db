/*
 * Builds and reshapes the ground profile of one propagation plane. The Add methods turn a leg's
 * crossings into points that Insert keeps sorted; RemoveRoadInteriors, ProcessBerms and
 * AddStructureDrops then work on that list, and return at once when status_ is negative.
 * HSimpleGroundPointList adds a master list that shares its points with the working list: Commit
 * makes the working list the master, and Restore goes back to it. A point therefore leaves the
 * profile through Detach and then Discard, which spares what the master list still holds.
 */
#include "acoustics/gndplist.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "acoustics/acsettng.h"
#include "acoustics/acwarn.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "GNDPLIST";

// Sub-source heights above the pavement.
constexpr float32 kTireHeight = 0.1f;                    // metres
constexpr float32 kEngineHeight = 5.0f * kFeetToMeters;  // 5 ft
constexpr float32 kStackHeight = 12.0f * kFeetToMeters;  // 12 ft
// The drop points stand just beyond a structure's ends, far below its deck.
constexpr float32 kDropOffset = 0.00002f;
constexpr float32 kDropDepth = 20.0f;

// A null view, crossed segment or owner ends as null here, and TypeOf turns that into kTypeNone,
// so the Add methods need no null test before they ask for the type.
FObject* OwnerOf(const HIntersectView* i) {
    const HCrossedSegment* s = i ? i->GetCrossedSegment() : nullptr;
    return s ? s->GetSegmentOwner() : nullptr;
}

FPoint* StartOf(const HIntersectView* i) {
    const HCrossedSegment* s = i ? i->GetCrossedSegment() : nullptr;
    return s ? s->GetSegmentStart() : nullptr;
}

int16 TypeOf(const HIntersectView* i) {
    const FObject* owner = OwnerOf(i);
    return owner ? owner->GetTypeCode() : kTypeNone;
}

float32 NormalGround() { return AcousticSettings().NORMAL_GROUND_FLOW_RES; }

// The crossing's place in the plane: x along the leg, y its ground elevation.
HPoint CrossingPoint(const HIntersectView* i, float32 legLength) {
    // Only the elevation is converted from feet. The leg length must already be in metres, because
    // AddSource adds widths in metres to x. A fraction of 0.25 on a leg of 200 m gives x = 50.
    return HPoint(i->GetLegFraction() * legLength, i->GetGroundElevation() * kFeetToMeters);
}

bool Defined(const HPoint& p) { return !IsUndefinedPoint(p); }

// Marks a berm's foot as dropped; BermConflict and PlaceBerm then take the top corner as the
// berm's end on that side.
void SetUndefined(HPoint& p) { p.Set(kHUndefined, kHUndefined); }

}  // namespace

// ---- HGroundPointList

HGroundPointList::HGroundPointList(std::ostream* trace) : trace_(trace) {}

// A deep copy. The source, the receiver and the reflecting barrier keep their class and their role
// pointers; the other points, berms and buildings among them, become plain ground points in the
// copy.
HGroundPointList::HGroundPointList(const HGroundPointList& other)
    : status_(other.status_), trace_(other.trace_) {
    for (HVGGroundPoint* p : other.points_) {
        HVGGroundPoint* copy;
        if (p == other.source_)
            copy = source_ = new HVGSourcePoint(*other.source_);
        else if (p == other.receiver_)
            copy = receiver_ = new HVGReceiverPoint(*other.receiver_);
        else if (p == other.reflecting_)
            copy = reflecting_ = new HVGReflectiveBarrierPoint(*other.reflecting_);
        else
            copy = new HVGGroundPoint(*p, 0);
        Insert(points_, copy);
    }
}

// Each destructor names its own class's Clear, since a derived list's part is already gone when
// this one runs.
HGroundPointList::~HGroundPointList() { HGroundPointList::Clear(); }

int16 HGroundPointList::Clear() {
    for (HVGGroundPoint* p : points_) delete p;
    points_.clear();
    status_ = kPointListNew;
    source_ = nullptr;
    receiver_ = nullptr;
    reflecting_ = nullptr;
    return 1;
}

// Writes through trace_ without a test, so both Print methods check it for null first.
void HGroundPointList::PrintPoints(const HVGPointList& points) const {
    for (const HVGGroundPoint* p : points) {
        p->Print(*trace_);
        *trace_ << std::endl;
    }
}

void HGroundPointList::Print() const {
    if (trace_) PrintPoints(points_);
}

int16 HGroundPointList::MarkBuilt() {
    // A failed berm fit outlasts the build, so that the caller finds it in the answer.
    if (status_ != kBermFitFailed) status_ = kPointListBuilt;
    return status_;
}

void HGroundPointList::Insert(HVGPointList& list, HVGGroundPoint* point) {
    // A new point goes behind those that compare equal to it, so equal points stay in the order
    // they were added. The search relies on a sorted list: a listed point must not be moved past
    // its neighbours.
    auto at = std::upper_bound(
        list.begin(), list.end(), point,
        [](const HVGGroundPoint* a, const HVGGroundPoint* b) { return GroundPointLess(*a, *b); });
    list.insert(at, point);
}

void HGroundPointList::AddPoint(HVGGroundPoint* point) {
    if (point) Insert(points_, point);
}

// Takes the point out of the list without deleting it. Whoever detaches a point has to discard or
// destroy it afterwards.
bool HGroundPointList::Detach(HVGGroundPoint* point) {
    auto at = std::find(points_.begin(), points_.end(), point);
    if (at == points_.end()) return false;
    points_.erase(at);
    return true;
}

void HGroundPointList::Discard(HVGGroundPoint* point) { Destroy(point); }

// The role pointers are reset first, so that source_, receiver_ and reflecting_ do not outlive the
// point they name.
void HGroundPointList::Destroy(HVGGroundPoint* point) {
    if (point == source_) source_ = nullptr;
    if (point == receiver_) receiver_ = nullptr;
    if (point == reflecting_) reflecting_ = nullptr;
    delete point;
}

int16 HGroundPointList::IndexOf(const HVGGroundPoint* point) const {
    auto at = std::find(points_.begin(), points_.end(), point);
    return at == points_.end() ? -1 : static_cast<int16>(at - points_.begin());
}

// ---- adding

int16 HGroundPointList::AddSource(HIntersectView* intersection, float32 legLength, float32 angle,
                                  int16 carriesSource) {
    const HAcousticSettings& settings = AcousticSettings();
    const int16 type = TypeOf(intersection);
    FRoadway* roadway = nullptr;
    FRoadPoint* roadPoint = nullptr;
    // These holders must last to the end of the method: for an image roadway, roadway and
    // roadPoint are bare pointers into them.
    PtHolder<FRoadway> imageRoadway;
    PtHolder<FRoadPoint> imagePoint;
    if (type == kTypeRoadway) {
        roadway = dynamic_cast<FRoadway*>(OwnerOf(intersection));
        roadPoint = dynamic_cast<FRoadPoint*>(StartOf(intersection));
    } else if (type == kTypeImageRoadway) {
        // An image takes the width and the structure flag of what it mirrors.
        auto* image = dynamic_cast<FImageRoadway*>(OwnerOf(intersection));
        auto* start = dynamic_cast<FImageRoadPoint*>(StartOf(intersection));
        if (image && start) {
            if (int16 st = image->roadway_.Get(imageRoadway.out()); st != kStatusOk) {
                ReportDBError(nullptr, st, kModule, __LINE__);
                return 0;
            }
            if (int16 st = start->roadPoint_.Get(imagePoint.out()); st != kStatusOk) {
                ReportDBError(nullptr, st, kModule, __LINE__);
                return 0;
            }
            roadway = imageRoadway.get();
            roadPoint = imagePoint.get();
        }
    }
    if (!roadway || !roadPoint) {
        AcousticWarning(nullptr, " Error adding roadway to vertical geometry. ", kModule, __LINE__);
        return 0;
    }

    const HPoint at = CrossingPoint(intersection, legLength);
    const float32 x = at.X(), y = at.Y();
    const int16 onStructure = roadPoint->onStructure_;
    float32 f = kPavementFlowResistivity;
    // The pavement's half width along the path, at most twice the width.
    const float32 width = roadway->width_.Value();
    // A path that runs along the road would divide by a sine near zero, so it gets the minimum
    // width instead. Otherwise the half width is stretched by the crossing angle. A road 12 m wide
    // crossed at 30 degrees gives 6 / 0.5 = 12 m; at 10 degrees it would give about 34.5 m, which
    // the cap of twice the width cuts to 24 m.
    float32 h = settings.MINIMUM_ROAD_WIDTH;
    if (angle >= kHNearZero || angle <= -kHNearZero)
        h = static_cast<float32>((width / 2.0 * kFeetToMeters) /
                                 std::fabs(std::sin(static_cast<double>(angle))));
    const float32 cap = static_cast<float32>(2.0 * width * kFeetToMeters);
    if (cap < h) h = cap;
    // A road this narrow counts as normal ground and gets no far edge. Its source point then must
    // not open a roadway, as nothing would close it.
    const bool narrow = h <= settings.MINIMUM_ROAD_WIDTH;
    if (narrow) f = NormalGround();

    // The source point itself serves as the near edge of its roadway, at the crossing and not at x
    // - h. Another roadway opens at x - h, and only if that lies beyond the start of the leg.
    if (carriesSource) {
        const HVGGroundPoint ground(at, f, kIgnoreKeep, onStructure, 0);
        auto* source =
            new HVGSourcePoint(ground, HPoint(x, y + kTireHeight), HPoint(x, y + kEngineHeight),
                               HPoint(x, y + kStackHeight), kRoadOpens);
        if (narrow) source->SetRoadPart(0);
        source_ = source;
        AddPoint(source);
    } else if (x - h > 0) {
        AddPoint(new HVGGroundPoint(HPoint(x - h, y), f, kIgnoreMay, onStructure, kRoadOpens));
    }
    if (!narrow)
        AddPoint(new HVGGroundPoint(HPoint(x + h, y), NormalGround(), kIgnoreMay, onStructure,
                                    kRoadCloses));
    if (trace_) *trace_ << "Ending Add Source\n";
    return 0;
}

int16 HGroundPointList::AddGroundPoint(HIntersectView* intersection, float32 legLength) {
    const int16 type = TypeOf(intersection);
    if (type != kTypeElevationLine && type != kTypeTreeZone) return 0;
    const float32 fraction = intersection->GetLegFraction();
    // Written as a negated range test, which turns away a fraction that is not a number as well.
    if (!(0 <= fraction && fraction <= 1)) return 0;
    AddPoint(new HVGGroundPoint(CrossingPoint(intersection, legLength), NormalGround(), kIgnoreMay,
                                0, 0));
    if (trace_) *trace_ << "Adding Ground Point " << std::endl;
    return 0;
}

int16 HGroundPointList::AddReceiver(HIntersectView* intersection, float32 legLength) {
    if (TypeOf(intersection) != kTypeReceiver) return 0;
    const HPoint at = CrossingPoint(intersection, legLength);
    const HVGGroundPoint ground(at, NormalGround(), kIgnoreMay, 0, 0);
    auto* receiver =
        new HVGReceiverPoint(ground, HPoint(at.X(), intersection->GetTopHeight() * kFeetToMeters));
    receiver_ = receiver;
    AddPoint(receiver);
    if (trace_) *trace_ << "Adding Receiver" << std::endl;
    return 0;
}

HVGBarrierPoint* HGroundPointList::MakeBarrier(HIntersectView* intersection, float32 legLength,
                                               int16 sequence, bool reflecting) {
    if (TypeOf(intersection) != kTypeBarrier) return nullptr;
    auto* barrier = dynamic_cast<FBarrier*>(OwnerOf(intersection));
    auto* point = dynamic_cast<FBarrierPoint*>(StartOf(intersection));
    if (!barrier || !point) return nullptr;

    const HPoint at = CrossingPoint(intersection, legLength);
    const float32 top = intersection->GetTopHeight() * kFeetToMeters;
    // GetTopHeight gives an elevation, not a height above the ground: a top at 8 m over ground at
    // 5 m makes a barrier 3 m high.
    const float32 height = top - at.Y();
    const float32 increment = point->increment_.Value() * kFeetToMeters;
    const HVGGroundPoint ground(at, NormalGround(), kIgnoreKeep, point->onStructure_, 0);
    // The calculation says when the barrier's sides face the other way along this leg.
    const bool swapped = (intersection->GetFlags() & kIntersectSwappedFaces) != 0;
    const HBarrierSurfaceImpedance right(swapped ? point->nrcLeft_ : point->nrcRight_);
    const HBarrierSurfaceImpedance left(swapped ? point->nrcRight_ : point->nrcLeft_);
    const HPoint topPoint(at.X(), top);
    if (reflecting)
        return new HVGReflectiveBarrierPoint(ground, topPoint, height, increment, point->stepsUp_,
                                             point->stepsDown_, right, left, intersection,
                                             sequence);
    // This test concerns only barriers that do not reflect. The reflecting one has been made
    // above, whatever its type.
    if (barrier->barrierType_ != kBarrierWall && barrier->barrierType_ != kBarrierBerm)
        return nullptr;
    const HVGBarrierPoint wall(ground, topPoint, height, increment, point->stepsUp_,
                               point->stepsDown_, right, left, intersection, sequence);
    if (barrier->barrierType_ == kBarrierWall) return new HVGBarrierPoint(wall);
    return new HVGBermBarrierPoint(wall, barrier->bermTopWidth_.Value() * kFeetToMeters,
                                   barrier->bermRise_, barrier->bermRun_);
}

int16 HGroundPointList::AddBarrier(HIntersectView* intersection, float32 legLength,
                                   int16 sequence) {
    if (HVGBarrierPoint* p = MakeBarrier(intersection, legLength, sequence, false)) {
        AddPoint(p);
        if (trace_) *trace_ << "Adding Barrier\n";
    }
    return 0;
}

int16 HGroundPointList::AddReflectingBarrier(HIntersectView* intersection, float32 legLength,
                                             int16 sequence) {
    if (HVGBarrierPoint* p = MakeBarrier(intersection, legLength, sequence, true)) {
        // The cast holds because MakeBarrier, asked for a reflecting barrier, answers either that
        // class or null.
        reflecting_ = static_cast<HVGReflectiveBarrierPoint*>(p);
        AddPoint(p);
        if (trace_) *trace_ << "Adding Reflecting Barrier\n";
    }
    return 0;
}

int16 HGroundPointList::AddBuilding(HIntersectView* intersection, float32 legLength) {
    if (TypeOf(intersection) != kTypeBuilding) return 0;
    auto* row = dynamic_cast<FBuilding*>(OwnerOf(intersection));
    if (!row) return 0;
    const HPoint at = CrossingPoint(intersection, legLength);
    // The percentage is the built share: a row that is 70 percent buildings leaves a gap of 1 -
    // 0.7 = 0.3.
    const float32 gap = static_cast<float32>(1 - row->buildingPercentage_ / 100.0);
    const HVGGroundPoint ground(at, NormalGround(), kIgnoreKeep, 0, 0);
    AddPoint(new HVGBuildingPoint(
        ground, HPoint(at.X(), intersection->GetTopHeight() * kFeetToMeters), gap));
    if (trace_) *trace_ << "Adding Building\n";
    return 0;
}

// ---- cleaning

int16 HGroundPointList::RemoveRoadInteriors() {
    if (status_ < 0) return 0;
    // The loop counts positions in a copy and only collects the points; detaching them while it
    // runs would shift the positions.
    const HVGPointList snapshot = points_;
    std::vector<HVGGroundPoint*> inside;
    // Counts the roadways open at the current point, so that overlapping roadways form one stretch
    // and their inner edges go with the interior. With an opening edge at 0, points at 1 and 2 and
    // the closing edge at 3, k takes only the value 1: point 1 goes and point 2 stays. A closing
    // edge met while nothing is open is passed over, as happens when the near edge fell before the
    // start of the leg.
    int open = 0;
    int opened = -1;
    for (int i = 0; i < static_cast<int>(snapshot.size()); ++i) {
        const int16 part = snapshot[i]->GetRoadPart();
        if (part == kRoadOpens) {
            if (open++ == 0) opened = i;
        } else if (part == kRoadCloses && open > 0) {
            // The ground between a roadway's edges is pavement; the point just
            // before the far edge stays.
            if (--open == 0)
                for (int k = opened + 1; k <= i - 2; ++k) inside.push_back(snapshot[k]);
        }
    }
    for (HVGGroundPoint* p : inside)
        if (Detach(p)) Discard(p);
    return 1;
}

int16 HGroundPointList::ProcessBerms() {
    if (status_ < 0) return 0;
    // A copy, because ProcessBerm adds points to points_ and removes others while this loop runs.
    const HVGPointList snapshot = points_;
    for (HVGGroundPoint* p : snapshot) {
        if (!p->IsBerm()) continue;
        auto* berm = static_cast<HVGBermBarrierPoint*>(p);
        if (berm->IsPerturbable()) continue;  // fitted at every perturbation step instead
        // Opened for the moment so that its top (and cross-section) follows its record.
        berm->SetPerturbable(1);
        berm->ResetTopHeight();
        berm->SetPerturbable(0);
        ProcessBerm(berm);
        if (trace_) *trace_ << "Processing Berm " << std::endl;
    }
    return 1;
}

// Looks for a point marked to be kept between the berm's two ends and fails the fit if there is
// one. ProcessBerm asks before and after the fitting, since the fitting moves the feet and with
// them the stretch to be searched.
bool HGroundPointList::BermConflict(HVGBermBarrierPoint* berm) {
    // A foot that the fitting dropped leaves its top corner as the bound.
    const HVGGroundPoint& p0 = berm->GetCrossSectionPoint(0);
    const HVGGroundPoint& p3 = berm->GetCrossSectionPoint(3);
    const HPoint left = Defined(p0) ? p0.Position() : berm->GetCrossSectionPoint(1).Position();
    const HPoint right = Defined(p3) ? p3.Position() : berm->GetCrossSectionPoint(2).Position();
    const float32 increment = berm->GetPerturbationIncrement();
    const bool perturbable = increment >= kHNearZero || increment <= -kHNearZero;
    for (HVGGroundPoint* e : points_) {
        if (e == berm) continue;
        if (!(e->Position() >= left && e->Position() <= right)) continue;
        if (e->GetIgnoreState() != kIgnoreKeep) continue;
        // A barrier at exactly the berm's x may stay, as a wall standing on it, but only if the
        // berm has no perturbation increment.
        if (perturbable || !e->IsBarrier() || e->X() != berm->X()) {
            status_ = kBermFitFailed;
            if (trace_) {
                *trace_ << "Left Point " << p0 << std::endl;
                *trace_ << "Right Point " << p3 << std::endl;
                *trace_ << "Error Point " << *e << std::endl;
            }
            return true;
        }
    }
    return false;
}

// Finds where one side of the berm meets the terrain. It walks the ground pieces outwards from the
// berm's own point and stops at the first one that meets the berm's top or this side's slope. A
// meeting with the slope moves the foot there; a meeting with the top moves the corner there and
// drops the foot. Without a meeting the fit has failed.
bool HGroundPointList::FitBermSide(HVGBermBarrierPoint* berm, bool left) {
    const HVGPointList& list = points_;
    const int n = static_cast<int>(list.size());
    const int k = IndexOf(berm);
    HVGGroundPoint& foot = berm->GetCrossSectionPoint(left ? 0 : 3);
    HVGGroundPoint& corner = berm->GetCrossSectionPoint(left ? 1 : 2);
    const HSegment top(berm->GetCrossSectionPoint(1).Position(),
                       berm->GetCrossSectionPoint(2).Position());
    // Both sides run from left to right, like the ground pieces they are compared with.
    const HSegment side = left ? HSegment(foot.Position(), corner.Position())
                               : HSegment(corner.Position(), foot.Position());

    enum { kNone, kTop, kSide } kind = kNone;
    HPoint answer;
    // A foot that coincides with its corner leaves no slope to intersect, so the side ends at the
    // corner without a search.
    if (GroundPointEqual(foot, corner)) {
        kind = kTop;
        answer = foot.Position();
    } else if (k >= 0) {
        // With the berm at k = 3 among five points, the left search tries the pieces 2-3, 1-2 and
        // 0-1, and the right search only 3-4.
        for (int j = k; left ? j >= 1 : j + 1 < n; j += left ? -1 : 1) {
            HSegment g = left ? HSegment(list[j - 1]->Position(), list[j]->Position())
                              : HSegment(list[j]->Position(), list[j + 1]->Position());
            HPoint q;
            // The top is tried before the slope, so a piece that meets both ends the side at the
            // top.
            if (g.Intersect(top, q)) {
                kind = kTop;
                answer = q;
                break;
            }
            if (g.Intersect(side, q)) {
                kind = kSide;
                answer = q;
                break;
            }
            // The ground piece ends short of the side's line: its line meets
            // the side's line within the side's reach.
            HLineEquation line = g.Line();
            const HPoint c = line.Intersect(side.Line());
            // A default point is taken as no meeting of the two lines, and the search goes on with
            // the next piece.
            if (c == HPoint()) continue;
            // The meeting counts only if it lies outward of the top's corner and short of the
            // piece's outer end.
            if (left ? (c < corner.Position() && c > g.Start())
                     : (c > corner.Position() && c < g.End())) {
                kind = kSide;
                answer = c;
                break;
            }
        }
    }

    switch (kind) {
        case kTop:
            // The terrain rises above the berm's top on this side.
            berm->SetCrossSectionPoint(left ? 1 : 2,
                                       HVGGroundPoint(answer, 300.0f, kIgnoreKeep, 0, 0));
            SetUndefined(foot);
            return true;
        case kSide:
            foot.Set(answer.X(), answer.Y());
            return true;
        default:
            if (trace_)
                *trace_ << (left ? "No Left Berm intersection found! "
                                 : "No Right Berm intersection found! ")
                        << std::endl;
            // This status keeps ProcessBerm from fitting the other side and PlaceBerm from
            // touching the profile.
            status_ = kBermFitFailed;
            return false;
    }
}

// Exchanges the berm's single point for its fitted cross-section, given as up to four plain ground
// points. Both sides must have been fitted before, since the stretch cleared here reaches from one
// fitted end to the other.
void HGroundPointList::PlaceBerm(HVGBermBarrierPoint* berm) {
    if (status_ == kBermFitFailed) return;
    HVGGroundPoint& p0 = berm->GetCrossSectionPoint(0);
    HVGGroundPoint& p1 = berm->GetCrossSectionPoint(1);
    HVGGroundPoint& p2 = berm->GetCrossSectionPoint(2);
    HVGGroundPoint& p3 = berm->GetCrossSectionPoint(3);
    // Without this the profile would hold the same position twice, once for the foot and once for
    // the corner.
    if (GroundPointEqual(p0, p1)) SetUndefined(p0);
    if (GroundPointEqual(p3, p2)) SetUndefined(p3);
    const HPoint left = Defined(p0) ? p0.Position() : p1.Position();
    const HPoint right = Defined(p3) ? p3.Position() : p2.Position();

    // From now on the profile holds the berm as ground; a wall standing on it stays.
    const HVGPointList snapshot = points_;
    for (HVGGroundPoint* e : snapshot) {
        if (e == berm) continue;
        if (!(e->Position() >= left && e->Position() <= right)) continue;
        if (e->IsBarrier() && e->X() == berm->X()) continue;
        Detach(e);
        Discard(e);
    }
    Detach(berm);
    // A top narrower than MIN_BERMTOP shrinks to its left corner: at the default of 0.1 m, a top
    // of 0.05 m leaves the points 0, 1 and 3.
    const bool narrowTop = berm->GetTopWidth() < AcousticSettings().MIN_BERMTOP;
    for (int i = 0; i < 4; ++i) {
        const HVGGroundPoint& c = berm->GetCrossSectionPoint(i);
        if (!Defined(c) || (i == 2 && narrowTop)) continue;
        AddPoint(new HVGGroundPoint(c, 0));
    }
    // A perturbable berm stays with the master list for the next step.
    Discard(berm);
}

// The order matters: the conflict test, the left side, the right side, the test again on the
// fitted extent, and only then the change to the profile. Until PlaceBerm runs, the list still
// holds the berm as one point, which FitBermSide needs to find its starting place.
int16 HGroundPointList::ProcessBerm(HVGBermBarrierPoint* berm) {
    if (!berm || BermConflict(berm)) return 0;
    if (trace_) *trace_ << "Processing Berm " << std::endl;
    if (status_ != kBermFitFailed) FitBermSide(berm, true);
    if (status_ != kBermFitFailed) FitBermSide(berm, false);
    if (BermConflict(berm)) return 0;
    // A berm whose first acoustic point coincides with its ground position has no body to place.
    // It stays in the list as it is, and the answer is still 1.
    if (berm->GetAcousticPoint(kTireSource) != berm->Position()) PlaceBerm(berm);
    return status_ == kBermFitFailed ? 0 : 1;
}

int16 HGroundPointList::ReprocessBerms() {
    const HVGPointList snapshot = points_;
    // ResetTopHeight stands first in the condition so that it runs for each point in the copy,
    // walls included; only berms for which it answers nonzero are fitted again.
    for (HVGGroundPoint* p : snapshot)
        if (p->ResetTopHeight() && p->IsBerm()) ProcessBerm(static_cast<HVGBermBarrierPoint*>(p));
    return 1;
}

// Puts a point just outside each end of a run of points on a structure, 20 m lower, so that the
// profile falls away beside the deck. A deck from x = 50 to x = 80 at y = 6 gets its drops at y =
// -14, 0.00002 m before 50 and 0.00002 m after 80.
int16 HGroundPointList::AddStructureDrops() {
    if (status_ < 0) return 0;
    const float32 nullGround = AcousticSettings().NULL_GROUND_FLOW_RES;
    auto drop = [&](const HVGGroundPoint* p, float32 dx) {
        AddPoint(new HVGGroundPoint(HPoint(p->X() + dx, p->Y() - kDropDepth), nullGround,
                                    kIgnoreKeep, kStructureDrop, 0));
    };
    bool inRun = false;
    bool dropAtStart = false;
    const HVGGroundPoint* start = nullptr;
    const HVGGroundPoint* end = nullptr;
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        HVGGroundPoint* p = points_[i];
        const int16 flag = p->IsOnStructure();
        if (!inRun) {
            if (flag != 1) continue;
            inRun = true;
            start = end = p;
            // The source stands on the deck, and a drop just made already
            // closes the ground at this end.
            dropAtStart = !p->IsSource() && !(i > 0 && points_[i - 1]->IsOnStructure() == 2);
            continue;
        }
        // A drop directly behind a run shows that the run has been closed already, so the method
        // ends without adding more.
        if (flag == kStructureDrop) return 0;
        if (flag == 1) {
            end = p;
            continue;
        }
        if (dropAtStart) drop(start, -kDropOffset);
        drop(end, kDropOffset);
        inRun = false;
        // The drops have shifted the list; the scan goes on from where p stands now.
        i = IndexOf(p);
    }
    return 1;
}

int16 HGroundPointList::ReplaceWithGroundPoint(HVGGroundPoint* point, int16 mode) {
    if (!Detach(point)) return 0;
    // Copied before the original may be deleted. The states set next make it ordinary ground,
    // which Thin is free to remove.
    auto* ground = new HVGGroundPoint(*point, 0);
    ground->SetIgnoreState(kIgnoreMay);
    ground->SetOnStructure(0);
    ground->SetRoadPart(0);
    if (mode == 1) {
        ground->SetZeroBarrierPoint(0);
        Destroy(point);
    } else {
        // Stands in for a barrier that the master list keeps.
        ground->SetZeroBarrierPoint(1);
        Discard(point);
    }
    AddPoint(ground);
    return 1;
}

// ---- HSimpleGroundPointList

HSimpleGroundPointList::HSimpleGroundPointList(std::ostream* trace) : HGroundPointList(trace) {}

HSimpleGroundPointList::HSimpleGroundPointList(const HSimpleGroundPointList& other)
    : HGroundPointList(other) {
    // The base class has copied the working list only. Commit makes these copies the master list
    // as well, so that both lists share their points from the start.
    Commit();
}

HSimpleGroundPointList::~HSimpleGroundPointList() { HSimpleGroundPointList::Clear(); }

bool HSimpleGroundPointList::InMaster(const HVGGroundPoint* point) const {
    return std::find(master_.begin(), master_.end(), point) != master_.end();
}

bool HSimpleGroundPointList::InWorking(const HVGGroundPoint* point) const {
    return std::find(points_.begin(), points_.end(), point) != points_.end();
}

void HSimpleGroundPointList::Discard(HVGGroundPoint* point) {
    if (!InMaster(point)) Destroy(point);
}

int16 HSimpleGroundPointList::Commit() {
    HGroundPointList::Commit();
    // Points that have left the working list are held by master_ alone, so they must be destroyed
    // before it is overwritten.
    for (HVGGroundPoint* p : master_)
        if (!InWorking(p)) Destroy(p);
    master_ = points_;
    return 0;
}

int16 HSimpleGroundPointList::Restore() {
    // The reverse of Commit: what only the working list holds, such as the ground points of a
    // placed berm, goes before the master's points return.
    for (HVGGroundPoint* p : points_)
        if (!InMaster(p)) Destroy(p);
    points_ = master_;
    // The working list shares its points with the master list: what the
    // ground zones changed must not outlive the step that applied them.
    for (HVGGroundPoint* p : points_) p->RestoreNominalFlowResistivity();
    return 0;
}

int16 HSimpleGroundPointList::Clear() {
    // Most points can stand in both lists. Deleting here only those outside the master list, and
    // then the master's, deletes each point once.
    for (HVGGroundPoint* p : points_)
        if (!InMaster(p)) delete p;
    for (HVGGroundPoint* p : master_) delete p;
    points_.clear();
    master_.clear();
    HGroundPointList::Clear();  // the list's state; it has no points left to delete
    return 0;
}

void HSimpleGroundPointList::Print() const {
    if (!trace_) return;
    *trace_ << "<<<Working List>>>" << std::endl;
    PrintPoints(points_);
    *trace_ << "<<<Master List>>>" << std::endl;
    PrintPoints(master_);
}

int16 HSimpleGroundPointList::RemoveBarrier(HVGGroundPoint* point, int16 mode) {
    // In mode 1 ReplaceWithGroundPoint destroys the point, so the master list must let go of it
    // first; otherwise Restore would bring back a deleted point.
    if (mode == 1) {
        auto at = std::find(master_.begin(), master_.end(), point);
        if (at != master_.end()) master_.erase(at);
    }
    ReplaceWithGroundPoint(point, mode);
    return 1;
}

namespace {

// How far a point lies above (positive) or below (negative) the chord,
// measured square to it. The sign does not depend on where the chord's line
// crosses x = 0, so that a profile thins alike at every elevation.
float32 OffsetFromChord(const HSegment& chord, const HPoint& p) {
    const HLineEquation& line = chord.Line();
    // A vertical chord has no slope to work with. The offset is then the horizontal distance,
    // which has no sign and so is held against the upward limit.
    if (line.Vertical()) return std::fabs(p.X() - static_cast<float32>(line.VerticalX()));
    const double m = static_cast<float32>(line.Slope());
    const double c = static_cast<float32>(line.Intercept());
    // For a chord of slope 0.75 through the origin, the point (4, 5.5) lies (5.5 - 3) / 1.25 = 2
    // above it.
    return static_cast<float32>((p.Y() - (m * p.X() + c)) / std::sqrt(m * m + 1.0));
}

}  // namespace

// Removes points that the profile can do without. A chord from a fixed start is stretched point by
// point for as long as the points it skips lie at most down below it or up above it, need not be
// kept and do not change the ground. A first or last of -1 leaves that end of the range open.
void HSimpleGroundPointList::Thin(float32 down, float32 up, int16 first, int16 last) {
    if (first != -1 && first == last) return;
    // Positions refer to this copy, which stays as it is while Detach shortens points_.
    const HVGPointList list = points_;
    int n = static_cast<int>(list.size());
    if (last != -1 && last + 1 < n) n = last + 1;
    // The first chord needs a point before it.
    int c = first == -1 ? 1 : std::max<int>(first, 1);
    auto resistivity = [&list](int i) { return list[i]->GetFlowResistivity(); };
    while (c < n) {
        // Looks for the first point that may go: one not marked to be kept, on the same ground as
        // the point before it. That earlier point, a, starts the chord.
        int j = c;
        while (j < n - 1) {
            if (list[j]->GetIgnoreState() != kIgnoreKeep &&
                std::fabs(resistivity(j) - resistivity(j - 1)) <= 1e-6f)
                break;
            ++j;
        }
        const int a = j - 1;
        int e = j;
        if (j < n - 1) {
            bool failed = false;
            // With a = 0 and j = 1 the chords 0-2, 0-3 and so on are tried. If 0-4 is the first to
            // fail, e steps back to 3, the points 1 and 2 are removed, and the next chord can
            // start at point 3.
            while (!failed && e < n - 1) {
                ++e;
                const HSegment chord(list[a]->Position(), list[e]->Position());
                for (int s = a + 1; s < e && !failed; ++s) {
                    const float32 d = OffsetFromChord(chord, list[s]->Position());
                    failed = list[s]->GetIgnoreState() == kIgnoreKeep ||
                             resistivity(s) != resistivity(s - 1) || d < -down || d > up;
                }
            }
            if (failed) --e;
        }
        for (int s = a + 1; s < e; ++s) {
            HVGGroundPoint* p = list[s];
            if (trace_) {
                *trace_ << "Deleting Points" << std::endl;
                p->Print(*trace_);
                *trace_ << std::endl;
            }
            Detach(p);
            Discard(p);
        }
        c = e + 1;
    }
}

}  // namespace vek
