// Benchmarks of the spreadsheet dialog over 5,000 stored points: every row
// filled through QueryRows, and paging from the first row to the last with
// the sheet holding only a window of rows; the receivers' adjustment lists
// set from a plan-view selection; and the terrain line input dialog on a run
// whose terrain line has 5,000 points: opening it, Ctrl+End to the last point,
// and Apply of one edited row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dialogs/elevdlg.h"
#include "dialogs/recvrdlg.h"
#include "dialogs/rodwydlg.h"
#include "dialogs/sprddlg.h"
#include "examples/samplerun.h"
#include "nobject/fobject.h"
#include "nobject/trafic.h"
#include "platform/core/messagebox.h"
#include "scratchrun.h"
#include "studyrun.h"
#include "scrnenty/planenty.h"

namespace vek {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "dialogs-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const DialogResource& Template() {
    static const DialogResource d = [] {
        DialogResource r{
            9201, "Points", true, 570,
            105,  "Arial",  8,    {{kIdInputSheet, ControlKind::SpreadSheet, "", 5, 5, 515, 95}}};
        SpreadSheetResource s{kIdInputSheet};
        s.columns.push_back({"Pnt. #", 6, kCellInteger, 0, 0, 32767, true});
        s.columns.push_back({"Name", 10, kCellText});
        for (const char* h : {"X", "Y", "Z", "X2", "Y2", "Z2"})
            s.columns.push_back({h, 10, kCellDecimal, 6, -1e9, 1e9});
        r.spreadSheets.push_back(s);
        return r;
    }();
    return d;
}

class PointsSheet : public FSpreadDialog {
public:
    explicit PointsSheet(FElevationLine* line)
        : TDialog(nullptr, Template()),
          FSpreadDialog(nullptr, Template().id, kIdInputSheet),
          line_(line) {}
    std::string FormatRow(PtObject* element, int32) override {
        auto* p = static_cast<FNamedPoint*>(element);
        char text[300];
        const double x = p->x_.Get(1), y = p->y_.Get(1), z = p->z_.Get(1);
        std::snprintf(text, sizeof text, "%d\t%s\t%f\t%f\t%f\t%f\t%f\t%f\r", p->number_,
                      p->name_.c_str(), x, y, z, x * 2, y * 2, z * 2);
        return text;
    }
    void ParseRow(const std::string&, PtObject*) override {}
    PtObject* GetSpreadObject() override { return line_; }
    FZORDocument* GetZORDocument() override { return nullptr; }
    FRowElementList* GetRowElementSet() override { return &line_->points_; }
    PtObject* CreateRowElement() override { return nullptr; }
    void SetDirty(bool, bool) override {}
    bool IsModified() override { return false; }

private:
    FElevationLine* line_;
};

struct Fixture {
    ScratchDatabase run{"vek-dialogs-bench"};
    FElevationLine* line = nullptr;
    Fixture() {
        line = new FElevationLine();
        line->Assign(run.base());
        run.base()->BeginTransaction();
        for (int i = 1; i <= 5000; ++i) {
            auto* p = new FNamedPoint();
            p->Assign(run.base());
            p->number_ = static_cast<int16>(i);
            p->x_.Set(0, 10.0f * i);
            p->y_.Set(0, 20.0f * i);
            p->z_.Set(0, 1.0f * i);
            p->Store();
            line->points_.Append(p);
            p->Release();
        }
        line->Store();
        run.base()->CommitTransaction();
        // Dialogs read inside the run's standing transaction.
        run.base()->BeginTransaction();
    }
    ~Fixture() { line->Release(); }
};

Fixture& Points() {
    static Fixture* f = new Fixture;
    return *f;
}

