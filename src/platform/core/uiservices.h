// uiservices.h — what code below the GUI asks of the user interface besides
// message boxes: the hourglass cursor, window-less timers, letting waiting
// messages through, and choosing a run directory. The GUI installs its own
// implementation; without one, a headless one does nothing (timers never fire,
// choosers answer "cancelled"), and tests install a scripted one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace vek {

class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Brings a window (of a view that answered a query) to the top.
    virtual void BringToTop(TWindow* /*window*/) {}
    // Lets the application handle the messages waiting in its queue.
    virtual void PumpWaitingMessages() {}
    // The system beep.
    virtual void Beep() {}

    // A timer without a window: the callback runs on the message loop every
    // milliseconds until the timer is killed. Answers its id, 0 when none.
    virtual uint16 SetTimer(uint32 /*milliseconds*/, std::function<void(uint16)> /*callback*/) {
        return 0;
    }
    virtual void KillTimer(uint16 /*id*/) {}

    // "Open Run" (save false) picks an existing run directory; "Save Run As"
    // (save true) names a new one. False when cancelled.
    virtual bool ChooseRunDirectory(TWindow* /*owner*/, bool /*save*/, std::string& /*directory*/) {
        return false;
    }
};

// Installs an implementation and answers the one it replaces (null: the headless one).
std::unique_ptr<UiServices> SetUiServices(std::unique_ptr<UiServices> services);
UiServices& Ui();

// The hourglass for the length of a scope.
class TWaitCursor {
public:
    TWaitCursor() { Ui().BeginWaitCursor(); }
    ~TWaitCursor() { Ui().EndWaitCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace vek
