// offscreen.h — the Qt application of a benchmark that makes windows: offscreen, so that it
// runs without a display; and the main of such a benchmark, which tears its scenes down while
// the application still stands.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace vek {

// The application under the given program name (kept for the application's lifetime).
inline std::unique_ptr<QApplication> MakeOffscreenApplication(const char* programName) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// What tears a scene down, in the order the scenes were made. A scene made on first use is a
// function's static; left to the exit handlers, a scene made before the one that holds the
// application would outlive it, and its windows would be destroyed after the application.
inline std::vector<std::function<void()>>& SceneTeardowns() {
    static std::vector<std::function<void()>> teardowns;
    return teardowns;
}

// Tears the scene down when the benchmarks have run. Register it once the scene and every
// scene it uses are made: scenes are torn down last made first.
inline void TearDownAtEnd(std::function<void()> teardown) {
    SceneTeardowns().push_back(std::move(teardown));
}

inline int RunBenchmarksThenTearDown(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& teardowns = SceneTeardowns();
    while (!teardowns.empty()) {
        auto teardown = std::move(teardowns.back());
        teardowns.pop_back();
        teardown();
    }
    return 0;
}

}  // namespace vek

// In place of BENCHMARK_MAIN() in a benchmark whose scenes hold windows.
#define VEK_WINDOWED_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return vek::RunBenchmarksThenTearDown(argc, argv); }
