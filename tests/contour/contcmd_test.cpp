// The contour commands of the plan view in the program offscreen: the refusals before anything
// is computed, a calculation over the selected zone with a fake plotter that hands over a
// prepared drawing (cut to the zone, shown, receivers hidden), Cancel during the grid and
// during the plotter run, the contour-file manager's sets and grids, and the whole command on
// the sample run with our own plotter.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/newprapp.h"
#include "calcsnd/zonepoly.h"
#include "contour/contcmd.h"
#include "contour/contdxf.h"
#include "contour/contfile.h"
#include "contour/gridfile.h"
#include "contour/nmplot.h"
#include "import/dxfimp.h"
#include "nobject/barrdesn.h"
#include "nobject/prefer.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "platform/owl/filedlg.h"
#include "support/contourzone.h"
#include "support/fulldisk.h"
#include "support/storedrows.h"
#include "views/bdopndlg.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A drawing as the plotter writes it: one line at 60 that leaves the zone across its top
// (y 500) with a last segment wholly outside, one line wholly outside, and a label inside.
std::string PlotterDrawing() {
    std::string d;
    auto g = [&d](const char* code, const std::string& value) {
        d += std::string(code) + "\r\n" + value + "\r\n";
    };
    g("  0", "SECTION");
    g("  2", "ENTITIES");
    auto line = [&](std::initializer_list<std::pair<int, int>> points) {
        g("  0", "POLYLINE");
        g("  8", "Contour_60");
        g(" 66", "1");
        for (auto [x, y] : points) {
            g("  0", "VERTEX");
            g("  8", "Contour_60");
            g(" 10", std::to_string(x));
            g(" 20", std::to_string(y));
            g(" 30", "60");
        }
        g("  0", "SEQEND");
    };
    line({{1000, 100}, {1000, 300}, {1000, 800}, {1000, 900}});
    line({{3000, 0}, {3000, 100}});
    g("  0", "TEXT");
    g("  8", "Contour_60");
    g(" 10", "1000");
    g(" 20", "200");
    g(" 40", "10");
    g("  1", "60");
    g(" 72", "0");
    g(" 11", "1000");
    g(" 21", "200");
    g("  0", "ENDSEC");
    g("  0", "EOF");
    return d;
}

// Entities on the contour layer by type.
struct LayerCount {
    int polylines = 0, vertices = 0, texts = 0, points = 0;
};

class ContourCommands : public TimedViews {
protected:
    void SetUp() override {
        TimedViews::SetUp();
        previousLaunch_ = SetContourLaunch(
            [this](TWindow*, int16 kind, FContourZone& zone, FZORDocument& document,
                   PtHolder<FBarrierDesign>& first, PtHolder<FBarrierDesign>& second) {
                ++launches_;
                launchedKind_ = kind;
                launchedZone_ = zone.name_.c_str();
                if (onLaunch_) onLaunch_();
                if (!launchOk_) return false;
                auto load = [&](PtHolder<FBarrierDesign>& into) {
                    PtObject* o = nullptr;
                    ASSERT_EQ(document.GetDatabase()->Load(designId_, o), PtOK);
                    into.reset(static_cast<FBarrierDesign*>(o));
                };
                load(first);
                if (kind == 2) load(second);
                return true;
            });
        previousChooser_ = FContourFileManager::SetFileChooser(
            [this](TWindow*, TOpenSaveData& data, const char* title, bool save) {
                titles_.push_back(title);
                filters_.push_back(data.Filter);
                directories_.push_back(data.InitialDir);
                (void)save;
                if (files_.empty()) return false;
                data.FileName = files_.front();
                files_.erase(files_.begin());
                return !data.FileName.empty();
            });
    }
    void TearDown() override {
        FContourFileManager::SetFileChooser(std::move(previousChooser_));
        SetContourLaunch(std::move(previousLaunch_));
        TimedViews::TearDown();
    }

