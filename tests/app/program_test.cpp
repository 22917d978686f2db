// The program as its entry builds it: every part's templates, views, dialogs and commands
// installed and registered, the main window up offscreen, a new run open. The menus are
// walked as the user sees them, and views and dialogs are brought back as the user asks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/gaugedlg.h"
#include "app/keyhelp.h"
#include "app/newprapp.h"
#include "app/zorrunaccess.h"
#include "calcsnd/calcdebg.h"
#include "document/poetdoc.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "parallel/pbarview.h"
#include "platform/core/vekini.h"
#include "platform/owl/help.h"
#include "platform/owl/qtapp.h"
#include "platform/owl/qtuiservices.h"
#include "programfixture.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "views/arcview.h"
#include "views/barrview.h"
#include "views/persview.h"
#include "views/planview.h"
#include "views/viewnames.h"
#include "views/viewtpl.h"
#include "views/zorview.h"

namespace vek::test {
namespace {

class Program : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        app_->frame->GetHandle()->resize(1200, 900);
        OpenNewRun("new");
        QApplication::processEvents();
        boxes_->Clear();
    }
    void TearDown() override {
        EndProgram();
        ProgramTest::TearDown();
    }

    TView* ViewNamed(const char* name) {
        for (TView* v : Doc()->Views())
            if (std::string(v->GetViewName()).rfind(name, 0) == 0) return v;
        return nullptr;
    }

    // The commands of the list that some window of the program answers along the command
    // route, with one of the run's windows active in turn: the plan view (the graphic views'
    // and the shell's commands), an input dialog (its sheet's rows), a table (its rows), the
    // roadway profile (its own registration), the barrier view and the parallel-barrier view
    // (the designs' own commands) and a list view (its Clear).
    std::set<uint32> Answered(const std::vector<uint32>& ids) {
        std::vector<TView*> windows;
        windows.push_back(ViewNamed(kPlanViewName));
        EXPECT_TRUE(app_->RouteCommand(kCmInputRoadways));
        windows.push_back(ViewNamed("Roadway Input"));
        Activate(windows.front());
        EXPECT_TRUE(app_->RouteCommand(kCmTableRoadways));
        windows.push_back(ViewNamed("Roadway Input Table"));
        windows.push_back(NewArcView(*Doc()));
        windows.push_back(NewBarrierElevationView(*Doc()));
        windows.push_back(NewParallelBarrierView(*Doc()));
        windows.push_back(dynamic_cast<TView*>(NewListView(Doc())));
        std::set<uint32> answered;
        for (TView* window : windows) {
            EXPECT_NE(window, nullptr);
            if (!window) continue;
            Activate(window);
            for (const uint32 id : ids) {
                bool handler = app_->HandlesCommand(id);
                for (TWindow* w : app_->CommandChain()) handler = handler || w->HandlesCommand(id);
                if (handler) answered.insert(id);
            }
        }
        return answered;
    }
};

// The Qt key of a view table's or an accelerator's key.
Qt::Key QtKeyOf(uint32 vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= kVkF1 && vk < kVkF1 + 24) return Qt::Key(Qt::Key_F1 + (vk - kVkF1));
    switch (vk) {
        case VK_PRIOR:
            return Qt::Key_PageUp;
        case VK_NEXT:
            return Qt::Key_PageDown;
        case VK_LEFT:
            return Qt::Key_Left;
        case VK_RIGHT:
            return Qt::Key_Right;
        case VK_UP:
            return Qt::Key_Up;
        case VK_DOWN:
            return Qt::Key_Down;
        case kVkDelete:
            return Qt::Key_Delete;
        case kVkInsert:
            return Qt::Key_Insert;
        case kVkBack:
            return Qt::Key_Backspace;
        default:
            ADD_FAILURE() << "no Qt key for " << vk;
            return Qt::Key_unknown;
    }
}

