// The program as its entry builds it: every part's templates, views, dialogs and commands
// installed and registered, the main window up offscreen, a new run open. The menus are
// walked as the user sees them, and views and dialogs are brought back as the user asks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "app/zorrunaccess.h"
#include "document/docfixture.h"
#include "document/poetdoc.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
#include "platform/owl/qtapp.h"
#include "platform/owl/qtuiservices.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "parallel/pbarview.h"
#include "views/arcview.h"
#include "views/barrview.h"
#include "views/planview.h"
#include "views/viewnames.h"
#include "views/viewtpl.h"
#include "views/zorview.h"

namespace vek::test {
namespace {

class Program : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        EnsureQApplication();
        LoadApplicationResources();
        InstallGaugeDialogs();
        auto manager = std::make_unique<FPoetDocManager>(ProgramClassList());
        InstallProgramParts(*manager);
        app_ = std::make_unique<newproApp>(std::move(manager));
        app_->SetRunAccess(std::make_unique<FZORRunAccess>());
        RegisterProgramCommands(app_->Commands());
        app_->InitInstance();
        app_->frame->GetHandle()->resize(1200, 900);
        app_->GetSplash()->CloseWindow(IDCANCEL);
        ui_->directories.push_back(RunPath("new"));
        app_->GetDocManager()->CmFileNew();
        QApplication::processEvents();
        boxes_->Clear();
    }
    void TearDown() override {
        app_.reset();
        UninstallProgramParts();
        SetProgressDialogFactory({});
        QApplication::processEvents();
        DocumentTest::TearDown();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(app_->CurrentRun()); }

    // The MDI child that frames the view's window.
    static QMdiSubWindow* FrameOf(TView* view) {
        TWindow* window = view ? view->GetWindow() : nullptr;
        QWidget* w = window ? window->GetHandle() : nullptr;
        while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
        return qobject_cast<QMdiSubWindow*>(w);
    }
    // Makes the view's child the active one, as a click on it does.
    static void Activate(TView* view) {
        QMdiSubWindow* frame = FrameOf(view);
        ASSERT_NE(frame, nullptr);
        frame->mdiArea()->setActiveSubWindow(frame);
        if (TWindow* window = view->GetWindow()) window->GetHandle()->setFocus();
        QApplication::processEvents();
    }
    TView* ViewNamed(const char* name) {
        for (TView* v : Doc()->Views())
            if (std::string(v->GetViewName()).rfind(name, 0) == 0) return v;
        return nullptr;
    }

    std::unique_ptr<newproApp> app_;
};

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

// Every item of the program's menus reaches a handler along the command route, with one
// of the run's windows active: the plan view (the graphic views' and the shell's commands),
// an input dialog (its sheet's rows), a table (its rows), the roadway profile (its own
// registration), the barrier view and the parallel-barrier view (the designs' own commands). A command nobody wired would stay
// greyed for good; only the few below are answered nowhere, each for its reason.
TEST_F(Program, EveryMenuItemHasAHandler) {
    ASSERT_NE(Doc(), nullptr);
    const std::map<uint32, const char*> unanswered = {
        {kCmImportantReflections, "its handler was never written; the item stays greyed"},
    };

    std::vector<MenuItem> items;
    for (QMenu* menu : app_->frame->GetMenus()) Collect(menu, menu->title().toStdString(), items);
    ASSERT_GT(items.size(), 100u);

    // The windows the commands are answered in, opened as the user opens them.
    std::vector<TView*> windows;
    windows.push_back(ViewNamed(kPlanViewName));
    ASSERT_NE(windows.back(), nullptr);
    ASSERT_TRUE(app_->RouteCommand(kCmInputRoadways));
    windows.push_back(ViewNamed("Roadway Input"));
    Activate(windows.front());
    ASSERT_TRUE(app_->RouteCommand(kCmTableRoadways));
    windows.push_back(ViewNamed("Roadway Input Table"));
    windows.push_back(NewArcView(*Doc()));
    windows.push_back(NewBarrierElevationView(*Doc()));
    windows.push_back(NewParallelBarrierView(*Doc()));
    for (TView* w : windows) ASSERT_NE(w, nullptr);

    std::set<uint32> answered;
    for (TView* window : windows) {
        Activate(window);
        for (const MenuItem& item : items) {
            bool handler = app_->HandlesCommand(item.id);
            for (TWindow* w : app_->CommandChain()) handler = handler || w->HandlesCommand(item.id);
            if (handler) answered.insert(item.id);
        }
    }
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

// The graphic views' and the list view's templates, in their order; only the plan and the
// perspective are offered to the user.
TEST_F(Program, ViewTemplatesAreRegisteredInTheirOrder) {
    std::vector<std::pair<std::string, bool>> views;  // description, hidden
    for (const auto& tpl : app_->GetDocManager()->Templates())
        if (tpl->GetDescription().find("View") != std::string::npos ||
            tpl->GetDescription() == kSkewSectionName)
            views.emplace_back(tpl->GetDescription(), (tpl->GetFlags() & dtHidden) != 0);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Plan View", false},           {"Perspective View", false},
        {"Skew Section", true},         {"Roadway Profile View", true},
        {"Barrier View", true},         {"Parallel Barrier View", true},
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

}  // namespace
}  // namespace vek::test
