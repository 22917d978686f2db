// Contours over a study like the calculation benchmark's (3 roadways of 20
// segments, 2 walls of 10 points, here without perturbation steps) under a
// contour zone of 10,000 x 3,000 ft, whose top grid has 21 x 7 = 147 points:
// the cost of one grid point next to the cost of one receiver in Calculate
// Sound Levels, the mesh and edge checks of the whole top grid, and a whole
// grid with its subgrids over a smaller zone on 1, 2, 4, 8 and all workers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "calcsnd/calcsnd.h"
#include "calcsnd/classlist.h"
#include "calcstudy.h"
#include "contour/contcalc.h"
#include "contour/contpool.h"
#include "contour/grid.h"
#include "contour/gridfile.h"
#include "examples/samplerun.h"
#include "nobject/classlist.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/vekini.h"
#include "platform/db/ptbase.h"
#include "scratchrun.h"
#include "tests/support/databaserun.h"

namespace vek {
namespace {

// The large zone, or one of 1,200 x 600 ft over the walls and the roadways
// (a top grid of 13 x 7 points 100 ft apart).
SampleStudy Study(int receivers, bool smallZone = false) {
    SampleStudy study = CalculationBenchStudy(receivers, 0);
    SampleOutline zone;
    zone.type = kTypeContourZone;
    zone.name = "Zone";
    zone.points = {{-4000, -1500, 0}, {6000, -1500, 0}, {6000, 1500, 0}, {-4000, 1500, 0}};
    if (smallZone) zone.points = {{400, -300, 0}, {1600, -300, 0}, {1600, 300, 0}, {400, 300, 0}};
    study.outlines.push_back(zone);
    return study;
}

// A run of its own in a scratch directory.
class BenchRun {
public:
    explicit BenchRun(int receivers, bool smallZone = false)
        : scratch_("vek-contour-bench-" + std::to_string(::getpid())) {
        ok_ = scratch_.ok() && BuildSampleRun(run_, Study(receivers, smallZone)) == PtOK;
    }
    bool ok() const { return ok_; }
    FDatabaseRun& run() { return run_; }
    PtBase& db() { return scratch_.db(); }
    std::filesystem::path dir() { return scratch_.db().GetDirectory(); }
    FContourZone* Zone() {
        FContourZoneAllSet zones(scratch_.base());
        FContourZone* zone = nullptr;
        zones.Get(zone, 0, PtSTART);
        return zone;
    }

private:
    ScratchDatabase scratch_;
    FDatabaseRun run_{scratch_.base()};
    bool ok_ = false;
};

// Per grid point with the engine, at the places of the three receivers.
void BM_ContourPoint(benchmark::State& state) {
    BenchRun bench(3);
    if (!bench.ok()) return state.SkipWithError("no run");
    ScopedScriptedMessageBoxes boxes;
    FCalcContext context;
    PtHolder<FPreferences> preferences(bench.run().GetPreferences());
    SoundLevelCalculator level(&bench.run(), 5, nullptr, preferences.get(), context);
    long points = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i, ++points)
            benchmark::DoNotOptimize(level.CalculateAt(100 + 18 * i, 80 + 3 * i, 0, nullptr));
    }
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_ContourPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

// Per receiver in Calculate Sound Levels on the same study.
void BM_CalculateSoundLevelsPerReceiver(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    long receivers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchRun>(3);
        if (!bench->ok()) return state.SkipWithError("no run");
        state.ResumeTiming();
        CalculateSoundLevels(nullptr, &bench->run());
        receivers += 3;
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["per_receiver"] = benchmark::Counter(
        static_cast<double>(receivers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_CalculateSoundLevelsPerReceiver)->Iterations(1)->Unit(benchmark::kMillisecond);

// Costs nothing: what remains is the mesh, the edge checks and the file.
class FreeCalculator : public ContourCalculator {
public:
    float CalculateAt(double x, double, double, FProgressDialog*) override {
        ++points;
        return static_cast<float>(50 + x / 1000);  // a plane: no subgrids
    }
    int16 GetKind() const override { return kContourSoundLevel; }
    long points = 0;
};

// The whole top grid of 147 points without the sound calculation.
void BM_MeshAndEdgeChecks(benchmark::State& state) {
    BenchRun bench(100);
    if (!bench.ok()) return state.SkipWithError("no run");
    PtHolder<FContourZone> zone(bench.Zone());
    const std::string grid = (bench.dir() / "temp.grd").string();
    long points = 0;
    for (auto _ : state) {
        FreeCalculator free;
        BuildContourGrid(zone.get(), &bench.db(), grid, &free, nullptr, nullptr);
        points += 147;
    }
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeshAndEdgeChecks)->Unit(benchmark::kMillisecond);

// The whole grid of the small zone, subgrids down to 25 ft, on state.range(0)
// workers ([VEK] CalculationWorkers of a scratch vek.ini; 0: one per core).
void BM_ContourGrid(benchmark::State& state) {
    const auto windows = std::filesystem::temp_directory_path() /
                         ("vek-contour-grid-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(windows);
    ::setenv("VEK_WINDOWS_DIR", windows.c_str(), 1);
    WriteIniString("CalculationWorkers", std::to_string(state.range(0)));
    BenchRun bench(0, true);
    if (!bench.ok()) return state.SkipWithError("no run");
    ScopedScriptedMessageBoxes boxes;
    PtHolder<FContourZone> zone(bench.Zone());
    zone->minimumGridSpacing_.SetValue(25);
    zone->Store();
    const std::string grid = (bench.dir() / "temp.grd").string();
    bool completed = true;
    for (auto _ : state) {
        FCalcContext context;
        const FContourKind kind{kContourSoundLevel, zone->gridHeight_.Value(), nullptr, nullptr};
        completed = BuildContourGridOnWorkers(zone.get(), bench.run(), grid, kind, context, nullptr,
                                              nullptr) &&
                    completed;
    }
    std::filesystem::remove_all(windows);
    state.counters["workers"] = static_cast<double>(state.range(0));
    state.counters["grid_bytes"] = static_cast<double>(std::filesystem::file_size(grid));
    if (!completed) state.SkipWithError("the grid was not completed");
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_ContourGrid)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
