// zonedlgs.cpp — the templates of the terrain line, building row, tree zone, ground zone and
// contour zone input dialogs with their pages, and of the three settings dialogs.
#include <vector>

#include "resources/ids.h"
#include "resources/inputdlgs.h"

namespace vek {

using K = ControlKind;

namespace {

// The terrain line input dialog: the line's points with their ground elevations.
DialogResource MakeTerrainLineDialog() {
    // The elevation heading is the argument of PointColumns: plain "Z" here, "Z (ground)" for the
    // tree zone.
    return MakeInputDialogFrame(kTerrainLineDialog, "Terrain Line Input", PointColumns("Z"));
}

// Appends the frame, then its General page, then its Notes page; the tree, ground and contour
// zones follow the same order. Unlike theirs, this frame spells out its columns, since its point
// numbers and coordinates have limits of their own.
void AddBuildingDialogs(std::vector<DialogResource>& dialogs) {
    // The point numbers are those of the 16-bit field, from 1.
    dialogs.push_back(MakeInputDialogFrame(
        kBuildingRowDialog, "Building Row Input",
        {PointNumberColumn(1), CoordinateColumn("X", 1, 99999999),
         CoordinateColumn("Y", 1, 99999999), CoordinateColumn("Z (ground)", 2, 9999999)}));
    // Labels sit 2 units below the top of their edits so that the texts line up, and end 2 units
    // before them: 170 + 70 = 240 against 242, 305 + 90 = 395 against 397. The height label has an
    // id, 205, so that code can address it; -1 leaves the percentage label unaddressed.
    dialogs.push_back(MakeInputPage(kBuildingRowGeneralDialog, 200,
                                    {{205, K::Static, "Avg. Height", 170, 8, 70, 10},
                                     {201, K::Edit, "", 242, 6, 50, 12},
                                     {-1, K::Static, "Building Percentage (%):", 305, 8, 90, 10},
                                     {202, K::Edit, "", 397, 6, 34, 12}}));
    // The 200 repeats the one given to the General page, so change both together. The last number
    // differs from object to object.
    dialogs.push_back(MakeNotesPage(kBuildingRowNotesDialog, 200, 204));
}

void AddTreeZoneDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(
        MakeInputDialogFrame(kTreeZoneDialog, "Tree Zone Input", PointColumns("Z (ground)")));
    dialogs.push_back(MakeInputPage(
        kTreeZoneGeneralDialog, 200,
        {{203, K::Static, "Avg. Height", 170, 8, 70, 10}, {201, K::Edit, "", 242, 6, 50, 12}}));
    dialogs.push_back(MakeNotesPage(kTreeZoneNotesDialog, 200, 207));
}

void AddGroundZoneDialogs(std::vector<DialogResource>& dialogs) {
    // A null heading goes to PointColumns here and for the contour zone, where the terrain line
    // and the tree zone pass a text for Z. Keep it null: an empty string would be a different
    // argument.
    dialogs.push_back(
        MakeInputDialogFrame(kGroundZoneDialog, "Ground Zone Input", PointColumns(nullptr)));
    // The order of the list, not of the ids, sets the tab order, so the type (202) comes before
    // the flow resistivity (201). The combo box's height of 90 includes its dropped-down list.
    dialogs.push_back(
        MakeInputPage(kGroundZoneGeneralDialog, 200,
                      {{-1, K::Static, "&Type:", 170, 8, 22, 10},
                       {202, K::ComboBox, "", 194, 6, 80, 90},
                       {-1, K::Static, "Flow Resistivity (cgs Rayls):", 285, 8, 100, 10},
                       {201, K::Edit, "", 387, 6, 44, 12}}));
    dialogs.push_back(MakeNotesPage(kGroundZoneNotesDialog, 200, 203));
}

void AddContourZoneDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(
        MakeInputDialogFrame(kContourZoneDialog, "Contour Zone Input", PointColumns(nullptr)));
    // Both pages of this object take 201 instead of 200, so no control listed here may use 201.
    // The two labels 18 units high have room for two lines and are centred on their edits: 3 + 9
    // and 6 + 6 both give 12.
    dialogs.push_back(MakeInputPage(kContourZoneGeneralDialog, 201,
                                    {{-1, K::Static, "Contour Tolerance (dB):", 168, 8, 84, 10},
                                     {204, K::Edit, "", 252, 6, 30, 12},
                                     {207, K::Static, "Minimum Grid Spacing", 290, 3, 60, 18},
                                     {205, K::Edit, "", 352, 6, 50, 12},
                                     {206, K::Static, "Grid Height", 410, 3, 50, 18},
                                     {202, K::Edit, "", 462, 6, 50, 12}}));
    dialogs.push_back(MakeNotesPage(kContourZoneNotesDialog, 201, 203));
}

