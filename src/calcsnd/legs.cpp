#include "calcsnd/legs.h"

#include <cmath>

#include "calcsnd/calcdebg.h"
#include "calcsnd/energy.h"
#include "calcsnd/listutil.h"
#include "calcsnd/planegeo.h"
#include "nobject/setiter.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {

constexpr const char* kModule = "LEGS";
constexpr uint32 kInvalidBoundingLegs = 26037;

// Bits of a combined leg code (CombineRelations) that the builder reads.
constexpr uint16 kCodeInView = 0x01;       // the obstacle lies between receiver and road
constexpr uint16 kCodeStartVertex = 0x02;  // a vertex seen across the road: its break
constexpr uint16 kCodeEndVertex = 0x04;
constexpr uint16 kCodeCrossesRoad = 0x08;  // the obstacle crosses the road segment
constexpr uint16 kCodeSightTest = 0x10;    // in view only if a sight line meets it
constexpr uint16 kCodeStartOnRoad = 0x20;  // a vertex on the road itself
constexpr uint16 kCodeEndOnRoad = 0x40;
constexpr uint16 kCodeVertexBreaks = 0x66;  // any of the four vertex breaks
constexpr uint16 kCodeZoneEdge = 0x100;     // a zone edge along a ray

uint16 Combine(const FLineRelation& start, const FLineRelation& end) {
    uint16 code = 0;
    CombineRelations(code, start, end);
    return code;
}

// Within 1e-7 + 1e-7 |1| of the receiver end of a sight segment.
bool AtReceiverEnd(float32 f) { return std::fabs(static_cast<double>(f) - 1.0) <= 2e-7; }

// The sight test of a code with 0x10: the obstacle is in view when one of the
// two sight segments meets it, unless both meet it at the receiver itself.
bool PassesSightTest(const FSegment& s0, const FSegment& s1, const FSegment& obstacle) {
    float32 fa = 0, fb = 0;
    const bool a = SegmentsCross(s0, obstacle, fa);
    const bool b = SegmentsCross(s1, obstacle, fb);
    if (a && b && AtReceiverEnd(fa) && AtReceiverEnd(fb)) return false;
    return a || b;
}

// A code with 0x10 that passes the sight test is in view instead.
void ApplySightTest(uint16& code, const FSegment& s0, const FSegment& s1,
                    const FSegment& obstacle) {
    if ((code & kCodeSightTest) && PassesSightTest(s0, s1, obstacle)) {
        code |= kCodeInView;
        code &= static_cast<uint16>(~kCodeSightTest);
    }
}

FPoint* NewPointAt(const FPoint& p) {
    auto* point = new FPoint;
    point->CopyCoordinates(p);
    return point;
}

FPoint* NewPointOn(const FSegment& segment, double fraction) {
    auto* point = new FPoint;
    PointAtFraction(*point, segment, fraction);
    return point;
}

}  // namespace

int16 CopyFirstPoint(FPolylineObject* object, FPoint& out) {
    if (!object) return PtErrBadArgument;
    FPoint* point = nullptr;
    // An object without points has no first point: a failure, not an end.
    if (const int16 st = object->GetFirstPoint(point); st != PtOK)
        return st == kEndOfSet ? int16{PtErrNotFound} : st;
    out.CopyCoordinates(*point);
    object->ReleasePoint(point);
    return PtOK;
}

// --- FLeg --------------------------------------------------------------------------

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

// --- FLegBlockIter -------------------------------------------------------------------

FLegBlockIter::FLegBlockIter(FLegIndirectLSet* legs, FLeg* leg, long position) : legs_(legs) {
    if (!legs_ || !leg) return;
    savedPosition_ = legs_->GetPos();
    roadFraction_ = leg->roadFraction_;
    if (position < 0) {
        if (legs_->Find(leg) != PtOK) return;  // not a leg of the set: an empty block
        position = legs_->GetPos();
    }
    position_ = position;
    Load();
}