    // The study with a barrier design "Design A" (unless it is to have none), opened in a plan
    // view.
    void OpenStudy(const SampleStudy& study, int16 tolerance = 1, bool withDesign = true) {
        runDir_ = WriteRun("contours", study, [&](PtBase* db) {
            if (withDesign) {
                PtHolder<FBarrierDesign> design(new FBarrierDesign);
                design->name_ = "Design A";
                ASSERT_EQ(design->Assign(db), PtOK);
                ASSERT_EQ(design->Store(), PtOK);
                designId_ = design->GetId();
            }
            ASSERT_TRUE(GiveZonesTolerance(db, tolerance));
        });
        ASSERT_FALSE(HasFatalFailure());
        OpenRun(runDir_);
        view_ = FindView<FPlanView>();
        ASSERT_NE(view_, nullptr);
        Picture(view_);
        manager_ = ContourFileManagerOf(*view_);
        ASSERT_NE(manager_, nullptr);
        boxes_->Clear();
    }
    void SelectZone() { view_->CmSelectKind(kEntityContourZone); }
    // The frame's menu item of the command, its menu opened as the user opens it.
    QAction* MenuItem(uint32 command) {
        QAction* found = nullptr;
        std::function<void(QMenu*)> search = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu()) search(a->menu());
                if (a->data().toUInt() != command) continue;
                found = a;
                emit menu->aboutToShow();
            }
        };
        for (QMenu* menu : app_->frame->GetMenus()) search(menu);
        return found;
    }

    // A shell script as the plotter: it keeps its configuration, its grid and its pid, then
    // runs body.
    void UseFakePlotter(const std::string& body) {
        fs::create_directories(bin_.path());
        const fs::path script = bin_.path() / "nmplot";
        const std::string pid = (bin_.path() / "pid").string();
        const std::string seen = (bin_.path() / "seen.cfg").string();
        std::ofstream(script) << "#!/bin/sh\necho $$ > \"" << pid << ".part\"\nmv \"" << pid
                              << ".part\" \"" << pid << "\"\ncp \"$4\" \"" << seen
                              << ".part\"\nmv \"" << seen << ".part\" \"" << seen << "\"\n"
                              << body << "\n";
        ::chmod(script.c_str(), 0755);
        WritePrivateProfileString("NMPLOT", "NMPlotExecutable", script.string(), kVekIniFile);
    }
    // The fake plotter that hands over the prepared drawing.
    void UsePreparedDrawing() {
        const fs::path prepared = bin_.path() / "prepared.dxf";
        fs::create_directories(bin_.path());
        std::ofstream(prepared, std::ios::binary) << PlotterDrawing();
        UseFakePlotter("cp \"" + prepared.string() + "\" \"" + runDir_ + "/nmplot.dxf\"");
    }

    KX_DATA_AREA* Area() { return dynamic_cast<FKXData*>(Doc()->GetDrawingData())->GetDataArea(); }
    LayerCount CountLayer() {
        LayerCount c;
        for (const LL_LIST_ITEM* i = Area()->entities->head; i; i = i->next) {
            const auto* e = static_cast<const KX_ENTITY*>(i->data);
            if (std::string(e->layer) != kContourLayer) continue;
            if (e->type == KX_POLYLINE) {
                ++c.polylines;
                const auto* p = static_cast<const KX_POLYLINE_ENT*>(e->data);
                c.vertices += p->vertices->count;
            }
            if (e->type == KX_TEXT) ++c.texts;
            if (e->type == KX_POINT) ++c.points;
        }
        return c;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> out;
        for (const auto& b : boxes_->Boxes()) out.push_back(b.text);
        return out;
    }
    // Presses Cancel of the contour progress dialog once its first line reads the text.
    void CancelWhenLineReads(uint32 textId, std::function<bool()> ready = {}) {
        auto* timer = new QTimer(QApplication::instance());
        const std::string text = ApplicationText(textId);
        QObject::connect(timer, &QTimer::timeout, [timer, text, ready] {
            if (ready && !ready()) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* gauge = dynamic_cast<FTimerGaugeDialog*>(TWindow::FromHandle(w));
                if (!gauge || gauge->GetLine1() != text) continue;
                gauge->CmCancel();
                timer->stop();
                timer->deleteLater();
                return;
            }
        });
        timer->start(5);
    }

    // Contours of the sample run's zone as the user draws them: the zone picked on its lower
    // edge, Calculate Sound Level Contour chosen from the menu, the design picked in the
    // program's own launch dialog; the contours are drawn and nothing was said.
    void DrawSampleContoursFromTheMenu() {
        {
            PtHolder<FPreferences> p(Doc()->GetPreferences());
            p->soundLevelContours_ = {50, 80, 5};
            ASSERT_EQ(p->Store(), PtOK);
        }
        view_->GetDisplayState().SetContourZonesShown(1);
        // The zone's lower edge, away from every other object.
        Click(view_, At(view_, 1800, -250));
        ASSERT_FALSE(view_->GetSelection().empty());
        ASSERT_EQ(view_->GetSelection().back()->GetEntityType(), kEntityContourZone);

        // The program's own launch dialog, answered by a double click on the design.
        SetContourLaunch({});
        bool launched = false;
        auto* ticks = new QTimer(QApplication::instance());
        QObject::connect(ticks, &QTimer::timeout, [this, &launched] {
            clock_->Advance(2000);
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog =
                modal ? dynamic_cast<FContourLaunchDialog*>(TWindow::FromHandle(modal)) : nullptr;
            if (!dialog || launched) return;
            launched = true;
            EXPECT_EQ(dialog->GetKind(), 0);
            auto* list = qobject_cast<QListWidget*>(dialog->GetDlgItem(231));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 1);
            Save(modal->grab().toImage(), "contour-launch.png");
            const QRect r = list->visualItemRect(list->item(0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        });
        ticks->start(20);
        // Calculate Sound Level Contour from the menu as the user opens it: enabled, then chosen.
        QAction* calculate = MenuItem(kCmSoundLevelContour);
        ASSERT_NE(calculate, nullptr);
        EXPECT_TRUE(calculate->isEnabled());
        calculate->trigger();
        ticks->stop();
        delete ticks;
        EXPECT_TRUE(launched);
        EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
        const LayerCount c = CountLayer();
        EXPECT_GT(c.polylines, 0);
        EXPECT_EQ(view_->GetDisplayState().ContoursShown(), 1);
        EXPECT_EQ(view_->GetDisplayState().ReceiversShown(), 0);
    }

    TempDir bin_;
    std::string runDir_;
    PtObjectId designId_ = 0;
    FPlanView* view_ = nullptr;
    FContourFileManager* manager_ = nullptr;
    int launches_ = 0;
    int16 launchedKind_ = -1;
    std::string launchedZone_;
    bool launchOk_ = true;
    std::function<void()> onLaunch_;
    std::vector<std::string> files_, titles_, filters_, directories_;
    FContourLaunch previousLaunch_;
    FContourFileManager::FileChooser previousChooser_;
};

