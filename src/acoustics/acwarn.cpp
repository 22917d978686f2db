/*
 * Puts an engine inconsistency before the user in a message box, once per distinct condition while
 * a collector is in force. AcousticWarning first notes the warning in the thread's chain of
 * recorders, then hands it to the innermost collector, or straight to the box when there is none.
 * Collectors and recorders are chained through outer_, so they must end in the reverse order of
 * their construction.
 */
#include "acoustics/acwarn.h"

#include <cstdio>

#include "platform/core/messagebox.h"

namespace vek {
namespace {

HAcousticWarningCollector* current = nullptr;
thread_local HAcousticWarningRecorder* recorder = nullptr;

int ShowWarning(TWindow* owner, const char* message, const char* module, int line) {
    char text[256];
    std::snprintf(text, sizeof text, "%s\nline %d of %s", message ? message : "", line,
                  module ? module : "");
    return MessageBox(owner, text, "Acoustic Warning", MB_OKCANCEL | MB_ICONSTOP);
}

}  // namespace

int AcousticWarning(TWindow* owner, const char* message, const char* module, int line) {
    // Noted before the collector filters, so that a repeat which shows no box is still recorded
    // and can be replayed.
    for (HAcousticWarningRecorder* r = recorder; r; r = r->outer_)
        r->warnings_.push_back({owner, message ? message : "", module ? module : "", line});
    if (current) return current->Raise(owner, message, module, line);
    return ShowWarning(owner, message, module, line);
}

HAcousticWarningCollector::HAcousticWarningCollector() : outer_(current) { current = this; }

HAcousticWarningCollector::~HAcousticWarningCollector() { current = outer_; }

HAcousticWarningCollector* HAcousticWarningCollector::Current() { return current; }

int HAcousticWarningCollector::Raise(TWindow* owner, const char* message, const char* module,
                                     int line) {
    const std::string m = message ? message : "";
    const std::string mod = module ? module : "";
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        Condition& c = conditions_[i];
        if (c.line == line && c.module == mod && c.message == m) {
            ++c.count;
            // After a Cancel even a condition once answered with OK answers IDCANCEL.
            return cancelled_ ? IDCANCEL : answers_[i];
        }
    }
    conditions_.push_back({mod, line, m, 1});
    // Once the user has asked to stop, the calculation ends at its next poll;
    // further boxes would only stand in the way.
    const int answer = cancelled_ ? IDCANCEL : ShowWarning(owner, message, module, line);
    // answers_ grows in step with conditions_: index i means the same condition in both.
    answers_.push_back(answer);
    if (answer == IDCANCEL) cancelled_ = true;
    return answer;
}

bool AcousticCalculationCancelled() { return current && current->Cancelled(); }

HAcousticWarningRecorder::HAcousticWarningRecorder() : outer_(recorder) { recorder = this; }

HAcousticWarningRecorder::~HAcousticWarningRecorder() { recorder = outer_; }

void HAcousticWarningRecorder::Replay(const std::vector<Warning>& warnings) {
    for (const Warning& w : warnings)
        AcousticWarning(w.owner, w.message.c_str(), w.module.c_str(), w.line);
}

}  // namespace vek
