// programfixture.h — the program up offscreen as its entry starts it (the string table, the
// gauge dialogs, the main window over the given document manager), and a new run made in it
// that is the application's current run.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <memory>
#include <string>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "app/zorrunaccess.h"
#include "document/programclasses.h"
#include "document/docfixture.h"
#include "document/poetdoc.h"
#include "document/zordoc.h"
#include "platform/core/progress.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"

namespace vek::test {

class ProgramTest : public DocumentTest {
protected:
    // The program's start up to its main window over the manager; beforeInit sees the
    // application before the main window opens.
    void LaunchProgram(std::unique_ptr<FPoetDocManager> manager,
                       const std::function<void(newproApp&)>& beforeInit = {}) {
        EnsureQApplication();
        LoadApplicationResources();
        InstallGaugeDialogs();
        app_ = std::make_unique<newproApp>(std::move(manager));
        if (beforeInit) beforeInit(*app_);
        app_->InitInstance();
    }
    // The splash closed and a new run of that name made, as the user makes it with File New.
    void OpenNewRun(const std::string& runName) {
        app_->GetSplash()->CloseWindow(IDCANCEL);
        ui_->directories.push_back(RunPath(runName));
        app_->GetDocManager()->CmFileNew();
    }
    // The program as its entry starts it: every part's templates, views, dialogs and commands.
    void StartProgram() {
        auto manager = std::make_unique<FPoetDocManager>(ProgramClassList());
        InstallProgramParts(*manager);
        LaunchProgram(std::move(manager), [](newproApp& app) {
            app.SetRunAccess(std::make_unique<FZORRunAccess>());
            RegisterProgramCommands(app.Commands());
        });
    }
    void EndProgram() {
        app_.reset();
        UninstallProgramParts();
    }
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
    void TearDown() override {
        app_.reset();
        SetProgressDialogFactory({});
        QApplication::processEvents();
        DocumentTest::TearDown();
    }
    FZORDocument* Doc() { return dynamic_cast<FZORDocument*>(app_->CurrentRun()); }

    std::unique_ptr<newproApp> app_;
};

}  // namespace vek::test