FLegBlockIter::~FLegBlockIter() {
    if (leg_) leg_->Release();
    if (legs_) legs_->Seek(savedPosition_, PtSTART);
}

int16 FLegBlockIter::Load() {
    status_ = legs_->Get(leg_, position_, PtSTART);
    if (status_ == PtOK && leg_->roadFraction_ != roadFraction_) {
        leg_->Release();
        leg_ = nullptr;
        status_ = kEndOfSet;
    }
    return status_;
}

int16 FLegBlockIter::Next() {
    if (status_ != PtOK) return status_;
    leg_->Release();
    leg_ = nullptr;
    ++position_;
    return Load();
}

// --- CalcLegs --------------------------------------------------------------------------

CalcLegs::CalcLegs(PtBase* database, TWindow* owner, FResourceString* messages)
    : database_(database), owner_(owner), messages_(messages) {}

CalcLegs::~CalcLegs() { Clear(); }

void CalcLegs::ReleaseCurrent() {
    if (current_) current_->Release();
    if (next_) next_->Release();
    current_ = next_ = nullptr;
    currentPos_ = nextPos_ = -1;
}

int16 CalcLegs::Clear() {
    ReleaseCurrent();
    if (reflector_) reflector_->Release();
    reflector_ = nullptr;
    legIndex_ = 1;
    int16 result = PtOK;
    for (const int16 st : {DeleteLegList(&legs_), DeleteSegmentList(&nearSegments_),
                           DeleteSegmentList(&farSegments_)})
        if (st != PtOK && st != kEndOfSet && result == PtOK) result = st;
    return result;
}

int16 CalcLegs::Fail(int16 status, int line) {
    ReportDBError(owner_, status, kModule, line);
    return status_ = status;
}

int16 CalcLegs::Break(uint32 textId, const char* fallback, int line) {
    const char* text = messages_ ? messages_->Load(textId) : "";
    CalcBreak(owner_, *text ? text : fallback, kModule, line);
    return status_ = kCalcBreakStatus;
}

void CalcLegs::Build(FReceiver* receiver, FSegment* segment, FGroundZone* groundZone,
                     int16 groundRelation, FTreeZone* treeZone, int16 treeRelation) {
    // Clear has shown what failed; the old legs may still be there, so none is used.
    buildFailure_ = PtOK;
    if (const int16 st = Clear(); st != PtOK) {
        status_ = buildFailure_ = st;
        return;
    }
    status_ = PtOK;
    groundZone_ = groundZone;
    groundRelation_ = groundRelation;
    treeZone_ = treeZone;
    treeRelation_ = treeRelation;
    int16 st = kEndOfSet;
    switch (segment && receiver ? segment->GetOwnerType() : kTypeNone) {
        case kTypeRoadway:
            st = BuildRoadLegs(receiver, segment);
            break;
        case kTypeImageRoadway:
            st = BuildImageLegs(receiver, segment);
            break;
        default:
            break;
    }
    if (st != PtOK) {
        status_ = st;
        if (st != kEndOfSet) buildFailure_ = st;
        return;
    }
    First();
}

// The state of one walk over the obstacle segments: the segment as walked,
// and the run-time segment made for it once a leg or a list needs it, so that
// legs and lists of one obstacle segment share one object.
struct CalcLegs::Walk {
    PtBase* database;
    FSegment scratch;
    PtHolder<FSegment> kept;

    explicit Walk(PtBase* base) : database(base) {}

