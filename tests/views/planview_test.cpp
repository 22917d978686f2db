// The plan view, the Show/Hide dialog and the list view in the program: the
// main window up offscreen, a run written to disk and opened with File Open,
// pictures saved in screenshots/ for a person to look at.
#include "views/planview.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/gaugedlg.h"
#include "app/kelvimp.h"
#include "app/newprapp.h"
#include "calcsnd/inputchk.h"
#include "document/docfixture.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "nobject/fobject.h"
#include "platform/core/longop.h"
#include "platform/db/ptset.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "viewfixture.h"
#include "views/filterdlg.h"
#include "views/listview.h"
#include "views/viewtpl.h"

namespace vek::test {
namespace {

TEST_F(ProgramViews, FileOpenShowsTheRunInAPlanViewAndShowHideHidesBarriers) {
    OpenRun(WriteRun("every kind", SampleRunOfEveryKind()));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app_->GetDocManager()->GetCurrentDoc(), Doc());
    const QImage plan = Picture(view);
    Save(plan, "plan-view.png");
    ASSERT_TRUE(view->IsViewportReady());

    // The wall: red, with the arrowhead at its last point; the receivers: black squares.
    EXPECT_GT(RedNear(plan, view, 1000, 60), 0);
    EXPECT_GT(RedNear(plan, view, 1500, 60), 0);
    int32 rx = 0, ry = 0;
    ASSERT_TRUE(view->WorldToDevice({1000, 200, 0}, rx, ry));
    int black = 0;
    for (int i = rx - 2; i <= rx + 2; ++i)
        for (int j = ry - 2; j <= ry + 2; ++j) black += IsBlack(plan.pixel(i, j)) ? 1 : 0;
    EXPECT_GE(black, 2);
    // The building row: red and dashed, so gaps along its line (seen closer).
    view->ZoomToBox({0, 550, 380, 0}, {0, 850, 460, 0});
    const QImage row = Picture(view);
    Save(row, "plan-view-building-row.png");
    int32 ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(view->WorldToDevice({600, 420, 0}, ax, ay));
    ASSERT_TRUE(view->WorldToDevice({1400, 420, 0}, bx, by));
    int redOnRow = 0, gaps = 0;
    bool wasRed = false;
    bx = std::min(bx, row.width() - 1);
    for (int i = std::max(ax, 0) + 3; i < bx - 3; ++i) {
        bool red = false;
        for (int j = ay - 1; j <= ay + 1; ++j)
            red = red || (row.valid(i, j) && IsRed(row.pixel(i, j)));
        redOnRow += red ? 1 : 0;
        if (wasRed && !red) ++gaps;
        wasRed = red;
    }
    EXPECT_GT(redOnRow, (bx - std::max(ax, 0)) / 3);
    EXPECT_GT(gaps, 3);
    view->ZoomToBox({0, -200, -300, 0}, {0, 2200, 550, 0});
    // Too small a rectangle is refused and changes nothing.
    boxes_->Clear();
    view->ZoomToBox({0, 10, 10, 0}, {0, 12.9f, 110, 0});
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Zoom Error");
    EXPECT_EQ(boxes_->Boxes()[0].text, "You have chosen a zoom area which is too small.");
    EXPECT_EQ(view->GetLowerCorner().x, -200);
    EXPECT_EQ(view->GetUpperCorner().y, 550);

