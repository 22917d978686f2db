// Import of a survey drawing of many lines: the drawing library's reading alone, and the whole
// filtering walk that turns every line into a stored DXF polyline, each in its own figure; and
// the refusal of a small drawing that would pass what one import may store.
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

// A 3.6 KB drawing of 100 circles of radius 10^6: at 10 drawing units a point it would make
// 62.8 million points, and the import refuses it before storing any.
void BM_RefuseHugeCircles(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "vek-huge-circles.dxf";
    {
        std::ofstream out(path);
        out << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 100; ++i)
            out << "0\nCIRCLE\n8\n0\n10\n" << i * 10 << "\n20\n0\n40\n1000000\n";
        out << "0\nENDSEC\n0\nEOF\n";
    }
    for (auto _ : state) {
        state.PauseTiming();
        ScratchDatabase scratch("vek-import-bench");
        state.ResumeTiming();
        FDXFFileImport reader(nullptr, path.string(), scratch.base());
        benchmark::DoNotOptimize(reader.ReadAndPurge(nullptr));
        state.PauseTiming();
        if (!reader.WasRefused() || CountDXFObjects(scratch.base()) != 0)
            state.SkipWithError("not refused");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RefuseHugeCircles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
