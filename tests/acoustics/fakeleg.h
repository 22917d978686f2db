// fakeleg.h — a hand-made propagation leg for the engine's profile tests: the
// crossings the calculation would report, over noise objects held in memory.
// Positions are given in metres along the leg and elevations in metres; the
// leg converts them to the fractions and feet the calculation reports.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "acoustics/hconst.h"
#include "acoustics/intrview.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/types.h"

namespace vek::testing {

constexpr float kHalfPi = 1.5707963f;

inline float32 Feet(float32 metres) { return metres / kFeetToMeters; }

struct FakeSegment : HCrossedSegment {
    FObject* owner = nullptr;
    FPoint* start = nullptr;
    FObject* GetSegmentOwner() const override { return owner; }
    FPoint* GetSegmentStart() const override { return start; }
};

struct FakeIntersect : HIntersectView {
    const HCrossedSegment* segment = nullptr;
    float32 fraction = 0, segmentFraction = 0.5f, ground = 0, top = 0, angle = kHalfPi;
    int16 flags = 0;

    const HCrossedSegment* GetCrossedSegment() const override { return segment; }
    float32 GetLegFraction() const override { return fraction; }
    float32 GetSegmentFraction() const override { return segmentFraction; }
    float32 GetGroundElevation() const override { return ground; }
    float32 GetTopHeight() const override { return top; }
    void SetTopHeight(float32 feet) override { top = feet; }
    float32 GetCrossingAngle() const override { return angle; }
    int16 GetFlags() const override { return flags; }
};

class FakeLeg : public HPackageView {
public:
    explicit FakeLeg(float32 lengthMetres) : lengthFeet_(Feet(lengthMetres)) {}

    float32 Length() const { return lengthFeet_ * kFeetToMeters; }

    // A segment of the object beginning at the point (either may be null).
    const FakeSegment* Segment(FObject* owner, FPoint* start) {
        auto s = std::make_unique<FakeSegment>();
        s->owner = owner;
        s->start = start;
        segments_.push_back(std::move(s));
        return segments_.back().get();
    }

    // A crossing at x metres along the leg on ground at groundY metres, with
    // its top topY metres high (elevation, not height).
    FakeIntersect& Cross(const HCrossedSegment* segment, float32 x, float32 groundY,
                         float32 topY = 0, float32 angle = kHalfPi) {
        auto c = std::make_unique<FakeIntersect>();
        c->segment = segment;
        c->fraction = x / Length();
        c->ground = Feet(groundY);
        c->top = Feet(topY);
        c->angle = angle;
        crossings_.push_back(std::move(c));
        return *crossings_.back();
    }
    FakeIntersect& Cross(FObject* owner, FPoint* start, float32 x, float32 groundY,
                         float32 topY = 0, float32 angle = kHalfPi) {
        return Cross(Segment(owner, start), x, groundY, topY, angle);
    }

    void SetSourceSegment(const HCrossedSegment* s) { source_ = s; }
    void SetReflectingSegment(const HCrossedSegment* s) { reflecting_ = s; }
    // The walk answers this status in place of the crossing at that index.
    void FailAt(int index, int16 status) {
        failAt_ = index;
        failStatus_ = status;
    }
    void SetReceiverInside(const FObject* zone) { inside_.insert(zone); }
    int Released() const { return released_; }
    int InsideQueries() const { return insideQueries_; }

    float32 GetLegLength() const override { return lengthFeet_; }
    const HCrossedSegment* GetSourceSegment() const override { return source_; }
    const HCrossedSegment* GetReflectingSegment() const override { return reflecting_; }
    int16 GetFirstIntersection(HIntersectView*& i) override {
        next_ = 0;
        return GetNextIntersection(i);
    }
    int16 GetNextIntersection(HIntersectView*& i) override {
        i = nullptr;
        if (next_ == failAt_) return failStatus_;
        if (next_ >= static_cast<int>(crossings_.size())) return kEndOfSet;
        i = crossings_[next_++].get();
        return kStatusOk;
    }
    void ReleaseIntersection(HIntersectView*) override { ++released_; }
    int16 IsReceiverInside(const FObject* zone) const override {
        ++insideQueries_;
        return inside_.count(zone) ? 1 : 0;
    }

private:
    float32 lengthFeet_;
    std::vector<std::unique_ptr<FakeSegment>> segments_;
    std::vector<std::unique_ptr<FakeIntersect>> crossings_;
    const HCrossedSegment* source_ = nullptr;
    const HCrossedSegment* reflecting_ = nullptr;
    std::set<const FObject*> inside_;
    int next_ = 0;
    int failAt_ = -1;
    int16 failStatus_ = 0;
    int released_ = 0;
    mutable int insideQueries_ = 0;
};

// The noise objects a leg crosses, in memory.
struct FakeRun {
    FReceiver receiver;
    FRoadway roadway;  // 12 ft wide
    FRoadPoint roadPoint;
    FRoadPoint deckPoint;  // on a structure
    FBarrier wall;
    FBarrier berm;  // type berm
    FBarrierPoint barrierPoint;
    FElevationLine terrain;
    FBuilding building;
    FGroundZone grass;
    FGroundZone gravel;
    FTreeZone woods;
    FTreeZone orchard;
    FContourZone contour;

    FakeRun() {
        deckPoint.onStructure_ = 1;
        berm.barrierType_ = kBarrierBerm;
        grass.name_ = "Grass";
        grass.flowResistivity_ = 300;
        gravel.name_ = "Gravel";
        gravel.flowResistivity_ = 5000;
        woods.name_ = "Woods";
        woods.averageHeight_.SetValue(Feet(10));
        orchard.name_ = "Orchard";
        orchard.averageHeight_.SetValue(Feet(4));
    }
};

}  // namespace vek::testing
