// barrdlgs.cpp — the templates of the barrier and receiver input dialogs with
// their pages, and of the modal list of roadway segments both edit.
#include <vector>

#include "resources/ids.h"
#include "resources/resource.h"

namespace vek {

using K = ControlKind;

// The frame every input dialog shares: the buttons at the right, the page above the sheet,
// the tab strip along the bottom.
DialogResource InputDialogFrame(uint32 id, const char* caption) {
    return {id,
            caption,
            true,
            570,
            105,
            "Arial",
            8,
            {{12, K::PushButton, "Exit", 528, 3, 37, 23},
             {40, K::PushButton, "Apply", 528, 29, 37, 23},
             {16, K::PushButton, "&New", 528, 54, 37, 23},
             {17, K::PushButton, "&Delete", 528, 79, 37, 23},
             {139, K::Static, "", 5, 3, 515, 35},
             {141, K::SpreadSheet, "", 5, 40, 515, 50},
             {171, K::Shade, "", 523, 0, 1, 107},
             {138, K::TabCtl, "", 0, 90, 523, 15}}};
}

namespace {

DialogResource Page(uint32 id) { return {id, "", false, 515, 35, "Arial", 8, {}}; }

DialogResource MakeBarrierDialog() {
    DialogResource d = InputDialogFrame(kBarrierDialog, "Barrier Input");
    const double big = 99999999;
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
    d.tabCtls.push_back({138, {"General", "More", "On Structure", "Imp. Reflections", "Notes"}});
    return d;
}

// The name combo box and the barrier type as text (the General page covers it with its choice).
DialogResource BarrierPage(uint32 id) {
    DialogResource d = Page(id);
    d.controls.push_back({-1, K::Static, "&Name:", 5, 6, 24, 10});
    d.controls.push_back(
        {200, K::ComboBox, "", 30, 4, 100, 60, 0, TextAlign::Left, kStyleDropDown});
    d.controls.push_back({-1, K::Static, "Barrier Type:", 140, 6, 48, 10});
    d.controls.push_back({223, K::Static, "", 190, 6, 50, 10});
    return d;
}

DialogResource MakeBarrierGeneralPage() {
    DialogResource d = BarrierPage(kBarrierGeneralDialog);
    d.controls.push_back({222, K::ComboBox, "", 190, 4, 50, 40});
    d.controls.push_back({228, K::Static, "Height", 250, 6, 60, 10});
    d.controls.push_back({205, K::Edit, "", 312, 4, 44, 12});
    d.controls.push_back({230, K::Static, "Pert. Increment", 364, 6, 84, 10});
    d.controls.push_back({209, K::Edit, "", 450, 4, 44, 12});
    d.controls.push_back({231, K::Static, "Min. Height", 5, 22, 64, 10});
    d.controls.push_back({211, K::Edit, "", 70, 20, 44, 12});
    d.controls.push_back({229, K::Static, "Max. Height", 124, 22, 64, 10});
    d.controls.push_back({206, K::Edit, "", 190, 20, 44, 12});
    d.controls.push_back({-1, K::Static, "# Pert. Up:", 250, 22, 44, 10});
    d.controls.push_back({207, K::Edit, "", 296, 20, 30, 12});
    d.controls.push_back({-1, K::Static, "# Pert Dn:", 340, 22, 40, 10});
    d.controls.push_back({208, K::Edit, "", 382, 20, 30, 12});
    return d;
}

DialogResource MakeBarrierWallMorePage() {
    DialogResource d = BarrierPage(kBarrierMoreWallDialog);
    d.controls.push_back({224, K::Static, "Cost", 250, 6, 70, 10});
    d.controls.push_back({202, K::Edit, "", 322, 4, 50, 12});
    d.controls.push_back({227, K::Static, "Additional Cost", 250, 22, 70, 10});
    d.controls.push_back({204, K::Edit, "", 322, 20, 50, 12});
    return d;
}

DialogResource MakeBarrierBermMorePage() {
    DialogResource d = BarrierPage(kBarrierMoreBermDialog);
    d.controls.push_back({224, K::Static, "Cost", 250, 6, 70, 10});
    d.controls.push_back({202, K::Edit, "", 322, 4, 50, 12});
    d.controls.push_back({227, K::Static, "Additional Cost", 250, 22, 70, 10});
    d.controls.push_back({204, K::Edit, "", 322, 20, 50, 12});
    d.controls.push_back({221, K::Static, "Top Width", 384, 6, 60, 10});
    d.controls.push_back({201, K::Edit, "", 446, 4, 44, 12});
    d.controls.push_back({-1, K::Static, "Run:Rise :", 384, 22, 40, 10});
    d.controls.push_back({203, K::Edit, "", 426, 20, 30, 12});
    d.controls.push_back({-1, K::Static, ":", 458, 22, 4, 10});
    d.controls.push_back({205, K::Edit, "", 464, 20, 30, 12});
    return d;
}

DialogResource MakeBarrierShieldedPage() {
    DialogResource d = BarrierPage(kBarrierShieldedDialog);
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display shielded roadway segments.\n"
                          "Press <Select> to shield roadway segments selected in Plan View.\n"
                          "Press <Edit> to edit shielded list textually.",
                          250, 3, 260, 30});
    return d;
}

