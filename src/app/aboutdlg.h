// aboutdlg.h — the About box: the program's identification and versions. It
// also serves once as the splash screen, centred and on top, closing after
// 5000 ms, at the first mouse click, once the main window shows its first view,
// or when a dialog opens.
#pragma once
#include <memory>
#include <string>

#include "platform/owl/dialog.h"
#include "resources/ids.h"

namespace vek {

// The program's version line: the version, then the month and year of the release.
extern const std::string kVersionLine;

class AboutDialog : public TDialog {
public:
    static constexpr uint32 kSplashTimer = 1;
    static constexpr uint32 kSplashMilliseconds = 5000;

    AboutDialog(TWindow* parent, bool splash, uint32 resId = kAboutDialog,
                TModule* module = nullptr, std::string engineVersion = {});
    ~AboutDialog() override;

    bool IsSplash() const { return splash_ != 0; }
    std::string GetVersionText() const { return versionText_.GetText(); }
    std::string GetEngineVersionText() const { return engineVersionText_.GetText(); }

    void EvTimer(uint32 id) override;
    void EvLButtonDown(uint32 modKeys, const TPoint& point) override;
    void EvRButtonDown(uint32 modKeys, const TPoint& point) override;
    bool EvEvent(QEvent* event) override;

protected:
    void SetupWindow() override;

private:
    class Watch;
    void CloseSplash();
    // Stays until the first view of the main window has been drawn, or a dialog opens.
    std::unique_ptr<Watch> watch_;
    TStatic versionText_;
    TStatic engineVersionText_;
    int16 splash_;
    TButton okButton_;
    std::string engineVersion_;
};

}  // namespace vek
