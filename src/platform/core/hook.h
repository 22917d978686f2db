// hook.h — what a higher layer installs for a lower one to call (a dialog, a maker).
#pragma once
#include <utility>

namespace vek {

// One process-wide slot for each tag, empty until something is installed. Installing answers
// what it replaced, so that a test can put that back.
template <class Tag, class T>
class THook {
public:
    static T& Installed() {
        static T slot;
        return slot;
    }
    static T Install(T value) {
        std::swap(Installed(), value);
        return value;
    }
};

}  // namespace vek
