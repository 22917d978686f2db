// Import DXF File in the program: the file chosen in the dialog, the drawing's lines becoming
// DXF segments of the plan view (or a background picture), an earlier import replaced only
// when the user agrees, and the picture saved in screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/dxfimpcmd.h"
#include "import/dxfimp.h"
#include "kxcad/dxffile.h"
#include "kxcad/kxgeom3d.h"
#include "nobject/prefer.h"
#include "platform/db/ptset.h"
#include "platform/owl/qtapp.h"
#include "viewfixture.h"
#include "views/dxfconv.h"
#include "views/dxfpath.h"

namespace vek::test {
namespace {

// The working directory of a test, put back afterwards.
class ScopedDirectory {
public:
    explicit ScopedDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScopedDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class DXFImportInProgram : public TimedViews {
protected:
    // Runs command 51 with the file dialog answered: the file, and the background box ticked.
    void Import(const std::string& file, bool background) {
        WhenModalOpens<QFileDialog>([this, file, background](QFileDialog* d) {
            title_ = d->windowTitle().toStdString();
            if (auto* check = d->findChild<QCheckBox*>("checkBox1039")) {
                box_ = check->text().toStdString();
                if (background)
                    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
            }
            d->setDirectory(QString::fromStdString(runs_.path().string()));
            d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file));
            static_cast<QDialog*>(d)->accept();
        });
        EXPECT_TRUE(app_->RouteCommand(kCmImportDxf));
        QApplication::processEvents();
    }
    int CountOnLayer(const char* layer) {
        auto* drawing = dynamic_cast<FKXData*>(Doc()->GetDrawingData());
        int n = 0;
        for (const LL_LIST_ITEM* i = drawing->GetDataArea()->entities->head; i; i = i->next)
            n += std::string(static_cast<const KX_ENTITY*>(i->data)->layer) == layer;
        return n;
    }
    int DXFSegments(FPlanView* view) {
        FScreenEntityList list;
        view->theZORKXData->FindEntitiesOfType(list, kEntityDXF);
        return static_cast<int>(list.size());
    }
    std::string title_, box_;
};

TEST_F(DXFImportInProgram, DrawingBecomesDXFSegmentsOrABackground) {
    RegisterDXFImportCommand(app_->Commands());  // as the program's start does
    OpenRun(WriteRun("survey", StandardSampleRun()));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    PtBase* db = Doc()->GetDatabase();

    // A survey east of the run: a chain of three lines, an arc and a note.
    Dxf d;
    d.Section("ENTITIES")
        .Line(4000, 0, 4100, 0)
        .Line(4100, 0, 4100, 100)
        .Line(4100, 100, 4200, 100);
    d.g(0, "ARC").g(8, "0").g(10, "4300").g(20, "0").g(40, "50").g(50, "0").g(51, "90");
    d.g(0, "TEXT").g(8, "0").g(10, "4050").g(20, "50").g(40, "10").g(1, "SURVEY");
    d.End().Eof();
    std::ofstream(runs_.path() / "survey.dxf") << d.text;

    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    auto save = [&shots](const QImage& image, const char* name) {
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(image.save(QString::fromStdString((shots / name).string()), "PNG"));
    };
    ScopedDirectory here(runs_.path());
    // Without the drawing library's message file nothing is imported.
    if (FindDXFMessageFile().empty()) {
        EXPECT_TRUE(app_->RouteCommand(kCmImportDxf));
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, "DXF Message File Not Found.");
        boxes_->Clear();
        std::ofstream(kDXFMessageFile) << "NOFILE The drawing file could not be opened.\n";
    }

    Import("survey.dxf", false);
    EXPECT_EQ(title_, "Import DXF File");
    EXPECT_EQ(box_, "Import As Background");
    // The import says what it did, and where the hidden note is shown.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import");
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "4 entities became DXF segments.\n1 entity went to the DXF background layer. That "
              "layer is hidden: View > Show/Hide shows it (DXF Background).");
    EXPECT_FALSE(view->GetDisplayState().DXFBackgroundShown());
    boxes_->Clear();
    // Three lines and the arc's chain, each segment of them an entity; the note as background.
    EXPECT_EQ(CountDXFObjects(db), 4);
    const int segments = DXFSegments(view);
    EXPECT_GT(segments, 3 + 1);
    EXPECT_EQ(CountOnLayer(kDXFBackgroundLayer), 1);
    EXPECT_TRUE(view->GetDisplayState().DXFObjectsShown());
    EXPECT_TRUE(view->WasDXFImported());
    EXPECT_TRUE(view->WereDXFObjectsImported());
    EXPECT_FALSE(Doc()->IsDirty()) << "the DXF data is stored; the run's input is unchanged";
    // The view shows the whole drawing: the run and the survey.
    EXPECT_GT(view->GetUpperCorner().x, 4300);
    save(Picture(view), "plan-view-dxf-import.png");

    // A second import asks first; No leaves the first one's data.
    boxes_->QueueAnswer(IDNO);
    Import("survey.dxf", false);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import Error");
    EXPECT_EQ(CountDXFObjects(db), 4);
    boxes_->Clear();

    // As a background, after Yes: the DXF polylines and their segments go, the picture stays.
    boxes_->QueueAnswer(IDYES);
    Import("survey.dxf", true);
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[1].text, "5 entities went to the DXF background layer.");
    EXPECT_EQ(CountDXFObjects(db), 0);
    EXPECT_EQ(DXFSegments(view), 0);
    EXPECT_EQ(CountOnLayer(kDXFBackgroundLayer), 5);
    EXPECT_TRUE(view->GetDisplayState().DXFBackgroundShown());
    EXPECT_FALSE(view->WereDXFObjectsImported());
    save(Picture(view), "plan-view-dxf-background.png");
}

