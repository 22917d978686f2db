// qtuiservices.h — the user-interface services of the code below the GUI,
// over Qt: the hourglass, bringing a window to the top, letting waiting
// messages through, window-less timers and the run-directory dialogs.
#pragma once
#include <map>

#include "platform/core/uiservices.h"

class QTimer;

namespace vek {

class QtUiServices : public UiServices {
public:
    ~QtUiServices() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void BringToTop(TWindow* window) override;
    void PumpWaitingMessages() override;
    void Beep() override;
    uint16 SetTimer(uint32 milliseconds, std::function<void(uint16)> callback) override;
    void KillTimer(uint16 id) override;
    bool ChooseRunDirectory(TWindow* owner, bool save, std::string& directory) override;

private:
    std::map<uint16, QTimer*> timers_;
    uint16 nextId_ = 1;
};

// Installs the services for the program.
void InstallQtUiServices();

}  // namespace vek
