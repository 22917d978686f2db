#include "parallel/pbarcalc.h"

#include <memory>

#include "calcsnd/emit.h"
#include "calcsnd/longrun.h"
#include "nobject/frun.h"
#include "nobject/tldesign.h"
#include "parallel/parachk.h"
#include "parallel/tollmar.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "PBARVIEW";
constexpr const char* kDiagnosticFile = "tollmar.zor";
constexpr uint32 kDataValid = 26113;
constexpr uint32 kCompleted = 26114;
constexpr uint32 kAborted = 26115;

// The check, under its own guard, and the question before valid results go:
// false ends the command before anything changed.
bool MayCalculate(FLongRun& op, TLDesign* design, const FParallelCalculateView& view) {
    if (CheckParallelInput(op.Window(), &op.Run(), design) == 0) return false;
    // When the check's guard had input dialogs apply their changes, the
    // results are no longer the design's and nobody is asked.
    const bool dirty = view.isDirty && view.isDirty();
    return dirty || design->calculationStatus_ != kTLResultsValid ||
           MessageBox(op.Window(), ApplicationText(kDataValid), kParallelDesignCaption, MB_YESNO) ==
               IDYES;
}

}  // namespace

int16 CalculateParallelDesign(TWindow* window, FRun* run, TLDesign* design,
                              const FParallelCalculateView& view) {
    if (!design) return kParallelNotCalculated;
    // Inside the run's standing transaction: no transaction guard of its own,
    // and no results-valid flag of the run; the design keeps its own status.
    FLongRun op(window, run,
                {.kind = FLongOperationKind::ParallelCalculation,
                 .progressCaption = "Tollmar Calculation",
                 .deleteRunTimeObjects = false,
                 .makeRunRecords = true,
                 .ready = [&](FLongRun& r) { return MayCalculate(r, design, view); }});
    if (!op.Start()) return kParallelNotCalculated;
    // The run's emission, made as the calculation started: without it the user's vehicles
    // would not be the run's (told).
    if (!LoadUserDefinedVehicles(op.Context(), run)) return kParallelNotCalculated;
    op.Progress().SetLine1Text("Converting design data");
    op.Progress().Show();
    design->calculationStatus_ = kTLAborted;
    std::ostream* file = op.DiagnosticsFile(GetDiagnosticsParallel(), kDiagnosticFile);
    auto tollmar = std::make_unique<Tollmar>(file);

    // A conversion that failed part-way must not be calculated: its records
    // would stand for a design that is not the user's.
    int16 done = 0;
    if (tollmar->ConvertDesign(design) == PtOK) {
        tollmar->WriteInputSummary();
        tollmar->PrepareGeometry();
        done = tollmar->TraceSources(&op.Progress());
    }
    op.CloseProgress();

    if (done == 1) {
        tollmar->StoreResults(design);
        design->calculationStatus_ = kTLResultsValid;
        design->remembered_ = 0;  // not changed since the calculation
    } else {
        design->calculationStatus_ = kTLAborted;
    }
    if (const int16 st = design->Store(); st != PtOK) ReportDBError(window, st, kModule, __LINE__);
    MessageBox(window, ApplicationText(done == 1 ? kCompleted : kAborted), kParallelDesignCaption,
               MB_OK);
    if (view.calculated) view.calculated(design);
    return done == 1 ? kParallelCalculated : kParallelAborted;
    // The calculation object, the diagnostic file and the busy guard go here.
}

}  // namespace vek
