/*
 * Keeps the state of a barrier design: for each barrier a wrapper with one perturb per segment,
 * each holding the segment's two points and a chosen height step, plus the lines of sight.
 * Building a wrapper walks the barrier's segments and stores a perturb for each at its base step.
 * Lookups then find the step by a segment's first point and turn one or two steps into an index
 * into a flat table of levels. SyncPerturbSet fits an existing list to a barrier whose segments
 * have changed. Lists are walked by cursor until kEndOfSet, and other statuses that end a walk are
 * reported as errors.
 */
#include "nobject/barrdesn.h"

#include "nobject/setiter.h"
#include "nobject/storegroup.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {

namespace {
constexpr const char* kModule = "BARRDESN";

// Hands the status back so that a caller can report and return in one statement.
int16 Report(int16 status, int line) {
    ReportDBError(nullptr, status, kModule, line);
    return status;
}

// The step at which a new perturb starts. A point has stepsDown_ + stepsUp_ + 2 steps counted from
// 0, so with 2 down and 3 up the base is step 3 of 0 to 6.
int16 BaseStep(const FBarrierPoint* first) { return static_cast<int16>(first->stepsDown_ + 1); }
}  // namespace

// --- FPerturb --------------------------------------------------------------------

FPerturb::FPerturb(FBarrierPoint* first, FBarrierPoint* second, int16 step) {
    // A perturb takes both points or none; with one missing, the step is not taken over either.
    if (!first || !second) return;
    first_ = first;
    second_ = second;
    step_ = step;
}

FPerturb::FPerturb(const FBarrierPointOnDemand& first, const FBarrierPointOnDemand& second,
                   int16 step) {
    if (first.IsEmpty() || second.IsEmpty()) return;
    first_ = first;
    second_ = second;
    step_ = step;
}

void FPerturb::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("first", first_);
    ar.Field("second", second_);
    ar.Field("step", step_);
}

// --- FBarrierWrapper -------------------------------------------------------------

FBarrierWrapper::FBarrierWrapper(FBarrier* barrier)
    : FBarrierWrapper(barrier ? FBarrierOnDemand(barrier) : FBarrierOnDemand()) {}

FBarrierWrapper::FBarrierWrapper(const FBarrierOnDemand& barrier) : barrier_(barrier) {
    // An empty reference gives a wrapper without perturbs and is not an error.
    if (barrier.IsEmpty()) return;
    FBarrier* loaded = nullptr;
    if (const int16 st = barrier.Get(loaded); st != PtOK) {
        // A constructor cannot return a status, so the failure is kept in buildStatus_ for the
        // creator to check.
        buildStatus_ = Report(st, __LINE__);
        return;
    }
    PtHolder<FBarrier> hold(loaded);
    // The perturbs are stored as one group, so either all of them remain in the database or none
    // does.
    FStoreGroup group(loaded->GetBase());
    SingleSetSegIter<FBarrier, FBarrierPoint> segments(loaded);
    int16 st = segments.First();
    for (; st == PtOK; st = segments.Next()) {
        FBarrierPoint* first = segments.GetFirstPoint();
        PtHolder<FPerturb> perturb(
            new FPerturb(first, segments.GetSecondPoint(), first ? BaseStep(first) : int16{0}));
        // The perturb needs its database before it can be stored, and it is stored before the list
        // refers to it. A failure leaves its status in st, which keeps the commit below from
        // running.
        if ((st = perturb->Assign(loaded->GetBase())) != PtOK || (st = perturb->Store()) != PtOK ||
            (st = perturbs_.Append(perturb.get())) != PtOK)
            break;
    }
    // Reaching the end of the segments is the only success. The commit's own status replaces st,
    // so a failed commit also empties the list.
    if (st == kEndOfSet) st = group.Commit();
    if (st != PtOK) {
        perturbs_.Clear();  // the group takes back what it stored
        buildStatus_ = Report(st, __LINE__);
    }
}

void FBarrierWrapper::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("barrier", barrier_);
    ar.Field("perturbs", perturbs_);
}

// --- FLosLine --------------------------------------------------------------------

FLosLine::FLosLine(const FPoint* atBarrier, const FPoint* atRoadway, FRoadway* roadway,
                   FRoadPoint* roadPoint, FBarrier* barrier, FBarrierPoint* barrierPoint,
                   FReceiver* receiver) {
    // The two points are copied by value, so later moves of the originals do not reach this line
    // of sight. Null arguments leave their fields as initialised.
    if (atBarrier) atBarrier_.CopyCoordinates(*atBarrier);
    if (atRoadway) atRoadway_.CopyCoordinates(*atRoadway);
    if (roadway) roadway_ = roadway;
    if (roadPoint) roadPoint_ = roadPoint;
    if (barrier) barrier_ = barrier;
    if (barrierPoint) barrierPoint_ = barrierPoint;
    if (receiver) receiver_ = receiver;
}

