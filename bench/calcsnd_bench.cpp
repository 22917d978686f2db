// Calculation records and plane geometry: relating obstacle vertices to a road
// segment (the leg builder's inner loop), zone outlines, and the working lists
// that are filled and emptied for every road segment; and the input check of a run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calcsnd/calcsnd.h"
#include "calcsnd/classlist.h"
#include "calcsnd/emit.h"
#include "calcsnd/energy.h"
#include "calcsnd/inputchk.h"
#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/linerel.h"
#include "calcsnd/listutil.h"
#include "calcsnd/noiseman.h"
#include "calcsnd/planegeo.h"
#include "calcsnd/zonepoly.h"
#include "calcstudy.h"
#include "examples/samplerun.h"
#include "nobject/classlist.h"
#include "nobject/frun.h"
#include "platform/core/messagebox.h"
#include "platform/core/vekini.h"
#include "platform/db/ptbase.h"
#include "scratchrun.h"
#include "tests/support/databaserun.h"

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
    ScratchDatabase scratch("vek-calcsnd-bench");
    if (!scratch.ok()) {
        state.SkipWithError("no run");
        return;
    }
    PtBase& db = scratch.db();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        FLegIndirectLSet legs;
        for (int i = 0; i < n; ++i)
            AddLeg(&db, &legs, nullptr, static_cast<float>(i) / n, 0.5f, 0.0f);
        DeleteLegList(&legs);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LegListCycle)->Arg(50);

// --- the input check ------------------------------------------------------------------

// A run of its own for the check, seen through FRun: every receiver against every
// attenuator segment and every later receiver, every segment against every later one.
class CheckRun : public FRun {
public:
    CheckRun(int receivers, int segments) : scratch_("vek-inputchk-bench"), db_(scratch_.db()) {
        if (scratch_.ok()) Build(receivers, segments);
    }
    bool ok() const { return scratch_.ok(); }

    PtBase* GetDatabase() const override { return scratch_.base(); }
    FPreferences* LoadPreferences() override { return nullptr; }
    FEmission* GetEmission() override { return nullptr; }
    int16 GetUnits() const override { return kEnglishUnits; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32, uint32, unsigned) override { return true; }
    void ResumeTransaction() override {}
    void NotifyRunViews(int) override {}

private:
    template <class T>
    void Store(T* o) {
        o->Assign(&db_);
        o->Store();
    }
    // Roadways of 100 segments each, 1000 ft apart along y, and receivers half
    // way between them, 20 ft apart along x: a clean run, so that nothing stops early.
    void Build(int receivers, int segments) {
        db_.BeginTransaction();
        const int roadways = (segments + 99) / 100;
        int left = segments;
        for (int r = 0; r < roadways; ++r, left -= 100) {
            auto* road = new FRoadway;
            for (int i = 0; i <= std::min(left, 100); ++i) {
                auto* p = new FRoadPoint;
                p->x_.SetValue(static_cast<float>(100.0 * i));
                p->y_.SetValue(static_cast<float>(1000.0 * r));
                Store(p);
                road->points_.Append(p);
                p->Release();
            }
            Store(road);
            road->Release();
        }
        for (int i = 0; i < receivers; ++i) {
            auto* receiver = new FReceiver;
            auto* p = new FNamedPoint;
            p->x_.SetValue(static_cast<float>(20.0 * (i % 500)));
            p->y_.SetValue(static_cast<float>(500.0 + 1000.0 * (i / 500)));
            Store(p);
            receiver->points_.Append(p);
            p->Release();
            Store(receiver);
            receiver->Release();
        }
        db_.CommitTransaction();
    }

    ScratchDatabase scratch_;
    PtBase& db_;
    std::string title_ = "bench";
};