TEST_F(ContourCommands, RefusalsComeBeforeAnythingIsComputed) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    // Nothing selected.
    CalculateContours(view_, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please select a contour zone"});
    EXPECT_EQ(launches_, 0);

    // A second calculation started while the first one waits in its dialog does nothing.
    SelectZone();
    boxes_->Clear();
    launchOk_ = false;
    onLaunch_ = [this] { CalculateContours(view_, 1); };
    CalculateContours(view_, 0);
    EXPECT_EQ(launches_, 1);
    EXPECT_EQ(launchedZone_, "Study Area");
    EXPECT_TRUE(boxes_->Boxes().empty());
    onLaunch_ = {};

    // A plotter named that is not there: told once the designs are chosen, before any grid or
    // purge.
    WritePrivateProfileString("NMPLOT", "NMPlotExecutable", runDir_ + "/no plotter", kVekIniFile);
    launchOk_ = true;
    CalculateContours(view_, 0);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"The contour plotter " + runDir_ +
                                       "/no plotter that NMPlotExecutable names in " +
                                       (windows_.path() / "vek.ini").string() + " was not found."});
    EXPECT_FALSE(fs::exists(runDir_ + "/temp.grd"));
    EXPECT_TRUE(manager_->IsGridPathEmpty());
    EXPECT_EQ(CountLayer().points, 0);
}

TEST_F(ContourCommands, ZeroToleranceIsRefusedBeforeTheDialog) {
    OpenStudy(QuietZoneStudy(), 0);
    UsePreparedDrawing();
    SelectZone();
    CalculateContours(view_, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Precision must be greater than 0"});
    EXPECT_EQ(launches_, 0);
}

TEST_F(ContourCommands, CalculationDrawsThePlottersLinesCutToTheZone) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    view_->GetDisplayState().SetReceiversShown(1);
    CalculateContours(view_, 0);
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
    EXPECT_EQ(launchedKind_, 0);
    const LayerCount c = CountLayer();
    EXPECT_EQ(c.polylines, 1);  // the line outside the zone went
    EXPECT_EQ(c.vertices, 3);   // and so did the other's last segment
    EXPECT_EQ(c.texts, 1);
    EXPECT_GT(c.points, 0);  // the grid's values
    EXPECT_TRUE(manager_->IsGridUnsaved());
    EXPECT_EQ(manager_->GetGridPath(), runDir_ + "/temp.grd");
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
    EXPECT_EQ(manager_->GetKind(), 0);
    EXPECT_EQ(view_->GetDisplayState().ContoursShown(), 1);
    EXPECT_EQ(view_->GetDisplayState().ReceiversShown(), 0);
    EXPECT_EQ(view_->GetDisplayState().ReceiverTextShown(), 0);
    // The absolute levels went to the plotter: 0 to 150 by 5.
    const std::string cfg = Read(bin_.path() / "seen.cfg");
    EXPECT_NE(cfg.find(" 1.500000e+02\n"), std::string::npos);
    EXPECT_EQ(cfg.find(" -3.000000e+01\n"), std::string::npos);
    EXPECT_FALSE(IsLongOperationRunning());

    // The recalculation's menu text names the grid.
    TCommandEnabler ce(kCmRecalcContours);
    ASSERT_TRUE(view_->EvCommandEnable(ce));
    EXPECT_TRUE(ce.GetEnabled());
    EXPECT_EQ(ce.GetText(), "Recalculate Contours from temp.grd...");

    // A second calculation asks about the unsaved grid and set; No keeps both.
    boxes_->QueueAnswer(IDNO);
    CalculateContours(view_, 0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "This will overwrite the unsaved grid file. Continue?");
    EXPECT_TRUE(manager_->IsGridUnsaved());
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
}

TEST_F(ContourCommands, CancelDuringTheGridLeavesNoGrid) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    CancelWhenLineReads(26062);
    CalculateContours(view_, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Could not generate contour data"});
    EXPECT_TRUE(manager_->IsGridPathEmpty());
    EXPECT_FALSE(manager_->IsContourSetUnsaved());
    EXPECT_EQ(CountLayer().points, 0);
    EXPECT_FALSE(fs::exists(bin_.path() / "pid"));  // the plotter never started
}

