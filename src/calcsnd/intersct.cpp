/*
 * Finds where the rays of one wedge, between two neighbouring breaks of a leg list, cross the
 * road, obstacles, reflector and zone edges, and keeps one package of sorted crossings for each
 * ray. Build makes the packages in order across the wedge, with sub-rays between when it is wide,
 * and First and Next then step through neighbouring pairs. The fraction, angle and barrier-marking
 * methods work on the loaded pair. Errors go through Fail or Break into status_, and a failed
 * build is remembered so that First cannot present its partial list.
 */
#include "calcsnd/intersct.h"

#include <cmath>
#include <limits>

#include "calcsnd/calcdebg.h"
#include "calcsnd/energy.h"
#include "calcsnd/listutil.h"
#include "calcsnd/planegeo.h"
#include "calcsnd/zonepoly.h"
#include "kxcad/kxutil.h"
#include "nobject/frun.h"
#include "nobject/setiter.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {
constexpr const char* kModule = "INTERSCT";
}

FIntersect::FIntersect(FSegment* segment, float32 rayFraction, float32 segmentFraction)
    : rayFraction_(rayFraction), segmentFraction_(segmentFraction), segment_(segment) {}

// A segment stored for one crossing alone, such as a zone edge from AddZoneExits, would otherwise
// stay in the database. A segment that something else still holds has a count above 2 and is left.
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

// Deletes the stored crossings along with the package, since the list's references alone would
// leave their records behind.
FIntersectPackage::~FIntersectPackage() {
    for (long i = 0; i < intersects.GetNum(); ++i) {
        FIntersect* intersect = nullptr;
        int16 st = intersects.Get(intersect, i, PtSTART);
        if (st == PtErrNotFound) continue;  // deleted already
        if (st == PtOK && intersect->IsStored() && intersect->GetBase()) st = intersect->Delete();
        // Gives back the hold from Get, after Delete and also when Delete failed; the list's own
        // references go with Clear below.
        if (intersect) intersect->Release();
        if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    }
    intersects.Clear();
}

// Reads by absolute position, so the walk does not depend on the list's current entry. The result
// is null unless the status is PtOK, and a loaded crossing goes back through ReleaseIntersection.
int16 FIntersectPackage::LoadForWalk(HIntersectView*& intersection) {
    intersection = nullptr;
    FIntersect* x = nullptr;
    const int16 st = intersects.Get(x, walkPos_, PtSTART);
    if (st == PtOK) intersection = x;
    return st;
}

int16 FIntersectPackage::GetFirstIntersection(HIntersectView*& intersection) {
    walkPos_ = 0;
    return LoadForWalk(intersection);
}

// The position belongs to the package, so two walks over the same package at once would disturb
// each other.
int16 FIntersectPackage::GetNextIntersection(HIntersectView*& intersection) {
    ++walkPos_;
    return LoadForWalk(intersection);
}

void FIntersectPackage::ReleaseIntersection(HIntersectView* intersection) {
    if (intersection) static_cast<FIntersect*>(intersection)->Release();
}

// Recognizes the receiver by the owner type of a crossing's segment. The point comes without an
// extra hold, and the result is null when no such crossing is in the list.
FPoint* FIntersectPackage::GetReceiverPoint() const {
    for (const PtRefBase& ref : const_cast<FIntersectIndirectLSet&>(intersects).Items()) {
        const auto* x = dynamic_cast<const FIntersect*>(ref.Peek());
        const FSegment* segment = x ? x->GetSegment() : nullptr;
        if (segment && segment->GetOwnerType() == kTypeReceiver) return segment->GetStart();
    }
    return nullptr;
}

int16 FIntersectPackage::IsReceiverInside(const FObject* zone) const {
    if (!zone) return 0;
    // These are the receiver's zones as the leg list gave them to AddPackage, so no outline test
    // is needed for them.
    if (SameObject(zone, groundZone_.Get()) || SameObject(zone, treeZone_.Get())) return 1;
    // The outline walk moves the zone's point walk only, never its contents.
    auto* outline = dynamic_cast<FPolylineObject*>(const_cast<FObject*>(zone));
    FPoint* receiver = GetReceiverPoint();
    // Without an outline or a receiver point there is nothing to test, and the answer is the same
    // 0 as for outside.
    if (!outline || !receiver) return 0;
    const FZonePolygon polygon(outline);
    return polygon.Contains(receiver) ? 1 : 0;
}

