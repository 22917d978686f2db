// The application object: the menus' enabled states for no run, an open run
// and a run with results, the commands and what they start, accelerators,
// help, the tool bar's position, dropped files, the printer check, views in
// child windows, re-numbering points and the refusals during long operations.
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/shellfixture.h"
#include "platform/owl/help.h"
#include "support/tempdir.h"

namespace vek::test {
namespace {

std::vector<QAction*> Items(QMenu* menu) {
    std::vector<QAction*> items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) {
            for (QAction* sub : Items(a->menu())) items.push_back(sub);
        } else {
            items.push_back(a);
        }
    }
    return items;
}

// Opens every menu (and pop-up) as the user would and reads what it shows.
std::map<uint32, bool> OpenEveryMenu(TFrameWindow& frame) {
    std::map<uint32, bool> shown;
    std::function<void(QMenu*)> open = [&](QMenu* menu) {
        menu->popup(QPoint(0, 0));
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu())
                open(a->menu());
            else
                shown[a->data().toUInt()] = a->isEnabled();
        }
        menu->hide();
    };
    for (QMenu* menu : frame.GetMenus()) open(menu);
    return shown;
}

// Enabled without a run: the run manager's New and Open, Exit, Move Tool Bar and Help.
const std::set<uint32> kAlways = {kCmFileNew,          kCmFileOpen,     kCmExit,
                                  kCmMoveToolBar,      kCmHelpContents, kCmHelpMenuItems,
                                  kCmHelpShortcuts,    kCmHelpPolicy,   kCmHelpUsing,
                                  kCmHelpIntroduction, kCmHelpAbout};
// Added by an open run (with a receiver and a roadway, unchanged).
const std::set<uint32> kWithRun = {kCmFileSaveAs,
                                   kCmFileClose,
                                   kCmNewPlanView,
                                   kCmNewPerspectiveView,
                                   kCmRunIdentification,
                                   kCmGeneralSetup,
                                   kCmObjectDefaults,
                                   kCmUserVehicles,
                                   kCmInputRoadways,
                                   kCmInputReceivers,
                                   kCmInputBarriers,
                                   kCmInputBuildingRows,
                                   kCmInputTerrainLines,
                                   kCmInputGroundZones,
                                   kCmInputTreeZones,
                                   kCmInputContourZones,
                                   kCmRenumberPoints,
                                   kCmCalculateSoundLevels,
                                   kCmContourLevels,
                                   kCmTableRoadways,
                                   kCmTableVekTraffic,
                                   kCmTableUserTraffic,
                                   kCmTableReceivers,
                                   kCmTableAdjustments,
                                   kCmTableBarriers,
                                   kCmTableBuildingRows,
                                   kCmTableTerrainLines,
                                   kCmTableGroundZones,
                                   kCmTableTreeZones,
                                   kCmTableContourZones,
                                   kCmTableStructureBarriers,
                                   kCmTableReflectorBarriers,
                                   kCmTableBarrierDetails,
                                   kCmTableBarrierSegments};
// Added by results (results-valid flag 1 or 2).
const std::set<uint32> kWithResults = {kCmTableSoundLevels, kCmTableDiagnosisByBarrier,
                                       kCmTableDiagnosisByVehicle};

void ExpectMenus(TFrameWindow& frame, const std::set<uint32>& enabled, const char* state) {
    const std::map<uint32, bool> shown = OpenEveryMenu(frame);
    EXPECT_EQ(shown.size(), 168u);  // every item of the menu, each once
    for (const auto& [id, isEnabled] : shown)
        EXPECT_EQ(isEnabled, enabled.count(id) != 0) << state << ": command " << id;
}

TEST_F(Shell, MenusForNoRunOpenRunAndResults) {
    ExpectMenus(*app->frame, kAlways, "no run");

    OpenRun();
    std::set<uint32> open = kAlways;
    open.insert(kWithRun.begin(), kWithRun.end());
    ExpectMenus(*app->frame, open, "open run");

    runs->resultsValid = 2;
    std::set<uint32> results = open;
    results.insert(kWithResults.begin(), kWithResults.end());
    ExpectMenus(*app->frame, results, "results");
    // The results tables as the program registers them: enabled by all (2) or some (1) results.
    for (int16 flag : {0, 1, 2, 3, -1}) {
        runs->resultsValid = flag;
        for (uint32 id :
             {kCmTableSoundLevels, kCmTableDiagnosisByBarrier, kCmTableDiagnosisByVehicle})
            EXPECT_EQ(Enabled(id), flag == 1 || flag == 2) << "flag " << flag << ", " << id;
    }
    runs->resultsValid = 0;

    run->SetDirty(true);
    EXPECT_TRUE(Enabled(kCmFileSave));
}

