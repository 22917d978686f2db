// barrdlgs.cpp — the templates of the barrier and receiver input dialogs with
// their pages, and of the modal list of roadway segments both edit.
#include <vector>

#include "resources/ids.h"
#include "resources/inputdlgs.h"

namespace vek {

using K = ControlKind;

namespace {

// The sheet and tab entries are found by control id when the widgets are made, so 141 and 138 must
// match the ids of the frame's controls.
DialogResource MakeBarrierDialog() {
    DialogResource d = InputDialogFrame(kBarrierDialog, "Barrier Input");
    const double big = 99999999;
    // The order of the columns is their numbering, from 1: "Height" is column 6. Inserting one
    // renumbers all after it for code that addresses cells by number. The two "Plan View" columns
    // share a title, so only their position tells them apart. A number column ends with its lowest
    // and highest value, as with 0 to 1 for the NRC columns.
    d.spreadSheets.push_back({141,
                              {{"Pnt. Name", 12, kCellText},
                               {"Pnt. No.", 7, kCellInteger, 0, 1, 32767, true},
                               {"X", 11, kCellDecimal, 1, -big, big},
                               {"Y", 11, kCellDecimal, 1, -big, big},
                               {"Z (bottom)", 11, kCellDecimal, 2, -big, big},
                               {"Height", 10, kCellDecimal, 2, 0, 9999999},
                               {"Increment", 10, kCellDecimal, 2, 0, 9999999},
                               {"#Up", 5, kCellInteger, 0, 0, 30000},
                               {"#Dn", 5, kCellInteger, 0, 0, 30000},
                               {"On Struct?", 10, kCellCheckBox},
                               {"Reflections?", 11, kCellCheckBox, 2, 0, 1, true},
                               {"Plan View", 8, kCellButton},
                               {"Plan View", 8, kCellButton},
                               {"Textual", 8, kCellButton},
                               {"NRC LSide", 9, kCellDecimal, 2, 0, 1},
                               {"NRC RSide", 9, kCellDecimal, 2, 0, 1},
                               {"Notes", 30, kCellText}}});
    // Tab indexes count from 0 in this order, so "General" is 0 and "Notes" is 4. Six page
    // templates serve these five tabs, because "More" has a form for walls and one for berms.
    d.tabCtls.push_back({138, {"General", "More", "On Structure", "Imp. Reflections", "Notes"}});
    return d;
}

// The name combo box and the barrier type as text (the General page covers it with its choice).
DialogResource BarrierPage(uint32 id) {
    DialogResource d = NamedPage(id);
    // Labels that nothing needs to address share the id -1, so it cannot be used to look one up.
    // The type's text has an id of its own, 223, because it starts empty and is filled in later.
    d.controls.push_back({-1, K::Static, "Barrier Type:", 140, 6, 48, 10});
    d.controls.push_back({223, K::Static, "", 190, 6, 50, 10});
    return d;
}

DialogResource MakeBarrierGeneralPage() {
    DialogResource d = BarrierPage(kBarrierGeneralDialog);
    // Lies over the text 223 of BarrierPage: both start at 190 and are 50 wide.
    d.controls.push_back({222, K::ComboBox, "", 190, 4, 50, 40});
    // Each label ends 1 or 2 units before its edit field: 250 + 60 = 310, and the field starts at
    // 312. A longer caption therefore means moving the field as well. The last number, 4 or 20,
    // puts the pair in the upper or the lower line.
    AddLabelledEdit(d, 228, "Height", 250, 60, 205, 312, 44, 4);
    AddLabelledEdit(d, 230, "Pert. Increment", 364, 84, 209, 450, 44, 4);
    AddLabelledEdit(d, 231, "Min. Height", 5, 64, 211, 70, 44, 20);
    AddLabelledEdit(d, 229, "Max. Height", 124, 64, 206, 190, 44, 20);
    AddLabelledEdit(d, -1, "# Pert. Up:", 250, 44, 207, 296, 30, 20);
    AddLabelledEdit(d, -1, "# Pert Dn:", 340, 40, 208, 382, 30, 20);
    return d;
}

// The costs of a wall, which a berm's More page begins with too.
DialogResource MakeBarrierWallMorePage(uint32 id = kBarrierMoreWallDialog) {
    DialogResource d = BarrierPage(id);
    AddLabelledEdit(d, 224, "Cost", 250, 70, 202, 322, 50, 4);
    AddLabelledEdit(d, 227, "Additional Cost", 250, 70, 204, 322, 50, 20);
    return d;
}

DialogResource MakeBarrierBermMorePage() {
    DialogResource d = MakeBarrierWallMorePage(kBarrierMoreBermDialog);
    // The additions start at 384, to the right of the cost fields, which end at 322 + 50 = 372. A
    // control added to the wall page beyond that point would run into these.
    AddLabelledEdit(d, 221, "Top Width", 384, 60, 201, 446, 44, 4);
    // Two fields form one ratio: 203 spans 426 to 456, the lone colon 458 to 462, and 205 starts
    // at 464. The id 205 is also the height field on the General page, so an id means something
    // only together with its page.
    AddLabelledEdit(d, -1, "Run:Rise :", 384, 40, 203, 426, 30, 20);
    AddLabelledEdit(d, -1, ":", 458, 4, 205, 464, 30, 20);
    return d;
}

DialogResource MakeBarrierShieldedPage() {
    DialogResource d = BarrierPage(kBarrierShieldedDialog);
    // The line breaks give each instruction a line of its own within the 260 by 30 area.
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display shielded roadway segments.\n"
                          "Press <Select> to shield roadway segments selected in Plan View.\n"
                          "Press <Edit> to edit shielded list textually.",
                          250, 3, 260, 30});
    return d;
}

