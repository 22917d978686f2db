// Calculate Sound Level Contour on the sample run, as the plan view carries it out: the grid
// over the contour zone (every point through the sound-level chain), our contour plotter run on
// the grid file, and its lines read back onto "Contr DXF" and cut to the zone. The counters
// split each run into those three parts (milliseconds per run); "rest" is the checks, the
// plotter's configuration and the display change. The progress dialog asks the plotter's
// condition at every poll, so the plotter's part holds no wait for the 2000 ms timer that the
// program's dialog adds on top; the view is not shown, so nothing is painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "contour/contcmd.h"
#include "contour/contdxf.h"
#include "contour/contfile.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "import/dxfimp.h"
#include "nobject/barrdesn.h"
#include "nobject/prefer.h"
#include "offscreen.h"
#include "platform/core/messagebox.h"
#include "platform/core/profile.h"
#include "platform/core/progress.h"
#include "platform/core/vekini.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "studyrun.h"
#include "tests/support/contourzone.h"
#include "views/planview.h"

namespace vek {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32 kPlotterRunning = 25073;  // "Calculating Contours using NMPlot."

// When the parts of one run began and ended, as the progress dialog saw them.
struct Marks {
    Clock::time_point shown, plotter, reading, closed;
    void Clear() { *this = {}; }
};
Marks theMarks;

// The headless dialog that notes when its lines announce the next part.
class MarkingProgress : public HeadlessProgressDialog {
public:
    using HeadlessProgressDialog::HeadlessProgressDialog;
    ~MarkingProgress() override { theMarks.closed = Clock::now(); }
    void Show() override {
        if (theMarks.shown == Clock::time_point{}) theMarks.shown = Clock::now();
        HeadlessProgressDialog::Show();
    }
    void LoadLine1Text(uint32 id) override {
        if (id == kPlotterRunning) theMarks.plotter = Clock::now();
        if (id == kReadingContourFile) theMarks.reading = Clock::now();
        HeadlessProgressDialog::LoadLine1Text(id);
    }
};

struct Scene {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;
    std::unique_ptr<FPlanView> view;
    FContourFileManager* contours = nullptr;
    PtObjectId design = 0;
    int boxes = 0;
    std::string lastBox;
    bool ok = false;
};

Scene& TheScene();

// Counts every box; a run that shows one did not do the whole work.
class CountingBoxes : public MessageBoxHandler {
public:
    int Show(TWindow*, const std::string& text, const std::string& caption,
             unsigned flags) override {
        ++TheScene().boxes;
        TheScene().lastBox = caption + ": " + text;
        return DefaultAnswer(flags);
    }
};

// The sample run with a barrier design "Design A" and absolute levels 50 to 80 by 5.
bool WriteRun(const std::string& path, PtObjectId& design) {
    if (!WriteStudyRun(path, SampleRunOfEveryKind())) return false;
    PtBase db;
    PtDictionary* dictionary = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
    db.Connect();
    bool ok = db.Open(path, 2, dictionary, ProgramClassList()) == PtOK;
    if (ok) {
        db.BeginTransaction();
        PtHolder<FBarrierDesign> d(new FBarrierDesign);
        d->name_ = "Design A";
        ok = d->Assign(&db) == PtOK && d->Store() == PtOK;
        design = d->GetId();
        d.reset();
        ok = db.CommitTransaction() == PtOK && ok;
        db.Close();
    }
    PtBase::ReleaseDictionary(dictionary);
    return ok;
}

Scene& TheScene() {
    static Scene scene;
    static bool made = false;
    if (made) return scene;
    made = true;
    scene.app = MakeOffscreenApplication("contour_gui_bench");
    TearDownAtEnd([] {
        scene.view.reset();
        scene.manager.reset();
        scene.app.reset();
    });
    const std::string path = PrepareBenchDirectory("vek_contour_command_bench");
    WritePrivateProfileString("NMPLOT", "NMPlotExecutable", VEK_CONTOUR_PLOTTER, kVekIniFile);
    if (!WriteRun(path, scene.design)) return scene;
    LoadApplicationResources();
    InstallKXDrawingData();
    InstallContourCommands();
    SetMessageBoxHandler(std::make_unique<CountingBoxes>());
    ProgressDialogFactory factory;
    factory.timed = [](TWindow*, int16 minimum, int16 maximum, const std::string& caption) {
        return std::unique_ptr<FTimerProgressDialog>(
            std::make_unique<MarkingProgress>(minimum, maximum, caption));
    };
    SetProgressDialogFactory(std::move(factory));
    SetContourLaunch(test::LaunchWithDesign(scene.design));
    scene.doc = OpenStudyDocument(scene.manager, path);
    if (!scene.doc) return scene;
    {
        PtHolder<FPreferences> p(scene.doc->GetPreferences());
        p->soundLevelContours_ = {50, 80, 5};
        if (p->Store() != PtOK) return scene;
    }
    scene.view = std::make_unique<FPlanView>(*scene.doc);
    if (!scene.view->Create()) return scene;
    scene.contours = ContourFileManagerOf(*scene.view);
    scene.view->CmSelectKind(kEntityContourZone);
    scene.ok = scene.contours != nullptr && !scene.view->GetSelection().empty();
    return scene;
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Entities on the contour layer: lines and grid points.
void CountLayer(FPlanView& view, int& lines, int& points) {
    lines = points = 0;
    auto* drawing = dynamic_cast<FKXData*>(view.GetZORDocument().GetDrawingData());
    for (const LL_LIST_ITEM* i = drawing->GetDataArea()->entities->head; i; i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        if (std::string(e->layer) != kContourLayer) continue;
        if (e->type == KX_POLYLINE) ++lines;
        if (e->type == KX_POINT) ++points;
    }
}

void BM_CalculateSoundLevelContour(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) return state.SkipWithError("cannot make the scene");
    double grid = 0, plotter = 0, reading = 0, rest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As after a saved grid and set: no question before the next run.
        s.contours->ResetGrid();
        s.contours->ClearContourSetUnsaved();
        theMarks.Clear();
        s.boxes = 0;
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        CalculateContours(s.view.get(), 0);
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        if (s.boxes != 0 || theMarks.reading == Clock::time_point{} ||
            !s.contours->IsContourSetUnsaved()) {
            state.SkipWithError(("the command did not finish: " + s.lastBox).c_str());
            break;
        }
        grid += Milliseconds(theMarks.shown, theMarks.plotter);
        plotter += Milliseconds(theMarks.plotter, theMarks.reading);
        reading += Milliseconds(theMarks.reading, theMarks.closed);
        rest += Milliseconds(start, end) - Milliseconds(theMarks.shown, theMarks.closed);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["grid_ms"] = grid / runs;
    state.counters["plotter_ms"] = plotter / runs;
    state.counters["readback_ms"] = reading / runs;
    state.counters["rest_ms"] = rest / runs;
    int lines = 0, points = 0;
    CountLayer(*s.view, lines, points);
    state.counters["lines"] = lines;
    state.counters["grid_points"] = points;
}
BENCHMARK(BM_CalculateSoundLevelContour)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

VEK_WINDOWED_BENCHMARK_MAIN()