// The road segment and the walk position are not archived. RoadFraction needs the road segment,
// which AddPackage sets.
void FIntersectPackage::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("intersects", intersects);
    ar.Field("rayLength", rayLength_);
    ar.Field("reflector", reflector_);
    ar.Field("groundZone", groundZone_);
    ar.Field("treeZone", treeZone_);
}

// --- the package list ------------------------------------------------------------------

namespace {

constexpr uint32 kBarrierTwice = 26031;
constexpr uint32 kBarrierThrice = 26032;
constexpr uint32 kReflectorMissedLeft = 26033;
constexpr uint32 kReflectorMissedRight = 26034;
constexpr uint32 kSubdivisionMissed = 26035;
constexpr uint32 kNullSegment = 26036;

// A full turn in subdivision steps: a wedge is never wider than half of it.
constexpr int kMaxSubRays = 36;

// The new point's first hold passes to the caller, who should put it straight into a PtHolder.
FPoint* NewPointOn(const FSegment& segment, double fraction) {
    auto* point = new FPoint;
    PointAtFraction(*point, segment, fraction);
    return point;
}

// Both fractions of the two lines' meeting, whether or not it lies within the
// segments; false for parallel lines, which have none.
bool LineFractions(const FSegment& s, const FSegment& other, float32& t, float32& u) {
    // The return value of SegmentsCrossAt cannot tell parallel lines from lines that meet outside
    // the segments, so NaN serves as a mark: if it is still there, no fraction was computed. A
    // meeting at t = 1.3 is accepted.
    t = u = std::numeric_limits<float32>::quiet_NaN();
    SegmentsCrossAt(s, other, t, u);
    return !std::isnan(t) && !std::isnan(u);
}

// The same stretch of the same object (two segment records may stand for it).
bool SameStretch(const FSegment* a, const FSegment* b) {
    if (!a || !b) return false;
    if (SameObject(a, b)) return true;
    // Owner and start point together name the stretch, so two records made separately for one
    // barrier stretch still match.
    return SameObject(a->GetOwner(), b->GetOwner()) && SameObject(a->GetStart(), b->GetStart());
}

}  // namespace

// Both a step size and a number of steps are needed: an increment of 2 with no steps up or down
// leaves just one height, as does an increment of 0 with any number of steps.
bool IsPerturbable(const FBarrierPoint* point) {
    return point && point->increment_.Value() != 0 &&
           (point->stepsUp_ > 0 || point->stepsDown_ > 0);
}

// The points and rays of one wedge: c the current (first) ray, n the next.
// R rays run from the road (or image) point to the receiver; for a reflected
// wedge F rays run from the mirrored road point to the image receiver.
struct CalcIntersects::Wedge {
    // The plain pointers are borrowed from the caller and the leg list and must outlive the build;
    // what the wedge itself makes or receives with a hold sits in a PtHolder.
    FReceiver* receiver = nullptr;
    FSegment* segment = nullptr;  // road or image segment
    CalcLegs* legs = nullptr;
    FLeg* currentBreak = nullptr;
    FLeg* nextBreak = nullptr;
    float32 tc = 0, tn = 0;
    PtHolder<FPoint> rp{new FPoint};
    PtHolder<FPoint> pc{new FPoint}, pn{new FPoint};
    // The rays are built on the points above, not on copies of them: SubRays moves pc and qc and
    // relies on rc and fc following.
    FSegment rc, rn;
    // Reflected wedges only.
    FSegment* reflector = nullptr;
    PtHolder<FSegment> road;  // the mirrored road segment
    PtHolder<FPoint> ir{new FPoint};
    PtHolder<FPoint> qc{new FPoint}, qn{new FPoint};
    FSegment fc, fn;
    // The crossings of the first and the last ray. Both get the same segments, because an obstacle
    // goes in only when both rays cross it.
    FIntersectIndirectLSet sc, sn;
};

// The cosine is kept so that NeedsSubdivision can compare cosines without an arc cosine; the
// radians are the step SubRays turns by.
CalcIntersects::CalcIntersects(PtBase* database, FResourceString* messages, TWindow* owner)
    : database_(database),
      owner_(owner),
      messages_(messages),
      subdivisionCos_(static_cast<float32>(std::cos(KX_RADIAN(kSubdivisionAngle)))),
      subdivisionRadians_(static_cast<float32>(KX_RADIAN(kSubdivisionAngle))) {}

CalcIntersects::CalcIntersects(FRun* run, FResourceString* messages, TWindow* owner)
    : CalcIntersects(run ? run->GetDatabase() : nullptr, messages, owner) {}

