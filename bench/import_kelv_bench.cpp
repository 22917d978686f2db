// Import of the earlier noise program's input file into a run, as File > Import does it: a
// study of four roadways with traffic holding the given number of roadway points between them,
// a dozen walls (two of them on a structure over the first roadway), forty receivers and a
// matrix of shielding factors that adjusts the first roadway at a few receivers. The file is
// written in the program's own format once per size; every import goes into a fresh run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "import/kelvmer.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptset.h"
#include "scratchrun.h"
#include "tests/support/databaserun.h"

namespace vek {
namespace {

constexpr int kRoadways = 4;
constexpr int kBarriers = 12;
constexpr int kBarrierPoints = 10;
constexpr int kOnStructure = 2;  // the first walls stand on the first roadway
constexpr int kReceivers = 40;
constexpr int kAdjusted = 4;  // receivers with a factor for the first roadway

// The study with roadPoints points over its roadways, each roadway a straight line 100 ft
// apart from the next, the walls beside the first one and the receivers behind them.
std::string KelvoraStudyFile(int64_t roadPoints) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vek-kelv-study-" + std::to_string(roadPoints) + ".dat");
    if (std::filesystem::exists(path)) return path.string();
    std::ofstream out(path);
    out << "*N\nA STUDY OF " << roadPoints << " ROADWAY POINTS\nPLAN Y\n1\nGENERAL DATA\n";
    out << "2 " << kRoadways << "\n";
    const int64_t perRoad = roadPoints / kRoadways;
    for (int r = 0; r < kRoadways; ++r) {
        out << "ROAD " << r + 1 << "\nCARS 1200 55\nMT 50 50\nHT 30 50\nL /\n";
        const int64_t points = r + 1 < kRoadways ? perRoad : roadPoints - perRoad * r;
        for (int64_t i = 0; i < points; ++i)
            out << "P" << r + 1 << "-" << i + 1 << " " << i * 20 << " " << r * 100 << " 100\n";
        out << "L /\n";
    }
    out << "3 " << kBarriers << "\n";
    for (int b = 0; b < kBarriers; ++b) {
        out << "WALL " << b + 1 << "\n";
        for (int i = 0; i < kBarrierPoints; ++i) {
            out << "W" << b + 1 << "-" << i + 1 << " " << b * 400 + i * 40 << " -50 112 100";
            if (i == 0) out << " 1.0 3";
            out << "\n";
        }
        out << (b < kOnStructure ? "S /\n1 1\n" : "A /\n");
    }
    out << "5 " << kReceivers << "\n";
    for (int i = 0; i < kReceivers; ++i) out << "R" << i + 1 << " " << i * 120 << " -150 105\n";
    // Receiver by receiver within a roadway: the first roadway's factors, then the others'.
    out << "6 2\nTHE LINE AFTER THE HEADER\n";
    out << kAdjusted << "*2.5 " << kReceivers - kAdjusted << "*0 " << (kRoadways - 1) * kReceivers
        << "*0\n7/\n";
    return path.string();
}

void BM_ImportKelvoraStudy(benchmark::State& state) {
    const std::string file = KelvoraStudyFile(state.range(0));
    ScopedScriptedMessageBoxes boxes;
    long roadPoints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScratchDatabase scratch("vek-kelv-bench-" + std::to_string(::getpid()));
            FDatabaseRun run(scratch.base());
            PtHolder<FPreferences> preferences(run.GetPreferences());
            scratch.db().BeginTransaction();  // the run's standing transaction
            state.ResumeTiming();
            FKelvoraInput input(nullptr, &run);
            const int16 imported = input.Import(file, true);
            state.PauseTiming();
            if (imported != 1) state.SkipWithError("the import failed");
            roadPoints = PtAllSet<FRoadPoint>(scratch.base()).GetNum();
            scratch.db().CommitTransaction();
        }
        state.ResumeTiming();
    }
    if (roadPoints != state.range(0)) state.SkipWithError("roadway points lost");
    state.counters["road_points"] = static_cast<double>(roadPoints);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_ImportKelvoraStudy)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2500)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
