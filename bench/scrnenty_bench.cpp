// Building the plan drawing of a large run: 2,000 receivers and 20,000 terrain
// line segments (200 lines of 101 points), from the stored run into screen
// entities and drawing-library entities.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "platform/db/ptstatus.h"
#include "scrnenty/fkxdata.h"
#include "studyrun.h"

namespace vek {
namespace {

// Times how long a stored run takes to become drawing entities. The study is filled in memory,
// written to a database that is closed again, then reopened through the document manager, all
// before timing starts. Each timed pass builds a new FKXData over the same open document, so its
// construction, layers and destruction count too.
SampleStudy LargeStudy() {
    SampleStudy study;
    // Fifty receivers to a row, 10 apart: i = 123 lands at x 230, y 20.
    for (int i = 0; i < 2000; ++i)
        study.receivers.push_back(
            {"", {static_cast<float32>(10 * (i % 50)), static_cast<float32>(10 * (i / 50)), 0}, 5});
    for (int line = 0; line < 200; ++line) {
        SampleOutline o{kTypeElevationLine, "", {}, 0};
        // The inclusive bound gives 101 points, hence 100 segments a line.
        for (int p = 0; p <= 100; ++p)
            o.points.push_back({static_cast<float32>(20 * p), static_cast<float32>(15 * line), 0});
        study.outlines.push_back(o);
    }
    return study;
}

void BM_BuildAllOfALargeRun(benchmark::State& state) {
    const std::string path = PrepareBenchDirectory("vek_scrnenty_bench");
    if (!WriteStudyRun(path, LargeStudy())) return state.SkipWithError("cannot make the run");
    OpenedStudyRun run;
    if (!run.Open(path)) return state.SkipWithError("cannot open the run");
    size_t entities = 0;
    for (auto _ : state) {
        FKXData data(run.doc, nullptr);
        data.DefineLayers();
        FKXPoint min, max;
        data.BuildAll(min, max);
        entities = data.Entities().size();
        benchmark::DoNotOptimize(max);
    }
    state.counters["entities"] = static_cast<double>(entities);
    // Closed before the removal, which takes the run path's parent and so the settings directory
    // too.
    run.manager->CloseDoc(run.doc);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_BuildAllOfALargeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
