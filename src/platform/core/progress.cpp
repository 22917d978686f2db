/*
 * Hands out progress dialogs from the installed factory, or headless ones where it has no function
 * for the kind asked. The two kinds are checked separately, so a factory with only one of them
 * leaves the other headless. For a timed wait on the headless dialog, the caller sets the
 * condition, starts the timer and then keeps calling StepAndPoll, which is where the condition
 * gets asked.
 */
#include "platform/core/progress.h"

#include "platform/core/hook.h"
#include "platform/core/module.h"

namespace vek {
namespace {

using Factory = THook<struct ProgressDialogHook, ProgressDialogFactory>;

}  // namespace

ProgressDialogFactory SetProgressDialogFactory(ProgressDialogFactory factory) {
    return Factory::Install(std::move(factory));
}

std::unique_ptr<FProgressDialog> CreateProgressDialog(TWindow* owner, int16 minimum, int16 maximum,
                                                      const std::string& caption) {
    if (Factory::Installed().plain)
        return Factory::Installed().plain(owner, minimum, maximum, caption);
    return std::make_unique<HeadlessProgressDialog>(minimum, maximum, caption);
}

std::unique_ptr<FTimerProgressDialog> CreateTimerProgressDialog(TWindow* owner, int16 minimum,
                                                                int16 maximum,
                                                                const std::string& caption) {
    if (Factory::Installed().timed)
        return Factory::Installed().timed(owner, minimum, maximum, caption);
    return std::make_unique<HeadlessProgressDialog>(minimum, maximum, caption);
}

HeadlessProgressDialog::HeadlessProgressDialog(int16 minimum, int16 maximum, std::string caption)
    : minimum_(minimum), maximum_(maximum), position_(minimum), caption_(std::move(caption)) {}

void HeadlessProgressDialog::LoadLine1Text(uint32 stringId) {
    FResourceString strings(&ApplicationModule(), 50);
    line1_ = strings.Load(stringId);
}

void HeadlessProgressDialog::LoadLine2Text(uint32 stringId) {
    FResourceString strings(&ApplicationModule(), 50);
    line2_ = strings.Load(stringId);
}

void HeadlessProgressDialog::SetRange(int16 minimum, int16 maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

int16 HeadlessProgressDialog::StepAndPoll(int16 position, int16 every, bool refreshOnly) {
    position_ = position;
    if (every < 1) every = 1;  // a zero step would divide by zero
    // With every at 10, position 20 goes on to the condition and 25 returns here.
    if (position % every != 0 || refreshOnly) return kProgressRunning;
    // With no window there are no timer messages: the condition is asked at the poll.
    if (timerRunning_ && condition_ && condition_->IsMet() == 1) {
        // Stopping the timer keeps a met condition from being asked again.
        timerRunning_ = false;
        conditionMet_ = true;
    }
    // Running is the answer even when the condition is met; the caller learns of that from
    // IsConditionMet.
    return kProgressRunning;
}

void HeadlessProgressDialog::SetCondition(FTimerCondition* condition) {
    condition_ = condition;
    // Forgets the previous condition's outcome; the timer is left as it was.
    conditionMet_ = false;
}

}  // namespace vek