    // Show/Hide: Barriers unticked, OK.
    QTimer presser;
    bool shown = false;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible() || shown) continue;
            shown = true;
            Save(dialog->grab().toImage(), "show-hide.png");
            for (auto* box : dialog->findChildren<QCheckBox*>())
                if (box->property("vekControlId").toInt() == 200 ||
                    (box->text() == "Barriers" && box->geometry().x() < 50))
                    box->setChecked(false);
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() == "OK") QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    presser.start(0);
    view->CmShowHide();
    presser.stop();
    EXPECT_TRUE(shown);
    EXPECT_EQ(view->GetDisplayState().BarriersShown(), 0);
    // The status bar shows the kinds the view shows now.
    const std::vector<uint32> kinds = app_->statusBar->ShownKinds();
    EXPECT_EQ(kinds.size(), 7u);
    const QImage hidden = Picture(view);
    Save(hidden, "plan-view-without-barriers.png");
    EXPECT_EQ(RedNear(hidden, view, 1000, 60), 0);
    EXPECT_GT(RedNear(hidden, view, 1000, 420), 0);  // the building row stays

    // Receiver names shown: text in the stroke font beside each square.
    view->GetDisplayState().SetReceiverTextShown(1);
    Doc()->GetDrawingData();
    view->theZORKXData->SetupLayers(view->GetDisplayState(), view, KX_MODIFY);
    view->ZoomToBox({0, 950, 150, 0}, {0, 1150, 320, 0});
    const QImage named = Picture(view);
    Save(named, "plan-view-receiver-names.png");
    int32 nx = 0, ny = 0;
    ASSERT_TRUE(view->WorldToDevice({1003, 204, 5}, nx, ny));
    int ink = 0;
    for (int i = nx; i < nx + 40 && i < named.width(); ++i)
        for (int j = std::max(ny - 30, 0); j <= ny && j < named.height(); ++j)
            ink += IsBlack(named.pixel(i, j)) ? 1 : 0;
    EXPECT_GT(ink, 10);
    // The square is filled, not only outlined.
    int32 fx = 0, fy = 0;
    ASSERT_TRUE(view->WorldToDevice({1001, 201, 5}, fx, fy));
    EXPECT_TRUE(IsBlack(named.pixel(fx, fy)));
}

// The plan view's own commands (the contour files, the cut lines) are wired in its own
// response table when it is made, by the parts it makes (the contour part by the maker the
// program installs at start-up), not registered with the application.
TEST_F(ProgramViews, PlanViewWiresItsOwnCommandsWhenMade) {
    OpenRun(WriteRun("wired", StandardSampleRun()));
    auto* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    for (const uint32 id :
         {kCmLoadContourSet, kCmSaveContourSet, kCmDeleteContourSet, kCmLoadGridFile,
          kCmSaveGridFile, kCmDeleteGridFile, kCmRecalcContours, kCmNewSkewView, kCmParallelNew})
        EXPECT_TRUE(view->HandlesCommand(id)) << id;
    EXPECT_TRUE(app_->IsCommandEnabled(kCmLoadContourSet));
    EXPECT_TRUE(app_->IsCommandEnabled(kCmNewSkewView));
}

TEST_F(ProgramViews, ShowHideRulesOfReceiversAndContours) {
    EnsureQApplication();
    FDisplayState availability;
    availability.SetAllObjectsShown(1);
    availability.SetDXFObjectsShown(1);
    availability.SetContoursShown(1);
    availability.SetDXFBackgroundShown(1);
    {
        FDisplayState edited;
        edited.SetContoursShown(1);
        FFilterDialog dialog(nullptr, edited, availability);
        ASSERT_TRUE(dialog.Create());
        for (int id : {223, 206, 212}) EXPECT_FALSE(dialog.Box(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(dialog.Box(237)->IsWindowEnabled());
        EXPECT_EQ(dialog.Box(237)->GetCheck(), 1);
        dialog.Box(237)->SetCheck(0);
        dialog.EvCommand(237);
        for (int id : {223, 206, 212}) EXPECT_TRUE(dialog.Box(id)->IsWindowEnabled()) << id;
        dialog.Box(206)->SetCheck(1);
        dialog.EvCommand(206);
        EXPECT_FALSE(dialog.Box(237)->IsWindowEnabled());
        dialog.Destroy();
    }
    {
        FDisplayState edited;  // nothing ticked
        FFilterDialog dialog(nullptr, edited, availability);
        ASSERT_TRUE(dialog.Create());
        dialog.Box(229)->SetCheck(1);
        dialog.EvCommand(229);
        EXPECT_EQ(dialog.Box(223)->GetCheck(), 1);
        EXPECT_EQ(dialog.Box(237)->GetCheck(), 0);
        EXPECT_EQ(dialog.Box(200)->GetCheck(), 1);
        EXPECT_EQ(dialog.Box(229)->GetCheck(), 0);
        dialog.CmOk();
        EXPECT_EQ(edited.ReceiversShown(), 1);
        EXPECT_EQ(edited.ContoursShown(), 0);
        EXPECT_EQ(edited.DXFBackgroundShown(), 1);
    }
}

// Every window on a run is captioned alike: its own name, then the run's title. The plan view
// the run opens in, a perspective opened from the menu and the input check's list.
TEST_F(ProgramViews, EveryWindowOnARunIsCaptionedWithItsNameThenTheRun) {
    OpenRun(WriteRun("captions", SampleRunWithErrors()));
    ASSERT_TRUE(app_->RouteCommand(kCmNewPerspectiveView));
    boxes_->QueueAnswer(IDYES);
    CheckInput(app_->frame, Doc());
    QApplication::processEvents();
    const std::string run = Doc()->GetTitle();
    ASSERT_FALSE(run.empty());
    std::vector<std::string> captions;
    for (TView* v : Doc()->Views()) {
        auto* window = dynamic_cast<TWindow*>(v);
        ASSERT_NE(window, nullptr) << v->GetViewName();
        TWindow* frame = window->GetParent();
        ASSERT_NE(frame, nullptr) << v->GetViewName();
        captions.push_back(frame->GetCaption());
        EXPECT_EQ(frame->GetCaption(), std::string(v->GetViewName()) + " : " + run);
    }
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Input Errors : " + run, "Perspective View : " + run,
                                        "Plan View : " + run}));
}

