// Undo of the last graphic edit in a plan view of a run of 20,000 segments (500 roadways and
// 500 barriers of 20 segments each): a point added in the middle of a segment, then taken
// back; the Undo alone, and the Undo with the repaint of the view that follows it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "offscreen.h"
#include "planscene.h"

namespace vek {
namespace {

constexpr int kObjects = 500;  // of each kind
constexpr int kSegments = 20;  // per object
constexpr int kWidth = 1000, kHeight = 800;

struct UndoScene {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;
    std::unique_ptr<FPlanView> view;
    QImage picture{kWidth, kHeight, QImage::Format_RGB32};
    bool ok = false;
};

SampleStudy LongRun() {
    SampleStudy study;
    for (int i = 0; i < kObjects; ++i) {
        SampleRoadway road;
        SampleBarrier wall;
        road.name = "R" + std::to_string(i);
        wall.name = "B" + std::to_string(i);
        wall.heightFeet = 12;
        for (int k = 0; k <= kSegments; ++k) {
            const auto x = static_cast<float32>(100 * k);
            road.points.push_back({x, static_cast<float32>(200 * i), 0});
            wall.points.push_back({x, static_cast<float32>(200 * i + 50), 0});
        }
        study.roadways.push_back(road);
        study.barriers.push_back(wall);
    }
    return study;
}

UndoScene& TheScene() {
    static UndoScene scene;
    static bool made = false;
    if (made) return scene;
    made = true;
    scene.app = MakeOffscreenApplication("views_undo_bench");
    TearDownAtEnd([] {
        scene.view.reset();
        scene.manager.reset();
        scene.app.reset();
    });
    const std::string path = PrepareBenchDirectory("vek_views_undo_bench");
    if (!WriteStudyRun(path, LongRun())) return scene;
    scene.view = OpenPaintedPlanView(scene.manager, scene.doc, path, scene.picture);
    scene.ok = scene.view && scene.view->GetDrawingData()->Entities().size() >=
                                 static_cast<std::size_t>(2 * kObjects * kSegments);
    return scene;
}

// Adds a point in the middle of a barrier segment, one after another through the run; false
// when the view took no edit.
bool AddPoint(FPlanView& view, int n) {
    FScreenEntityList walls;
    view.GetDrawingData()->FindEntitiesOfType(walls, kEntityBarrier);
    if (walls.empty()) return false;
    view.ReplaceSelection({walls[static_cast<std::size_t>(n * 37) % walls.size()]});
    view.CmAddPoint();
    return view.GetZORDocument().GetUndoOwner() == &view;
}

void UndoAddPoint(benchmark::State& state, bool repaint) {
    UndoScene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    FPlanView& view = *s.view;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool edited = AddPoint(view, n++);
        state.ResumeTiming();
        if (!edited) return state.SkipWithError("the point was not added");
        view.CmUndo();
        if (view.GetZORDocument().GetUndoOwner()) return state.SkipWithError("Undo kept the edit");
        if (repaint) {
            gdi::TQtImageDC dc(s.picture);
            view.Paint(dc, true, {0, 0, kWidth, kHeight});
        }
    }
    state.counters["entities"] = static_cast<double>(view.GetDrawingData()->Entities().size());
}

void BM_UndoAddPoint(benchmark::State& state) { UndoAddPoint(state, false); }
BENCHMARK(BM_UndoAddPoint)->Unit(benchmark::kMillisecond);

void BM_UndoAddPointAndRepaint(benchmark::State& state) { UndoAddPoint(state, true); }
BENCHMARK(BM_UndoAddPointAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

VEK_WINDOWED_BENCHMARK_MAIN()