// The group boxes are stacked with 2 units between them: the first ends at 4 + 26 = 30 and the
// next starts at 32, down to 118 + 38 = 156 of the 160 available. A taller group therefore means
// moving everything below it and enlarging the dialog. Labels 211, 212 and 213 have ids so that
// code can address them.
DialogResource MakeGeneralPreferencesDialog() {
    DialogResource d = CaptionedDialog(kGeneralPreferencesDialog, "General", 262, 160,
                                       {{-1, K::GroupBox, "Input and Display Units", 6, 4, 200, 26},
                                        {-1, K::Static, "&Units:", 14, 16, 60, 10},
                                        {210, K::ComboBox, "", 110, 14, 88, 50},
                                        {-1, K::GroupBox, "Traffic Entry Type", 6, 32, 200, 26},
                                        {-1, K::Static, "T&ype:", 14, 44, 60, 10},
                                        {204, K::ComboBox, "", 110, 42, 88, 70},
                                        {-1, K::GroupBox, "Propagation Parameters", 6, 60, 200, 56},
                                        {-1, K::Static, "Relative &Humidity (%):", 14, 72, 94, 10},
                                        {205, K::Edit, "", 110, 70, 40, 12},
                                        {213, K::Static, "Temp.", 14, 87, 94, 10},
                                        {206, K::Edit, "", 110, 85, 40, 12},
                                        {-1, K::Static, "Default &Ground Type:", 14, 102, 94, 10},
                                        {207, K::ComboBox, "", 110, 100, 88, 100},
                                        {-1, K::GroupBox, "Line-of-Sight Check", 6, 118, 200, 38},
                                        {211, K::Static, "Subsource Height", 14, 128, 94, 10},
                                        {208, K::Edit, "", 110, 126, 50, 12},
                                        {212, K::Static, "Distance Limit", 14, 142, 94, 10},
                                        {209, K::Edit, "", 110, 140, 50, 12}});
    // The buttons start 50 units from the right edge, 262 - 212 here and 300 - 250 in Run
    // Identification, so a new width needs a new x.
    AddControls(d, OkCancelHelp(212, 8));
    return d;
}

DialogResource MakeInputDefaultsDialog() {
    DialogResource d = CaptionedDialog(kInputDefaultsDialog, "Default Input Objects", 262, 150);
    // The ids do not run in row order, so each row names its own; computing them from the row
    // index would address the wrong combo box. The underlined letters must stay distinct within
    // the dialog.
    const struct {
        int id;
        const char* label;
    } combos[] = {{203, "&Roadway:"},      {204, "Re&ceiver:"},     {210, "&Barrier:"},
                  {211, "B&uilding Row:"}, {205, "&Terrain Line:"}, {206, "&Ground Zone:"},
                  {209, "Tr&ee Zone:"},    {207, "C&ontour Zone:"}};
    // Rows are 17 units apart: the eighth starts at 8 + 7 * 17 = 127. A ninth would start at 144
    // and not fit the height of 150.
    int y = 8;
    for (const auto& c : combos) {
        // The label has to come directly before its combo box, because the mnemonic of a static
        // control moves the focus to the control that follows it.
        d.controls.push_back({-1, K::Static, c.label, 8, y + 2, 58, 10});
        d.controls.push_back({c.id, K::ComboBox, "", 68, y, 136, 80});
        y += 17;
    }
    AddControls(d, OkCancelHelp(212, 8));
    return d;
}

// Ids need to be unique only within one dialog: 210 is the check box here, the units in General
// and the barrier in Default Input Objects.
DialogResource MakeUserPreferencesDialog() {
    DialogResource d = CaptionedDialog(kUserPreferencesDialog, "Run Identification", 300, 120,
                                       {{-1, K::Static, "Run &Title:", 8, 10, 64, 10},
                                        {214, K::Edit, "", 74, 8, 170, 12},
                                        {-1, K::Static, "&Organization:", 8, 27, 64, 10},
                                        {211, K::Edit, "", 74, 25, 170, 12},
                                        {-1, K::Static, "&Project/Contract:", 8, 44, 64, 10},
                                        {212, K::Edit, "", 74, 42, 170, 12},
                                        {-1, K::Static, "&Analysis By:", 8, 61, 64, 10},
                                        {213, K::Edit, "", 74, 59, 170, 12},
                                        {-1, K::GroupBox, "Other Preferences", 8, 78, 236, 30},
                                        {210, K::CheckBox, "Popup &Help", 16, 91, 80, 10}});
    AddControls(d, OkCancelHelp(250, 8));
    return d;
}

}  // namespace

// Appends 18 templates, three for each of the five input objects and the three settings dialogs,
// and leaves what the vector already holds untouched.
void AddOutlineAndSettingsDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(MakeTerrainLineDialog());
    // The empty list gives this page no controls beyond those MakeInputPage supplies.
    dialogs.push_back(MakeInputPage(kTerrainLineGeneralDialog, 200, {}));
    dialogs.push_back(MakeNotesPage(kTerrainLineNotesDialog, 200, 205));
    AddBuildingDialogs(dialogs);
    AddTreeZoneDialogs(dialogs);
    AddGroundZoneDialogs(dialogs);
    AddContourZoneDialogs(dialogs);
    dialogs.push_back(MakeGeneralPreferencesDialog());
    dialogs.push_back(MakeInputDefaultsDialog());
    dialogs.push_back(MakeUserPreferencesDialog());
}

}  // namespace vek