// The sheet made tall enough to show all 5,000 rows asks for all of them at
// once; each pass lets them go and fetches them again.
void BM_QueryRows5000x8(benchmark::State& state) {
    App();
    PointsSheet dlg(Points().line);
    dlg.Create();
    TVbxSpreadSheet& sheet = dlg.GetSpreadSheet();
    sheet.GetHandle()->resize(1200, 5000 * 40);
    sheet.GetHandle()->show();
    QApplication::processEvents();
    for (auto _ : state) {
        sheet.SetProp(kSsAction, kSsActionRefetch);
        sheet.FetchVisibleRows();
        if (sheet.GetPropInt(kSsHeldRows) != 5000) state.SkipWithError("not every row fetched");
    }
    state.counters["rows"] = sheet.GetPropInt(kSsHeldRows);
}
BENCHMARK(BM_QueryRows5000x8)->Unit(benchmark::kMillisecond);

// Page Down from the first row until the last one shows, then Ctrl+Home.
void BM_PageFirstToLast(benchmark::State& state) {
    App();
    PointsSheet dlg(Points().line);
    dlg.Create();
    dlg.Show(SW_SHOW);
    QApplication::processEvents();
    TVbxSpreadSheet& sheet = dlg.GetSpreadSheet();
    QTableView* view = sheet.GetHandle()->findChildren<QTableView*>()[1];
    view->setCurrentIndex(view->model()->index(0, 1));
    int32 most = 0;
    long pages = 0;
    for (auto _ : state) {
        while (view->currentIndex().row() < 4999) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(view, &down);
            sheet.FetchVisibleRows();
            most = std::max(most, sheet.GetPropInt(kSsHeldRows));
            ++pages;
        }
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(view, &home);
        sheet.FetchVisibleRows();
    }
    state.counters["most_held"] = most;
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageFirstToLast)->Unit(benchmark::kMillisecond);

// 500 receivers, each listing 100 roadway segments, set to a selection of 200 segments of which
// the 100 listed are part: per receiver 100 keep their factor and 100 are added.
struct Adjustments {
    ScratchDatabase run{"vek-adjustments-bench"};
    std::vector<FReceiver*> receivers;
    std::vector<std::unique_ptr<FScreenEntity>> entities;
    std::vector<FScreenEntity*> all, half;
    Adjustments() {
        BuildSampleRun(run.base(), GeneratedHighwayStudy(67, 2, 500, false));
        run.base()->BeginTransaction();
        FRoadwayAllSet roadways(run.base());
        for (long r = 0; r < roadways.GetNum(); ++r) {
            FRoadway* roadway = nullptr;
            roadways.Get(roadway, r, PtSTART);
            for (long i = 0; i + 1 < roadway->points_.GetNum() && entities.size() < 200; ++i) {
                FPointOnDemand a, b;
                static_cast<PtRefBase&>(a) = *roadway->points_.At(i);
                static_cast<PtRefBase&>(b) = *roadway->points_.At(i + 1);
                entities.push_back(std::make_unique<FRoadwayScreenEntity>(a, b, roadway, i == 0));
            }
            roadway->Release();
        }
        for (auto& e : entities) all.push_back(e.get());
        half.assign(all.begin(), all.begin() + 100);
        FReceiverAllSet set(run.base());
        for (long i = 0; i < set.GetNum(); ++i) {
            FReceiver* r = nullptr;
            set.Get(r, i, PtSTART);
            receivers.push_back(r);
        }
    }
    void SetAll(const std::vector<FScreenEntity*>& selection) {
        for (FReceiver* r : receivers)
            AddRoadAdjustmentsToSelectedReceivers(nullptr, r->adjustments_, 2.5, selection,
                                                  run.base());
    }
};

