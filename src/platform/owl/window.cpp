/*
 * Wraps a Qt widget in a window object and turns the widget's events into virtual handler calls.
 * Create makes the widget and AttachHandle binds it by storing the window's address in a property
 * and installing the Bridge filter, which passes events to EvEvent first. Destroy undoes the
 * binding at once but leaves the widget's deletion to the event loop. Timers live outside the
 * window, in the installed clock, keyed by window and id, so they have to be stopped before the
 * window dies. Command tables work independently of the widget.
 */
#include "platform/owl/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "platform/core/hook.h"
#include "platform/gdi/qtdc.h"

namespace vek {
namespace {

// Dynamic property that holds the owning TWindow's address as a quintptr. It has to be cleared
// whenever a widget is unbound, or FromHandle would return a pointer to a window that no longer
// owns it.
constexpr const char* kWindowProperty = "vekTWindow";

// Keeps one QTimer per window and id pair. The timers have no Qt parent, so the map is their sole
// owner until Stop or StopAll hands them to deleteLater.
class QtTimerClock : public TTimerClock {
public:
    ~QtTimerClock() override {
        for (auto& [key, timer] : timers_) delete timer;
    }
    void Start(TWindow& window, uint32 id, uint32 milliseconds) override {
        // Starting an id that is already running replaces it; without this the old QTimer would
        // lose its map entry and keep firing.
        Stop(window, id);
        auto* timer = new QTimer;
        timer->setInterval(static_cast<int>(milliseconds));
        TWindow* w = &window;
        // The lambda holds a bare window pointer, so the timer must not outlive the window;
        // ~TWindow and Destroy both call StopAll for this reason.
        QObject::connect(timer, &QTimer::timeout, [w, id] { w->EvTimer(id); });
        timers_[{w, id}] = timer;
        timer->start();
    }
    void Stop(TWindow& window, uint32 id) override {
        const auto it = timers_.find({&window, id});
        if (it == timers_.end()) return;
        it->second->stop();
        it->second->deleteLater();  // may be inside its own timeout
        timers_.erase(it);
    }
    void StopAll(TWindow& window) override {
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->first.first == &window) {
                it->second->stop();
                it->second->deleteLater();
                // erase gives the next valid iterator, so the loop advances by itself only when it
                // keeps an entry.
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool IsRunning(const TWindow& window, uint32 id) const override {
        // The cast only matches the map's key type; the window is not modified.
        return timers_.count({const_cast<TWindow*>(&window), id}) != 0;
    }

private:
    std::map<std::pair<TWindow*, uint32>, QTimer*> timers_;
};

using Clock = TServiceHook<TTimerClock, QtTimerClock>;

// Qt's buttons() is the state after the event, so a left release arrives without MK_LBUTTON. A
// left press with Shift held gives 0x1 | 0x4 = 0x5.
uint32 ModKeys(const QMouseEvent* e) {
    uint32 keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

// For wheel and key events, whose key state is passed on without the mouse button bits.
uint32 ModKeys(Qt::KeyboardModifiers modifiers) {
    uint32 keys = 0;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

// Truncates toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
TPoint PointOf(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// The virtual key of a Qt key: letters and digits are their upper-case character.
uint32 VirtualKey(int key) {
    static const std::map<int, uint32> keys = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},      {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},  {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Delete, VK_DELETE},
    };
    if (const auto it = keys.find(key); it != keys.end()) return it->second;
    // Qt numbers these keys by their ASCII codes, so the value passes through unchanged: Key_A is
    // 0x41 whether or not Shift is held.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<uint32>(key);
    // Zero means the key has no virtual key here; EvEvent then skips EvKeyDown but may still send
    // EvChar.
    return 0;
}

// The program's own cursors: a four-way arrow for panning, a magnifier for zooming and
// a thin cross for the rubber band, black with a white edge.
QCursor ProgramCursor(TCursorId id) {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The shape is drawn twice: first in white, 3 pixels wide, then in black, 1 pixel wide, which
    // leaves a white edge that keeps it visible on dark ground.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? Qt::white : Qt::black, pass == 0 ? 3 : 1));
        switch (id) {
            case TCursorId::Pan:
                p.drawLine(16, 3, 16, 29);
                p.drawLine(3, 16, 29, 16);
                p.drawPolyline(QPolygon({{12, 7}, {16, 3}, {20, 7}}));
                p.drawPolyline(QPolygon({{12, 25}, {16, 29}, {20, 25}}));
                p.drawPolyline(QPolygon({{7, 12}, {3, 16}, {7, 20}}));
                p.drawPolyline(QPolygon({{25, 12}, {29, 16}, {25, 20}}));
                break;
            case TCursorId::Zoom:
                p.drawEllipse(QPoint(12, 12), 8, 8);
                p.drawLine(18, 18, 28, 28);
                p.drawLine(8, 12, 16, 12);
                p.drawLine(12, 8, 12, 16);
                break;
            case TCursorId::Input:
                // A small arrow at the tip (0, 0) and a circled cross hair in the middle.
                p.drawPolygon(QPolygon({{0, 0}, {0, 9}, {3, 6}, {6, 9}, {7, 8}, {4, 5}, {8, 5}}));
                p.drawEllipse(QPoint(16, 16), 9, 9);
                p.drawLine(16, 4, 16, 28);
                p.drawLine(4, 16, 28, 16);
                break;
            case TCursorId::Section:
                // A small cross in the corner of the tip (0, 0), a slanting pencil below it.
                p.drawLine(0, 3, 6, 3);
                p.drawLine(3, 0, 3, 6);
                p.drawPolygon(QPolygon({{8, 12}, {24, 28}, {28, 24}, {12, 8}}));
                p.drawLine(8, 12, 5, 5);
                p.drawLine(5, 5, 12, 8);
                break;
            case TCursorId::Digitizing:
                // The puck: a body with rows of keys under a lens with a cross hair.
                p.setBrush(pass == 0 ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
                p.drawRoundedRect(6, 12, 20, 19, 3, 3);
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPoint(16, 7), 6, 6);
                p.drawLine(16, 0, 16, 13);
                p.drawLine(9, 7, 23, 7);
                // Keys are 3 pixel squares at a pitch of 4: columns start at x = 9, 13, 17 and 21,
                // rows at y = 17, 21 and 25, all inside the body. They need no white edge on the
                // white fill.
                if (pass == 1)
                    for (int row = 0; row < 3; ++row)
                        for (int col = 0; col < 4; ++col)
                            p.fillRect(9 + col * 4, 17 + row * 4, 3, 3, Qt::black);
                break;
            // Band lands here, as does any other id without a drawing of its own, and gets the
            // thin cross.
            default:
                p.drawLine(16, 2, 16, 30);
                p.drawLine(2, 16, 30, 16);
                break;
        }
    }
    p.end();
    // The hot spot must match the drawing: the corner tip for these three, the lens centre (12,
    // 12) for Zoom and the crossing point (16, 16) for the rest.
    if (id == TCursorId::Input || id == TCursorId::Digitizing || id == TCursorId::Section)
        return QCursor(image, 0, 0);
    return id == TCursorId::Zoom ? QCursor(image, 12, 12) : QCursor(image, 16, 16);
}

}  // namespace

// An id registered with an empty handler still counts as handled: nothing runs, but the answer is
// true.
bool TResponseTable::Dispatch(uint32 id) const {
    const auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    if (it->second) it->second();
    return true;
}

// Unlike Dispatch, an empty enabler counts as absent. True means only that the enabler ran;
// whether it called Enable is told by the enabler's GetHandled.
bool TResponseTable::DispatchEnable(TCommandEnabler& ce) const {
    const auto it = enablers_.find(ce.GetId());
    if (it == enablers_.end() || !it->second) return false;
    it->second(ce);
    return true;
}

// Hands the widget's events to its window before the widget sees them.
class TWindow::Bridge : public QObject {
public:
    explicit Bridge(TWindow& window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ignores events of a widget that is no longer, or not yet, this window's handle.
        if (watched != window_.GetHandle()) return false;
        return window_.EvEvent(event);
    }

private:
    TWindow& window_;
};

// No widget exists until Create; a title given here is kept and applied by AttachHandle. The
// parent is only referenced, not owned.
TWindow::TWindow(TWindow* parent, std::string title)
    : parent_(parent), title_(std::move(title)), bridge_(std::make_unique<Bridge>(*this)) {}

// The filter goes before the widget is deleted, because the derived parts of the window are
// already gone and events sent during deletion must not reach it. handle_ is a QPointer, so it is
// null if a Qt parent has already deleted the widget.
TWindow::~TWindow() {
    CurrentTimerClock().StopAll(*this);
    if (QWidget* w = handle_.data()) {
        w->removeEventFilter(bridge_.get());
        w->setProperty(kWindowProperty, QVariant());
        delete w;
    }
    // A widget left by Destroy may still await its deferred deletion. Deleting it now also drops
    // that pending request; if the event loop got there first, the pointer is null and nothing
    // happens.
    delete pendingDelete_.data();
}

// Looks at this one widget only and does not climb to its parents, so a child widget without the
// property gives null.
TWindow* TWindow::FromHandle(const QWidget* widget) {
    if (!widget) return nullptr;
    const QVariant v = widget->property(kWindowProperty);
    return v.isValid() ? reinterpret_cast<TWindow*>(v.value<quintptr>()) : nullptr;
}

QWidget* TWindow::CreateHandle(QWidget* parentWidget) { return new QWidget(parentWidget); }

// Replacing a widget unbinds the old one but does not delete it; that stays with whoever owns it.
// Null just leaves the window without a handle.
void TWindow::AttachHandle(QWidget* widget) {
    if (QWidget* old = handle_.data(); old && old != widget) {
        old->removeEventFilter(bridge_.get());
        old->setProperty(kWindowProperty, QVariant());
    }
    handle_ = widget;
    if (!widget) return;
    widget->setProperty(kWindowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    widget->installEventFilter(bridge_.get());
    if (!title_.empty()) widget->setWindowTitle(QString::fromStdString(title_));
    // Repeats a DragAcceptFiles call made before the widget existed.
    if (acceptDrops_) widget->setAcceptDrops(true);
}

bool TWindow::Create() {
    // A second call is harmless: it reports success without running SetupWindow again.
    if (IsWindow()) return true;
    // With no parent, or a parent that has no widget yet, the new widget gets a null Qt parent and
    // is a top-level window.
    QWidget* parentWidget = parent_ ? parent_->GetHandle() : nullptr;
    QWidget* widget = CreateHandle(parentWidget);
    if (!widget) return false;
    AttachHandle(widget);
    // Runs after binding so that overrides can use GetHandle. The result is read afresh below
    // because SetupWindow may itself have destroyed the window.
    SetupWindow();
    return IsWindow();
}

void TWindow::Destroy() {
    CurrentTimerClock().StopAll(*this);
    // Must come before handle_ is cleared, since ReleaseCapture needs the widget to release the
    // mouse.
    if (capture_) ReleaseCapture();
    QWidget* w = handle_.data();
    if (!w) return;
    // With the filter gone, hiding and deleting the widget trigger no handlers; in particular
    // CanClose and EvClosed are not called on this path.
    w->removeEventFilter(bridge_.get());
    w->setProperty(kWindowProperty, QVariant());
    handle_ = nullptr;
    w->hide();
    pendingDelete_ = w;
    w->deleteLater();  // the call may come from one of the widget's own signals
}

void TWindow::Show(int cmdShow) {
    QWidget* w = GetHandle();
    if (!w) return;
    switch (cmdShow) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_SHOWMAXIMIZED:
            w->showMaximized();
            break;
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            w->showMinimized();
            break;
        case SW_SHOWNORMAL:
            w->showNormal();
            break;
        // SW_SHOW and unknown values end here and show the widget in its present state, without
        // restoring or maximising it.
        default:
            w->show();
            break;
    }
}

// Qt also answers false when an ancestor is hidden, not just when this widget is.
bool TWindow::IsVisible() const { return GetHandle() && GetHandle()->isVisible(); }
bool TWindow::IsIconic() const { return GetHandle() && GetHandle()->isMinimized(); }

void TWindow::SetCaption(const std::string& title) {
    // Kept even without a widget, so that a caption set before Create is applied when the widget
    // is attached.
    title_ = title;
    if (QWidget* w = GetHandle()) w->setWindowTitle(QString::fromStdString(title));
}

std::string TWindow::GetCaption() const {
    // The widget's own title wins, since it can be changed without going through SetCaption.
    if (QWidget* w = GetHandle()) return w->windowTitle().toStdString();
    return title_;
}

void TWindow::EnableWindow(bool enable) {
    if (QWidget* w = GetHandle()) w->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const { return GetHandle() && GetHandle()->isEnabled(); }

void TWindow::SetFocus() {
    if (QWidget* w = GetHandle()) w->setFocus();
}

void TWindow::Invalidate() {
    // Only schedules a paint; Qt merges several requests into one paint event later.
    if (QWidget* w = GetHandle()) w->update();
}

// Needs no widget, since the clock knows the window object only; a timer can run before Create.
bool TWindow::SetTimer(uint32 id, uint32 milliseconds) {
    CurrentTimerClock().Start(*this, id, milliseconds);
    return true;
}

bool TWindow::KillTimer(uint32 id) {
    // Has to be read before Stop, which removes the entry; the answer tells whether there was a
    // timer to kill.
    const bool running = CurrentTimerClock().IsRunning(*this, id);
    CurrentTimerClock().Stop(*this, id);
    return running;
}

void TWindow::SetCapture() {
    if (QWidget* w = GetHandle()) {
        w->grabMouse();
        capture_ = true;
    }
}

void TWindow::ReleaseCapture() {
    if (QWidget* w = GetHandle(); w && capture_) w->releaseMouse();
    // Cleared even when the widget has already gone, so HasCapture does not report a stale
    // capture.
    capture_ = false;
}

bool TWindow::HasCapture() const { return capture_; }

void TWindow::DragAcceptFiles(bool accept) {
    acceptDrops_ = accept;
    if (QWidget* w = GetHandle()) w->setAcceptDrops(accept);
}

// Has no effect without a widget, and the choice is not remembered for a later Create.
void TWindow::SetCursor(TCursorId cursor) {
    QWidget* w = GetHandle();
    if (!w) return;
    static const std::map<TCursorId, Qt::CursorShape> shapes = {
        {TCursorId::Arrow, Qt::ArrowCursor},       {TCursorId::Wait, Qt::WaitCursor},
        {TCursorId::Cross, Qt::CrossCursor},       {TCursorId::SizeAll, Qt::SizeAllCursor},
        {TCursorId::Hand, Qt::PointingHandCursor},
    };
    // Arrow, Wait, Cross, SizeAll and Hand use the system's shapes; the others are drawn by
    // ProgramCursor on each call.
    if (const auto it = shapes.find(cursor); it != shapes.end())
        w->setCursor(it->second);
    else
        w->setCursor(ProgramCursor(cursor));
}

// Most cases call a handler and return false, so the widget still processes the event afterwards.
// True is kept for painting done here, a refused close and file drags that were taken.
bool TWindow::EvEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const TPoint p{static_cast<int>(e->position().x()),
                           static_cast<int>(e->position().y())};
            if (e->button() == Qt::LeftButton) EvLButtonDown(ModKeys(e), p);
            if (e->button() == Qt::RightButton) EvRButtonDown(ModKeys(e), p);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) EvLButtonUp(ModKeys(e), PointOf(e->position()));
            return false;
        }
        // Qt sends this in place of the second press, so a double click reaches the window as
        // down, up, double click, up.
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) EvLButtonDblClk(ModKeys(e), PointOf(e->position()));
            return false;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            EvMouseMove(ModKeys(e), PointOf(e->position()));
            return false;
        }
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // A usual wheel notch of 15 degrees gives 120. Only vertical movement is passed on, so
            // a purely horizontal scroll arrives with delta 0.
            EvMouseWheel(ModKeys(e->modifiers()), e->angleDelta().y(), PointOf(e->position()));
            return false;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            const uint32 mods = ModKeys(e->modifiers());
            // One press can call both handlers: an unshifted A gives EvKeyDown with 0x41, then
            // EvChar with 0x61. The repeat count is fixed at 1, as auto-repeat comes as separate
            // events.
            if (const uint32 key = VirtualKey(e->key())) EvKeyDown(key, 1, mods);
            const QString text = e->text();
            // Control characters, such as the text of Backspace or Escape, are held back, so those
            // keys reach EvKeyDown only.
            if (!text.isEmpty() && text[0].isPrint()) EvChar(text[0].unicode(), 1, mods);
            return false;
        }
        case QEvent::FocusIn:
            EvSetFocus();
            return false;
        case QEvent::FocusOut:
            EvKillFocus();
            return false;
        case QEvent::Paint: {
            if (!PaintsItself()) return false;
            auto* e = static_cast<QPaintEvent*>(event);
            const QRect r = e->rect();
            gdi::TQtWidgetDC dc(GetHandle());
            // QRect's right and bottom are the last pixels inside, while the rectangle passed on
            // ends one past them: a 100 pixel wide area from 0 has right() 99 and is passed as
            // 100.
            Paint(dc, true, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            return true;
        }
        case QEvent::Resize: {
            auto* e = static_cast<QResizeEvent*>(event);
            EvSize(0, {e->size().width(), e->size().height()});
            return false;
        }
        case QEvent::Close: {
            // A refusal needs both steps: ignore tells Qt to keep the window open, and true keeps
            // the widget from handling the event.
            if (!CanClose()) {
                event->ignore();
                return true;
            }
            EvClosed();
            return false;
        }
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Any URL is enough to accept the drag; whether it names a local file is checked only
            // at the drop.
            if (acceptDrops_ && e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!acceptDrops_ || !e->mimeData()->hasUrls()) return false;
            TDropInfo drop;
            const TPoint p{static_cast<int>(e->position().x()),
                           static_cast<int>(e->position().y())};
            // URLs that are not local files are skipped, and all files of one drop share the same
            // point. If none remain, the drop is still accepted but EvDropFiles is not called.
            for (const QUrl& url : e->mimeData()->urls())
                if (url.isLocalFile())
                    drop.files.push_back({url.toLocalFile().toStdString(), p, true});
            e->acceptProposedAction();
            if (!drop.files.empty()) EvDropFiles(drop);
            return true;
        }
        default:
            return false;
    }
}

