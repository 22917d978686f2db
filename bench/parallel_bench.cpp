// The parallel-barrier calculation: the rays of every roadway sub-source of a
// realistic design traced between two reflective walls, and the input check.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "parallel/tollmar.h"
#include "platform/db/ptbase.h"
#include "scratchrun.h"

namespace vek {
namespace {

template <class T>
T* Stored(PtBase& db, T* object) {
    object->Assign(&db);
    object->Store();
    return object;
}

FPoint* Point(PtBase& db, FPoint* p, double x, double y) {
    p->x_.SetValue(static_cast<float>(x));
    p->y_.SetValue(static_cast<float>(y));
    return Stored(db, p);
}

// A run holding one design: a 140 ft cross section of 12 points from the top
// of the left wall (16 ft) down its face, across shoulders, eight lanes and a
// median, and up the right wall; eight roadways on it and 25 analysis
// locations behind the two walls. Walls reflect (NRC 0.05), the pavement
// nearly so (0.1), the median absorbs a little (0.3).
class DesignRun {
public:
    DesignRun() : scratch_("vek-parallel-bench"), db_(scratch_.db()) {
        if (scratch_.ok()) Build();
    }
    ~DesignRun() {
        if (design_) design_->Release();
    }
    bool ok() const { return scratch_.ok(); }
    TLDesign* design() const { return design_; }

private:
    void Build() {
        db_.BeginTransaction();
        design_ = Stored(db_, new TLDesign());
        auto* surface = Stored(db_, new TLSurface());
        surface->design_ = design_;
        const struct {
            double x, y, nrc;
        } section[] = {{0, 16, 0.05},   {0, 0, 0.1},     {10, 0.3, 0.1}, {30, 0.8, 0.1},
                       {50, 1.2, 0.1},  {65, 1.0, 0.3},  {75, 1.0, 0.1}, {90, 1.2, 0.1},
                       {110, 0.8, 0.1}, {130, 0.3, 0.1}, {140, 0, 0.05}, {140, 16, 0.05}};
        for (const auto& v : section) {
            auto* p = new TLSurfacePoint();
            p->nrc_ = v.nrc;
            surface->points_.Append(static_cast<TLSurfacePoint*>(Point(db_, p, v.x, v.y)));
            p->Release();
        }
        surface->Store();
        design_->surfaces_.Append(surface);
        surface->Release();

        const double lanes[] = {15, 25, 40, 55, 85, 100, 115, 125};
        for (double x : lanes) {
            auto* traffic = Stored(db_, new FTrafficChoice());
            const struct {
                int16 type;
                int32 volume;
            } flows[] = {{0, 1200}, {1, 60}, {2, 80}, {3, 10}, {4, 10}};
            for (const auto& f : flows) {
                auto* flow = new FVehicleFlowStruct(f.type);
                flow->hourlyVolume_ = f.volume;
                flow->hourlySpeed_.SetValue(60);
                traffic->flows_.Append(Stored(db_, flow));
                flow->Release();
            }
            traffic->Store();
            auto* source = Stored(db_, new TLSource());
            source->design_ = design_;
            source->traffic_ = traffic;
            traffic->Release();
            auto* p = Point(db_, new FPoint(), x, 1.1);
            source->points_.Append(p);
            p->Release();
            source->Store();
            design_->sources_.Append(source);
            source->Release();
        }
        for (int i = 0; i < 25; ++i) {
            const bool left = i % 2 == 0;
            const double out = 10.0 + 15.0 * (i / 2);
            auto* receiver = Stored(db_, new TLReceiver());
            receiver->design_ = design_;
            auto* p = Point(db_, new FPoint(), left ? -out : 140 + out, 5.0 + 2.5 * (i % 5));
            receiver->points_.Append(p);
            p->Release();
            receiver->Store();
            design_->receivers_.Append(receiver);
            receiver->Release();
        }
        design_->Store();
        db_.CommitTransaction();
    }

    ScratchDatabase scratch_;
    PtBase& db_;
    TLDesign* design_ = nullptr;
};

// The whole calculation of the design: conversion, preparation, 10,000 rays
// from each of its 24 sub-sources, normalisation and the sums.
void BM_TollmarDesign(benchmark::State& state) {
    DesignRun run;
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    int subsources = 0;
    for (auto _ : state) {
        Tollmar t(nullptr);
        t.ConvertDesign(run.design());
        t.PrepareGeometry();
        benchmark::DoNotOptimize(t.TraceSources(nullptr));
        subsources = t.GetSubsourceCount();
        benchmark::DoNotOptimize(t.Degradation(1));
    }
    state.SetItemsProcessed(state.iterations() * subsources);
    state.counters["subsource"] =
        benchmark::Counter(static_cast<double>(state.iterations() * subsources),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TollmarDesign)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
