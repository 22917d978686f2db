// Drawing library, model half: reading a DXF drawing of 100,000 LINE entities into a data area (the
// ENTITIES section alone, as the contour re-import reads it, and all four sections, as the DXF
// import does), plus the geometry every drawn point goes through.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kxcad/kxcad.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxentity.h"

namespace vek {
namespace {

constexpr int kLines = 100000;

// A drawing as a CAD program writes it: header, tables with a few layers, then the lines.
const std::string& DrawingPath() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("vek-kxcad-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("KXLINK", dir.c_str(), 1);
        const std::string p = (dir / "lines.dxf").string();
        std::ofstream out(p);
        out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n"
               "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n";
        for (int l = 0; l < 4; ++l)
            out << "0\nLAYER\n2\nLAYER" << l << "\n70\n0\n62\n" << l + 1 << "\n6\nCONTINUOUS\n";
        out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        char buf[256];
        for (int i = 0; i < kLines; ++i) {
            const double x = (i % 1000) * 12.5, y = (i / 1000) * 7.25;
            std::snprintf(buf, sizeof(buf),
                          "0\nLINE\n8\nLAYER%d\n10\n%.4f\n20\n%.4f\n30\n0.0\n11\n%.4f\n21\n%.4f\n"
                          "31\n0.0\n",
                          i % 4, x, y, x + 10.0, y + 5.0);
            out << buf;
        }
        out << "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nEOF\n";
        return p;
    }();
    return path;
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void Read(benchmark::State& state, bool allSections) {
    const std::string& path = DrawingPath();
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        std::FILE* f = KX_DXF_OPEN(path.c_str(), 0);
        KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
        if (allSections) {
            KX_DXFI_READ_HEADER_SECTION(f, area->header);
            KX_DXFI_READ_TABLES_SECTION(f, area);
        }
        KX_DXFI_READ_ENTITIES_SECTION(f, area);
        if (allSections) KX_DXFI_READ_BLOCKS_SECTION(f, area);
        heap = mallinfo2().uordblks - before;
        if (LL_GET_LIST_COUNT(area->entities) != kLines) state.SkipWithError("lines lost");
        state.PauseTiming();
        KX_PURGE_DATA_AREA(area);
        KX_CLOSE_FILE(f);
        state.ResumeTiming();
    }
    state.counters["entities"] = kLines;
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["drawing_heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

void BM_DxfReadEntities(benchmark::State& state) { Read(state, false); }
void BM_DxfImportAllSections(benchmark::State& state) { Read(state, true); }
BENCHMARK(BM_DxfReadEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportAllSections)->Unit(benchmark::kMillisecond);

// One world point through a viewport-like 4x4 matrix and a perspective projection.
void BM_TransformAndProject(benchmark::State& state) {
    KX_MATRIX_3D m;
    KX_GETIDMATRIX3D(&m);
    KX_ROTATIONMATRIX3D(2, 30, nullptr, &m);
    KX_ROTATIONMATRIX3D(0, -60, nullptr, &m);
    KX_TRANSLATEMATRIX3D(0, 0, 500, &m);
    const KX_PNT_3D eye{0, 0, -100};
    KX_PNT_3D p{1, 2, 3}, q, r;
    for (auto _ : state) {
        KX_TRANSFORMPNT3D(&m, &p, &q);
        KX_PERSPECTIVE(&q, &eye, &m, &r);
        benchmark::DoNotOptimize(r);
        p.x += 1e-3;
    }
}
BENCHMARK(BM_TransformAndProject);

// A point against a 64-corner zone outline, as the calculation asks for every receiver.
void BM_PointInPolygon(benchmark::State& state) {
    LL_LIST_HDR* poly = LL_CREATE_LIST();
    int16 number = 0;
    const KX_PNT_3D centre{0, 0, 0};
    KX_REGPOLYXYZPNTS(&centre, 100, 64, &number, 0, poly);
    const KX_PNT_2D inside{10, 20};
    for (auto _ : state) benchmark::DoNotOptimize(KX_INPOLYGONL(&inside, poly));
    KX_PURGE_POLYGON(poly);
}
BENCHMARK(BM_PointInPolygon);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
