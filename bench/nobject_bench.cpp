// Object model: the segment walk over a whole kind that the calculation runs
// for every receiver, and the making of new numbered points.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "nobject/classlist.h"
#include "nobject/prefer.h"
#include "nobject/setiter.h"
#include "platform/db/ptbase.h"

namespace vek {
namespace {

struct Run {
    Run() {
        dir = std::filesystem::temp_directory_path() /
              ("vek-nobject-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        PtBase::GetDictionary("LOCAL", "VEKDICT", dict);
        db.Connect();
        db.Create(dict, dir.string(), 1, NobjectClassList());
        db.Open(dir.string(), 2, dict, NobjectClassList());
        prefs = new FPreferences();
        prefs->Assign(&db);
        prefs->Store();
    }
    ~Run() {
        prefs->Release();
        db.Close();
        PtBase::ReleaseDictionary(dict);
        std::filesystem::remove_all(dir);
    }
    // Terrain lines of n points each, stored in one transaction.
    void AddLines(int lines, int points) {
        db.BeginTransaction();
        for (int l = 0; l < lines; ++l) {
            PtHolder<FElevationLine> line(new FElevationLine());
            line->Assign(&db);
            for (int i = 0; i < points; ++i) {
                PtHolder<FNamedPoint> p(new FNamedPoint());
                p->Assign(&db);
                p->x_.SetValue(static_cast<float32>(i));
                p->Store();
                line->points_.Append(p.get());
            }
            line->Store();
        }
        db.CommitTransaction();
    }
    std::filesystem::path dir;
    PtDictionary* dict = nullptr;
    PtBase db;
    FPreferences* prefs = nullptr;
};

// Every segment of 50 terrain lines of 40 points, the objects loaded once and
// kept in memory by a holder (as the calculation's run keeps them).
void BM_SegmentWalkOverAKind(benchmark::State& state) {
    Run run;
    run.AddLines(50, 40);
    FElevationLineAllSet keep(&run.db);
    double sum = 0;
    long segments = 0;
    for (auto _ : state) {
        FElevationLineAllSet set(&run.db);
        GASSegIter it(&set);
        for (it.First(); it.Status() == PtOK; it.Next()) {
            sum += it.GetSecondPoint()->x_.Value();
            ++segments;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(segments);
}
BENCHMARK(BM_SegmentWalkOverAKind)->Unit(benchmark::kMillisecond);

// A new numbered point of a building row, the counter stored each time, inside
// the run's standing transaction.
void BM_NewNamedPoint(benchmark::State& state) {
    Run run;
    PtHolder<FBuilding> row(new FBuilding());
    row->Assign(&run.db);
    run.db.BeginTransaction();
    for (auto _ : state) {
        PtHolder<FPoint> p(row->NewPoint(run.prefs, nullptr));
        if (run.prefs->pointCounters_[kBuildingPoints] > 30000)
            run.prefs->pointCounters_[kBuildingPoints] = 0;
        benchmark::DoNotOptimize(p.get());
    }
    run.db.CommitTransaction();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewNamedPoint);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
