/*
 * Frames a long operation on a run with steps that have to be undone in order. Start takes the
 * guards one by one and gives them all back if any step refuses; once started_ is set, the
 * destructor owns the cleanup. Three flags steer that cleanup: started_ says whether there is any,
 * flagHeld_ that the results flag was replaced by -1, and finished_ that a final value took its
 * place.
 */
#include "calcsnd/longrun.h"

#include <cerrno>

#include "calcsnd/calcsnd.h"
#include "calcsnd/inputchk.h"
#include "nobject/prefer.h"
#include "platform/core/filewrite.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"
#include "platform/db/ptobject.h"

namespace vek {
namespace {

constexpr const char* kModule = "LONGRUN";
constexpr uint32 kInputCheckSkipped1 = 26073;
constexpr uint32 kInputCheckSkipped2 = 26074;
constexpr uint32 kDiagnosticsNotWritten = 26193;
constexpr const char* kDiagnosticsCaption = "Diagnostics";

}  // namespace

// Loads the preferences, changes the one field and stores them again. A run without preferences is
// passed over silently, while a failed store is shown but not answered to the caller.
void StoreResultsFlag(FRun* run, int16 value) {
    PtHolder<FPreferences> preferences(run->GetPreferences());
    if (!preferences) return;
    preferences->resultsValid_ = value;
    if (const int16 st = preferences->Store(); st != PtOK)
        ReportDBError(nullptr, st, kModule, __LINE__);
}

FLongRun::FLongRun(TWindow* window, FRun* run, FLongRunSteps steps)
    : window_(window), run_(run), steps_(std::move(steps)) {}

FLongRun::~FLongRun() {
    CloseProgress();
    if (!started_) return;  // refused or declined: nothing to put right
    // Start refuses a null run, so run_ can be used from here on.
    if (steps_.deleteRunTimeObjects) DeleteRunTimeObjects(run_->GetDatabase());
    if (flagHeld_ && !finished_) StoreResultsFlag(run_, flagAtStart_);
    CloseDiagnosticsFiles();
}

// Resetting an optional that was never filled does nothing, so this one function serves each point
// where Start can refuse, however many guards it had taken.
bool FLongRun::Refuse() {
    transaction_.reset();
    inForce_.reset();
    busy_.reset();
    oneBox_.reset();
    return false;
}

bool FLongRun::Start() {
    if (!run_ || IsLongOperationRunning()) return false;
    oneBox_.emplace();
    busy_.emplace(steps_.kind);
    inForce_.emplace(context_);
    if (steps_.applyPromptId != 0 || steps_.savePromptId != 0) {
        transaction_.emplace(run_, steps_.applyPromptId, steps_.savePromptId, steps_.buttons);
        if (!transaction_->IsActive()) return Refuse();
    }
    if (steps_.ready && !steps_.ready(*this)) return Refuse();
    // Before anything of the operation's own is stored.
    if (steps_.makeRunRecords && !MakeRunRecords(*run_)) return Refuse();
    if (steps_.holdResultsFlag) {
        // Read after MakeRunRecords, which may have made the preferences a moment ago. The old
        // value must be kept before -1 overwrites it, as the destructor puts it back from
        // flagAtStart_.
        PtHolder<FPreferences> preferences(run_->GetPreferences());
        if (!preferences) return Refuse();
        flagAtStart_ = preferences->resultsValid_;
        preferences->resultsValid_ = -1;
        if (const int16 st = preferences->Store(); st != PtOK) {
            // Nothing has changed: an operation that cannot even hold its flag does not run.
            preferences->resultsValid_ = flagAtStart_;
            ReportDBError(nullptr, st, kModule, __LINE__);
            preferences.reset();
            return Refuse();
        }
        flagHeld_ = true;
    }
    wait_.emplace();
    if (!steps_.progressCaption.empty()) {
        if (steps_.timedProgress) {
            auto timed = CreateTimerProgressDialog(window_, steps_.progressMinimum,
                                                   steps_.progressMaximum, steps_.progressCaption);
            // A second, non-owning view of the dialog. It has to be taken before the move, which
            // leaves timed empty, and CloseProgress clears it together with the owner.
            timerProgress_ = timed.get();
            progress_ = std::move(timed);
        } else {
            progress_ = CreateProgressDialog(window_, steps_.progressMinimum,
                                             steps_.progressMaximum, steps_.progressCaption);
        }
        progress_->Show();
        progress_->EnableOk(false);
        progress_->EnableCancel(false);
    }
    // Set last, when no refusal can follow: an operation with this flag unset is one the
    // destructor leaves alone.
    started_ = true;
    return true;
}

bool FLongRun::CheckInput(const char* failureText, const char* caption) {
    if (GetDiagnosticsSkipInputCheck() != 0) {
        if (progress_) {
            progress_->LoadLine1Text(kInputCheckSkipped1);
            progress_->LoadLine2Text(kInputCheckSkipped2);
            progress_->Show();
        }
        return true;
    }
    // The qualification is needed: inside the class the plain name means this method, which would
    // not accept these arguments.
    if (vek::CheckInput(window_, run_)) return true;
    CloseProgress();
    MessageBox(window_, failureText, caption, MB_OK);
    return false;
}

std::ostream* FLongRun::DiagnosticsFile(int setting, const char* fileName) {
    if (setting == 0) return nullptr;
    auto file = std::make_unique<std::ofstream>(fileName, std::ios::trunc);
    if (!*file) {
        // The operation runs on without it; the user asked for it, so hears why there is none.
        MessageBox(window_, ApplicationText(kDiagnosticsNotWritten, fileName,
                                            WriteErrorName(errno).c_str()),
                   kDiagnosticsCaption, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The vector holds pointers, so the stream handed out stays where it is when later files make
    // the vector grow. Name and file are added together, because CloseDiagnosticsFiles pairs them
    // by index.
    files_.push_back(std::move(file));
    names_.emplace_back(fileName);
    return files_.back().get();
}

void FLongRun::CloseDiagnosticsFiles() {
    // A diagnostics file cut by a full disk is told, so that nobody reads it as whole.
    for (std::size_t k = 0; k < files_.size(); ++k)
        if (const std::string error = CloseWrittenFile(*files_[k]); !error.empty())
            MessageBox(window_,
                       ApplicationText(kDiagnosticsNotWritten, names_[k].c_str(), error.c_str()),
                       kDiagnosticsCaption, MB_OK | MB_ICONEXCLAMATION);
    files_.clear();
    names_.clear();
}

bool FLongRun::Cancelled() {
    // The old answer comes first, so a Cancel already seen survives CloseProgress, after which
    // there is no dialog left to ask.
    cancelled_ = cancelled_ || (progress_ && progress_->GetResult() == kProgressCancel) ||
                 context_.calcBreakCancelled;
    return cancelled_;
}

void FLongRun::Finish(int16 resultsFlag) {
    if (flagHeld_) StoreResultsFlag(run_, resultsFlag);
    // Set even when the flag was not held or its store failed: after this call the destructor no
    // longer brings the old value back.
    finished_ = true;
}

}  // namespace vek