// A disk that fills while Calculate Sound Level Contour writes its grid, cut at each size in turn:
// the user is told once, with the system's cause, no cut grid is left for the plotter (which
// never starts), and the run's file holds what it held before; with room again, the same
// command draws its lines.
TEST_F(ContourCommands, AFullDiskDuringTheGridIsToldOnceAndLeavesTheRunAsItWas) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    const auto before = test::StoredRows(runDir_);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{400}, rlim_t{700}}) {
        SCOPED_TRACE(limit);
        boxes_->Clear();
        {
            test::ScopedFileSizeLimit disk(limit);
            CalculateContours(view_, 1);
        }
        ASSERT_EQ(boxes_->Boxes().size(), 1u) << boxes_->Boxes().back().text;
        EXPECT_NE(boxes_->Boxes()[0].text.find(test::ScopedFileSizeLimit::Cause()),
                  std::string::npos)
            << boxes_->Boxes()[0].text;
        EXPECT_TRUE(manager_->IsGridPathEmpty());
        EXPECT_FALSE(manager_->IsContourSetUnsaved());
        EXPECT_EQ(CountLayer().polylines, 0);
        EXPECT_FALSE(fs::exists(bin_.path() / "pid"));
        EXPECT_FALSE(IsLongOperationRunning());
        EXPECT_EQ(test::StoredRows(runDir_), before);
    }
    boxes_->Clear();
    CalculateContours(view_, 1);
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
    EXPECT_GT(CountLayer().polylines, 0);
    // Every limit above cut the grid short.
    EXPECT_GT(fs::file_size(manager_->GetGridPath()), 700u);
}

TEST_F(ContourCommands, CancelWhileThePlotterRunsEndsItAndKeepsTheGrid) {
    OpenStudy(QuietZoneStudy());
    UseFakePlotter("exec sleep 30");
    SelectZone();
    // Once the plotter has kept its pid and configuration.
    CancelWhenLineReads(25073, [this] { return fs::exists(bin_.path() / "seen.cfg"); });
    const auto start = std::chrono::steady_clock::now();
    CalculateContours(view_, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_TRUE(manager_->IsGridUnsaved());
    EXPECT_FALSE(manager_->IsContourSetUnsaved());
    EXPECT_EQ(CountLayer().polylines, 0);
    const int pid = std::stoi(Read(bin_.path() / "pid"));
    EXPECT_NE(::kill(pid, 0), 0);  // ended and reaped
    // Level differences take the relative levels, -30 to 30.
    EXPECT_NE(Read(bin_.path() / "seen.cfg").find(" -3.000000e+01\n"), std::string::npos);
}

TEST_F(ContourCommands, PlotterEndingWithoutOutputIsToldAndTheGridStays) {
    OpenStudy(QuietZoneStudy());
    UseFakePlotter("exit 3");
    SelectZone();
    CalculateContours(view_, 1);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("exit code 3"), std::string::npos)
        << boxes_->Boxes()[0].text;
    // A recalculation can be tried later from the grid.
    EXPECT_TRUE(manager_->IsGridUnsaved());
    EXPECT_TRUE(fs::exists(manager_->GetGridPath()));
    EXPECT_FALSE(manager_->IsContourSetUnsaved());
    EXPECT_EQ(CountLayer().polylines, 0);
    EXPECT_FALSE(IsLongOperationRunning());
}

TEST_F(ContourCommands, SetsAreSavedUnderTheirKindsExtensionAndLoadBack) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    // Nothing calculated yet.
    manager_->SaveContourSet();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No contour to save"});
    SelectZone();
    CalculateContours(view_, 0);
    const LayerCount drawn = CountLayer();
    boxes_->Clear();

    // A sound-level set under ".nrc" is refused and the dialog comes back.
    const std::string set = runDir_ + "/first.slc";
    files_ = {runDir_ + "/first.nrc", set};
    manager_->SaveContourSet();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot change extension"});
    ASSERT_EQ(titles_.size(), 2u);
    EXPECT_EQ(titles_[0], "Save Contour Set");
    EXPECT_EQ(filters_[0], "Sound Level (*.slc)|*.slc|");
    EXPECT_EQ(directories_[0], runDir_);
    EXPECT_TRUE(fs::exists(set));
    EXPECT_FALSE(manager_->IsContourSetUnsaved());

    // Loaded back: the same entities; kind and zone stay.
    const FZonePolygon* zone = manager_->GetZonePolygon();
    PurgeEntitiesOnLayer(Area(), kContourLayer);
    files_ = {set};
    titles_.clear();
    filters_.clear();
    manager_->LoadContourSet();
    EXPECT_EQ(titles_, std::vector<std::string>{"Load Contour"});
    EXPECT_NE(filters_[0].find("Noise Reduction (*.nrc)|*.nrc|"), std::string::npos);
    const LayerCount loaded = CountLayer();
    EXPECT_EQ(loaded.polylines, drawn.polylines);
    EXPECT_EQ(loaded.vertices, drawn.vertices);
    EXPECT_EQ(loaded.texts, drawn.texts);
    EXPECT_EQ(loaded.points, drawn.points);
    EXPECT_EQ(manager_->GetKind(), 0);
    EXPECT_EQ(manager_->GetZonePolygon(), zone);

    // A set that cannot be written is told and stays unsaved.
    manager_->SetContourSet(1);
    boxes_->Clear();
    files_ = {runDir_ + "/no such directory/set.nrc"};
    manager_->SaveContourSet();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("could not be written"), std::string::npos);
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
    // Written whole but not put in place, as when a directory of that name is there: told,
    // unsaved, and no part-written file left behind.
    for (bool withContents : {false, true}) {
        const fs::path taken = runDir_ + (withContents ? "/full.nrc" : "/empty.nrc");
        fs::create_directories(taken);
        if (withContents) std::ofstream(taken / "inside") << "x";
        boxes_->Clear();
        files_ = {taken.string()};
        manager_->SaveContourSet();
        ASSERT_EQ(boxes_->Boxes().size(), 1u) << taken;
        EXPECT_NE(boxes_->Boxes()[0].text.find("could not be written"), std::string::npos);
        EXPECT_TRUE(manager_->IsContourSetUnsaved());
        EXPECT_TRUE(fs::is_directory(taken));
        for (const auto& entry : fs::directory_iterator(runDir_))
            EXPECT_EQ(entry.path().filename().string().find(taken.filename().string() + "."),
                      std::string::npos)
                << entry.path();
    }

    // Deleting a set that is not there is told.
    boxes_->Clear();
    files_ = {runDir_ + "/gone.slc"};
    manager_->DeleteContourSet();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("Could not delete the file"), std::string::npos);
}

