// paradlgs.cpp — the templates of the parallel-barrier tables: the analysis locations, the
// cross section and the roadways, each a grid whose first rows are the report header, the
// column titles and the units; and of the input dialogs of a design's members.
#include <utility>
#include <vector>

#include "resources/ids.h"
#include "resources/inputdlgs.h"
#include "resources/tabletpl.h"

namespace vek {

namespace {
using K = ControlKind;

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
    DialogResource general = SequencePage(kParallelSourceGeneralDialog);
    AddLabelledEdit(general, -1, "Pavement Type:", 140, 54, 201, 196, 44, 4);
    AddLabelledEdit(general, 207, "Horiz", 140, 46, 206, 188, 52, 20);
    AddLabelledEdit(general, 205, "Z", 248, 40, 204, 290, 52, 20);
    general.controls.push_back({-1, K::Static, kPavementNote, 350, 3, 160, 29});
    dialogs.push_back(general);
    for (DialogResource& page :
         TrafficEntryPages({kParallelSourceLeqVolumeDialog, kParallelSourceLeqPercentDialog,
                            kParallelSourceLdnDialog, kParallelSourceLdenDialog},
                           {0, 209, 211, 210}, [](uint32 id) { return SequencePage(id); }))
        dialogs.push_back(std::move(page));
    DialogResource notes = SequencePage(kParallelSourceNotesDialog);
    AddNotesEdit(notes, 140, 202, 342);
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

// The parallel-barrier design's tables: titles from row 9 down; horizontal positions in tenths,
// z and NRC in hundredths.
using enum CellAlign;

const TableColumns& ParallelLocationColumns() {
    static const TableColumns columns = {
        {{" Parallel-Barrier Analysis Location      ", " Name"}, "", 34},
        {{"", " Coordinates (ear)    ", " Horiz"}, " %uL", 12, kNumber, 1},
        {{"", "", " Z"}, " %uL", 10, kNumber, 2},
        {{"", " Computed Increase", " in %c"}, " dB", 20, kNumber, 1},
    };
    return columns;
}

// Five vehicle types' hourly volume and speed after the roadway's own columns.
const TableColumns& ParallelRoadwayColumns() {
    static const TableColumns columns = [] {
        TableColumns c = {
            {{" Parallel-Barrier Roadway          ", " Name"}, "", 24},
            {{"", " No."}, "", 5, kNumber},
            {{"", " Pvmt", " Type"}, "", 8},
            {{"", " Coords (pvmt)     ", " Horiz"}, " %uL", 9, kNumber, 1},
            {{"", "", " Z"}, " %uL", 8, kNumber, 2},
        };
        static const char* const vehicles[] = {" %v1", " %v2", " %v3", " %v4", " %v5"};
        for (int g = 0; g < 5; ++g) {
            c.push_back({{"", g == 0 ? " Traffic" : "", vehicles[g], " V"}, " veh/hr", 7, kNumber});
            c.push_back({{"", "", "", " S"}, " %uS", 6, kNumber, 0});
        }
        return c;
    }();
    return columns;
}

const TableColumns& ParallelCrossColumns() {
    static const TableColumns columns = {
        {{" Parallel-Barrier Cross Section", " Name"}, "", 30},
        {{}, "", 2},
        {{" Points         ", " No.", " "}, " ", 8, kNumber},
        {{"", " Coordinates", " Horiz"}, " %uL", 12, kNumber, 1},
        {{"", "", " Z"}, " %uL", 10, kNumber, 2},
        {{"", " Segment", " NRC"}, "", 9, kNumber, 2},
    };
    return columns;
}

void AddParallelDialogs(std::vector<DialogResource>& dialogs) {
    AddParallelSurfaceDialogs(dialogs);
    DialogResource locations = InputDialogFrame(kParallelReceiverDialog, "Parallel Receiver Input");
    // The sheet shows no data: a location's one point is on the General page.
    locations.spreadSheets.push_back({141, {{"Pnt. No.", 8, kCellInteger, 0, 0, 32767, true}}});
    locations.tabCtls.push_back({138, {"General", "Notes"}});
    dialogs.push_back(locations);
    DialogResource general = SequencePage(kParallelReceiverGeneralDialog);
    AddLabelledEdit(general, 214, "Horiz", 140, 46, 221, 188, 56, 4);
    AddLabelledEdit(general, 213, "Z", 252, 40, 223, 294, 56, 4);
    dialogs.push_back(general);
    DialogResource notes = SequencePage(kParallelReceiverNotesDialog);
    AddNotesEdit(notes, 140, 220, 342);
    dialogs.push_back(notes);
    AddParallelSourceDialogs(dialogs);

    dialogs.push_back(ColumnsTableDialog(
        kParallelLocationTableDialog, "Parallel barrier analysis locations", 420, 200, 13, 9,
        With(ReportRows(1, 4, 2), {{4, 3, "%x"}, {7, 1, " %L"}, {7, 2, " %l"}}),
        ParallelLocationColumns()));
    dialogs.push_back(ColumnsTableDialog(
        kParallelCrossTableDialog, "Parallel barrier cross section", 460, 200, 13, 9,
        With(ReportRows(1, 5, 3), {{4, 4, "%x"}, {7, 1, " %L"}, {7, 3, " %l"}}),
        ParallelCrossColumns()));
    dialogs.push_back(ColumnsTableDialog(kParallelRoadwayTableDialog, "Parallel barrier roadways",
                                         600, 200, 14, 9,
                                         With(ReportRows(1, 8, 2), {{1, 4, "%x"},
                                                                    {1, 11, "%x"},
                                                                    {2, 4, "%x"},
                                                                    {2, 11, "%x"},
                                                                    {4, 3, "%x"},
                                                                    {5, 11, "%x"},
                                                                    {6, 11, "%x"},
                                                                    {7, 1, " %L"},
                                                                    {7, 2, " %l"},
                                                                    {7, 6, "%x"}}),
                                         ParallelRoadwayColumns()));
}

}  // namespace vek
