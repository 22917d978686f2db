// newprapp.h — the program's entry and its application object: the main
// window with menu, accelerators, tool bar and status bar, the splash screen,
// and the commands that are not tied to one view.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/aboutdlg.h"
#include "app/mdiframe.h"
#include "app/shellrun.h"
#include "app/zorbars.h"
#include "nobject/commands.h"
#include "platform/core/progress.h"
#include "platform/docview/docview.h"
#include "platform/owl/application.h"
#include "platform/owl/printer.h"

namespace vek {

// One file dropped on the main window.
class TFileDrop {
public:
    TFileDrop(const std::string& fileName, TPoint dropPoint, bool inClientArea);
    const char* GetFileName() const { return fileName.c_str(); }

    std::string fileName;
    TPoint dropPoint;
    int16 inClientArea;
};

// How a view's window is framed: "Shrink To View" and "Icon ID".
class FViewFrameProperties {
public:
    virtual ~FViewFrameProperties() = default;
    virtual int16 GetShrinkToView() const { return 0; }
    virtual uint16 GetIconId() const { return 1002; }
};

class newproApp : public TApplication {
public:
    explicit newproApp(std::unique_ptr<TDocManager> docManager = nullptr);
    ~newproApp() override;

    void InitMainWindow() override;
    void InitInstance() override;
    bool CanClose() override;
    bool ProcessAppMsg(const TMsg& msg) override;
    // F1: the help page of the dialog or view that has the keys, as its Help button or the tool
    // bar's Help opens it; the contents where neither has a page.
    void HelpWhereFocused();
    bool RefusesCommand(uint32 id) const override;
    // After the shell's own commands, those registered by the parts of the program.
    bool EvCommand(uint32 id) override;
    bool EvCommandEnable(TCommandEnabler& ce) override;
    bool HandlesCommand(uint32 id) const override;
    // A run's window answers its run's menus as the window it was opened from does, and so on
    // back to the plan view; one opened otherwise answers them as the run's plan view active last.
    void ExtendCommandChain(std::vector<TWindow*>& chain) const override;

    void EvDropFiles(const TDropInfo& drop) override;
    // Opens each file that names a run (its directory or its objects.dat);
    // any other gets a message.
    void AddFiles(const std::vector<TFileDrop>& files);
    void AddStartupRun(const std::string& path) { startupRuns_.push_back(path); }
    void EvWinIniChange(const std::string& section) override;
    // The document manager's notices of a view made and closed.
    void EvNewView(TView& view);
    void EvCloseView(TView& view);
    void EvChildActivated(TMDIChild* child);
    void EvChildClosed(TMDIChild* child);

    // The open runs agree to close (each one may ask to save first).
    bool QueryCloseRuns();

    TDocManager* GetDocManager() const { return docManager_.get(); }
    // The run of the active view, or null.
    TDocument* CurrentRun() const;
    void SetRunAccess(std::unique_ptr<FRunAccess> access) { runAccess_ = std::move(access); }
    // Where each part of the program registers the commands it carries out on a run.
    FCommandRegistry& Commands() { return commands_; }
    // The acoustics engine's version text for the About box.
    void SetAcousticsEngineVersion(std::string version) { engineVersion_ = std::move(version); }
    AboutDialog* GetSplash() const { return splash_.get(); }
    FZORControlBar* GetToolBar() const { return toolBarOwner_.get(); }
    TPrinter* GetPrinter() const { return printer; }
    // The printer object, made on first use.
    TPrinter& UsePrinter();
    // The view shown in a child window, or null.
    TView* ViewOf(TMDIChild* child) const;

    void CmMoveToolBar();
    void CmRenumberPoints();

    // The fields of the application object.
    int16 mainHelpOpened = 0;
    int16 policyHelpOpened = 0;
    uint16 toolBarPosition = 0;
    FZORStatusBar* statusBar = nullptr;
    FVEKDecoratedMDIFrame* frame = nullptr;
    TPrinter* printer = nullptr;
    int16 printing = 0;
    bool printerDialogOpen = false;  // Print Setup is open

private:
    void SetupResponseTable();
    // The child to bring forward when that one closes: the one it was opened from while that
    // is open, else the one of its run active last; null when its run has no other.
    TMDIChild* ChildAfterClose(TMDIChild* closing) const;
    // The window a command comes from: the first window of a run along the command route, else
    // the main window. Every registered command is handed it.
    TWindow* CommandSource() const;
    // The current run as the registered commands see it, or null.
    FRun* CurrentFRun() const;
    void Help(const char* file, uint32 command, uint32 data, int16& opened);
    void RenumberKind(FRunObjectKind kind, const char* text, FShellPreferences& preferences,
                      FProgressDialog& progress, int32& step);

    std::unique_ptr<TDocManager> docManager_;
    std::unique_ptr<FRunAccess> runAccess_;
    FCommandRegistry commands_;
    std::string engineVersion_;
    std::unique_ptr<TPrinter> printerOwner_;
    std::unique_ptr<FVEKDecoratedMDIFrame> frameOwner_;
    std::unique_ptr<FZORControlBar> toolBarOwner_;
    std::unique_ptr<FZORStatusBar> statusBarOwner_;
    std::unique_ptr<AboutDialog> splash_;
    std::map<TMDIChild*, TView*> views_;
    // The run of each open child, and the child that was active when it opened (null once that
    // one has closed): closing a window brings back the one the user came from, in its run.
    std::map<TMDIChild*, TDocument*> childRuns_;
    std::map<TMDIChild*, TMDIChild*> openedFrom_;
    std::vector<TMDIChild*> activations_;  // the open children, the one active last first
    std::vector<std::unique_ptr<newproMDIChild>> children_;
    std::vector<std::string> startupRuns_;
    std::unique_ptr<class FStatusBarViewShell> viewShell_;
};

// The program's entry: the application object made, run and destroyed; the
// answer is the program's exit code.
int OwlMain(int argc, char* argv[]);
// What the program's entry installs before the application object exists: the
// templates of the views, dialogs and tables, and every part's views, dialogs
// and services.
void InstallProgramParts(TDocManager& manager);
// Every part's commands on a run, as the program's entry registers them.
void RegisterProgramCommands(FCommandRegistry& registry);
// Takes back the makers InstallProgramParts left in place, and the settings' defaults.
void UninstallProgramParts();

// The settings a first start takes, and those a vek.ini lacks: the installation's
// (share/vek/vek.ini), else, for a program in a build tree, the source's scripts/vek.ini.
std::string DefaultSettingsPath();
// What the program's entry does first: vek.ini gets the default entries it lacks (made from the
// defaults when there is none), and what it still lacks is read from the defaults.
void InstallProgramSettings();

// Whether a file name matches a template's filter ("*.dat;objects.*"), in any letter case.
bool MatchesFileFilter(const std::string& filter, const std::string& path);

}  // namespace vek