// A set whose coordinates a float cannot hold (1e400 reads as infinity, 1e39 is past a float)
// loads without those entities, and the box counts them.
TEST_F(ContourCommands, EntitiesWithCoordinatesNoFloatHoldsAreSkippedAndCounted) {
    OpenStudy(QuietZoneStudy());
    std::string d;
    auto g = [&d](const char* code, const std::string& value) {
        d += std::string(code) + "\r\n" + value + "\r\n";
    };
    g("  0", "SECTION");
    g("  2", "ENTITIES");
    auto line = [&](std::initializer_list<std::pair<const char*, const char*>> points) {
        g("  0", "POLYLINE");
        g("  8", "Contr DXF");
        g(" 66", "1");
        for (auto [x, y] : points) {
            g("  0", "VERTEX");
            g("  8", "Contr DXF");
            g(" 10", x);
            g(" 20", y);
            g(" 30", "60");
        }
        g("  0", "SEQEND");
    };
    auto point = [&](const char* x, const char* y, const char* z) {
        g("  0", "POINT");
        g("  8", "Contr DXF");
        g(" 10", x);
        g(" 20", y);
        g(" 30", z);
    };
    line({{"100", "100"}, {"200", "200"}});
    line({{"100", "100"}, {"1e400", "200"}});
    line({{"100", "1e39"}, {"200", "200"}});
    point("300", "300", "57.25");
    point("300", "300", "1e400");
    point("-1e400", "300", "50");
    g("  0", "TEXT");
    g("  8", "Contr DXF");
    g(" 10", "100");
    g(" 20", "-1e39");
    g(" 40", "10");
    g("  1", "60");
    g(" 72", "0");
    g(" 11", "100");
    g(" 21", "200");
    g("  0", "ENDSEC");
    g("  0", "EOF");
    const std::string set = runDir_ + "/odd.slc";
    std::ofstream(set, std::ios::binary) << d;
    files_ = {set};
    manager_->LoadContourSet();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{ContourText(kContourEntitiesSkipped, 5L, set.c_str())});
    const LayerCount loaded = CountLayer();
    EXPECT_EQ(loaded.polylines, 1);
    EXPECT_EQ(loaded.points, 1);
    EXPECT_EQ(loaded.texts, 0);
}

