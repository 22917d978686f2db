// Benchmarks of the spreadsheet dialog over 5,000 stored points: every row
// filled through QueryRows, and paging from the first row to the last with
// the sheet holding only a window of rows; the receivers' adjustment lists
// set from a plan-view selection.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <cstdio>
#include <cstdlib>

#include "dialogs/recvrdlg.h"
#include "dialogs/sprddlg.h"
#include "examples/samplerun.h"
#include "nobject/fobject.h"
#include "scratchrun.h"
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

}  // namespace
}  // namespace vek

BENCHMARK_MAIN();
