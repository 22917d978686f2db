/*
 * Routes key events and commands through the program. A filter on the Qt application hands each
 * key press and release to FilterKey, which offers it to ProcessAppMsg, and a press then to the
 * MDI client and the main window's accelerators. Commands take another path: RouteCommand first
 * asks the enablers, then ProcessAppMsg, then the windows of CommandChain in order, and last the
 * application's own table. Modal loops are kept as a stack, so that EndModal always ends the
 * innermost one. The QApplication must exist before a TApplication is made, or the filter is not
 * installed.
 */
#include "platform/owl/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "platform/owl/framewin.h"
#include "resources/resource.h"

namespace vek {
namespace {

TApplication*& CurrentApp() {
    static TApplication* app = nullptr;
    return app;
}

unsigned AccelModifiers(Qt::KeyboardModifiers m) {
    unsigned mods = 0;
    if (m & Qt::ShiftModifier) mods |= kAccelShift;
    if (m & Qt::ControlModifier) mods |= kAccelControl;
    if (m & Qt::AltModifier) mods |= kAccelAlt;
    return mods;
}

// Drops null and repeated windows. The first position of a window is the one that counts, so
// adding it again later does not move it.
void AddUnique(std::vector<TWindow*>& chain, TWindow* w) {
    if (w && std::find(chain.begin(), chain.end(), w) == chain.end()) chain.push_back(w);
}

}  // namespace

// Letters, digits and function keys are mapped by their offset in the Qt range: Qt::Key_C gives
// 'A' + 2 = 'C', and Qt::Key_F5 gives kVkF1 + 4. Return and Enter share one code, so IsKeyDown
// cannot tell them apart.
int KeyCodeFromQt(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return kVkInsert;
        case Qt::Key_Delete:
            return kVkDelete;
        default:
            return 0;
    }
}

// Sees every event of the program before its receiver.
class TApplication::Filter : public QObject {
public:
    explicit Filter(TApplication& app) : app_(app) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            // Answering true here stops the event before its receiver sees it, so the result of
            // FilterKey decides whether the key goes on.
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return app_.FilterKey(event, receiver);
            case QEvent::ApplicationActivate:
                // The system's default printer may have changed while we were away.
                if (receiver == qApp) app_.EvWinIniChange("windows");
                return false;
            default:
                return false;
        }
    }

private:
    TApplication& app_;
};

TApplication::TApplication(std::string name, TModule* module)
    : name_(std::move(name)),
      module_(module ? module : &ApplicationModule()),
      filter_(std::make_unique<Filter>(*this)),
      previous_(CurrentApp()) {
    // The newest application becomes the current one; previous_ lets the destructor put the
    // earlier one back.
    CurrentApp() = this;
    if (qApp) qApp->installEventFilter(filter_.get());
}

TApplication::~TApplication() {
    if (qApp) qApp->removeEventFilter(filter_.get());
    if (CurrentApp() == this) CurrentApp() = previous_;
}

TApplication* TApplication::Current() { return CurrentApp(); }

int TApplication::Run() {
    InitInstance();
    // Without a live main window the message loop is not entered, and the exit code is 1.
    if (!mainWindow_ || !mainWindow_->IsWindow()) return 1;
    return QApplication::exec();
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (mainWindow_) {
        mainWindow_->Create();
        mainWindow_->RestorePlacement();
        mainWindow_->Show(nCmdShow);
    }
}

void TApplication::SetMainWindow(TFrameWindow* frame) { mainWindow_ = frame; }

bool TApplication::CanClose() { return mainWindow_ ? mainWindow_->CanClose() : true; }

bool TApplication::ProcessAppMsg(const TMsg&) { return false; }

void TApplication::PumpWaitingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int TApplication::BeginModal(TWindow* window, int /*flags*/) {
    QWidget* main = mainWindow_ ? mainWindow_->GetHandle() : nullptr;
    // Remembered for nested calls: an inner loop finds the main window already disabled and leaves
    // it so when it ends, and only the outermost call enables it again.
    const bool wasEnabled = main && main->isEnabled();
    if (main && (!window || window->GetHandle() != main)) main->setEnabled(false);
    QEventLoop loop;
    int result = 0;
    // The entry points at two locals of this call. It must be popped before the function returns,
    // and loops have to end in the reverse order of their start.
    modalLoops_.push_back({&loop, &result});
    loop.exec();
    modalLoops_.pop_back();
    if (main && wasEnabled) main->setEnabled(true);
    return result;
}

void TApplication::EndModal(int result) {
    // Without a running loop the result is dropped.
    if (modalLoops_.empty()) return;
    *modalLoops_.back().second = result;
    modalLoops_.back().first->exit(result);
}