CalcIntersects::~CalcIntersects() { Clear(); }

// Both pointers carry a hold from packages_.Get. Nulling them makes a second call harmless.
void CalcIntersects::ReleasePair() {
    if (current_) current_->Release();
    if (next_) next_->Release();
    current_ = next_ = nullptr;
    nextPos_ = -1;
}

// Does not touch buildFailure_; Build resets that itself right after calling this.
int16 CalcIntersects::Clear() {
    perturbableCount_ = 0;
    ReleasePair();
    packages_.Clear();
    packageIndex_ = 1;
    return status_ = PtOK;
}

// Returns the status it was given, so a caller can report, record and leave in one statement.
int16 CalcIntersects::Fail(int16 status, int line) {
    ReportDBError(owner_, status, kModule, line);
    return status_ = status;
}

// With stops set, the build ends whatever the user answers; otherwise it ends on Cancel alone, and
// PtOK tells the caller to skip the odd item and go on. The fallback text appears when there are
// no messages or the loaded one is empty.
int16 CalcIntersects::Break(uint32 textId, const char* fallback, int line, bool stops) {
    const char* text = messages_ ? messages_->Load(textId) : "";
    const int answer = CalcBreak(owner_, *text ? text : fallback, kModule, line);
    if (stops || answer == IDCANCEL) return status_ = kCalcBreakStatus;
    return PtOK;
}

void CalcIntersects::Build(FReceiver* receiver, FSegment* segment, CalcLegs* legs) {
    Clear();
    buildFailure_ = PtOK;
    // A null argument gives kTypeNone, which makes the next condition true before legs is
    // dereferenced.
    const int16 type = segment && receiver && legs ? segment->GetOwnerType() : kTypeNone;
    if ((type != kTypeRoadway && type != kTypeImageRoadway) || !legs->GetCurrent() ||
        !legs->GetNext()) {
        // Nothing to build is not a failure: buildFailure_ stays PtOK and no message appears.
        status_ = kEndOfSet;
        return;
    }
    Wedge w;
    w.receiver = receiver;
    w.segment = segment;
    w.legs = legs;
    w.currentBreak = legs->GetCurrent();
    w.nextBreak = legs->GetNext();
    w.tc = w.currentBreak->roadFraction_;
    w.tn = w.nextBreak->roadFraction_;
    // Works on a copy of the receiver's first point.
    int16 st = CopyFirstPoint(receiver, *w.rp);
    if (st != PtOK)
        Fail(st, __LINE__);
    else
        st = type == kTypeRoadway ? BuildDirect(w) : BuildReflected(w);
    if (st != PtOK) {
        // Packages added before the error remain in the list, so the failure is stored apart from
        // status_, which later calls overwrite.
        status_ = buildFailure_ = st;
        return;
    }
    First();
}

int16 CalcIntersects::BuildDirect(Wedge& w) {
    PointAtFraction(*w.pc, *w.segment, w.tc);
    PointAtFraction(*w.pn, *w.segment, w.tn);
    w.rc.SetEnds(w.pc.get(), w.rp.get());
    w.rn.SetEnds(w.pn.get(), w.rp.get());

    // A ray's crossing with X: where a break of the leg list puts it (a
    // vertex on the ray is found once, at the same place for both wedges of
    // the ray), else where the lines cross.
    auto crossing = [&](FLeg* at, FSegment* x, const FSegment& ray, float32& u, float32& s) {
        // Asking the leg list first matters at a vertex: computed anew for each of two
        // neighbouring wedges, the crossing could fall just inside the segment for one and just
        // outside for the other.
        if (PtHolder<FLeg> leg(w.legs->FindLegAtBreak(at, x)); leg) {
            u = leg->rayFraction_;
            s = leg->segmentFraction_;
            return true;
        }
        return SegmentsCrossAt(ray, *x, u, s);
    };
    FSegmentIndirectLSet& near = w.legs->NearSegments();
    for (long i = 0; i < near.GetNum(); ++i) {
        FSegment* loaded = nullptr;
        if (const int16 st = near.Get(loaded, i, PtSTART); st != PtOK) return Fail(st, __LINE__);
        PtHolder<FSegment> x(loaded);
        float32 uc = 0, sc = 0, un = 0, sn = 0;
        // An obstacle that one of the two rays misses is left out of both lists.
        if (!crossing(w.currentBreak, x.get(), w.rc, uc, sc)) continue;
        if (!crossing(w.nextBreak, x.get(), w.rn, un, sn)) continue;
        int16 st = AddIntersect(database_, &w.sn, x.get(), un, sn, &w.rn);
        if (st == PtOK) st = AddIntersect(database_, &w.sc, x.get(), uc, sc, &w.rc);
        if (st != PtOK) return Fail(st, __LINE__);
    }
    // First and Next pair packages by position, so they must go in from the first ray over the
    // sub-rays to the last. This call also has to precede SubRays, which moves the first ray's
    // road point.
    if (const int16 st = AddPackage(w, w.sc, w.tc, w.rc, w.rc, false); st != PtOK) return st;
    if (NeedsSubdivision(*w.rp, *w.segment, w.tc, w.tn))
        if (const int16 st = SubRays(w, false); st != PtOK) return st;
    return AddPackage(w, w.sn, w.tn, w.rn, w.rn, false);
}

