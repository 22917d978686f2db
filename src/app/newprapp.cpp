/*
 * Runs the program from start-up to exit: it builds the main window, opens runs named at the start
 * or dropped later, dispatches commands and keeps the records of the view windows. A command goes
 * to the window layer first and then to the registry, together with the current run. EvNewView
 * enters each child in the maps of views, runs and openers, EvChildActivated keeps the order of
 * use and the current run, and EvChildClosed removes the entries before the objects are deleted.
 * Help, the shared printer and the renumbering of points draw on the same state.
 */
#include "app/newprapp.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/keyhelp.h"
#include "kxcad/kxutil.h"
#include "nobject/fpoint.h"
#include "nobject/frun.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"
#include "platform/owl/stdcmds.h"
#include "resources/ids.h"
#include "views/viewnames.h"
#include "views/viewshell.h"
#include "views/viewtpl.h"
#include "views/zorview.h"

namespace vek {
namespace {

constexpr const char* kModule = "NEWPRAPP";
constexpr const char* kMainHelp = "vek.hlp";
constexpr const char* kPolicyHelp = "brev.hlp";
// The largest int16; it caps the gauge's range, its position and the point numbers.
constexpr int16 kGaugeLimit = 32767;

// The window layer answers these itself, under its own numbers.
static_assert(kCmExit == CM_EXIT && kCmCascadeChildren == CM_CASCADECHILDREN &&
              kCmTileChildren == CM_TILECHILDREN && kCmTileChildrenHoriz == CM_TILECHILDRENHORIZ &&
              kCmArrangeIcons == CM_ARRANGEICONS && kCmCloseChildren == CM_CLOSECHILDREN &&
              kCmFilePrint == CM_FILEPRINT && kCmFilePrintSetup == CM_FILEPRINTERSETUP &&
              kCmFilePrintPreview == CM_FILEPRINTPREVIEW);

// Matches by recursion. A star first tries to stand for nothing, then takes one character and
// tries again, so "*.dat" fits "A.DAT" once the star has taken "A". A question mark needs exactly
// one character, and letters match in either case.
bool WildcardMatch(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*')
        return WildcardMatch(pattern + 1, text) || (*text && WildcardMatch(pattern, text + 1));
    if (*text == '\0') return false;
    // The casts keep characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    const bool same = *pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                             std::tolower(static_cast<unsigned char>(*text));
    return same && WildcardMatch(pattern + 1, text + 1);
}

}  // namespace

bool MatchesFileFilter(const std::string& filter, const std::string& path) {
    // Only the name after the last slash of either kind is compared, so a pattern never matches on
    // a directory.
    const auto slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t start = 0;
    while (start <= filter.size()) {
        std::size_t end = filter.find(';', start);
        if (end == std::string::npos) end = filter.size();
        std::string pattern = filter.substr(start, end - start);
        // Blanks around a pattern are dropped, so "*.a; *.b" works as two patterns. A part of
        // blanks alone ends up empty: the first erase removes everything, and in the second npos +
        // 1 wraps to 0.
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty() && WildcardMatch(pattern.c_str(), name.c_str())) return true;
        // Steps past the semicolon. For "*.a;*.b", 7 characters long, start goes 0, 4, 8, and 8
        // ends the loop.
        start = end + 1;
    }
    return false;
}

TFileDrop::TFileDrop(const std::string& name, TPoint point, bool inClient)
    : fileName(name), dropPoint(point), inClientArea(inClient ? 1 : 0) {}

namespace {
constexpr uint32 kNotARun = 25901;
}  // namespace