TEST_F(ProgramViews, InputCheckWritesIntoAListView) {
    OpenRun(WriteRun("errors", SampleRunWithErrors()));
    boxes_->QueueAnswer(IDYES);
    CheckInput(app_->frame, Doc());
    QApplication::processEvents();
    FListView* list = FindView<FListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTitle(), "Input Errors : " + Doc()->GetTitle());
    EXPECT_EQ(list->GetParent()->GetCaption(), list->GetTitle());
    EXPECT_EQ(list->Lines(), (std::vector<std::string>{"Degenerate segment: Roadway Ramp::point5",
                                                       "Found 1 error in input data"}));
    // Read-only: the edit commands do nothing there, and the run does not ask about it.
    EXPECT_FALSE(Doc()->IsDirty());
    QDir().mkpath("screenshots");
    app_->frame->GetHandle()->resize(1000, 700);
    QApplication::processEvents();
    app_->frame->GetHandle()->grab().save("screenshots/input-errors.png", "PNG");
}

TEST_F(ProgramViews, APathThatIsNoRunGetsAMessage) {
    app_->AddFiles({TFileDrop(RunPath("nothing here"), {}, true)});
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("is not a run"), std::string::npos);
    EXPECT_EQ(app_->CurrentRun(), nullptr);
    // The objects.dat of a run opens the run.
    const std::string path = WriteRun("dropped", StandardSampleRun());
    app_->AddFiles({TFileDrop(path + "/objects.dat", {}, true)});
    ASSERT_NE(Doc(), nullptr);
    FPlanView* plan = FindView<FPlanView>();
    ASSERT_NE(plan, nullptr);
    // The view's properties and name.
    char text[5] = {};
    EXPECT_EQ(plan->GetProperty(3, text, 4), 17);  // "Input Object View"
    EXPECT_STREQ(text, "Inpu");
    int16 value = 7;
    EXPECT_EQ(plan->GetProperty(4, &value, 1), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(plan->FindProperty("Icon ID"), 5);
    EXPECT_EQ(plan->FindProperty("Colour"), 0);
    EXPECT_EQ(plan->PropertyName(6), nullptr);
    EXPECT_EQ(Doc()->Query<vnQueryViewName>(ViewNameQueryStruct{"Plan View"}), plan);
    EXPECT_EQ(Doc()->Query<vnQueryViewName>(ViewNameQueryStruct{"Plan"}), nullptr);
    // The menu reaches the view: Show/Hide is enabled, New View > Plan makes a second plan view.
    TCommandEnabler showHide(kCmShowHide);
    app_->RouteCommandEnable(showHide);
    EXPECT_TRUE(showHide.GetEnabled());
    EXPECT_TRUE(app_->RouteCommand(kCmNewPlanView));
    QApplication::processEvents();
    int plans = 0;
    for (TView* v : Doc()->Views()) plans += dynamic_cast<FPlanView*>(v) ? 1 : 0;
    EXPECT_EQ(plans, 2);
}