// Running timers are not carried over: each clock keeps its own entries, and KillTimer asks only
// the clock installed at that moment.
std::unique_ptr<TTimerClock> SetTimerClock(std::unique_ptr<TTimerClock> clock) {
    return Clock::Install(std::move(clock));
}

TTimerClock& CurrentTimerClock() { return Clock::Installed(); }

void TManualTimerClock::Start(TWindow& window, uint32 id, uint32 milliseconds) {
    Stop(window, id);
    // The period is at least 1, because with 0 the due time would never move on and Advance would
    // loop for ever. At time 100, a request for 0 ms falls due at 101.
    entries_.push_back(
        {&window, id, std::max<uint32>(milliseconds, 1), now_ + std::max<uint32>(milliseconds, 1)});
}

void TManualTimerClock::Stop(TWindow& window, uint32 id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.window == &window && e.id == id; });
}

void TManualTimerClock::StopAll(TWindow& window) {
    std::erase_if(entries_, [&](const Entry& e) { return e.window == &window; });
}

bool TManualTimerClock::IsRunning(const TWindow& window, uint32 id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.window == &window && e.id == id; });
}

// Fires one timer at a time, picking the earliest anew after each call. From time 0 with periods
// 30 and 50, Advance(100) fires at 30, 50, 60, 90 and 100. On equal due times the entry nearer the
// front of the list goes first.
void TManualTimerClock::Advance(uint32 milliseconds) {
    const uint64_t target = now_ + milliseconds;
    for (;;) {
        auto next = std::min_element(entries_.begin(), entries_.end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (next == entries_.end() || next->due > target) break;
        // The clock shows the firing time during EvTimer, so a timer started there counts from
        // that moment and may still fire within the same Advance.
        now_ = next->due;
        // Rescheduling and copying the window and id must precede EvTimer, which may change the
        // list and invalidate next.
        next->due += next->period;
        TWindow* window = next->window;
        const uint32 id = next->id;
        window->EvTimer(id);  // may start, stop or destroy timers
    }
    now_ = target;
}

}  // namespace vek