DialogResource MakeBarrierReflectedPage() {
    DialogResource d = BarrierPage(kBarrierReflectedDialog);
    // Both label and field pairs sit in the lower line, left of the instructions that start at
    // 250.
    AddLabelledEdit(d, 226, "NRC LSide:", 5, 40, 215, 46, 40, 20);
    AddLabelledEdit(d, 225, "NRC RSide:", 96, 40, 214, 137, 40, 20);
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display reflected roadway segments.\n"
                          "Press <Select> to reflect roadway segments selected in Plan View.    "
                          "Press <Edit> to edit reflected list textually.",
                          250, 3, 260, 30});
    return d;
}

DialogResource MakeBarrierNotesPage() {
    DialogResource d = BarrierPage(kBarrierNotesDialog);
    // The notes field starts at 250 and is 232 wide, so it ends at 482, as the receiver's does
    // with 140 + 342.
    AddNotesEdit(d, 250, 212, 232);
    return d;
}

DialogResource MakeReceiverDialog() {
    DialogResource d = InputDialogFrame(kReceiverDialog, "Receiver Input");
    // Values in a column entry go by position, so the text columns spell out three zeros only to
    // reach the final true. The sheet has the same id as the barrier's, which is no conflict
    // because each dialog is searched for its own entries.
    d.spreadSheets.push_back({141,
                              {{"Roadway Name", 20, kCellText, 0, 0, 0, true},
                               {"Road Segment Name", 20, kCellText, 0, 0, 0, true},
                               {"Segment No.", 12, kCellInteger, 0, 0, 32767, true},
                               {"Adj. Factor (dB)", 14, kCellDecimal, 1, 0, 300}}});
    // Four tabs for four page templates, in the same order as the pages are added at the end.
    d.tabCtls.push_back({138, {"General", "Levels / Criteria", "Adj. Factors", "Notes"}});
    return d;
}

DialogResource MakeReceiverGeneralPage() {
    DialogResource d = SequencePage(kReceiverGeneralDialog);
    // Labels with an id, such as 214, can be addressed while the dialog runs; "Dwelling Units:"
    // with -1 cannot.
    AddLabelledEdit(d, 214, "X", 140, 40, 221, 182, 56, 4);
    AddLabelledEdit(d, 213, "Y", 246, 40, 223, 288, 56, 4);
    AddLabelledEdit(d, 211, "Z (ground)", 352, 56, 222, 410, 56, 4);
    AddLabelledEdit(d, 212, "Height Above Ground", 140, 100, 209, 242, 44, 20);
    AddLabelledEdit(d, -1, "Dwelling Units:", 300, 56, 230, 358, 30, 20);
    return d;
}