// The status bar, as the views see it.
class FStatusBarViewShell : public FViewShell, public FObjectKindsShown {
public:
    // Keeps a reference to the bar, so the bar must live longer than the shell. Status calls go to
    // it, while the snap, interpolation and create buttons belong to the tool bar set separately.
    explicit FStatusBarViewShell(FZORStatusBar& bar) : bar_(bar) {}
    void ShowObjectKinds(const FDisplayState& state) override {
        // The state is copied because the bar is handed this object and can read the kinds through
        // the getters below, also after the caller's state has gone.
        state_ = state;
        state_.SetParallelBarrierView(state.IsParallelBarrierView());
        bar_.ShowObjectKinds(*this);
    }
    void HideObjectKinds() override { bar_.HideObjectKinds(); }
    void SetStatusText(const std::string& text) override { bar_.SetStatusText(text); }
    // The world position (feet) in the run's units.
    void ShowCursorPosition(float32 x, float32 y, bool plan, int16 units) override {
        FPoint point;
        point.x_.SetValue(x);
        point.y_.SetValue(y);
        bar_.ShowCursorPosition(point, plan, units);
    }
    bool IsSnapOn() const override { return toolBar_ && toolBar_->IsSnapOn(); }
    void PressSnapButton() override {
        if (toolBar_) toolBar_->PressSnapButton();
    }
    void ReleaseSnapButton() override {
        if (toolBar_) toolBar_->ReleaseSnapButton();
    }
    void ReleaseCreateButtons() override {
        if (toolBar_) toolBar_->ReleaseCreateButtons();
    }
    bool IsInterpolateZOn() const override { return toolBar_ && toolBar_->IsInterpolateZOn(); }
    void ReleaseInterpolateZButton() override {
        if (toolBar_) toolBar_->ReleaseInterpolateZButton();
    }
    void SetToolBar(FZORControlBar* toolBar) { toolBar_ = toolBar; }
    int16 BarriersShown() const override { return state_.BarriersShown(); }
    int16 RoadwaysShown() const override { return state_.RoadwaysShown(); }
    int16 ReceiversShown() const override { return state_.ReceiversShown(); }
    int16 TerrainLinesShown() const override { return state_.TerrainLinesShown(); }
    int16 GroundZonesShown() const override { return state_.GroundZonesShown(); }
    int16 TreeZonesShown() const override { return state_.TreeZonesShown(); }
    int16 BuildingRowsShown() const override { return state_.BuildingRowsShown(); }
    int16 ContourZonesShown() const override { return state_.ContourZonesShown(); }
    int16 IsParallelBarrierView() const override { return state_.IsParallelBarrierView(); }

private:
    FZORStatusBar& bar_;
    // Not owned. While it is null, snapping and interpolation read as off and the button calls do
    // nothing.
    FZORControlBar* toolBar_ = nullptr;
    FDisplayState state_;
};

newproApp::newproApp(std::unique_ptr<TDocManager> docManager)
    : TApplication("BREV VEK"), docManager_(std::move(docManager)) {
    SetHelpIndexContext(kCmHelpMenuItems);
    // The list of keys is made from the program's own tables each time it is shown.
    SetHelpPageInsert(kMainHelp, std::to_string(kCmHelpShortcuts) + ".html", KeyboardShortcutsHtml);
    SetupResponseTable();
}

newproApp::~newproApp() {
    // The shell refers to the status bar, so it is withdrawn before the bar goes. A shell that
    // someone else has installed since is left alone.
    if (viewShell_ && GetViewShell() == viewShell_.get()) SetViewShell(nullptr);
    // The windows go before the document manager and its runs.
    if (TheToolBar == toolBarOwner_.get()) TheToolBar = nullptr;
    // Both global pointers are cleared before their bars are destroyed, so that anything running
    // during the teardown finds null rather than a dead bar.
    if (TheStatusBar == statusBarOwner_.get()) TheStatusBar = nullptr;
    splash_.reset();
    children_.clear();
    views_.clear();
    // The bars were inserted into the frame, so they are destroyed before it.
    statusBarOwner_.reset();
    toolBarOwner_.reset();
    frameOwner_.reset();
}

TDocument* newproApp::CurrentRun() const {
    return docManager_ ? docManager_->GetCurrentDoc() : nullptr;
}

FRun* newproApp::CurrentFRun() const { return dynamic_cast<FRun*>(CurrentRun()); }

// Finds the first window in the command chain that belongs to a registered view, so that a
// command's dialogs can have that view as their owner. With no view in the chain, the frame
// serves.
TWindow* newproApp::CommandSource() const {
    for (TWindow* window : CommandChain())
        for (const auto& [child, view] : views_)
            if (view && view->GetWindow() == window) return window;
    return frame;
}

bool newproApp::EvCommand(uint32 id) {
    // The registry is tried only when no handler in the window layer has taken the command.
    if (TApplication::EvCommand(id)) return true;
    return commands_.Execute(id, CommandSource(), CurrentFRun());
}

