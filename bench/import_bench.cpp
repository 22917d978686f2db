// Import of a survey drawing of many lines: the drawing library's reading alone, and the whole
// filtering walk that turns every line into a stored DXF polyline, each in its own figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/dxfimp.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxutil.h"
#include "scratchrun.h"

namespace vek {
namespace {

// A DXF file of n LINEs on one layer, written once per size.
std::string SurveyFile(int64_t n) {
    const auto path =
        std::filesystem::temp_directory_path() / ("vek-survey-" + std::to_string(n) + ".dxf");
    if (std::filesystem::exists(path)) return path.string();
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int64_t i = 0; i < n; ++i)
        out << "0\nLINE\n8\nSURVEY\n10\n"
            << i << ".0\n20\n0.0\n30\n0.0\n11\n"
            << i + 1 << ".0\n21\n5.0\n31\n0.0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path.string();
}

void BM_ReadDXFLines(benchmark::State& state) {
    const std::string file = SurveyFile(state.range(0));
    for (auto _ : state) {
        std::FILE* stream = KX_DXF_OPEN(file.c_str(), 0);
        KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
        KX_DXFI_READ_ENTITIES_SECTION(stream, area);
        KX_CLOSE_FILE(stream);
        benchmark::DoNotOptimize(area->entities->count);
        KX_PURGE_DATA_AREA(area);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDXFLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// Read, filter and store: every line a DXF polyline of two points, in one transaction.
void BM_ImportDXFLinesAsPolylines(benchmark::State& state) {
    const std::string file = SurveyFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ScratchDatabase scratch("vek-import-bench");
        state.ResumeTiming();
        FDXFFileImport reader(nullptr, file, scratch.base());
        benchmark::DoNotOptimize(reader.ReadAndPurge(nullptr));
        state.PauseTiming();
        if (CountDXFObjects(scratch.base()) != state.range(0)) state.SkipWithError("lost lines");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportDXFLinesAsPolylines)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
