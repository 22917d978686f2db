// viewdlgs.cpp — dialog templates of the graphic views' commands: Show/Hide, the print scale,
// the puck's z, the design-name dialog, Define Contour Levels, the two contour-launch dialogs
// and the three registration dialogs.
#include <string>
#include <vector>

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
// and Cancel at the right. A run without designs shows, in the lists' place, how to make one
// (static 12, hidden while there are designs).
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
        {12, K::Static, "", 7, 63, twoDesigns ? 216 : 104, listHeight},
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

// Show/Hide: three columns of check boxes (objects, point names, point numbers).
DialogResource MakeShowHideDialog() {
    DialogResource d = CaptionedDialog(kShowHideDialog, "Show/Hide VEK Objects", 311, 178);
    d.controls.push_back({-1, K::GroupBox, "Show Objects", 5, 5, 80, 165});
    d.controls.push_back({-1, K::GroupBox, "Show Text", 90, 5, 80, 165});
    d.controls.push_back({-1, K::GroupBox, "Show Point Numbers", 177, 5, 80, 165});
    d.controls.push_back({-1, K::Shade, "", 262, 5, 1, 165});
    const int rows[] = {19, 30, 40, 50, 61, 72, 83, 93, 103, 113, 124, 144, 154};
    const char* names[] = {"Barriers",     "Roadways",       "Receivers",     "Terrain Lines",
                           "Ground Zones", "Tree Zones",     "Building Rows", "Contour Zones",
                           "DXF Objects",  "DXF Background", "Contour ",      "Set All",
                           "Clear All"};
    const int objects[] = {200, 224, 223, 221, 222, 203, 201, 202, 233, 234, 237, 229, 230};
    const int text[] = {208, 207, 206, 205, 204, 209, 219, 218, 235, 0, 0, 225, 226};
    const int numbers[] = {214, 213, 212, 211, 210, 215, 217, 216, 236, 0, 0, 227, 228};
    for (int i = 0; i < 13; ++i) {
        d.controls.push_back({objects[i], K::CheckBox, names[i], 11, rows[i], 70, 10});
        if (text[i]) d.controls.push_back({text[i], K::CheckBox, names[i], 96, rows[i], 70, 10});
        if (numbers[i])
            d.controls.push_back({numbers[i], K::CheckBox, names[i], 183, rows[i], 70, 10});
    }
    d.controls.push_back({1, K::DefPushButton, "OK", 270, 14, 37, 23});
    d.controls.push_back({2, K::PushButton, "Cancel", 270, 49, 37, 23});
    d.controls.push_back({998, K::PushButton, "Help", 270, 84, 37, 23});
    return d;
}

// The print-scale dialog: the scale of printed graphic views and the printer margins.
DialogResource MakePrintScaleDialog() {
    DialogResource d =
        CaptionedDialog(kPrintScaleDialog, "Set Print Scale", 236, 140, OkCancelHelp(184, 8));
    AddControls(
        d,
        {
            {-1, K::GroupBox, "Scale:", 6, 4, 170, 48},
            {302, K::RadioButton, "Fit to Page", 14, 16, 70, 10, 0, TextAlign::Left, kStyleGroup},
            {303, K::RadioButton, "1 inch = ", 14, 33, 44, 10},
            {304, K::Edit, "", 60, 31, 60, 12},
            {305, K::Static, "", 124, 33, 48, 9},
            {-1, K::GroupBox, "Printer Margins:", 6, 56, 222, 48},
            {-1, K::Static, "Total Left and Right Margin:", 14, 70, 104, 9},
            {306, K::Edit, "", 120, 68, 56, 12},
            {307, K::Static, "", 180, 70, 44, 9},
            {-1, K::Static, "Total Top and Bottom Margin:", 14, 87, 104, 9},
            {308, K::Edit, "", 120, 85, 56, 12},
            {309, K::Static, "", 180, 87, 44, 9},
            {-1, K::Static, "NOTE:", 6, 110, 24, 9},
            {-1, K::Static, "Defines printable region on page for this particular printer.", 32,
             110, 200, 9},
            {-1, K::Static, "This does not specify a page offset for the actual printout.", 32, 121,
             200, 9},
        });
    return d;
}

// The puck's z entry: the value in the run's units and what the puck's keys do here.
DialogResource MakeZPuckDialog() {
    DialogResource d = CaptionedDialog(kZPuckDialog, "Enter Object's Z Coordinate Using Puck", 224,
                                       129, OkCancelHelp(174, 6));
    AddControls(d, {
                       {318, K::Static, "Z Coordinate", 8, 10, 72, 9},
                       {317, K::Edit, "", 82, 8, 80, 12, 0, TextAlign::Right},
                       {-1, K::GroupBox, "Puck Key Functions:", 6, 28, 162, 96},
                   });
    const char* lines[] = {"0 - 9:  Alpha Input for this Dialog",
                           "B:  Backspace in Z Coordinate Edit Field",
                           "C:  Clear Z Coordinate Edit Field",
                           "E:  Enter/Ok - Ends Z Coordinate Input",
                           "A:  Brings you to this Dialog when Digitizing",
                           "D:  Delete/Undo Last Point when Digitizing",
                           "F:  Toggle Snap Mode when Digitizing"};
    int y = 40;
    for (const char* line : lines) {
        d.controls.push_back({-1, K::Static, line, 12, y, 152, 9});
        y += 11;
    }
    return d;
}

// Define Contour Levels: the absolute and the relative levels, OK, Cancel and Help down the right.
DialogResource MakeContourLevelsDialog() {
    DialogResource d = CaptionedDialog(kContourLevelsDialog, "Define Contour Levels", 262, 160);
    const struct {
        const char* group;
        std::vector<const char*> usedFor;
        const char* unit;
        int top, firstId;
    } groups[] = {{" Absolute Contour Levels", {"Sound Level Contours"}, "dBA", 4, 101},
                  {" Relative Contour Levels",
                   {"Noise Reduction Contours", "Level Difference Contours"},
                   "dB",
                   80,
                   104}};
    for (const auto& g : groups) {
        d.controls.push_back({-1, K::GroupBox, g.group, 6, g.top, 200, 74});
        d.controls.push_back({-1, K::Static, "used for:", 14, g.top + 12, 40, 10});
        for (std::size_t i = 0; i < g.usedFor.size(); ++i)
            d.controls.push_back(
                {-1, K::Static, g.usedFor[i], 56, g.top + 12 + 10 * static_cast<int>(i), 140, 10});
        const std::string unit = std::string(" (") + g.unit + "):";
        const std::string labels[] = {"Range Minimum" + unit, "Range Maximum" + unit,
                                      "Step inside range" + unit};
        for (int i = 0; i < 3; ++i) {
            d.controls.push_back({-1, K::Static, labels[i], 14, g.top + 34 + 13 * i, 110, 10});
            d.controls.push_back({g.firstId + i, K::Edit, "", 130, g.top + 32 + 13 * i, 50, 12});
        }
    }
    AddControls(d, OkCancelHelp(212, 8));
    return d;
}

}  // namespace

void AddViewCommandDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(MakeShowHideDialog());
    dialogs.push_back(MakePrintScaleDialog());
    dialogs.push_back(MakeZPuckDialog());
    dialogs.push_back(MakeDesignNameDialog());
    dialogs.push_back(MakeContourLevelsDialog());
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