bool newproApp::EvCommandEnable(TCommandEnabler& ce) {
    if (TApplication::EvCommandEnable(ce)) return true;
    // Returning false for an unknown command reports that nobody here decides its state; a
    // registered one is settled even when the answer is disabled.
    if (!commands_.IsRegistered(ce.GetId())) return false;
    ce.Enable(commands_.IsEnabled(ce.GetId(), CurrentFRun(), CommandSource()));
    return true;
}

// Lets a view window that lacks a command pass it to the windows it was opened from, as far as
// they show the same run. With a table C opened from B, itself opened from plan view A, the chain
// gains B's windows and then A's. If no plan view is reached that way, the run's most recently
// used one is added.
void newproApp::ExtendCommandChain(std::vector<TWindow*>& chain) const {
    TMDIChild* child = nullptr;
    for (TWindow* window : chain)
        if ((child = dynamic_cast<TMDIChild*>(window))) break;
    // Without an MDI child in the chain, child is still null, which is not in the map, and the
    // chain stays as it is.
    const auto run = childRuns_.find(child);
    if (run == childRuns_.end()) return;
    // Adds a child's view window and then the child itself. False means there was no view window
    // or it was in the chain already, and this ends the walk below even if the openers form a
    // circle.
    auto add = [&chain](TMDIChild* from) {
        TWindow* window = from->GetClientWindow();
        if (!window || std::find(chain.begin(), chain.end(), window) != chain.end()) return false;
        chain.push_back(window);
        chain.push_back(from);
        return true;
    };
    auto isPlan = [this](TMDIChild* c) {
        TView* view = ViewOf(c);
        return view && std::string(view->GetViewName()) == kPlanViewName;
    };
    // A plan view answers the run's menus itself, whichever window it was opened from.
    if (isPlan(child)) return;
    bool reachedPlan = false;
    for (TMDIChild* from = child; from;) {
        // The walk stops at a child without an opener, at an opener that has closed, and at one
        // that shows another run.
        const auto it = openedFrom_.find(from);
        from = it == openedFrom_.end() ? nullptr : it->second;
        if (!from || childRuns_.count(from) == 0 || childRuns_.at(from) != run->second) break;
        if (!add(from)) break;
        reachedPlan = reachedPlan || isPlan(from);
    }
    if (reachedPlan) return;
    // activations_ has the latest used window first, so the first plan view found is the one the
    // user was in last.
    for (TMDIChild* other : activations_)
        if (other != child && childRuns_.count(other) && childRuns_.at(other) == run->second &&
            isPlan(other)) {
            add(other);
            return;
        }
}

bool newproApp::HandlesCommand(uint32 id) const {
    return TApplication::HandlesCommand(id) || commands_.IsRegistered(id);
}

