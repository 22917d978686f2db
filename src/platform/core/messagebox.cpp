/*
 * Sends a message box to the handler in force on the calling thread, if there is one, else to the
 * process-wide handler, which is headless until another is installed. The scripted scope swaps its
 * handler into that process-wide slot and puts the old one back at its end, so nested scopes must
 * end in reverse order.
 */
#include "platform/core/messagebox.h"

#include <cstdio>
#include <iostream>

#include "platform/core/hook.h"

namespace vek {
namespace {

using Handler = TServiceHook<MessageBoxHandler, HeadlessMessageBoxHandler>;

}  // namespace

int DefaultAnswer(unsigned flags) {
    const unsigned def = (flags & MB_DEFMASK) >> 8;  // 0 first, 1 second, 2 third button
    // Rows follow the button types from MB_OK to MB_RETRYCANCEL; a default beyond a type's last
    // button repeats that button. MB_YESNO | MB_DEFBUTTON2 is 0x0104: type 4, def 1, so IDNO.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const unsigned type = flags & MB_TYPEMASK;
    // The masks let values up to 15 through, so both indices are checked before the table is read.
    if (type > MB_RETRYCANCEL || def > 2) return IDOK;
    return buttons[type][def];
}

int HeadlessMessageBoxHandler::Show(TWindow*, const std::string& text, const std::string& caption,
                                    unsigned flags) {
    std::cerr << caption << ": " << text << std::endl;
    return DefaultAnswer(flags);
}

int ScriptedMessageBoxHandler::Show(TWindow* owner, const std::string& text,
                                    const std::string& caption, unsigned flags) {
    boxes_.push_back({owner, text, caption, flags});
    if (answers_.empty()) return DefaultAnswer(flags);
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::unique_ptr<MessageBoxHandler> SetMessageBoxHandler(
    std::unique_ptr<MessageBoxHandler> handler) {
    return Handler::Install(std::move(handler));
}

MessageBoxHandler& CurrentMessageBoxHandler() { return Handler::Installed(); }

int MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
               unsigned flags) {
    if (MessageBoxHandler* onThread = ScopedThreadMessageBoxes::InForce())
        return onThread->Show(owner, text, caption, flags);
    return Handler::Installed().Show(owner, text, caption, flags);
}

ScopedScriptedMessageBoxes::ScopedScriptedMessageBoxes() {
    auto handler = std::make_unique<ScriptedMessageBoxHandler>();
    // Taken before the move, as the slot owns the handler from then on; the pointer holds only
    // while that handler stays installed.
    handler_ = handler.get();
    previous_ = SetMessageBoxHandler(std::move(handler));
}

ScopedScriptedMessageBoxes::~ScopedScriptedMessageBoxes() {
    SetMessageBoxHandler(std::move(previous_));
}

void AssertionFailed(const char* expression, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "Assertion failed: %s, file %s, line %d",
                  expression ? expression : "", file ? file : "", line);
    MessageBox(nullptr, text, "Assertion failed", MB_OK | MB_ICONSTOP);
}

}  // namespace vek
