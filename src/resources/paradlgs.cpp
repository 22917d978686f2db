// paradlgs.cpp — the templates of the parallel-barrier tables: the analysis locations, the
// cross section and the roadways, each a grid whose first rows are the report header, the
// column titles and the units; and of the input dialogs of a design's members.
#include <initializer_list>

#include "resources/ids.h"
#include "resources/inputdlgs.h"
#include "resources/resource.h"

namespace vek {

namespace {
using K = ControlKind;

struct Cell {
    int32 row, column;
    const char* text;
};

// A table's template: the grid over the whole dialog, its column widths and the cells of
// its header rows; the title rows get a border on the right (the first also on top), the
// units row on the right.
DialogResource MakeTableTemplate(uint32 id, const char* caption, int cx,
                                 std::initializer_list<float> widths, int32 headerRows,
                                 int32 firstTitleRow, std::initializer_list<Cell> cells) {
    DialogResource d{id,  caption, true, cx,
                     200, "Arial", 8,    {{kIdTableGrid, K::SpreadSheet, "", 0, 0, cx, 200}}};
    SpreadSheetResource sheet{kIdTableGrid};
    for (float w : widths) sheet.columns.push_back({"", w, kCellText});
    sheet.rows = headerRows;
    sheet.frozenRows = headerRows;
    const auto columns = static_cast<int32>(widths.size());
    for (int32 r = firstTitleRow; r < headerRows; ++r)
        for (int32 c = 1; c <= columns; ++c) {
            const char* text = "";
            for (const Cell& cell : cells)
                if (cell.row == r && cell.column == c) text = cell.text;
            sheet.cells.push_back({r, c, text, int16(r == firstTitleRow ? 6 : 2)});
        }
    for (const Cell& cell : cells)
        if (cell.row < firstTitleRow) sheet.cells.push_back({cell.row, cell.column, cell.text, 0});
    d.spreadSheets.push_back(sheet);
    return d;
}
// A page of the analysis-location dialog: its name and its sequence number (shown only).
DialogResource LocationPage(uint32 id) {
    DialogResource d{id, "", false, 515, 35, "Arial", 8, {}};
    d.controls.push_back({-1, K::Static, "&Name:", 5, 6, 24, 10});
    d.controls.push_back(
        {200, K::ComboBox, "", 30, 4, 100, 60, 0, TextAlign::Left, kStyleDropDown});
    d.controls.push_back({-1, K::Static, "Sequence No.:", 5, 22, 50, 10});
    d.controls.push_back({203, K::Edit, "", 56, 20, 40, 12});
    return d;
}

// The roadway dialog: the traffic sheet lies over the points sheet while the Traffic tab is
// shown; the points sheet shows nothing (a roadway has one point, on the General page).
void AddParallelSourceDialogs(std::vector<DialogResource>& dialogs) {
    DialogResource sources = InputDialogFrame(kParallelSourceDialog, "Parallel Source Input");
    sources.controls.front().text = "Close";
    sources.controls.push_back({144, K::SpreadSheet, "", 5, 40, 515, 50});
    sources.spreadSheets.push_back({141, {{"Pnt. No.", 8, kCellInteger, 0, 0, 32767, true}}});
    sources.spreadSheets.push_back(FlowSheet(144));
    sources.tabCtls.push_back({138, {"General", "Traffic", "Notes"}});
    dialogs.push_back(sources);
    DialogResource general = LocationPage(kParallelSourceGeneralDialog);
    general.controls.push_back({-1, K::Static, "Pavement Type:", 140, 6, 54, 10});
    general.controls.push_back({201, K::Edit, "", 196, 4, 44, 12});
    general.controls.push_back({207, K::Static, "Horiz", 140, 22, 46, 10});
    general.controls.push_back({206, K::Edit, "", 188, 20, 52, 12});
    general.controls.push_back({205, K::Static, "Z", 248, 22, 40, 10});
    general.controls.push_back({204, K::Edit, "", 290, 20, 52, 12});
    general.controls.push_back({-1, K::Static,
                                "Average pavement type shall be used unless a State highway "
                                "agency substantiates the use of a different type with the "
                                "approval of BREV",
                                350, 3, 160, 29});
    dialogs.push_back(general);
    const uint32 traffic[] = {kParallelSourceLeqVolumeDialog, kParallelSourceLeqPercentDialog,
                              kParallelSourceLdnDialog, kParallelSourceLdenDialog};
    const int totals[] = {0, 209, 211, 210};
    for (int type = 0; type < 4; ++type) {
        DialogResource page = LocationPage(traffic[type]);
        if (type > 0) AddTotalControls(page, type, totals[type]);
        dialogs.push_back(page);
    }
    DialogResource notes = LocationPage(kParallelSourceNotesDialog);
    notes.controls.push_back({-1, K::Static, "N&otes:", 140, 6, 26, 10});
    notes.controls.push_back({202, K::Edit, "", 168, 3, 342, 30});
    dialogs.push_back(notes);
}

// The cross-section dialog: its points one row each, the General page with the NRC new points
// take, the Notes page.
void AddParallelSurfaceDialogs(std::vector<DialogResource>& dialogs) {
    DialogResource surface = InputDialogFrame(kParallelSurfaceDialog, "Parallel Surface Input");
    surface.spreadSheets.push_back({141,
                                    {{"Pnt. No.", 8, kCellInteger, 0, 0, 32767, true},
                                     {"Horiz", 14, kCellDecimal, 1, -99999999, 99999999},
                                     {"Z", 14, kCellDecimal, 1, -99999999, 99999999},
                                     {"NRC", 8, kCellDecimal, 2, 0, 1},
                                     {"Notes", 40, kCellText}}});
    surface.tabCtls.push_back({138, {"General", "Notes"}});
    dialogs.push_back(surface);
    dialogs.push_back(MakeInputPage(
        kParallelSurfaceGeneralDialog, 200,
        {{-1, K::Static, "NRC :", 170, 8, 24, 10}, {201, K::Edit, "", 196, 6, 40, 12}}));
    dialogs.push_back(MakeNotesPage(kParallelSurfaceNotesDialog, 200, 202));
}
}  // namespace

void AddParallelDialogs(std::vector<DialogResource>& dialogs) {
    AddParallelSurfaceDialogs(dialogs);
    DialogResource locations = InputDialogFrame(kParallelReceiverDialog, "Parallel Receiver Input");
    // The sheet shows no data: a location's one point is on the General page.
    locations.spreadSheets.push_back({141, {{"Pnt. No.", 8, kCellInteger, 0, 0, 32767, true}}});
    locations.tabCtls.push_back({138, {"General", "Notes"}});
    dialogs.push_back(locations);
    DialogResource general = LocationPage(kParallelReceiverGeneralDialog);
    general.controls.push_back({214, K::Static, "Horiz", 140, 6, 46, 10});
    general.controls.push_back({221, K::Edit, "", 188, 4, 56, 12});
    general.controls.push_back({213, K::Static, "Z", 252, 6, 40, 10});
    general.controls.push_back({223, K::Edit, "", 294, 4, 56, 12});
    dialogs.push_back(general);
    DialogResource notes = LocationPage(kParallelReceiverNotesDialog);
    notes.controls.push_back({-1, K::Static, "N&otes:", 140, 6, 26, 10});
    notes.controls.push_back({220, K::Edit, "", 168, 3, 342, 30});
    dialogs.push_back(notes);
    AddParallelSourceDialogs(dialogs);

    dialogs.push_back(MakeTableTemplate(kParallelLocationTableDialog,
                                        "Parallel barrier analysis locations", 420,
                                        {34, 12, 10, 20}, 13, 9,
                                        {{1, 1, " %O"},
                                         {1, 4, " %D"},
                                         {2, 1, " %A"},
                                         {2, 4, " %V"},
                                         {4, 1, " %T"},
                                         {4, 3, "%x"},
                                         {5, 1, " %P"},
                                         {5, 2, " %p"},
                                         {6, 1, " %R"},
                                         {6, 2, " %r"},
                                         {7, 1, " %L"},
                                         {7, 2, " %l"},
                                         {9, 1, " Parallel-Barrier Analysis Location      "},
                                         {10, 1, " Name"},
                                         {10, 2, " Coordinates (ear)    "},
                                         {10, 4, " Computed Increase"},
                                         {11, 2, " Horiz"},
                                         {11, 3, " Z"},
                                         {11, 4, " in %c"},
                                         {12, 2, " %uL"},
                                         {12, 3, " %uL"},
                                         {12, 4, " dB"}}));
    dialogs.push_back(MakeTableTemplate(kParallelCrossTableDialog, "Parallel barrier cross section",
                                        460, {30, 2, 8, 12, 10, 9}, 13, 9,
                                        {{1, 1, " %O"},
                                         {1, 5, " %D"},
                                         {2, 1, " %A"},
                                         {2, 5, " %V"},
                                         {4, 1, " %T"},
                                         {4, 4, "%x"},
                                         {5, 1, " %P"},
                                         {5, 3, " %p"},
                                         {6, 1, " %R"},
                                         {6, 3, " %r"},
                                         {7, 1, " %L"},
                                         {7, 3, " %l"},
                                         {9, 1, " Parallel-Barrier Cross Section"},
                                         {9, 3, " Points         "},
                                         {10, 1, " Name"},
                                         {10, 3, " No."},
                                         {10, 4, " Coordinates"},
                                         {10, 6, " Segment"},
                                         {11, 3, " "},
                                         {11, 4, " Horiz"},
                                         {11, 5, " Z"},
                                         {11, 6, " NRC"},
                                         {12, 3, " "},
                                         {12, 4, " %uL"},
                                         {12, 5, " %uL"}}));
    dialogs.push_back(
        MakeTableTemplate(kParallelRoadwayTableDialog, "Parallel barrier roadways", 600,
                          {24, 5, 8, 9, 8, 7, 6, 7, 6, 7, 6, 7, 6, 7, 6}, 14, 9,
                          {{1, 1, " %O"},       {1, 4, "%x"},
                           {1, 8, " %D"},       {1, 11, "%x"},
                           {2, 1, " %A"},       {2, 4, "%x"},
                           {2, 8, " %V"},       {2, 11, "%x"},
                           {4, 1, " %T"},       {4, 3, "%x"},
                           {5, 1, " %P"},       {5, 2, " %p"},
                           {5, 11, "%x"},       {6, 1, " %R"},
                           {6, 2, " %r"},       {6, 11, "%x"},
                           {7, 1, " %L"},       {7, 2, " %l"},
                           {7, 6, "%x"},        {9, 1, " Parallel-Barrier Roadway          "},
                           {10, 1, " Name"},    {10, 2, " No."},
                           {10, 3, " Pvmt"},    {10, 4, " Coords (pvmt)     "},
                           {10, 6, " Traffic"}, {11, 3, " Type"},
                           {11, 4, " Horiz"},   {11, 5, " Z"},
                           {11, 6, " %v1"},     {11, 8, " %v2"},
                           {11, 10, " %v3"},    {11, 12, " %v4"},
                           {11, 14, " %v5"},    {12, 6, " V"},
                           {12, 7, " S"},       {12, 8, " V"},
                           {12, 9, " S"},       {12, 10, " V"},
                           {12, 11, " S"},      {12, 12, " V"},
                           {12, 13, " S"},      {12, 14, " V"},
                           {12, 15, " S"},      {13, 4, " %uL"},
                           {13, 5, " %uL"},     {13, 6, " veh/hr"},
                           {13, 7, " %uS"},     {13, 8, " veh/hr"},
                           {13, 9, " %uS"},     {13, 10, " veh/hr"},
                           {13, 11, " %uS"},    {13, 12, " veh/hr"},
                           {13, 13, " %uS"},    {13, 14, " veh/hr"},
                           {13, 15, " %uS"}}));
}

}  // namespace vek