    void Move(FPolylineObject* owner, FPoint* start, FPoint* end) {
        kept.reset();
        scratch.SetAll(owner, start, end);
    }
    // Moves to the object's segment a-b when it is an obstacle of the line: a
    // segment of an attenuator that does not begin at ownStart (the line's own
    // segment, or the reflector's) and that its object does not relate to the
    // line's segment.
    bool MoveToObstacle(FPolylineObject* object, FPoint* a, FPoint* b, const FPoint* ownStart,
                        const FSegment& line) {
        auto* attenuator = dynamic_cast<FAttenuator*>(object);
        if (!attenuator || SameObject(a, ownStart) ||
            attenuator->GetSegmentRelation(a, line.GetOwner(), line.GetStart()) != 0)
            return false;
        Move(object, a, b);
        return true;
    }
    // The kept segment (assigned and stored), or null with the status.
    FSegment* Keep(int16& status) {
        status = PtOK;
        if (!kept) {
            PtHolder<FSegment> s(new FSegment(scratch));
            if ((status = s->Assign(database)) != PtOK) return nullptr;
            if ((status = s->Store(0)) != PtOK) return nullptr;
            kept = std::move(s);
        }
        return kept.get();
    }
    // The kept segment appended to a list of segments in view.
    int16 KeepIn(FSegmentIndirectLSet& list) {
        int16 st = PtOK;
        FSegment* s = Keep(st);
        return st == PtOK ? AddToRunList(database, &list, s) : st;
    }
    // A new leg on the kept segment, with the fractions in the leg's order.
    int16 KeepAsLeg(FLegIndirectLSet& legs, float32 road, float32 ray, float32 segment) {
        int16 st = PtOK;
        FSegment* s = Keep(st);
        return st == PtOK ? AddLeg(database, &legs, s, road, ray, segment) : st;
    }
};

int16 CalcLegs::BuildRoadLegs(FReceiver* receiver, FSegment* road) {
    if (int16 st = AddLeg(database_, &legs_, nullptr, 0, 0, 0); st != PtOK)
        return Fail(st, __LINE__);
    if (int16 st = AddLeg(database_, &legs_, nullptr, 1, 0, 1); st != PtOK)
        return Fail(st, __LINE__);
    PtHolder<FPoint> rp(new FPoint);
    if (int16 st = CopyFirstPoint(receiver, *rp); st != PtOK) return Fail(st, __LINE__);
    const FSegment s0(road->GetStart(), rp.get());
    const FSegment s1(road->GetEnd(), rp.get());

    FAttenuatorAllSet attenuators(database_);
    GASSegIter it(&attenuators);
    Walk walk(database_);
    FLineRelation start, end;
    int16 st = PtOK;
    for (it.First(); it.Status() == PtOK; it.Next()) {
        FPolylineObject* object = it.GetObject();
        FPoint* a = it.GetFirstPoint();
        FPoint* b = it.GetSecondPoint();
        // A shared vertex is related once: the previous end is this start.
        if (it.Flag())
            RelateVertexToSegment(start, *a, *rp, *road);
        else
            start = end;
        RelateVertexToSegment(end, *b, *rp, *road);

        if (!walk.MoveToObstacle(object, a, b, road->GetStart(), *road)) continue;
        const FSegment& obstacle = walk.scratch;
        uint16 code = Combine(start, end);
        ApplySightTest(code, s0, s1, obstacle);

        if (code & kCodeInView)
            if ((st = walk.KeepIn(nearSegments_)) != PtOK) return Fail(st, __LINE__);
        if ((code & kCodeZoneEdge) && (object->GetTraits() & kTraitZone)) {
            const float32 t =
                (start.flags & kRelCoincident) ? end.segmentFraction : start.segmentFraction;
            if ((st = AddLeg(database_, &legs_, nullptr, t, 0, 0)) != PtOK)
                return Fail(st, __LINE__);
        }
        if (code & kCodeVertexBreaks) {
            FSegment* kept = walk.Keep(st);
            if (st != PtOK) return Fail(st, __LINE__);
            const struct {
                uint16 bit;
                const FLineRelation& r;
                bool onRoad;
                float32 end;
            } breaks[] = {{kCodeStartVertex, start, false, 0},
                          {kCodeEndVertex, end, false, 1},
                          {kCodeStartOnRoad, start, true, 0},
                          {kCodeEndOnRoad, end, true, 1}};
            for (const auto& k : breaks) {
                if (!(code & k.bit)) continue;
                const float32 u = k.onRoad ? 0.0f : k.r.lineFraction;
                if ((st = AddLeg(database_, &legs_, kept, k.r.segmentFraction, u, k.end)) != PtOK)
                    return Fail(st, __LINE__);
            }
        }
        float32 f = 0, g = 0;
        if ((code & kCodeCrossesRoad) && SegmentsCrossAt(*road, obstacle, f, g))
            if ((st = walk.KeepAsLeg(legs_, f, 0, g)) != PtOK) return Fail(st, __LINE__);
    }
    if (it.Status() != kEndOfSet) return Fail(it.Status(), __LINE__);
    return OrderLegs();
}

