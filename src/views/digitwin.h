// digitwin.h — digitizer input for a window: its own tablet context (opened
// disabled when the window is set up, enabled while the window waits for the
// puck), the puck's sixteen keys as separate operations, and the registration
// that turns tablet positions into world points. Without a tablet the context
// stays closed and the window works with the mouse alone.
#pragma once
#include <string>

#include "nobject/fpoint.h"
#include "platform/owl/window.h"
#include "platform/tablet/tablet.h"

namespace vek {

class FDigitizerWindow : public TPuckReceiver {
public:
    explicit FDigitizerWindow(TWindow* host);
    ~FDigitizerWindow() override;
    FDigitizerWindow(const FDigitizerWindow&) = delete;
    FDigitizerWindow& operator=(const FDigitizerWindow&) = delete;

    virtual void PuckButton0(int32, int32) {}
    virtual void PuckButton1(int32, int32) {}
    virtual void PuckButton2(int32, int32) {}
    virtual void PuckButton3(int32, int32) {}
    virtual void PuckButton4(int32, int32) {}
    virtual void PuckButton5(int32, int32) {}
    virtual void PuckButton6(int32, int32) {}
    virtual void PuckButton7(int32, int32) {}
    virtual void PuckButton8(int32, int32) {}
    virtual void PuckButton9(int32, int32) {}
    virtual void PuckButton10(int32, int32) {}
    virtual void PuckButton11(int32, int32) {}
    virtual void PuckButton12(int32, int32) {}
    virtual void PuckButton13(int32, int32) {}
    virtual void PuckButton14(int32, int32) {}
    virtual void PuckButton15(int32, int32) {}
    void PuckButton(uint16 key, int32 x, int32 y) final;

    // Opens the context, disabled; the host calls it after its own set-up.
    void SetupDigitizer();
    // The window's context, or 0. A failure is reported (string 25015) only
    // with VEKDEBUG set in vek.ini, and only the first time in the program.
    TTabletContext OpenContext();
    void EnableTablet();
    void DisableTablet();
    bool IsTabletEnabled() const { return m_bTabletEnabled != 0; }
    TTabletContext GetContext() const { return m_hContext; }

    // The host's cursor becomes the puck (24001) or the input cross hair (24002); with centre
    // the mouse pointer moves to the middle of the window.
    void SetDigitizingCursor(bool centre);
    void SetInputCursor(bool centre);

    void SetRegistration(const double matrix[4][4]);
    void TabletToWorld(const FPoint& point, FPoint& result) const;
    // The world point of the tablet position (x, y), as the puck reports it.
    void TabletToWorld(int32 x, int32 y, FPoint& result) const;
    // With the inverse registration; an identity when it cannot be inverted.
    void WorldToTablet(const FPoint& point, FPoint& result) const;

private:
    TWindow* host_;
    double m_registration[4][4];
    TTabletContext m_hContext = 0;
    int16 m_bTabletEnabled = 0;
};

// The z-entry edit under the puck holds a number with two decimals. A digit
// shifts in at the right as on a calculator (12.34 and 7 give 123.47); a text
// shorter than three characters is left alone.
void AppendPuckDigit(std::string& text, char digit);
// Shifts the last digit out (123.47 gives 12.34, 0.05 gives 0.00); a value of
// zero, and a text too short for two decimals, are left alone.
void PuckBackspaceText(std::string& text, double value);

}  // namespace vek
