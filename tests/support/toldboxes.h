// toldboxes.h — what the boxes a test's handler recorded told the user, for the message of an
// expectation about them.
#pragma once
#include <string>

#include "platform/core/messagebox.h"

namespace vek::test {

// Every box, "caption: text" a line.
inline std::string ToldBoxes(const ScriptedMessageBoxHandler& boxes) {
    std::string told;
    for (const auto& box : boxes.Boxes()) told += box.caption + ": " + box.text + "\n";
    return told;
}

}  // namespace vek::test
