// keys.cpp — the names of keys as the user reads them, for the list of keyboard shortcuts.
#include <string>

#include "resources/resource.h"

namespace vek {
namespace {

// Turns an accelerator's key code and modifier bits into the text a user reads. KeyName writes the
// modifier prefixes and takes the key's own name from PlainKeyName, which tries letters and
// digits, then function keys, then named keys. A code that matches none becomes "Key " and its
// decimal number.
std::string PlainKeyName(uint16 key) {
    // Letters must come in upper case: 'p' is 0x70, the code of F1, and would read "F1".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // For F3, 0x72 - 0x70 + 1 = 3.
    if (key >= kVkF1 && key < kVkF1 + 24) return "F" + std::to_string(key - kVkF1 + 1);
    switch (key) {
        case kVkBack:
            return "Backspace";
        case 0x09:
            return "Tab";
        case 0x0D:
            return "Enter";
        case kVkEscape:
            return "Esc";
        case 0x20:
            return "Space";
        case kVkPrior:
            return "Page Up";
        case kVkNext:
            return "Page Down";
        case 0x23:
            return "End";
        case 0x24:
            return "Home";
        case kVkLeft:
            return "Left arrow";
        case kVkUp:
            return "Up arrow";
        case kVkRight:
            return "Right arrow";
        case kVkDown:
            return "Down arrow";
        case kVkInsert:
            return "Insert";
        case kVkDelete:
            return "Delete";
        default:
            return "Key " + std::to_string(key);
    }
}

}  // namespace

std::string KeyName(uint16 key, unsigned modifiers) {
    // The prefix order is fixed: modifiers 6 (2 + 4) with 'S' give "Ctrl+Alt+S".
    std::string name;
    if (modifiers & kAccelControl) name += "Ctrl+";
    if (modifiers & kAccelAlt) name += "Alt+";
    if (modifiers & kAccelShift) name += "Shift+";
    return name + PlainKeyName(key);
}

}  // namespace vek
