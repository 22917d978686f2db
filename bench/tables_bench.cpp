// Benchmarks of the tables over a run: the sound levels table of a barrier design over 2,000
// receivers with 20 perturbation results each — its set-up, its export, and one step change of
// a barrier segment (notification 28).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "platform/core/messagebox.h"
#include "scratchrun.h"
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

test::FDesignRun& Run() {
    static ScratchDatabase scratch("vek-tables-bench-" + std::to_string(::getpid()));
    static test::FDesignRun run(scratch.ok() ? scratch.base() : nullptr, kReceivers,
                                kResultsPerReceiver);
    return run;
}

// The table made and set up: every receiver's row with its design energy, the summary and the
// header block.
void BM_SoundLevelsSetUp(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    test::FDesignRun& run = Run();
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    NullGrid grid;
    for (auto _ : state) {
        FSoundResultsByReceiverTable table(run.run(), run.design());
        table.SetUp(grid);
        benchmark::DoNotOptimize(table.Rows().Count());
    }
    state.counters["receivers"] = kReceivers;
}
BENCHMARK(BM_SoundLevelsSetUp)->Unit(benchmark::kMillisecond);

// The comma-separated export of the 2,000 receiver rows.
void BM_SoundLevelsExport(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    test::FDesignRun& run = Run();
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    NullGrid grid;
    FSoundResultsByReceiverTable table(run.run(), run.design());
    table.SetUp(grid);
    for (auto _ : state) benchmark::DoNotOptimize(table.ExportText().size());
}
BENCHMARK(BM_SoundLevelsExport)->Unit(benchmark::kMillisecond);

// One barrier segment raised by a step in the design: every receiver row's energy, levels and
// noise reduction and the three summary lines follow.
void BM_SoundLevelsPerturbChanged(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    test::FDesignRun& run = Run();
    if (!run.ok()) {
        state.SkipWithError("no run");
        return;
    }
    NullGrid grid;
    FSoundResultsByReceiverTable table(run.run(), run.design());
    table.SetUp(grid);
    // The perturbation of the wall's tenth segment.
    FBarrierWrapper* wrapper = nullptr;
    run.design()->wrappers_.Get(wrapper, 0, PtSTART);
    FPerturb* perturb = nullptr;
    wrapper->perturbs_.Get(perturb, 9, PtSTART);
    PerturbNotificationStruct change;
    change.design.SetReference(run.design());
    change.wrapper.SetReference(wrapper);
    change.perturb.SetReference(perturb);
    int16 step = perturb->step_;
    for (auto _ : state) {
        change.previousStep = step;
        step = step == 3 ? 4 : 3;
        perturb->step_ = step;
        table.PerturbChanged(change);
    }
    perturb->Release();
    wrapper->Release();
    if (!boxes->Boxes().empty()) state.SkipWithError(boxes->Boxes().front().text.c_str());
}
BENCHMARK(BM_SoundLevelsPerturbChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
