// sndrtbl.cpp — the sound levels table over the run's receivers and their results.
#include "tables/sndrtbl.h"

#include "nobject/prefer.h"

namespace vek {

FReceiverRowInputs ReceiverRowInputs(const FReceiver& receiver) {
    FReceiverRowInputs in;
    in.name = receiver.name_.str();
    in.number = receiver.sequenceNumber_;
    in.dwellingUnits = receiver.dwellingUnits_;
    in.existingLevel = receiver.existingLevel_;
    in.impactCriterion = receiver.impactCriteria_;
    in.substantialIncrease = receiver.substantialIncrease_;
    in.noiseReductionGoal = receiver.noiseReductionGoal_;
    return in;
}

FSoundResultsByReceiverTable::FSoundResultsByReceiverTable(FRun& run, FBarrierDesign* design)
    : FRunTableCore(run) {
    HoldDesign(design);
}

FSoundResultsByReceiverTable::~FSoundResultsByReceiverTable() { HoldDesign(nullptr); }

void FSoundResultsByReceiverTable::HoldDesign(FBarrierDesign* design) {
    if (design) design->Hold();
    if (design_) design_->Release();
    design_ = design;
}

std::string FSoundResultsByReceiverTable::GetDesignName() const {
    return design_ ? design_->name_.str() : std::string();
}

std::vector<PtObjectId> FSoundResultsByReceiverTable::ReceiverIds() {
    std::vector<PtObjectId> ids;
    if (design_) {
        for (long i = 0; i < design_->receivers_.GetNum(); ++i)
            if (const PtRefBase* ref = design_->receivers_.At(i)) ids.push_back(ref->GetId());
        return ids;
    }
    PtBase* db = GetDatabase();
    if (!db) return ids;
    if (const int16 st = db->ListIds(FReceiver::StaticClassInfo(), ids); st != PtOK) {
        ReportError(st, __LINE__);
        ids.clear();
    }
    return ids;
}

void FSoundResultsByReceiverTable::FillRows() {
    dataEnd_ = Rows().Count();
    {
        PtHolder<FPreferences> preferences(GetRun().GetPreferences());
        if (!preferences || (preferences->resultsValid_ != 1 && preferences->resultsValid_ != 2))
            return;
    }
    const int32 start = dataEnd_;
    for (PtObjectId id : ReceiverIds()) AddObjectRows(id, false);
    if (dataEnd_ > start) AppendDwellingSummary(Rows(), ColumnCount());
}

int16 FSoundResultsByReceiverTable::ChosenStep(const PtRefBase& point, int16& step) {
    step = 0;
    return design_ ? design_->GetPerturbIndexByPoint(point, step) : int16{PtOK};
}

bool FSoundResultsByReceiverTable::DesignEnergy(FReceiverResults& results, double& energy) {
    energy = results.unperturbedEnergy_;
    for (long i = 0; i < results.perturbResults.GetNum(); ++i) {
        FPerturbVectorResult* result = nullptr;
        if (const int16 st = results.perturbResults.Get(result, i, PtSTART); st != PtOK) {
            ReportError(st, __LINE__);
            return true;  // the sum ends; the row keeps what it has
        }
        PtHolder<FPerturbVectorResult> held(result);
        float32 level = 0;
        const int16 st = design_->GetLevelForSelection(
            result->barrier, result->barrierPoint, result->GetSecondBarrier(),
            result->GetSecondPoint(), result->levels.Values(), level);
        if (st != PtOK) return true;
        if (level < 0) return false;
        energy += level;
    }
    return true;
}

FReceiver* FSoundResultsByReceiverTable::LoadReceiver(PtObjectId id, PtHolder<PtObject>& object,
                                                      PtHolder<FReceiverResults>* results) {
    PtBase* db = GetDatabase();
    if (!db || id == kNoObject) return nullptr;
    if (const int16 st = db->Load(id, object.out()); st != PtOK) {
        ReportError(st, __LINE__);
        return nullptr;
    }
    auto* receiver = dynamic_cast<FReceiver*>(object.get());
    if (!receiver || !results || receiver->results_.IsEmpty()) return receiver;
    if (const int16 st = receiver->results_.Get(results->out()); st != PtOK)
        ReportError(st, __LINE__);
    return receiver;
}

void FSoundResultsByReceiverTable::AddObjectRows(PtObjectId id, bool) {
    PtHolder<PtObject> object;
    PtHolder<FReceiverResults> heldResults;
    FReceiver* receiver = LoadReceiver(id, object, &heldResults);
    if (!receiver || !heldResults) return;
    FReceiverResults* results = heldResults.get();
    const FReceiverRowInputs inputs = ReceiverRowInputs(*receiver);
    for (long p = 0; p < receiver->points_.GetNum(); ++p) {
        const PtRefBase* point = receiver->points_.At(p);
        bool valid = results->problem_ == 0;
        double e1 = results->inputHeightEnergy_;
        if (design_ && valid) valid = DesignEnergy(*results, e1);
        InsertRow(dataEnd_++, std::make_unique<FResultsByReceiverRow>(
                                  id, point ? point->GetId() : kNoObject, inputs, valid,
                                  results->noBarrierEnergy_, e1));
    }
}

void FSoundResultsByReceiverTable::ObjectChanged(PtObjectId id) {
    PtHolder<PtObject> object;
    FReceiver* receiver = LoadReceiver(id, object, nullptr);
    if (!receiver) return;
    const FReceiverRowInputs inputs = ReceiverRowInputs(*receiver);
    bool changed = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FResultsByReceiverRow*>(Rows().At(i));
        if (!row || row->GetObjectRef() != id) continue;
        row->SetInputs(inputs);
        row->Mark(kRowStale, row->Is(kRowResident));
        changed = true;
    }
    if (!changed) return;
    RecomputeSummaryLines(Rows());
    RefreshStaleRows();
}

