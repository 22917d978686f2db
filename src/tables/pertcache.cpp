// pertcache.cpp — the design's chosen steps and the receivers' results in memory.
#include "tables/pertcache.h"

namespace vek {

// Copies step ranges, chosen steps and receiver results out of the database so that later look-ups
// need only memory. FPointStepRanges loads a point at its first request and keeps the range; a
// failure is not kept, so the next request tries again. FChosenSteps has to be filled by Read
// before StepOf can give a design's choices. ReadReceiverEnergies uses the ranges to find the
// stride of each pair, and FPerturbEnergies then turns two steps into an index of its levels.
int16 FPointStepRanges::Get(PtObjectId point, Range& out) {
    out = Range{};
    if (const auto it = ranges_.find(point); it != ranges_.end()) {
        out = it->second;
        return PtOK;
    }
    if (!db_) return PtErrNotOpen;
    PtObject* loaded = nullptr;
    if (const int16 st = db_->Load(point, loaded); st != PtOK) return st;
    PtHolder<PtObject> hold(loaded);
    const auto* p = dynamic_cast<const FBarrierPoint*>(loaded);
    if (!p) return PtErrWrongClass;
    out = Range{p->stepsDown_, p->stepsUp_};
    ranges_.emplace(point, out);
    return PtOK;
}

// Drops the old steps first, so after a failed walk the map holds only what this call read.
int16 FChosenSteps::Read(FBarrierDesign& design) {
    steps_.clear();
    FBarrierWrapperOnDemandLSet& wrappers = design.wrappers_;
    FBarrierWrapper* wrapper = nullptr;
    int16 st = wrappers.Get(wrapper, 0, PtSTART);
    for (; st == PtOK; st = wrappers.Get(wrapper, 1, PtCURRENT)) {
        PtHolder<FBarrierWrapper> hold(wrapper);
        FPerturbOnDemandLSet& perturbs = wrapper->perturbs_;
        FPerturb* p = nullptr;
        int16 pst = perturbs.Get(p, 0, PtSTART);
        for (; pst == PtOK; pst = perturbs.Get(p, 1, PtCURRENT)) {
            // The first wrapper that has the point decides, as the design's own look-up does.
            steps_.emplace(p->first_.GetId(), p->step_);
            perturbs.Unget(p);
        }
        // kEndOfSet is the normal end of a walk; another status stops the outer walk too and goes
        // to the caller.
        if (pst != kEndOfSet) return pst;
    }
    return st == kEndOfSet ? int16{PtOK} : st;
}

// The 0 for an unknown point also serves single segments, whose second point is kNoObject.
int16 FChosenSteps::StepOf(PtObjectId point) const {
    const auto it = steps_.find(point);
    return it == steps_.end() ? int16{0} : it->second;
}

long FPerturbEnergies::IndexOf(int16 first, int16 second) const {
    // The levels of a pair lie row by row, with the second step running fastest: with 6 second
    // steps, first 2 and second 3 give index 6 * 2 + 3 = 15.
    const long index = IsPair() ? secondSteps * first + second : long{first};
    return index >= 0 && index < static_cast<long>(levels.size()) ? index : -1;
}

bool FPerturbEnergies::EnergyAt(int16 first, int16 second, float32& energy) const {
    const long index = IndexOf(first, second);
    energy = 0;
    if (index < 0) return false;
    energy = levels[static_cast<size_t>(index)];
    return true;
}

int16 ReadReceiverEnergies(FReceiverResults& results, FPointStepRanges& ranges,
                           FReceiverEnergies& out) {
    out = FReceiverEnergies{};
    out.problem = results.problem_;
    out.noBarrierEnergy = results.noBarrierEnergy_;
    out.inputHeightEnergy = results.inputHeightEnergy_;
    out.unperturbedEnergy = results.unperturbedEnergy_;
    for (int t = 0; t < kVehicleTypeCount; ++t)
        out.vehicleEnergy[size_t(t)] = results.vehicleEnergy_[t];
    // Read for their values only: copies of the stored rows, several to a query.
    std::vector<PtHolder<FPerturbVectorResult>> read;
    // The status is kept until the end, so the results that could be read are still copied when
    // the reading stopped early.
    const int16 readStatus = results.perturbResults.ReadMembers(read);
    out.perturbs.reserve(read.size());
    for (const PtHolder<FPerturbVectorResult>& result : read) {
        FPerturbEnergies e;
        e.barrier = result->barrier.GetId();
        e.point = result->barrierPoint.GetId();
        // A result may have no second point at all or an empty reference to one; both count as a
        // single segment and leave secondSteps at 0.
        if (const PtOnDemand<FBarrierPoint>* second = result->GetSecondPoint();
            second && !second->IsEmpty()) {
            e.secondPoint = second->GetId();
            if (const PtOnDemand<FBarrier>* b = result->GetSecondBarrier())
                e.secondBarrier = b->GetId();
            FPointStepRanges::Range range;
            if (const int16 st = ranges.Get(e.secondPoint, range); st != PtOK) return st;
            // A point with 2 steps down and 3 up has 2 + 3 + 2 = 7 steps, and that is the stride
            // IndexOf uses.
            e.secondSteps = range.Count();
        }
        e.levels = result->levels.Values();
        out.perturbs.push_back(std::move(e));
    }
    return readStatus;
}

}  // namespace vek