void newproApp::SetupResponseTable() {
    SetCommandHandler(kCmRenumberPoints, [this] { CmRenumberPoints(); });
    SetCommandEnabler(kCmRenumberPoints,
                      [this](TCommandEnabler& ce) { ce.Enable(CurrentRun() && runAccess_); });
    SetCommandHandler(kCmMoveToolBar, [this] { CmMoveToolBar(); });
    SetCommandEnabler(kCmMoveToolBar, [](TCommandEnabler& ce) { ce.Enable(true); });

    // Help.
    SetCommandHandler(kCmHelpContents,
                      [this] { Help(kMainHelp, HELP_CONTENTS, 0, mainHelpOpened); });
    SetCommandHandler(kCmHelpTopic, [this] { Help(kMainHelp, HELP_CONTENTS, 0, mainHelpOpened); });
    SetCommandEnabler(kCmHelpTopic,
                      [this](TCommandEnabler& ce) { ce.Enable(CurrentRun() != nullptr); });
    // The command number doubles as the number of its help topic.
    for (uint32 id : {kCmHelpMenuItems, kCmHelpShortcuts, kCmHelpIntroduction})
        SetCommandHandler(id, [this, id] { Help(kMainHelp, HELP_CONTEXT, id, mainHelpOpened); });
    SetCommandHandler(kCmHelpUsing,
                      [this] { Help(kMainHelp, HELP_HELPONHELP, 0, mainHelpOpened); });
    SetCommandHandler(kCmHelpPolicy,
                      [this] { Help(kPolicyHelp, HELP_CONTENTS, 0, policyHelpOpened); });
    SetCommandHandler(kCmHelpAbout, [this] {
        AboutDialog about(frame, false, kAboutDialog, nullptr, engineVersion_);
        about.Execute();
    });
    // Keys that are taken and do nothing.
    for (uint32 id : {kCmCtrlAltS, kCmCtrlAltM, kCmCtrlShiftD}) SetCommandHandler(id, [] {});

    // The File commands of the run manager.
    const std::pair<uint32, void (TDocManager::*)()> fileCommands[] = {
        {kCmFileNew, &TDocManager::CmFileNew},     {kCmFileOpen, &TDocManager::CmFileOpen},
        {kCmFileSave, &TDocManager::CmFileSave},   {kCmFileSaveAs, &TDocManager::CmFileSaveAs},
        {kCmFileClose, &TDocManager::CmFileClose},
    };
    for (const auto& [id, command] : fileCommands) {
        // The handler outlives this local table, so it captures its own copy of the member
        // pointer. The call goes through get() because unique_ptr has no ->* operator.
        const auto cm = command;
        SetCommandHandler(id, [this, cm] {
            if (docManager_) (docManager_.get()->*cm)();
        });
    }
    // New and Open need a kind of run to make; Save a changed run; Save As and Close a run.
    auto canMakeRuns = [this](TCommandEnabler& ce) {
        ce.Enable(docManager_ && !docManager_->Templates().empty());
    };
    SetCommandEnabler(kCmFileNew, canMakeRuns);
    SetCommandEnabler(kCmFileOpen, canMakeRuns);
    SetCommandEnabler(kCmFileSave, [this](TCommandEnabler& ce) {
        TDocument* run = CurrentRun();
        ce.Enable(run && run->IsDirty());
    });
    for (uint32 id : {kCmFileSaveAs, kCmFileClose})
        SetCommandEnabler(id, [this](TCommandEnabler& ce) { ce.Enable(CurrentRun() != nullptr); });
}

// Remembers for each help file whether the latest call succeeded; CanClose uses this to quit only
// the help that was opened.
void newproApp::Help(const char* file, uint32 command, uint32 data, int16& opened) {
    opened = WinHelp(frame, file, command, data) ? 1 : 0;
}

void newproApp::InitMainWindow() {
    frameOwner_ = std::make_unique<FVEKDecoratedMDIFrame>(
        GetName(), kMainMenu, std::make_unique<newproMDIClient>(), true);
    frame = frameOwner_.get();
    // A start as an inactive minimized window is respected; any other start is turned into a
    // maximized one.
    if (nCmdShow != SW_SHOWMINNOACTIVE) nCmdShow = SW_SHOWMAXIMIZED;
    frame->SetIcon(kMainIcon);
    frame->AssignMenu(kMainMenu);
    frame->SetAcceleratorTable(kMainAccelerators);

    toolBarOwner_ = std::make_unique<FZORControlBar>(frame);
    TheToolBar = toolBarOwner_.get();
    toolBarPosition = 0;
    frame->Insert(*TheToolBar, TDecoratedMDIFrame::TLocation::Top);

    statusBarOwner_ = std::make_unique<FZORStatusBar>(frame);
    statusBar = statusBarOwner_.get();
    TheStatusBar = statusBar;
    frame->Insert(*statusBar, TDecoratedMDIFrame::TLocation::Bottom);

    SetMainWindow(frame);
    if (docManager_) docManager_->SetMainWindow(frame);
    KX_INITGEOMETRY();

    // The splash screen belongs to the main window, which must exist for it.
    frame->Create();
    splash_ = std::make_unique<AboutDialog>(frame, true, kAboutDialog, nullptr, engineVersion_);
    splash_->Create();
    splash_->Show(SW_SHOWNORMAL);
}

