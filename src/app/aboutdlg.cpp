#include "app/aboutdlg.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/core/messagebox.h"
#include "resources/sheet.h"

namespace vek {

const std::string kVersionLine = std::string("VEK ") + kVersionText;

AboutDialog::AboutDialog(TWindow* parent, bool splash, uint32 resId, TModule* module,
                         std::string engineVersion)
    : TDialog(parent, resId, module),
      versionText_(this, kIdVersionText, 50),
      engineVersionText_(this, kIdEngineVersionText, 50),
      splash_(splash ? 1 : 0),
      okButton_(this, IDOK),
      engineVersion_(std::move(engineVersion)) {}

AboutDialog::~AboutDialog() {
    if (splash_) {
        KillTimer(kSplashTimer);
        ReleaseCapture();
        if (IsWindow()) CloseWindow(IDCANCEL);
    }
}

void AboutDialog::SetupWindow() {
    TDialog::SetupWindow();
    versionText_.SetText(kVersionLine);
    engineVersionText_.SetText(engineVersion_.empty() ? "not available" : engineVersion_);
    if (!splash_) return;

    okButton_.Show(SW_HIDE);
    QWidget* w = GetHandle();
    // Centred on the screen, halves truncated toward zero.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    const int x = (desktop.x() + desktop.width() - w->width()) / 2;
    const int y = (desktop.y() + desktop.height() - w->height()) / 2;
    w->move(x, y);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetTimer(kSplashTimer, kSplashMilliseconds);
}

bool AboutDialog::EvEvent(QEvent* event) {
    // The splash screen takes only the clicks on itself: grabbing the pointer would keep it
    // from the rest of the desktop for five seconds.
    return TDialog::EvEvent(event);
}

void AboutDialog::CloseSplash() {
    KillTimer(kSplashTimer);
    ReleaseCapture();
    CloseWindow(IDCANCEL);
}

void AboutDialog::EvTimer(uint32) {
    if (splash_) CloseSplash();
}

void AboutDialog::EvLButtonDown(uint32, const TPoint&) {
    if (splash_) CloseSplash();
}

void AboutDialog::EvRButtonDown(uint32, const TPoint&) {
    if (splash_) CloseSplash();
}

}  // namespace vek