int16 CalcIntersects::BuildReflected(Wedge& w) {
    w.reflector = w.legs->GetReflector();
    w.road.reset(GetMirroredRoadSegment(w.segment));
    // A missing road has been shown where it would not load.
    if (!w.reflector || !w.road) return status_ = kCalcBreakStatus;
    PointAtFraction(*w.pc, *w.segment, w.tc);
    PointAtFraction(*w.pn, *w.segment, w.tn);
    PointAtFraction(*w.qc, *w.road, w.tc);
    PointAtFraction(*w.qn, *w.road, w.tn);
    // Each side of the reflector is measured on a ray that is in its true place there: R towards
    // the receiver, F towards the road. With the reflector on y = 0, the receiver at y = 10 and
    // the image road at y = -5, R crosses at 5 / 15 = 1/3; F runs from 5 to -10 and crosses at 1/3
    // too.
    MirrorPointInSegment(*w.ir, *w.rp, *w.reflector);
    w.rc.SetEnds(w.pc.get(), w.rp.get());
    w.rn.SetEnds(w.pn.get(), w.rp.get());
    w.fc.SetEnds(w.qc.get(), w.ir.get());
    w.fn.SetEnds(w.qn.get(), w.ir.get());

    // The reflector's crossing; by symmetry at the same fraction on R and F.
    auto reflectorCrossing = [&](FLeg* at, const FSegment& ray, float32& u, float32& s) {
        if (PtHolder<FLeg> leg(w.legs->FindLegAtBreak(at, w.reflector)); leg) {
            u = leg->rayFraction_;
            s = leg->segmentFraction_;
            return true;
        }
        return SegmentsCrossAt(ray, *w.reflector, u, s);
    };
    float32 uc = 0, sc = 0, un = 0, sn = 0;
    // The reflector's fraction divides the two sides for all later tests, so a ray that misses it
    // stops the build.
    if (!reflectorCrossing(w.currentBreak, w.rc, uc, sc))
        return Break(kReflectorMissedLeft, "Reflector missed left leg", __LINE__, true);
    if (!reflectorCrossing(w.nextBreak, w.rn, un, sn))
        return Break(kReflectorMissedRight, "Reflector missed right leg", __LINE__, true);
    // The reflector goes into both lists as a crossing of its own; SubRays uses that entry to know
    // where the sides change.
    int16 st = AddIntersect(database_, &w.sn, w.reflector, un, sn, &w.rn);
    if (st == PtOK) st = AddIntersect(database_, &w.sc, w.reflector, uc, sc, &w.rc);
    if (st != PtOK) return Fail(st, __LINE__);

    // A side's crossing with X counts only on that side of the reflector:
    // beyond it towards the receiver, or before it towards the road.
    auto crossing = [&](FLeg* at, FSegment* x, const FSegment& ray, float32 ur, bool beyond,
                        float32& u, float32& s) {
        if (PtHolder<FLeg> leg(w.legs->FindLegAtBreakOnSide(at, x, ur, beyond ? 1 : 0)); leg) {
            u = leg->rayFraction_;
            s = leg->segmentFraction_;
            return true;
        }
        // With the reflector at 0.4, a crossing at 0.7 counts on R, where it lies towards the
        // receiver, but not on F, where it lies behind the reflector.
        return SegmentsCrossAt(ray, *x, u, s) && (beyond ? u >= ur : u <= ur);
    };
    auto side = [&](FSegmentIndirectLSet& list, FSegment& rayC, FSegment& rayN,
                    bool beyond) -> int16 {
        for (long i = 0; i < list.GetNum(); ++i) {
            FSegment* loaded = nullptr;
            if (const int16 s = list.Get(loaded, i, PtSTART); s != PtOK) return Fail(s, __LINE__);
            PtHolder<FSegment> x(loaded);
            float32 xuc = 0, xsc = 0, xun = 0, xsn = 0;
            if (!crossing(w.currentBreak, x.get(), rayC, uc, beyond, xuc, xsc)) continue;
            if (!crossing(w.nextBreak, x.get(), rayN, un, beyond, xun, xsn)) continue;
            int16 s = AddIntersect(database_, &w.sn, x.get(), xun, xsn, &rayN);
            if (s == PtOK) s = AddIntersect(database_, &w.sc, x.get(), xuc, xsc, &rayC);
            if (s != PtOK) return Fail(s, __LINE__);
        }
        return PtOK;
    };
    // Near segments are tested on R and far ones on F; swapping the rays would place obstacles at
    // mirrored positions.
    if ((st = side(w.legs->NearSegments(), w.rc, w.rn, true)) != PtOK) return st;
    if ((st = side(w.legs->FarSegments(), w.fc, w.fn, false)) != PtOK) return st;

    if ((st = AddPackage(w, w.sc, w.tc, w.rc, w.fc, true)) != PtOK) return st;
    if (NeedsSubdivision(*w.rp, *w.segment, w.tc, w.tn)) {
        // SubRays tells the sides apart by the order of this list. The package made above has its
        // own list, sorted separately, so this sort does not affect it.
        if ((st = SortIntersects(w.sc)) != PtOK) return Fail(st, __LINE__);
        if ((st = SubRays(w, true)) != PtOK) return st;
    }
    return AddPackage(w, w.sn, w.tn, w.rn, w.fn, true);
}

