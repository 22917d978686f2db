// The program's own help pages: every context a dialog's or view's Help, F1 or a pick's pop-up
// opens has a page of its own under docs/help/vek, reached through the viewer's own lookup,
// listed on the contents page, and no page links to a page that is not there.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/owl/help.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"

namespace vek {
namespace {

// Every context the program opens in the viewer: the help commands of the menu, the dialogs'
// Help buttons (their template's number) and the views' Help Topic (the view's kind).
constexpr uint32 kViewerContexts[] = {
    // Help menu.
    kCmHelpIntroduction, kCmHelpMenuItems, kCmHelpShortcuts,
    // Input dialogs.
    kRoadwayDialog, kTrafficDialog, kEmissionDialog, kTerrainLineDialog, kReceiverDialog,
    kBarrierDialog, kBuildingRowDialog, kTreeZoneDialog, kGroundZoneDialog, kContourZoneDialog,
    kRoadwaySegmentListDialog, kParallelReceiverDialog, kParallelSourceDialog,
    kParallelSurfaceDialog,
    // Setup.
    kGeneralPreferencesDialog, kInputDefaultsDialog, kUserPreferencesDialog, kContourLevelsDialog,
    kPrintScaleDialog, kShowHideDialog,
    // Editing.
    kSubDivideSegmentDialog, kCombineObjectsDialog, kSetAdjustmentFactorDialog, kZPuckDialog,
    // Registration.
    kRegisterTypedDialog, kRegisterExistingDialog, kRegisterMatchDialog,
    // Contours and designs.
    kContourLaunchDialog, kMultiContourLaunchDialog, kDesignNameDialog,
    // Views: plan, perspective, roadway profile, barrier, skew section, parallel barrier.
    60, 58, 59, 61, 62, 305};

// The hints shown beside the mouse while the user picks or digitizes points.
constexpr uint32 kPopupContexts[] = {
    183,  // registration from typed coordinates
    184,  // registration from existing points
    185,  // match line: the current sheet
    186,  // match line: the new sheet
    263,  // new skew section's cut line
    304,  // new parallel-barrier design's cut line
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pages a page links to, without their fragments.
std::set<std::string> LinkedPages(const std::string& html) {
    std::set<std::string> pages;
    static const QRegularExpression href(R"(href="([^"#]*)(#[^"]*)?")");
    for (auto it = href.globalMatch(QString::fromStdString(html)); it.hasNext();) {
        const std::string page = it.next().captured(1).toStdString();
        if (!page.empty()) pages.insert(page);
    }
    return pages;
}

class ProgramHelp : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        ::unsetenv("VEK_HELP_DIR");
        dir = HelpDirectory() / "vek";
        SetHelpIndexContext(kCmHelpMenuItems);
    }
    void TearDown() override {
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
        SetHelpIndexContext(0);
    }
    std::filesystem::path dir;
};

// A context opens its own page, not an entry on the menu-items page or nothing at all.
TEST_F(ProgramHelp, EveryContextOpensItsOwnPage) {
    for (uint32 context : kViewerContexts) {
        const std::string page = std::to_string(context) + ".html";
        EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXT, context)) << context;
        EXPECT_EQ(CurrentHelpPage("vek.hlp"), page) << context;
    }
    for (uint32 context : kPopupContexts) {
        EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXTPOPUP, context)) << context;
        EXPECT_EQ(CurrentHelpPopup("vek.hlp"), std::to_string(context) + ".html") << context;
    }
}

// A dialog that opens help is in the table above, so its page is checked too: a template with a
// Help button, or an input dialog (Apply beside its tab strip), whose F1 and Help Topic open the
// dialog's own context.
TEST_F(ProgramHelp, EveryDialogWithHelpIsCovered) {
    const std::set<uint32> covered(std::begin(kViewerContexts), std::end(kViewerContexts));
    for (uint32 id = 1; id < 65536; ++id) {
        const DialogResource* dialog = FindDialogResource(id);
        if (!dialog) continue;
        bool help = false, apply = false, tabs = false;
        for (const DialogControlResource& c : dialog->controls) {
            const bool button =
                c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton;
            help = help || (button && (c.text == "Help" || c.text == "&Help"));
            apply = apply || (button && c.text == "Apply");
            tabs = tabs || c.kind == ControlKind::TabCtl;
        }
        if (help || (apply && tabs)) {
            EXPECT_TRUE(covered.count(id)) << id << " " << dialog->caption;
        }
    }
}

// Every page is listed on the contents page and has a title; a page of the viewer leads back to
// the contents (a pop-up opens no links); no link anywhere points at a missing page.
TEST_F(ProgramHelp, PagesAreListedTitledAndLinked) {
    const std::set<std::string> listed = LinkedPages(ReadFile(dir / "contents.html"));
    std::set<uint32> contexts(std::begin(kViewerContexts), std::end(kViewerContexts));
    contexts.insert(std::begin(kPopupContexts), std::end(kPopupContexts));
    for (uint32 context : contexts) {
        const std::string page = std::to_string(context) + ".html";
        EXPECT_TRUE(listed.count(page)) << page << " is not on the contents page";
    }
    std::set<std::string> popups;
    for (uint32 context : kPopupContexts) popups.insert(std::to_string(context) + ".html");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".html") continue;
        const std::string name = entry.path().filename().string();
        const std::string html = ReadFile(entry.path());
        EXPECT_NE(html.find("<title>"), std::string::npos) << name;
        const std::set<std::string> links = LinkedPages(html);
        if (name != "contents.html" && !popups.count(name)) {
            EXPECT_TRUE(links.count("contents.html")) << name << " does not lead back";
        }
        for (const std::string& link : links)
            EXPECT_TRUE(std::filesystem::exists(dir / link)) << name << " -> " << link;
    }
}

}  // namespace
}  // namespace vek