// The menu bar reads as the resource: titles and a few items in place.
TEST_F(Shell, MenuTitlesAndItems) {
    const std::vector<QMenu*> menus = app->frame->GetMenus();
    ASSERT_EQ(menus.size(), 12u);
    const struct {
        int menu;
        std::size_t items;
        const char* first;
        const char* last;
    } cases[] = {
        {0, 12, "&New", "E&xit\tAlt+F4"},
        {1, 38, "&Undo\tAlt+BkSp", "Collapse/&Expand Spread Sheet Columns"},
        {2, 20, "&Plan", "Move Tool &Bar"},
        {4, 22, "&User-defined Vehicles", "Re-nu&mber VEK points"},
        {5, 1, "&Sound Levels", "&Sound Levels"},
        {9, 25, "&Roadways", "E&xport"},
        {10, 5, "&Cascade", "C&lose All"},
        {11, 7, "&Contents", "&About VEK"},
    };
    for (const auto& c : cases) {
        const std::vector<QAction*> items = Items(menus[static_cast<std::size_t>(c.menu)]);
        ASSERT_EQ(items.size(), c.items) << c.menu;
        EXPECT_EQ(items.front()->text().toStdString(), c.first) << c.menu;
        EXPECT_EQ(items.back()->text().toStdString(), c.last) << c.menu;
    }
}

// A command that needs a part of the program that is not there yet (nobody
// registered it) stays disabled, and does nothing; without a run every
// registered command is disabled.
TEST_F(Shell, CommandsWithoutTheirPartStayDisabled) {
    EXPECT_FALSE(Enabled(kCmInputRoadways));
    EXPECT_FALSE(app->RouteCommand(kCmInputRoadways));
    OpenRun();
    app->Commands() = FCommandRegistry{};
    for (uint32 id : {kCmNewPlanView, kCmInputRoadways, kCmCalculateSoundLevels, kCmTableVekTraffic,
                      kCmContourLevels, kCmRunIdentification})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(app->RouteCommand(kCmInputRoadways));
    EXPECT_TRUE(calls.empty());
}

// Handlers start their part with the main window and the current run; a
// command's own enabler decides, and a disabled command does not run.
TEST_F(Shell, CommandsStartTheirPartOnTheRun) {
    OpenRun();
    EXPECT_TRUE(app->RouteCommand(kCmInputRoadways));
    EXPECT_TRUE(app->RouteCommand(kCmCalculateSoundLevels));
    EXPECT_EQ(calls, (std::vector<std::string>{"roadway dialog", "calculate"}));
    EXPECT_EQ(parents[0], app->frame);
    EXPECT_EQ(runsSeen[1], static_cast<FRun*>(run));
    // The traffic choice dialog has no menu item; its command still works.
    EXPECT_TRUE(app->RouteCommand(kCmInputTraffic));
    calculationRefused = true;
    EXPECT_FALSE(Enabled(kCmCalculateSoundLevels));
    EXPECT_FALSE(app->RouteCommand(kCmCalculateSoundLevels));
    EXPECT_EQ(calls.size(), 3u);
}

// Mend: Close, Close All and Exit are refused while a long operation runs, and
// so is closing the main window or a view's window.
TEST_F(Shell, NothingClosesDuringALongOperation) {
    OpenRun();
    auto* view = new FakeView(*run);
    app->EvNewView(*view);
    ASSERT_EQ(app->frame->GetClientWindow()->GetChildren().size(), 1u);
    EXPECT_TRUE(Enabled(kCmFileClose));
    EXPECT_TRUE(Enabled(kCmCloseChildren));
    EXPECT_TRUE(Enabled(kCmExit));
    {
        auto progress = CreateProgressDialog(app->frame, 0, 10, "Calculating");
        for (uint32 id : {kCmFileClose, kCmCloseChildren, kCmExit}) {
            EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_FALSE(app->RouteCommand(id)) << id;
        }
        EXPECT_FALSE(app->CanClose());
        EXPECT_FALSE(app->frame->GetHandle()->close());
        TMDIChild* child = app->frame->GetClientWindow()->GetChildren()[0];
        EXPECT_FALSE(child->GetHandle()->close());
        EXPECT_TRUE(Enabled(kCmHelpAbout));  // other commands go on
    }
    {
        FLongOperation calculation(FLongOperationKind::Calculation);  // without a dialog too
        EXPECT_FALSE(Enabled(kCmExit));
    }
    EXPECT_TRUE(Enabled(kCmExit));
    EXPECT_EQ(app->frame->GetClientWindow()->GetChildren().size(), 1u);
}

