// acwarn.h — the engine's "Acoustic Warning" box for internal inconsistencies,
// and the collection that keeps a calculation from raising the same box over
// and over from its inner loops.
#pragma once
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace vek {

// Shows "message\nline N of MODULE" (at most 255 characters) with the caption
// "Acoustic Warning", a stop icon, OK and Cancel, and answers the button. While
// a collector is in force, a condition it has seen already only counts, and
// after a Cancel no box is shown at all (the answer is then IDCANCEL).
int AcousticWarning(TWindow* owner, const char* message, const char* module, int line);

// Collects the warnings of one calculation: each distinct condition (module,
// line and message) is shown once; a Cancel asks the calculation to stop,
// which its driver sees through Cancelled() at its next poll. Collectors nest;
// the innermost one is in force.
class HAcousticWarningCollector {
public:
    struct Condition {
        std::string module;
        int line;
        std::string message;
        int count;  // how often it was raised
    };

    HAcousticWarningCollector();
    ~HAcousticWarningCollector();
    HAcousticWarningCollector(const HAcousticWarningCollector&) = delete;
    HAcousticWarningCollector& operator=(const HAcousticWarningCollector&) = delete;

    bool Cancelled() const { return cancelled_; }
    const std::vector<Condition>& Conditions() const { return conditions_; }

    // The collector in force, or null.
    static HAcousticWarningCollector* Current();

private:
    friend int AcousticWarning(TWindow*, const char*, const char*, int);
    int Raise(TWindow* owner, const char* message, const char* module, int line);

    HAcousticWarningCollector* outer_;
    std::vector<Condition> conditions_;
    std::vector<int> answers_;  // the answer of each condition's box
    bool cancelled_ = false;
};

// Whether the collector in force has seen Cancel; false without one.
bool AcousticCalculationCancelled();

// Notes every warning raised on this thread while it lives, in order, so that
// a result taken again from memory can raise the same warnings its
// calculation raised. Recorders nest; each one in force notes every warning.
class HAcousticWarningRecorder {
public:
    struct Warning {
        TWindow* owner;
        std::string message;
        std::string module;
        int line;
    };

    HAcousticWarningRecorder();
    ~HAcousticWarningRecorder();
    HAcousticWarningRecorder(const HAcousticWarningRecorder&) = delete;
    HAcousticWarningRecorder& operator=(const HAcousticWarningRecorder&) = delete;

    const std::vector<Warning>& Warnings() const { return warnings_; }
    std::vector<Warning> TakeWarnings() { return std::move(warnings_); }

    // Raises each warning again, in order, as AcousticWarning does.
    static void Replay(const std::vector<Warning>& warnings);

private:
    friend int AcousticWarning(TWindow*, const char*, const char*, int);

    HAcousticWarningRecorder* outer_;
    std::vector<Warning> warnings_;
};

}  // namespace vek