// A drawing of today's polylines becomes DXF segments of the plan, the import telling what it
// left out; a drawing beyond what one import may store is refused after the question and
// leaves the earlier import's DXF data and its segments as they were.
TEST_F(DXFImportInProgram, LightweightPolylinesAndARefusedImport) {
    RegisterDXFImportCommand(app_->Commands());
    OpenRun(WriteRun("lw", StandardSampleRun()));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    PtBase* db = Doc()->GetDatabase();

    Dxf d;
    d.Section("ENTITIES");
    d.g(0, "LWPOLYLINE").g(8, "0").g(90, "4").g(70, "1").g(43, "1");
    d.g(10, "4000").g(20, "0").g(10, "4200").g(20, "0").g(10, "4200").g(20, "200");
    d.g(10, "4000").g(20, "200");
    d.g(0, "LWPOLYLINE").g(8, "0").g(90, "3").g(10, "4000").g(20, "300").g(10, "4100");
    d.g(20, "350").g(10, "4200").g(20, "300");
    d.g(0, "SPLINE").g(8, "0").g(10, "4000").g(20, "0").g(0, "HATCH").g(8, "0");
    d.End().Eof();
    std::ofstream(runs_.path() / "lw.dxf") << d.text;
    Dxf huge;
    huge.Section("ENTITIES");
    for (int i = 0; i < 100; ++i)
        huge.g(0, "CIRCLE").g(8, "0").g(10, std::to_string(i * 10)).g(20, "0").g(40, "1e6");
    huge.End().Eof();
    std::ofstream(runs_.path() / "huge.dxf") << huge.text;
    std::ofstream(runs_.path() / kDXFMessageFile) << "NOFILE cannot open\n";
    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    ScopedDirectory here(runs_.path());

    Import("lw.dxf", false);
    EXPECT_EQ(CountDXFObjects(db), 2);
    // The closed square gives four segments, the open line two.
    EXPECT_EQ(DXFSegments(view), 6);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text,
              "2 entities became DXF segments.\n2 entities of unsupported kinds were skipped.");
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF Import");
    boxes_->Clear();
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(Picture(view).save(
        QString::fromStdString((shots / "plan-view-dxf-lwpolylines.png").string()), "PNG"));

    const auto points = PtAllSet<FPoint>(db).GetNum();
    boxes_->QueueAnswer(IDYES);  // to destroy the DXF data of the first import
    Import("huge.dxf", false);
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[1].text,
              "This drawing would make more than 1000000 points of DXF segments, the most one DXF "
              "import may make. Nothing was imported.");
    EXPECT_EQ(CountDXFObjects(db), 2);
    EXPECT_EQ(PtAllSet<FPoint>(db).GetNum(), points);
    EXPECT_EQ(DXFSegments(view), 6);
    EXPECT_TRUE(view->WereDXFObjectsImported());
}

