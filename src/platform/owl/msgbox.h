// msgbox.h — the message-box handler of the GUI: every MessageBox of the
// program becomes a modal message box owned by its window.
#pragma once
#include "platform/core/messagebox.h"

namespace vek {

class QtMessageBoxHandler : public MessageBoxHandler {
public:
    int Show(TWindow* owner, const std::string& text, const std::string& caption,
             unsigned flags) override;
};

// Installs the handler for the program's message boxes.
void InstallQtMessageBoxes();

}  // namespace vek
