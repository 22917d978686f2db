// longrun.h — the steps that every long operation on a run shares, written
// once: the re-entry guard, the transaction guard with its questions, the wait
// cursor and progress dialog, the results-valid flag held at -1 while it runs
// and put right on every exit, the input check, the diagnostics files, Cancel,
// and the deletion of the run-time objects at the end. Calculate Sound Levels
// is written over it; so are the other calculations and the importers.
//
//   FLongRun op(window, run, {.kind = FLongOperationKind::Calculation,
//                             .applyPromptId = kApplyBeforeCalculating,
//                             .savePromptId = kSaveBeforeCalculating,
//                             .progressCaption = "Calculate Sound Levels",
//                             .holdResultsFlag = true});
//   if (!op.Start()) return;                  // refused or declined: nothing changed
//   if (!op.CheckInput(...)) return;          // told; the flag goes back
//   ... work, polling op.Cancelled() ...
//   op.Finish(2);                             // the final flag; else the old one returns
//
// Whatever way the operation's function is left, the destructor ends it in
// this order: progress dialog closed, run-time objects deleted, the flag put
// back (unless Finish set it), diagnostics files closed, the transaction
// resumed, the busy guard released.
#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calcsnd/calcctx.h"
#include "nobject/frun.h"
#include "platform/core/longop.h"
#include "platform/core/progress.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"

namespace vek {

class FLongRun;

struct FLongRunSteps {
    FLongOperationKind kind = FLongOperationKind::Calculation;
    // The transaction guard's questions; 0 and 0: the operation works inside
    // the run's standing transaction.
    uint32 applyPromptId = 0;
    uint32 savePromptId = 0;
    unsigned buttons = 1;
    // The progress dialog's caption; empty: no dialog. OK and Cancel start disabled.
    std::string progressCaption;
    int16 progressMinimum = 0, progressMaximum = 100;
    // The dialog waits for an outside event on its timer (TimerProgress).
    bool timedProgress = false;
    // Hold the run's results-valid flag at -1 while the operation runs.
    bool holdResultsFlag = false;
    // Delete the run's run-time objects when the operation ends.
    bool deleteRunTimeObjects = true;
    // Make the run's preferences and emission first when it lacks them: a calculation reads
    // them, its workers from their copies of the run.
    bool makeRunRecords = false;
    // Asked once the transaction guard holds, before anything changes: false
    // ends the operation (it has told the user why).
    std::function<bool(FLongRun&)> ready;
};

class FLongRun {
public:
    FLongRun(TWindow* window, FRun* run, FLongRunSteps steps);
    ~FLongRun();
    FLongRun(const FLongRun&) = delete;
    FLongRun& operator=(const FLongRun&) = delete;

    // False when the operation must not run: no run, another long operation
    // is running, an input dialog keeps unapplied changes or the user declined
    // to save, or the flag could not be read. Nothing has changed then.
    bool Start();

    TWindow* Window() const { return window_; }
    FRun& Run() const { return *run_; }
    // The operation's own mutable state, in force on this thread from Start
    // to the end (user-defined vehicles, Calc break, the engine's settings).
    FCalcContext& Context() { return context_; }
    // The dialog, after Start with a caption; CloseProgress before a last message.
    FProgressDialog& Progress() { return *progress_; }
    void CloseProgress() {
        timerProgress_ = nullptr;
        progress_.reset();
    }
    // The same dialog as a timed wait, after Start with timedProgress; null otherwise.
    FTimerProgressDialog* TimerProgress() const { return timerProgress_; }
    // The results-valid flag as Start found it.
    int16 FlagAtStart() const { return flagAtStart_; }

    // The input check, or with [Diagnostics] skipinputcheck the progress
    // texts that say it was skipped. After errors the dialog closes and the
    // failure text is shown; false then.
    bool CheckInput(const char* failureText, const char* caption);

    // A diagnostics file in the working directory, made anew, open until the
    // operation ends; null when the setting is 0 or the file cannot be made.
    std::ostream* DiagnosticsFile(int setting, const char* fileName);

    // The user's Cancel of the progress dialog, or a Calc break box of this
    // operation answered with Cancel; once true it stays true.
    bool Cancelled();

    // The last step: stores the final results-valid flag.
    void Finish(int16 resultsFlag);

private:
    // First, so that it is the last to go: the destructor's own stores are covered too.
    std::optional<FOneDBErrorBox> oneBox_;
    TWindow* window_;
    FRun* run_;
    FLongRunSteps steps_;
    std::optional<FLongOperation> busy_;
    FCalcContext context_;
    std::optional<FCalcContextScope> inForce_;
    std::optional<Transactor> transaction_;
    // Closes the diagnostics files, telling any that could not be written whole.
    void CloseDiagnosticsFiles();
    // Start's refusal: every guard it took let go, in the reverse order; false.
    bool Refuse();

    std::vector<std::unique_ptr<std::ofstream>> files_;
    std::vector<std::string> names_;  // of the files, in the same order
    std::optional<TWaitCursor> wait_;
    std::unique_ptr<FProgressDialog> progress_;
    FTimerProgressDialog* timerProgress_ = nullptr;
    int16 flagAtStart_ = 0;
    bool started_ = false;
    bool flagHeld_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
};

// Stores the run's results-valid flag; a failed store is shown.
void StoreResultsFlag(FRun* run, int16 value);

}  // namespace vek