void newproApp::InitInstance() {
    TApplication::InitInstance();
    if (frame) frame->DragAcceptFiles(true);
    if (statusBar) {
        viewShell_ = std::make_unique<FStatusBarViewShell>(*statusBar);
        // The shell answers snap and interpolation queries from the tool bar, so it gets the bar
        // before the views can reach the shell.
        viewShell_->SetToolBar(GetToolBar());
        SetViewShell(viewShell_.get());
    }
    if (docManager_) {
        docManager_->SetViewInitializer([this](TView& view) {
            EvNewView(view);
            return true;
        });
        // A run opened again comes forward in its plan view, or gets one.
        docManager_->SetDocumentShower([this](TDocument& doc) {
            // Without a plan view template the run stays open and no window is brought forward.
            if (TDocTemplate* plan = FindViewTemplate(docManager_.get(), kPlanViewName))
                ShowOrCreateView(doc, *plan, kPlanViewName);
        });
    }
    std::vector<TFileDrop> runs;
    // Paths given at the start take the same route as dropped files. The list is emptied before
    // AddFiles runs, so they are not opened twice.
    for (const std::string& path : startupRuns_) runs.emplace_back(path, TPoint{}, true);
    startupRuns_.clear();
    if (!runs.empty()) AddFiles(runs);
}

bool newproApp::QueryCloseRuns() {
    if (!docManager_) return true;
    // Goes through a copy, so a change to the manager's list while a run is being asked cannot
    // upset the loop. The first refusal ends the questions.
    for (TDocument* doc : std::vector<TDocument*>(docManager_->Documents()))
        if (!doc->CanClose()) return false;
    return true;
}

bool newproApp::CanClose() {
    // Nothing closes under a running long operation.
    if (IsLongOperationRunning()) return false;
    // The runs are asked only after the base class has agreed, which spares the user questions
    // about a close that is already refused.
    const bool ok = TApplication::CanClose() && QueryCloseRuns();
    if (ok) {
        // Help is closed only when the program really closes; after a refusal it stays open.
        if (mainHelpOpened) WinHelp(frame, kMainHelp, HELP_QUIT, 0);
        if (policyHelpOpened) WinHelp(frame, kPolicyHelp, HELP_QUIT, 0);
    }
    return ok;
}

bool newproApp::RefusesCommand(uint32 id) const {
    // The three commands that close a run, its windows or the program are the ones held back while
    // a long operation runs.
    if (id != kCmFileClose && id != kCmCloseChildren && id != kCmExit) return false;
    return IsLongOperationRunning();
}

bool newproApp::ProcessAppMsg(const TMsg& msg) {
    // With F1 held down a command opens its help topic instead of running.
    if (msg.kind == TMsg::Kind::Command && IsKeyDown(kHelpKey)) {
        Help(kMainHelp, HELP_CONTEXT, msg.command, mainHelpOpened);
        return true;
    }
    if (msg.kind == TMsg::Kind::KeyDown && msg.key == kHelpKey) {
        // A key held down repeats; the repeats are swallowed without opening help again, which
        // leaves the key free to combine with a command.
        if (!msg.repeat) HelpWhereFocused();
        return true;
    }
    return TApplication::ProcessAppMsg(msg);
}

void newproApp::HelpWhereFocused() {
    // A dialog's page through its own Help button, so that it counts as the button does.
    QWidget* focus = QApplication::focusWidget();
    // A dialog may be open with no control focused; the search then starts at the dialog itself.
    if (!focus) focus = QApplication::activeModalWidget();
    // Climbs from the focused control through its parents and stops at the first window that both
    // knows the Help button and carries out its command.
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (TWindow* window = TWindow::FromHandle(w);
            window && window->HandlesCommand(kHelpButton) && window->EvCommand(kHelpButton))
            return;
    // In the main window, the active view's page as the tool bar's Help shows it.
    if (focus && frame && focus->window() == frame->GetHandle())
        for (TWindow* window : CommandChain())
            if (window->HandlesCommand(kCmHelpTopic) && window->EvCommand(kCmHelpTopic)) return;
    // Reached when neither a dialog nor a view has answered: the contents page is the last resort.
    Help(kMainHelp, HELP_CONTENTS, 0, mainHelpOpened);
}

void newproApp::EvDropFiles(const TDropInfo& drop) {
    std::vector<TFileDrop> files;
    for (const TDropInfo::File& f : drop.files) files.emplace_back(f.name, f.point, f.inClientArea);
    AddFiles(files);
}