DialogResource MakeReceiverLevelsPage() {
    DialogResource d = SequencePage(kReceiverLevelsDialog);
    // Two columns by two lines: the left fields start at 226 and the right ones at 386, and fields
    // in one column share their left edge.
    AddLabelledEdit(d, -1, "Existing Level (dBA):", 140, 84, 210, 226, 44, 4);
    AddLabelledEdit(d, -1, "Impact Criteria Level (dBA):", 280, 104, 201, 386, 40, 4);
    AddLabelledEdit(d, -1, "Noise Reduction Goal (dB):", 140, 84, 207, 226, 44, 20);
    AddLabelledEdit(d, -1, "Substantial Increase (dB):", 280, 104, 206, 386, 40, 20);
    return d;
}

DialogResource MakeReceiverFactorsPage() {
    DialogResource d = SequencePage(kReceiverFactorsDialog, "Seq. No.:");
    AddLabelledEdit(d, -1, "Assigned Adj. Factor (dB):", 140, 90, 201, 232, 40, 4);
    // One running text that wraps within its 156 units. It ends at 434, right before the first
    // button at 436.
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display these roadway segments.  Press "
                          "<Select> to assign adjustment factor to selected roadway segments.  "
                          "Press <Edit> to edit adjustment list textually.",
                          278, 0, 156, 35});
    // Three buttons of 24 units with 2 between them: 436 to 460, 462 to 486 and 488 to 512. A
    // wider one would have to push the others along.
    d.controls.push_back({50, K::PushButton, "Show", 436, 3, 24, 28});
    d.controls.push_back({49, K::PushButton, "Select", 462, 3, 24, 28});
    d.controls.push_back({22, K::PushButton, "Edit", 488, 3, 24, 28});
    return d;
}

DialogResource MakeReceiverNotesPage() {
    DialogResource d = SequencePage(kReceiverNotesDialog);
    AddNotesEdit(d, 140, 220, 342);
    return d;
}

// The left group holds the chosen segments, the right one those on offer for the roadway picked in
// the combo box. Both lists allow several selected rows, so "Add" and "Remove" have to deal with
// more than one at a time. Ids 1 and 2 are the customary ones for OK and Cancel.
DialogResource MakeRoadwaySegmentListDialog() {
    return CaptionedDialog(
        kRoadwaySegmentListDialog, "List of Roadway Segments", 307, 266,
        {{-1, K::GroupBox, "Selected", 5, 5, 120, 250},
         {301, K::ListBox, "", 10, 17, 110, 212, 0, TextAlign::Left, kStyleMultiSelect},
         {46, K::PushButton, "Remove", 10, 234, 110, 16},
         {-1, K::GroupBox, "Roadways", 130, 5, 120, 40},
         {302, K::ComboBox, "", 135, 20, 110, 120},
         {-1, K::GroupBox, "Segments", 130, 50, 120, 205},
         {300, K::ListBox, "", 135, 62, 110, 167, 0, TextAlign::Left, kStyleMultiSelect},
         {45, K::PushButton, "Add", 135, 234, 110, 16},
         {1, K::DefPushButton, "OK", 258, 9, 44, 16},
         {2, K::PushButton, "Cancel", 258, 31, 44, 16},
         {48, K::PushButton, "Remove All", 258, 53, 44, 16},
         {998, K::PushButton, "Help", 258, 75, 44, 16}});
}

}  // namespace

// The builders above are local to this file, so a new template is reachable only once it is added
// here. The templates are appended without a check for ones already present, so a second call on
// the same list would duplicate them all.
void AddBarrierAndReceiverDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(MakeBarrierDialog());
    dialogs.push_back(MakeBarrierGeneralPage());
    dialogs.push_back(MakeBarrierWallMorePage());
    dialogs.push_back(MakeBarrierBermMorePage());
    dialogs.push_back(MakeBarrierShieldedPage());
    dialogs.push_back(MakeBarrierReflectedPage());
    dialogs.push_back(MakeBarrierNotesPage());
    dialogs.push_back(MakeReceiverDialog());
    dialogs.push_back(MakeReceiverGeneralPage());
    dialogs.push_back(MakeReceiverLevelsPage());
    dialogs.push_back(MakeReceiverFactorsPage());
    dialogs.push_back(MakeReceiverNotesPage());
    dialogs.push_back(MakeRoadwaySegmentListDialog());
}

}  // namespace vek
