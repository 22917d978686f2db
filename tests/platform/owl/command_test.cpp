// The command route, command enabling, menus from the resources, hints and accelerators.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/owl/application.h"
#include "platform/owl/framewin.h"
#include "platform/owl/gadgets.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"

namespace vek {
namespace {

// A main window with a status bar and one child window whose view answers commands.
class CommandRoute : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        LoadApplicationResources();
        app = std::make_unique<TApplication>("Route");
        frame = std::make_unique<TDecoratedMDIFrame>("Route", kMainMenu,
                                                     std::make_unique<TMDIClient>(), true);
        frame->SetAcceleratorTable(kMainAccelerators);
        status = std::make_unique<TStatusBar>(frame.get());
        frame->Insert(*status, TDecoratedMDIFrame::TLocation::Bottom);
        app->SetMainWindow(frame.get());
        frame->Create();
        frame->GetHandle()->resize(800, 600);
        frame->Show(SW_SHOW);
    }
    void TearDown() override {
        child.reset();
        view.reset();
        status.reset();
        frame.reset();
        app.reset();
    }
    void OpenView() {
        view = std::make_unique<TWindow>();
        child = std::make_unique<TMDIChild>(*frame->GetClientWindow(), "View", view.get());
        child->Create();
        child->Show(SW_SHOW);
        child->Activate();
    }
    QAction* FindAction(QMenu* menu, uint32 id) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                if (QAction* found = FindAction(a->menu(), id)) return found;
            if (!a->menu() && a->data().toUInt() == id) return a;
        }
        return nullptr;
    }
    QMenu* Menu(int index) { return frame->GetMenus().at(static_cast<std::size_t>(index)); }

    std::unique_ptr<TApplication> app;
    std::unique_ptr<TDecoratedMDIFrame> frame;
    std::unique_ptr<TStatusBar> status;
    std::unique_ptr<TWindow> view;
    std::unique_ptr<TMDIChild> child;
};

// The active view answers before the application; without a view the application answers.
TEST_F(CommandRoute, ViewAnswersBeforeApplication) {
    std::vector<std::string> calls;
    app->SetCommandHandler(kCmZoomIn, [&] { calls.push_back("app"); });
    EXPECT_TRUE(app->RouteCommand(kCmZoomIn));
    OpenView();
    view->SetCommandHandler(kCmZoomIn, [&] { calls.push_back("view"); });
    EXPECT_TRUE(app->RouteCommand(kCmZoomIn));
    EXPECT_EQ(calls, (std::vector<std::string>{"app", "view"}));

    const std::vector<TWindow*> chain = app->CommandChain();
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], view.get());
    EXPECT_EQ(chain[1], child.get());
    EXPECT_EQ(chain[2], frame.get());
    EXPECT_EQ(chain[3], frame->GetClientWindow());
}

// An enabler decides; a handler without an enabler is enabled; a command nobody
// carries out is disabled and is not routed.
TEST_F(CommandRoute, EnablersAndAutomaticDisabling) {
    int runs = 0;
    bool allow = false;
    app->SetCommandHandler(kCmCalculateSoundLevels, [&] { ++runs; });
    app->SetCommandEnabler(kCmCalculateSoundLevels, [&](TCommandEnabler& ce) { ce.Enable(allow); });
    app->SetCommandHandler(kCmHelpAbout, [&] { ++runs; });

    EXPECT_FALSE(app->IsCommandEnabled(kCmCalculateSoundLevels));
    EXPECT_FALSE(app->RouteCommand(kCmCalculateSoundLevels));
    allow = true;
    EXPECT_TRUE(app->IsCommandEnabled(kCmCalculateSoundLevels));
    EXPECT_TRUE(app->RouteCommand(kCmCalculateSoundLevels));
    EXPECT_TRUE(app->IsCommandEnabled(kCmHelpAbout));
    EXPECT_FALSE(app->IsCommandEnabled(kCmEditFindNext));
    EXPECT_FALSE(app->RouteCommand(kCmEditFindNext));
    EXPECT_EQ(runs, 1);

    // A view's enabler comes before the application's.
    OpenView();
    view->SetCommandEnabler(kCmCalculateSoundLevels, [](TCommandEnabler& ce) { ce.Enable(false); });
    EXPECT_FALSE(app->IsCommandEnabled(kCmCalculateSoundLevels));
}

// A view destroyed before its frame (its document closed) is no longer asked for commands while
// the frame waits to go, and the frame may close.
TEST_F(CommandRoute, AViewGoneBeforeItsFrameLeavesTheChain) {
    OpenView();
    view.reset();
    EXPECT_EQ(child->GetClientWindow(), nullptr);
    const std::vector<TWindow*> chain = app->CommandChain();
    EXPECT_EQ(std::count(chain.begin(), chain.end(), nullptr), 0);
    EXPECT_FALSE(app->IsCommandEnabled(kCmZoomIn));
    EXPECT_TRUE(child->CanClose());
}

// The Window commands of the client are available once there is a child window.
TEST_F(CommandRoute, WindowCommandsNeedAChild) {
    EXPECT_FALSE(app->IsCommandEnabled(kCmCascadeChildren));
    EXPECT_FALSE(app->IsCommandEnabled(kCmCloseChildren));
    OpenView();
    EXPECT_TRUE(app->IsCommandEnabled(kCmCascadeChildren));
    EXPECT_TRUE(app->IsCommandEnabled(kCmTileChildrenHoriz));
    EXPECT_TRUE(app->RouteCommand(kCmTileChildren));
}

