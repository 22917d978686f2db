// Building the plan drawing of a large run: 2,000 receivers and 20,000 terrain
// line segments (200 lines of 101 points), from the stored run into screen
// entities and drawing-library entities.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "platform/db/ptstatus.h"
#include "scrnenty/fkxdata.h"

namespace vek {
namespace {

class BenchView : public TView {
public:
    explicit BenchView(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
};

SampleStudy LargeStudy() {
    SampleStudy study;
    for (int i = 0; i < 2000; ++i)
        study.receivers.push_back(
            {"", {static_cast<float32>(10 * (i % 50)), static_cast<float32>(10 * (i / 50)), 0}, 5});
    for (int line = 0; line < 200; ++line) {
        SampleOutline o{kTypeElevationLine, "", {}, 0};
        for (int p = 0; p <= 100; ++p)
            o.points.push_back({static_cast<float32>(20 * p), static_cast<float32>(15 * line), 0});
        study.outlines.push_back(o);
    }
    return study;
}

void BM_BuildAllOfALargeRun(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vek_scrnenty_bench";
    fs::remove_all(root);
    fs::create_directories(root / "windows");
    std::ofstream(root / "windows" / "vek.ini") << "[VEK]\nMasterDictionary=VEKDICT\n";
    ::setenv("VEK_WINDOWS_DIR", (root / "windows").c_str(), 1);
    const std::string path = (root / "run").string();
    {
        PtBase db;
        PtDictionary* dictionary = nullptr;
        PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
        db.Connect();
        if (db.Create(dictionary, path, 1, ProgramClassList()) != PtOK ||
            db.Open(path, 2, dictionary, ProgramClassList()) != PtOK) {
            state.SkipWithError("cannot make the run");
            return;
        }
        db.BeginTransaction();
        const int16 st = BuildSampleRun(&db, LargeStudy());
        db.CommitTransaction();
        db.Close();
        PtBase::ReleaseDictionary(dictionary);
        if (st != PtOK) {
            state.SkipWithError("cannot store the study");
            return;
        }
    }
    {
        FPoetDocManager manager(ProgramClassList());
        manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, BenchView>>(
            "Plan View", "", "", "", 0));
        auto* doc = dynamic_cast<FZORDocument*>(
            manager.CreateDoc(manager.Templates().front().get(), path.c_str(), nullptr, 0));
        if (!doc) {
            state.SkipWithError("cannot open the run");
            return;
        }
        size_t entities = 0;
        for (auto _ : state) {
            FKXData data(doc, nullptr);
            data.DefineLayers();
            FKXPoint min, max;
            data.BuildAll(min, max);
            entities = data.Entities().size();
            benchmark::DoNotOptimize(max);
        }
        state.counters["entities"] = static_cast<double>(entities);
        manager.CloseDoc(doc);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_BuildAllOfALargeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
