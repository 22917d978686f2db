#include "app/aboutdlg.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/core/messagebox.h"
#include "resources/sheet.h"

namespace vek {

const std::string kVersionLine = std::string("VEK ") + kVersionText;

// Sees the program's windows while the splash screen is up: it is there to be looked at while
// the main window is being built, not to hide the drawn plan or a question from the user.
class AboutDialog::Watch : public QObject {
public:
    Watch(AboutDialog& splash, QWidget* mainWindow) : splash_(splash), main_(mainWindow) {
        qApp->installEventFilter(this);
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(receiver);
        QWidget* self = splash_.GetHandle();
        if (!w || !self || w == self || done_) return false;
        if (event->type() == QEvent::Paint && main_ && w->window() == main_ && InAView(w)) {
            // Closed once the paint is over, not from inside it.
            done_ = true;
            QTimer::singleShot(0, this, [this] { splash_.CloseSplash(); });
        } else if (event->type() == QEvent::Show && w->isWindow() && w != main_.data() &&
                   IsDialogLike(w)) {
            // A dialog comes up: the splash makes way at once.
            done_ = true;
            self->hide();
            QTimer::singleShot(0, this, [this] { splash_.CloseSplash(); });
        }
        return false;
    }

private:
    static bool IsDialogLike(const QWidget* w) {
        const Qt::WindowType t = w->windowType();
        return t != Qt::ToolTip && t != Qt::Popup && t != Qt::SplashScreen && t != Qt::Drawer;
    }
    static bool InAView(const QWidget* w) {
        for (; w; w = w->parentWidget())
            if (qobject_cast<const QMdiSubWindow*>(w)) return true;
        return false;
    }
    AboutDialog& splash_;
    QPointer<QWidget> main_;
    bool done_ = false;
};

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
        watch_.reset();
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
    TWindow* parent = GetParent();
    watch_ = std::make_unique<Watch>(*this, parent ? parent->GetHandle() : nullptr);
}

bool AboutDialog::EvEvent(QEvent* event) {
    // The splash screen takes only the clicks on itself: grabbing the pointer would keep it
    // from the rest of the desktop for five seconds.
    return TDialog::EvEvent(event);
}

void AboutDialog::CloseSplash() {
    watch_.reset();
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