void FLosLine::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("reserved", reserved_);
    ar.Field("atBarrier", atBarrier_);
    ar.Field("barrier", barrier_);
    ar.Field("barrierPoint", barrierPoint_);
    ar.Field("atRoadway", atRoadway_);
    ar.Field("roadway", roadway_);
    ar.Field("roadPoint", roadPoint_);
    ar.Field("receiver", receiver_);
}

// --- FBarrierDesign --------------------------------------------------------------

FBarrierDesign::FBarrierDesign(const FBarrierDesign& source)
    : PtObject(source),
      name_(source.name_),
      receivers_(source.receivers_),
      buildings_(source.buildings_),
      roadways_(source.roadways_),
      subsourceHeight_(source.subsourceHeight_) {
    // Get moves a cursor, which the const source does not allow, so a copy of the list is walked
    // instead.
    FBarrierWrapperOnDemandLSet wrappers = source.wrappers_;
    FBarrierWrapper* from = nullptr;
    int16 st = wrappers.Get(from, 0, PtSTART);
    for (; st == PtOK; st = wrappers.Get(from, 1, PtCURRENT)) {
        PtHolder<FBarrierWrapper> hold(from);
        // Wrappers and perturbs are made anew so that a step changed in the copy does not alter
        // the source; both still refer to the same barriers and points.
        PtHolder<FBarrierWrapper> wrapper(new FBarrierWrapper());
        wrapper->barrier_ = from->barrier_;
        FPerturbOnDemandLSet perturbs = from->perturbs_;
        FPerturb* p = nullptr;
        int16 pst = perturbs.Get(p, 0, PtSTART);
        for (; pst == PtOK; pst = perturbs.Get(p, 1, PtCURRENT)) {
            PtHolder<FPerturb> pHold(p);
            PtHolder<FPerturb> copy(new FPerturb(p->first_, p->second_, p->step_));
            wrapper->perturbs_.Append(copy.get());
        }
        // An error ends the copy early: the wrapper in progress is not appended, and the lines of
        // sight are left out.
        if (pst != kEndOfSet) {
            Report(pst, __LINE__);
            return;
        }
        wrappers_.Append(wrapper.get());
    }
    if (st != kEndOfSet) {
        Report(st, __LINE__);
        return;
    }
    FLosLineOnDemandLSet lines = source.losLines_;
    FLosLine* line = nullptr;
    for (st = lines.Get(line, 0, PtSTART); st == PtOK; st = lines.Get(line, 1, PtCURRENT)) {
        PtHolder<FLosLine> hold(line);
        PtHolder<FLosLine> copy(new FLosLine(*line));
        losLines_.Append(copy.get());
    }
    if (st != kEndOfSet) Report(st, __LINE__);
}

void FBarrierDesign::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("name", name_);
    ar.Field("wrappers", wrappers_);
    ar.Field("receivers", receivers_);
    ar.Field("buildings", buildings_);
    ar.Field("roadways", roadways_);
    ar.Field("losLines", losLines_);
    ar.Field("subsourceHeight", subsourceHeight_);
}

int16 FBarrierDesign::GetPerturbIndexByPoint(const PtRefBase& point, int16& step) {
    // The empty barrier reference matches every wrapper, so the first perturb that starts at the
    // point decides.
    return GetPerturbIndex(FBarrierOnDemand(), point, step);
}

int16 FBarrierDesign::GetPerturbIndex(const PtRefBase& barrier, const PtRefBase& point,
                                      int16& step) {
    // A point that starts no segment gives PtOK with step 0. That includes a point which is only
    // the second end of a segment, since the search compares first_ alone.
    step = 0;
    FBarrierWrapper* wrapper = nullptr;
    int16 st = wrappers_.Get(wrapper, 0, PtSTART);
    for (; st == PtOK; st = wrappers_.Get(wrapper, 1, PtCURRENT)) {
        PtHolder<FBarrierWrapper> hold(wrapper);
        if (!barrier.IsEmpty() && wrapper->barrier_.GetId() != barrier.GetId()) continue;
        FPerturbOnDemandLSet& perturbs = wrapper->perturbs_;
        FPerturb* p = nullptr;
        int16 pst = perturbs.Get(p, 0, PtSTART);
        for (; pst == PtOK; pst = perturbs.Get(p, 1, PtCURRENT)) {
            // Both values are read before Unget gives the perturb back, because p must not be used
            // after that.
            const bool found = p->first_.GetId() == point.GetId();
            const int16 chosen = p->step_;
            perturbs.Unget(p);
            if (found) {
                step = chosen;
                return PtOK;
            }
        }
        if (pst != kEndOfSet) return Report(pst, __LINE__);
    }
    return st == kEndOfSet ? int16{PtOK} : Report(st, __LINE__);
}

