// dsgntbl.cpp — the design tables' shared part.
#include "tables/dsgntbl.h"

#include "nobject/prefer.h"
#include "platform/db/dberror.h"

namespace vek {

// Keeps what the barrier design tables have in common: picking receivers or barriers from the held
// design or, without one, from the whole run, loading them, and tracking dataEnd_, the position
// for the next data row. BeginResultsFill has to run before results rows are added, since it
// resets that position and the cached energies and reads the design's steps. ChangedSegment
// decodes a step notification, and DeleteObjectRows moves the position when an object's rows go.
FRunTableCore::FAfter FDesignTableCore::DesignDeleted(const BarrierDesignNotificationStruct& s) {
    return DesignGone(s.design);
}

FRunTableCore::FAfter FDesignTableCore::DesignReplaced(const BarrierDesignReplacedStruct& s) {
    return DesignCopied(s.oldDesign, s.newDesign);
}

FRunTableCore::FAfter FDesignTableCore::LevelsCalculated() {
    Revert();
    return FAfter::kNothing;
}

std::vector<PtObjectId> FDesignTableCore::ReceiverIds() {
    std::vector<PtObjectId> ids;
    if (design_) {
        for (long i = 0; i < design_->receivers_.GetNum(); ++i)
            if (const PtRefBase* ref = design_->receivers_.At(i)) ids.push_back(ref->GetId());
        // A design without receivers gives an empty list here; only a table without a design falls
        // back to the whole run.
        return ids;
    }
    return RunIds(FReceiver::StaticClassInfo());
}

void FDesignTableCore::AddBarrierRows() {
    dataEnd_ = Rows().Count();
    if (!design_) {
        for (PtObjectId id : BarrierIds()) AddObjectRows(id, false);
        return;
    }
    for (long i = 0; i < design_->wrappers_.GetNum(); ++i)
        if (const PtRefBase* ref = design_->wrappers_.At(i)) AddObjectRows(ref->GetId(), false);
}

std::vector<PtObjectId> FDesignTableCore::BarrierIds() {
    return RunIds(FBarrier::StaticClassInfo());
}

bool FDesignTableCore::BeginResultsFill() {
    dataEnd_ = Rows().Count();
    // Dropped before the results check, so a run without valid results keeps no energies from an
    // earlier fill.
    energies_.clear();
    ranges_.SetDatabase(GetDatabase());
    if (!RunHasResultsToShow()) return false;
    ReadChosenSteps();
    return true;
}

bool FDesignTableCore::ChangedSegment(const PerturbNotificationStruct& change, PtObjectId& point,
                                      int16& step) const {
    point = kNoObject;
    step = 0;
    // point and step are already reset here, so a refused notification leaves kNoObject and 0
    // behind.
    if (!design_ || change.design.GetId() != design_->GetId() || change.perturb.IsEmpty())
        return false;
    FPerturb* perturb = nullptr;
    if (const int16 st = change.perturb.Get(perturb); st != PtOK) {
        ReportError(st, __LINE__);
        return false;
    }
    // Both values are copied out before Release, after which perturb must not be used.
    point = perturb->first_.GetId();
    step = perturb->step_;
    perturb->Release();
    return point != kNoObject;
}

void FDesignTableCore::ReadChosenSteps() {
    if (!design_) return;
    if (const int16 st = steps_.Read(*design_); st != PtOK) ReportError(st, __LINE__);
}

bool FDesignTableCore::RunHasResultsToShow() {
    PtHolder<FPreferences> preferences(GetRun().GetPreferences());
    return preferences && (preferences->resultsValid_ == 1 || preferences->resultsValid_ == 2);
}

FReceiver* FDesignTableCore::LoadReceiver(PtObjectId id, PtHolder<PtObject>& object,
                                          PtHolder<FReceiverResults>* results) {
    PtBase* db = GetDatabase();
    if (!db || id == kNoObject) return nullptr;
    if (const int16 st = db->Load(id, object.out()); st != PtOK) {
        ReportError(st, __LINE__);
        return nullptr;
    }
    auto* receiver = dynamic_cast<FReceiver*>(object.get());
    if (!receiver || !results || receiver->results_.IsEmpty()) return receiver;
    // A failed results load is reported but the receiver is still returned, so callers must check
    // the results holder separately.
    if (const int16 st = receiver->results_.Get(results->out()); st != PtOK)
        ReportError(st, __LINE__);
    return receiver;
}

int32 FDesignTableCore::DeleteObjectRows(PtObjectId object) {
    const int32 before = Rows().Count();
    // The qualified call bypasses virtual dispatch: FDiagnosisTable::ObjectDeleted calls this
    // method, so a plain call would recurse without end.
    FRunTableCore::ObjectDeleted(object);
    const int32 removed = before - Rows().Count();
    // With 10 rows before and 7 after, removed is 3 and the next data row goes three places higher
    // up.
    dataEnd_ -= removed;
    return removed;
}

void FDiagnosisTable::ObjectDeleted(PtObjectId receiver) {
    DeleteObjectRows(receiver);
    energies_.erase(receiver);
}

bool LoadObjectLabel(PtBase* db, PtObjectId id, const char* module, std::string& name,
                     long& number) {
    name.clear();
    number = 0;
    if (!db || id == kNoObject) return false;
    PtObject* loaded = nullptr;
    if (const int16 st = db->Load(id, loaded); st != PtOK) {
        ReportDBError(nullptr, st, module, __LINE__);
        return false;
    }
    PtHolder<PtObject> hold(loaded);
    if (const auto* receiver = dynamic_cast<const FReceiver*>(loaded)) {
        name = receiver->name_.str();
        number = receiver->sequenceNumber_;
    } else if (const auto* point = dynamic_cast<const FPoint*>(loaded)) {
        PtString text;
        point->GetName(text);
        name = text.str();
        number = point->number_;
    } else {
        // Neither receiver nor point: number stays 0 from the reset above.
        PtString text;
        loaded->GetDisplayName(text);
        name = text.str();
    }
    return true;
}

}  // namespace vek