int16 CalcLegs::AddImageBoundingLegs(const FPoint& receiver, FSegment& image,
                                     const float32 imageRange[2]) {
    FSegment* reflector = reflector_;
    int count = 0;
    int16 st = PtOK;
    if (imageRange[0] == 0) {
        if ((st = AddLeg(database_, &legs_, nullptr, imageRange[0], 0, imageRange[0])) != PtOK)
            return Fail(st, __LINE__);
        ++count;
    }
    if (imageRange[1] == 1) {
        if ((st = AddLeg(database_, &legs_, nullptr, imageRange[1], 0, imageRange[1])) != PtOK)
            return Fail(st, __LINE__);
        ++count;
    }
    {
        FLineRelation rs, re;
        RelateVertexToSegment(rs, *reflector->GetStart(), receiver, image);
        RelateVertexToSegment(re, *reflector->GetEnd(), receiver, image);
        const uint16 code = Combine(rs, re);
        float32 f = 0, g = 0;
        if ((code & kCodeCrossesRoad) && SegmentsCrossAt(image, *reflector, f, g)) {
            if ((st = AddLeg(database_, &legs_, reflector, f, 0, g)) != PtOK)
                return Fail(st, __LINE__);
            ++count;
        }
        if (code & (kCodeStartVertex | kCodeStartOnRoad)) {
            if ((st = AddLeg(database_, &legs_, reflector, rs.segmentFraction, rs.lineFraction,
                             0)) != PtOK)
                return Fail(st, __LINE__);
            ++count;
        }
        if (code & (kCodeEndVertex | kCodeEndOnRoad)) {
            if ((st = AddLeg(database_, &legs_, reflector, re.segmentFraction, re.lineFraction,
                             1)) != PtOK)
                return Fail(st, __LINE__);
            ++count;
        }
    }
    if (count != 2) return Break(kInvalidBoundingLegs, "Invalid number of bounding legs", __LINE__);

    return PtOK;
}

struct CalcLegs::ImageSight {
    FPoint& receiver;       // rp
    FPoint& imageReceiver;  // the receiver mirrored in the reflector
    FSegment& reflector;
    FSegment& image;
    FSegment& road;  // the mirrored road
    const float32* imageRange;
    const float32* barrierRange;
    // Sight lines from the receiver to the reflector's visible ends (a), from the image
    // receiver to the road's (c) and to the reflector's (d).
    const FSegment &a0, &a1, &c0, &c1, &d0, &d1;
};