// Sub-rays step from the wedge's first ray by the subdivision angle until
// the next break, each re-crossing the obstacles the first ray crosses.
int16 CalcIntersects::SubRays(Wedge& w, bool reflected) {
    float32 theta = subdivisionRadians_;
    // A point of its own is turned, not pc: it keeps its distance from the receiver and so need
    // not lie on the road, while pc must.
    PtHolder<FPoint> x0(NewPointOn(*w.segment, w.tc));
    const FSegment d(x0.get(), w.rp.get());
    // The road's far end shows which way the wedge opens, and the sign of theta is chosen to turn
    // towards it.
    const int16 side = SideOfSegment(d, *w.segment->GetEnd());
    if (side == 2) return PtOK;  // the receiver on the road's line: no angle to step through
    if (side == 1) theta = -theta;
    for (int step = 0; step < kMaxSubRays; ++step) {
        RotatePointAbout(*x0, *w.rp, theta);
        float32 u = 0, t = 0;
        if (!LineFractions(d, *w.segment, u, t)) break;
        // The sub-ray must meet the road strictly between the two breaks, and before the receiver
        // (u below 1), not on the line's extension behind it. A negative u is fine: the road is
        // then farther away than the turned point. With a step of 10 degrees, a wedge of 25
        // degrees gets sub-rays at 10 and 20.
        if (!(w.tc < t && t < w.tn && u < 1)) break;
        // Moving this point turns rc into the sub-ray, and moving qc below does the same for fc.
        PointAtFraction(*w.pc, *w.segment, t);
        FIntersectIndirectLSet crossings;
        float32 ur = 0, sr = 0;
        if (reflected) {
            PointAtFraction(*w.qc, *w.road, t);
            if (!SegmentsCrossAt(w.rc, *w.reflector, ur, sr))
                return Break(kReflectorMissedLeft, "Reflector missed left leg", __LINE__, true);
            if (const int16 st = AddIntersect(database_, &crossings, w.reflector, ur, sr, &w.rc);
                st != PtOK)
                return Fail(st, __LINE__);
        }
        // A reflected Sc is in ascending ray fraction: the road side comes
        // before the reflector's own entry, the receiver side after it.
        bool receiverSide = !reflected;
        for (long i = 0; i < w.sc.GetNum(); ++i) {
            FIntersect* loaded = nullptr;
            if (const int16 st = w.sc.Get(loaded, i, PtSTART); st != PtOK)
                return Fail(st, __LINE__);
            PtHolder<FIntersect> x(loaded);
            FSegment* segment = x->GetSegment();
            // The user may go on without this crossing; Cancel ends the build.
            if (!segment) {
                if (const int16 st = Break(kNullSegment, "FIntersect with null FSegment pointer",
                                           __LINE__, false);
                    st != PtOK)
                    return st;
                continue;
            }
            if (reflected && SameObject(segment, w.reflector)) {
                // The reflector was added to the sub-ray above, so its entry here just marks the
                // change from F to R.
                receiverSide = true;
                continue;
            }
            FSegment& ray = receiverSide ? w.rc : w.fc;
            float32 ux = 0, sx = 0;
            if (!SegmentsCrossAt(ray, *segment, ux, sx)) {
                if (const int16 st =
                        Break(kSubdivisionMissed, "Subdivision missed a segment", __LINE__, false);
                    st != PtOK)
                    return st;
                continue;
            }
            // The sub-ray meets the segment on the wrong side of the reflector, so the crossing is
            // dropped without a message.
            if (reflected && (receiverSide ? ux < ur : ux > ur)) continue;
            if (const int16 st = AddIntersect(database_, &crossings, segment, ux, sx, &ray);
                st != PtOK)
                return Fail(st, __LINE__);
        }
        // The sub-ray starts on the road, so along comes out near 0; t, the fraction along the
        // road, is what the package needs.
        float32 along = 0;
        LineFractions(w.rc, *w.segment, along, t);
        if (const int16 st = AddPackage(w, crossings, t, w.rc, reflected ? w.fc : w.rc, reflected);
            st != PtOK)
            return st;
    }
    return PtOK;
}