int16 FBarrierDesign::GetLevelForSelection(const FBarrierOnDemand& barrier,
                                           const FBarrierPointOnDemand& point,
                                           const FBarrierOnDemand* secondBarrier,
                                           const FBarrierPointOnDemand* secondPoint,
                                           const std::vector<float32>& levels, float32& level) {
    level = 0;
    int16 step1 = 0;
    // GetPerturbIndex has already reported the error, so the status is passed on without a second
    // report.
    if (const int16 st = GetPerturbIndex(barrier, point, step1); st != PtOK) return st;
    // long keeps the product of two int16 steps below from being cut to 16 bits.
    long index = step1;
    if (secondBarrier && secondPoint && !secondPoint->IsEmpty()) {
        int16 step2 = 0;
        if (const int16 st = GetPerturbIndex(*secondBarrier, *secondPoint, step2); st != PtOK)
            return st;
        FBarrierPoint* second = nullptr;
        if (const int16 st = secondPoint->Get(second); st != PtOK) return Report(st, __LINE__);
        // The table has one row per step of the first point and one column per step of the second.
        // With 2 steps down and 3 up a row has 7 entries, so steps 2 and 4 give 7 * 2 + 4 = 18.
        const long steps2 = static_cast<long>(second->stepsDown_) + second->stepsUp_ + 2;
        second->Release();
        index = steps2 * step1 + step2;
    }
    // An index outside the table answers kEndOfSet, with level left at 0 and nothing reported.
    if (index < 0 || index >= static_cast<long>(levels.size())) return kEndOfSet;
    level = levels[static_cast<std::size_t>(index)];
    return PtOK;
}

// --- re-synchronising a wrapper --------------------------------------------------

int16 SyncPerturbSet(FPerturbOnDemandLSet& perturbs, FBarrier* barrier) {
    if (!barrier) return PtErrBadArgument;
    // The database that holds the list: that of its entries, else the barrier's.
    PtBase* base = perturbs.GetNum() > 0 && perturbs.At(0)->GetBase() ? perturbs.At(0)->GetBase()
                                                                      : barrier->GetBase();
    // Existing entries are rewritten in place first and new ones appended once they run out. With
    // 3 entries and 5 segments, 0 to 2 are rewritten and 3 and 4 added; with 2 segments, entry 2
    // is removed at the end.
    bool reuse = perturbs.Seek(0, PtSTART) == PtOK;
    long count = 0;  // segments handled
    SingleSetSegIter<FBarrier, FBarrierPoint> segments(barrier);
    int16 st = segments.First();
    for (; st == PtOK; st = segments.Next(), ++count) {
        FBarrierPoint* first = segments.GetFirstPoint();
        FBarrierPoint* second = segments.GetSecondPoint();
        const int16 step = first ? BaseStep(first) : int16{0};
        if (reuse) {
            FPerturb* p = nullptr;
            if ((st = perturbs.Get(p, count, PtSTART)) != PtOK) return Report(st, __LINE__);
            PtHolder<FPerturb> hold(p);
            p->first_ = first;
            p->second_ = second;
            // Rewriting puts the step back to the base of the new first point, so a step chosen
            // earlier is lost.
            p->step_ = step;
            // Each entry is stored at once, without a store group, so a later failure leaves the
            // earlier entries already rewritten.
            if ((st = p->Store()) != PtOK) return Report(st, __LINE__);
            reuse = count + 1 < perturbs.GetNum();
        } else {
            PtHolder<FPerturb> p(new FPerturb(first, second, step));
            if ((st = p->Assign(base)) != PtOK) return Report(st, __LINE__);
            if ((st = p->Store()) != PtOK) return Report(st, __LINE__);
            if ((st = perturbs.Append(p.get())) != PtOK) return Report(st, __LINE__);
        }
    }
    if (st != kEndOfSet) return Report(st, __LINE__);
    // Entries beyond the last segment go.
    while (perturbs.GetNum() > count) {
        FPerturb* p = nullptr;
        // The position stays at count because every removal moves the following entries down.
        if ((st = perturbs.Get(p, count, PtSTART)) != PtOK) return Report(st, __LINE__);
        st = p->Delete();
        // Released before the status is tested, so a failed delete does not keep the reference.
        p->Release();
        if (st != PtOK) return Report(st, __LINE__);
        if ((st = perturbs.RemoveAt(count)) != PtOK) return Report(st, __LINE__);
    }
    return PtOK;
}

}  // namespace vek
