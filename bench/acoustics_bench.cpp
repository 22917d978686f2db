// Acoustics engine: the ground reflection coefficient by the exact series and
// from the fast tables, the once-per-engine tables, and the Fresnel lookup.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/acoustics/fakeleg.h"
#include "acoustics/acbands.h"
#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "acoustics/impednce.h"
#include "acoustics/lsquares.h"
#include "acoustics/vekatri.h"
#include "acoustics/vertgeom.h"
#include "nobject/prefer.h"

namespace vek {
namespace {

// Reflections as the pressure calculation asks for them: grazing angles from
// near 0 to steep, path lengths from a few metres to beyond the ground-wave
// limit, every calculated band.
struct Reflection {
    float angle, frequency, distance;
};

std::vector<Reflection> Reflections() {
    std::vector<Reflection> r;
    const float angles[] = {0.005f, 0.02f, 0.08f, 0.3f, 0.9f};
    const float distances[] = {8, 35, 120, 600, 1500};
    for (float a : angles)
        for (float d : distances)
            for (int b = kFirstCalculatedBand; b <= kLastCalculatedBand; ++b)
                r.push_back({a, kBandCalculationFrequency[b], d});
    return r;
}

template <typename Impedance>
void Reflect(benchmark::State& state, Impedance z) {
    HFastSurfaceImpedance::BuildTables();
    const std::vector<Reflection> reflections = Reflections();
    std::size_t i = 0;
    for (auto _ : state) {
        const Reflection& r = reflections[i];
        benchmark::DoNotOptimize(z.ReflectionCoefficient(r.angle, r.frequency, r.distance));
        if (++i == reflections.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    HFastSurfaceImpedance::FreeTables();
}

// Lawn, loose soil, pavement, field grass (cgs rayls).
const float kGrounds[] = {300, 500, 20000, 150};

void BM_ReflectionCoefficientExact(benchmark::State& state) {
    Reflect(state, HSurfaceImpedance(kGrounds[state.range(0)]));
}
BENCHMARK(BM_ReflectionCoefficientExact)->DenseRange(0, 3);

void BM_ReflectionCoefficientFast(benchmark::State& state) {
    Reflect(state, HGroundSurfaceImpedance(kGrounds[state.range(0)]));
}
BENCHMARK(BM_ReflectionCoefficientFast)->DenseRange(0, 3);

// A barrier face answers the plane-wave coefficient only.
void BM_ReflectionCoefficientBarrier(benchmark::State& state) {
    Reflect(state, HBarrierSurfaceImpedance(0.5f));
}
BENCHMARK(BM_ReflectionCoefficientBarrier);

// What a facade builds per engine: impedance and boundary-loss tables.
void BM_BuildImpedanceTables(benchmark::State& state) {
    for (auto _ : state) {
        HFastSurfaceImpedance::BuildTables();
        HFastSurfaceImpedance::FreeTables();
    }
}
BENCHMARK(BM_BuildImpedanceTables)->Unit(benchmark::kMillisecond);

// Wave numbers and the absorption of every band.
void BM_BandTables(benchmark::State& state) {
    HAcousticSettings& s = AcousticSettings();
    s.TEMPERATURE = 293.15f;
    s.RELATIVEHUMIDITY = 50;
    float absorption[kNumBands];
    for (auto _ : state) {
        HAFastWaveNumber k;
        FillAtmosphericAbsorption(absorption);
        benchmark::DoNotOptimize(k.Data());
        benchmark::DoNotOptimize(absorption);
    }
}
BENCHMARK(BM_BandTables);

void BM_BuildFresnelTable(benchmark::State& state) {
    for (auto _ : state) {
        HFastFresnelLookupTable table;
        benchmark::DoNotOptimize(HFastFresnelLookupTable::Data());
    }
}
BENCHMARK(BM_BuildFresnelTable)->Unit(benchmark::kMicrosecond);

void BM_FresnelLookup(benchmark::State& state) {
    const HFastFresnelLookupTable table;
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HFastFresnelLookupTable::Lookup(x));
        x += 0.0137;
        if (x > 20) x = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FresnelLookup);

// A leg of 300 m as the calculation reports it: the source roadway, rolling
// terrain every 10 m, a crossed roadway, a berm, two walls, a building row, a
// gravel zone and woods, and the receiver.
struct BenchLeg {
    testing::FakeRun run;
    testing::FakeLeg leg{300};

    BenchLeg() {
        run.berm.bermTopWidth_.SetValue(testing::Feet(4));
        const auto* road = leg.Segment(&run.roadway, &run.roadPoint);
        leg.SetSourceSegment(road);
        leg.Cross(road, 0, 0);
        for (int i = 1; i < 30; ++i) {
            const float x = 10.0f * i;
            leg.Cross(&run.terrain, nullptr, x, 0.4f * (i % 4) + 0.01f * x);
        }
        leg.Cross(&run.roadway, &run.roadPoint, 45, 0.5f, 0, 1.2f);
        leg.Cross(&run.berm, &run.barrierPoint, 95, 1, 4);
        leg.Cross(&run.wall, &run.barrierPoint, 152, 1.5f, 5.5f);
        leg.Cross(&run.wall, &run.barrierPoint, 208, 2, 5);
        leg.Cross(&run.building, nullptr, 240, 2.4f, 9);
        for (float x : {120.0f, 180.0f}) leg.Cross(&run.gravel, nullptr, x, 1.2f);
        for (float x : {255.0f, 275.0f}) leg.Cross(&run.woods, nullptr, x, 2.6f, 5.6f);
        leg.Cross(&run.receiver, nullptr, 300, 3, 4.5f);
    }
};

// Once per pair of legs: the profile built from the crossings and validated.
void BM_BuildLegProfile(benchmark::State& state) {
    BenchLeg b;
    HVerticalGeometry geometry(nullptr);
    for (auto _ : state) {
        geometry.Reset();
        geometry.Build(&b.leg);
        benchmark::DoNotOptimize(geometry.GetStatus());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildLegProfile);

// Once per source height and perturbation step: back to the master list,
// berms again, thinning around the ground zones, and the regression lines.
void BM_PrepareLegProfile(benchmark::State& state) {
    BenchLeg b;
    HVerticalGeometry geometry(nullptr);
    geometry.Build(&b.leg);
    HSimpleGroundPointList& list = *geometry.GetPointList();
    const HAcousticSettings& s = AcousticSettings();
    for (auto _ : state) {
        list.Restore();
        list.ReprocessBerms();
        list.Thin(s.MAX_SMOOTH_DISTANCE_DOWN, s.MAX_SMOOTH_DISTANCE_UP, -1, -1);
        geometry.ApplyGroundZones();
        list.Thin(s.MAX_SMOOTH_DISTANCE_DOWN, s.MAX_SMOOTH_DISTANCE_UP, -1, -1);
        const HVGPointList& p = list.GetPoints();
        HVGGroundRegression r(p.data(), static_cast<int16>(p.size()), kEngineSource, 0);
        HRegressionLineSegment *first, *second;
        for (r.FirstPair(); r.RegressCurrent() != -1; r.NextPair()) r.BuildSegments(first, second);
        benchmark::DoNotOptimize(first);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrepareLegProfile);

// ---- The engine per leg pair: CalcAttenuations (three source heights, two
// planes, every path and reflection) for legs of 60 m from the roadway to a
// receiver 1.5 m up over lawn: flat ground, one wall of 4 m, and two walls
// of 3 and 4 m, with ground and face reflections up to the default level;
// and a perturbation sweep of the one wall over five heights.
struct EngineLegs {
    testing::FakeRun run;
    testing::FakeLeg flat{60}, oneWall{60}, twoWalls{60};
    testing::FakeIntersect* sweptWall = nullptr;

    EngineLegs() {
        run.barrierPoint.increment_.SetValue(2);
        for (testing::FakeLeg* leg : {&flat, &oneWall, &twoWalls}) {
            const auto* road = leg->Segment(&run.roadway, &run.roadPoint);
            leg->SetSourceSegment(road);
            leg->Cross(road, 0, 0);
        }
        sweptWall = &oneWall.Cross(&run.wall, &run.barrierPoint, 30, 0, 4);
        twoWalls.Cross(&run.wall, &run.barrierPoint, 20, 0, 3);
        twoWalls.Cross(&run.wall, &run.barrierPoint, 40, 0, 4);
        for (testing::FakeLeg* leg : {&flat, &oneWall, &twoWalls})
            leg->Cross(&run.receiver, nullptr, 60, 0, 1.5f);
    }
};

void CalcAttenuations(benchmark::State& state, testing::FakeLeg EngineLegs::*which) {
    EngineLegs legs;
    FPreferences prefs;
    HVEKAcousticTriangle engine(prefs, nullptr);
    testing::FakeLeg& leg = legs.*which;
    engine.UseLegs(&leg, &leg);
    float m[kSourceHeights][kNumBands];
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.CalcAttenuations(m));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CalcAttenuationsFlat(benchmark::State& state) {
    CalcAttenuations(state, &EngineLegs::flat);
}
BENCHMARK(BM_CalcAttenuationsFlat)->Unit(benchmark::kMicrosecond);

void BM_CalcAttenuationsOneBarrier(benchmark::State& state) {
    CalcAttenuations(state, &EngineLegs::oneWall);
}
BENCHMARK(BM_CalcAttenuationsOneBarrier)->Unit(benchmark::kMicrosecond);

void BM_CalcAttenuationsTwoBarriers(benchmark::State& state) {
    CalcAttenuations(state, &EngineLegs::twoWalls);
}
BENCHMARK(BM_CalcAttenuationsTwoBarriers)->Unit(benchmark::kMicrosecond);

// As the calculation perturbs a design: new legs, the barrier chosen, then
// five heights of it, each re-read and calculated.
void BM_PerturbationSweep(benchmark::State& state) {
    EngineLegs legs;
    FPreferences prefs;
    HVEKAcousticTriangle engine(prefs, nullptr);
    float m[kSourceHeights][kNumBands];
    for (auto _ : state) {
        engine.UseLegs(&legs.oneWall, &legs.oneWall);
        engine.SelectPerturbableBarriers();
        for (int step = 0; step < 5; ++step) {
            legs.sweptWall->SetTopHeight(testing::Feet(2.0f + step));
            engine.SetSelectedPerturbableBarriers();
            benchmark::DoNotOptimize(engine.CalcAttenuations(m));
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_PerturbationSweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
