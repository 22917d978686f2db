// pertcache.h — what the result tables read of a barrier design and of the receivers' results,
// read once and kept: the step a design has chosen for each barrier segment, the step ranges of
// the barrier points, and a receiver's results with their perturbation energies. Walking the
// design's wrappers or loading every perturbation result again for each result shown costs
// seconds over a few thousand receivers; these copies make a step change a walk over memory.
#pragma once
#include <array>
#include <unordered_map>
#include <vector>

#include "calcsnd/results.h"
#include "nobject/barrdesn.h"
#include "platform/db/ptbase.h"

namespace vek {

// The step ranges of barrier points, each point loaded once.
class FPointStepRanges {
public:
    struct Range {
        int16 down = 0;
        int16 up = 0;
        // Steps of the point: down + up + 2.
        long Count() const { return long(down) + up + 2; }
    };
    explicit FPointStepRanges(PtBase* db = nullptr) : db_(db) {}
    void SetDatabase(PtBase* db) {
        db_ = db;
        ranges_.clear();
    }
    // The point's range; the status of a failed load (not reported) otherwise.
    int16 Get(PtObjectId point, Range& out);
    void Clear() { ranges_.clear(); }

private:
    PtBase* db_;
    std::unordered_map<PtObjectId, Range> ranges_;
};

// The step a design has chosen for each barrier segment, by the barrier point that starts it.
class FChosenSteps {
public:
    // Reads every wrapper and perturbation of the design once; the status of a failed walk
    // (reported by the design's look-up) otherwise, with what was read kept.
    int16 Read(FBarrierDesign& design);
    void Clear() { steps_.clear(); }
    // The chosen step, 0 when no wrapper of the design has a segment starting at the point.
    int16 StepOf(PtObjectId point) const;
    void SetStep(PtObjectId point, int16 step) { steps_[point] = step; }
    bool Has(PtObjectId point) const { return steps_.count(point) != 0; }

private:
    std::unordered_map<PtObjectId, int16> steps_;
};

// One perturbation result of a receiver as kept in memory.
struct FPerturbEnergies {
    PtObjectId barrier = kNoObject;
    PtObjectId point = kNoObject;          // starts the perturbed segment
    PtObjectId secondBarrier = kNoObject;  // of a pair; none for a single segment
    PtObjectId secondPoint = kNoObject;
    long secondSteps = 0;  // steps of the second point (a pair's stride)
    std::vector<float32> levels;

    bool IsPair() const { return secondPoint != kNoObject; }
    // The index of the energy for the two steps (the second ignored for a single segment);
    // -1 outside the stored energies.
    long IndexOf(int16 first, int16 second) const;
    // The energy at those steps; false outside the stored energies.
    bool EnergyAt(int16 first, int16 second, float32& energy) const;
};

// A receiver's results as kept in memory.
struct FReceiverEnergies {
    int16 problem = 0;
    float32 noBarrierEnergy = 0;
    float32 inputHeightEnergy = 0;
    float32 unperturbedEnergy = 0;
    std::array<float32, kVehicleTypeCount> vehicleEnergy{};
    std::vector<FPerturbEnergies> perturbs;
    // The energy of the result at the steps the design chose; false outside its energies.
    bool ChosenEnergy(const FPerturbEnergies& r, const FChosenSteps& steps, float32& e) const {
        return r.EnergyAt(steps.StepOf(r.point), steps.StepOf(r.secondPoint), e);
    }
};

// Copies the results with every perturbation result (each loaded once). A failed load answers
// its status (not reported); the copy then holds the results read before it.
int16 ReadReceiverEnergies(FReceiverResults& results, FPointStepRanges& ranges,
                           FReceiverEnergies& out);

}  // namespace vek
