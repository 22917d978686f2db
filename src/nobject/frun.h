// frun.h — an open run, as the calculations and checks below the document see
// it, and the guard that takes a run out of its standing transaction for the
// length of a long operation. The run document implements FRun.
#pragma once
#include <string>

#include "platform/core/notify.h"
#include "platform/core/types.h"
#include "platform/db/ptobject.h"

namespace vek {

class FEmission;
class FPreferences;
class PtBase;

class FRun {
public:
    virtual ~FRun() = default;

    virtual PtBase* GetDatabase() const = 0;
    // The run's single preferences, loaded and held for as long as the answer
    // lives; made and stored when the run has none; empty on failure.
    PtHolder<FPreferences> GetPreferences();
    // The run's single emission, loaded and held (the caller releases it); made
    // and stored when the run has none; null on failure.
    virtual FEmission* GetEmission() = 0;
    // 1: values shown and entered in metric units, 0: English units.
    virtual int16 GetUnits() const = 0;
    virtual const std::string& GetRunTitle() const = 0;

    // The halves of the long-operation guard: false when an input dialog keeps
    // unapplied changes or the user declines to save.
    virtual bool SuspendTransaction(uint32 applyPromptId, uint32 savePromptId,
                                    unsigned buttons) = 0;
    virtual void ResumeTransaction() = 0;

    // Tells every view of the run a code without payload (30, 31, 70 ...).
    template <int Code>
    requires(!kNotifyHasPayload<Code>) void NotifyRun() { NotifyRunViews(Code); }
    // What NotifyRun does; call NotifyRun, which checks the code's payload type.
    virtual void NotifyRunViews(int code) = 0;

protected:
    // What GetPreferences holds: the preferences loaded with a hold for the caller, or null.
    virtual FPreferences* LoadPreferences() = 0;
};

// The run's preferences and emission, made together when either is missing, in a transaction
// of their own: a calculation or a check reads them, its workers from their copies of the run.
// False when they could not be made (told); the run then holds neither of the new ones.
bool MakeRunRecords(FRun& run);

// Suspends the run's standing transaction for its lifetime; the caller runs the
// operation only when the guard is active.
class Transactor {
public:
    Transactor(FRun* run, uint32 applyPromptId, uint32 savePromptId, unsigned buttons = 1)
        : run_(run) {
        active_ = run_ && run_->SuspendTransaction(applyPromptId, savePromptId, buttons) ? 1 : 0;
    }
    ~Transactor() {
        if (active_ == 1) run_->ResumeTransaction();
    }
    Transactor(const Transactor&) = delete;
    Transactor& operator=(const Transactor&) = delete;

    int16 IsActive() const { return active_; }

private:
    int16 active_ = 0;
    FRun* run_;
};

// Prompt pairs of the long operations.
enum : uint32 {
    kApplyBeforeCalculating = 25655,
    kSaveBeforeCalculating = 25651,
    kApplyBeforeInputCheck = 25654,
    kSaveBeforeInputCheck = 25650,
    kApplyBeforeDXFImport = 25623,
    kSaveBeforeDXFImport = 25648,
    kApplyBeforeDXFPurge = 25625,
    kSaveBeforeDXFPurge = 25649,
};

}  // namespace vek