int16 CalcLegs::AddImageObstacleLegs(const ImageSight& sight) {
    FPoint* rp = &sight.receiver;
    FPoint* ir = &sight.imageReceiver;
    FSegment* reflector = &sight.reflector;
    FSegment* image = &sight.image;
    FSegment* road = &sight.road;
    const float32* imageRange = sight.imageRange;
    const float32* barrierRange = sight.barrierRange;
    const FSegment &a0 = sight.a0, &a1 = sight.a1, &c0 = sight.c0, &c1 = sight.c1, &d0 = sight.d0,
                   &d1 = sight.d1;
    FAttenuatorAllSet attenuators(database_);
    GASSegIter it(&attenuators);
    Walk walk(database_);
    // Per vertex: seen from the receiver onto the reflector (A), from the
    // image receiver onto the road (C) and onto the reflector (D).
    FLineRelation sA, eA, sC, eC, sD, eD;
    for (it.First(); it.Status() == PtOK; it.Next()) {
        FPolylineObject* object = it.GetObject();
        FPoint* a = it.GetFirstPoint();
        FPoint* b = it.GetSecondPoint();
        if (it.Flag()) {
            RelateVertexToSegmentInRange(sA, *a, *rp, *reflector, barrierRange);
            RelateVertexToSegmentInRange(sC, *a, *ir, *road, imageRange);
            RelateVertexToSegmentInRange(sD, *a, *ir, *reflector, barrierRange);
        } else {
            sA = eA;
            sC = eC;
            sD = eD;
        }
        RelateVertexToSegmentInRange(eA, *b, *rp, *reflector, barrierRange);
        RelateVertexToSegmentInRange(eC, *b, *ir, *road, imageRange);
        RelateVertexToSegmentInRange(eD, *b, *ir, *reflector, barrierRange);

        if (!walk.MoveToObstacle(object, a, b, reflector->GetStart(), *image)) continue;
        const FSegment& obstacle = walk.scratch;
        const bool zone = (object->GetTraits() & kTraitZone) != 0;
        bool crossingAdded = false;

        // The reflector crossing, at the fraction along the image where the
        // receiver sees it: a leg for the obstacle and one for the reflector.
        auto addReflectorCrossing = [&](float32 f, float32 g) -> int16 {
            PtHolder<FPoint> x(NewPointOn(obstacle, g));
            FLineRelation xr;
            RelateVertexToSegmentInRange(xr, *x, *rp, *image, imageRange);
            int16 s = walk.KeepAsLeg(legs_, xr.segmentFraction, xr.lineFraction, g);
            if (s == PtOK)
                s = AddLeg(database_, &legs_, reflector, xr.segmentFraction, xr.lineFraction, f);
            crossingAdded = true;
            return s;
        };
        // Vertex breaks of a code with the relations of the two vertices.
        auto addBreaks = [&](uint16 code, const FLineRelation& s, const FLineRelation& e) -> int16 {
            int16 r = PtOK;
            if ((code & kCodeZoneEdge) && zone) {
                const float32 t =
                    (s.flags & kRelCoincident) ? e.segmentFraction : s.segmentFraction;
                if ((r = AddLeg(database_, &legs_, nullptr, t, 0, 0)) != PtOK) return r;
            }
            if (!(code & kCodeVertexBreaks)) return PtOK;
            FSegment* kept = walk.Keep(r);
            if (r != PtOK) return r;
            if (code & kCodeStartVertex)
                r = AddLeg(database_, &legs_, kept, s.segmentFraction, s.lineFraction, 0);
            if (r == PtOK && (code & kCodeEndVertex))
                r = AddLeg(database_, &legs_, kept, e.segmentFraction, e.lineFraction, 1);
            if (r == PtOK && (code & kCodeStartOnRoad))
                r = AddLeg(database_, &legs_, kept, s.segmentFraction, 0, 0);
            if (r == PtOK && (code & kCodeEndOnRoad))
                r = AddLeg(database_, &legs_, kept, e.segmentFraction, 0, 1);
            return r;
        };

        // Receiver side: between the receiver and the reflector.
        uint16 codeA = Combine(sA, eA);
        ApplySightTest(codeA, a0, a1, obstacle);
        int16 st2 = PtOK;
        if (codeA & kCodeInView)
            if ((st2 = walk.KeepIn(nearSegments_)) != PtOK) return Fail(st2, __LINE__);
        if (((codeA & kCodeZoneEdge) && zone) || (codeA & kCodeVertexBreaks)) {
            FLineRelation sI, eI;
            RelateVertexToSegmentInRange(sI, *a, *rp, *image, imageRange);
            RelateVertexToSegmentInRange(eI, *b, *rp, *image, imageRange);
            if ((st2 = addBreaks(codeA, sI, eI)) != PtOK) return Fail(st2, __LINE__);
        }
        float32 f = 0, g = 0;
        if ((codeA & kCodeCrossesRoad) && SegmentsCrossAt(*reflector, obstacle, f, g))
            if ((st2 = addReflectorCrossing(f, g)) != PtOK) return Fail(st2, __LINE__);

        // Road side: between the reflector and the mirrored road.
        if (SameObject(a, road->GetStart())) continue;
        const uint16 codeD = Combine(sD, eD);
        uint16 codeC = Combine(sC, eC);
        MergeRelationCodes(codeC, codeD);
        if ((codeD & kCodeCrossesRoad) && !crossingAdded &&
            SegmentsCrossAt(*reflector, obstacle, f, g))
            if ((st2 = addReflectorCrossing(f, g)) != PtOK) return Fail(st2, __LINE__);
        if ((codeC & kCodeCrossesRoad) && SegmentsCrossAt(*road, obstacle, f, g))
            if ((st2 = walk.KeepAsLeg(legs_, f, 0, g)) != PtOK) return Fail(st2, __LINE__);
        // In view from the road only if it also lies beyond the reflector as
        // the image receiver sees it.
        if ((codeC & kCodeSightTest) && PassesSightTest(c0, c1, obstacle)) {
            float32 fd = 0;
            if (!SegmentsCross(d0, obstacle, fd) || !SegmentsCross(d1, obstacle, fd)) {
                codeC |= kCodeInView;
                codeC &= static_cast<uint16>(~kCodeSightTest);
            }
        }
        if (codeC & kCodeInView)
            if ((st2 = walk.KeepIn(farSegments_)) != PtOK) return Fail(st2, __LINE__);
        if ((st2 = addBreaks(codeC, sC, eC)) != PtOK) return Fail(st2, __LINE__);
    }
    if (it.Status() != kEndOfSet) return Fail(it.Status(), __LINE__);
    return PtOK;
}