void FSoundResultsByReceiverTable::ObjectDeleted(PtObjectId id) {
    const int32 before = Rows().Count();
    FRunTableCore::ObjectDeleted(id);
    const int32 removed = before - Rows().Count();
    if (removed <= 0) return;
    dataEnd_ -= removed;
    RecomputeSummaryLines(Rows());
    RefreshStaleRows();
}

FRunTableCore::FAfter FSoundResultsByReceiverTable::PerturbChanged(
    const PerturbNotificationStruct& change) {
    if (!design_ || change.design.GetId() != design_->GetId() || change.perturb.IsEmpty())
        return FAfter::kNothing;
    FPerturb* perturb = nullptr;
    if (const int16 st = change.perturb.Get(perturb); st != PtOK) {
        ReportError(st, __LINE__);
        return FAfter::kNothing;
    }
    const PtObjectId changedPoint = perturb->first_.GetId();
    const int16 newStep = perturb->step_;
    perturb->Release();
    const int16 previousStep = change.previousStep;

    // The step of a point: the changed one at the step asked for, the others as chosen.
    auto stepOf = [&](const PtRefBase& point, bool previous, int16& step) {
        if (point.GetId() == changedPoint) {
            step = previous ? previousStep : newStep;
            return int16{PtOK};
        }
        return ChosenStep(point, step);
    };
    bool anyChanged = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FResultsByReceiverRow*>(Rows().At(i));
        if (!row || row->GetRowKind() != kRowData) continue;
        PtHolder<PtObject> object;
        PtHolder<FReceiverResults> heldResults;
        if (!LoadReceiver(row->GetObjectRef(), object, &heldResults) || !heldResults) continue;
        FReceiverResults* results = heldResults.get();
        const long count = results->perturbResults.GetNum();
        for (long r = 0; r < count; ++r) {
            FPerturbVectorResult* result = nullptr;
            if (const int16 st = results->perturbResults.Get(result, r, PtSTART); st != PtOK) {
                ReportError(st, __LINE__);
                break;
            }
            PtHolder<FPerturbVectorResult> held(result);
            const PtOnDemand<FBarrierPoint>* second = result->GetSecondPoint();
            const bool pair = second && !second->IsEmpty();
            if (result->barrierPoint.GetId() != changedPoint &&
                !(pair && second->GetId() == changedPoint))
                continue;
            long stride = 0;
            if (pair) {
                FBarrierPoint* point = nullptr;
                if (const int16 st = second->Get(point); st != PtOK) {
                    ReportError(st, __LINE__);
                    continue;
                }
                stride = static_cast<long>(point->stepsDown_) + point->stepsUp_ + 2;
                point->Release();
            }
            auto indexAt = [&](bool previous, long& index) {
                int16 s1 = 0, s2 = 0;
                if (stepOf(result->barrierPoint, previous, s1) != PtOK) return false;
                index = s1;
                if (pair) {
                    if (stepOf(*second, previous, s2) != PtOK) return false;
                    index = stride * s1 + s2;
                }
                return index >= 0 && index < result->levels.GetNum();
            };
            long now = 0, before = 0;
            if (!indexAt(false, now) || !indexAt(true, before)) continue;
            const std::vector<float32>& levels = result->levels.Values();
            row->AddBarrierEnergy(static_cast<double>(levels[size_t(now)]) -
                                  levels[size_t(before)]);
            if (levels[size_t(now)] < 0) row->SetInvalid();
        }
        if (count > 0) {
            row->Recompute();
            if (row->Is(kRowResident)) row->Mark(kRowStale, true);
            anyChanged = true;
        }
    }
    if (anyChanged) RecomputeSummaryLines(Rows());
    return FAfter::kNothing;
}

FRunTableCore::FAfter FSoundResultsByReceiverTable::DesignDeleted(
    const BarrierDesignNotificationStruct& s) {
    if (!design_ || !s.design || s.design->GetId() != design_->GetId()) return FAfter::kNothing;
    HoldDesign(nullptr);
    return FAfter::kClose;
}

FRunTableCore::FAfter FSoundResultsByReceiverTable::DesignReplaced(
    const BarrierDesignReplacedStruct& s) {
    if (!design_ || !s.oldDesign || s.oldDesign->GetId() != design_->GetId() || !s.newDesign)
        return FAfter::kNothing;
    HoldDesign(s.newDesign);
    Revert();
    return FAfter::kNothing;
}

FRunTableCore::FAfter FSoundResultsByReceiverTable::LevelsCalculated() {
    Revert();
    return FAfter::kNothing;
}

}  // namespace vek
