// offscreen.h — the Qt application of a benchmark that makes windows: offscreen, so that it
// runs without a display.
#pragma once
#include <QApplication>
#include <cstdlib>
#include <memory>

namespace vek {

// The application under the given program name (kept for the application's lifetime).
inline std::unique_ptr<QApplication> MakeOffscreenApplication(const char* programName) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace vek