int16 CalcLegs::BuildImageLegs(FReceiver* receiver, FSegment* image) {
    // A null answer has been shown already (a reference that would not load).
    reflector_ = GetReflectingBarrierSegment(image);
    if (!reflector_) return status_ = kCalcBreakStatus;
    FSegment* reflector = reflector_;
    PtHolder<FPoint> rp(new FPoint);
    if (int16 st = CopyFirstPoint(receiver, *rp); st != PtOK) return Fail(st, __LINE__);

    float32 imageRange[2] = {0, 1};
    float32 barrierRange[2] = {0, 1};
    if (!VisibleImagePortion(*rp, *reflector, *image, barrierRange, imageRange)) return kEndOfSet;

    if (const int16 st = AddImageBoundingLegs(*rp, *image, imageRange); st != PtOK) return st;

    PtHolder<FSegment> road(GetMirroredRoadSegment(image));
    if (!road) return status_ = kCalcBreakStatus;  // shown where it failed
    PtHolder<FPoint> b0(NewPointOn(*reflector, barrierRange[0]));
    PtHolder<FPoint> b1(NewPointOn(*reflector, barrierRange[1]));
    PtHolder<FPoint> r0(NewPointOn(*road, imageRange[0]));
    PtHolder<FPoint> r1(NewPointOn(*road, imageRange[1]));
    PtHolder<FPoint> ir(NewPointAt(*rp));
    MirrorPointInSegment(*ir, *rp, *reflector);
    const FSegment a0(b0.get(), rp.get()), a1(b1.get(), rp.get());
    const FSegment c0(r0.get(), ir.get()), c1(r1.get(), ir.get());
    const FSegment d0(b0.get(), ir.get()), d1(b1.get(), ir.get());

    const ImageSight sight{*rp, *ir, *reflector, *image, *road, imageRange, barrierRange,
                           a0,  a1,  c0,         c1,     d0,    d1};
    if (const int16 st = AddImageObstacleLegs(sight); st != PtOK) return st;
    return OrderLegs();
}

