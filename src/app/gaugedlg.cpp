/*
 * Runs a modeless progress window that a long operation drives through calls, and a variant that
 * also asks an outside condition on a timer. The operation reports its position to StepAndPoll,
 * which now and then lets waiting messages through so that a button press can reach CmOk or
 * CmCancel; these record result_, and StepAndPoll hands it back. InstallGaugeDialogs registers the
 * makers of both kinds, so operations deal with the progress interfaces alone.
 */
#include "app/gaugedlg.h"

#include <QCoreApplication>

#include "platform/core/messagebox.h"
#include "platform/owl/application.h"

namespace vek {

FGaugeDialog::FGaugeDialog(TWindow* parent, int16 minimum, int16 maximum,
                           const std::string& caption, uint32 resId, TModule* module)
    : TDialog(parent, resId, module),
      gauge_(this, kIdGauge),
      line1_(this, kIdLine1, 50),
      line2_(this, kIdLine2, 50),
      okButton_(this, IDOK),
      cancelButton_(this, IDCANCEL),
      minimum_(minimum),
      maximum_(maximum),
      caption_(caption),
      strings_(GetModule(), 50) {}

FGaugeDialog::~FGaugeDialog() = default;

// Applies the range and caption kept since construction. Both lines are cleared here, so a text
// set before the window's set-up does not survive it.
void FGaugeDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetRange(minimum_, maximum_);
    SetPosition(minimum_);
    ClearLine1();
    ClearLine2();
    SetCaption(caption_);
}

void FGaugeDialog::SetLine1Text(const std::string& text) { line1_.SetText(text); }
void FGaugeDialog::SetLine2Text(const std::string& text) { line2_.SetText(text); }
void FGaugeDialog::LoadLine1Text(uint32 stringId) { line1_.SetText(strings_.Load(stringId)); }
void FGaugeDialog::LoadLine2Text(uint32 stringId) { line2_.SetText(strings_.Load(stringId)); }
void FGaugeDialog::ClearLine1() { line1_.Clear(); }
void FGaugeDialog::ClearLine2() { line2_.Clear(); }

void FGaugeDialog::SetRange(int16 minimum, int16 maximum) {
    // The limits are stored as well as shown, because SetupWindow reads them again when the window
    // is made.
    minimum_ = minimum;
    maximum_ = maximum;
    gauge_.SetMaximum(maximum);
    gauge_.SetMinimum(minimum);
}

void FGaugeDialog::SetPosition(int16 value) { gauge_.SetValue(value); }
void FGaugeDialog::EnableOk(bool enable) { okButton_.EnableWindow(enable); }
void FGaugeDialog::EnableCancel(bool enable) { cancelButton_.EnableWindow(enable); }

void FGaugeDialog::Show() {
    // Once OK or Cancel has set result_, a later Show no longer creates a window for the finished
    // dialog.
    if (!IsWindow() && result_ == kProgressRunning) Create();
    TDialog::Show(SW_SHOW);
}

// Does the costly part only at multiples of every: with every 5, position 10 lets messages through
// and position 12 returns at once. Between multiples, and with refreshOnly, the answer is
// kProgressRunning whatever result_ holds.
int16 FGaugeDialog::StepAndPoll(int16 position, int16 every, bool refreshOnly) {
    SetPosition(position);
    if (every < 1) every = 1;  // a zero step would divide by zero
    if (position % every != 0) return kProgressRunning;
    if (refreshOnly) {
        // Repaints the gauge without letting any other message through.
        gauge_.Refresh();
        return kProgressRunning;
    }
    if (TApplication* app = TApplication::Current())
        app->PumpWaitingMessages();
    else
        QCoreApplication::processEvents();
    return result_;
}

void FGaugeDialog::CmOk() {
    result_ = kProgressOk;
    TDialog::CmOk();
}

void FGaugeDialog::CmCancel() {
    result_ = kProgressCancel;
    TDialog::CmCancel();
}

FTimerGaugeDialog::FTimerGaugeDialog(TWindow* parent, int16 minimum, int16 maximum,
                                     const std::string& caption, uint32 resId, TModule* module)
    : FGaugeDialog(parent, minimum, maximum, caption, resId, module) {}

void FTimerGaugeDialog::SetCondition(FTimerCondition* condition) {
    condition_ = condition;
    conditionMet_ = 0;
}

void FTimerGaugeDialog::StartTimer() {
    timerRunning_ = 1;
    SetTimer(kTimerId, kTimerPeriod);
}

void FTimerGaugeDialog::EvTimer(uint32) {
    // A tick that still arrives after StopWaiting, or while no condition is set, is ignored and
    // does not arm the timer again.
    if (!timerRunning_ || !condition_) return;
    if (condition_->IsMet() == 1) {
        // The dialog stays open when the condition is met; the waiting operation learns of it
        // through IsConditionMet.
        KillTimer(kTimerId);
        conditionMet_ = 1;
        timerRunning_ = 0;
    } else {
        // The next ask comes a full period after this one has finished.
        SetTimer(kTimerId, kTimerPeriod);
    }
}

void FTimerGaugeDialog::StopWaiting() {
    if (!timerRunning_) return;
    KillTimer(kTimerId);
    timerRunning_ = 0;
}

void FTimerGaugeDialog::CmOk() {
    StopWaiting();
    FGaugeDialog::CmOk();
}

void FTimerGaugeDialog::CmCancel() {
    StopWaiting();
    FGaugeDialog::CmCancel();
}

void InstallGaugeDialogs() {
    ProgressDialogFactory factory;
    factory.plain = [](TWindow* owner, int16 minimum, int16 maximum, const std::string& caption) {
        auto dialog = std::make_unique<FGaugeDialog>(owner, minimum, maximum, caption);
        // Shown before it is handed over, so the caller owns a dialog that is already on the
        // screen.
        dialog->Show();
        return std::unique_ptr<FProgressDialog>(std::move(dialog));
    };
    factory.timed = [](TWindow* owner, int16 minimum, int16 maximum, const std::string& caption) {
        auto dialog = std::make_unique<FTimerGaugeDialog>(owner, minimum, maximum, caption);
        dialog->Show();
        return std::unique_ptr<FTimerProgressDialog>(std::move(dialog));
    };
    SetProgressDialogFactory(std::move(factory));
}

}  // namespace vek
