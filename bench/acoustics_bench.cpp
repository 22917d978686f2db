// Acoustics engine: the ground reflection coefficient by the exact series and
// from the fast tables, the once-per-engine tables, and the Fresnel lookup.
#include <benchmark/benchmark.h>

#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "acoustics/impednce.h"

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

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