struct MenuItem {
    uint32 id;
    std::string path;  // "&Input > In&put Check"
};

void Collect(QMenu* menu, const std::string& path, std::vector<MenuItem>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const std::string here = path + " > " + action->text().toStdString();
        if (QMenu* sub = action->menu()) {
            Collect(sub, here, items);
        } else if (const uint32 id = action->data().toUInt(); id != 0) {
            items.push_back({id, here});
        }
    }
}

// Every item of the program's menus reaches a handler along the command route in one of the
// run's windows. A command nobody wired would stay greyed for good; only the few below are
// answered nowhere, each for its reason.
TEST_F(Program, EveryMenuItemHasAHandler) {
    ASSERT_NE(Doc(), nullptr);
    const std::map<uint32, const char*> unanswered = {
        {kCmImportantReflections, "its handler was never written; the item stays greyed"},
    };

    std::vector<MenuItem> items;
    for (QMenu* menu : app_->frame->GetMenus()) Collect(menu, menu->title().toStdString(), items);
    ASSERT_GT(items.size(), 100u);

    std::vector<uint32> ids;
    for (const MenuItem& item : items) ids.push_back(item.id);
    const std::set<uint32> answered = Answered(ids);
    for (const MenuItem& item : items) {
        const bool listed = unanswered.count(item.id) != 0;
        if (listed)
            EXPECT_EQ(answered.count(item.id), 0u)
                << item.path << " (" << item.id << ") is answered now: take it off the list";
        else
            EXPECT_EQ(answered.count(item.id), 1u)
                << item.path << " (" << item.id << ") has no handler in any window";
    }
}

// The plan view's commands that open views or fill lists of higher parts of the program are
// wired by those parts at start-up (the parallel-barrier view's maker, the registry), and the
// barrier view reaches its tables and design names through services installed the same way.
// One left unwired would grey its command (or make it do nothing) without a word, so with the
// plan view active every such command of the program's own start is enabled, and no service
// is empty.
TEST_F(Program, EveryServiceOfThePlanAndBarrierViewsIsInstalled) {
    Activate(ViewNamed(kPlanViewName));
    const std::pair<uint32, const char*> planCommands[] = {
        {kCmDesignNew, "new barrier design"},
        {kCmDesignOpen, "open barrier design"},
        {kCmNewProfileView, "roadway profile"},
        {kCmParallelNew, "new parallel design"},
        {kCmParallelOpen, "open parallel design"},
        {kCmStructureBarriers, "structure barriers"},
        {kCmAdjustmentFactors, "adjustment factors"},
        {kCmSoundLevelContour, "sound level contour"},
        {kCmNoiseReductionContour, "noise reduction contour"},
        {kCmLevelDifferenceContour, "level difference contour"},
    };
    for (const auto& [id, name] : planCommands) EXPECT_TRUE(app_->IsCommandEnabled(id)) << name;

    const FBarrierViewServices& barrier = BarrierViewServices();
    const std::vector<std::pair<const char*, bool>> services = {
        {"ask design name", static_cast<bool>(barrier.askDesignName)},
        {"choose design", static_cast<bool>(barrier.chooseDesign)},
        {"sound levels table", static_cast<bool>(barrier.soundLevels)},
        {"diagnosis by barrier table", static_cast<bool>(barrier.diagnosisByBarrier)},
        {"diagnosis by vehicle table", static_cast<bool>(barrier.diagnosisByVehicle)},
        {"barrier details table", static_cast<bool>(barrier.barrierDetails)},
        {"barrier segment details table", static_cast<bool>(barrier.barrierSegmentDetails)},
    };
    for (const auto& [name, installed] : services) EXPECT_TRUE(installed) << name;
}

