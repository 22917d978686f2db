// Two runs open in the program as its entry builds it, each with several windows: the window
// that comes forward when one closes, and the windows the commands act on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/apxprint.h"
#include "dialogs/recvrdlg.h"
#include "dialogs/sheetdrive.h"
#include "platform/core/messagebox.h"
#include "platform/owl/msgbox.h"
#include "programfixture.h"
#include "resources/ids.h"
#include "views/viewnames.h"

namespace vek::test {
namespace {

class TwoRuns : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        app_->frame->GetHandle()->resize(1200, 900);
        OpenNewRun("runA");
        runA_ = Doc();
        OpenNewRun("runB");
        runB_ = Doc();
        QApplication::processEvents();
        ASSERT_NE(runA_, nullptr);
        ASSERT_NE(runB_, nullptr);
        ASSERT_NE(runA_, runB_);
        boxes_->Clear();
    }
    void TearDown() override {
        EndProgram();
        ProgramTest::TearDown();
    }

    QMdiArea* Area() const {
        return qobject_cast<QMdiArea*>(app_->frame->GetClientWindow()->GetHandle());
    }
    // The run's views of that name (their caption's first part), oldest first.
    static std::vector<TView*> ViewsNamed(FZORDocument* run, const char* name) {
        std::vector<TView*> views;
        for (TView* v : run->Views())
            if (std::string(v->GetViewName()).rfind(name, 0) == 0) views.push_back(v);
        return views;
    }
    static TView* ViewNamed(FZORDocument* run, const char* name) {
        const std::vector<TView*> views = ViewsNamed(run, name);
        return views.empty() ? nullptr : views.back();
    }
    // The view of the active child window.
    TView* ActiveView() const {
        return app_->ViewOf(app_->frame->GetClientWindow()->GetActiveMDIChild());
    }
    // The window the keys go to now: the focus window, else the active child window.
    QWidget* KeyTarget() const {
        if (QWidget* w = QApplication::focusWidget()) return w;
        QMdiSubWindow* sub = Area()->activeSubWindow();
        return sub && sub->widget() ? sub->widget() : app_->frame->GetHandle();
    }
    // A command chosen from the menu while the view is active.
    void Choose(TView* from, uint32 command) {
        Activate(from);
        ASSERT_TRUE(app_->RouteCommand(command)) << command;
        QApplication::processEvents();
    }
    // Ctrl+F4 on the active child window, as the user closes it.
    void CloseActive() {
        QTest::keyClick(KeyTarget(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    FZORDocument* runA_ = nullptr;
    FZORDocument* runB_ = nullptr;
};

// With two runs open, closing a window of run A (Print Preview by Esc, an input dialog, a
// table or a second plan view, each by Ctrl+F4, after a new window of run B) brings back the window
// of run A that was active before it opened, or another window of run A when that one has
// closed meanwhile; never the window of run B opened after it, which the next command would
// then act on.
TEST_F(TwoRuns, ClosingAWindowBringsBackTheWindowOfItsRun) {
    TView* planA = ViewNamed(runA_, kPlanViewName);
    TView* planB = ViewNamed(runB_, kPlanViewName);
    ASSERT_NE(planA, nullptr);
    ASSERT_NE(planB, nullptr);
    auto expectActive = [&](TView* view, const char* when) {
        EXPECT_EQ(ActiveView(), view)
            << when << ": active " << (ActiveView() ? ActiveView()->GetViewName() : "none");
        EXPECT_EQ(app_->CurrentRun(), &view->GetDocument()) << when;
    };

    // Print Preview, closed with Esc.
    Activate(planA);
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<PreviewWindow*>(TWindow::FromHandle(w)) && w->isVisible()) {
                previewed = true;
                QTest::keyClick(w, Qt::Key_Escape);
            }
    });
    ASSERT_TRUE(app_->RouteCommand(kCmFilePrintPreview));
    QApplication::processEvents();
    EXPECT_TRUE(previewed);
    expectActive(planA, "after Print Preview");