int16 CalcIntersects::AddPackage(Wedge& w, FIntersectIndirectLSet& crossings, float32 t,
                                 FSegment& receiverRay, FSegment& roadRay, bool reflected) {
    // The package stays alive through the run list; this holder gives back the creating hold on
    // each way out.
    PtHolder<FIntersectPackage> package(new FIntersectPackage);
    package->roadSegment_ = w.segment;
    if (reflected) package->SetReflector(w.reflector);
    FGroundZone* ground = w.legs->GetReceiverGroundZone();
    FTreeZone* tree = w.legs->GetReceiverTreeZone();
    package->SetGroundZone(ground);
    package->SetTreeZone(tree);
    package->rayLength_ =
        static_cast<float32>(PointDistanceXY(*roadRay.GetStart(), *roadRay.GetEnd()));
    // References are copied, not crossings. Each source list feeds a single package, so no
    // crossing is deleted by two package destructors.
    for (const PtRefBase& ref : crossings.Items()) package->intersects.Items().push_back(ref);
    FIntersectIndirectLSet& intersects = package->intersects;
    // The road enters at ray fraction 0 with its own fraction t, and RoadFraction later reads t
    // from this entry.
    int16 st = AddIntersect(database_, &intersects, w.segment, 0, t, &roadRay);
    if (st == PtOK) st = AddZoneStartIntersect(database_, &intersects, w.receiver);
    if (st != PtOK) return Fail(st, __LINE__);
    if (ground && (st = AddZoneExits(ground, intersects, receiverRay, roadRay)) != PtOK) return st;
    if (tree && (st = AddZoneExits(tree, intersects, receiverRay, roadRay)) != PtOK) return st;
    // Road, receiver and zone exits were appended out of order, so the sort has to follow the last
    // addition.
    if ((st = SortIntersects(intersects)) != PtOK) return Fail(st, __LINE__);
    if ((st = AddToRunList(database_, &packages_, package.get())) != PtOK)
        return Fail(st, __LINE__);
    return PtOK;
}

