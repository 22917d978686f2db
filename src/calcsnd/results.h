// results.h — what a calculation keeps for a run: the results of each receiver
// and the perturbation results of the barriers the engine selected, the
// perturbation manager that decides which barrier heights each combination
// uses, and the clamped sums every stored energy goes through.
#pragma once
#include <vector>

#include "calcsnd/intersct.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/types.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class FBarrierDesign;

// No stored energy exceeds this.
constexpr float32 kMaxEnergy = 3.37e38f;

// value = min(value + x, 3.37e38).
void AddClamped(float32& value, double x);
// The same with the float that other points to.
void AddClampedFrom(float32& value, const float32* other);
// A negative value (an invalid entry) stays; a negative x makes the value -1;
// otherwise AddClamped.
void AddOrInvalidate(float32& value, double x);

// A stored list of floats with a current position, walked like the database's lists.
class FLevelList {
public:
    long GetNum() const { return static_cast<long>(values_.size()); }
    long GetPos() const { return pos_; }
    // Outside the list: kEndOfSet and no position.
    int16 Seek(long pos, PtSeekMode mode = PtSTART);
    // The value at the current position.
    int16 Get(float32& value) const;
    int16 Set(float32 value);
    void Append(float32 value) { values_.push_back(value); }
    const std::vector<float32>& Values() const { return values_; }

    void Persist(PtArchive& ar);

private:
    std::vector<float32> values_;
    long pos_ = -1;
};

// The results of perturbing one barrier point: one energy per step of the
// point, -1 where an invalid engine result contributed.
class FPerturbVectorResult : public PtObject {
    PT_CLASS(FPerturbVectorResult, PtObject, 1)
public:
    FPerturbVectorResult() = default;
    FPerturbVectorResult(FBarrier* barrier, FBarrierPoint* barrierPoint);

    void Persist(PtArchive& ar) override;

    // The second barrier point and barrier of a pair; none here.
    virtual const PtOnDemand<FBarrierPoint>* GetSecondPoint() const { return nullptr; }
    virtual const PtOnDemand<FBarrier>* GetSecondBarrier() const { return nullptr; }

    FLevelList levels;
    PtOnDemand<FBarrier> barrier;
    PtOnDemand<FBarrierPoint> barrierPoint;  // starts the perturbed barrier segment
};
PT_DECLARE_SETS(FPerturbVectorResult);

// The results of perturbing a pair of barrier points together: one energy per
// pair of steps, at (steps of the second point) x (first step) + (second step).
class FPerturbMatrixResult : public FPerturbVectorResult {
    PT_CLASS(FPerturbMatrixResult, FPerturbVectorResult, 1)
public:
    FPerturbMatrixResult() = default;
    FPerturbMatrixResult(FBarrier* barrier, FBarrierPoint* barrierPoint, FBarrier* secondBarrier,
                         FBarrierPoint* secondPoint);

    void Persist(PtArchive& ar) override;

    const PtOnDemand<FBarrierPoint>* GetSecondPoint() const override { return &secondPoint; }
    const PtOnDemand<FBarrier>* GetSecondBarrier() const override { return &secondBarrier; }

    PtOnDemand<FBarrier> secondBarrier;
    PtOnDemand<FBarrierPoint> secondPoint;
};
PT_DECLARE_SETS(FPerturbMatrixResult);

// The results of one receiver. All energies are linear sums, clamped at 3.37e38.
class FReceiverResults : public PtObject {
    PT_CLASS(FReceiverResults, PtObject, 1)
public:
    FReceiverResults() = default;

    void Persist(PtArchive& ar) override;

    // 1 when for some wedge the engine failed for every combination; the
    // receiver's remaining segments were then skipped.
    int16 problem_ = 0;
    float32 noBarrierEnergy_ = 0;                    // the selected barriers removed
    float32 inputHeightEnergy_ = 0;                  // every barrier at its input height
    float32 unperturbedEnergy_ = 0;                  // the wedges in which no barrier was selected
    float32 vehicleEnergy_[kVehicleTypeCount] = {};  // at input heights, by vehicle type
    PtOnDemandLSet<FPerturbVectorResult> perturbResults;
};
PT_DECLARE_SETS(FReceiverResults);