// A new view gets a child window with its icon and makes its run the current
// one; closing the child window deletes the view, and the run closes with its
// last view.
TEST_F(Shell, ViewsLiveInChildWindows) {
    OpenRun();
    docs->SetCurrentDoc(nullptr);
    auto* view = new FakeView(*run, 1008);
    int zooms = 0;
    view->window.SetCommandHandler(kCmZoomIn, [&] { ++zooms; });
    app->EvNewView(*view);
    std::vector<TMDIChild*> children = app->frame->GetClientWindow()->GetChildren();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetClientWindow(), &view->window);
    EXPECT_EQ(children[0]->GetIconId(), 1008u);
    EXPECT_EQ(docs->GetCurrentDoc(), run);
    EXPECT_TRUE(app->RouteCommand(kCmZoomIn));
    EXPECT_EQ(zooms, 1);

    EXPECT_TRUE(children[0]->GetHandle()->close());
    QApplication::processEvents();
    EXPECT_TRUE(app->frame->GetClientWindow()->GetChildren().empty());
    EXPECT_TRUE(docs->Documents().empty());
    EXPECT_EQ(docs->GetCurrentDoc(), nullptr);
}

// Accelerators reach the view in the active child; the keys without an action are taken.
TEST_F(Shell, AcceleratorsReachTheActiveView) {
    OpenRun();
    auto* view = new FakeView(*run);
    std::vector<uint32> got;
    for (uint32 id : {kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditUndo, kCmEditClear})
        view->window.SetCommandHandler(id, [&got, id] { got.push_back(id); });
    app->EvNewView(*view);
    QWidget* w = app->frame->GetHandle();
    QTest::keyClick(w, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(got, (std::vector<uint32>{kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditUndo,
                                        kCmEditClear}));
    EXPECT_TRUE(calls.empty());
}

// A window of a view holding a text field, as a cell editor does.
class FieldWindow : public TWindow {
protected:
    QWidget* CreateHandle(QWidget* parent) override {
        auto* w = new QWidget(parent);
        field = new QLineEdit(w);
        return w;
    }

public:
    QLineEdit* field = nullptr;
};

class FieldView : public TView {
public:
    explicit FieldView(TDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Field View"; }
    TWindow* GetWindow() override { return &window; }
    FieldWindow window;
};

// Mend: an accelerator whose command nobody carries out leaves the key to the text field in
// focus, so Shift+Insert pastes and Shift+Delete cuts inside a view's field.
TEST_F(Shell, DisabledAcceleratorsLeaveTheKeyToTheField) {
    OpenRun();
    auto* view = new FieldView(*run);
    app->EvNewView(*view);
    QLineEdit* field = view->window.field;
    ASSERT_NE(field, nullptr);
    app->frame->Show(SW_SHOW);
    field->setFocus();
    QApplication::clipboard()->setText("pasted");
    EXPECT_FALSE(Enabled(kCmEditPaste));
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "pasted");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "pasted");
}

// Tool buttons show their command's hint as a tooltip.
TEST_F(Shell, ToolButtonsShowTheirHint) {
    QToolButton* help = nullptr;
    for (QToolButton* b : app->frame->GetHandle()->findChildren<QToolButton*>())
        if (b->toolTip() == QString::fromStdString(*ApplicationModule().FindString(kCmHelpTopic)))
            help = b;
    EXPECT_NE(help, nullptr);
}

class ShellHelp : public Shell {
protected:
    void TearDown() override {
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
        WinHelp(nullptr, "brev.hlp", HELP_QUIT, 0);
        Shell::TearDown();
    }
};

// F1 alone opens the contents; a command chosen with F1 held opens its topic
// and is not carried out.
TEST_F(ShellHelp, F1OpensContentsOrTheCommandsTopic) {
    OpenRun();
    QWidget* w = app->frame->GetHandle();
    QTest::keyPress(w, Qt::Key_F1);
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "contents.html");
    EXPECT_EQ(app->mainHelpOpened, 1);
    EXPECT_TRUE(app->RouteCommand(kCmCalculateSoundLevels));
    QTest::keyRelease(w, Qt::Key_F1);
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "24384.html#c137");
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(app->RouteCommand(kCmHelpShortcuts));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "24385.html");
    EXPECT_TRUE(app->RouteCommand(kCmHelpIntroduction));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "24383.html");
    EXPECT_TRUE(app->RouteCommand(kCmHelpUsing));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "helponhelp.html");
}