// A set cut short is told with the lines read; they are kept only when the user says so. A
// set cut before any entity is told and nothing is drawn.
TEST_F(ContourCommands, ATruncatedContourSetIsKeptOnlyWhenTheUserAgrees) {
    OpenStudy(QuietZoneStudy());
    const std::string whole = PlotterDrawing();
    const std::string set = runDir_ + "/cut.slc";
    // Cut inside the second line: the first one is whole.
    const std::size_t second = whole.find("POLYLINE", whole.find("POLYLINE") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string cut = whole.substr(0, second + 40);
    const struct {
        std::string bytes;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        int polylines;
    } cases[] = {
        {whole, {}, {}, 2},
        {cut, {IDNO}, {ContourText(kContourSetEndsEarly, set.c_str(), 1L)}, 0},
        {cut, {IDYES}, {ContourText(kContourSetEndsEarly, set.c_str(), 1L)}, 1},
        {whole.substr(0, whole.find("ENTITIES")),
         {},
         {ContourText(kContourSetEndsEarlyEmpty, set.c_str())},
         0},
        {"", {}, {ContourText(kContourSetEndsEarlyEmpty, set.c_str())}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        std::ofstream(set, std::ios::binary | std::ios::trunc) << c.bytes;
        boxes_->Clear();
        for (int answer : c.answers) boxes_->QueueAnswer(answer);
        files_ = {set};
        manager_->LoadContourSet();
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(CountLayer().polylines, c.polylines);
    }
}

// A zone outline with points a float cannot hold is no outline: attached without it, and told.
TEST_F(ContourCommands, GridZoneWithPointsThatAreNotFiniteIsTold) {
    OpenStudy(QuietZoneStudy());
    const std::string grid = runDir_ + "/odd.grd";
    {
        gridofstream o(grid);
        o.SetValueMode(1, 1, 1.0);
        o.WriteTitle();
        o.WriteText("VEK=SoundLevel");
        o.WriteText("ZONE=3(nan,nan)(inf,-inf)(1,0)");
        o.WriteEnd();
    }
    files_ = {grid};
    manager_->AttachGrid();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{ContourText(kGridZoneNotFinite, grid.c_str(), 2L)});
    EXPECT_EQ(manager_->GetKind(), 0);
    ASSERT_NE(manager_->GetZonePolygon(), nullptr);
    EXPECT_EQ(manager_->GetZonePolygon()->GetCount(), 0);
    EXPECT_EQ(manager_->GetGridPath(), grid);
}

// More levels over the grid's cells than a plotter run draws: refused with the bound named
// before the plotter starts.
TEST_F(ContourCommands, TooManyLevelsOverALargeGridAreRefusedBeforeThePlotterStarts) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    const std::string grid = runDir_ + "/wide.grd";
    {
        gridofstream o(grid);
        o.SetValueMode(1, 1, 1.0);
        o.WriteTitle();
        o.WriteText("VEK=SoundLevel");
        o.WriteText(ZoneText({0, 1000, 1000, 0}, {0, 0, 1000, 1000}));
        o.WriteDecimalMode();
        o.WriteCounts(1001, 1001);
        o.WriteGridHeader(1001, 1001);
        for (int k = 0; k < 1001 * 1001; ++k) o.WriteValue(55.0);
        o.WriteEnd();
    }
    files_ = {grid};
    manager_->AttachGrid();
    {
        PtHolder<FPreferences> p(Doc()->GetPreferences());
        p->soundLevelContours_ = {0, 100, 0.5f};  // 201 levels over a million cells
        ASSERT_EQ(p->Store(), PtOK);
    }
    boxes_->Clear();
    RecalculateContours(view_);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ContourText(kContourLevelCellsTooMany, 201L,
                                                               1'000'000LL, 100'000'000LL)});
    EXPECT_FALSE(fs::exists(bin_.path() / "pid"));
    EXPECT_FALSE(manager_->IsContourSetUnsaved());
    EXPECT_FALSE(IsLongOperationRunning());
}

TEST_F(ContourCommands, GridsAreSavedAttachedRecalculatedAndDeleted) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    CalculateContours(view_, 2);
    ASSERT_TRUE(manager_->IsGridUnsaved());
    files_ = {runDir_ + "/diff.txt", runDir_ + "/diff.grd"};
    manager_->SaveGridFile();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot change extension"});
    EXPECT_TRUE(fs::exists(runDir_ + "/diff.grd"));
    EXPECT_FALSE(fs::exists(runDir_ + "/temp.grd"));
    EXPECT_FALSE(manager_->IsGridUnsaved());
    EXPECT_EQ(manager_->GetGridName(), "diff.grd");

    // Attached afresh to another view's state: the level-difference kind comes from the file,
    // so a recalculation writes the relative levels.
    manager_->ResetGrid();
    manager_->SetContourSet(0);
    manager_->ClearContourSetUnsaved();
    manager_->ClearZonePolygon();
    files_ = {runDir_ + "/diff.grd"};
    manager_->AttachGrid();
    EXPECT_EQ(manager_->GetKind(), 2);
    EXPECT_FALSE(manager_->IsGridUnsaved());
    ASSERT_NE(manager_->GetZonePolygon(), nullptr);
    EXPECT_EQ(manager_->GetZonePolygon()->GetCount(), 4);
    boxes_->Clear();
    fs::remove(bin_.path() / "seen.cfg");
    RecalculateContours(view_);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_NE(Read(bin_.path() / "seen.cfg").find(" -3.000000e+01\n"), std::string::npos);
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
    EXPECT_EQ(manager_->GetKind(), 2);
    EXPECT_EQ(CountLayer().polylines, 1);

    // A grid whose zone text is unusable leaves an empty zone: the recalculation keeps no line
    // and no label.
    {
        std::string grid = Read(runDir_ + "/diff.grd");
        const std::size_t zone = grid.find("ZONE=");
        ASSERT_NE(zone, std::string::npos);
        grid[zone] = 'X';
        std::ofstream(runDir_ + "/nozone.grd", std::ios::binary) << grid;
    }
    files_ = {runDir_ + "/nozone.grd"};
    manager_->AttachGrid();
    ASSERT_NE(manager_->GetZonePolygon(), nullptr);
    EXPECT_EQ(manager_->GetZonePolygon()->GetCount(), 0);
    boxes_->Clear();
    boxes_->QueueAnswer(IDYES);  // the unsaved set may go
    RecalculateContours(view_);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ApplicationText(26068)});
    EXPECT_EQ(CountLayer().polylines, 0);
    EXPECT_EQ(CountLayer().texts, 0);
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
    boxes_->Clear();
    files_ = {runDir_ + "/diff.grd"};
    manager_->AttachGrid();

    // Deleting the attached grid detaches it; a second delete of it is told.
    files_ = {runDir_ + "/diff.grd"};
    manager_->DeleteGridFile();
    EXPECT_FALSE(fs::exists(runDir_ + "/diff.grd"));
    EXPECT_TRUE(manager_->IsGridPathEmpty());
    files_ = {runDir_ + "/diff.grd"};
    manager_->DeleteGridFile();
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("Could not delete the file"), std::string::npos);
    boxes_->Clear();
    RecalculateContours(view_);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No grid file attached"});
    TCommandEnabler ce(kCmRecalcContours);
    ASSERT_TRUE(view_->EvCommandEnable(ce));
    EXPECT_FALSE(ce.GetEnabled());
    EXPECT_EQ(ce.GetText(), "Recalculate Contours...");
}

