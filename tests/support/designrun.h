// designrun.h — a run database with calculated results and a barrier design over them, made
// directly (no calculation), for the tests and benchmarks of the result tables.
#pragma once
#include <functional>
#include <vector>

#include "calcsnd/results.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "tests/support/databaserun.h"

namespace vek::test {

// A run with results and a barrier design: one wall of resultsPerReceiver + 1 points (2 steps up
// and down), receivers with a point each whose results hold, for each of the wall's first
// points, a perturbation result of 6 energies 1e5 / (step + 1), and a design of the wall (every
// segment at its input height, step 3) and all receivers.
class FDesignRun {
public:
    // db: an open run database of the program's classes, the caller's. scale, when given,
    // multiplies the energies of receiver r's result for the wall's point k.
    FDesignRun(PtBase* db, int receivers, int resultsPerReceiver,
               const std::function<float(int r, int k)>& scale = nullptr)
        : run_(db) {
        if (!db) return;
        db->BeginTransaction();
        PtHolder<FPreferences> preferences(run_.GetPreferences());
        preferences->resultsValid_ = 2;
        preferences->Store();
        auto* wall = new FBarrier;
        wall->Assign(db);
        for (int i = 0; i <= resultsPerReceiver; ++i) {
            auto* p = new FBarrierPoint;
            p->x_.SetValue(static_cast<float>(100 * i));
            p->height_.SetValue(10);
            p->increment_.SetValue(1);
            p->stepsUp_ = p->stepsDown_ = 2;
            p->Assign(db);
            p->Store();
            wall->points_.Append(p);
            points_.push_back(p->GetId());
            p->Release();
        }
        wall->Store();
        design_ = new FBarrierDesign;
        design_->Assign(db);
        auto* wrapper = new FBarrierWrapper(wall);
        wrapper->Assign(db);
        wrapper->Store();
        design_->wrappers_.Append(wrapper);
        for (int r = 0; r < receivers; ++r) {
            auto* receiver = new FReceiver;
            receiver->name_ = "R" + std::to_string(r + 1);
            receiver->sequenceNumber_ = r + 1;
            receiver->existingLevel_ = 55;
            receiver->Assign(db);
            auto* point = new FPoint;
            point->Assign(db);
            point->Store();
            receiver->points_.Append(point);
            point->Release();
            auto* results = new FReceiverResults;
            results->noBarrierEnergy_ = 1e7f;
            results->inputHeightEnergy_ = 2e6f;
            results->unperturbedEnergy_ = 1e6f;
            results->Assign(db);
            for (int k = 0; k < resultsPerReceiver; ++k) {
                PtObject* loaded = nullptr;
                db->Load(points_[size_t(k)], loaded);
                auto* result = new FPerturbVectorResult(wall, dynamic_cast<FBarrierPoint*>(loaded));
                loaded->Release();
                const float factor = scale ? scale(r, k) : 1.0f;
                for (int s = 0; s < 6; ++s) result->levels.Append(factor * 1e5f / float(s + 1));
                result->Assign(db);
                result->Store();
                results->perturbResults.Append(result);
                result->Release();
            }
            results->Store();
            receiver->results_.SetReference(results);
            results->Release();
            receiver->Store();
            design_->receivers_.Append(receiver);
            receiver->Release();
        }
        design_->Store();
        wall->Release();
        wrapper->Release();
        db->CommitTransaction();
        ok_ = true;
    }
    ~FDesignRun() {
        if (design_) design_->Release();
    }
    bool ok() const { return ok_; }
    FDatabaseRun& run() { return run_; }
    FBarrierDesign* design() const { return design_; }
    PtObjectId point(int k) const { return points_[size_t(k)]; }

private:
    FDatabaseRun run_;
    FBarrierDesign* design_ = nullptr;
    std::vector<PtObjectId> points_;
    bool ok_ = false;
};

// The design's choice for segment k of its first wrapper moved to the step and stored, as the
// design's view keeps it, and the notification 28 that tells it (empty when there is no such
// segment).
inline PerturbNotificationStruct StepDesignSegment(FBarrierDesign& design, long k, int16 step) {
    PerturbNotificationStruct change;
    FBarrierWrapper* wrapper = nullptr;
    if (design.wrappers_.Get(wrapper, 0, PtSTART) != PtOK) return change;
    PtHolder<FBarrierWrapper> heldWrapper(wrapper);
    FPerturb* perturb = nullptr;
    if (wrapper->perturbs_.Get(perturb, k, PtSTART) != PtOK) return change;
    PtHolder<FPerturb> held(perturb);
    change.design.SetReference(&design);
    change.wrapper.SetReference(wrapper);
    change.perturb.SetReference(perturb);
    change.previousStep = perturb->step_;
    perturb->step_ = step;
    perturb->Store();
    return change;
}

// A stored design of every barrier (each segment at its input height) and every receiver of the
// run, held for the caller (null when it could not be made).
inline FBarrierDesign* DesignOfEverything(PtBase* db, const char* name) {
    auto* design = new FBarrierDesign;
    design->name_ = name;
    bool ok = design->Assign(db) == PtOK;
    std::vector<PtObjectId> ids;
    ok = ok && db->ListIds(FBarrier::StaticClassInfo(), ids) == PtOK;
    for (PtObjectId id : ids) {
        PtHolder<PtObject> barrier;
        ok = ok && db->Load(id, barrier.out()) == PtOK;
        if (!ok) break;
        PtHolder<FBarrierWrapper> wrapper(
            new FBarrierWrapper(dynamic_cast<FBarrier*>(barrier.get())));
        ok = wrapper->Assign(db) == PtOK && wrapper->Store() == PtOK &&
             design->wrappers_.Append(wrapper.get()) == PtOK;
    }
    ok = ok && db->ListIds(FReceiver::StaticClassInfo(), ids) == PtOK;
    for (PtObjectId id : ids) {
        PtHolder<PtObject> receiver;
        ok = ok && db->Load(id, receiver.out()) == PtOK &&
             design->receivers_.Append(dynamic_cast<FReceiver*>(receiver.get())) == PtOK;
    }
    ok = ok && design->Store() == PtOK;
    if (!ok) {
        design->Release();
        return nullptr;
    }
    return design;
}

}  // namespace vek::test
