/*
 * Steps barrier tops through combinations of heights and finds the object that collects each
 * combination's energies. Setup comes first: it takes the selected points, finds their barriers
 * and counts the combinations. ApplySteps then writes the current steps into the crossings' top
 * heights, and Advance moves to the next combination until More turns false. GetResult looks in
 * the cache, then in the receiver's stored results, and otherwise makes a new object. It may swap
 * the two points, so it belongs after Setup and before the first Advance.
 */
#include "calcsnd/results.h"

#include <utility>

#include "nobject/barrdesn.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {
constexpr const char* kModule = "RESULTS";
}

// The sum is formed in double, so it can be compared before it would overflow a float: 3e38 + 1e38
// gives 4e38 and is stored as 3.37e38.
void AddClamped(float32& value, double x) {
    const double sum = static_cast<double>(value) + x;
    value = sum > kMaxEnergy ? kMaxEnergy : static_cast<float32>(sum);
}

void AddClampedFrom(float32& value, const float32* other) {
    if (other) AddClamped(value, *other);
}

void AddOrInvalidate(float32& value, double x) {
    // This test comes first so that a later valid energy can't hide an invalid one: 5, then x =
    // -1, then x = 3 leaves -1.
    if (value < 0) return;
    if (x < 0) {
        value = -1;
        return;
    }
    AddClamped(value, x);
}

// --- stored lists of levels ---------------------------------------------------------

int16 FLevelList::Seek(long pos, PtSeekMode mode) {
    return SeekListPosition(pos_, GetNum(), pos, mode);
}

int16 FLevelList::Get(float32& value) const {
    // A new list has position -1, so reading before a Seek gives kEndOfSet and leaves value
    // untouched. Append doesn't move the position.
    if (pos_ < 0 || pos_ >= GetNum()) return kEndOfSet;
    value = values_[static_cast<std::size_t>(pos_)];
    return PtOK;
}

int16 FLevelList::Set(float32 value) {
    if (pos_ < 0 || pos_ >= GetNum()) return kEndOfSet;
    values_[static_cast<std::size_t>(pos_)] = value;
    return PtOK;
}

// The current position is not archived, only the values.
void FLevelList::Persist(PtArchive& ar) { ar.Field("values", values_); }

// --- result objects -----------------------------------------------------------------

FPerturbVectorResult::FPerturbVectorResult(FBarrier* b, FBarrierPoint* p) {
    if (b) barrier.SetReference(b);
    if (p) barrierPoint.SetReference(p);
}

void FPerturbVectorResult::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("levels", levels);
    ar.Field("barrier", barrier);
    ar.Field("barrierPoint", barrierPoint);
}

FPerturbMatrixResult::FPerturbMatrixResult(FBarrier* b, FBarrierPoint* p, FBarrier* b2,
                                           FBarrierPoint* p2)
    : FPerturbVectorResult(b, p) {
    if (b2) secondBarrier.SetReference(b2);
    if (p2) secondPoint.SetReference(p2);
}

void FPerturbMatrixResult::Persist(PtArchive& ar) {
    FPerturbVectorResult::Persist(ar);
    ar.Field("secondBarrier", secondBarrier);
    ar.Field("secondPoint", secondPoint);
}

void FReceiverResults::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("problem", problem_);
    ar.Field("noBarrierEnergy", noBarrierEnergy_);
    ar.Field("inputHeightEnergy", inputHeightEnergy_);
    ar.Field("unperturbedEnergy", unperturbedEnergy_);
    ar.Field("vehicleEnergy", vehicleEnergy_);
    ar.Field("perturbResults", perturbResults);
}

// --- barrier heights ----------------------------------------------------------------

int16 PerturbStepCount(const FBarrierPoint& point) {
    // With 2 steps up and 3 down there are 7 steps, numbered 0 to 6: step 0 puts the top at the
    // ground, and ComputeBaseIndex takes step 4 (steps down + 1) as the base.
    return static_cast<int16>(point.stepsUp_ + point.stepsDown_ + 2);
}

float32 PerturbedTopHeight(const FIntersect& intersect, const FBarrierPoint& start,
                           const FBarrierPoint* end, int16 step) {
    if (step <= 0) return intersect.groundElevation_;
    const float32 hs = start.height_.Value();
    // Without an end barrier point the top keeps the start height along the whole segment.
    const float32 he = end ? end->height_.Value() : hs;
    // Ground 100, heights 10 and 14 and fraction 0.25 give 100 + 10 + 4 x 0.25 = 111, before the
    // step's delta.
    const float32 base = intersect.groundElevation_ + hs + (he - hs) * intersect.segmentFraction_;
    return base + start.GetPerturbationDelta(step);
}