// Closing the plan view with an unsaved contour set asks first. Cancel keeps the view; Yes saves
// the set through Save Contour Set, and a save dialog cancelled keeps the view too; with a name
// the set is written and the view closes. A view that closes too early ends the test there, with
// the failure, rather than in a crash on the view that went.
TEST_F(ContourCommands, ClosingTheViewAsksToSaveAnUnsavedSet) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    CalculateContours(view_, 0);
    ASSERT_TRUE(manager_->IsContourSetUnsaved());
    const QPointer<QWidget> frame = view_->GetParent()->GetHandle();
    const auto close = [&](int answer) {
        boxes_->Clear();
        boxes_->QueueAnswer(answer);
        frame->close();
        QApplication::processEvents();
    };
    // Still open: the run and its plan view are there, the view's frame not deleted.
    const auto viewStays = [&] { return frame && Doc() && FindView<FPlanView>() == view_; };
    const std::string question = "An unsaved contour is present.\nDo You Wish To Save It?";
    close(IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{question});
    ASSERT_TRUE(viewStays()) << "Cancel closed the view";
    close(IDYES);
    EXPECT_EQ(titles_, std::vector<std::string>{"Save Contour Set"});
    ASSERT_TRUE(viewStays()) << "a cancelled save closed the view";
    EXPECT_TRUE(manager_->IsContourSetUnsaved());
    const std::string set = runDir_ + "/closing.slc";
    files_ = {set};
    close(IDYES);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().front(), question);
    EXPECT_TRUE(fs::exists(set));
    EXPECT_EQ(Doc(), nullptr);  // the run's only view: the run went with it
}

// Closing the run asks the same; No lets the set go and the run closes without a file.
TEST_F(ContourCommands, ClosingTheRunWithNoDiscardsTheSet) {
    OpenStudy(QuietZoneStudy());
    UsePreparedDrawing();
    SelectZone();
    CalculateContours(view_, 0);
    ASSERT_TRUE(manager_->IsContourSetUnsaved());
    boxes_->Clear();
    boxes_->QueueAnswer(IDNO);
    ASSERT_TRUE(app_->RouteCommand(kCmFileClose));
    QApplication::processEvents();
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().front(), "An unsaved contour is present.\nDo You Wish To Save It?");
    EXPECT_TRUE(titles_.empty());
    EXPECT_EQ(Doc(), nullptr);
}

// A run without a barrier design: the program's launch dialog, opened from the menu, says in
// its list's place how a design is made; OK with no name still refuses with 25013, and Cancel
// computes nothing.
TEST_F(ContourCommands, ALaunchWithoutADesignSaysHowToMakeOne) {
    OpenStudy(QuietZoneStudy(), 1, /*withDesign*/ false);
    UsePreparedDrawing();
    SelectZone();
    SetContourLaunch({});
    std::string note;
    bool listShown = true, seen = false;
    auto* ticks = new QTimer(QApplication::instance());
    QObject::connect(ticks, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog =
            modal ? dynamic_cast<FContourLaunchDialog*>(TWindow::FromHandle(modal)) : nullptr;
        if (!dialog || seen) return;
        seen = true;
        if (const auto* label = qobject_cast<QLabel*>(dialog->GetDlgItem(12));
            label && label->isVisible())
            note = label->text().toStdString();
        listShown = dialog->GetDlgItem(231)->isVisible();
        Save(modal->grab().toImage(), "contour-launch-no-design.png");
        dialog->CmOk();
        dialog->CmCancel();
    });
    ticks->start(20);
    QAction* calculate = MenuItem(kCmSoundLevelContour);
    ASSERT_NE(calculate, nullptr);
    calculate->trigger();
    ticks->stop();
    delete ticks;
    ASSERT_TRUE(seen);
    EXPECT_EQ(note, ApplicationText(kNoBarrierDesignForContours));
    EXPECT_NE(note.find("Barrier Analysis > New"), std::string::npos);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Barrier Design not Found."});
    EXPECT_FALSE(fs::exists(runDir_ + "/temp.grd"));
    EXPECT_TRUE(manager_->IsGridPathEmpty());
}