// The graphic views' and the list view's templates, in their order; only the plan and the
// perspective are offered to the user.
TEST_F(Program, ViewTemplatesAreRegisteredInTheirOrder) {
    std::vector<std::pair<std::string, bool>> views;  // description, hidden
    for (const auto& tpl : app_->GetDocManager()->Templates())
        if (tpl->GetDescription().find("View") != std::string::npos ||
            tpl->GetDescription() == kSkewSectionName)
            views.emplace_back(tpl->GetDescription(), (tpl->GetFlags() & dtHidden) != 0);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Plan View", false},   {"Perspective View", false},
        {"Skew Section", true}, {"Roadway Profile View", true},
        {"Barrier View", true}, {"Parallel Barrier View", true},
        {"List View", true},
    };
    EXPECT_EQ(views, expected);
}

// An input dialog chosen again while it is minimised comes back at its size, in front,
// and no second one is made.
TEST_F(Program, ChoosingAMinimisedDialogRestoresIt) {
    ASSERT_TRUE(app_->RouteCommand(kCmInputReceivers));
    TView* dialog = ViewNamed("Receiver Input");
    QMdiSubWindow* frame = FrameOf(dialog);
    ASSERT_NE(frame, nullptr);
    Activate(ViewNamed(kPlanViewName));
    frame->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());

    ASSERT_TRUE(app_->RouteCommand(kCmInputReceivers));
    QApplication::processEvents();
    EXPECT_EQ(ViewNamed("Receiver Input"), dialog);
    int dialogs = 0;
    for (TView* v : Doc()->Views()) dialogs += std::string(v->GetViewName()) == "Receiver Input";
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
}

// Opening the open run again, by File Open or a drop however its path is written, brings its
// plan view forward (restored when minimised) instead of the lock's "in use" refusal, which
// is left for another program. With its plan view closed, the run gets a new one.
TEST_F(Program, OpeningTheOpenRunAgainBringsItsPlanViewForward) {
    // The scripted directory choosers, with windows raised as the program raises them.
    struct RaisingUi : ScriptedUi {
        void BringToTop(TWindow* window) override { qt.BringToTop(window); }
        QtUiServices qt;
    };
    auto raising = std::make_unique<RaisingUi>();
    ui_ = raising.get();
    const auto scripted = SetUiServices(std::move(raising));

    FZORDocument* doc = Doc();
    ASSERT_NE(doc, nullptr);
    TView* plan = ViewNamed(kPlanViewName);
    ASSERT_NE(plan, nullptr);
    const std::string dir = RunPath("new");
    auto planViews = [this] {
        int n = 0;
        for (TView* v : Doc()->Views()) n += std::string(v->GetViewName()) == kPlanViewName;
        return n;
    };
    auto fileOpen = [this](const std::string& path) {
        ui_->directories.push_back(path);
        ASSERT_TRUE(app_->RouteCommand(kCmFileOpen));
    };
    auto drop = [this](const std::string& path) {
        TDropInfo info;
        info.files = {{path, {10, 10}, true}};
        app_->frame->EvDropFiles(info);
    };
    std::filesystem::create_directory_symlink(dir, RunPath("link"));
    const struct {
        const char* how;
        std::function<void()> open;
        bool minimised;
    } cases[] = {
        {"File Open", [&] { fileOpen(dir); }, false},
        {"File Open of objects.dat", [&] { fileOpen(dir + "/objects.dat"); }, true},
        {"a drop with a trailing /", [&] { drop(dir + "/"); }, false},
        {"a drop of objects.dat", [&] { drop(dir + "/objects.dat"); }, true},
        {"a drop through a link", [&] { drop(RunPath("link")); }, false},
        {"a drop by a path with ..", [&] { drop(dir + "/../new"); }, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(app_->RouteCommand(kCmInputReceivers));
        QApplication::processEvents();
        QMdiSubWindow* frame = FrameOf(plan);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->mdiArea()->activeSubWindow(), frame) << c.how;
        if (c.minimised) frame->showMinimized();
        QApplication::processEvents();
        ASSERT_EQ(frame->isMinimized(), c.minimised) << c.how;

        c.open();
        QApplication::processEvents();
        EXPECT_TRUE(boxes_->Boxes().empty()) << c.how << ": " << boxes_->Boxes()[0].text;
        boxes_->Clear();
        EXPECT_EQ(app_->GetDocManager()->Documents().size(), 1u) << c.how;
        EXPECT_EQ(Doc(), doc) << c.how;
        EXPECT_EQ(planViews(), 1) << c.how;
        EXPECT_FALSE(frame->isMinimized()) << c.how;
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame) << c.how;
    }

    // Its plan view closed, the run stays open in its dialog and opens a plan view again.
    FrameOf(plan)->close();
    QApplication::processEvents();
    ASSERT_EQ(app_->GetDocManager()->Documents().size(), 1u);
    ASSERT_EQ(planViews(), 0);
    drop(dir);
    QApplication::processEvents();
    EXPECT_TRUE(boxes_->Boxes().empty());
    EXPECT_EQ(app_->GetDocManager()->Documents().size(), 1u);
    EXPECT_EQ(planViews(), 1);
}

