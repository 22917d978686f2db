/*
 * Finds where sight lines between receivers and nearby roads pass over a design's barriers, and
 * judges whether the barriers block them. CalculateLineOfSight deletes the old lines, then walks
 * barrier segments, receivers and clipped road parts in nested loops, and MakeLosLines adds up to
 * four stored lines for each combination. It leaves their statuses to UpdateLineOfSightStatus,
 * which walks the stored lines alongside the design's perturbations and asks LosLineStatus about
 * each match. That second walk depends on the order of creation, so the barrier loop must stay
 * outermost.
 */
#include "calcsnd/los.h"

#include <algorithm>
#include <cmath>

#include "calcsnd/planegeo.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/core/progress.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "LOS";
constexpr uint32 kFlushingOldResults = 26055;
constexpr uint32 kCalculatingLosPoints = 26056;
constexpr uint32 kStoring = 26058;

double X(const FPoint& p) { return p.x_.Value(); }
double Y(const FPoint& p) { return p.y_.Value(); }
double Z(const FPoint& p) { return p.z_.Value(); }

}  // namespace

// --- road parts ------------------------------------------------------------------------

FRoadwayAllSetLOSIter::FRoadwayAllSetLOSIter(FRoadwayAllSet* roadways, const FPoint& receiverPoint,
                                             float32 distanceLimit)
    : GASSegIter(roadways), limit_(distanceLimit) {
    receiver_->SetCoordinates(X(receiverPoint), Y(receiverPoint), Z(receiverPoint));
}

// Moves on until a segment has a part inside the circle of radius limit_ around the receiver.
// range_ then holds the part's two ends as fractions of the whole segment: 0.25 and 1 mean that it
// starts a quarter of the way along and runs to the segment's end.
int16 FRoadwayAllSetLOSIter::Settle() {
    for (; Status() == PtOK; GASSegIter::Next()) {
        road_.SetAll(GetObject(), GetFirstPoint(), GetSecondPoint());
        if (!ClipSegmentToCircle(*receiver_, limit_, road_, range_)) continue;
        PointAtFraction(*start_, road_, range_[0]);
        PointAtFraction(*end_, road_, range_[1]);
        part_.SetEnds(start_.get(), end_.get());
        // A part starting at fraction 0 on a later segment begins where the previous segment
        // ended, and that point has been handled as an end already. With range_[0] at 0.25 the
        // start is a fresh point on the circle, so it counts as new.
        newStart_ = Flag() || range_[0] > 0 ? 1 : 0;
        return PtOK;
    }
    // The walk is over or has failed, so both segments let go of points that no longer belong to a
    // current road segment.
    road_.SetAll(nullptr, nullptr, nullptr);
    part_.SetEnds(nullptr, nullptr);
    return Status();
}

int16 FRoadwayAllSetLOSIter::First() {
    GASSegIter::First();
    return Settle();
}

int16 FRoadwayAllSetLOSIter::Next() {
    // After the end or an error the iterator stays put and repeats its status, so the caller can
    // still tell the two apart.
    if (Status() != PtOK) return Status();
    GASSegIter::Next();
    return Settle();
}

// --- lines ---------------------------------------------------------------------------------

