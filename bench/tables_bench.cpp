// Benchmarks of the tables over a run: the sound levels table of a barrier design over 2,000
// receivers with 20 perturbation results each — its set-up, its export, and one step change of
// a barrier segment (notification 28).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/core/messagebox.h"
#include "scratchrun.h"
#include "tables/sndbybar.h"
#include "tables/sndrtbl.h"
#include "tests/support/designrun.h"

namespace vek {
namespace {

constexpr int kReceivers = 2000;
constexpr int kResultsPerReceiver = 20;

// A grid that keeps nothing: 13 columns and a template of 18 header rows.
class NullGrid : public FTableGrid {
public:
    int32 ColumnCount() const override { return 13; }
    double ColumnWidth(int32) const override { return 10; }
    int16 CellBorder(int32, int32) const override { return 0; }
    std::string RowText(int32 row) const override {
        return row == 5 ? " %T\t\t\t\t\t\t\t\t\t\t\t\t\r" : std::string(12, '\t') + "\r";
    }
    void SetRowText(int32, const std::string&) override {}
    void SetCellText(int32, int32, const std::string&) override {}
    void SetCellBorder(int32, int32, int16, int16) override {}
    void SetRowBold(int32, bool) override {}
    void SetCellBold(int32, int32, bool) override {}
    void SetRowHeight(int32, float) override {}
    void SetCellNumeric(int32, int32, bool) override {}
    int32 TakeTemplateHeaderRows() override { return 18; }
    void SetRowCount(int32) override {}
    void DeleteRow(int32) override {}
    void InsertRow(int32) override {}
    void SetRowHidden(int32, bool) override {}
    void SetRedraw(bool) override {}
};

// The run is made once for all benchmarks and stays inside its standing transaction, as the
// program keeps an open run.
test::FDesignRun& DesignRun() {
    static ScratchDatabase scratch("vek-tables-bench-" + std::to_string(::getpid()));
    static test::FDesignRun run(scratch.ok() ? scratch.base() : nullptr, kReceivers,
                                kResultsPerReceiver);
    static const bool standing = run.ok() && scratch.db().BeginTransaction() == PtOK;
    (void)standing;
    return run;
}

// The sound levels table of the design, set up on a grid that keeps nothing.
class SoundLevels : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        boxes_ = std::make_unique<ScopedScriptedMessageBoxes>();
        if (!DesignRun().ok()) {
            state.SkipWithError("no run");
            return;
        }
        table_ =
            std::make_unique<FSoundResultsByReceiverTable>(DesignRun().run(), DesignRun().design());
        table_->SetUp(grid_);
    }
    void TearDown(benchmark::State& state) override {
        if (boxes_ && !(*boxes_)->Boxes().empty())
            state.SkipWithError((*boxes_)->Boxes().front().text.c_str());
        table_.reset();
        boxes_.reset();
    }

protected:
    std::unique_ptr<ScopedScriptedMessageBoxes> boxes_;
    NullGrid grid_;
    std::unique_ptr<FSoundResultsByReceiverTable> table_;
};

// The table made and set up: every receiver's row with its design energy, the summary and the
// header block.
BENCHMARK_DEFINE_F(SoundLevels, SetUpTable)(benchmark::State& state) {
    if (!table_) return;
    for (auto _ : state) {
        FSoundResultsByReceiverTable table(DesignRun().run(), DesignRun().design());
        table.SetUp(grid_);
        benchmark::DoNotOptimize(table.Rows().Count());
    }
    state.counters["receivers"] = kReceivers;
}
BENCHMARK_REGISTER_F(SoundLevels, SetUpTable)->Unit(benchmark::kMillisecond);

// The comma-separated export of the 2,000 receiver rows.
BENCHMARK_DEFINE_F(SoundLevels, Export)(benchmark::State& state) {
    if (!table_) return;
    for (auto _ : state) benchmark::DoNotOptimize(table_->ExportText().size());
}
BENCHMARK_REGISTER_F(SoundLevels, Export)->Unit(benchmark::kMillisecond);

// One barrier segment raised by a step in the design: every receiver row's energy, levels and
// noise reduction and the three summary lines follow.
BENCHMARK_DEFINE_F(SoundLevels, PerturbChanged)(benchmark::State& state) {
    if (!table_) return;
    // The wall's tenth segment, kept in memory while it moves between steps 3 and 4.
    FBarrierDesign* design = DesignRun().design();
    PtHolder<FBarrierWrapper> wrapper;
    design->wrappers_.Get(wrapper.out(), 0, PtSTART);
    PtHolder<FPerturb> perturb;
    wrapper->perturbs_.Get(perturb.out(), 9, PtSTART);
    const int16 input = perturb->step_;
    int16 step = input;
    for (auto _ : state) {
        step = step == 3 ? 4 : 3;
        table_->PerturbChanged(test::StepDesignSegment(*design, 9, step));
    }
    test::StepDesignSegment(*design, 9, input);
}
BENCHMARK_REGISTER_F(SoundLevels, PerturbChanged)->Unit(benchmark::kMillisecond);

// The diagnosis by barrier segment of a design over 2,000 receivers with 200 perturbation
// results each, segment k of receiver r carrying an energy that varies with both, so that every
// receiver's segments sort differently.
constexpr int kDiagnosisResults = 200;

test::FDesignRun& DiagnosisRun() {
    static ScratchDatabase scratch("vek-tables-bench-diag-" + std::to_string(::getpid()));
    static test::FDesignRun run(scratch.ok() ? scratch.base() : nullptr, kReceivers,
                                kDiagnosisResults,
                                [](int r, int k) { return float(1 + (r * 7 + k * 13) % 97); });
    static const bool standing = run.ok() && scratch.db().BeginTransaction() == PtOK;
    (void)standing;
    return run;
}

// The table made and set up: every receiver's results read, summed per segment and sorted.
void BM_DiagnosisBySegmentSetUp(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    if (!DiagnosisRun().ok()) {
        state.SkipWithError("no run");
        return;
    }
    NullGrid grid;
    for (auto _ : state) {
        FSoundResultsByBarrierTable table(DiagnosisRun().run(), DiagnosisRun().design());
        table.SetUp(grid);
        benchmark::DoNotOptimize(table.Rows().Count());
    }
}
BENCHMARK(BM_DiagnosisBySegmentSetUp)->Unit(benchmark::kMillisecond);

// One segment's step changed (28) and the stale rows repainted (29).
void BM_DiagnosisBySegmentStep(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    if (!DiagnosisRun().ok()) {
        state.SkipWithError("no run");
        return;
    }
    NullGrid grid;
    FBarrierDesign* design = DiagnosisRun().design();
    FSoundResultsByBarrierTable table(DiagnosisRun().run(), design);
    table.SetUp(grid);
    table.QueryRows(1, 60);  // the rows in view and around them, as the grid holds them
    PtHolder<FBarrierWrapper> wrapper;
    design->wrappers_.Get(wrapper.out(), 0, PtSTART);
    PtHolder<FPerturb> perturb;
    wrapper->perturbs_.Get(perturb.out(), 99, PtSTART);
    const int16 input = perturb->step_;
    int16 step = input;
    for (auto _ : state) {
        step = step == 3 ? 0 : 3;
        table.PerturbChanged(test::StepDesignSegment(*design, 99, step));
        table.RefreshStaleRows();
    }
    test::StepDesignSegment(*design, 99, input);
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_DiagnosisBySegmentStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
