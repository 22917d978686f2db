// viewshell.h — what the views ask of the application shell: the status bar's
// object-kind indicators, coordinates and text. The shell implements it and
// installs it; without one the views show nothing there.
#pragma once
#include <string>

#include "platform/core/types.h"
#include "scrnenty/dispstat.h"

namespace vek {

class FViewShell {
public:
    virtual ~FViewShell() = default;
    virtual void ShowObjectKinds(const FDisplayState& state) = 0;
    virtual void HideObjectKinds() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The world position under the mouse, in the run's units; plan: "X:"/"Y:" labels.
    virtual void ShowCursorPosition(float32 x, float32 y, bool plan, int16 units) = 0;
    // The tool bar's snap button (215) is down.
    virtual bool IsSnapOn() const { return false; }
    virtual void PressSnapButton() {}
    virtual void ReleaseSnapButton() {}
    // The creation tools' buttons all up: the entry of a new object has ended.
    virtual void ReleaseCreateButtons() {}
    // The tool bar's interpolate-Z button (269) of the roadway profile.
    virtual bool IsInterpolateZOn() const { return false; }
    virtual void ReleaseInterpolateZButton() {}
};

// Installs the shell's implementation (not owned; null: none) and answers the previous one.
FViewShell* SetViewShell(FViewShell* shell);
FViewShell* GetViewShell();

}  // namespace vek