int16 AddLosLine(PtBase* base, FLosLineOnDemandLSet* list, FLosLine* line) {
    if (!line) return PtOK;
    // Takes over the caller's new line: the holder lets go of it on every return, including the
    // one for a missing base or list.
    PtHolder<FLosLine> hold(line);
    if (!base || !list) return PtOK;
    if (const int16 st = line->Assign(base); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    if (const int16 st = line->Store(PtSHALLOW); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    if (const int16 st = list->Append(line); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return st;
    }
    return PtOK;
}

// Deletes each stored line before the list itself is emptied. The list is cleared only when the
// walk reaches its end; after an error it is left as it is.
int16 ClearLineOfSight(FBarrierDesign* design) {
    if (!design) return PtOK;
    FLosLineOnDemandLSet& lines = design->losLines_;
    FLosLine* line = nullptr;
    int16 st = lines.Get(line, 0, PtSTART);
    for (; st != kEndOfSet; st = lines.Get(line, 1, PtCURRENT)) {
        if (st == PtErrNotFound) continue;  // gone already
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            return st;
        }
        // The result is kept until the line has been given back with Unget, so the hold is
        // returned whether or not the delete worked. A line that was never stored has nothing to
        // delete and counts as done.
        const int16 deleted = line->IsStored() ? line->Delete() : int16{PtOK};
        lines.Unget(line);
        if (deleted != PtOK) {
            ReportDBError(nullptr, deleted, kModule, __LINE__);
            return deleted;
        }
    }
    lines.Clear();
    return PtOK;
}

// Tries up to four sight lines for one combination: from each end of the road part across the
// barrier segment, and from each end of the barrier segment back to the road part. Missing points
// or receivers answer PtOK and add nothing.
int16 MakeLosLines(FBarrierDesign* design, FBarrierWrapSetSegIter& barrier,
                   FDesignReceiverIter& receiver, FRoadwayAllSetLOSIter& road, int16& made,
                   float32 subsourceHeight) {
    FBarrierPoint* b1 = barrier.GetFirstPoint();
    FBarrierPoint* b2 = barrier.GetSecondPoint();
    FReceiver* receiverObject = receiver.GetObject();
    FPoint* p = receiver.GetPoint();
    if (!design || !b1 || !b2 || !receiverObject || !p) return PtOK;
    const double hs = subsourceHeight;
    // The receiver's height is measured from its point, so it is added to the point's z. The
    // source height hs is added to the road's z in the same way below.
    const double zr = Z(*p) + receiverObject->height_.Value();
    const FSegment barrierSegment(barrier.GetBarrier(), b1, b2);

    auto add = [&](const FPoint& atBarrier, const FPoint& atRoad) -> int16 {
        auto* line = new FLosLine(&atBarrier, &atRoad, road.GetRoadway(), road.GetRoadPoint(),
                                  barrier.GetBarrier(), b1, receiverObject);
        const int16 st = AddLosLine(design->GetBase(), &design->losLines_, line);
        if (st == PtOK) made = 1;
        return st;
    };
    // A road end seen across the barrier segment: the line from it to the
    // receiver crosses the segment inside, between the two.
    auto roadEnd = [&](const FPoint& s) -> int16 {
        FLineRelation r;
        RelateVertexToSegment(r, s, *p, barrierSegment);
        if ((r.flags & kRelDegenerate) || r.Code() != 4) return PtOK;
        const double zs = Z(s) + hs;
        // t places the crossing in plan along the barrier segment. Its z comes from the sight
        // line, not from the barrier: it rises from zs at the road to zr at the receiver. With zs
        // 10, zr 20 and a complement of 0.25 the line crosses at 12.5.
        const double t = r.segmentFraction;
        FPoint atBarrier, atRoad;
        atBarrier.SetCoordinates(X(*b1) + t * (X(*b2) - X(*b1)), Y(*b1) + t * (Y(*b2) - Y(*b1)),
                                 zs + r.GetLineComplement() * (zr - zs));
        atRoad.SetCoordinates(X(s), Y(s), zs);
        return add(atBarrier, atRoad);
    };
    // A barrier vertex whose sight line, continued beyond it, crosses the road part.
    auto barrierEnd = [&](const FPoint& b) -> int16 {
        FLineRelation r;
        RelateVertexToSegment(r, b, *p, road.GetPart());
        if ((r.flags & kRelDegenerate) || r.Code() != 0) return PtOK;
        const double t = r.segmentFraction;
        // The road end of the line is a point inside the road part, so its ground z is
        // interpolated between the part's ends before the source height is added.
        const double zs = Z(road.GetStart()) + t * (Z(road.GetEnd()) - Z(road.GetStart())) + hs;
        FPoint atBarrier, atRoad;
        PointAtFraction(atRoad, road.GetPart(), t);
        // Replaces the z that PointAtFraction set, which lacks the source height.
        atRoad.z_.SetValue(static_cast<float32>(zs));
        atBarrier.SetCoordinates(X(b), Y(b), zs + r.lineFraction * (zr - zs));
        return add(atBarrier, atRoad);
    };
    // Each vertex once: a part's start only when it is new, a barrier's start
    // only on its first segment.
    if (road.NewStart())
        if (const int16 st = roadEnd(road.GetStart()); st != PtOK) return st;
    if (const int16 st = roadEnd(road.GetEnd()); st != PtOK) return st;
    if (barrier.Flag())
        if (const int16 st = barrierEnd(*b1); st != PtOK) return st;
    // The second vertex is taken on each segment; on the following one the same vertex is the
    // first, and Flag keeps it from being done twice.
    return barrierEnd(*b2);
}

// --- status ----------------------------------------------------------------------------------

int16 LosLineStatus(FPerturb* perturbation, FPerturb* next, FLosLine* line, int16* failure) {
    // Compares the line's height at the barrier with the barrier top at the selected steps.
    // Without a perturbation the line's present status is answered, and without a line the answer
    // is kLosNoLength.
    if (failure) *failure = PtOK;
    if (!perturbation || !line) return line ? GetLosStatus(*line) : int16{kLosNoLength};
    PtHolder<FBarrierPoint> b1, b2;
    int16 st = perturbation->first_.Get(b1.out());
    if (st == PtOK) st = perturbation->second_.Get(b2.out());
    if (st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        if (failure) *failure = st;
        return GetLosStatus(*line);
    }
    const double length = PointDistanceXY(*b1, *b2);
    // Keeps the division below away from a segment whose ends coincide in plan.
    if (std::fabs(length) <= 1e-7) return kLosNoLength;
    const FPoint& at = line->atBarrier_;
    const double along = PointDistanceXY(*b1, at);
    const double f = along / length;
    // Ground is interpolated along the segment. With ends at 100 and 104, a length of 40 and the
    // line crossing at 10, f is 0.25 and ground is 101.
    const double ground = Z(*b1) + f * (Z(*b2) - Z(*b1));
    const double z = Z(at);
    // Tested before the steps, so a line under the ground is reported as such even where the
    // segment is taken away.
    if (z < ground) return kLosBelowGround;

    const bool atEnd = along == length;
    // At the far end two segments share the vertex, so the steps of both count. The last segment
    // of a barrier has no next and is judged on its own step.
    const bool joined = atEnd && next != nullptr;  // where the next segment takes over
    const int16 ka = perturbation->step_;
    const int16 kb = next ? next->step_ : 0;
    const double h1 = b1->height_.Value();
    const double h2 = b2->height_.Value();
    double top = 0;
    if (ka != 0 && !joined) {
        // Continuing the example, heights of 8 and 12 give 9 at f 0.25, and a step worth 2 puts
        // the top at 101 + 9 + 2 = 112. A line at exactly 112 is blocked, since the final test is
        // for z strictly above the top.
        top = ground + h1 + f * (h2 - h1) + b1->GetPerturbationDelta(ka);
    } else if (ka != 0) {
        // Where both segments meet, the lower of the two changes decides. With 104 of ground, a
        // height of 12 and changes of 4 and 2, the top is 118.
        top = ground + h2 +
              std::min<double>(b1->GetPerturbationDelta(ka), b2->GetPerturbationDelta(kb));
    } else if (joined && kb != 0) {
        // Step 0 takes this segment away, but the next one still stands at the shared vertex, so
        // its step alone sets the top.
        top = ground + h2 + b2->GetPerturbationDelta(kb);
    } else {
        return kLosAbove;  // the segment is taken away
    }
    return z > top ? int16{kLosAbove} : int16{kLosBlocked};
}

int16 UpdateLineOfSightStatus(FBarrierDesign* design, FProgressDialog* progress) {
    if (!design) return PtOK;
    FLosLineOnDemandLSet& lines = design->losLines_;
    auto fail = [](int16 st, int line) {
        ReportDBError(nullptr, st, kModule, line);
        return st;
    };
    // Shared by all wrappers and never moved back, so lines and perturbations must come in the
    // same order: a line that matches no later segment holds the walk where it is.
    long pos = 0;  // the next line of the merge walk
    int16 segments = 0;
    FBarrierWrapperOnDemandLSet& wrappers = design->wrappers_;
    for (long w = 0; w < wrappers.GetNum(); ++w) {
        PtHolder<FBarrierWrapper> wrapper;
        if (const int16 st = wrappers.Get(wrapper.out(), w, PtSTART); st != PtOK)
            return fail(st, __LINE__);
        FPerturbOnDemandLSet& perturbs = wrapper->perturbs_;
        const long count = perturbs.GetNum();
        for (long k = 0; k < count; ++k) {
            // The next perturbation comes from the same wrapper, so the last segment of one
            // barrier is never joined to the first of another.
            PtHolder<FPerturb> perturb, next;
            if (const int16 st = perturbs.Get(perturb.out(), k, PtSTART); st != PtOK)
                return fail(st, __LINE__);
            if (k + 1 < count)
                if (const int16 st = perturbs.Get(next.out(), k + 1, PtSTART); st != PtOK)
                    return fail(st, __LINE__);
            // The lines of the segment follow one another: they were made
            // barrier segment by barrier segment.
            for (; pos < lines.GetNum(); ++pos) {
                PtHolder<FLosLine> line;
                if (const int16 st = lines.Get(line.out(), pos, PtSTART); st != PtOK)
                    return fail(st, __LINE__);
                // The line belongs to a later segment. pos stays on it, and the next turn of the
                // outer loops tries it again.
                if (line->barrierPoint_.GetId() != perturb->first_.GetId()) break;
                int16 failure = PtOK;
                const int16 status = LosLineStatus(perturb.get(), next.get(), line.get(), &failure);
                if (failure != PtOK) return failure;
                // Skips the database write for a line whose status is the same as before.
                if (status == line->reserved_) continue;
                line->reserved_ = status;
                if (const int16 st = line->Store(PtSHALLOW); st != PtOK) return fail(st, __LINE__);
            }
            if (progress) progress->SetPosition(++segments);
        }
    }
    return PtOK;
}

// --- the whole check ---------------------------------------------------------------------

int16 CalculateLineOfSight(TWindow* parent, FBarrierDesign* design, FRun* run) {
    if (!design || !run) return PtOK;
    PtHolder<FPreferences> preferences(run->GetPreferences());
    if (!preferences) return PtOK;
    const float32 hs = preferences->subsourceHeight_.Value();
    const float32 limit = preferences->distanceLimit_.Value();
    // Kept in the design, so that it is stored with the lines computed from it.
    design->subsourceHeight_ = hs;

    std::unique_ptr<FProgressDialog> progress =
        CreateProgressDialog(parent, 0, 100, "Line of Sight");
    progress->LoadLine1Text(kFlushingOldResults);
    if (const int16 st = ClearLineOfSight(design); st != PtOK) return st;

    long segmentCount = 0;
    {
        FBarrierWrapSetSegIter counter(&design->wrappers_);
        for (; counter.Status() == PtOK; counter.Next()) ++segmentCount;
    }
    const long total = segmentCount * design->receivers_.GetNum();
    // The dialog counts in int16, one step for each pair of barrier segment and receiver. With 50
    // segments and 1000 receivers the range is cut from 50000 to 32767, and position stops there
    // while the work goes on.
    progress->SetRange(0, static_cast<int16>(std::min<long>(total, 32767)));
    progress->LoadLine1Text(kCalculatingLosPoints);

    // One set serves all the road iterators, which do not own it, so it has to outlive the loops.
    FRoadwayAllSet roadways(design->GetBase());
    int16 result = PtOK;
    int16 position = 0;
    bool cancelled = false;
    FBarrierWrapSetSegIter barrier(&design->wrappers_);
    for (barrier.First(); barrier.Status() == PtOK && result == PtOK && !cancelled;
         barrier.Next()) {
        FDesignReceiverIter receiver(&design->receivers_);
        for (receiver.First(); receiver.Status() == PtOK; receiver.Next()) {
            FRoadwayAllSetLOSIter road(&roadways, *receiver.GetPoint(), limit);
            for (road.First(); road.Status() == PtOK; road.Next()) {
                int16 made = 0;
                if ((result = MakeLosLines(design, barrier, receiver, road, made, hs)) != PtOK)
                    break;
                FRoadway* roadway = road.GetRoadway();
                // Many lines can reach the same roadway, so it joins the list only when it is not
                // found there.
                if (made && roadway && design->roadways_.Find(roadway) != PtOK) {
                    if ((result = design->roadways_.Append(roadway)) != PtOK) {
                        ReportDBError(parent, result, kModule, __LINE__);
                        break;
                    }
                }
            }
            // The loop also ends when a road cannot be loaded, and the end of the set is the one
            // normal reason. An error from MakeLosLines has been shown by then and is not reported
            // again; the two outer loops are checked in the same way.
            if (result == PtOK && road.Status() != kEndOfSet) {
                result = road.Status();
                ReportDBError(parent, result, kModule, __LINE__);
            }
            if (result != PtOK) break;
            if (position < 32767) ++position;
            if (progress->StepAndPoll(position, 1, false) == kProgressCancel) {
                cancelled = true;
                break;
            }
        }
        if (result == PtOK && !cancelled && receiver.Status() != kEndOfSet) {
            result = receiver.Status();
            ReportDBError(parent, result, kModule, __LINE__);
        }
    }
    if (result == PtOK && !cancelled && barrier.Status() != kEndOfSet) {
        result = barrier.Status();
        ReportDBError(parent, result, kModule, __LINE__);
    }
    // The lines made so far are stored already: the design keeps its list of them.
    progress->LoadLine1Text(kStoring);
    // Reached after Cancel and after an error too, so that the stored design agrees with the lines
    // already added. An earlier error keeps its place as the answer.
    if (const int16 st = design->Store(PtDEEP); st != PtOK) {
        ReportDBError(parent, st, kModule, __LINE__);
        if (result == PtOK) result = st;
    }
    return result;
}

}  // namespace vek