namespace {

// Calls visit for every crossing of the set (loaded, handed back afterwards);
// a database error other than the end of the set is reported and returned.
template <class Visit>
int16 ForEachIntersect(FIntersectIndirectLSet& intersects, int line, Visit visit) {
    // The visitor can't stop the loop, so visitors that are finished early must ignore the
    // remaining crossings themselves.
    for (long i = 0; i < intersects.GetNum(); ++i) {
        FIntersect* intersect = nullptr;
        const int16 st = intersects.Get(intersect, i, PtSTART);
        if (st == kEndOfSet) break;
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, line);
            return st;
        }
        visit(*intersect);
        // The crossing is handed back here, so a visitor must not keep its pointer.
        intersects.Unget(intersect);
    }
    return PtOK;
}

}  // namespace

int16 ApplyStepHeights(FIntersectIndirectLSet& intersects, FBarrierPoint* point, int16 step) {
    if (!point) return PtOK;
    return ForEachIntersect(intersects, __LINE__, [&](FIntersect& intersect) {
        FSegment* segment = intersect.GetSegment();
        if (!segment || !SameObject(segment->GetStart(), point)) return;
        // The cast gives null for a missing end or one that is not a barrier point, and
        // PerturbedTopHeight then uses the start height alone.
        const auto* end = dynamic_cast<const FBarrierPoint*>(segment->GetEnd());
        intersect.topHeight_ = PerturbedTopHeight(intersect, *point, end, step);
    });
}

int16 SetDesignBarrierHeights(FIntersectIndirectLSet& intersects, FBarrierDesign* design) {
    // Holds the design's first failure, since the visitor returns nothing. Later crossings are
    // then left alone, but those already visited keep their new heights.
    int16 failed = PtOK;
    const int16 st = ForEachIntersect(intersects, __LINE__, [&](FIntersect& intersect) {
        FSegment* segment = intersect.GetSegment();
        if (failed != PtOK || !segment || segment->GetOwnerType() != kTypeBarrier) return;
        if (intersect.flags_ & kIntersectNotPerturbable) return;
        auto* start = dynamic_cast<FBarrierPoint*>(segment->GetStart());
        if (!start) return;
        int16 step = 0;
        if (design) {
            const PtOnDemand<FBarrier> barrier(dynamic_cast<FBarrier*>(segment->GetOwner()));
            const PtOnDemand<FBarrierPoint> point(start);
            // The design reports its own failures.
            if (const int16 s = design->GetPerturbIndex(barrier, point, step); s != PtOK) {
                failed = s;
                return;
            }
        }
        const auto* end = dynamic_cast<const FBarrierPoint*>(segment->GetEnd());
        intersect.topHeight_ = PerturbedTopHeight(intersect, *start, end, step);
    });
    // A database error takes precedence over a failure of the design.
    return st != PtOK ? st : failed;
}

// --- the perturbation manager -------------------------------------------------------

FPerturbVectorResult* PertMan::ResultCache::Find(const FBarrierPoint* point,
                                                 const FBarrierPoint* second) const {
    if (!point) return nullptr;
    for (const auto& entry : entries_) {
        FPerturbVectorResult* r = entry.Get();
        if (!r) continue;
        // A null pointer here marks a single-point object. Single and pair objects must not be
        // mixed up, because their levels are indexed differently.
        const PtOnDemand<FBarrierPoint>* other = r->GetSecondPoint();
        if (!second) {
            if (!other && RefersTo(r->barrierPoint, point)) return r;
        } else if (other) {
            if ((RefersTo(r->barrierPoint, point) && RefersTo(*other, second)) ||
                (RefersTo(r->barrierPoint, second) && RefersTo(*other, point)))
                return r;
        }
    }
    return nullptr;
}

void PertMan::ResultCache::Add(FPerturbVectorResult* result) {
    if (!result) return;
    // The slots form a ring: once all ten are filled, the entry added longest ago is replaced. A
    // hit in Find doesn't move an entry. Duplicates aren't checked here; GetResult adds only after
    // Find has missed.
    entries_[next_].Set(result);
    next_ = static_cast<int16>((next_ + 1) % kSize);
}

void PertMan::ResultCache::Clear() {
    for (auto& entry : entries_) entry.Set(nullptr);
    next_ = 0;
}

PertMan::~PertMan() = default;

FBarrier* PertMan::FindBarrierOfPoint(FBarrierPoint* point, FIntersectIndirectLSet& intersects) {
    FBarrier* barrier = nullptr;
    if (!point) return nullptr;
    ForEachIntersect(intersects, __LINE__, [&](FIntersect& intersect) {
        FSegment* segment = intersect.GetSegment();
        // The first matching segment owned by a barrier wins; once it is found, the remaining
        // crossings are passed over.
        if (barrier || !segment || !SameObject(segment->GetStart(), point)) return;
        barrier = dynamic_cast<FBarrier*>(segment->GetOwner());
    });
    return barrier;
}

