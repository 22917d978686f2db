// keyhelp.h — the list of keyboard shortcuts that Help > Keyboard Shortcuts shows. It is made
// from the program's own tables: the main window's and the print preview's accelerators, the
// shortcuts the menus name, the help key, and the graphic views' key tables; so every key listed
// is one the program answers, and a key added to a table is listed.
#pragma once
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace vek {

struct FShortcutRow {
    std::string keys;  // "Ctrl+Z"
    std::string what;  // "Edit > Undo"
    // How to press it: the key code and accelerator modifiers (kAccel...), and the command it
    // carries out (0 for a view's own key or a mouse gesture).
    uint16 key = 0;
    unsigned modifiers = 0;
    uint32 command = 0;
};

struct FShortcutGroup {
    std::string heading;  // where the keys work
    std::vector<FShortcutRow> rows;
};

std::vector<FShortcutGroup> KeyboardShortcuts();
// The groups as the tables of the help page.
std::string KeyboardShortcutsHtml();

// The key that opens help (and, held down, a command's help).
constexpr uint16 kHelpKey = 0x70;  // F1

}  // namespace vek