// A run with a survey imported as DXF segments (or as background), for the path tools.
class DXFSegmentTools : public DXFImportInProgram {
protected:
    void ImportSurvey(const Dxf& d, bool background) {
        RegisterDXFImportCommand(app_->Commands());
        OpenRun(WriteRun("tools", StandardSampleRun()));
        view_ = FindView<FPlanView>();
        ASSERT_NE(view_, nullptr);
        Picture(view_);
        std::ofstream(runs_.path() / "tools.dxf") << d.text;
        std::ofstream(runs_.path() / kDXFMessageFile) << "NOFILE cannot open\n";
        ScopedDirectory here(runs_.path());
        Import("tools.dxf", background);
        // Only the box that tells what the import did.
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        ASSERT_EQ(boxes_->Boxes()[0].caption, "DXF Import");
        boxes_->Clear();
    }
    // The DXF segment between the two plan points, either way round.
    FScreenEntity* Seg(double x1, double y1, double x2, double y2) {
        FScreenEntityList all;
        view_->theZORKXData->FindEntitiesOfType(all, kEntityDXF);
        for (FScreenEntity* e : all) {
            const auto* s = dynamic_cast<FZORObjectScreenEntity*>(e);
            const KX_PNT_3D a = s->Corner1(), b = s->Corner2();
            if ((a.x == x1 && a.y == y1 && b.x == x2 && b.y == y2) ||
                (a.x == x2 && a.y == y2 && b.x == x1 && b.y == y1))
                return e;
        }
        ADD_FAILURE() << "no segment " << x1 << "," << y1 << " - " << x2 << "," << y2;
        return nullptr;
    }
    FPlanView* view_ = nullptr;
};

Dxf Network() {
    Dxf d;
    d.Section("ENTITIES");
    // A chain a-b, c-b, c-d: the middle one digitised the other way.
    d.Line(0, 0, 100, 0).Line(100, 100, 100, 0).Line(100, 100, 200, 100);
    // Apart from everything.
    d.Line(300, 0, 400, 0);
    // Three meeting at one point.
    d.Line(500, 0, 600, 0).Line(600, 0, 700, 0).Line(600, 0, 600, 100);
    // For the search: start s, a dead end at its second point, a way round to the target t;
    // and a target only reached from the start's first point.
    d.Line(1000, 0, 1100, 0);    // s
    d.Line(1100, 0, 1100, -50);  // dead end
    d.Line(1100, 0, 1150, 50).Line(1150, 50, 1200, 0);
    d.Line(1200, 0, 1300, 0);                       // t
    d.Line(1000, 0, 900, 0).Line(900, 0, 800, 50);  // u, reached only from s's first point
    d.End().Eof();
    return d;
}

TEST_F(DXFSegmentTools, SelectedSegmentsJoinIntoOneChainInAnyOrder) {
    ImportSurvey(Network(), false);
    FScreenEntity* ab = Seg(0, 0, 100, 0);
    FScreenEntity* cb = Seg(100, 100, 100, 0);
    FScreenEntity* cd = Seg(100, 100, 200, 100);
    const std::vector<FScreenEntityList> orders = {
        {ab, cb, cd}, {cd, ab, cb}, {cb, cd, ab}, {cd, cb, ab}};
    for (FScreenEntityList selection : orders) {
        ASSERT_EQ(ConvertDXFSegments(view_, selection), 1);
        // The geometric order, one way or the other.
        const bool forward = selection == FScreenEntityList{ab, cb, cd};
        const bool backward = selection == FScreenEntityList{cd, cb, ab};
        EXPECT_TRUE(forward || backward);
    }
    EXPECT_TRUE(boxes_->Boxes().empty());

    struct Refusal {
        FScreenEntityList selection;
        const char* text;
    } refusals[] = {
        {{}, "You must first select 1 or more DXF segments."},
        {{ab, Seg(300, 0, 400, 0)}, "Could not join selected DXF segments."},
        {{Seg(500, 0, 600, 0), Seg(600, 0, 700, 0), Seg(600, 0, 600, 100)},
         "Could not join selected DXF segments."},
    };
    for (Refusal& r : refusals) {
        boxes_->Clear();
        const FScreenEntityList before = r.selection;
        EXPECT_EQ(ConvertDXFSegments(view_, r.selection), 0);
        EXPECT_EQ(r.selection, before) << "a refused selection stays as it was";
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].text, r.text);
        EXPECT_EQ(boxes_->Boxes()[0].caption, "DXF conversion Error");
    }
    FScreenEntityList one{ab};
    EXPECT_EQ(ConvertDXFSegments(view_, one), 1);
}