// The whole check with its guard: loading the run, then the four phases.
void BM_CheckInput(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CheckRun run(n, n);
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    int16 clean = 1;
    for (auto _ : state) clean &= CheckInput(nullptr, &run);
    if (!clean) state.SkipWithError("the run was not clean: the check stopped early");
    state.counters["pairs"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_CheckInput)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One phase at a time: receivers (receivers x segments plus receiver pairs) and
// linear objects (segment pairs); range(0) receivers, range(1) segments.
template <void (FCheckInput::*Phase)()>
void BM_CheckPhase(benchmark::State& state) {
    CheckRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        FCheckInput check(nullptr, &run);
        (check.*Phase)();  // the first call loads what the phase walks
        state.ResumeTiming();
        (check.*Phase)();
        if (check.GetErrorCount() != 0) state.SkipWithError("the run was not clean");
    }
}
BENCHMARK_TEMPLATE(BM_CheckPhase, &FCheckInput::CheckReceivers)
    ->Args({1000, 2000})
    ->Args({2000, 2000})
    ->Args({2000, 4000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CheckPhase, &FCheckInput::CheckObjects)
    ->Args({0, 1000})
    ->Args({0, 2000})
    ->Args({0, 4000})
    ->Unit(benchmark::kMillisecond);

// --- emission, free-field energy and the noise manager ------------------------------

// A scratch run that the calculation reaches as an FRun (no preferences, no
// user-defined vehicles), with one roadway after a stop sign.
class EnergyBenchRun : public FRun {
public:
    explicit EnergyBenchRun(int points) : scratch_("vek-calcsnd-energy-bench"), db_(scratch_.db()) {
        if (!scratch_.ok()) return;
        auto* roadway = new FRoadway();
        roadway->controlDevice_ = kControlStop;
        roadway->percentAffected_ = 30;
        roadway->Assign(&db_);
        for (int i = 0; i < points; ++i) {
            auto* traffic = new FTrafficChoice();
            traffic->Assign(&db_);
            const int16 types[3] = {kAutomobiles, kMediumTrucks, kHeavyTrucks};
            for (int16 t : types) {
                auto* flow = new FVehicleFlowStruct(t);
                flow->hourlyVolume_ = 500;
                flow->hourlySpeed_.SetValue(60);
                flow->Assign(&db_);
                flow->Store();
                traffic->flows_.Append(flow);
                flow->Release();
            }
            traffic->Store();
            auto* p = new FRoadPoint();
            p->x_.SetValue(static_cast<float>(200.0 * i));
            p->y_.SetValue(100.0f);
            p->z_.SetValue(static_cast<float>(i < points / 2 ? 8.0 * i : 4.0 * points));
            p->traffic_ = traffic;
            traffic->Release();
            p->Assign(&db_);
            p->Store();
            roadway->points_.Append(p);
            p->Release();
        }
        roadway->Store();
        roadway->Release();
        receiver_ = new FReceiver();
        receiver_->Assign(&db_);
        auto* at = new FPoint();
        at->Assign(&db_);
        at->Store();
        receiver_->points_.Append(at);
        at->Release();
        receiver_->Store();
    }
    ~EnergyBenchRun() override {
        if (receiver_) receiver_->Release();
    }

    bool ok() const { return scratch_.ok(); }
    FReceiver* receiver() const { return receiver_; }

    PtBase* GetDatabase() const override { return scratch_.base(); }
    FPreferences* LoadPreferences() override { return nullptr; }
    FEmission* GetEmission() override { return nullptr; }
    int16 GetUnits() const override { return 0; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32, uint32, unsigned) override { return true; }
    void ResumeTransaction() override {}
    void NotifyRunViews(int) override {}

private:
    ScratchDatabase scratch_;
    PtBase& db_;
    FReceiver* receiver_ = nullptr;
    std::string title_ = "bench";
};

// Per receiver: the free-field energy of every road segment, ordered.
void BM_FreeEnergyCompute(benchmark::State& state) {
    EnergyBenchRun run(static_cast<int>(state.range(0)) + 1);
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    FCalcContext context;
    FCalcContextScope inForce(context);
    LoadUserDefinedVehicles(context, &run);
    FFreeEnergyList list(&run, nullptr, 0);
    for (auto _ : state) benchmark::DoNotOptimize(list.Compute(run.receiver()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeEnergyCompute)->Arg(200);

// Per road segment: the steady emissions of its traffic in 24 bands.
void BM_NoiseManagerLoadSegment(benchmark::State& state) {
    EnergyBenchRun run(3);
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    FFreeEnergyList list(&run, nullptr, 0);
    auto* segment = dynamic_cast<FRoadSegment*>(list.GetEntries()[0]->GetSegment());
    FNoiseManager manager(&run);
    for (auto _ : state) benchmark::DoNotOptimize(manager.LoadSegment(segment));
    manager.Reset();
}
BENCHMARK(BM_NoiseManagerLoadSegment);

// Per wedge: the accelerating emissions of the leg's part of the segment, then
// what the driver reads for one perturbation combination.
void BM_NoiseManagerWedge(benchmark::State& state) {
    EnergyBenchRun run(3);
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    FFreeEnergyList list(&run, nullptr, 0);
    auto* segment = dynamic_cast<FRoadSegment*>(list.GetEntries()[0]->GetSegment());
    FNoiseManager manager(&run);
    manager.LoadSegment(segment);
    for (auto& row : manager.attenuation_)
        for (float& a : row) a = 0.5f;
    for (auto _ : state) {
        manager.ComputeAcceleratingEmissions(0.25f, 0.5f);
        double sum = manager.TotalEnergy() + manager.BandEnergy();
        for (int16 t = 0; t < kVehicleTypeCount; ++t) sum += manager.VehicleEnergy(t);
        benchmark::DoNotOptimize(sum);
    }
    manager.Reset();
}
BENCHMARK(BM_NoiseManagerWedge);

// --- Calculate Sound Levels on a study of 100 receivers, 3 roadways of 20
// segments and 2 barriers of 10 points with perturbation steps. The run with
// the engine's tracing substitute costs what the calculation spends outside
// the engine; state.range(0) = 1 selects it. state.range(1) receivers: the
// full study with the engine takes minutes per receiver row, so the default
// cases time a few receivers with the engine and all of them without.
void BM_CalculateSoundLevels(benchmark::State& state) {
    const int receivers = static_cast<int>(state.range(1));
    const SampleStudy study = CalculationBenchStudy(receivers, 1);
    ScopedScriptedMessageBoxes boxes;
    const auto useTracingEngine = static_cast<int16>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScratchDatabase scratch("vek-calc-bench-" + std::to_string(::getpid()));
            FDatabaseRun run(scratch.base());
            BuildSampleRun(run, study);
            state.ResumeTiming();
            CalculateSoundLevels(nullptr, &run, useTracingEngine);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["receivers"] = receivers;
    state.counters["per_receiver"] =
        benchmark::Counter(double(receivers) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_CalculateSoundLevels)
    ->Args({0, 3})
    ->Args({1, 3})
    ->Args({1, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One whole Calculate Sound Levels of the study by the given number of workers ([VEK]
// CalculationWorkers of a scratch vek.ini), set-up and the storing of the results included; the
// CPU time is that of every thread of the process.
void TimeWholeCalculation(benchmark::State& state, const SampleStudy& study, int64_t workers) {
    ScopedScriptedMessageBoxes boxes;
    const auto windows = std::filesystem::temp_directory_path() /
                         ("vek-calc-highway-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(windows);
    ::setenv("VEK_WINDOWS_DIR", windows.c_str(), 1);
    WriteIniString("CalculationWorkers", std::to_string(workers));
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScratchDatabase scratch("vek-calc-highway-bench-" + std::to_string(::getpid()));
            if (!scratch.ok()) {
                state.SkipWithError("no run");
                break;
            }
            FDatabaseRun run(scratch.base());
            BuildSampleRun(run, study);
            state.ResumeTiming();
            CalculateSoundLevels(nullptr, &run);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(windows);
    const auto receivers = static_cast<double>(study.receivers.size());
    state.counters["receivers"] = receivers;
    state.counters["workers"] = static_cast<double>(workers);
    state.counters["per_receiver"] =
        benchmark::Counter(receivers * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}

// --- Calculate Sound Levels on the generated highway job: 3 roadways of 50
// segments, 2 walls of 20 points with one step up and down; state.range(0)
// receivers (the job has 50, some 4 s each on one core) calculated by
// state.range(1) workers.
void BM_CalculateHighway(benchmark::State& state) {
    TimeWholeCalculation(state, GeneratedHighwayStudy(50, 20, static_cast<int>(state.range(0))),
                         state.range(1));
}
BENCHMARK(BM_CalculateHighway)
    ->ArgNames({"receivers", "workers"})
    ->Args({2, 1})
    ->Args({10, 1})
    ->Args({10, 15})
    ->Args({50, 1})
    ->Args({50, 2})
    ->Args({50, 4})
    ->Args({50, 8})
    ->Args({50, 15})
    ->Args({500, 15})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// --- One wall on each side: 3 roadways of 50 segments of 100 ft along y = 60, 0 and -60 ft, a
// wall of 20 points with one perturbation step up and down on each side of them at y = 120 and
// y = -120 ft, and state.range(0) receivers behind the walls, by turns on either side, spread
// over the length, so that each sees the roads over one wall; calculated by state.range(1)
// workers.
SampleStudy OneWallEachSideStudy(int receivers) {
    // The generated job's roadways, walls and steps, moved: the roadways to either side of
    // y = 0, the walls straight out to either side of them.
    const int segments = 50;
    const float32 length = 100.0f * segments;
    SampleStudy study = GeneratedHighwayStudy(segments, 20, 0);
    for (SampleRoadway& road : study.roadways)
        for (SampleVertex& p : road.points) p.y += 60.0f;
    for (std::size_t b = 0; b < study.barriers.size(); ++b)
        for (SampleVertex& p : study.barriers[b].points) p.y = b == 0 ? 120.0f : -120.0f;
    const int perSide = (receivers + 1) / 2;
    for (int i = 0; i < receivers; ++i) {
        const int k = i / 2;
        const float32 side = i % 2 == 0 ? 1.0f : -1.0f;
        const float32 x = (static_cast<float32>(k) + 0.5f) * length / static_cast<float32>(perSide);
        study.receivers.push_back({"R" + std::to_string(i + 1),
                                   {x, side * (165.0f + 30.0f * static_cast<float32>(k % 3)), 0.0f},
                                   k % 2 == 0 ? 5.0f : 15.0f});
    }
    return study;
}

void BM_CalculateOneWallEachSide(benchmark::State& state) {
    TimeWholeCalculation(state, OneWallEachSideStudy(static_cast<int>(state.range(0))),
                         state.range(1));
}
BENCHMARK(BM_CalculateOneWallEachSide)
    ->ArgNames({"receivers", "workers"})
    ->Args({2, 1})
    ->Args({10, 1})
    ->Args({10, 15})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// --- A corridor: 5 roadways of 200 segments (20,000 ft), 2 walls of state.range(0) points each
// along them and state.range(1) receivers spread over the length, by state.range(2) workers (0:
// every core). The time per receiver against the wall points shows whether a search over the
// barrier segments grows faster than their number.
void BM_CalculateCorridor(benchmark::State& state) {
    const int64_t workers = state.range(2) > 0
                                ? state.range(2)
                                : std::max<int64_t>(1, std::thread::hardware_concurrency());
    TimeWholeCalculation(state,
                         GeneratedHighwayStudy(200, static_cast<int>(state.range(0)),
                                               static_cast<int>(state.range(1)), false, 5),
                         workers);
}
// A receiver takes tens of seconds of one core here: the growth is read from a few of them.
BENCHMARK(BM_CalculateCorridor)
    ->ArgNames({"wall_points", "receivers", "workers"})
    ->Args({100, 15, 0})
    ->Args({250, 15, 0})
    ->Args({500, 15, 0})
    ->Args({1000, 15, 0})
    ->Args({500, 200, 0})
    ->Args({100, 3, 1})
    ->Args({250, 3, 1})
    ->Args({500, 3, 1})
    ->Args({1000, 3, 1})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// --- legs and rays ---------------------------------------------------------------------

// Per road segment of a receiver: the legs with the obstacle walk, then every
// wedge's rays with their crossings, marked for perturbation, and the
// run-time objects deleted again. The receiver at the origin sees the first
// 200 ft of the roadway along y = 100 over 63 degrees (six sub-rays and more
// per wedge); range(0) barrier segments along y = 50 cut it into wedges.
void BM_LegsAndRays(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EnergyBenchRun run(21);
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    PtBase* db = run.GetDatabase();
    auto* barrier = new FBarrier;
    barrier->Assign(db);
    for (int i = 0; i <= n; ++i) {
        auto* p = new FBarrierPoint;
        p->x_.SetValue(static_cast<float>(-100.0 + 400.0 * i / n));
        p->y_.SetValue(static_cast<float>(50.0 + 5.0 * (i % 2)));
        p->height_.SetValue(10);
        p->increment_.SetValue(1);
        p->stepsUp_ = p->stepsDown_ = 2;
        p->Assign(db);
        p->Store();
        barrier->points_.Append(p);
        p->Release();
    }
    barrier->Store();
    barrier->Release();
    FSegment* road = nullptr;
    {
        FRoadwayAllSet roadways(db);
        FRoadway* roadway = nullptr;
        FRoadPoint *a = nullptr, *b = nullptr;
        if (roadways.Get(roadway, 0, PtSTART) == PtOK &&
            roadway->points_.Get(a, 0, PtSTART) == PtOK &&
            roadway->points_.Get(b, 1, PtSTART) == PtOK) {
            road = new FSegment(roadway, a, b);
            road->Assign(db);
            road->Store(0);
        }
        if (a) a->Release();
        if (b) b->Release();
        if (roadway) roadway->Release();
    }
    if (!road) {
        state.SkipWithError("no road segment");
        return;
    }
    CalcLegs legs(db, nullptr, nullptr);
    CalcIntersects rays(db, nullptr);
    long packages = 0;
    for (auto _ : state) {
        legs.Build(run.receiver(), road, nullptr, 0, nullptr, 0);
        for (legs.First(); legs.GetStatus() == PtOK; legs.Next()) {
            rays.Build(run.receiver(), road, &legs);
            packages += rays.Packages().GetNum();
            for (rays.First(); rays.GetStatus() == PtOK; rays.Next())
                benchmark::DoNotOptimize(rays.MarkBarrierIntersections());
            rays.Clear();
        }
        legs.Clear();
        // As in the calculation, the road segment goes from the run with the
        // rest and is used on from memory.
        DeleteRunTimeObjects(db);
    }
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(packages), benchmark::Counter::kAvgIterations);
    road->Release();
}
BENCHMARK(BM_LegsAndRays)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