    const struct {
        const char* what;
        uint32 command;
        const char* name;
    } windows[] = {
        {"an input dialog", kCmInputReceivers, "Receiver Input"},
        {"a table", kCmTableReceivers, "Receiver Input Table"},
        {"a second plan view", kCmNewPlanView, kPlanViewName},
    };
    for (const auto& w : windows) {
        Choose(planA, w.command);
        TView* opened = ViewNamed(runA_, w.name);
        ASSERT_NE(opened, nullptr) << w.what;
        ASSERT_NE(opened, planA) << w.what;
        expectActive(opened, w.what);
        // A window of run B opened in between, then back to the window to close it.
        Choose(planB, kCmNewPlanView);
        Activate(opened);
        CloseActive();
        EXPECT_TRUE(ViewNamed(runA_, w.name) == nullptr || ViewNamed(runA_, w.name) == planA)
            << w.what << " is still open";
        expectActive(planA, w.what);
    }

    // The window it came from closed meanwhile: another window of run A comes forward.
    Choose(planA, kCmNewPlanView);
    TView* secondPlan = ViewNamed(runA_, kPlanViewName);
    ASSERT_NE(secondPlan, planA);
    Choose(secondPlan, kCmTableReceivers);
    TView* table = ViewNamed(runA_, "Receiver Input Table");
    ASSERT_NE(table, nullptr);
    Choose(planB, kCmNewPlanView);
    Activate(secondPlan);
    CloseActive();
    ASSERT_EQ(ViewsNamed(runA_, kPlanViewName).size(), 1u);
    Activate(table);
    CloseActive();
    EXPECT_EQ(ViewNamed(runA_, "Receiver Input Table"), nullptr);
    expectActive(planA, "the table whose plan view had closed");
}

// A plan view opened from an input dialog answers the menus itself: the dialog's row commands
// stay with the dialog and are off in the plan view (before, Edit > Insert Row chosen in the
// new plan view put a row into the dialog behind it).
TEST_F(TwoRuns, APlanViewOpenedFromADialogLeavesTheDialogsRowCommandsToIt) {
    TView* planA = ViewNamed(runA_, kPlanViewName);
    ASSERT_NE(planA, nullptr);
    Choose(planA, kCmInputRoadways);
    TView* dialog = ViewNamed(runA_, "Roadway Input");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmInsertRow)) << "in the dialog";
    Choose(dialog, kCmNewPlanView);
    TView* secondPlan = ViewNamed(runA_, kPlanViewName);
    ASSERT_NE(secondPlan, planA);
    ASSERT_EQ(ActiveView(), secondPlan);
    for (const uint32 id : {kCmInsertRow, kCmAppendRow, kCmDeleteRow}) {
        EXPECT_FALSE(app_->IsCommandEnabled(id)) << id << " in the second plan view";
        EXPECT_FALSE(app_->RouteCommand(id)) << id << " in the second plan view";
    }
    Activate(dialog);
    EXPECT_TRUE(app_->IsCommandEnabled(kCmInsertRow)) << "back in the dialog";
}

// Closing the newest window of run B, a table opened from its dialog, brings the dialog back and
// leaves every other window where it lay: the client area's own next window (by the order the
// windows opened, run A's plan) is not raised over run B's windows on the way.
TEST_F(TwoRuns, ClosingAWindowRaisesNoOtherWindowOnTheWay) {
    TView* planB = ViewNamed(runB_, kPlanViewName);
    ASSERT_NE(planB, nullptr);
    Choose(planB, kCmInputReceivers);
    TView* dialog = ViewNamed(runB_, "Receiver Input");
    ASSERT_NE(dialog, nullptr);
    Choose(dialog, kCmTableReceivers);
    TView* table = ViewNamed(runB_, "Receiver Input Table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(ActiveView(), table);
    QList<QMdiSubWindow*> expected = Area()->subWindowList(QMdiArea::StackingOrder);
    expected.removeAll(Area()->activeSubWindow());
    CloseActive();
    EXPECT_EQ(ActiveView(), dialog);
    EXPECT_EQ(Area()->subWindowList(QMdiArea::StackingOrder), expected);
}

// A height the Receiver Input dialog refuses, with the dialog moved to the top left of the
// program's window: the real box opens centred over the dialog, whole on the screen, not in
// the middle of the screen or of the main window.
TEST_F(TwoRuns, ARefusalInADialogOpensOverTheDialog) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    app_->frame->GetHandle()->showNormal();
    app_->frame->GetHandle()->setGeometry(screen);
    QApplication::processEvents();
    Choose(ViewNamed(runA_, kPlanViewName), kCmInputReceivers);
    auto* dialog = dynamic_cast<FReceiverDialog*>(ViewNamed(runA_, "Receiver Input"));
    ASSERT_NE(dialog, nullptr);
    QMdiSubWindow* sub = FrameOf(dialog);
    ASSERT_NE(sub, nullptr);
    sub->move(0, 0);
    QApplication::processEvents();
    QWidget* face = dialog->GetHandle();
    const QRect over(face->mapToGlobal(QPoint(0, 0)), face->size());
    ASSERT_GT((over.center() - screen.center()).manhattanLength(), 150) << "away from the centre";

    auto scripted = SetMessageBoxHandler(std::make_unique<QtMessageBoxHandler>());
    QRect box;
    std::string text;
    WhenModalOpens<QMessageBox>([&](QMessageBox* shown) {
        box = shown->frameGeometry();
        text = shown->text().toStdString();
        shown->button(QMessageBox::Ok)->click();
    });
    TypeIntoPageField(dialog, 209, "200000");  // Height Above Ground, 0 to 99999
    PressDialogButton(dialog, kIdApplyButton);
    SetMessageBoxHandler(std::move(scripted));
    ASSERT_FALSE(box.isNull()) << "no box";
    EXPECT_NE(text.find("Value not in range"), std::string::npos) << text;
    EXPECT_LE((box.center() - over.center()).manhattanLength(), 40)
        << "box at " << box.center().x() << "," << box.center().y() << ", dialog at "
        << over.center().x() << "," << over.center().y();
    EXPECT_TRUE(screen.contains(box)) << "inside the screen";
}

