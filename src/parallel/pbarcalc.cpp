#include "parallel/pbarcalc.h"

#include <fstream>
#include <memory>

#include "calcsnd/emit.h"
#include "nobject/frun.h"
#include "nobject/tldesign.h"
#include "parallel/parachk.h"
#include "parallel/tollmar.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "PBARVIEW";
constexpr const char* kDiagnosticFile = "tollmar.zor";

// Steps 5 to 13 of the command: the calculation proper. Answers whether it
// completed; the design's status and results are set and stored either way.
bool RunTollmar(TWindow* window, FRun* run, TLDesign* design) {
    TWaitCursor wait;
    auto progress = CreateProgressDialog(window, 0, 100, "Tollmar Calculation");
    if (progress) {
        progress->EnableOk(false);
        progress->EnableCancel(false);
        progress->SetLine1Text("Converting design data");
        progress->Show();
    }
    design->calculationStatus_ = kTLAborted;

    std::unique_ptr<std::ofstream> file;
    if (GetDiagnosticsParallel() != 0) {
        file = std::make_unique<std::ofstream>(kDiagnosticFile, std::ios::trunc);
        if (!*file) file.reset();
    }
    LoadUserDefinedVehicles(run);
    auto tollmar = std::make_unique<Tollmar>(file.get());

    // A conversion that failed part-way must not be calculated: its records
    // would stand for a design that is not the user's.
    int16 done = 0;
    if (tollmar->ConvertDesign(design) == PtOK) {
        tollmar->WriteInputSummary();
        tollmar->PrepareGeometry();
        done = tollmar->TraceSources(progress.get());
    }
    progress.reset();

    if (done == 1) {
        tollmar->StoreResults(design);
        design->calculationStatus_ = kTLResultsValid;
        design->remembered_ = 0;  // changed since the calculation: no longer
    } else {
        design->calculationStatus_ = kTLAborted;
    }
    if (const int16 st = design->Store(); st != PtOK) ReportDBError(window, st, kModule, __LINE__);
    MessageBox(window, done == 1 ? "Process completed successfully" : "Process Aborted",
               kParallelDesignCaption, MB_OK);
    return done == 1;
}

}  // namespace

int16 CalculateParallelDesign(TWindow* window, FRun* run, TLDesign* design,
                              const FParallelCalculateView& view) {
    if (!run || !design || IsLongOperationRunning()) return kParallelNotCalculated;
    // While it runs, the run cannot close and its objects cannot be edited.
    FLongOperation busy(FLongOperationKind::ParallelCalculation);
    if (CheckParallelInput(window, run, design) == 0) return kParallelNotCalculated;
    const bool dirty = view.isDirty && view.isDirty();
    if (!dirty && design->calculationStatus_ == kTLResultsValid &&
        MessageBox(window, "Current data is valid.\nDiscard and recalculate?",
                   kParallelDesignCaption, MB_YESNO) != IDYES)
        return kParallelNotCalculated;

    const bool completed = RunTollmar(window, run, design);
    if (view.calculated) view.calculated(design);
    return completed ? kParallelCalculated : kParallelAborted;
}

}  // namespace vek