// The Window menu of the main menu: the pop-up that holds Cascade.
QMenu* WindowMenu(TFrameWindow& frame) {
    for (QMenu* menu : frame.GetMenus())
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == kCmCascadeChildren) return menu;
    return nullptr;
}

QAction* MenuAction(QMenu* menu, uint32 id) {
    for (QAction* a : menu->actions())
        if (a->data().toUInt() == id) return a;
    return nullptr;
}

// Every window a run opens lies whole inside the client area, at its own size where it has
// one (the input dialogs, the Tree Zone dialog among them); Cascade and Tile from the Window
// menu keep every window whole and usable; the menu lists the open windows and brings the
// chosen one forward; Ctrl+F6, Ctrl+Shift+F6 and Ctrl+Tab move between them, Ctrl+F4 closes
// the active one, and the window after a maximised one comes forward maximised.
TEST_F(Program, WindowsOpenInsideTheFrameAndTheWindowMenuArrangesThem) {
    QMdiArea* area = qobject_cast<QMdiArea*>(app_->frame->GetClientWindow()->GetHandle());
    ASSERT_NE(area, nullptr);
    // The frame of a 1400 x 1000 screen.
    app_->frame->GetHandle()->showNormal();
    app_->frame->GetHandle()->setGeometry(0, 0, 1400, 1000);
    QApplication::processEvents();
    for (uint32 id : {kCmInputReceivers, kCmInputTreeZones, kCmInputRoadways, kCmNewPlanView,
                      kCmNewPerspectiveView, kCmInputBarriers}) {
        Activate(ViewNamed(kPlanViewName));
        ASSERT_TRUE(app_->RouteCommand(id)) << id;
        QApplication::processEvents();
    }
    ASSERT_NE(NewBarrierElevationView(*Doc()), nullptr);
    ASSERT_NE(NewParallelBarrierView(*Doc()), nullptr);
    QApplication::processEvents();
    const QRect room(QPoint(0, 0), area->viewport()->size());
    ASSERT_GT(room.width(), 1000);
    auto subs = [&] { return area->subWindowList(QMdiArea::CreationOrder); };
    ASSERT_EQ(subs().size(), 9);
    auto allInside = [&](const char* when) {
        for (QMdiSubWindow* sub : subs()) {
            EXPECT_TRUE(room.contains(sub->geometry()))
                << when << ": " << sub->windowTitle().toStdString() << " at " << sub->geometry().x()
                << "," << sub->geometry().y() << " " << sub->geometry().width() << "x"
                << sub->geometry().height();
            // A dialog shows its whole face.
            if (QWidget* w = sub->widget(); w && w->minimumSize() == w->maximumSize()) {
                EXPECT_TRUE(sub->contentsRect().size().expandedTo(w->size()) ==
                            sub->contentsRect().size())
                    << when << ": " << sub->windowTitle().toStdString();
            }
        }
    };
    allInside("opened");
    QMenu* menu = WindowMenu(*app_->frame);
    ASSERT_NE(menu, nullptr);
    // The user opens the menu (its items are enabled as it opens) and chooses.
    auto choose = [&](uint32 id) {
        Q_EMIT menu->aboutToShow();
        QAction* a = MenuAction(menu, id);
        ASSERT_TRUE(a && a->isEnabled()) << id;
        a->trigger();
        QApplication::processEvents();
    };

    std::map<QMdiSubWindow*, QSize> opened;
    for (QMdiSubWindow* sub : subs()) opened[sub] = sub->size();
    choose(kCmCascadeChildren);
    allInside("cascaded");
    for (QMdiSubWindow* sub : subs()) {
        const auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(sub));
        ASSERT_NE(child, nullptr);
        if (child->GetShrinkToClient()) {  // a dialog keeps its size
            EXPECT_EQ(sub->size(), opened[sub]) << sub->windowTitle().toStdString();
            continue;
        }
        EXPECT_GE(sub->width(), room.width() * 2 / 3) << sub->windowTitle().toStdString();
        EXPECT_GE(sub->height(), room.height() * 2 / 3) << sub->windowTitle().toStdString();
    }
    for (uint32 tile : {kCmTileChildren, kCmTileChildrenHoriz}) {
        choose(tile);
        for (QMdiSubWindow* sub : subs()) {
            EXPECT_TRUE(room.contains(sub->geometry())) << tile;
            EXPECT_GE(sub->width(), room.width() / 3 - 1) << tile;
        }
    }

    // The open windows, numbered, the active one checked.
    Activate(ViewNamed("Receiver Input"));
    Q_EMIT menu->aboutToShow();
    std::vector<QAction*> listed;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toUInt() == 0) listed.push_back(a);
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_EQ(listed[0]->text().toStdString().rfind("&1 Plan View : ", 0), 0u)
        << listed[0]->text().toStdString();
    EXPECT_EQ(listed[1]->text().toStdString().rfind("&2 Receiver Input", 0), 0u)
        << listed[1]->text().toStdString();
    EXPECT_TRUE(listed[1]->isChecked());
    EXPECT_FALSE(listed[0]->isChecked());
    listed[2]->trigger();
    EXPECT_EQ(area->activeSubWindow(), subs()[2]);
    Q_EMIT menu->aboutToShow();  // built again, not added to
    int entries = 0;
    for (QAction* a : menu->actions()) entries += !a->isSeparator() && a->data().toUInt() == 0;
    EXPECT_EQ(entries, 9);

    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
        QWidget* target = area->activeSubWindow()->widget();
        QTest::keyClick(target, k, mods);
        QApplication::processEvents();
    };
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), subs()[3]);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), subs()[4]);
    key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->activeSubWindow(), subs()[3]);
    // Ctrl+Tab goes back to the window that was active before.
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), subs()[4]);
    key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->activeSubWindow(), subs()[2]);

    // The second plan view, maximised, closed by Ctrl+F4: the next window is maximised.
    QPointer<QMdiSubWindow> second = subs()[4];
    area->setActiveSubWindow(second);
    second->showMaximized();
    QApplication::processEvents();
    key(Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(!second || !second->isVisible());
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_NE(area->activeSubWindow(), second);
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
}