// The places in the program's sources that pick one view of a run by its place in the run's
// list of views: a walk over Views() that answers a view it met, or the list's first or an
// indexed element. A command handed its window through the command route needs none; one of
// these would act on whichever view opened first.
std::vector<std::string> ViewsPickedFromTheList(const std::filesystem::path& sources) {
    const std::regex walk(R"(for\s*\([^;{}]*:\s*[\w.>-]*Views\(\)\s*\))");
    const std::regex indexed(R"(Views\(\)\s*(\.front\(\)|\.back\(\)|\[|\.begin\(\)))");
    // A return with a value other than a yes or no: the walk hands back something it met.
    const std::regex answers(R"(\breturn\s+(?!(true|false)\s*;)[^;]+;)");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        // The document's own list, where the views are kept.
        if (path.parent_path().filename() == "docview") continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        const std::string name = std::filesystem::relative(path, sources).string();
        if (std::regex_search(code, indexed)) found.push_back(name + ": an element of Views()");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), walk);
             it != std::sregex_iterator(); ++it) {
            // The loop's body: a block up to its closing brace, or one statement.
            std::size_t at = static_cast<std::size_t>(it->position() + it->length());
            while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
            std::size_t end = at;
            if (at < code.size() && code[at] == '{') {
                int depth = 0;
                for (; end < code.size(); ++end) {
                    depth += code[end] == '{' ? 1 : code[end] == '}' ? -1 : 0;
                    if (depth == 0) break;
                }
            } else {
                end = code.find(';', at);
            }
            const std::string body = code.substr(at, end == std::string::npos ? end : end - at + 1);
            if (std::regex_search(body, answers)) found.push_back(name + ": a walk over Views()");
        }
    }
    return found;
}

// No command of the program, nor anything it calls, picks a view by its place in the run's list
// of views; the check itself finds the shape that did.
TEST(CommandViews, NoneIsPickedByItsPlaceInTheRunsList) {
    EXPECT_EQ(ViewsPickedFromTheList(VEK_SOURCE_DIR), std::vector<std::string>{});

    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / "vek-views-picked";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "app");
    std::ofstream(scratch / "app" / "pick.cpp")
        << "FObjectView* ImportView(FZORDocument& document) {\n"
           "    for (TView* view : document.Views()) {\n"
           "        if (auto* plan = dynamic_cast<FPlanView*>(view)) return plan;\n"
           "    }\n"
           "    return nullptr;\n"
           "}\n"
           "bool AllAgree(FZORDocument& d) {\n"
           "    for (TView* view : d.Views())\n"
           "        if (!view->CanClose()) return false;\n"
           "    return true;\n"
           "}\n";
    std::ofstream(scratch / "app" / "first.cpp") << "TView* v = doc->Views().front();\n";
    const std::vector<std::string> expected = {"app/first.cpp: an element of Views()",
                                               "app/pick.cpp: a walk over Views()"};
    std::vector<std::string> found = ViewsPickedFromTheList(scratch);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace vek::test
