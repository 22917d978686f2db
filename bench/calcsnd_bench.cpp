// Calculation records and plane geometry: relating obstacle vertices to a road
// segment (the leg builder's inner loop), zone outlines, and the working lists
// that are filled and emptied for every road segment.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "calcsnd/classlist.h"
#include "calcsnd/legs.h"
#include "calcsnd/linerel.h"
#include "calcsnd/listutil.h"
#include "calcsnd/planegeo.h"
#include "calcsnd/zonepoly.h"
#include "nobject/classlist.h"
#include "platform/db/ptbase.h"

namespace vek {
namespace {

FPoint* NewPoint(double x, double y) {
    auto* p = new FPoint;
    p->x_.SetValue(static_cast<float>(x));
    p->y_.SetValue(static_cast<float>(y));
    return p;
}

// Per obstacle segment: both vertices related to the road segment as seen from
// the receiver, and the two relations combined.
void BM_RelateAndCombine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PtHolder<FPoint> receiver(NewPoint(0, 0));
    PtHolder<FPoint> ra(NewPoint(-500, 300)), rb(NewPoint(500, 300));
    FSegment road(ra.get(), rb.get());
    std::vector<PtHolder<FPoint>> vertices;
    for (int i = 0; i <= n; ++i)
        vertices.emplace_back(NewPoint(-400 + 800.0 * i / n, 100 + 50 * std::sin(i * 0.3)));
    for (auto _ : state) {
        FLineRelation start, end;
        ClassifyLineCrossing(start, *vertices[0], *receiver, road);
        for (int i = 1; i <= n; ++i) {
            ClassifyLineCrossing(end, *vertices[i], *receiver, road);
            uint16 code = 0;
            CombineRelations(code, start, end);
            benchmark::DoNotOptimize(code);
            start = end;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RelateAndCombine)->Arg(1000);

// A zone of many corners built from arrays, then asked about points on a grid.
void BM_ZoneContains(benchmark::State& state) {
    const int corners = static_cast<int>(state.range(0));
    std::vector<float> xs, ys;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        xs.push_back(static_cast<float>(100 * std::cos(a)));
        ys.push_back(static_cast<float>(100 * std::sin(a)));
    }
    const FZonePolygon zone(static_cast<int16>(corners), xs.data(), ys.data());
    for (auto _ : state) {
        int inside = 0;
        for (int gx = -12; gx < 12; ++gx)
            for (int gy = -12; gy < 12; ++gy) inside += zone.ContainsXY(gx * 10.0, gy * 10.0);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * 24 * 24);
}
BENCHMARK(BM_ZoneContains)->Arg(16)->Arg(256);

// The legs of one road segment: created into a list of the run and emptied again.
void BM_LegListCycle(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vek-calcsnd-bench";
    std::filesystem::remove_all(dir);
    PtClassList classes;
    AddNobjectClasses(classes);
    AddCalcsndClasses(classes);
    PtDictionary* dict = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dict);
    PtBase db;
    db.Connect();
    if (db.Create(dict, dir.string(), 1, classes) != PtOK ||
        db.Open(dir.string(), 2, dict, classes) != PtOK) {
        state.SkipWithError("no run");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        FLegIndirectLSet legs;
        for (int i = 0; i < n; ++i)
            AddLeg(&db, &legs, nullptr, static_cast<float>(i) / n, 0.5f, 0.0f);
        DeleteLegList(&legs);
    }
    state.SetItemsProcessed(state.iterations() * n);
    db.Close();
    PtBase::ReleaseDictionary(dict);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LegListCycle)->Arg(50);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