TEST_F(DXFSegmentTools, PathSearchBacksOutOfDeadEndsAndTriesTheOtherEnd) {
    ImportSurvey(Network(), false);
    FScreenEntityList all;
    view_->theZORKXData->FindEntitiesOfType(all, kEntityDXF);
    FScreenEntity* s = Seg(1000, 0, 1100, 0);
    FScreenEntity* t = Seg(1200, 0, 1300, 0);
    // The dead end comes first in the list, so the search must back out of it.
    std::stable_partition(all.begin(), all.end(),
                          [&](FScreenEntity* e) { return e == Seg(1100, 0, 1100, -50); });
    const FDXFPathSearch round = SearchDXFPath(all, s, t);
    EXPECT_EQ(round.path,
              (FScreenEntityList{t, Seg(1150, 50, 1200, 0), Seg(1100, 0, 1150, 50), s}));

    const FDXFPathSearch back = SearchDXFPath(all, s, Seg(900, 0, 800, 50));
    EXPECT_EQ(back.path, (FScreenEntityList{Seg(900, 0, 800, 50), Seg(1000, 0, 900, 0), s}));

    EXPECT_TRUE(SearchDXFPath(all, s, Seg(300, 0, 400, 0)).path.empty());
    const FDXFPathSearch cancelled = SearchDXFPath(all, s, t, [](int32 n) { return n > 3; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.path.empty());
}

TEST_F(DXFSegmentTools, FindDXFPathSelectsTheChainInTheView) {
    ImportSurvey(Network(), false);
    view_->FullView();
    FScreenEntity* s = Seg(1000, 0, 1100, 0);
    FScreenEntity* t = Seg(1200, 0, 1300, 0);
    view_->ReplaceSelection({t, s});  // the start is the last selected
    FindDXFPath(view_);
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_EQ(view_->GetSelection().size(), 4u);
    EXPECT_EQ(view_->GetSelection().back(), s);

    view_->ReplaceSelection({Seg(300, 0, 400, 0), s});
    FindDXFPath(view_);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "Failed to find a connecting path.");
    EXPECT_EQ(view_->GetSelection().size(), 2u);
    boxes_->Clear();
    view_->ReplaceSelection({s});
    FindDXFPath(view_);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "You must select exactly 2 DXF segments.");
}

TEST_F(DXFSegmentTools, RegistrationMovesPolylinesAndBackground) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 10, 0);
    d.g(0, "ARC").g(8, "0").g(10, "5").g(20, "5").g(40, "2").g(50, "340").g(51, "20");
    d.g(0, "ARC").g(8, "0").g(10, "5").g(20, "5").g(40, "2").g(50, "330").g(51, "0");
    d.End().Eof();
    ImportSurvey(d, true);
    FZORDocument& run = *Doc();
    // What the registration of the background leaves in the preferences.
    auto registered = [&run] {
        PtHolder<FPreferences> preferences(run.GetPreferences());
        KX_GETIDMATRIX3D(&preferences->dxfRegistration_);
        KX_TRANSLATEMATRIX3D(100, 50, 0, &preferences->dxfRegistration_);
        preferences->dxfBackgroundRotation_ = 30;
        preferences->dxfBackgroundScale_ = 2;
        ASSERT_EQ(preferences->Store(), PtOK);
    };
    registered();
    auto* drawing = dynamic_cast<FKXData*>(run.GetDrawingData());
    TransformDXFBackground(view_, run, drawing);
    std::vector<std::vector<double>> arcs, lines;
    for (const LL_LIST_ITEM* i = drawing->GetDataArea()->entities->head; i; i = i->next) {
        const auto* e = static_cast<const KX_ENTITY*>(i->data);
        if (std::string(e->layer) != kDXFBackgroundLayer) continue;
        if (e->type == KX_ARC) {
            const auto* a = static_cast<const KX_ARC_ENT*>(e->data);
            arcs.push_back({a->centre.x, a->centre.y, a->radius, a->start, a->end});
        } else if (e->type == KX_LINE) {
            const auto* l = static_cast<const KX_LINE_ENT*>(e->data);
            lines.push_back({l->start.x, l->start.y, l->end.x, l->end.y});
        }
    }
    EXPECT_EQ(lines, (std::vector<std::vector<double>>{{100, 50, 110, 50}}));
    EXPECT_EQ(arcs,
              (std::vector<std::vector<double>>{{105, 55, 4, 10, 50}, {105, 55, 4, 360, 30}}));

    // The DXF polylines of an ordinary import move by the same matrix.
    {
        ScopedDirectory here(runs_.path());
        Import("tools.dxf", false);
    }
    registered();
    TransformDXFObjects(view_, run);
    PtAllSet<FDXFPolyline> set(run.GetDatabase());
    FDXFPolyline* line = nullptr;
    std::vector<float> xs;
    for (int16 st = set.Get(line, 0, PtSTART); st == PtOK; st = set.Get(line, 1, PtCURRENT)) {
        PtHolder<FDXFPolyline> held(line);
        if (held->pointCount_ != 2) continue;
        FPoint* p = nullptr;
        for (int16 q = held->points_.Get(p, 0, PtSTART); q == PtOK;
             q = held->points_.Get(p, 1, PtCURRENT)) {
            PtHolder<FPoint> point(p);
            xs.push_back(point->x_.Value());
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{100, 110}));
}

// The corners of the object's points, in order.
std::vector<std::pair<float, float>> Corners(FPolylineObject* object) {
    std::vector<std::pair<float, float>> out;
    FPoint* p = nullptr;
    for (int16 st = object->GetPoints()->Get(p, 0, PtSTART); st == PtOK;
         st = object->GetPoints()->Get(p, 1, PtCURRENT)) {
        PtHolder<FPoint> point(p);
        out.push_back({point->x_.Value(), point->y_.Value()});
    }
    return out;
}