void newproApp::AddFiles(const std::vector<TFileDrop>& files) {
    if (!docManager_) return;
    for (const TFileDrop& file : files) {
        std::string directory;
        TDocTemplate* plan = nullptr;
        for (const auto& tpl : docManager_->Templates())
            if (tpl->GetDescription() == kPlanViewName) plan = tpl.get();
        // Runs are opened in the plan view, so without its template nothing can be opened and the
        // rest of the list is dropped.
        if (!plan) return;
        if (!IsRunPath(file.fileName, directory)) {
            const std::string* text = ApplicationModule().FindString(kNotARun);
            // Without the text in the string table the message is the bare path. A message of more
            // than 599 characters is cut to fit.
            char message[600];
            std::snprintf(message, sizeof message, text ? text->c_str() : "%s",
                          file.fileName.c_str());
            MessageBox(frame, message, GetName(), MB_OK | MB_ICONEXCLAMATION);
            // One wrong file does not keep the others in the list from opening.
            continue;
        }
        // The document is named by the directory obtained from IsRunPath, not by the path of the
        // dropped file.
        docManager_->CreateDoc(plan, directory.c_str(), nullptr, 0);
    }
}

// Makes the printer on first use. The reference holds until EvWinIniChange replaces the object,
// which it does not do during a print job, preview or set-up dialog.
TPrinter& newproApp::UsePrinter() {
    if (!printerOwner_) {
        printerOwner_ = std::make_unique<TPrinter>();
        printer = printerOwner_.get();
    }
    return *printerOwner_;
}

void newproApp::EvWinIniChange(const std::string& section) {
    // On Windows the default printer is set in the "windows" section, so other sections do not
    // matter. With no printer made yet there is nothing to replace.
    if (section != "windows" || !printer) return;
    // A printer in use by a print job, preview or set-up dialog is never swapped under it.
    if (printing || printerDialogOpen) return;
    const std::string device = GetDefaultPrinterDevice();
    // Still no printer: the PDF printer stays, with the file name the user gave it.
    bool replace = device.empty() && !printer->GetDevice().empty();
    if (!replace) {
        std::string name, driver, port;
        SplitPrinterDevice(device, name, driver, port);
        // A notice that leaves device, driver and port as they were keeps the present object, and
        // with it its settings, unless that printer has a set-up error.
        replace = printer->GetSetupError() != 0 || name != printer->GetDevice() ||
                  driver != printer->GetDriver() || port != printer->GetPort();
    }
    if (replace) {
        printerOwner_ = std::make_unique<TPrinter>();
        printer = printerOwner_.get();
    }
}

void newproApp::EvNewView(TView& view) {
    if (!frame || !frame->GetClientWindow()) return;
    // A view can state its icon and its wish to shrink the frame through either of two types. If
    // it has both, either can ask for shrinking, but the icon comes from FViewFrameProperties.
    const auto* props = dynamic_cast<const FViewFrameProperties*>(&view);
    const auto* zorView = dynamic_cast<const FZORView*>(&view);
    const bool shrink =
        (props && props->GetShrinkToView() != 0) || (zorView && zorView->GetShrinkToView() != 0);
    const uint16 icon = props     ? props->GetIconId()
                        : zorView ? static_cast<uint16>(zorView->GetIconId())
                                  : kDefaultViewIcon;
    // Read before the new child exists, because showing it can change which child is active, and
    // the previous one is recorded as the opener.
    TMDIChild* before = frame->GetClientWindow()->GetActiveMDIChild();
    auto child =
        std::make_unique<newproMDIChild>(*frame->GetClientWindow(), "", view.GetWindow(), shrink);
    child->SetIcon(icon);
    child->Create();
    child->Show(SW_SHOW);
    // The maps are filled before the child is activated, since EvChildActivated ignores a child
    // that is not in views_.
    views_[child.get()] = &view;
    childRuns_[child.get()] = &view.GetDocument();
    openedFrom_[child.get()] = views_.count(before) ? before : nullptr;
    // The pointer is kept because child is empty once ownership has moved into children_.
    newproMDIChild* shown = child.get();
    children_.push_back(std::move(child));
    shown->Activate();
    // Called directly so that the order of use and the current run are right whether or not
    // Activate has reported the change; a second call changes nothing.
    EvChildActivated(shown);
}

void newproApp::EvCloseView(TView&) {}

TView* newproApp::ViewOf(TMDIChild* child) const {
    const auto it = views_.find(child);
    return it == views_.end() ? nullptr : it->second;
}