// The whole command in the program: the zone picked with the mouse, 234 from the menu, our
// plotter on the sample run, the clock moved on through the polls.
TEST_F(ContourCommands, SampleRunWithOurPlotter) {
    OpenStudy(SampleRunOfEveryKind());
    WritePrivateProfileString("NMPLOT", "NMPlotExecutable", VEK_CONTOUR_PLOTTER, kVekIniFile);
    DrawSampleContoursFromTheMenu();
    Save(Picture(view_), "plan-view-contours.png");

    // The lines reach the highway (its grid row holds the roadway marker): they are drawn
    // between the highway (y 0) and the wall (y 60), and an open line ends only on the zone's
    // outline (x -100 and 2100, y -250 and 500) or outside it, never in open ground.
    int besideTheWall = 0;
    for (const LL_LIST_ITEM* i = Area()->entities->head; i; i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        if (std::string(e->layer) != kContourLayer || e->type != KX_POLYLINE) continue;
        const auto* line = static_cast<const KX_POLYLINE_ENT*>(e->data);
        std::vector<KX_PNT_3D> at;
        for (const LL_LIST_ITEM* v = line->vertices->head; v; v = v->next)
            at.push_back(
                static_cast<const KX_VERTEX_ENT*>(static_cast<const KX_ENTITY*>(v->data)->data)
                    ->point);
        for (const KX_PNT_3D& p : at)
            besideTheWall += p.y > 0 && p.y < 60 && p.x > 500 && p.x < 1500;
        if (at.empty() || (line->flags & 1)) continue;
        for (const KX_PNT_3D* end : {&at.front(), &at.back()}) {
            const double inside =
                std::min({end->x + 100, 2100 - end->x, end->y + 250, 500 - end->y});
            EXPECT_LT(inside, 0.01)
                << "a line at " << end->z << " ends at " << end->x << "," << end->y;
        }
    }
    EXPECT_GT(besideTheWall, 0);
}

// A first start from a settings directory with no vek.ini, with one holding only the window's
// place, or with entries the user changed: the sample opens, its contours are drawn with the
// program's own plotter (vek.ini names none), a new run is made, and the file afterwards holds
// the defaults in itself and keeps the user's entries.
struct FirstStartCase {
    const char* name;
    const char* before;                                     // null: no file
    std::vector<std::pair<std::string, std::string>> kept;  // key of [VEK], value
};
void PrintTo(const FirstStartCase& c, std::ostream* out) { *out << c.name; }
class FirstStart : public ContourCommands, public ::testing::WithParamInterface<FirstStartCase> {
protected:
    void TearDown() override {
        SetDefaultProfile(kVekIniFile, {});
        ContourCommands::TearDown();
    }
};

TEST_P(FirstStart, OpensDrawsAndMakesARunAndKeepsTheUsersEntries) {
    const FirstStartCase& c = GetParam();
    const fs::path file = windows_.path() / "vek.ini";
    fs::remove(file);
    if (c.before) std::ofstream(file, std::ios::binary) << c.before;
    InstallProgramSettings();
    OpenStudy(SampleRunOfEveryKind());
    DrawSampleContoursFromTheMenu();
    ui_->directories.push_back(RunPath("new run"));
    app_->GetDocManager()->CmFileNew();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetDocPath(), RunPath("new run"));
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
    // The window's place kept as at the program's end.
    app_->frame->GetHandle()->setGeometry(30, 40, 1000, 700);
    app_->frame->SavePlacement();

    // What the file holds itself, its defaults forgotten.
    SetDefaultProfile(kVekIniFile, {});
    EXPECT_EQ(GetPrivateProfileString("VEK", "MasterDictionary", "", kVekIniFile), "VEKDICT");
    EXPECT_EQ(GetFramePlacement(), (FramePlacement{30, 40, 1000, 700}));
    for (const auto& [key, value] : c.kept)
        EXPECT_EQ(GetPrivateProfileString("VEK", key, "?", kVekIniFile), value) << key;
    EXPECT_EQ(GetPrivateProfileString("Diagnostics", "horizontal", "?", kVekIniFile), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FirstStart,
    ::testing::Values(
        FirstStartCase{"none", nullptr, {{"DiskSpaceCheck", "YES"}}},
        FirstStartCase{"place", "[VEK]\r\nMainWindow=10,20,900,700\r\n", {}},
        FirstStartCase{
            "changed",
            "[VEK]\nDiskSpaceCheck=NO\nCalculationWorkers=2\n[Diagnostics]\nvertical=0\n",
            {{"DiskSpaceCheck", "NO"}, {"CalculationWorkers", "2"}}}),
    [](const ::testing::TestParamInfo<FirstStartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vek::test