// Extends the ray's line beyond both ends and records where it leaves the zone there, as crossings
// with fractions above 1 or below 0.
int16 CalcIntersects::AddZoneExits(FPolylineObject* zone, FIntersectIndirectLSet& intersects,
                                   FSegment& receiverRay, FSegment& roadRay) {
    struct Exit {
        PtHolder<FSegment> edge;
        float32 ray = 0, along = 0;
    } behindReceiver, behindRoad;
    GSSSegIter edges(zone);
    for (edges.First(); edges.Status() == PtOK; edges.Next()) {
        // A temporary for testing; an edge that is kept is copied, so just the final choice gets
        // stored.
        const FSegment edge(zone, edges.GetFirstPoint(), edges.GetSecondPoint());
        float32 c = 0, d = 0, a = 0, b = 0;
        auto keep = [&](Exit& exit, float32 ray, float32 along) {
            exit.edge.reset(new FSegment(edge));
            exit.ray = ray;
            exit.along = along;
        };
        // The nearest edge behind the receiver wins: of 1.2 and 1.7 the first stays. The limits on
        // d demand a meeting on the edge itself, while the ray is taken as an endless line.
        if (LineFractions(receiverRay, edge, c, d) && c > 1 && d >= 0 && d <= 1 &&
            (!behindReceiver.edge || c < behindReceiver.ray))
            keep(behindReceiver, c, d);
        if (LineFractions(roadRay, edge, a, b) && a < 0 && b >= 0 && b <= 1 &&
            (!behindRoad.edge || a < behindRoad.ray))
            keep(behindRoad, a, b);
    }
    if (edges.Status() != kEndOfSet) return Fail(edges.Status(), __LINE__);
    auto add = [&](Exit& exit, FSegment& ray) -> int16 {
        // A line that leaves through no edge on this side adds nothing and is no error.
        if (!exit.edge) return PtOK;
        // The edge is put into the database before a crossing refers to it; the crossing's
        // destructor deletes it again.
        int16 st = exit.edge->Assign(database_);
        if (st == PtOK) st = exit.edge->Store(0);
        if (st == PtOK)
            st = AddIntersect(database_, &intersects, exit.edge.get(), exit.ray, exit.along, &ray);
        return st;
    };
    int16 st = add(behindRoad, roadRay);
    if (st == PtOK) st = add(behindReceiver, receiverRay);
    if (st != PtOK) return Fail(st, __LINE__);
    return PtOK;
}

int16 CalcIntersects::First() {
    ReleasePair();
    packageIndex_ = 1;
    // Checked before loading, so packages from an unfinished build are not handed out.
    if (buildFailure_ != PtOK) return status_ = buildFailure_;
    if ((status_ = packages_.Get(current_, 0, PtSTART)) != PtOK) return status_;
    // A wedge needs two packages. If the second fails to load, the first stays in current_ until
    // the next ReleasePair.
    if ((status_ = packages_.Get(next_, 1, PtSTART)) != PtOK) return status_;
    nextPos_ = 1;
    return status_;
}

int16 CalcIntersects::Next() {
    // Once the walk has ended, further calls repeat the end or the earlier error instead of
    // starting again.
    if (!next_) return status_ = status_ == PtOK ? kEndOfSet : status_;
    if (current_) current_->Release();
    // The hold moves along with the pointer, so next_ must be nulled before loading, or a failed
    // load could leave one hold behind two pointers. Of packages 0, 1 and 2 the walk gives the
    // pairs 0-1 and 1-2, then the end with 2 as current and no next.
    current_ = next_;
    next_ = nullptr;
    if ((status_ = packages_.Get(next_, nextPos_ + 1, PtSTART)) == PtOK) {
        ++nextPos_;
        ++packageIndex_;
    }
    return status_;
}

// Finds the road's entry by object, not by position, since zone exits with negative ray fractions
// can sort before it. A result of 0 is ambiguous: failure tells a load error from a road at
// fraction 0 or one not in the list.
float32 CalcIntersects::RoadFraction(FIntersectPackage* package, int16* failure) {
    if (failure) *failure = PtOK;
    FIntersectIndirectLSet& list = package->intersects;
    for (long i = 0; i < list.GetNum(); ++i) {
        FIntersect* loaded = nullptr;
        if (const int16 st = list.Get(loaded, i, PtSTART); st != PtOK) {
            Fail(st, __LINE__);
            if (failure) *failure = st;
            return 0;
        }
        PtHolder<FIntersect> x(loaded);
        if (SameObject(x->GetSegment(), package->roadSegment_)) return x->segmentFraction_;
    }
    return 0;
}

float32 CalcIntersects::CurrentFraction(int16* failure) {
    VEK_ASSERT(current_ != nullptr);
    if (!current_) return 0;
    return RoadFraction(current_, failure);
}

float32 CalcIntersects::NextFraction(int16* failure) {
    VEK_ASSERT(next_ != nullptr);
    if (!next_) return 0;
    return RoadFraction(next_, failure);
}

