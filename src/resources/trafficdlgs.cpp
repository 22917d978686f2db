// trafficdlgs.cpp — the templates of the roadway, traffic and user-defined vehicle input
// dialogs with their pages, and the faces of the traffic buttons.
#include "resources/ids.h"
#include "resources/inputdlgs.h"
#include "resources/resource.h"

namespace vek {

namespace {

using K = ControlKind;

// A page: the shade over it all and the name combo box at the left.
DialogResource InputPage(uint32 id) {
    // The shade goes in before the name combo box, and EmissionNotesPage removes a control by its
    // index, so a control inserted here ahead of the combo box would change which one it removes.
    DialogResource d = BlankPage(id);
    d.controls.push_back({-1, K::Shade, "", 0, 0, 515, 35});
    AddNameCombo(d, 32, 200, 38, 105, 3, 80);
    return d;
}

// The notes of a roadway, a traffic choice or the user-defined vehicles: edit 210.
void AddPageNotes(DialogResource& d) {
    d.controls.push_back({-1, K::Static, "N&otes:", 150, 5, 25, 10});
    d.controls.push_back({210, K::Edit, "", 178, 4, 265, 25});
}

// The dialog has two grids: 141 for the points and 144 for the traffic flow. Only the control of
// 144 is added here.
DialogResource RoadwayDialog() {
    DialogResource d = InputDialogFrame(kRoadwayDialog, "Roadway Input");
    d.controls.push_back({144, K::SpreadSheet, "", 30, 54, 515, 50});
    // Point numbers stop at 32767, the largest signed 16-bit value, and coordinates are kept
    // within plus and minus 1e9.
    d.spreadSheets.push_back({141,
                              {{"Pnt. Name", 12, kCellText},
                               {"Pnt. No.", 7, kCellInteger, 0, 0, 32767, true},
                               {"X", 12, kCellDecimal, 6, -1e9, 1e9},
                               {"Y", 12, kCellDecimal, 6, -1e9, 1e9},
                               {"Z (pavement)", 18, kCellDecimal, 6, -1e9, 1e9},
                               {"Pvmt Type", 9, kCellText},
                               {"On Struct ?", 10, kCellCheckBox},
                               {"Notes", 30, kCellText}}});
    d.spreadSheets.push_back(FlowSheet(144));
    // There are four tabs but more pages than that, as AddTrafficDialogs also adds a roadway page
    // for each of the four traffic entry types.
    d.tabCtls.push_back({138, {"General", "Traffic", "Flow Control", "Notes"}});
    return d;
}

DialogResource RoadwayGeneralPage() {
    DialogResource d = InputPage(kRoadwayGeneralDialog);
    AddLabelledEdit(d, 209, "Width", 150, 55, 203, 207, 45, 3);
    AddLabelledEdit(d, -1, "Pavement Type:", 150, 55, 220, 207, 45, 18);
    d.controls.push_back({201, K::CheckBox, "On Structure ?", 258, 4, 64, 10});
    // The note starts at 325, just clear of the check box, which ends at 258 + 64 = 322, and ends
    // at 510, inside the 515 wide shade.
    d.controls.push_back({-1, K::Static, kPavementNote, 325, 3, 185, 29});
    return d;
}

DialogResource RoadwayFlowControlPage() {
    DialogResource d = InputPage(kRoadwayFlowControlDialog);
    AddLabelledEdit(d, 212, "Speed Constraint", 150, 75, 206, 227, 45, 3);
    d.controls.push_back({142, K::Static, "Control Device:", 150, 20, 75, 10});
    d.controls.push_back({208, K::ComboBox, "", 227, 18, 60, 70});
    AddLabelledEdit(d, 146, "Vehicles Affected (%):", 300, 80, 143, 382, 25, 3);
    return d;
}

DialogResource RoadwayNotesPage() {
    DialogResource d = InputPage(kRoadwayNotesDialog);
    AddPageNotes(d);
    return d;
}

// A traffic page: the roadway's name, the segment list and Copy All at the right.
DialogResource TrafficPage(uint32 id) {
    DialogResource d = InputPage(id);
    d.controls.push_back({-1, K::Static, "&Segment:", 5, 20, 32, 10});
    d.controls.push_back({222, K::ComboBox, "", 38, 18, 105, 80});
    // The button ends at 460 + 50 = 510 across and 4 + 27 = 31 down, within the shade of 515 by
    // 35.
    d.controls.push_back({68, K::BitmapButton, "Copy All", 460, 4, 50, 27, kBitmapCopyTraffic});
    return d;
}

DialogResource TrafficDialog() {
    // Here the flow grid is 141, the number the roadway dialog gives its points; there the same
    // FlowSheet is 144.
    DialogResource d = InputDialogFrame(kTrafficDialog, "Traffic Input");
    d.spreadSheets.push_back(FlowSheet(141));
    // The labels stand in the order in which TrafficPages lists its pages, the four entry types
    // first, then notes and assignment; a change to one order needs the same change to the other.
    d.tabCtls.push_back(
        {138, {"Leq(h) Volume", "Leq(h) Percent", "Ldn", "CNEL", "Notes", "Assignment"}});
    return d;
}

std::vector<DialogResource> TrafficPages() {
    // InputPage is the page maker here, so these pages lack the segment list and the Copy All
    // button that TrafficPage gives the roadway's. The numbers are not in rising order, 204
    // standing before 203, and shouldn't be sorted.
    std::vector<DialogResource> pages = TrafficEntryPages(
        {kTrafficLeqVolumeDialog, kTrafficLeqPercentDialog, kTrafficLdnDialog, kTrafficLdenDialog},
        {0, 202, 204, 203}, InputPage);
    DialogResource notes = InputPage(kTrafficNotesDialog);
    AddPageNotes(notes);
    pages.push_back(notes);
    DialogResource assignment = InputPage(kTrafficAssignmentDialog);
    assignment.controls.push_back(
        {-1, K::Static,
         "Press the <Traffic> button at right to assign this Traffic Choice to the selected "
         "roadway segments in the Plan View.",
         150, 5, 240, 22});
    // The same place and size as Copy All on the roadway's traffic pages.
    assignment.controls.push_back(
        {66, K::BitmapButton, "Traffic", 460, 4, 50, 27, kBitmapAssignTraffic});
    pages.push_back(assignment);
    return pages;
}

// The user-defined vehicles: four rows, the similar standard type a combo-box cell.
DialogResource EmissionDialog() {
    DialogResource d = InputDialogFrame(kEmissionDialog, "Emission Input");
    // The choices of the combo-box cell are one string with a tab after each, the last included; a
    // new choice needs its own tab.
    d.spreadSheets.push_back({141,
                              {{"Vehicle Name", 12, kCellText, 0, 0, 0, true},
                               {"Similar VEK Type", 16, kCellCombo, 0, 0, 0, false,
                                "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUnknown\t"},
                               {"Minimum Level", 14, kCellDecimal, 6, -999, 999},
                               {"Reference Level", 14, kCellDecimal, 6, -999, 999},
                               {"Slope", 14, kCellDecimal, 6, -999, 999}}});
    d.tabCtls.push_back({138, {"General"}});
    return d;
}

// The name combo box stays hidden here, so its label is left out.
DialogResource EmissionNotesPage() {
    DialogResource d = InputPage(kEmissionNotesDialog);
    // Index 1 is the control right after the shade. The removal relies on the order in InputPage,
    // and it comes before the notes are added, which go at the end.
    d.controls.erase(d.controls.begin() + 1);
    AddPageNotes(d);
    return d;
}

}  // namespace

// Each dialog is followed by its own pages. New templates are appended, so what the vector already
// holds stays as it was.
void AddTrafficDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(RoadwayDialog());
    dialogs.push_back(RoadwayGeneralPage());
    dialogs.push_back(RoadwayFlowControlPage());
    dialogs.push_back(RoadwayNotesPage());
    // The returned vector lives until the loop ends and nothing else uses it, so its pages can be
    // moved out instead of copied.
    for (DialogResource& page :
         TrafficEntryPages({kRoadwayLeqVolumeDialog, kRoadwayLeqPercentDialog, kRoadwayLdnDialog,
                            kRoadwayLdenDialog},
                           {0, 223, 225, 224}, TrafficPage))
        dialogs.push_back(std::move(page));
    dialogs.push_back(TrafficDialog());
    for (DialogResource& page : TrafficPages()) dialogs.push_back(std::move(page));
    dialogs.push_back(EmissionDialog());
    dialogs.push_back(EmissionNotesPage());
}

}  // namespace vek