// The menu bar follows the resource: its pop-ups, texts and initially grayed items;
// opening a menu asks the enablers.
TEST_F(CommandRoute, MenuFromResourceAndEnablingOnOpen) {
    const std::vector<QMenu*> menus = frame->GetMenus();
    const char* titles[] = {"&File",
                            "&Edit",
                            "&View",
                            "&Setup",
                            "&Input",
                            "&Calculate",
                            "&Barrier Analysis",
                            "&Parallel Barriers",
                            "Co&ntours",
                            "&Tables",
                            "&Window",
                            "&Help"};
    ASSERT_EQ(menus.size(), std::size(titles));
    for (std::size_t i = 0; i < menus.size(); ++i)
        EXPECT_EQ(menus[i]->title().toStdString(), titles[i]);

    QAction* exit = FindAction(menus[0], kCmExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text().toStdString(), "E&xit\tAlt+F4");
    QAction* print = FindAction(menus[0], kCmFilePrint);
    EXPECT_FALSE(print->isEnabled());  // grayed in the resource

    app->SetCommandHandler(kCmFilePrint, [] {});
    QAction* newRun = FindAction(menus[0], kCmFileNew);
    EXPECT_TRUE(newRun->isEnabled());  // not grayed, nobody asked yet
    menus[0]->popup(QPoint(0, 0));
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(newRun->isEnabled());  // nobody carries it out here
    menus[0]->hide();
}

// The status bar shows the hint of the highlighted item; a highlighted pop-up
// shows nothing by itself (the program's frame shows its first item's hint).
TEST_F(CommandRoute, MenuHints) {
    QMenu* file = Menu(0);
    file->popup(QPoint(0, 0));
    emit file->hovered(FindAction(file, kCmExit));
    EXPECT_EQ(frame->GetHintCommand(), kCmExit);
    EXPECT_EQ(status->GetHintText(), "Quit VEK");
    QAction* import = nullptr;
    for (QAction* a : file->actions())
        if (a->menu()) import = a;
    emit file->hovered(import);
    EXPECT_EQ(frame->GetHintCommand(), 0u);
    EXPECT_EQ(status->GetHintText(), "");
    file->hide();
    frame->SetMenuTracking(false);
    emit file->hovered(FindAction(file, kCmExit));
    EXPECT_EQ(frame->GetHintCommand(), 0u);
}

// Accelerator keys send their commands along the route; a key whose command is
// disabled sends nothing.
TEST_F(CommandRoute, AcceleratorsReachTheView) {
    OpenView();
    std::vector<uint32> got;
    for (uint32 id : {kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditUndo, kCmCtrlAltS})
        view->SetCommandHandler(id, [&got, id] { got.push_back(id); });
    view->SetCommandEnabler(kCmEditPaste, [](TCommandEnabler& ce) { ce.Enable(false); });
    QWidget* w = frame->GetHandle();
    QTest::keyClick(w, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);  // disabled
    QTest::keyClick(w, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(w, Qt::Key_F3);  // nobody answers it
    EXPECT_EQ(got, (std::vector<uint32>{kCmEditCut, kCmEditCopy, kCmEditUndo, kCmCtrlAltS}));
}

// A key held down is known to the application until it is released.
TEST_F(CommandRoute, KeyState) {
    QWidget* w = frame->GetHandle();
    QTest::keyPress(w, Qt::Key_F1);
    EXPECT_TRUE(app->IsKeyDown(kVkF1));
    QTest::keyRelease(w, Qt::Key_F1);
    EXPECT_FALSE(app->IsKeyDown(kVkF1));
}

// Tool buttons latch by their kind and follow the enablers.
TEST_F(CommandRoute, ToolButtons) {
    TControlBar bar(frame.get());
    TButtonGadget road(181, kCmNewRoadway, TButtonGadget::TType::Exclusive, true);
    TButtonGadget receiver(180, kCmNewReceiver, TButtonGadget::TType::Exclusive, true);
    TSeparatorGadget separator;
    TButtonGadget snap(215, kCmSnap, TButtonGadget::TType::NonExclusive, true);
    for (TGadget* g : std::initializer_list<TGadget*>{&road, &receiver, &separator, &snap})
        bar.Insert(*g);
    frame->Insert(bar, TDecoratedMDIFrame::TLocation::Top);
    OpenView();
    int creations = 0;
    for (uint32 id : {kCmNewRoadway, kCmNewReceiver, kCmSnap})
        view->SetCommandHandler(id, [&] { ++creations; });

    road.Click();
    EXPECT_EQ(road.GetButtonState(), TButtonGadget::TState::Down);
    receiver.Click();
    EXPECT_EQ(road.GetButtonState(), TButtonGadget::TState::Up);
    EXPECT_EQ(receiver.GetButtonState(), TButtonGadget::TState::Down);
    snap.Click();
    EXPECT_EQ(snap.GetButtonState(), TButtonGadget::TState::Down);
    snap.Click();
    EXPECT_EQ(snap.GetButtonState(), TButtonGadget::TState::Up);
    EXPECT_EQ(creations, 4);

    view->SetCommandEnabler(kCmNewRoadway, [](TCommandEnabler& ce) { ce.Enable(false); });
    frame->IdleAction();
    EXPECT_FALSE(road.GetEnabled());
    EXPECT_TRUE(receiver.GetEnabled());
    road.Click();
    EXPECT_EQ(creations, 4);

    // Hints on entry name the button's command.
    bar.SetHintOnEntry(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(snap.GetWidget(), &enter);
    EXPECT_EQ(status->GetHintText(), "Snap Mouse Clicks to nearest Object in Current View");
    frame->Insert(bar, TDecoratedMDIFrame::TLocation::Left);
    EXPECT_EQ(frame->GetLocation(bar), TDecoratedMDIFrame::TLocation::Left);
}

}  // namespace
}  // namespace vek