void newproApp::EvChildActivated(TMDIChild* child) {
    if (views_.count(child)) {
        // Moves the child to the front without a duplicate: with A, B, C in the list, activating C
        // gives C, A, B.
        std::erase(activations_, child);
        activations_.insert(activations_.begin(), child);
    }
    if (!docManager_) return;
    TView* view = ViewOf(child);
    // A child without a view leaves the current run unchanged.
    if (view) docManager_->SetCurrentDoc(&view->GetDocument());
}

// Chooses who gets the keys after a close: the window this one was opened from if it is still
// open, otherwise the latest used window of the same run, otherwise null. A window of another run
// is chosen only if it was the opener.
TMDIChild* newproApp::ChildAfterClose(TMDIChild* closing) const {
    const auto from = openedFrom_.find(closing);
    if (from != openedFrom_.end() && from->second && views_.count(from->second))
        return from->second;
    const auto run = childRuns_.find(closing);
    if (run == childRuns_.end()) return nullptr;
    for (TMDIChild* child : activations_) {
        const auto other = childRuns_.find(child);
        if (child != closing && other != childRuns_.end() && other->second == run->second)
            return child;
    }
    return nullptr;
}

void newproApp::EvChildClosed(TMDIChild* child) {
    // Only the window the user was in hands the keys on; one closed behind it leaves them.
    const bool wasActive = !activations_.empty() && activations_.front() == child;
    TMDIChild* back = wasActive ? ChildAfterClose(child) : nullptr;
    // Looked up before the entries are erased, because the deferred part below needs the view and
    // ViewOf could no longer find it.
    TView* view = ViewOf(child);
    views_.erase(child);
    childRuns_.erase(child);
    openedFrom_.erase(child);
    // Windows opened from this one stay open but lose their opener, so that later walks along
    // openedFrom_ do not meet a deleted child.
    for (auto& [opened, from] : openedFrom_)
        if (from == child) from = nullptr;
    std::erase(activations_, child);
    // If the view's window has already gone, the deferred part must not touch the view.
    const bool viewGone = child->IsClientGone();
    // Brought forward before the closing window goes, so that the client area has no window of
    // its own to choose and raise (its choice follows the order the windows opened in).
    if (back) back->Activate();
    // The child's window is closing now; the objects go once that is over.
    QMetaObject::invokeMethod(
        qApp,
        [this, child, view, viewGone, back] {
            TDocument* doc = nullptr;
            if (view && !viewGone) {
                // The run is read from the view before the view is deleted. It stays null when the
                // view had already gone, and then no run is closed below.
                doc = &view->GetDocument();
                EvCloseView(*view);
                delete view;
            }
            std::erase_if(children_, [child](const auto& c) { return c.get() == child; });
            // Once more after the close, with the keys, should the client area have moved them.
            if (back && views_.count(back)) {
                back->Activate();
                if (TWindow* window = back->GetClientWindow(); window && window->IsWindow())
                    window->SetFocus();
            }
            // If the current run is the one whose view closed, the active child decides which
            // comes next, or none. This precedes CloseDoc, so the run is no longer current through
            // this view when it is closed.
            if (docManager_ && docManager_->GetCurrentDoc() == doc) {
                TMDIChild* next = frame ? frame->GetClientWindow()->GetActiveMDIChild() : nullptr;
                TView* nextView = ViewOf(next);
                docManager_->SetCurrentDoc(nextView ? &nextView->GetDocument() : nullptr);
            }
            // A run whose last view has closed is closed with it.
            if (doc && docManager_ && doc->Views().empty()) docManager_->CloseDoc(doc);
        },
        Qt::QueuedConnection);
}

void newproApp::CmMoveToolBar() {
    if (!frame || !TheToolBar) return;
    // Cycles through 0 top, 1 left and 2 right; from 2 the sum 3 wraps to 0, so the bar returns to
    // the top.
    toolBarPosition = static_cast<uint16>((toolBarPosition + 1) % 3);
    static const TDecoratedMDIFrame::TLocation sides[] = {TDecoratedMDIFrame::TLocation::Top,
                                                          TDecoratedMDIFrame::TLocation::Left,
                                                          TDecoratedMDIFrame::TLocation::Right};
    TheToolBar->SetDirection(toolBarPosition == 0 ? TGadgetWindow::TTileDirection::Horizontal
                                                  : TGadgetWindow::TTileDirection::Vertical);
    frame->Insert(*TheToolBar, sides[toolBarPosition]);
    frame->Layout();
}