// Undo of a conversion brings the DXF segments back and leaves the drawing's background as
// it was: still there, shown and drawn in the plan.
TEST_F(DXFSegmentTools, UndoOfAConversionKeepsTheBackground) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 300, 100, 300).Line(100, 300, 200, 300);
    d.g(0, "TEXT").g(8, "0").g(10, "50").g(20, "350").g(40, "10").g(1, "SURVEY");
    d.End().Eof();
    ImportSurvey(d, false);
    ASSERT_EQ(CountOnLayer(kDXFBackgroundLayer), 1);
    // The note is shown, as Show/Hide's OK with DXF Background ticked shows it.
    view_->GetDisplayState().SetDXFBackgroundShown(1);
    view_->theZORKXData->SetupLayers(view_->GetDisplayState(), view_, KX_MODIFY);
    const FKXPoint upper = view_->theZORKXData->GetMax();
    const int segments = DXFSegments(view_);
    Click(view_, At(view_, 50, 300));
    Click(view_, At(view_, 150, 300), Qt::ShiftModifier);
    ASSERT_EQ(view_->GetSelection().size(), 2u);
    const auto roadwaySegments = [this] {
        FScreenEntityList list;
        view_->theZORKXData->FindEntitiesOfType(list, kEntityRoadway);
        return list.size();
    };
    const std::size_t roadways = roadwaySegments();
    ASSERT_TRUE(app_->RouteCommand(kCmConvertToRoadway));
    ASSERT_EQ(roadwaySegments(), roadways + 2);

    ASSERT_NE(view_->GetStatusText(), "");  // the new roadway
    ASSERT_TRUE(app_->RouteCommand(kCmEditUndo));
    Picture(view_);
    EXPECT_EQ(view_->GetStatusText(), "") << "the undone roadway is named no more";
    EXPECT_EQ(roadwaySegments(), roadways);
    EXPECT_EQ(DXFSegments(view_), segments);
    EXPECT_EQ(CountOnLayer(kDXFBackgroundLayer), 1);
    EXPECT_TRUE(view_->GetDisplayState().DXFBackgroundShown());
    // The plan draws the run's entities, the background's among them.
    int inPlan = 0;
    for (const LL_LIST_ITEM* i = view_->theZORKXData->GetDataArea()->entities->head; i; i = i->next)
        inPlan += std::string(static_cast<const KX_ENTITY*>(i->data)->layer) == kDXFBackgroundLayer;
    EXPECT_EQ(inPlan, 1);
    // Full View still takes the background in.
    EXPECT_GE(view_->theZORKXData->GetMax().x, upper.x);
    EXPECT_GE(view_->theZORKXData->GetMax().y, upper.y);
}

TEST_F(DXFSegmentTools, ThreeSegmentsClickedBecomeARoadwayInChainOrder) {
    ImportSurvey(Network(), false);
    view_->ZoomToBox({0, -50, -80, 0}, {0, 250, 180, 0});
    Picture(view_);
    PtBase* db = Doc()->GetDatabase();
    const long roadways = PtAllSet<FRoadway>(db).GetNum();
    // a-b, then c-b and c-d with Shift, as the user picks them.
    Click(view_, At(view_, 50, 0));
    Click(view_, At(view_, 100, 50), Qt::ShiftModifier);
    Click(view_, At(view_, 150, 100), Qt::ShiftModifier);
    ASSERT_EQ(view_->GetSelection().size(), 3u);
    EXPECT_TRUE(app_->RouteCommand(kCmConvertToRoadway));
    EXPECT_TRUE(boxes_->Boxes().empty());
    ASSERT_EQ(PtAllSet<FRoadway>(db).GetNum(), roadways + 1);
    FRoadway* made = nullptr;
    PtAllSet<FRoadway> set(db);
    for (int16 st = set.Get(made, 0, PtSTART); st == PtOK; st = set.Get(made, 1, PtCURRENT)) {
        PtHolder<FRoadway> roadway(made);
        const auto corners = Corners(roadway.get());
        if (corners.size() != 4) continue;
        // Chain order; which end comes first follows the segment picked last.
        const std::vector<std::pair<float, float>> chain{{0, 0}, {100, 0}, {100, 100}, {200, 100}};
        EXPECT_TRUE(corners == chain ||
                    std::equal(corners.rbegin(), corners.rend(), chain.begin()));
        made = roadway.get();
        break;
    }
    EXPECT_NE(made, nullptr) << "a roadway through a, b, c and d";
    EXPECT_TRUE(view_->GetSelection().empty());
    EXPECT_TRUE(Doc()->IsDirty());
    Save(Picture(view_), "plan-view-dxf-converted.png");
}

