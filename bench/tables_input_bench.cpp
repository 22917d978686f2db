// Benchmarks of the input tables over a large run: the roadway input table of 300 roadways with
// 10,000 points in all — its set-up, one changed roadway put back in its place, and its export —
// and the export of the traffic table, which reads every segment's traffic.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "examples/samplerun.h"
#include "platform/core/messagebox.h"
#include "scratchrun.h"
#include "tables/rdwytbl.h"
#include "tables/trfctbl.h"
#include "tests/support/databaserun.h"

namespace vek {
namespace {

constexpr int kRoadways = 300;
constexpr int kPoints = 10000;

// A grid that keeps nothing, with a template of the given size.
class NullGrid : public FTableGrid {
public:
    NullGrid(int32 columns, int32 headerRows) : columns_(columns), headerRows_(headerRows) {}
    int32 ColumnCount() const override { return columns_; }
    double ColumnWidth(int32) const override { return 10; }
    int16 CellBorder(int32, int32) const override { return 0; }
    std::string RowText(int32 row) const override {
        return (row == 5 ? " %T" : "") + std::string(size_t(columns_ - 1), '\t') + "\r";
    }
    void SetRowText(int32, const std::string&) override {}
    void SetCellText(int32, int32, const std::string&) override {}
    void SetCellBorder(int32, int32, int16, int16) override {}
    void SetRowBold(int32, bool) override {}
    void SetCellBold(int32, int32, bool) override {}
    void SetRowHeight(int32, float) override {}
    void SetCellNumeric(int32, int32, bool) override {}
    int32 TakeTemplateHeaderRows() override { return headerRows_; }
    void SetRowCount(int32) override {}
    void DeleteRow(int32) override {}
    void InsertRow(int32) override {}
    void SetRowHidden(int32, bool) override {}
    void SetRedraw(bool) override {}

private:
    int32 columns_, headerRows_;
};

struct Roads {
    ScratchDatabase scratch{"vek-tables-input-bench-" + std::to_string(::getpid())};
    FDatabaseRun run{scratch.ok() ? scratch.base() : nullptr};
    bool ok = false;
    std::vector<PtObjectId> roadways;

    Roads() {
        if (!scratch.ok()) return;
        PtBase* db = scratch.base();
        db->BeginTransaction();
        SampleStudy study;
        for (int r = 0; r < kRoadways; ++r) {
            SampleRoadway road;
            road.name = "Road" + std::to_string(r + 1);
            const int points = kPoints / kRoadways + (r < kPoints % kRoadways ? 1 : 0);
            for (int p = 0; p < points; ++p)
                road.points.push_back({float32(100 * p), float32(50 * r), 0});
            study.roadways.push_back(road);
        }
        ok = BuildSampleRun(run, study) == PtOK &&
             db->ListIds(FRoadway::StaticClassInfo(), roadways) == PtOK;
    }
};

// The shared run, or nothing (the benchmark then skips) when it could not be built.
Roads* Run(benchmark::State& state) {
    static Roads roads;
    if (roads.ok) return &roads;
    state.SkipWithError("no run");
    return nullptr;
}

// The table made and set up: a row per point (each point read for its segment notes) and the
// header block.
void BM_RoadwayTableSetUp(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    Roads* run = Run(state);
    if (!run) return;
    Roads& roads = *run;
    NullGrid grid(13, 14);
    for (auto _ : state) {
        FRoadwayInputTable table(roads.run);
        table.SetUp(grid);
        benchmark::DoNotOptimize(table.Rows().Count());
    }
}
BENCHMARK(BM_RoadwayTableSetUp)->Unit(benchmark::kMillisecond);

// A roadway in the middle of the set changed (notification 25): its rows out and back in place.
void BM_RoadwayTableOneChange(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    Roads* run = Run(state);
    if (!run) return;
    Roads& roads = *run;
    NullGrid grid(13, 14);
    FRoadwayInputTable table(roads.run);
    table.SetUp(grid);
    const PtObjectId middle = roads.roadways[roads.roadways.size() / 2];
    for (auto _ : state) table.ObjectChanged(middle);
}
BENCHMARK(BM_RoadwayTableOneChange)->Unit(benchmark::kMillisecond);

// The comma-separated export: every row loads its roadway and point and writes its cells.
void BM_RoadwayTableExport(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    Roads* run = Run(state);
    if (!run) return;
    Roads& roads = *run;
    NullGrid grid(13, 14);
    FRoadwayInputTable table(roads.run);
    table.SetUp(grid);
    for (auto _ : state) benchmark::DoNotOptimize(table.ExportText().size());
}
BENCHMARK(BM_RoadwayTableExport)->Unit(benchmark::kMillisecond);

// The traffic table's export: every segment's traffic choice and flows read as well.
void BM_TrafficTableExport(benchmark::State& state) {
    ScopedScriptedMessageBoxes boxes;
    Roads* run = Run(state);
    if (!run) return;
    Roads& roads = *run;
    NullGrid grid(14, 13);
    FTrafficInputTable table(roads.run, kTrafficLeq, false);
    table.SetUp(grid);
    for (auto _ : state) benchmark::DoNotOptimize(table.ExportText().size());
}
BENCHMARK(BM_TrafficTableExport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
