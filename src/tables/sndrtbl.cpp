// sndrtbl.cpp — the sound levels table over the run's receivers and their results.
#include "tables/sndrtbl.h"

namespace vek {

// Fills the sound levels table and keeps its rows in step with changed receivers and design steps.
// A fill reads the energies of each receiver into energies_, chooses the energy with barriers and
// adds a row for each receiver point, then the summary. Later step changes work from energies_ and
// shift the energy in the rows, without loading the results again. Handlers that alter rows finish
// them first and recompute the summary lines afterwards, because those lines are derived from the
// rows.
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

void FSoundResultsByReceiverTable::FillRows() {
    if (!BeginResultsFill()) return;
    const int32 start = dataEnd_;
    for (PtObjectId id : ReceiverIds()) AddObjectRows(id, false);
    // Without a new receiver row there is nothing to sum up, so the summary is left out.
    if (dataEnd_ > start) AppendDwellingSummary(Rows(), ColumnCount());
}

bool FSoundResultsByReceiverTable::DesignEnergy(const FReceiverEnergies& results,
                                                double& energy) const {
    // The sum starts from the part that no design step alters and adds the energy of each chosen
    // step: 100 with 20 and 5 gives 125.
    energy = results.unperturbedEnergy;
    for (const FPerturbEnergies& r : results.perturbs) {
        float32 level = 0;
        if (!results.ChosenEnergy(r, steps_, level)) return true;  // the sum ends here
        // A negative energy marks a step without a usable result, and one such segment makes the
        // whole sum invalid.
        if (level < 0) return false;
        energy += level;
    }
    return true;
}

void FSoundResultsByReceiverTable::AddObjectRows(PtObjectId id, bool) {
    PtHolder<PtObject> object;
    PtHolder<FReceiverResults> heldResults;
    FReceiver* receiver = LoadReceiver(id, object, &heldResults);
    if (!receiver || !heldResults) return;
    // The entry outlives this call because PerturbChanged looks it up by receiver id.
    FReceiverEnergies& results = energies_[id];
    if (const int16 st = ReadReceiverEnergies(*heldResults, ranges_, results); st != PtOK)
        ReportError(st, __LINE__);  // the sum keeps the results read
    const FReceiverRowInputs inputs = ReceiverRowInputs(*receiver);
    for (long p = 0; p < receiver->points_.GetNum(); ++p) {
        const PtRefBase* point = receiver->points_.At(p);
        bool valid = results.problem == 0;
        // The energy at input heights stands for a table without a design; with one, DesignEnergy
        // replaces it.
        double e1 = results.inputHeightEnergy;
        if (design_ && valid) valid = DesignEnergy(results, e1);
        InsertRow(dataEnd_++, std::make_unique<FResultsByReceiverRow>(
                                  id, point ? point->GetId() : kNoObject, inputs, valid,
                                  results.noBarrierEnergy, e1));
    }
}

void FSoundResultsByReceiverTable::ObjectChanged(PtObjectId id) {
    PtHolder<PtObject> object;
    // Null is passed for the results because a receiver's inputs do not alter its energies.
    FReceiver* receiver = LoadReceiver(id, object, nullptr);
    if (!receiver) return;
    const FReceiverRowInputs inputs = ReceiverRowInputs(*receiver);
    bool changed = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FResultsByReceiverRow*>(Rows().At(i));
        // A receiver with several points has several rows, so the search goes on after a match.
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
    // When no row belonged to the receiver, the summary is still right and nothing needs
    // refreshing.
    if (DeleteObjectRows(id) <= 0) return;
    energies_.erase(id);
    RecomputeSummaryLines(Rows());
    RefreshStaleRows();
}

FRunTableCore::FAfter FSoundResultsByReceiverTable::PerturbChanged(
    const PerturbNotificationStruct& change) {
    PtObjectId changedPoint = kNoObject;
    int16 newStep = 0;
    if (!ChangedSegment(change, changedPoint, newStep)) return FAfter::kNothing;
    const int16 previousStep = change.previousStep;

    // The other segments keep the steps read now; the changed one is asked for at both steps.
    ReadChosenSteps();
    // Gives the steps before and after the change. Only the changed point differs between the two,
    // so the difference in energy comes from that point alone.
    auto stepOf = [&](PtObjectId point, bool previous) {
        if (point == changedPoint) return previous ? previousStep : newStep;
        return steps_.StepOf(point);
    };
    bool anyChanged = false;
    for (int32 i = 0; i < Rows().Count(); ++i) {
        auto* row = dynamic_cast<FResultsByReceiverRow*>(Rows().At(i));
        if (!row || row->GetRowKind() != kRowData) continue;
        const auto found = energies_.find(row->GetObjectRef());
        if (found == energies_.end()) continue;
        const FReceiverEnergies& results = found->second;
        for (const FPerturbEnergies& r : results.perturbs) {
            // An entry can depend on two segments, so a change at either of them matters.
            if (r.point != changedPoint && r.secondPoint != changedPoint) continue;
            float32 now = 0, before = 0;
            // Both energies are needed for a difference; if one cannot be found, the row's energy
            // is left alone.
            if (!r.EnergyAt(stepOf(r.point, false), stepOf(r.secondPoint, false), now) ||
                !r.EnergyAt(stepOf(r.point, true), stepOf(r.secondPoint, true), before))
                continue;
            // The row moves by the difference: from 20 to 12 is a step of -8, which takes a sum of
            // 125 to 117.
            row->AddBarrierEnergy(static_cast<double>(now) - before);
            if (now < 0) row->SetInvalid();
        }
        if (!results.perturbs.empty()) {
            // One conversion follows all the energy steps of the row.
            row->Recompute();
            if (row->Is(kRowResident)) row->Mark(kRowStale, true);
            anyChanged = true;
        }
    }
    if (anyChanged) RecomputeSummaryLines(Rows());
    return FAfter::kNothing;
}

}  // namespace vek
