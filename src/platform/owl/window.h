// window.h — the window of the GUI layer over a Qt widget: its response table
// of commands and command enablers, timers, mouse capture, cursors, close
// checks and dropped files. Every window, frame, dialog and control derives
// from TWindow; message boxes and progress dialogs name their owner by it.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/types.h"
#include "platform/gdi/gdi.h"

class QWidget;
class QEvent;

namespace vek {

// Show states.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_SHOWMINNOACTIVE = 7,
};

// Modifier keys of mouse messages.
enum : uint32 { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// One command's enabled and checked state, asked along the command route
// before a menu opens and for the tool bar.
class TCommandEnabler {
public:
    enum : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2, kNoCheck = -1 };
    explicit TCommandEnabler(uint32 id) : id_(id) {}
    virtual ~TCommandEnabler() = default;

    uint32 GetId() const { return id_; }
    void Enable(bool enable = true) {
        enabled_ = enable;
        handled_ = true;
    }
    void SetCheck(int state) { check_ = state; }
    // A menu item whose text follows the state (the tool bar ignores it).
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& GetText() const { return text_; }
    bool GetHandled() const { return handled_; }
    bool GetEnabled() const { return enabled_; }
    int GetCheck() const { return check_; }

private:
    uint32 id_;
    bool enabled_ = false;
    bool handled_ = false;
    int check_ = kNoCheck;
    std::string text_;
};

// Commands and their enablers by command number.
class TResponseTable {
public:
    using Handler = std::function<void()>;
    using Enabler = std::function<void(TCommandEnabler&)>;

    void SetHandler(uint32 id, Handler handler) { handlers_[id] = std::move(handler); }
    void SetEnabler(uint32 id, Enabler enabler) { enablers_[id] = std::move(enabler); }
    bool HasHandler(uint32 id) const { return handlers_.count(id) != 0; }
    // True when the table has a handler for the command (it has then run).
    bool Dispatch(uint32 id) const;
    // True when the table has an enabler for the command (it has then answered).
    bool DispatchEnable(TCommandEnabler& ce) const;

private:
    std::map<uint32, Handler> handlers_;
    std::map<uint32, Enabler> enablers_;
};

// What answers commands from a response table of its own: every window, and the application,
// which the command route reaches last.
class TCommandTarget {
public:
    virtual ~TCommandTarget() = default;

    void SetCommandHandler(uint32 id, TResponseTable::Handler handler) {
        table_.SetHandler(id, std::move(handler));
    }
    void SetCommandEnabler(uint32 id, TResponseTable::Enabler enabler) {
        table_.SetEnabler(id, std::move(enabler));
    }
    virtual bool EvCommand(uint32 id) { return table_.Dispatch(id); }
    virtual bool EvCommandEnable(TCommandEnabler& ce) { return table_.DispatchEnable(ce); }
    virtual bool HandlesCommand(uint32 id) const { return table_.HasHandler(id); }

private:
    TResponseTable table_;
};

// One file of a drop, with the point in the receiving window's coordinates.
struct TDropInfo {
    struct File {
        std::string name;
        TPoint point;
        bool inClientArea = true;
    };
    std::vector<File> files;
};

// Pan, Zoom and Band are the program's cursors 24003, 24004 and 24005.
// Digitizing (24001): the puck; Input (24002): an arrow with a circled cross hair;
// Section (24006): the cut lines' small cross and pencil.
enum class TCursorId {
    Arrow,
    Wait,
    Cross,
    SizeAll,
    Hand,
    Pan,
    Zoom,
    Band,
    Digitizing,
    Input,
    Section
};

// Virtual keys of key messages.
enum : uint32 {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
};

class TWindow : public TCommandTarget {
public:
    explicit TWindow(TWindow* parent = nullptr, std::string title = {});
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The Qt widget; null before Create and after the window was destroyed.
    QWidget* GetHandle() const { return handle_.data(); }
    bool IsWindow() const { return GetHandle() != nullptr; }
    TWindow* GetParent() const { return parent_; }
    void SetParent(TWindow* parent) { parent_ = parent; }
    static TWindow* FromHandle(const QWidget* widget);

    // Makes the widget and sets it up; true when the window exists afterwards.
    virtual bool Create();
    // Destroys the widget (not the object).
    virtual void Destroy();
    void Show(int cmdShow);
    bool IsVisible() const;
    // Shown as an icon (minimised).
    bool IsIconic() const;
    void SetCaption(const std::string& title);
    std::string GetCaption() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetFocus();
    virtual void Invalidate();