// Every conversion, made or refused: a refused selection leaves no object, no object number
// used up and no edit open; the cursor is the arrow again either way.
TEST_F(DXFSegmentTools, ConversionsMakeTheChainOrRefuseBeforeAnythingIsMade) {
    Dxf d;
    d.Section("ENTITIES");
    // a-b, c-b, c-d: the middle one digitised the other way.
    d.Line(0, 0, 100, 0).Line(100, 100, 100, 0).Line(100, 100, 200, 100);
    // A square, one side digitised against the others.
    d.Line(500, 0, 600, 0).Line(600, 0, 600, 100).Line(500, 100, 600, 100).Line(500, 100, 500, 0);
    d.End().Eof();
    ImportSurvey(d, false);
    FScreenEntity* ab = Seg(0, 0, 100, 0);
    FScreenEntity* cb = Seg(100, 100, 100, 0);
    FScreenEntity* cd = Seg(100, 100, 200, 100);
    const FScreenEntityList square{Seg(600, 0, 600, 100), Seg(500, 0, 600, 0),
                                   Seg(500, 100, 500, 0), Seg(500, 100, 600, 100)};
    using Chain = std::vector<std::pair<float, float>>;
    const Chain abcd{{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    const Chain outline{{500, 0}, {600, 0}, {600, 100}, {500, 100}};
    struct Case {
        const char* what;
        FDXFConversion kind;
        const PtClassInfo& cls;
        FScreenEntityList selection;
        bool dialogHoldsChanges;
        Chain points;  // empty: refused
        const char* box;
        bool ring = false;  // the points go round once, from any corner, either way
    } cases[] = {
        {"a-b, c-b, c-d to a roadway",
         FDXFConversion::Roadway,
         FRoadway::StaticClassInfo(),
         {cd, ab, cb},
         false,
         abcd,
         nullptr},
        {"the same chain to a barrier",
         FDXFConversion::Barrier,
         FBarrier::StaticClassInfo(),
         {cb, cd, ab},
         false,
         abcd,
         nullptr},
        {"a closed chain to a ground zone", FDXFConversion::GroundZone,
         FGroundZone::StaticClassInfo(), square, false, outline, nullptr, true},
        {"a closed chain to a tree zone", FDXFConversion::TreeZone, FTreeZone::StaticClassInfo(),
         square, false, outline, nullptr, true},
        {"a closed chain to a terrain line", FDXFConversion::TerrainLine,
         FElevationLine::StaticClassInfo(), square, false, outline, nullptr, true},
        {"one segment to a building row",
         FDXFConversion::BuildingRow,
         FBuilding::StaticClassInfo(),
         {cb},
         false,
         {{100, 100}, {100, 0}},
         nullptr},
        {"one segment to a receiver",
         FDXFConversion::Receiver,
         FReceiver::StaticClassInfo(),
         {ab},
         false,
         {{0, 0}},
         nullptr},
        {"one segment to a ground zone",
         FDXFConversion::GroundZone,
         FGroundZone::StaticClassInfo(),
         {ab},
         false,
         {},
         nullptr},
        {"one segment to a tree zone",
         FDXFConversion::TreeZone,
         FTreeZone::StaticClassInfo(),
         {ab},
         false,
         {},
         nullptr},
        {"nothing selected",
         FDXFConversion::Roadway,
         FRoadway::StaticClassInfo(),
         {},
         false,
         {},
         "You must first select 1 or more DXF segments."},
        {"an input dialog keeps its changes",
         FDXFConversion::Roadway,
         FRoadway::StaticClassInfo(),
         {ab, cb},
         true,
         {},
         nullptr},
    };
    PtBase* db = Doc()->GetDatabase();
    auto ids = [db](const PtClassInfo& cls) {
        std::vector<PtObjectId> out;
        EXPECT_EQ(db->ListIds(cls, out), PtOK);
        return out;
    };
    auto counters = [this] {
        PtHolder<FPreferences> p(Doc()->GetPreferences());
        return std::vector<int16>{p->receiverCounter_,   p->barrierCounter_,
                                  p->roadwayCounter_,    p->treeZoneCounter_,
                                  p->groundZoneCounter_, p->elevationLineCounter_,
                                  p->buildingCounter_,   p->contourZoneCounter_};
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsClosedKind(c.kind),
                  c.kind == FDXFConversion::GroundZone || c.kind == FDXFConversion::TreeZone);
        boxes_->Clear();
        const std::vector<PtObjectId> before = ids(c.cls);
        const std::vector<int16> numbered = counters();
        const std::size_t loaded = db->LoadedCount();
        Doc()->QueryUnappliedChanges(false, 25617, nullptr);  // no edit open
        std::optional<HoldingDialog> dialog;
        if (c.dialogHoldsChanges) dialog.emplace(*Doc());
        view_->ReplaceSelection(c.selection);
        const int16 made = ConvertDXFSelection(view_, c.kind);
        EXPECT_EQ(ui_->waitCursorsEnded, ui_->waitCursors) << "the arrow is back";
        if (c.box) {
            ASSERT_EQ(boxes_->Boxes().size(), 1u);
            EXPECT_EQ(boxes_->Boxes()[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes_->Boxes().empty());
        }
        if (dialog) {
            EXPECT_EQ(dialog->prompts, std::vector<int32>{25619});
        }
        const std::vector<PtObjectId> after = ids(c.cls);
        if (c.points.empty()) {
            EXPECT_EQ(made, 0);
            EXPECT_EQ(after, before);
            EXPECT_EQ(counters(), numbered) << "no object number used up";
            EXPECT_EQ(db->LoadedCount(), loaded) << "nothing left attached";
            EXPECT_EQ(Doc()->GetUndoOwner(), nullptr) << "no edit opened";
            continue;
        }
        EXPECT_EQ(made, 1);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_NE(counters(), numbered);
        EXPECT_EQ(Doc()->GetUndoOwner(), view_);
        EXPECT_TRUE(view_->GetSelection().empty());
        PtObject* object = nullptr;
        ASSERT_EQ(db->Load(after.back(), object), PtOK);
        PtHolder<FPolylineObject> held(static_cast<FPolylineObject*>(object));
        Chain corners = Corners(held.get());
        if (c.ring) {
            // A zone closes by itself; an open line comes back to its first point.
            ASSERT_EQ(corners.size(), c.points.size() + (IsClosedKind(c.kind) ? 0 : 1));
            if (!IsClosedKind(c.kind)) {
                EXPECT_EQ(corners.front(), corners.back());
                corners.pop_back();
            }
            const auto first = std::find(corners.begin(), corners.end(), c.points.front());
            ASSERT_NE(first, corners.end());
            std::rotate(corners.begin(), first, corners.end());
            if (corners != c.points) std::reverse(corners.begin() + 1, corners.end());
            EXPECT_EQ(corners, c.points);
        } else if (corners != c.points) {
            // Chain order, from either end.
            EXPECT_EQ(Chain(corners.rbegin(), corners.rend()), c.points);
        }
    }
}

TEST_F(DXFSegmentTools, ClosedChainBecomesAZoneWithoutRepeatingItsFirstPoint) {
    Dxf d;
    d.Section("ENTITIES").Line(0, 0, 100, 0).Line(100, 0, 100, 100).Line(0, 100, 100, 100);
    d.Line(0, 100, 0, 0).End().Eof();
    ImportSurvey(d, false);
    view_->ReplaceSelection(
        {Seg(100, 0, 100, 100), Seg(0, 0, 100, 0), Seg(0, 100, 0, 0), Seg(0, 100, 100, 100)});
    EXPECT_EQ(ConvertDXFSelection(view_, FDXFConversion::GroundZone), 1);
    PtAllSet<FGroundZone> zones(Doc()->GetDatabase());
    FGroundZone* zone = nullptr;
    ASSERT_EQ(zones.Get(zone, 0, PtSTART), PtOK);
    PtHolder<FGroundZone> held(zone);
    EXPECT_EQ(Corners(zone).size(), 4u);
    // One segment cannot be a zone; a receiver takes the first point only.
    view_->ReplaceSelection({Seg(0, 0, 100, 0)});
    EXPECT_EQ(ConvertDXFSelection(view_, FDXFConversion::TreeZone), 0);
    view_->ReplaceSelection({Seg(0, 0, 100, 0)});
    EXPECT_EQ(ConvertDXFSelection(view_, FDXFConversion::Receiver), 1);
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// Two plan views of the run, the second one active: the import shows the DXF segments in the
// view it came from, and Find DXF Path (among the segments inside the second view; the first
// looks elsewhere) and every Convert DXF Segments to act on the selection of the second view,
// whose edit it is, never on the first, whose list place comes first. Convert is enabled from
// the second view only while that view holds a selection.
TEST_F(DXFSegmentTools, CommandsActOnThePlanViewTheyCameFrom) {
    RegisterDXFImportCommand(app_->Commands());
    OpenRun(WriteRun("tools", StandardSampleRun()));
    FPlanView* first = FindView<FPlanView>();
    ASSERT_NE(first, nullptr);
    FPlanView* second = OpenSecondPlanView(first);
    ASSERT_NE(second, nullptr);
    auto activate = [this](FPlanView* view) {
        QWidget* w = view->GetHandle();
        while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
        auto* sub = qobject_cast<QMdiSubWindow*>(w);
        ASSERT_NE(sub, nullptr);
        sub->mdiArea()->setActiveSubWindow(sub);
        view->GetHandle()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(app_->CommandChain().front(), static_cast<TWindow*>(view));
    };
    activate(second);
    view_ = second;
    Picture(first);
    Picture(second);

    Dxf d;
    d.Section("ENTITIES");
    d.Line(0, 0, 100, 0).Line(100, 100, 100, 0).Line(100, 100, 200, 100);  // a-b, c-b, c-d
    d.Line(300, 0, 400, 0).Line(400, 0, 400, 100).Line(300, 100, 400, 100).Line(300, 100, 300, 0);
    d.End().Eof();
    std::ofstream(runs_.path() / "tools.dxf") << d.text;
    std::ofstream(runs_.path() / kDXFMessageFile) << "NOFILE cannot open\n";
    {
        ScopedDirectory here(runs_.path());
        Import("tools.dxf", false);
    }
    // Only the box that tells what the import did.
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text, "7 entities became DXF segments.");
    boxes_->Clear();
    EXPECT_TRUE(second->GetDisplayState().DXFObjectsShown()) << "shown where it was imported";
    EXPECT_TRUE(second->WereDXFObjectsImported());
    EXPECT_FALSE(first->WereDXFObjectsImported());
    second->ZoomToBox({0, -50, -80, 0}, {0, 450, 180, 0});
    Picture(second);
    // The first view looks elsewhere: none of the segments lies inside it.
    first->ZoomToBox({0, 5000, 5000, 0}, {0, 5500, 5300, 0});

    // Nothing selected in the view the command would come from: the commands are greyed.
    EXPECT_FALSE(app_->IsCommandEnabled(kCmConvertToRoadway));
    EXPECT_TRUE(app_->IsCommandEnabled(kCmFindDxfPath));

    // Find DXF Path between a-b and c-d, picked in the second view.
    Click(second, At(second, 50, 0));
    Click(second, At(second, 150, 100), Qt::ShiftModifier);
    ASSERT_EQ(second->GetSelection().size(), 2u);
    EXPECT_TRUE(app_->RouteCommand(kCmFindDxfPath));
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes()[0].text;
    EXPECT_EQ(second->GetSelection().size(), 3u) << "the path a-b, c-b, c-d";
    Click(second, At(second, 250, 150));  // nothing there: the selection goes
    ASSERT_TRUE(second->GetSelection().empty());

    PtBase* db = Doc()->GetDatabase();
    const struct {
        uint32 command;
        const PtClassInfo& cls;
        bool outline;  // the square, else the chain (one segment for a receiver)
    } commands[] = {
        {kCmConvertToRoadway, FRoadway::StaticClassInfo(), false},
        {kCmConvertToBarrier, FBarrier::StaticClassInfo(), false},
        {kCmConvertToBuildingRow, FBuilding::StaticClassInfo(), false},
        {kCmConvertToTerrainLine, FElevationLine::StaticClassInfo(), false},
        {kCmConvertToGroundZone, FGroundZone::StaticClassInfo(), true},
        {kCmConvertToTreeZone, FTreeZone::StaticClassInfo(), true},
        {kCmConvertToReceiver, FReceiver::StaticClassInfo(), false},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        boxes_->Clear();
        std::vector<PtObjectId> before;
        ASSERT_EQ(db->ListIds(c.cls, before), PtOK);
        if (c.outline) {
            Click(second, At(second, 350, 0));
            Click(second, At(second, 400, 50), Qt::ShiftModifier);
            Click(second, At(second, 350, 100), Qt::ShiftModifier);
            Click(second, At(second, 300, 50), Qt::ShiftModifier);
        } else {
            Click(second, At(second, 50, 0));
            if (c.command != kCmConvertToReceiver) {
                Click(second, At(second, 100, 50), Qt::ShiftModifier);
                Click(second, At(second, 150, 100), Qt::ShiftModifier);
            }
        }
        ASSERT_FALSE(second->GetSelection().empty());
        EXPECT_TRUE(app_->IsCommandEnabled(c.command));
        EXPECT_TRUE(app_->RouteCommand(c.command));
        EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes()[0].text;
        std::vector<PtObjectId> after;
        ASSERT_EQ(db->ListIds(c.cls, after), PtOK);
        EXPECT_EQ(after.size(), before.size() + 1) << "one object made";
        EXPECT_EQ(Doc()->GetUndoOwner(), second);
        // Undo in the same view brings the DXF segments back for the next command.
        ASSERT_TRUE(app_->RouteCommand(kCmEditUndo));
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace vek::test