// At the end only the help files that were opened are asked to quit.
TEST_F(ShellHelp, ClosingQuitsOnlyTheOpenedHelp) {
    EXPECT_TRUE(app->RouteCommand(kCmHelpPolicy));
    EXPECT_EQ(app->policyHelpOpened, 1);
    EXPECT_EQ(app->mainHelpOpened, 0);
    EXPECT_EQ(CurrentHelpPage("brev.hlp"), "contents.html");
    EXPECT_TRUE(app->CanClose());
    EXPECT_EQ(CurrentHelpPage("brev.hlp"), "");
}

// Move Tool Bar goes top, left, right and back to the top, tiled vertically at the sides.
TEST_F(Shell, MoveToolBarCycles) {
    using L = TDecoratedMDIFrame::TLocation;
    using D = TGadgetWindow::TTileDirection;
    const struct {
        L side;
        D direction;
    } steps[] = {{L::Left, D::Vertical}, {L::Right, D::Vertical}, {L::Top, D::Horizontal}};
    EXPECT_EQ(app->frame->GetLocation(*TheToolBar), L::Top);
    for (const auto& s : steps) {
        EXPECT_TRUE(app->RouteCommand(kCmMoveToolBar));
        EXPECT_EQ(app->frame->GetLocation(*TheToolBar), s.side);
        EXPECT_EQ(TheToolBar->GetDirection(), s.direction);
    }
    EXPECT_EQ(app->toolBarPosition, 0);
}

// Highlighting a pop-up shows its first item's hint.
TEST_F(Shell, PopupHintIsItsFirstItems) {
    QMenu* edit = app->frame->GetMenus()[1];
    edit->popup(QPoint(0, 0));
    EXPECT_EQ(app->frame->GetHintCommand(), kCmEditUndo);
    EXPECT_EQ(TheStatusBar->GetHintText(), "Reverses the last operation");
    edit->hide();
}

// Dropped runs (a run directory or its objects.dat) go to the run manager in
// order; anything else is refused with a message.
TEST_F(Shell, DroppedFilesOpenThroughTheRunManager) {
    TempDir runs;
    for (const char* name : {"a", "b"}) {
        std::filesystem::create_directories(runs.path() / name);
        std::ofstream(runs.path() / name / "objects.dat") << "";
    }
    const std::string a = (runs.path() / "a").string(), b = (runs.path() / "b").string();
    TDropInfo drop;
    drop.files = {{a + "/objects.dat", {10, 20}, true},
                  {(runs.path() / "notes.txt").string(), {10, 20}, true},
                  {b, {10, 20}, true}};
    app->frame->EvDropFiles(drop);
    EXPECT_EQ(docs->created, (std::vector<std::string>{a, b}));
    EXPECT_EQ(docs->createFlags, (std::vector<long>{0, 0}));
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_NE(boxes->Boxes()[0].text.find("notes.txt\" is not a run"), std::string::npos);
    // Files dropped on the client area arrive the same way.
    app->frame->GetClientWindow()->EvDropFiles(drop);
    EXPECT_EQ(docs->created.size(), 4u);
}

TEST(FileFilters, MatchNamesInAnyCase) {
    EXPECT_TRUE(MatchesFileFilter("objects.dat", "/a/b/Objects.DAT"));
    EXPECT_TRUE(MatchesFileFilter("*.grd;*.dat", "x.dat"));
    EXPECT_FALSE(MatchesFileFilter("*.grd", "x.dat"));
    EXPECT_FALSE(MatchesFileFilter("", "x.dat"));
    EXPECT_TRUE(MatchesFileFilter("run?.*", "run1.idx"));
}