int16 CalcLegs::OrderLegs() {
    if (const int16 st = SortList(legs_, [](const FLeg& leg) { return leg.roadFraction_; });
        st != PtOK)
        return Fail(st, __LINE__);
    // Only the crossing tolerance puts a leg before the road's start; the
    // leg at 0 bounds the first wedge.
    while (legs_.GetNum() > 0) {
        FLeg* leg = nullptr;
        if (const int16 st = legs_.Get(leg, 0, PtSTART); st != PtOK) return Fail(st, __LINE__);
        const bool before = leg->roadFraction_ < 0;
        const int16 st = before ? leg->Delete() : int16{PtOK};
        legs_.Unget(leg);
        if (st != PtOK) return Fail(st, __LINE__);
        if (!before) break;
        legs_.RemoveAt(0);
    }
    legs_.Seek(-1, PtSTART);
    return PtOK;
}

int16 CalcLegs::LoadNextBlock(long from) {
    for (long pos = from + 1;; ++pos) {
        FLeg* leg = nullptr;
        if (const int16 st = legs_.Get(leg, pos, PtSTART); st != PtOK) return st;
        if (leg->roadFraction_ != current_->roadFraction_) {
            next_ = leg;
            nextPos_ = pos;
            return PtOK;
        }
        legs_.Unget(leg);
    }
}

int16 CalcLegs::First() {
    ReleaseCurrent();
    legIndex_ = 1;
    if (buildFailure_ != PtOK) return status_ = buildFailure_;
    if ((status_ = legs_.Get(current_, 0, PtSTART)) != PtOK) return status_;
    currentPos_ = 0;
    return status_ = LoadNextBlock(currentPos_);
}

int16 CalcLegs::Next() {
    if (current_) current_->Release();
    current_ = next_;
    currentPos_ = nextPos_;
    next_ = nullptr;
    nextPos_ = -1;
    if (!current_) return status_ = status_ == PtOK ? kEndOfSet : status_;
    status_ = LoadNextBlock(currentPos_);
    if (status_ == PtOK) {
        ++legIndex_;
    } else {
        current_->Release();
        current_ = nullptr;
        currentPos_ = -1;
    }
    return status_;
}

long CalcLegs::PositionOf(FLeg* leg) {
    if (leg && leg == current_) return currentPos_;
    if (leg && leg == next_) return nextPos_;
    return -1;
}

FLeg* CalcLegs::FindInBlock(FLeg* leg, FSegment* segment, float32 rayFraction, int side) {
    if (!leg || !segment) return nullptr;
    FLegBlockIter block(&legs_, leg, PositionOf(leg));
    for (; block.GetStatus() == PtOK; block.Next()) {
        FLeg* found = block.GetLeg();
        if (!SameObject(found->GetSegment(), segment)) continue;
        if (side > 0 && found->rayFraction_ < rayFraction) continue;
        if (side < 0 && found->rayFraction_ > rayFraction) continue;
        found->Hold();
        return found;
    }
    if (block.GetStatus() != kEndOfSet) ReportDBError(owner_, block.GetStatus(), kModule, __LINE__);
    return nullptr;
}

FLeg* CalcLegs::FindLegAtBreak(FLeg* leg, FSegment* segment) {
    return FindInBlock(leg, segment, 0, 0);
}

FLeg* CalcLegs::FindLegAtBreakOnSide(FLeg* leg, FSegment* segment, float32 rayFraction,
                                     int16 atOrBeyond) {
    return FindInBlock(leg, segment, rayFraction, atOrBeyond != 0 ? 1 : -1);
}

}  // namespace vek