bool TApplication::FilterKey(QEvent* event, QObject* receiver) {
    auto* e = static_cast<QKeyEvent*>(event);
    // A key event that nobody takes travels up the widget tree and passes here again;
    // what is done below is the same at every pass.
    const int key = KeyCodeFromQt(e->key());
    // Keys without a code go straight to their receiver; neither ProcessAppMsg nor keysDown_
    // learns of them.
    if (key == 0) return false;
    if (event->type() == QEvent::KeyRelease) {
        // While a key is held, Qt may send a release before each repeated press. Skipping those
        // keeps the key in keysDown_ until it is really let go.
        if (e->isAutoRepeat()) return false;
        keysDown_.erase(key);
        return ProcessAppMsg({TMsg::Kind::KeyUp, 0, key, false});
    }
    // Recorded before ProcessAppMsg, so IsKeyDown already answers true for this key inside the
    // handler. A set makes repeated presses harmless.
    keysDown_.insert(key);
    if (ProcessAppMsg({TMsg::Kind::KeyDown, 0, key, e->isAutoRepeat()})) return true;

    // The main window's accelerators, unless a menu is open or another window has the keys.
    if (!mainWindow_ || !mainWindow_->IsWindow() || QApplication::activePopupWidget()) return false;
    // Qt delivers a key to the native window object first, which is no widget. That pass ends
    // here, and the accelerators are tried when the key comes by again for a widget.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != mainWindow_->GetHandle()) return false;
    // The client area's own keys come before the program's table.
    if (auto* frame = dynamic_cast<TDecoratedMDIFrame*>(mainWindow_))
        if (TMDIClient* client = frame->GetClientWindow();
            client && client->TranslateMDIKey(key, AccelModifiers(e->modifiers())))
            return true;
    return mainWindow_->TranslateAccelerator(key, AccelModifiers(e->modifiers()));
}

std::vector<TWindow*> TApplication::CommandChain() const {
    std::vector<TWindow*> chain;
    if (!mainWindow_ || !mainWindow_->IsWindow()) return chain;
    QWidget* frameWidget = mainWindow_->GetHandle();
    auto* decorated = dynamic_cast<TDecoratedMDIFrame*>(mainWindow_);
    TMDIClient* client = decorated ? decorated->GetClientWindow() : nullptr;

    auto walk = [&](QWidget* from) {
        for (QWidget* w = from; w && w != frameWidget; w = w->parentWidget()) {
            TWindow* tw = TWindow::FromHandle(w);
            // The MDI client is left out here because it has its fixed place at the very end,
            // after the frame.
            if (tw && tw != client) AddUnique(chain, tw);
        }
    };
    // The focus window when it lies in an MDI child, else the active child's window.
    QWidget* focus = QApplication::focusWidget();
    bool inChild = false;
    if (focus && frameWidget->isAncestorOf(focus)) {
        // A focus outside every MDI child, on a tool bar for instance, must not lead the route;
        // the active child is used then.
        for (QWidget* w = focus; w && w != frameWidget; w = w->parentWidget())
            if (dynamic_cast<TMDIChild*>(TWindow::FromHandle(w))) inChild = true;
    }
    if (inChild) {
        // The child's frame holding the focus stands for the window inside it.
        auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(focus));
        TWindow* inner = child ? child->GetClientWindow() : nullptr;
        walk(inner && inner->IsWindow() ? inner->GetHandle() : focus);
    } else if (client) {
        if (TMDIChild* child = client->GetActiveMDIChild()) {
            TWindow* view = child->GetClientWindow();
            walk(view && view->IsWindow() ? view->GetHandle() : child->GetHandle());
        }
    }
    // The extension sees the chain built so far, but only what it appends is taken over. With two
    // windows in chain and three in more, just more[2] is added, so the focus windows keep their
    // precedence.
    std::vector<TWindow*> more = chain;
    ExtendCommandChain(more);
    for (std::size_t i = chain.size(); i < more.size(); ++i) AddUnique(chain, more[i]);
    AddUnique(chain, mainWindow_);
    AddUnique(chain, client);
    return chain;
}

bool TApplication::RouteCommand(uint32 id) {
    TCommandEnabler ce(id);
    RouteCommandEnable(ce);
    // The enablers are asked again at the moment of the command, so a disabled command does
    // nothing, whatever it was sent from.
    if (!ce.GetEnabled()) return false;
    if (ProcessAppMsg({TMsg::Kind::Command, id, 0, false})) return true;
    bool handled = false;
    // The loop ends at the first window that takes the command, so one command is not carried out
    // twice.
    for (TWindow* w : CommandChain()) {
        if (w->EvCommand(id)) {
            handled = true;
            break;
        }
    }
    if (!handled) handled = EvCommand(id);
    // The command may have closed the main window, so it is checked afresh before its idle work
    // runs.
    if (CurrentApp() == this && mainWindow_ && mainWindow_->IsWindow()) mainWindow_->IdleAction();
    return handled;
}

void TApplication::RouteCommandEnable(TCommandEnabler& ce) {
    if (RefusesCommand(ce.GetId())) {
        ce.Enable(false);
        return;
    }
    const std::vector<TWindow*> chain = CommandChain();
    // Both conditions are needed: an enabler that ran without settling the state leaves the
    // question to the next window.
    for (TWindow* w : chain)
        if (w->EvCommandEnable(ce) && ce.GetHandled()) return;
    if (EvCommandEnable(ce) && ce.GetHandled()) return;
    // Nobody said: a command is available exactly when somebody would carry it out.
    bool handler = HandlesCommand(ce.GetId());
    for (TWindow* w : chain) handler = handler || w->HandlesCommand(ce.GetId());
    ce.Enable(handler);
}

bool TApplication::IsCommandEnabled(uint32 id) {
    TCommandEnabler ce(id);
    RouteCommandEnable(ce);
    return ce.GetEnabled();
}

}  // namespace vek