float32 CalcIntersects::SubtendedAngle(const FPoint& receiverPoint, int16* failure) {
    if (failure) *failure = PtOK;
    VEK_ASSERT(current_ != nullptr && next_ != nullptr);
    if (!current_ || !next_) return 0;
    // Each ray's road point: on the ray itself also for a reflected ray,
    // whose road-side crossings lie on the mirrored ray instead.
    auto roadPoint = [&](FIntersectPackage* package, FPoint& at) -> int16 {
        FIntersectIndirectLSet& list = package->intersects;
        PtHolder<FIntersect> first;
        for (long i = 0; i < list.GetNum(); ++i) {
            FIntersect* loaded = nullptr;
            if (const int16 st = list.Get(loaded, i, PtSTART); st != PtOK) return st;
            PtHolder<FIntersect> x(loaded);
            if (SameObject(x->GetSegment(), package->roadSegment_)) {
                PointAtFraction(at, *x->GetSegment(), x->segmentFraction_);
                return PtOK;
            }
            // Keeps the first crossing in case the road is not in the list.
            if (!first) first = std::move(x);
        }
        if (first && first->GetSegment())
            PointAtFraction(at, *first->GetSegment(), first->segmentFraction_);
        return PtOK;
    };
    FPoint a, b;
    int16 st = roadPoint(current_, a);
    if (st == PtOK) st = roadPoint(next_, b);
    if (st != PtOK) {
        Fail(st, __LINE__);
        if (failure) *failure = st;
        return 0;
    }
    // The angle at the receiver between the two road points; swapping the package order does not
    // change which points are used.
    return static_cast<float32>(AngleAtPoint(a, b, receiverPoint));
}

bool CalcIntersects::NeedsSubdivision(const FPoint& receiverPoint, const FSegment& segment,
                                      float32 fraction0, float32 fraction1) const {
    FPoint a, b;
    PointAtFraction(a, segment, fraction0);
    PointAtFraction(b, segment, fraction1);
    const auto ra = static_cast<float32>(PointDistanceXY(receiverPoint, a));
    const auto rb = static_cast<float32>(PointDistanceXY(receiverPoint, b));
    const auto ab = static_cast<float32>(PointDistanceXY(a, b));
    // Law of cosines: sides of 100, 100 and 100 give 0.5, an angle of 60 degrees. If the receiver
    // lies on one of the points this is 0 / 0, and the comparison below is false for NaN, so there
    // is no subdivision.
    const float32 cosine = (ra * ra + rb * rb - ab * ab) / (2.0f * ra * rb);
    // A larger angle has a smaller cosine, hence the direction of the comparison.
    return subdivisionCos_ > cosine;
}

// Flags the barrier crossings of the current package and counts the stretches that can be
// perturbed, each once however often the ray meets it.
int16 CalcIntersects::MarkBarrierIntersections() {
    perturbableCount_ = 0;
    if (!current_) return PtOK;
    FIntersectIndirectLSet& list = current_->intersects;
    const bool reflected = current_->GetReflector() != nullptr;
    const long n = list.GetNum();
    for (long i = 0; i < n; ++i) {
        FIntersect* loaded = nullptr;
        if (const int16 st = list.Get(loaded, i, PtSTART); st != PtOK) return Fail(st, __LINE__);
        PtHolder<FIntersect> x(loaded);
        const FSegment* segment = x->GetSegment();
        if (!segment || segment->GetOwnerType() != kTypeBarrier) continue;
        if (!IsPerturbable(dynamic_cast<const FBarrierPoint*>(segment->GetStart()))) {
            x->flags_ |= kIntersectNotPerturbable;
            continue;
        }
        // The side bits are always set: a repeat is known by its own bit.
        if (x->flags_ & kIntersectRepeat) continue;
        x->flags_ |= kIntersectPerturbable;
        ++perturbableCount_;
        int repeats = 0;
        // Looking at later entries is enough, because an earlier crossing of the same stretch
        // would already have marked this one as a repeat.
        for (long j = i + 1; j < n; ++j) {
            FIntersect* other = nullptr;
            if (const int16 st = list.Get(other, j, PtSTART); st != PtOK) return Fail(st, __LINE__);
            PtHolder<FIntersect> later(other);
            if (!SameStretch(later->GetSegment(), segment)) continue;
            later->flags_ |= kIntersectRepeat;
            ++repeats;
            // A reflected ray may meet a segment once on each side of the reflector.
            int16 st = PtOK;
            // Testing for an exact number asks once per stretch: a direct ray at the second
            // crossing, a reflected one at the third. Further repeats are marked in silence.
            if (!reflected && repeats == 1)
                st =
                    Break(kBarrierTwice, "Barrier seg intersected more than once", __LINE__, false);
            else if (reflected && repeats == 2)
                st = Break(kBarrierThrice, "Barrier seg intersected more than twice", __LINE__,
                           false);
            if (st != PtOK) return st;
        }
    }
    return PtOK;
}

}  // namespace vek