void PertMan::Setup(FBarrierPoint* const* selected, FIntersectIndirectLSet& intersects) {
    count_ = 0;
    for (int i = 0; i < 2; ++i) {
        FBarrierPoint* point = selected ? selected[i] : nullptr;
        if (!point) {
            // The remaining infos are cleared; nothing after a null entry counts.
            for (int j = i; j < 2; ++j) infos_[j] = PertInfo{};
            break;
        }
        ++count_;
        infos_[i].point.Set(point);
        infos_[i].barrier.Set(FindBarrierOfPoint(point, intersects));
        // Every point starts at step 0, so the first combination has all selected barriers at the
        // ground.
        infos_[i].step = 0;
    }
    // Needs the count and the points set above.
    ComputeBaseIndex();
    int combinations = count_ ? 1 : 0;
    for (int j = 0; j < count_; ++j) combinations *= PerturbStepCount(*infos_[j].point.Get());
    combinations_ = static_cast<int16>(combinations);
    counter_ = 0;
    // Set even when nothing is selected and there are 0 combinations: a loop on More then runs
    // once, and Advance ends it.
    more_ = 1;
}

// Numbers the base combination as Advance counts, with the last point as the lowest digit. If the
// first point has 5 steps and 2 down, and the second 4 steps and 1 down, the result is 3 x 4 + 2 =
// 14 of 0 to 19.
void PertMan::ComputeBaseIndex() {
    int q = 0;
    for (int j = 0; j < count_; ++j) {
        const FBarrierPoint& p = *infos_[j].point.Get();
        if (q != 0) q *= PerturbStepCount(p);
        q += p.stepsDown_ + 1;
    }
    baseIndex_ = static_cast<int16>(q);
}

int16 PertMan::ApplySteps(FIntersectIndirectLSet& intersects) {
    for (int j = 0; j < count_; ++j)
        if (const int16 st = ApplyStepHeights(intersects, infos_[j].point.Get(), infos_[j].step);
            st != PtOK)
            return st;
    return PtOK;
}

void PertMan::Advance() {
    ++counter_;
    if (count_ == 0) {
        more_ = 0;
        return;
    }
    // Works like an odometer: with 5 and 4 steps, (0, 3) is followed by (1, 0), at counter 4. This
    // keeps the counter equal to first step x 4 + second step.
    for (int j = count_ - 1; j >= 0; --j) {
        PertInfo& info = infos_[j];
        if (++info.step <= PerturbStepCount(*info.point.Get()) - 1) return;
        info.step = 0;
    }
    more_ = 0;  // the carry ran past the first point
}

FPerturbVectorResult* PertMan::GetResult(FReceiverResults* results) {
    FBarrierPoint* first = infos_[0].point.Get();
    FBarrierPoint* second = count_ > 1 ? infos_[1].point.Get() : nullptr;
    if (count_ == 0 || !first) return nullptr;

    auto matchOrder = [&](FPerturbVectorResult* r) {
        // The combination index follows the object's own order of its points.
        if (!RefersTo(r->barrierPoint, infos_[0].point.Get())) {
            // Each step travels with its point, but the counter is not recomputed, so a swap fits
            // only while both steps are 0. The number of combinations is the same in either order.
            std::swap(infos_[0], infos_[1]);
            ComputeBaseIndex();
        }
    };

    if (FPerturbVectorResult* r = cache_.Find(first, second)) {
        matchOrder(r);
        return r;
    }

    if (results) {
        auto& list = results->perturbResults;
        for (long i = 0; i < list.GetNum(); ++i) {
            FPerturbVectorResult* r = nullptr;
            const int16 st = list.Get(r, i, PtSTART);
            if (st == kEndOfSet) break;
            if (st != PtOK) {
                ReportDBError(nullptr, st, kModule, __LINE__);
                return nullptr;
            }
            const PtOnDemand<FBarrierPoint>* other = r->GetSecondPoint();
            bool match = false;
            if (!second)
                match = !other && RefersTo(r->barrierPoint, first);
            else if (other)
                match = (RefersTo(r->barrierPoint, first) && RefersTo(*other, second)) ||
                        (RefersTo(r->barrierPoint, second) && RefersTo(*other, first));
            if (match) {
                matchOrder(r);
                // Added before the Unget below, so that the object is held throughout.
                cache_.Add(r);
                list.Unget(r);  // the cache holds it now
                return r;
            }
            list.Unget(r);
        }
    }

    // A new object has no levels yet and is not in the receiver's list. Unless the caller stores
    // or holds it, it lasts only as long as its cache slot.
    FPerturbVectorResult* made = second ? new FPerturbMatrixResult(infos_[0].barrier.Get(), first,
                                                                   infos_[1].barrier.Get(), second)
                                        : new FPerturbVectorResult(infos_[0].barrier.Get(), first);
    cache_.Add(made);
    made->Release();  // the cache's hold keeps it
    return made;
}

}  // namespace vek
