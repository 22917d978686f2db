// viewkeys.h — the keys a graphic view answers, as tables: each view's key handling looks its
// keys up in its own table before its base's, and Help > Keyboard Shortcuts lists the same
// tables, so that the list and the keys cannot drift apart.
#pragma once
#include <utility>
#include <vector>

#include "platform/core/types.h"

namespace vek {

class FKXCADWindow;

struct FViewKey {
    uint32 key;     // VK_LEFT ...
    uint32 held;    // MK_CONTROL and MK_SHIFT that must be down; Ctrl must be up unless named
    uint32 textId;  // the string-table text that says what the key does
    void (*action)(FKXCADWindow& window);
};
using FViewKeys = std::vector<FViewKey>;

// The entry for the key pressed with these modifier keys (MK_...), or null.
const FViewKey* FindViewKey(const FViewKeys& keys, uint32 key, uint32 modKeys);
// Carries out the key's entry; false when the table has none.
bool RunViewKey(const FViewKeys& keys, FKXCADWindow& window, uint32 key, uint32 modKeys);

// A table with the heading that says which views answer it, and the mouse's own gestures
// there (name and text, string-table numbers).
struct FViewKeyGroup {
    uint32 headingId;
    const FViewKeys* keys;
    std::vector<std::pair<uint32, uint32>> gestures = {};
};
// Every graphic view's table, the one of all graphic views first.
std::vector<FViewKeyGroup> GraphicViewKeyGroups();

}  // namespace vek