// The default printer is checked only for the "windows" section and only once
// a printer object exists; a different device replaces the printer object.
TEST_F(Shell, DefaultPrinterCheck) {
    SetDefaultPrinterSource([] { return std::string("Office,PS,lpt1"); });
    app->EvWinIniChange("windows");
    EXPECT_EQ(app->printer, nullptr);
    TPrinter* first = &app->UsePrinter();
    app->EvWinIniChange("devices");
    EXPECT_EQ(app->printer, first);
    app->EvWinIniChange("windows");  // the same printer
    EXPECT_EQ(app->printer, first);
    SetDefaultPrinterSource([] { return std::string("Plotter,HPGL,lpt2"); });
    app->EvWinIniChange("windows");
    ASSERT_NE(app->printer, nullptr);
    EXPECT_EQ(app->printer->GetDevice(), "Plotter");
    SetDefaultPrinterSource([] { return std::string(); });  // no printer any more
    app->printing = 1;                                      // not while the printer is in use
    app->EvWinIniChange("windows");
    EXPECT_EQ(app->printer->GetDevice(), "Plotter");
    app->printing = 0;
    app->EvWinIniChange("windows");
    ASSERT_NE(app->printer, nullptr);
    EXPECT_EQ(app->printer->GetDevice(), "");
    TPrinter* pdf = app->printer;
    app->EvWinIniChange("windows");  // still none: the same printer object
    EXPECT_EQ(app->printer, pdf);
    // Without a printer the jobs go to a PDF file, so printing stays usable.
    EXPECT_EQ(app->printer->GetSetupError(), 0);
    EXPECT_TRUE(app->printer->PrintsToFile());
    SetDefaultPrinterSource(nullptr);
}

// 3 receivers of 1 point and 2 barriers of 4 points: receiver points 1 to 3,
// barrier points 1 to 8, counters 3 and 8, the preferences stored once.
TEST_F(Shell, RenumberPointsByKind) {
    OpenRun();
    runs->objects[FRunObjectKind::Receiver] = {{"R1", {7}}, {"R2", {4}}, {"R3", {9}}};
    runs->objects[FRunObjectKind::Barrier] = {{"B1", {5, 6, 7, 8}}, {"B2", {1, 2, 3, 4}}};
    runs->objects[FRunObjectKind::Roadway].clear();
    runs->counters[0] = 9;
    runs->counters[1] = 12;
    boxes->QueueAnswer(IDYES);
    EXPECT_TRUE(app->RouteCommand(kCmRenumberPoints));

    auto numbers = [&](FRunObjectKind k) {
        std::vector<int16> all;
        for (const FakeObject& o : runs->objects[k])
            all.insert(all.end(), o.numbers.begin(), o.numbers.end());
        return all;
    };
    EXPECT_EQ(numbers(FRunObjectKind::Receiver), (std::vector<int16>{1, 2, 3}));
    EXPECT_EQ(numbers(FRunObjectKind::Barrier), (std::vector<int16>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(runs->counters[0], 3);
    EXPECT_EQ(runs->counters[1], 8);
    EXPECT_EQ(runs->counters[2], 0);  // no roadways
    EXPECT_EQ(runs->stores, 1);
    EXPECT_EQ(runs->markChanged, (std::vector<std::pair<bool, bool>>{{false, true}}));
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].caption, "Re-Number Points");
    EXPECT_EQ(boxes->Boxes()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes->Boxes()[1].caption, "Point Re-Numbering Completed");
    EXPECT_EQ(boxes->Boxes()[1].text.rfind("For the new point numbers", 0), 0u);
    EXPECT_FALSE(IsLongOperationRunning());  // the progress dialog is gone
}

// Answering No changes nothing; a failing object is reported and the rest go on.
TEST_F(Shell, RenumberNoAndErrors) {
    OpenRun();
    runs->objects[FRunObjectKind::Receiver] = {{"R1", {7}}, {"bad", {5}, true}};
    runs->objects[FRunObjectKind::Barrier] = {{"B1", {5, 6}}};
    boxes->QueueAnswer(IDNO);
    app->RouteCommand(kCmRenumberPoints);
    EXPECT_EQ(runs->objects[FRunObjectKind::Receiver][0].numbers[0], 7);
    EXPECT_EQ(runs->stores, 0);
    EXPECT_TRUE(runs->markChanged.empty());

    boxes->Clear();
    boxes->QueueAnswer(IDYES);
    app->RouteCommand(kCmRenumberPoints);
    EXPECT_EQ(runs->objects[FRunObjectKind::Receiver][0].numbers[0], 1);
    EXPECT_EQ(runs->objects[FRunObjectKind::Barrier][0].numbers, (std::vector<int16>{1, 2}));
    EXPECT_EQ(runs->counters[0], 1);
    EXPECT_EQ(runs->stores, 1);
    ASSERT_EQ(boxes->Boxes().size(), 3u);  // question, database error, completion
    EXPECT_EQ(boxes->Boxes()[1].caption, "DB Error");
    EXPECT_NE(boxes->Boxes()[1].text.find("NEWPRAPP"), std::string::npos);
}

}  // namespace
}  // namespace vek::test