// The main window comes back where it was when the program ended: its place goes to vek.ini
// when it closes and is taken from there at the next start.
TEST_F(Program, TheMainWindowComesBackWhereItWas) {
    // A first start fills the screen's free area.
    EndProgram();
    StartProgram();
    QWidget* frame = app_->frame->GetHandle();
    EXPECT_EQ(frame->normalGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    app_->GetSplash()->CloseWindow(IDCANCEL);

    const QRect placed(30, 40, 700, 500);
    frame->showNormal();
    frame->setGeometry(placed);
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(GetFramePlacement(), (FramePlacement{30, 40, 700, 500}));
    QApplication::processEvents();

    EndProgram();
    StartProgram();
    EXPECT_EQ(app_->frame->GetHandle()->geometry(), placed);
}

// The splash screen is there while the main window is being built: it goes as soon as the
// main window has drawn a view, and it never covers a dialog; without either it waits its
// 5000 ms.
TEST_F(Program, TheSplashMakesWayForTheFirstViewAndForDialogs) {
    ManualClock clock;
    AboutDialog splash(app_->frame, true);
    splash.Create();
    splash.Show(SW_SHOWNORMAL);
    QApplication::processEvents();
    EXPECT_TRUE(splash.IsWindow());
    ASSERT_TRUE(app_->RouteCommand(kCmNewPlanView));
    for (int i = 0; i < 5 && splash.IsWindow(); ++i) QApplication::processEvents();
    EXPECT_FALSE(splash.IsWindow());

    // Without a main window to draw, a dialog alone sends it away.
    AboutDialog again(nullptr, true);
    again.Create();
    again.Show(SW_SHOWNORMAL);
    QApplication::processEvents();
    ASSERT_TRUE(again.IsWindow());
    QMessageBox box(QMessageBox::Warning, "VEK", "A question", QMessageBox::Ok);
    box.show();
    EXPECT_FALSE(again.GetHandle() && again.GetHandle()->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(again.IsWindow());
    box.hide();
}

// Help > Keyboard Shortcuts lists the keys of the program's own tables, and only keys the
// program answers: each command listed has a handler in some window, F3 (answered nowhere) and
// the keys that only swallow their combination are left out, and each key of the plan and the
// perspective view, pressed there, changes the view.
TEST_F(Program, KeyboardShortcutsListTheKeysTheProgramAnswers) {
    const std::vector<FShortcutGroup> groups = KeyboardShortcuts();
    std::map<std::string, std::map<std::string, std::string>> listed;  // heading, keys: what
    std::vector<uint32> commands;
    for (const FShortcutGroup& g : groups)
        for (const FShortcutRow& row : g.rows) {
            EXPECT_FALSE(row.what.empty()) << row.keys;
            EXPECT_TRUE(listed[g.heading].emplace(row.keys, row.what).second)
                << g.heading << ": " << row.keys << " twice";
            if (row.command) commands.push_back(row.command);
        }
    const std::string window = ApplicationText(kKeysMainWindow);
    const std::string views = ApplicationText(kKeysGraphicViews);
    const struct {
        std::string heading, keys, what;
    } expected[] = {
        {window, "F1", ApplicationText(kKeyHelp)},
        {window, "Ctrl+Z", "Edit > Undo"},
        {window, "Alt+Backspace", "Edit > Undo"},
        {window, "Ctrl+N", "File > New"},
        {window, "Ctrl+O", "File > Open..."},
        {window, "Ctrl+S", "File > Save"},
        {window, "Ctrl+P", "File > Print..."},
        {window, "Shift+Delete", "Edit > Cut"},
        {window, "Alt+F4", "File > Exit"},
        {window, "Ctrl+F6", ApplicationText(kKeyNextWindow)},
        {window, "Ctrl+Shift+F6", ApplicationText(kKeyPreviousWindow)},
        {window, "Ctrl+F4", ApplicationText(kKeyCloseWindow)},
        {window, "Ctrl+Tab", ApplicationText(kKeyWindowBefore)},
        {views, "Delete", "Delete the selected objects (Edit, Delete Entire Object(s))"},
        {views, "Page Up", "Zoom in"},
        {views, "Left arrow", "Pan the view to the left"},
        {views, "Mouse wheel", "Zoom in or out about the mouse pointer"},
        {ApplicationText(kKeysPlanView), "Ctrl+Left arrow", "Rotate the view clockwise"},
        {ApplicationText(kKeysPerspectiveViews), "Ctrl+Up arrow", "Rotate the view up"},
        {ApplicationText(kKeysBarrierView), "Shift+Right arrow",
         "With one barrier segment selected, select the segment after it"},
        {ApplicationText(kKeysObjectEntry), "Esc", ApplicationText(kKeyUndoLastPoint)},
        {ApplicationText(kKeysPrintPreview), "Esc", "Close the print preview"},
    };
    for (const auto& e : expected) EXPECT_EQ(listed[e.heading][e.keys], e.what) << e.keys;
    // Ctrl+Delete only keeps its combination from the list view, which ignores it.
    for (const char* unlisted : {"F3", "Ctrl+Alt+S", "Ctrl+Alt+M", "Ctrl+Shift+D", "Ctrl+Delete"})
        EXPECT_EQ(listed[window].count(unlisted), 0u) << unlisted;

    const std::set<uint32> answered = Answered(commands);
    for (const uint32 id : commands)
        if (id != kCmPreviewClose && id != kCmExit) {  // the preview's own; the frame's
            EXPECT_EQ(answered.count(id), 1u) << id << " is listed but answered nowhere";
        }

    // The view keys that change what the view shows, pressed where they are listed.
    const auto pressEach = [&](TView* view, const FViewKeys& keys) {
        ASSERT_NE(view, nullptr);
        Activate(view);
        auto* window = dynamic_cast<FKXCADWindow*>(view->GetWindow());
        ASSERT_NE(window, nullptr);
        window->GetHandle()->resize(600, 400);
        window->GetHandle()->grab();
        for (const FViewKey& k : keys) {
            if (k.key == VK_DELETE) continue;  // its question: the edit commands' tests
            const uint32 before = window->GetMappingStamp();
            const double twist = window->GetTwist();
            QTest::keyClick(window->GetHandle(), QtKeyOf(k.key),
                            (k.held & MK_CONTROL) ? Qt::ControlModifier : Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_TRUE(window->GetMappingStamp() != before || window->GetTwist() != twist)
                << KeyName(static_cast<uint16>(k.key), 0) << " changed nothing";
        }
    };
    pressEach(ViewNamed(kPlanViewName), FKXCADWindow::Keys());
    pressEach(ViewNamed(kPlanViewName), FPlanView::Keys());
    ASSERT_TRUE(app_->RouteCommand(kCmNewPerspectiveView));
    pressEach(ViewNamed("Perspective View"), FPerspectiveView::Keys());
    EXPECT_TRUE(boxes_->Boxes().empty());

    // The page of Help > Keyboard Shortcuts shows the list, made from the same tables.
    ASSERT_TRUE(app_->RouteCommand(kCmHelpShortcuts));
    QString page;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<QTextBrowser*>(w); viewer && viewer->isVisible())
            page = viewer->toPlainText();
    for (const char* text : {"Ctrl+Z", "Edit > Undo", "Page Up", "Mouse wheel", "Ctrl+Left arrow",
                             "Shift+Up arrow", "Middle button drag"})
        EXPECT_TRUE(page.contains(text)) << text;
    EXPECT_FALSE(page.contains("generated"));

    // The page has the keys: Page Down and Ctrl+End move down it, Esc puts it away.
    QApplication::processEvents();
    auto* viewer = qobject_cast<QTextBrowser*>(QApplication::focusWidget());
    ASSERT_NE(viewer, nullptr) << "the page does not have the keys";
    viewer->resize(640, 300);
    QApplication::processEvents();
    QScrollBar* bar = viewer->verticalScrollBar();
    // The page is laid out in steps, as a reader's first key finds it.
    for (int last = -1; last != bar->maximum();) {
        last = bar->maximum();
        QTest::qWait(50);
    }
    ASSERT_GT(bar->maximum(), 0);
    const int top = bar->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), top);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "");
    WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
}

