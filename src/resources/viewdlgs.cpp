// viewdlgs.cpp — dialog templates of the graphic views' commands: the design-name dialog, the
// two contour-launch dialogs and the three registration dialogs.
#include "resources/ids.h"
#include "resources/inputdlgs.h"

namespace vek {
namespace {

using K = ControlKind;

// Open, delete or name a barrier or parallel-barrier design: a name field over the list of
// the run's designs.
DialogResource MakeDesignNameDialog() {
    DialogResource d = CaptionedDialog(kDesignNameDialog, "Barrier Design", 166, 148,
                                       {
                                           {-1, K::Static, "Design &Name:", 7, 7, 100, 9},
                                           {230, K::Edit, "", 7, 18, 104, 12},
                                           {231, K::ListBox, "", 7, 34, 104, 106},
                                       });
    AddControls(d, OkCancelHelp(117, 7, false));
    return d;
}

// The contour zone's name (shown, not edited) over one name field and list per design, and OK
// and Cancel at the right.
DialogResource MakeContourLaunchDialog(uint32 id, const char* caption, int cx, int cy,
                                       bool twoDesigns) {
    DialogResource d = CaptionedDialog(id, caption, cx, cy);
    const int listHeight = cy - 70;
    d.controls = {
        {11, K::Static, "Contour Zone Name:", 7, 7, 104, 9},
        {234, K::Edit, "", 7, 18, 104, 12},
        {10, K::Static, twoDesigns ? "Primary Design &Name:" : "Design &Name:", 7, 36, 104, 9},
        {230, K::Edit, "", 7, 47, 104, 12},
        {231, K::ListBox, "", 7, 63, 104, listHeight},
    };
    if (twoDesigns) {
        d.controls.push_back({30, K::Static, "Design N&ame:", 119, 36, 104, 9});
        d.controls.push_back({232, K::Edit, "", 119, 47, 104, 12});
        d.controls.push_back({233, K::ListBox, "", 119, 63, 104, listHeight});
    }
    AddControls(d, OkCancelHelp(cx - 49, 7, false));
    return d;
}

// The registration dialogs share one layout: three point groups and the verification, each
// with a left and a right X/Y pair under their column headings, and the buttons at the right.
// headingIds: the ids of the right headings of points 1 to 3 and of the two verification
// headings (-1: not addressed).
DialogResource MakeRegistrationDialog(uint32 id, const char* caption, const char* left,
                                      const char* right, const int headingIds[5]) {
    DialogResource d = CaptionedDialog(id, caption, 211, 250);
    const char* groups[] = {"First Point", "Second Point", "Third Point", "Verification"};
    for (int g = 0; g < 4; ++g) {
        const int top = 5 + 58 * g;
        const int firstEdit = 200 + 6 * g;  // left X; left Y, right X and right Y follow
        const bool verification = g == 3;
        d.controls.push_back({-1, K::GroupBox, groups[g], 5, top, 155, 54});
        d.controls.push_back({verification ? headingIds[3] : -1, K::Static,
                              verification ? "Target" : left, 28, top + 11, 55, 9});
        d.controls.push_back({verification ? headingIds[4] : headingIds[g], K::Static,
                              verification ? "Computed" : right, 94, top + 11, 55, 9});
        d.controls.push_back({229 + g, K::Static, "X:", 11, top + 24, 16, 9});
        d.controls.push_back({233 + g, K::Static, "Y:", 11, top + 38, 16, 9});
        // The verification's edits are 218, 219 and 221, 222.
        const int leftX = verification ? 218 : firstEdit;
        const int rightX = verification ? 221 : firstEdit + 3;
        d.controls.push_back({leftX, K::Edit, "", 28, top + 22, 55, 12, 0, TextAlign::Right});
        d.controls.push_back({rightX, K::Edit, "", 94, top + 22, 55, 12, 0, TextAlign::Right});
        d.controls.push_back({leftX + 1, K::Edit, "", 28, top + 36, 55, 12, 0, TextAlign::Right});
        d.controls.push_back({rightX + 1, K::Edit, "", 94, top + 36, 55, 12, 0, TextAlign::Right});
    }
    d.controls.push_back({1, K::DefPushButton, "OK", 166, 9, 40, 14});
    d.controls.push_back({2, K::PushButton, "Cancel", 166, 27, 40, 14});
    d.controls.push_back({4, K::PushButton, "Retry", 166, 45, 40, 14});
    d.controls.push_back({67, K::PushButton, "Compute", 166, 63, 40, 14});
    d.controls.push_back({998, K::PushButton, "Help", 166, 81, 40, 14});
    return d;
}

}  // namespace

void AddViewCommandDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(MakeDesignNameDialog());
    dialogs.push_back(
        MakeContourLaunchDialog(kContourLaunchDialog, "Sound Level Contour", 169, 187, false));
    dialogs.push_back(MakeContourLaunchDialog(kMultiContourLaunchDialog, "Level Difference Contour",
                                              279, 182, true));
    const int typed[5] = {228, 227, 226, 224, 225};
    const int none[5] = {-1, -1, -1, -1, -1};
    dialogs.push_back(MakeRegistrationDialog(
        kRegisterTypedDialog, "Register with Typed Coordinates", "Digitized", "Typed", typed));
    dialogs.push_back(MakeRegistrationDialog(
        kRegisterExistingDialog, "Register using Existing Input", "Mouse", "Digitizer", none));
    dialogs.push_back(MakeRegistrationDialog(kRegisterMatchDialog, "Register with Match Line",
                                             "Current", "New", none));
}

}  // namespace vek
