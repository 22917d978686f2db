// application.h — the application object: the message loop, the look at every
// message before it is dispatched, and the command route that carries menu,
// tool-bar and accelerator commands from the focus window up to the
// application, with the enablers asked along the same route.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/owl/window.h"

class QEventLoop;

namespace vek {

class TFrameWindow;

// A message as the application's pre-filter sees it.
struct TMsg {
    enum class Kind { Command, KeyDown, KeyUp };
    Kind kind;
    uint32 command = 0;  // Command: the command number
    int key = 0;         // KeyDown, KeyUp: the key code (kVkF1 ...)
    bool repeat = false;
};

// Its own response table is the last the command route reaches.
class TApplication : public TCommandTarget {
public:
    explicit TApplication(std::string name, TModule* module = nullptr);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication* Current();

    const std::string& GetName() const { return name_; }
    TModule* GetModule() const { return module_; }

    // Initialises the instance, runs the message loop until the main window
    // closes and answers the exit code.
    int Run();
    virtual void InitInstance();
    virtual void InitMainWindow() {}
    void SetMainWindow(TFrameWindow* frame);
    TFrameWindow* GetMainWindow() const { return mainWindow_; }
    int nCmdShow = SW_SHOWNORMAL;

    // The close query of the program: the main window and what it holds.
    virtual bool CanClose();

    // Sees every command and key message first; true consumes it.
    virtual bool ProcessAppMsg(const TMsg& msg);
    // Lets every waiting message be processed, without waiting for more.
    void PumpWaitingMessages();
    // Runs a nested message loop, with the main window disabled, until EndModal ends it; answers
    // the value EndModal was given. The window is the one the loop serves (it stays enabled).
    int BeginModal(TWindow* window, int flags = 0);
    void EndModal(int result);
    bool IsModalLoopRunning() const { return !modalLoops_.empty(); }
    // Whether the key is held down now, as far as the application has seen.
    bool IsKeyDown(int key) const { return keysDown_.count(key) != 0; }

    // Carries a command along the route; true when some window answered it.
    bool RouteCommand(uint32 id);
    // Asks the route's enablers; a command nobody answers or handles is disabled.
    void RouteCommandEnable(TCommandEnabler& ce);
    bool IsCommandEnabled(uint32 id);
    // The focus window and its parents up to the frame (or the active MDI
    // child's window and the child), the windows ExtendCommandChain adds, then the frame
    // and the MDI client.
    std::vector<TWindow*> CommandChain() const;
    // Windows that answer after the focus window's own chain (the windows a child was
    // opened from); the default adds none.
    virtual void ExtendCommandChain(std::vector<TWindow*>& /*chain*/) const {}

    // A command that is refused outright (neither routed nor enabled).
    virtual bool RefusesCommand(uint32 /*id*/) const { return false; }

    // Files dropped on the main window.
    virtual void EvDropFiles(const TDropInfo& /*drop*/) {}
    // A settings section of the system changed ("windows" for the printer).
    virtual void EvWinIniChange(const std::string& /*section*/) {}

private:
    class Filter;
    bool FilterKey(QEvent* event, QObject* receiver);

    std::string name_;
    TModule* module_;
    TFrameWindow* mainWindow_ = nullptr;
    std::set<int> keysDown_;
    std::unique_ptr<Filter> filter_;
    TApplication* previous_;
    std::vector<std::pair<QEventLoop*, int*>> modalLoops_;
};

// Maps a Qt key to the key codes of the accelerator tables; 0 when it has none.
int KeyCodeFromQt(int qtKey);

}  // namespace vek
