// Import of a survey drawing of many lines: the drawing library's reading alone, and the whole
// filtering walk that turns every line into a stored DXF polyline, each in its own figure; the
// refusal of a small drawing that would pass what one import may store; and the memory a
// background drawing and a contour set take at their bound of entities, and past it.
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

// Resident memory in kB: the peak since the last reset, or now.
long StatusKB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A file of entities (each vertex counted) as the bound counts them: LINEs for a background,
// contour lines of 19 vertices (20 entities each) for a contour set; beyond adds that many more.
std::string BoundFile(bool contour, int32 entities, int32 beyond) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vek-bound-" + std::string(contour ? "contour-" : "background-") +
                       std::to_string(entities) + "-" + std::to_string(beyond) + ".dxf");
    if (std::filesystem::exists(path)) return path.string();
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    if (contour) {
        for (int32 k = 0; k < entities / 20; ++k) {
            out << "0\nPOLYLINE\n8\nContour_60\n66\n1\n70\n0\n";
            for (int v = 0; v < 19; ++v)
                out << "0\nVERTEX\n8\nContour_60\n10\n" << k << "." << v << "\n20\n" << v
                    << ".5\n30\n0\n";
            out << "0\nSEQEND\n";
        }
    } else {
        for (int32 i = 0; i < entities; ++i)
            out << "0\nLINE\n8\nSURVEY\n10\n" << i << ".0\n20\n0.0\n11\n" << i + 1
                << ".0\n21\n5.0\n";
    }
    for (int32 i = 0; i < beyond; ++i) out << "0\nPOINT\n8\n0\n10\n1\n20\n1\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path.string();
}

// Arg 0: a file at the bound, read whole; 1: twice the bound, refused at the bound. The peak
// resident memory the read added is the figure "peak_MB".
template <class Reader>
void ReadAtTheBound(benchmark::State& state, bool contour, int32 bound) {
    const bool past = state.range(0) != 0;
    const std::string file = BoundFile(contour, bound, past ? bound : 0);
    double peakMB = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKB("VmRSS");
        {
            Reader reader(nullptr, file, nullptr);
            const int16 read = reader.ReadAndPurge(nullptr);
            if ((read == 1) == past || reader.WasRefused() != past)
                state.SkipWithError("the bound did not hold");
            peakMB = static_cast<double>(StatusKB("VmHWM") - before) / 1024.0;
        }
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["entities"] = bound;
}

void BM_BackgroundAtItsBound(benchmark::State& state) {
    ReadAtTheBound<FDXFWallpaperImport>(state, false, kDXFBackgroundMaxEntities);
}
BENCHMARK(BM_BackgroundAtItsBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ContourSetAtItsBound(benchmark::State& state) {
    ReadAtTheBound<FDXFContourImport>(state, true, kDXFContourMaxEntities);
}
BENCHMARK(BM_ContourSetAtItsBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
