// The plan drawing window over a run of 100,000 receivers (one screen entity each): a paint of
// the whole drawing, a paint zoomed to a tenth of the extents, a band moved over the drawing,
// and the nearest entity to a click; in a plan view of such a run, a point entered with the
// mouse and a Ctrl-drag of a wall dropped; in a profile view of a 30,000-point roadway, profile
// point input switched on and off.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "offscreen.h"
#include "planscene.h"
#include "platform/db/ptstatus.h"
#include "platform/gdi/qtdc.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "studyrun.h"
#include "views/arcview.h"
#include "views/fkxcdwin.h"
#include "views/planview.h"

namespace vek {
namespace {

constexpr int kSide = 317;  // 317 x 317 receivers: just over 100,000
constexpr int kWidth = 1000, kHeight = 800;

// The large run, its drawing data and a window of 1000 x 800 showing it, made once.
struct Scene {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;
    std::unique_ptr<FKXData> data;
    std::unique_ptr<FKXCADWindow> window;
    QImage picture{kWidth, kHeight, QImage::Format_RGB32};
    bool ok = false;
};

// 317 x 317 receivers 10 feet apart.
SampleStudy ReceiverGrid() {
    SampleStudy study;
    for (int i = 0; i < kSide * kSide; ++i)
        study.receivers.push_back(
            {"",
             {static_cast<float32>(10 * (i % kSide)), static_cast<float32>(10 * (i / kSide)), 0},
             5});
    return study;
}

Scene& TheScene() {
    static Scene scene;
    static bool made = false;
    if (made) return scene;
    made = true;
    scene.app = MakeOffscreenApplication("views_bench");
    TearDownAtEnd([] {
        scene.window.reset();
        scene.data.reset();
        scene.manager.reset();
        scene.app.reset();
    });
    const std::string path = PrepareBenchDirectory("vek_views_bench");
    if (!WriteStudyRun(path, ReceiverGrid())) return scene;
    scene.doc = OpenStudyDocument(scene.manager, path);
    if (!scene.doc) return scene;
    scene.window = std::make_unique<FKXCADWindow>(nullptr, 0, 0, 1, 50);
    scene.data = std::make_unique<FKXData>(scene.doc, nullptr, scene.window.get());
    scene.window->theZORKXData = scene.data.get();
    if (!scene.window->Create()) return scene;
    scene.window->GetHandle()->resize(kWidth, kHeight);
    // As the plan view shows a run: every kind of object (point names and numbers hidden);
    // the window defines the layers at its set-up.
    scene.window->GetDisplayState().SetAllObjectsShown(1);
    // The first paint builds the drawing and fits it.
    gdi::TQtImageDC dc(scene.picture);
    scene.window->Paint(dc, true, {0, 0, kWidth, kHeight});
    scene.ok = scene.window->IsViewportReady() && scene.data->Entities().size() >= 100000;
    return scene;
}

void PaintOnce(Scene& s) {
    gdi::TQtImageDC dc(s.picture);
    s.window->Paint(dc, true, {0, 0, kWidth, kHeight});
}

void BM_PaintFullView(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    const FKXPoint lower = s.data->GetMin(), upper = s.data->GetMax();
    s.window->ZoomToBox(lower, upper);
    s.window->SetSkipOutside(state.range(0) != 0);
    for (auto _ : state) PaintOnce(s);
    s.window->SetSkipOutside(true);
    state.counters["entities"] = static_cast<double>(s.data->Entities().size());
}
BENCHMARK(BM_PaintFullView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PaintZoomedToATenth(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    const FKXPoint lo = s.data->GetMin(), hi = s.data->GetMax();
    const float32 cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    const float32 hx = (hi.x - lo.x) / 20, hy = (hi.y - lo.y) / 20;
    s.window->ZoomToBox({lo.number, cx - hx, cy - hy, lo.z}, {hi.number, cx + hx, cy + hy, hi.z});
    // Argument 0 draws every entity, as painting did before it left out those outside.
    s.window->SetSkipOutside(state.range(0) != 0);
    for (auto _ : state) PaintOnce(s);
    state.counters["skipped"] = s.window->GetSkippedInLastPaint();
    s.window->SetSkipOutside(true);
    s.window->ZoomToBox(lo, hi);
}
BENCHMARK(BM_PaintZoomedToATenth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A band dragged over the full view: the button goes down, the mouse moves past the threshold
// and on, and comes up outside every entity.
void BM_BandMove(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    s.window->ZoomToBox(s.data->GetMin(), s.data->GetMax());
    PaintOnce(s);
    s.window->EvLButtonDown(MK_LBUTTON, TPoint(10, 10));
    int step = 0;
    for (auto _ : state) {
        ++step;
        s.window->EvMouseMove(MK_LBUTTON, TPoint(20 + step % 400, 20 + step % 300));
    }
    state.counters["banding"] = s.window->GetButtonState() == FButtonState::RubberBand;
    s.window->EvLButtonUp(0, TPoint(11, 10));
}
BENCHMARK(BM_BandMove)->Unit(benchmark::kMicrosecond);

void BM_FindNearestEntity(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    s.window->ZoomToBox(s.data->GetMin(), s.data->GetMax());
    PaintOnce(s);
    FDisplayState& shown = s.window->GetDisplayState();
    int step = 0;
    for (auto _ : state) {
        ++step;
        const FKXPoint at{0, static_cast<float32>(step % kWidth),
                          static_cast<float32>(step * 7 % kHeight), 0};
        benchmark::DoNotOptimize(s.data->FindNearestEntity(s.window.get(), at, shown, 20, 0, -1));
    }
}
BENCHMARK(BM_FindNearestEntity)->Unit(benchmark::kMillisecond);

// ---- object entry and point drags in a plan view of the same run ---------------------------

// A plan view of its own over 100,000 receivers and a wall, drawn once.
struct EntryScene {
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;
    std::unique_ptr<FPlanView> view;
    QImage picture{kWidth, kHeight, QImage::Format_RGB32};
    bool ok = false;
};

EntryScene& TheEntryScene() {
    static EntryScene scene;
    static bool made = false;
    if (made) return scene;
    made = true;
    Scene& base = TheScene();  // the application and the run on disk
    if (!base.ok) return scene;
    TearDownAtEnd([] {
        scene.view.reset();
        scene.manager.reset();
    });
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vek_views_bench";
    const std::string path = (root / "entry").string();
    SampleStudy study = ReceiverGrid();
    SampleBarrier wall;
    wall.name = "Wall";
    wall.points = {{500, 1500, 0}, {1500, 1500, 0}, {2500, 1500, 0}};
    wall.heightFeet = 12;
    study.barriers.push_back(wall);
    if (!WriteStudyRun(path, study)) return scene;
    scene.view = OpenPaintedPlanView(scene.manager, scene.doc, path, scene.picture);
    scene.ok = scene.view && scene.view->GetDrawingData()->Entities().size() > 100000;
    return scene;
}

QPoint DeviceOf(FPlanView& view, double x, double y) {
    int32 dx = 0, dy = 0;
    view.WorldToDevice({x, y, 0}, dx, dy);
    return {dx, dy};
}

// One mouse point of a roadway under entry: the release that takes it, its point stored, the
// roadway's entities rebuilt and the other views told. Every twenty points a new roadway starts.
void BM_EnterPoint(benchmark::State& state) {
    EntryScene& s = TheEntryScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    FPlanView& view = *s.view;
    int n = 0;
    for (auto _ : state) {
        if (n % 20 == 0) {
            state.PauseTiming();
            if (view.GetInputMode() != FInputMode::None)
                view.EvRButtonDown(MK_RBUTTON, TPoint(0, 0));
            view.CmNewRoadway();
            state.ResumeTiming();
        }
        const QPoint p = DeviceOf(view, 100.0 + 120.0 * (n % 20), 1200.0 + 40.0 * (n % 2));
        view.EvLButtonUp(0, TPoint(p.x(), p.y()));
        ++n;
    }
    if (view.GetInputMode() != FInputMode::None) view.EvRButtonDown(MK_RBUTTON, TPoint(0, 0));
    state.counters["entities"] = static_cast<double>(view.GetDrawingData()->Entities().size());
}
BENCHMARK(BM_EnterPoint)->Unit(benchmark::kMillisecond);

// A Ctrl-drag of the whole selected wall by 10 pixels, back and forth: the press, one move
// and the drop that stores the points, rebuilds the wall's entities and selects them again.
void BM_DropDrag(benchmark::State& state) {
    EntryScene& s = TheEntryScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    FPlanView& view = *s.view;
    view.CmSelectKind(kEntityBarrier);
    if (view.GetSelection().empty()) return state.SkipWithError("the wall is not selected");
    const QPoint at = DeviceOf(view, 1000, 1500);
    int step = 0;
    for (auto _ : state) {
        const int from = step % 2 == 0 ? 0 : 10, to = 10 - from;
        view.EvLButtonDown(MK_CONTROL | MK_LBUTTON, TPoint(at.x() + from, at.y()));
        view.EvMouseMove(MK_CONTROL | MK_LBUTTON, TPoint(at.x() + to, at.y()));
        view.EvLButtonUp(MK_CONTROL, TPoint(at.x() + to, at.y()));
        ++step;
    }
    state.counters["selected"] = static_cast<double>(view.GetSelection().size());
}
BENCHMARK(BM_DropDrag)->Unit(benchmark::kMillisecond);

// ---- profile point input on a long roadway --------------------------------------------------

constexpr int kProfilePoints = 30000;
constexpr int kFixedPoints = 100;  // points set in the last input, spread along the roadway

// A profile view of its own over one roadway of 30,000 points, drawn once.
struct ProfileScene {
    std::unique_ptr<QApplication> app;  // when no other scene made one
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;
    std::unique_ptr<FArcView> view;
    QImage picture{kWidth, kHeight, QImage::Format_RGB32};
    bool ok = false;
};

ProfileScene& TheProfileScene() {
    static ProfileScene scene;
    static bool made = false;
    if (made) return scene;
    made = true;
    if (!QApplication::instance()) scene.app = MakeOffscreenApplication("views_bench");
    TearDownAtEnd([] {
        scene.view.reset();
        scene.manager.reset();
        scene.app.reset();
    });
    const std::string path = PrepareBenchDirectory("vek_views_profile_bench");
    SampleStudy study;
    SampleRoadway road;
    road.name = "Long";
    for (int i = 0; i < kProfilePoints; ++i)
        road.points.push_back({static_cast<float32>(10 * i), static_cast<float32>(i % 7),
                               static_cast<float32>(i % 13)});
    study.roadways.push_back(road);
    if (!WriteStudyRun(path, study)) return scene;
    LoadApplicationResources();
    InstallKXDrawingData();
    scene.doc = OpenStudyDocument(scene.manager, path);
    if (!scene.doc) return scene;
    FRoadway* roadway = scene.doc->GetFirstMember(scene.doc->roadwaySet.get());
    if (!roadway) return scene;
    scene.view = std::make_unique<FArcView>(*scene.doc);
    scene.view->SetRoadway(roadway);
    roadway->Release();
    if (!scene.view->Create()) return scene;
    scene.view->GetHandle()->resize(kWidth, kHeight);
    gdi::TQtImageDC dc(scene.picture);
    scene.view->Paint(dc, true, {0, 0, kWidth, kHeight});
    FKXData* data = scene.view->GetDrawingData();
    scene.ok = scene.view->IsViewportReady() && data &&
               data->Entities().size() == static_cast<std::size_t>(kProfilePoints - 1);
    return scene;
}

// Tool 181 pressed in the profile view, switching profile point input on and off; each switch
// clears the fixed-elevation flags of the roadway's points, of which a hundred are set before
// each switch on.
void BM_ToggleProfileInput(benchmark::State& state) {
    ProfileScene& s = TheProfileScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    FArcView& view = *s.view;
    FRoadPointOnDemandLSet* points = view.GetRoadway()->GetPoints();
    for (auto _ : state) {
        if (view.GetInputMode() == FInputMode::None) {
            state.PauseTiming();
            for (int i = 0; i < kFixedPoints; ++i) {
                FRoadPoint* p = nullptr;
                if (points->Get(p, i * (kProfilePoints / kFixedPoints), PtSTART) != PtOK) continue;
                p->elevationFixed_ = 1;
                p->Store(PtDEEP);
                p->Release();
            }
            state.ResumeTiming();
        }
        view.CmNewRoadway();
    }
    if (view.GetInputMode() != FInputMode::None) view.CmNewRoadway();
    state.counters["points"] = static_cast<double>(points->GetNum());
}
BENCHMARK(BM_ToggleProfileInput)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

VEK_WINDOWED_BENCHMARK_MAIN()
