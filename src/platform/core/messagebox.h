// messagebox.h — the program's one way to show a message and get an answer.
// The GUI installs a handler over real message boxes; tests install a scripted
// one; without either, a headless handler writes to stderr and takes the
// default answer.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/threadscope.h"
#include "platform/core/types.h"

namespace vek {

// Buttons, icons and default button, combined with |.
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONSTOP = 0x0010,
    MB_ICONHAND = MB_ICONSTOP,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_TASKMODAL = 0x2000,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answer a box gives when the user just presses Enter.
int DefaultAnswer(unsigned flags);

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    // owner may be null: the box then belongs to the desktop.
    virtual int Show(TWindow* owner, const std::string& text, const std::string& caption,
                     unsigned flags) = 0;
};

// Writes "caption: text" to stderr and answers the default button.
class HeadlessMessageBoxHandler : public MessageBoxHandler {
public:
    int Show(TWindow* owner, const std::string& text, const std::string& caption,
             unsigned flags) override;
};

// For tests: records every box and answers from a queue (the default answer
// once the queue is empty).
class ScriptedMessageBoxHandler : public MessageBoxHandler {
public:
    struct Box {
        TWindow* owner;
        std::string text;
        std::string caption;
        unsigned flags;
    };
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    int Show(TWindow* owner, const std::string& text, const std::string& caption,
             unsigned flags) override;
    const std::vector<Box>& Boxes() const { return boxes_; }
    void Clear() {
        boxes_.clear();
        answers_.clear();
    }

private:
    std::deque<int> answers_;
    std::vector<Box> boxes_;
};

// Installs a handler and answers the one it replaces (null restores the headless one).
std::unique_ptr<MessageBoxHandler> SetMessageBoxHandler(std::unique_ptr<MessageBoxHandler> handler);
MessageBoxHandler& CurrentMessageBoxHandler();

int MessageBox(TWindow* owner, const std::string& text, const std::string& caption, unsigned flags);

// Installs a scripted handler for the scope of a test and puts the old one back.
class ScopedScriptedMessageBoxes {
public:
    ScopedScriptedMessageBoxes();
    ~ScopedScriptedMessageBoxes();
    ScriptedMessageBoxHandler& operator*() { return *handler_; }
    ScriptedMessageBoxHandler* operator->() { return handler_; }

private:
    ScriptedMessageBoxHandler* handler_;
    std::unique_ptr<MessageBoxHandler> previous_;
};

// Puts a handler in force on this thread alone for the scope's lifetime: the
// boxes of a worker thread go to the thread that may show them. The handler
// is not owned.
class ScopedThreadMessageBoxes : public TThreadScope<MessageBoxHandler> {
public:
    using TThreadScope::TThreadScope;
};

// The box for a broken internal condition: "Assertion failed: %s, file %s, line %d".
void AssertionFailed(const char* expression, const char* file, int line);

}  // namespace vek

// Reports a broken internal condition and goes on, as the program always has.
#define VEK_ASSERT(cond) ((cond) ? (void)0 : ::vek::AssertionFailed(#cond, __FILE__, __LINE__))