    // Timers repeat until killed; EvTimer receives them.
    bool SetTimer(uint32 id, uint32 milliseconds);
    bool KillTimer(uint32 id);
    virtual void EvTimer(uint32 /*id*/) {}

    // Mouse capture sends all mouse input to this window.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    virtual void EvLButtonDown(uint32 /*modKeys*/, const TPoint& /*point*/) {}
    virtual void EvRButtonDown(uint32 /*modKeys*/, const TPoint& /*point*/) {}
    // While a button is held, its window keeps the mouse (as Qt grabs it implicitly).
    virtual void EvLButtonUp(uint32 /*modKeys*/, const TPoint& /*point*/) {}
    virtual void EvLButtonDblClk(uint32 /*modKeys*/, const TPoint& /*point*/) {}
    virtual void EvMouseMove(uint32 /*modKeys*/, const TPoint& /*point*/) {}
    // delta in eighths of a degree, positive away from the user.
    virtual void EvMouseWheel(uint32 /*modKeys*/, int /*delta*/, const TPoint& /*point*/) {}
    // Keys as virtual keys; modKeys has MK_SHIFT and MK_CONTROL.
    virtual void EvKeyDown(uint32 /*key*/, uint32 /*repeatCount*/, uint32 /*modKeys*/) {}
    virtual void EvChar(uint32 /*character*/, uint32 /*repeatCount*/, uint32 /*modKeys*/) {}
    virtual void EvSetFocus() {}
    virtual void EvKillFocus() {}

    // A window that paints itself answers true: it then gets Paint with a
    // device context on its client area in every paint event, and its widget
    // paints nothing of its own.
    virtual bool PaintsItself() const { return false; }
    virtual void Paint(gdi::TDC& /*dc*/, bool /*erase*/, const gdi::RECT& /*rect*/) {}
    // The client area's new size in pixels.
    virtual void EvSize(uint32 /*sizeType*/, const TSize& /*size*/) {}

    // Asked before the window closes; false keeps it open.
    virtual bool CanClose() { return true; }

    void DragAcceptFiles(bool accept);
    virtual void EvDropFiles(const TDropInfo& /*drop*/) {}

    void SetCursor(TCursorId cursor);

    // Receives the widget's events before the widget; true consumes the event.
    virtual bool EvEvent(QEvent* event);

protected:
    // Makes the widget under the parent widget; the default is a plain widget.
    virtual QWidget* CreateHandle(QWidget* parentWidget);
    virtual void SetupWindow() {}
    // Binds an existing widget to this window.
    void AttachHandle(QWidget* widget);
    // Called when the widget has been closed (after CanClose agreed).
    virtual void EvClosed() {}

private:
    class Bridge;
    TWindow* parent_;
    std::string title_;
    QPointer<QWidget> handle_;
    QPointer<QWidget> pendingDelete_;  // destroyed, awaiting the event loop
    std::unique_ptr<Bridge> bridge_;
    bool acceptDrops_ = false;
    bool capture_ = false;
};

// What runs the windows' timers. The default uses the event loop's timers;
// tests install a manual clock and move time on themselves.
class TTimerClock {
public:
    virtual ~TTimerClock() = default;
    virtual void Start(TWindow& window, uint32 id, uint32 milliseconds) = 0;  // replaces
    virtual void Stop(TWindow& window, uint32 id) = 0;
    virtual void StopAll(TWindow& window) = 0;
    virtual bool IsRunning(const TWindow& window, uint32 id) const = 0;
};

// Installs a clock and answers the one it replaces; null restores the event loop's.
std::unique_ptr<TTimerClock> SetTimerClock(std::unique_ptr<TTimerClock> clock);
TTimerClock& CurrentTimerClock();

class TManualTimerClock : public TTimerClock {
public:
    void Start(TWindow& window, uint32 id, uint32 milliseconds) override;
    void Stop(TWindow& window, uint32 id) override;
    void StopAll(TWindow& window) override;
    bool IsRunning(const TWindow& window, uint32 id) const override;
    // Moves time on, firing every timer that falls due, in time order.
    void Advance(uint32 milliseconds);
    uint64_t Now() const { return now_; }

private:
    struct Entry {
        TWindow* window;
        uint32 id;
        uint32 period;
        uint64_t due;
    };
    std::vector<Entry> entries_;
    uint64_t now_ = 0;
};

}  // namespace vek
