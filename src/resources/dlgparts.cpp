// dlgparts.cpp — the parts the dialog templates are made of: the captioned dialog, the buttons
// down the right, labelled fields, and the frame, pages and sheet columns of the input dialogs.
#include <utility>
#include <vector>

#include "resources/inputdlgs.h"

namespace vek {

using K = ControlKind;

// Builds dialog templates as plain values from small shared pieces, so that related dialogs and
// pages keep the same font, spacing and control numbers. Some functions return a new template,
// sheet or column; the others append controls to a template the caller holds, and the order of
// calls becomes the order of controls. An input dialog is a frame with a sheet and a tab strip,
// and its pages grow from BlankPage. Positions are fixed numbers that nothing here checks, so a
// moved control has to be fitted by hand.
DialogResource CaptionedDialog(uint32 id, const char* caption, int cx, int cy,
                               std::vector<DialogControlResource> controls) {
    return {id, caption, true, cx, cy, "Arial", 8, std::move(controls)};
}

// The buttons stand 18 units apart and are 14 high, leaving a gap of 4: a top of 6 puts them at 6,
// 24 and 42. Help comes last, so leaving it out moves nothing.
std::vector<DialogControlResource> OkCancelHelp(int x, int top, bool help) {
    std::vector<DialogControlResource> buttons = {
        {1, K::DefPushButton, "OK", x, top, 44, 14},
        {2, K::PushButton, "Cancel", x, top + 18, 44, 14}};
    if (help) buttons.push_back({998, K::PushButton, "Help", x, top + 36, 44, 14});
    return buttons;
}

void AddControls(DialogResource& d, std::vector<DialogControlResource> controls) {
    for (DialogControlResource& c : controls) d.controls.push_back(std::move(c));
}

// The frame every input dialog shares: the buttons at the right, the page above the sheet,
// the tab strip along the bottom.
DialogResource InputDialogFrame(uint32 id, const char* caption) {
    // The empty static 139 measures 515 by 35, the same as BlankPage; change the two together.
    return CaptionedDialog(id, caption, 570, 105,
                           {{12, K::PushButton, "Exit", 528, 3, 37, 23},
                            {40, K::PushButton, "Apply", 528, 29, 37, 23},
                            {16, K::PushButton, "&New", 528, 54, 37, 23},
                            {17, K::PushButton, "&Delete", 528, 79, 37, 23},
                            {139, K::Static, "", 5, 3, 515, 35},
                            {141, K::SpreadSheet, "", 5, 40, 515, 50},
                            {171, K::Shade, "", 523, 0, 1, 107},
                            {138, K::TabCtl, "", 0, 90, 523, 15}});
}

DialogResource MakeInputDialogFrame(uint32 id, const char* caption,
                                    std::vector<SpreadColumnResource> columns) {
    DialogResource d = InputDialogFrame(id, caption);
    // 141 and 138 must match the sheet and tab controls of InputDialogFrame, because
    // FindSpreadSheet and FindTabCtl look these entries up by control number.
    d.spreadSheets.push_back({141, std::move(columns)});
    d.tabCtls.push_back({138, {"General", "Notes"}});
    return d;
}

DialogResource BlankPage(uint32 id) { return {id, "", false, 515, 35, "Arial", 8, {}}; }

void AddLabelledEdit(DialogResource& d, int labelId, const char* label, int labelX, int labelCx,
                     int editId, int editX, int editCx, int y) {
    // The label sits 2 units lower than its field, which centres it roughly on the text: y = 20
    // puts the label at 22 and the edit at 20.
    d.controls.push_back({labelId, K::Static, label, labelX, y + 2, labelCx, 10});
    d.controls.push_back({editId, K::Edit, "", editX, y, editCx, 12});
}

void AddNameCombo(DialogResource& d, int labelCx, int nameId, int comboX, int comboCx, int y,
                  int dropCy) {
    d.controls.push_back({-1, K::Static, "&Name:", 5, y + 2, labelCx, 10});
    d.controls.push_back(
        {nameId, K::ComboBox, "", comboX, y, comboCx, dropCy, 0, TextAlign::Left, kStyleDropDown});
}

DialogResource NamedPage(uint32 id) {
    DialogResource d = BlankPage(id);
    AddNameCombo(d, 24, 200, 30, 100, 4, 60);
    return d;
}

// The second row starts at 20 and is 12 high, so it ends at 32, just inside the 35 of the page.
DialogResource SequencePage(uint32 id, const char* sequenceLabel) {
    DialogResource d = NamedPage(id);
    AddLabelledEdit(d, -1, sequenceLabel, 5, 50, 203, 56, 40, 20);
    return d;
}

void AddNotesEdit(DialogResource& d, int x, int editId, int editCx) {
    d.controls.push_back({-1, K::Static, "N&otes:", x, 6, 26, 10});
    d.controls.push_back({editId, K::Edit, "", x + 28, 3, editCx, 30});
}

// The name combo ends at 40 + 120 = 160, so the caller's controls must start to the right of that.
// They follow the name in control order.
DialogResource MakeInputPage(uint32 id, int nameId, std::vector<DialogControlResource> controls) {
    DialogResource d = BlankPage(id);
    AddNameCombo(d, 30, nameId, 40, 120, 6, 60);
    AddControls(d, std::move(controls));
    return d;
}

DialogResource MakeNotesPage(uint32 id, int nameId, int notesId) {
    return MakeInputPage(
        id, nameId,
        {{-1, K::Static, "N&otes:", 170, 8, 30, 10}, {notesId, K::Edit, "", 200, 3, 310, 30}});
}

// Point number and coordinates of a run's points: numbers given by the program.
SpreadColumnResource PointNumberColumn(double minimum) {
    return {"Pnt. #", 8, kCellInteger, 0, minimum, 32767, true};
}
// The limit must be positive, since it is negated for the minimum: 1e9 allows -1e9 to 1e9.
SpreadColumnResource CoordinateColumn(const char* heading, int16 decimals, double limit) {
    return {heading, 14, kCellDecimal, decimals, -limit, limit};
}

std::vector<SpreadColumnResource> PointColumns(const char* zHeading) {
    std::vector<SpreadColumnResource> columns = {
        PointNumberColumn(0), CoordinateColumn("X", 6, 1e9), CoordinateColumn("Y", 6, 1e9)};
    // A null heading leaves out the fourth column; an empty string would still add it, untitled.
    if (zHeading) columns.push_back(CoordinateColumn(zHeading, 6, 1e9));
    return columns;
}

// Twelve columns in a fixed order: type, then volume and speed, percent and speed, day, night and
// speed, and last day, evening, night and speed. Headings repeat, so a column can be told apart
// only by its position.
SpreadSheetResource FlowSheet(int id) {
    const SpreadColumnResource percent{"", 9, kCellInteger, 0, 0, 100};
    const SpreadColumnResource speed{"Speed", 12, kCellDecimal, 2, 0, 999};
    SpreadSheetResource s{id};
    s.columns = {{"Vehicle Type", 14, kCellCombo, 0, 0, 0, false,
                  "Auto\tMedium Truck\tHeavy Truck\tBuses\tMotorcycle\tUnknown\t"},
                 {"Veh / hr", 8, kCellInteger, 0, 0, 99999},
                 speed};
    const char* percents[] = {"Percent", "% Day", "% Night", "% Day", "%Evening", "%Night"};
    auto add = [&](const char* heading) {
        // Copies the percent column and changes only the heading, so these columns share the
        // whole-number range 0 to 100.
        SpreadColumnResource c = percent;
        c.heading = heading;
        s.columns.push_back(c);
    };
    add(percents[0]);
    s.columns.push_back(speed);
    add(percents[1]);
    add(percents[2]);
    s.columns.push_back(speed);
    add(percents[3]);
    add(percents[4]);
    add(percents[5]);
    s.columns.push_back(speed);
    return s;
}

void AddTotalControls(DialogResource& d, int entryType, int editId) {
    if (entryType == 1) {
        AddLabelledEdit(d, -1, "Total Hourly Volume:", 150, 75, editId, 227, 40, 3);
        return;
    }
    AddLabelledEdit(d, -1, entryType == 2 ? " ADT (veh/24hrs):" : "ADT (veh/24hrs):", 150, 70,
                    editId, 222, 40, 3);
    // The periods of each type fill the day: 15 + 9 hours for type 2, 12 + 3 + 9 for the other
    // branch.
    if (entryType == 2) {
        d.controls.push_back({-1, K::Static, "Day:  7am - 10pm", 275, 5, 80, 10});
        d.controls.push_back({-1, K::Static, "Night:  10pm - 7am", 275, 19, 80, 10});
    } else {
        d.controls.push_back({-1, K::Static, "Day:  7am - 7pm", 275, 5, 80, 10});
        d.controls.push_back({-1, K::Static, "Evening:  7pm - 10pm", 275, 19, 80, 10});
        d.controls.push_back({-1, K::Static, "Night:  10pm - 7am", 360, 5, 80, 10});
    }
}

std::vector<DialogResource> TrafficEntryPages(const uint32 (&ids)[4], const int (&totalIds)[4],
                                              DialogResource (*page)(uint32)) {
    std::vector<DialogResource> pages;
    for (int type = 0; type < 4; ++type) {
        pages.push_back(page(ids[type]));
        // Type 0 gets no total, so totalIds[0] is never read; passed on, it would land in the
        // three-period branch of AddTotalControls.
        if (type > 0) AddTotalControls(pages.back(), type, totalIds[type]);
    }
    return pages;
}

}  // namespace vek