DialogResource MakeBarrierReflectedPage() {
    DialogResource d = BarrierPage(kBarrierReflectedDialog);
    d.controls.push_back({226, K::Static, "NRC LSide:", 5, 22, 40, 10});
    d.controls.push_back({215, K::Edit, "", 46, 20, 40, 12});
    d.controls.push_back({225, K::Static, "NRC RSide:", 96, 22, 40, 10});
    d.controls.push_back({214, K::Edit, "", 137, 20, 40, 12});
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display reflected roadway segments.\n"
                          "Press <Select> to reflect roadway segments selected in Plan View.    "
                          "Press <Edit> to edit reflected list textually.",
                          250, 3, 260, 30});
    return d;
}

DialogResource MakeBarrierNotesPage() {
    DialogResource d = BarrierPage(kBarrierNotesDialog);
    d.controls.push_back({-1, K::Static, "N&otes:", 250, 6, 26, 10});
    d.controls.push_back({212, K::Edit, "", 278, 3, 232, 30});
    return d;
}

DialogResource MakeReceiverDialog() {
    DialogResource d = InputDialogFrame(kReceiverDialog, "Receiver Input");
    d.spreadSheets.push_back({141,
                              {{"Roadway Name", 20, kCellText, 0, 0, 0, true},
                               {"Road Segment Name", 20, kCellText, 0, 0, 0, true},
                               {"Segment No.", 12, kCellInteger, 0, 0, 32767, true},
                               {"Adj. Factor (dB)", 14, kCellDecimal, 1, 0, 300}}});
    d.tabCtls.push_back({138, {"General", "Levels / Criteria", "Adj. Factors", "Notes"}});
    return d;
}

// The name and sequence number every receiver page shows.
DialogResource ReceiverPage(uint32 id, const char* sequenceLabel = "Sequence No.:") {
    DialogResource d = Page(id);
    d.controls.push_back({-1, K::Static, "&Name:", 5, 6, 24, 10});
    d.controls.push_back(
        {200, K::ComboBox, "", 30, 4, 100, 60, 0, TextAlign::Left, kStyleDropDown});
    d.controls.push_back({-1, K::Static, sequenceLabel, 5, 22, 50, 10});
    d.controls.push_back({203, K::Edit, "", 56, 20, 40, 12});
    return d;
}

DialogResource MakeReceiverGeneralPage() {
    DialogResource d = ReceiverPage(kReceiverGeneralDialog);
    d.controls.push_back({214, K::Static, "X", 140, 6, 40, 10});
    d.controls.push_back({221, K::Edit, "", 182, 4, 56, 12});
    d.controls.push_back({213, K::Static, "Y", 246, 6, 40, 10});
    d.controls.push_back({223, K::Edit, "", 288, 4, 56, 12});
    d.controls.push_back({211, K::Static, "Z (ground)", 352, 6, 56, 10});
    d.controls.push_back({222, K::Edit, "", 410, 4, 56, 12});
    d.controls.push_back({212, K::Static, "Height Above Ground", 140, 22, 100, 10});
    d.controls.push_back({209, K::Edit, "", 242, 20, 44, 12});
    d.controls.push_back({-1, K::Static, "Dwelling Units:", 300, 22, 56, 10});
    d.controls.push_back({230, K::Edit, "", 358, 20, 30, 12});
    return d;
}

DialogResource MakeReceiverLevelsPage() {
    DialogResource d = ReceiverPage(kReceiverLevelsDialog);
    d.controls.push_back({-1, K::Static, "Existing Level (dBA):", 140, 6, 84, 10});
    d.controls.push_back({210, K::Edit, "", 226, 4, 44, 12});
    d.controls.push_back({-1, K::Static, "Impact Criteria Level (dBA):", 280, 6, 104, 10});
    d.controls.push_back({201, K::Edit, "", 386, 4, 40, 12});
    d.controls.push_back({-1, K::Static, "Noise Reduction Goal (dB):", 140, 22, 84, 10});
    d.controls.push_back({207, K::Edit, "", 226, 20, 44, 12});
    d.controls.push_back({-1, K::Static, "Substantial Increase (dB):", 280, 22, 104, 10});
    d.controls.push_back({206, K::Edit, "", 386, 20, 40, 12});
    return d;
}

DialogResource MakeReceiverFactorsPage() {
    DialogResource d = ReceiverPage(kReceiverFactorsDialog, "Seq. No.:");
    d.controls.push_back({-1, K::Static, "Assigned Adj. Factor (dB):", 140, 6, 90, 10});
    d.controls.push_back({201, K::Edit, "", 232, 4, 40, 12});
    d.controls.push_back({-1, K::Static,
                          "Press <Show> to graphically display these roadway segments.  Press "
                          "<Select> to assign adjustment factor to selected roadway segments.  "
                          "Press <Edit> to edit adjustment list textually.",
                          278, 0, 156, 35});
    d.controls.push_back({50, K::PushButton, "Show", 436, 3, 24, 28});
    d.controls.push_back({49, K::PushButton, "Select", 462, 3, 24, 28});
    d.controls.push_back({22, K::PushButton, "Edit", 488, 3, 24, 28});
    return d;
}

DialogResource MakeReceiverNotesPage() {
    DialogResource d = ReceiverPage(kReceiverNotesDialog);
    d.controls.push_back({-1, K::Static, "N&otes:", 140, 6, 26, 10});
    d.controls.push_back({220, K::Edit, "", 168, 3, 342, 30});
    return d;
}

DialogResource MakeRoadwaySegmentListDialog() {
    return {kRoadwaySegmentListDialog,
            "List of Roadway Segments",
            true,
            307,
            266,
            "Arial",
            8,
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
             {998, K::PushButton, "Help", 258, 75, 44, 16}}};
}

}  // namespace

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