// Each key the main window's rows list, pressed in the plan view while F1 is held down, opens the
// help of the command the row names (so the key routes that command) wherever that command is
// enabled there; the window keys change the window in front.
TEST_F(Program, TheMainWindowsListedKeysRouteTheirCommands) {
    TView* plan = ViewNamed(kPlanViewName);
    ASSERT_NE(plan, nullptr);
    Activate(plan);
    QWidget* w = plan->GetWindow()->GetHandle();
    std::vector<FShortcutRow> rows = KeyboardShortcuts().front().rows;
    const auto modifiers = [](unsigned m) {
        Qt::KeyboardModifiers q;
        if (m & kAccelShift) q |= Qt::ShiftModifier;
        if (m & kAccelControl) q |= Qt::ControlModifier;
        if (m & kAccelAlt) q |= Qt::AltModifier;
        return q;
    };
    std::set<uint32> routed;
    for (const FShortcutRow& row : rows) {
        if (!row.command || !row.key || row.key == kHelpKey) continue;
        TCommandEnabler ce(row.command);
        app_->RouteCommandEnable(ce);
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
        Activate(plan);
        QTest::keyPress(w, Qt::Key_F1);
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);  // what F1 alone opened
        QTest::keyClick(w, QtKeyOf(row.key), modifiers(row.modifiers));
        const std::string page = CurrentHelpPage("vek.hlp");
        QTest::keyRelease(w, Qt::Key_F1);
        const bool own = page == std::to_string(row.command) + ".html" ||
                         page == "24384.html#c" + std::to_string(row.command);
        if (!ce.GetEnabled()) {
            // The view's own key may answer instead (Shift+Delete deletes the selection there).
            EXPECT_FALSE(own) << row.keys << " ran the greyed " << row.what;
            continue;
        }
        routed.insert(row.command);
        EXPECT_TRUE(own) << row.keys << " (" << row.what << ") opened " << page;
    }
    for (const uint32 id : {kCmFileNew, kCmFileOpen, kCmFilePrint})
        EXPECT_EQ(routed.count(id), 1u) << id << " is not enabled in the plan view";
    WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);

    // The window keys, with a second window open: Ctrl+F6 brings the other forward, Ctrl+F4
    // closes the one in front.
    ASSERT_TRUE(app_->RouteCommand(kCmNewPerspectiveView));
    QMdiSubWindow* front = FrameOf(ViewNamed("Perspective View"));
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->mdiArea()->activeSubWindow(), front);
    QTest::keyClick(front->widget(), Qt::Key_F6, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(front->mdiArea()->activeSubWindow(), FrameOf(plan));
    QTest::keyClick(front->mdiArea()->activeSubWindow()->widget(), Qt::Key_F6,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(front->mdiArea()->activeSubWindow(), front);
    QPointer<QMdiSubWindow> closing = front;
    QTest::keyClick(front->widget(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(!closing || !closing->isVisible());
}

// F1 opens the page of the window it is pressed in, as its Help button or the tool bar's Help:
// the plan view's own page, and in the modal print-scale dialog that dialog's page.
TEST_F(Program, F1OpensThePageOfTheDialogOrViewItIsPressedIn) {
    TView* plan = ViewNamed(kPlanViewName);
    ASSERT_NE(plan, nullptr);
    Activate(plan);
    QTest::keyClick(plan->GetWindow()->GetHandle(), Qt::Key_F1);
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "60.html");
    WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);

    Activate(plan);
    std::string inDialog;
    QTimer::singleShot(0, [&inDialog] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == modal ? focus : modal, Qt::Key_F1);
        inDialog = CurrentHelpPage("vek.hlp");
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    ASSERT_TRUE(app_->RouteCommand(kCmSetPrintScale));
    EXPECT_EQ(inDialog, std::to_string(kPrintScaleDialog) + ".html");
}

}  // namespace
}  // namespace vek::test