// File | Import of an input file of the earlier program, the file dialog answered as a user
// would: Cancel leaves the run alone; a file chosen with "Import Shielding Factors" ticked
// brings its roadway, its receiver and the receiver's adjustment into the run, and the plan
// view widens to show them beside the run's own objects.
TEST_F(ProgramViews, ImportingAnInputFileJoinsTheRunAndThePlanViewShowsIt) {
    RegisterImportCommands(app_->Commands());  // as the program's start does
    OpenRun(WriteRun("imported", StandardSampleRun()));
    FPlanView* view = FindView<FPlanView>();
    ASSERT_NE(view, nullptr);
    Picture(view);
    ASSERT_TRUE(view->IsViewportReady());
    EXPECT_LT(view->GetUpperCorner().x, 3000);
    PtBase* db = Doc()->GetDatabase();
    const long roadways = PtAllSet<FRoadway>(db).GetNum();
    const long receivers = PtAllSet<FReceiver>(db).GetNum();
    // One roadway and one receiver far east of the run, a shielding factor of 7 between them.
    std::ofstream(runs_.path() / "far.dat") << "FAR AWAY\n2 1\nFAR RD\nCARS 900 50\nL /\n"
                                               "F1 4000 0 0\nF2 5000 0 0\nL /\n5 1\n"
                                               "FR1 4500 100 5\n6 1\nPART\n6 2\nHEADER\n7\n7/\n";

    TCommandEnabler import(kCmImportKelvora);
    app_->RouteCommandEnable(import);
    EXPECT_TRUE(import.GetEnabled());
    {
        FLongOperation busy(FLongOperationKind::Calculation);
        TCommandEnabler whileBusy(kCmImportKelvora);
        app_->RouteCommandEnable(whileBusy);
        EXPECT_FALSE(whileBusy.GetEnabled());
    }

    WhenModalOpens<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(app_->RouteCommand(kCmImportKelvora));
    EXPECT_EQ(PtAllSet<FRoadway>(db).GetNum(), roadways);
    EXPECT_FALSE(Doc()->IsDirty());

    std::string title;
    QStringList filters;
    QString box;
    WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle().toStdString();
        filters = d->nameFilters();
        auto* check = d->findChild<QCheckBox*>("checkBox1039");
        ASSERT_NE(check, nullptr);
        box = check->text();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        d->setDirectory(QString::fromStdString(runs_.path().string()));
        d->findChild<QLineEdit*>("fileNameEdit")->setText("far");  // the extension is added
        d->resize(700, 450);
        Save(d->grab().toImage(), "import-kelvora-dialog.png");
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(app_->RouteCommand(kCmImportKelvora));
    EXPECT_EQ(title, "Import Kelvora-2.0 Input File");
    EXPECT_EQ(filters, QStringList{"Kelvora-2 data (*.dat)"});
    EXPECT_EQ(box, "Import Shielding Factors");
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_EQ(PtAllSet<FRoadway>(db).GetNum(), roadways + 1);
    EXPECT_EQ(PtAllSet<FReceiver>(db).GetNum(), receivers + 1);
    EXPECT_EQ(PtAllSet<FRoadAdjustment>(db).GetNum(), 1);
    EXPECT_TRUE(Doc()->IsDirty());
    // The plan view marks the run changed; its own flag stays clear.
    EXPECT_EQ(view->GetDirty(), 0);

    // The view fits the whole drawing now: the run's objects and the new ones.
    EXPECT_GT(view->GetUpperCorner().x, 5000);
    EXPECT_LT(view->GetLowerCorner().x, 0);
    const QImage plan = Picture(view);
    Save(plan, "plan-view-after-import.png");
    int32 rx = 0, ry = 0;
    ASSERT_TRUE(view->WorldToDevice({4500, 100, 5}, rx, ry));
    int black = 0;
    for (int i = rx - 3; i <= rx + 3; ++i)
        for (int j = ry - 3; j <= ry + 3; ++j)
            black += plan.valid(i, j) && IsBlack(plan.pixel(i, j));
    EXPECT_GE(black, 2);
}

}  // namespace
}  // namespace vek::test