void newproApp::CmRenumberPoints() {
    if (MessageBox(frame, ApplicationText(kStrRenumberQuestion), "Re-Number Points",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The run is looked up after the question has been answered, so the work starts on the run
    // that is current then.
    TDocument* run = CurrentRun();
    if (!run || !runAccess_) return;
    std::unique_ptr<FShellPreferences> preferences = runAccess_->GetPreferences(*run);
    if (!preferences) return;

    // The gauge's range is 16 bits: a run with more points shows the gauge full.
    const int32 sum = preferences->SumOfPointCounters();
    // A sum of 40000 becomes 32767, which keeps the cast from producing a negative maximum.
    std::unique_ptr<FProgressDialog> progress =
        CreateProgressDialog(frame, 0, static_cast<int16>(std::clamp<int32>(sum, 0, kGaugeLimit)),
                             "Re-numbering Points");
    progress->Show();
    progress->ClearLine1();
    progress->ClearLine2();
    progress->EnableOk(false);
    progress->EnableCancel(false);  // the work cannot be stopped half-way

    // The run is marked as changed before the first number is written, so a failure part-way still
    // leaves it marked.
    runAccess_->MarkChanged(*run, false, true);
    // Counts across all kinds, so the gauge rises once from start to end instead of restarting
    // with each kind.
    int32 step = 0;
    const std::pair<FRunObjectKind, const char*> kinds[] = {
        {FRunObjectKind::Receiver, "Receivers ..."},
        {FRunObjectKind::Barrier, "Barriers ..."},
        {FRunObjectKind::Roadway, "Roadways ..."},
        {FRunObjectKind::TreeZone, "Tree Zones ..."},
        {FRunObjectKind::GroundZone, "Ground Zones ..."},
        {FRunObjectKind::TerrainLine, "Elevation Lines ..."},
        {FRunObjectKind::BuildingRow, "Buildings ..."},
        {FRunObjectKind::ContourZone, "Contour Zones ..."},
    };
    for (const auto& [kind, text] : kinds) RenumberKind(kind, text, *preferences, *progress, step);

    // The progress window goes before the completion message appears.
    progress.reset();
    MessageBox(frame, ApplicationText(kStrRenumberDone), "Point Re-Numbering Completed", MB_OK);
    if (const int16 st = preferences->Store(); st != kStatusOk)
        ReportDBError(frame, st, kModule, __LINE__);
}

// Numbers the points of one kind in a single sequence across its objects: if the first object has
// 3 points they get 1 to 3, and the next object starts at 4. An error is reported and skips the
// rest of that object or kind, while the remaining work goes on.
void newproApp::RenumberKind(FRunObjectKind kind, const char* text, FShellPreferences& preferences,
                             FProgressDialog& progress, int32& step) {
    TDocument* run = CurrentRun();
    progress.SetLine1Text(text);
    int16 counter = 0;
    std::unique_ptr<FObjectPointWalk> walk = runAccess_->WalkObjects(*run, kind);
    // A kind without a walk is passed over, and its counter is stored as 0.
    while (walk) {
        int16 st = walk->NextObject();
        if (st == kEndOfSet) break;
        if (st != kStatusOk) {
            ReportDBError(frame, st, kModule, __LINE__);
            break;  // on with the next kind
        }
        progress.SetLine2Text(walk->ObjectName());
        for (;;) {
            st = walk->NextPoint();
            if (st == kEndOfSet) break;
            if (st != kStatusOk) {
                ReportDBError(frame, st, kModule, __LINE__);
                break;  // on with the next object
            }
            // Numbers stop at the 16-bit limit rather than turn negative.
            if (counter < kGaugeLimit) ++counter;
            st = walk->SetPointNumber(counter);
            if (st != kStatusOk) {
                ReportDBError(frame, st, kModule, __LINE__);
                break;
            }
            // Counts only points whose number was written, so after errors the gauge can end short
            // of its maximum.
            ++step;
            // The gauge is repainted at every fifth point. The last argument keeps other messages
            // out, so the user cannot change the run in the middle of the walk.
            progress.StepAndPoll(static_cast<int16>(std::min<int32>(step, kGaugeLimit)), 5, true);
        }
    }
    // The stored counter is the last number reached, also when an error ended the walk early.
    preferences.SetPointCounter(kind, counter);
}

}  // namespace vek
