// qtapp.h — one QApplication for every GUI test of a test program, and a way
// to answer the modal window that a call under test opens.
#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/owl/window.h"

namespace vek::test {

inline QApplication& EnsureQApplication() {
    static int argc = 1;
    static char name[] = "vek-test";
    static char* argv[] = {name, nullptr};
    // GUI tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole program: Qt objects outlive single tests.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs action on the first modal window of type W that opens (polling, so the
// call that opens it may come right after this one).
template <class W>
void WhenModalOpens(std::function<void(W*)> action, int tries = 200) {
    QTimer::singleShot(10, [action, tries] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            action(w);
        } else if (tries > 0) {
            WhenModalOpens<W>(action, tries - 1);
        }
    });
}

// Window timers on a clock that the test moves on, for the scope of a test.
class ManualClock {
public:
    ManualClock() {
        auto clock = std::make_unique<TManualTimerClock>();
        clock_ = clock.get();
        previous_ = SetTimerClock(std::move(clock));
    }
    ~ManualClock() { SetTimerClock(std::move(previous_)); }
    TManualTimerClock* operator->() { return clock_; }

private:
    TManualTimerClock* clock_;
    std::unique_ptr<TTimerClock> previous_;
};

}  // namespace vek::test

// The font configuration library that Qt measures text with keeps its caches for the life of
// the program. Nothing else is passed over: a leak that goes through Qt's own libraries is one
// of ours (an object handed to Qt without an owner) and is reported.
extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