void BM_AdjustmentsOf500ReceiversFrom200Segments(benchmark::State& state) {
    static Adjustments* a = new Adjustments;
    if (a->all.size() != 200 || a->receivers.size() != 500) state.SkipWithError("run not built");
    long entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a->SetAll(a->half);
        state.ResumeTiming();
        a->SetAll(a->all);
        state.PauseTiming();
        entries = 0;
        for (FReceiver* r : a->receivers) entries += r->adjustments_.GetNum();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_AdjustmentsOf500ReceiversFrom200Segments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The study written into a new run under the temporary directory and opened as a document.
void OpenStudy(OpenedStudyRun& run, const char* name, const SampleStudy& study) {
    App();
    const std::string path = PrepareBenchDirectory(name);
    if (WriteStudyRun(path, study)) run.Open(path);
}

// Answers Yes to every question, so Copy All goes ahead.
class YesBoxes : public MessageBoxHandler {
public:
    int Show(TWindow*, const std::string&, const std::string&, unsigned) override { return IDYES; }
};

// A run whose only terrain line has 5,000 points.
OpenedStudyRun& Terrain() {
    static OpenedStudyRun run;
    static bool made = false;
    if (made) return run;
    made = true;
    SampleStudy study;
    SampleOutline line;
    line.type = kTypeElevationLine;
    line.name = "Long";
    for (int i = 0; i < 5000; ++i)
        line.points.push_back({static_cast<float32>(10 * i), static_cast<float32>(i % 7),
                               static_cast<float32>(i % 13)});
    study.outlines.push_back(line);
    SetMessageBoxHandler(std::make_unique<HeadlessMessageBoxHandler>());
    OpenStudy(run, "vek_dialogs_bench", study);
    return run;
}

// A run whose only roadway has 1,000 points, each segment with nine vehicle flows (the five
// standard types and the four user-defined ones).
OpenedStudyRun& LongRoadway() {
    static OpenedStudyRun run;
    static bool made = false;
    if (made) return run;
    made = true;
    SampleStudy study;
    for (int16 type = 5; type <= 8; ++type) study.userVehicles.push_back({type, 0, 30, 40, 50});
    SampleRoadway road;
    road.name = "Long";
    road.userVolumes = {10, 20, 30, 40};
    for (int i = 0; i < 1000; ++i)
        road.points.push_back({static_cast<float32>(100 * i), static_cast<float32>(i % 11), 0});
    study.roadways.push_back(road);
    OpenStudy(run, "vek_dialogs_bench_roadway", study);
    return run;
}

QTableView* MainView(FSpreadDialog& d) {
    const auto views = d.GetSpreadSheet().GetHandle()->findChildren<QTableView*>();
    return views.size() == 2 ? views[1] : nullptr;
}

// The dialog created and shown with its first rows painted; answers its sheet's cell view.
QTableView* ShowDialog(FSpreadDialog& dialog) {
    dialog.Create();
    dialog.Show(SW_SHOW);
    QApplication::processEvents();
    return MainView(dialog);
}

// The dialog made on the run, set up (name list, the line's rows) and shown with its first
// rows painted.
void BM_OpenTerrainLineDialog5000(benchmark::State& state) {
    OpenedStudyRun& run = Terrain();
    if (!run.doc) return state.SkipWithError("cannot make the run");
    long rows = 0;
    for (auto _ : state) {
        FElevationLineDialog dialog(*run.doc);
        ShowDialog(dialog);
        rows = dialog.GetLine() ? dialog.GetLine()->points_.GetNum() : 0;
        benchmark::DoNotOptimize(rows);
    }
    if (rows != 5000) state.SkipWithError("the line has not 5000 points");
    state.counters["points"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenTerrainLineDialog5000)->Unit(benchmark::kMillisecond);

// Ctrl+End from the first row: the sheet shows the line's last point.
void BM_CtrlEndToTheLastPoint(benchmark::State& state) {
    OpenedStudyRun& run = Terrain();
    if (!run.doc) return state.SkipWithError("cannot make the run");
    FElevationLineDialog dialog(*run.doc);
    QTableView* view = ShowDialog(dialog);
    if (!view) return state.SkipWithError("no sheet");
    TVbxSpreadSheet& sheet = dialog.GetSpreadSheet();
    bool last = true;
    for (auto _ : state) {
        state.PauseTiming();
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(view, &home);
        sheet.FetchVisibleRows();
        state.ResumeTiming();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(view, &end);
        sheet.FetchVisibleRows();
        view->viewport()->repaint();
        last = last && view->currentIndex().row() == 4999;
    }
    if (!last) state.SkipWithError("the last row was not reached");
    state.counters["held_rows"] = sheet.GetPropInt(kSsHeldRows);
}
BENCHMARK(BM_CtrlEndToTheLastPoint)->Unit(benchmark::kMillisecond);

// One cell of one row typed and Apply: the dialog's transaction begun, that row's point
// stored, committed.
void BM_ApplyOneEditedRow(benchmark::State& state) {
    OpenedStudyRun& run = Terrain();
    if (!run.doc) return state.SkipWithError("cannot make the run");
    FElevationLineDialog dialog(*run.doc);
    QTableView* view = ShowDialog(dialog);
    if (!view) return state.SkipWithError("no sheet");
    int value = 0;
    bool applied = true;
    for (auto _ : state) {
        view->model()->setData(view->model()->index(2, 3), QString::number(++value % 50),
                               Qt::EditRole);
        applied = applied && dialog.IsModified() && dialog.VnCommit(false) && !dialog.IsModified();
    }
    if (!applied) state.SkipWithError("an edit was not applied");
}
BENCHMARK(BM_ApplyOneEditedRow)->Unit(benchmark::kMillisecond);

// The roadway dialog on the 1,000-point roadway, shown.
struct RoadwayDialogOnLongRoadway {
    std::unique_ptr<FRoadwayDialog> dialog;
    explicit RoadwayDialogOnLongRoadway(OpenedStudyRun& run) {
        SetMessageBoxHandler(std::make_unique<YesBoxes>());
        dialog = std::make_unique<FRoadwayDialog>(*run.doc);
        ShowDialog(*dialog);
    }
};

// From the General tab to the Traffic tab: the traffic sheet laid over the points sheet and
// filled with the first segment's nine flows.
void BM_RoadwayTrafficTabChange(benchmark::State& state) {
    OpenedStudyRun& run = LongRoadway();
    if (!run.doc) return state.SkipWithError("cannot make the run");
    RoadwayDialogOnLongRoadway d(run);
    bool shown = true;
    for (auto _ : state) {
        state.PauseTiming();
        d.dialog->SelectTab(0, false);
        QApplication::processEvents();
        state.ResumeTiming();
        d.dialog->SelectTab(1, false);
        QApplication::processEvents();
        shown = shown && d.dialog->GetTrafficPage() != nullptr;
    }
    if (!shown) state.SkipWithError("no traffic page");
    state.counters["points"] = static_cast<double>(d.dialog->GetRoadway()->points_.GetNum());
}
BENCHMARK(BM_RoadwayTrafficTabChange)->Unit(benchmark::kMillisecond);

// Copy All on the Traffic tab: the first segment's nine flows copied into a private traffic
// choice of each of the other 998 segments.
void BM_CopyAllTrafficTo1000Points(benchmark::State& state) {
    OpenedStudyRun& run = LongRoadway();
    if (!run.doc) return state.SkipWithError("cannot make the run");
    RoadwayDialogOnLongRoadway d(run);
    d.dialog->SelectTab(1, false);
    QApplication::processEvents();
    FRoadwayTrafficChildTabDialog* page = d.dialog->GetTrafficPage();
    if (!page) return state.SkipWithError("no traffic page");
    for (auto _ : state) {
        page->CmCopyTraffic();
        QApplication::processEvents();
    }
    // Every segment but the first now holds a private copy.
    FRoadway* roadway = d.dialog->GetRoadway();
    long copies = 0;
    for (long i = 0; i < roadway->points_.GetNum(); ++i) {
        FRoadPoint* p = nullptr;
        FTrafficChoice* t = nullptr;
        if (roadway->points_.Get(p, i, PtSTART) != PtOK) continue;
        if (p->traffic_.Get(t) == PtOK) {
            copies += t->segmentOwned_ == 1 && t->flows_.GetNum() == 9;
            t->Release();
        }
        p->Release();
    }
    if (copies < roadway->points_.GetNum() - 2) state.SkipWithError("the flows were not copied");
    state.counters["copies"] = static_cast<double>(copies);
}
BENCHMARK(BM_CopyAllTrafficTo1000Points)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