// The number of perturbation steps of a barrier point: steps up + steps down + 2.
int16 PerturbStepCount(const FBarrierPoint& point);

// The top of a barrier at a crossing of its segment for a perturbation step:
// the ground for step 0 and below, else the input height along the segment
// (ground + start height + (end height - start height) x fraction) moved by
// the start point's step delta.
float32 PerturbedTopHeight(const FIntersect& intersect, const FBarrierPoint& start,
                           const FBarrierPoint* end, int16 step);

// Sets the top height of every crossing of segments that start at the barrier
// point to the height of that step. Database errors go to the error box.
int16 ApplyStepHeights(FIntersectIndirectLSet& intersects, FBarrierPoint* point, int16 step);

// For every crossing of a barrier segment not marked non-perturbable, the top
// at the design's chosen step for that barrier point (step 0 without a design:
// every perturbable barrier removed). Database errors go to the error box.
int16 SetDesignBarrierHeights(FIntersectIndirectLSet& intersects, FBarrierDesign* design);

// The perturbation manager of one receiver: the barrier points the engine
// selected for a wedge, the combinations of their steps, and the result object
// each wedge adds to.
class PertMan {
public:
    struct PertInfo {
        PtRef<FBarrierPoint> point;
        PtRef<FBarrier> barrier;
        int16 step = 0;
    };

    // The ten result objects used last, held.
    class ResultCache {
    public:
        static constexpr int kSize = 10;
        // For one point (second null): an object without a second point whose
        // barrier point is the point; for two: a pair object of these points in
        // either order. A null point finds nothing.
        FPerturbVectorResult* Find(const FBarrierPoint* point, const FBarrierPoint* second) const;
        void Add(FPerturbVectorResult* result);
        void Clear();

    private:
        PtRef<FPerturbVectorResult> entries_[kSize];
        int16 next_ = 0;
    };

    PertMan() = default;
    ~PertMan();
    PertMan(const PertMan&) = delete;
    PertMan& operator=(const PertMan&) = delete;

    // selected: at most two barrier points ended by a null entry (or null for
    // none); each one's barrier is the owner of the crossed segment that starts
    // at it.
    void Setup(FBarrierPoint* const* selected, FIntersectIndirectLSet& intersects);
    // Puts each selected barrier at its current step.
    int16 ApplySteps(FIntersectIndirectLSet& intersects);
    // The next combination; the last selected point's step changes fastest.
    void Advance();
    // The result object of the current selection (not held for the caller: the
    // cache holds it), or null with nothing selected or after a database error.
    // A stored pair found in the other order swaps the infos (and the base
    // combination with them) so that the combination index follows the
    // object's own order. A new object is not stored.
    FPerturbVectorResult* GetResult(FReceiverResults* results);

    // The barrier whose segment, crossed in the set, starts at the point; null when none.
    static FBarrier* FindBarrierOfPoint(FBarrierPoint* point, FIntersectIndirectLSet& intersects);

    int16 GetCount() const { return count_; }
    int16 GetBaseIndex() const { return baseIndex_; }
    int16 GetCounter() const { return counter_; }
    bool More() const { return more_ != 0; }
    int16 GetCombinations() const { return combinations_; }
    bool IsBaseCombination() const { return counter_ == baseIndex_; }
    const PertInfo& GetInfo(int i) const { return infos_[i]; }
    const ResultCache& GetCache() const { return cache_; }

private:
    void ComputeBaseIndex();

    PertInfo infos_[2];
    ResultCache cache_;
    int16 count_ = 0;
    int16 baseIndex_ = 0;
    int16 counter_ = 0;
    int16 more_ = 1;
    int16 combinations_ = 0;
};

}  // namespace vek
