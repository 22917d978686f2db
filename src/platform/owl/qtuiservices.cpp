#include "platform/owl/qtuiservices.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include "platform/owl/rundirdlg.h"
#include "platform/owl/window.h"

namespace vek {

QtUiServices::~QtUiServices() {
    for (auto& [id, timer] : timers_) delete timer;
}

void QtUiServices::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void QtUiServices::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void QtUiServices::BringToTop(TWindow* window) {
    QWidget* w = window ? window->GetHandle() : nullptr;
    if (!w) return;
    // A view's window sits in its MDI child: the child is the one to raise.
    QWidget* top = w;
    while (top->parentWidget() && !top->isWindow() && !top->inherits("QMdiSubWindow"))
        top = top->parentWidget();
    top->show();
    top->raise();
    // The MDI area's active child is the one in front for the user (and the menus).
    if (auto* child = qobject_cast<QMdiSubWindow*>(top))
        if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
    top->activateWindow();
    w->setFocus();
}

void QtUiServices::Beep() { QApplication::beep(); }

void QtUiServices::PumpWaitingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

uint16 QtUiServices::SetTimer(uint32 milliseconds, std::function<void(uint16)> callback) {
    uint16 id = nextId_;
    while (id == 0 || timers_.count(id)) ++id;
    nextId_ = static_cast<uint16>(id + 1);
    auto* timer = new QTimer;
    timer->setInterval(static_cast<int>(milliseconds));
    QObject::connect(timer, &QTimer::timeout, [callback, id] {
        if (callback) callback(id);
    });
    timers_[id] = timer;
    timer->start();
    return id;
}

void QtUiServices::KillTimer(uint16 id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();  // the call may come from the timer's own callback
    timers_.erase(it);
}

bool QtUiServices::ChooseRunDirectory(TWindow* owner, bool save, std::string& directory) {
    return SelectRunDirectory(owner, save, directory);
}

void InstallQtUiServices() { SetUiServices(std::make_unique<QtUiServices>()); }

}  // namespace vek
