// tabledlgs.cpp — the templates of the input and traffic tables: a dialog holding only the grid,
// whose first rows are the table's report header (rows 1 to 6), a separator (row 7), the column
// titles, the units row and a separator, cell by cell. The table turns them into its header rows.
// The input tables' columns are listed here too: their templates and their rows are made after
// the lists.
#include <utility>
#include <vector>

#include "resources/ids.h"
#include "resources/tabletpl.h"

namespace vek {

namespace {

// The column titles of an input or traffic table start in row 8.
constexpr int32 kFirstTitleRow = 8;

// The report lines of rows 1, 2 and 4 to 6 that most input tables share, the heading's line
// ending at stopColumn.
std::vector<SpreadCellResource> InputReportRows(int32 dateColumn, int32 stopColumn,
                                                int32 valueColumn, const char* project = " %p",
                                                const char* run = " %r") {
    return With(ReportRows(1, dateColumn, valueColumn, project, run), {{4, stopColumn, "%x"}});
}

TableTemplate RoadwayLayout() {
    TableTemplate t{kRoadwayTableDialog,
                    "Roadway Input",
                    553,
                    169,
                    530,
                    169,
                    {},
                    14,
                    kFirstTitleRow,
                    With(ReportRows(1, 7, 2),
                         {{1, 6, "%x"},
                          {1, 9, "%x"},
                          {2, 6, "%x"},
                          {2, 9, "%x"},
                          {4, 2, "%x"},
                          {4, 9, " Average pavement type shall be used unless"},
                          {5, 8, "%x"},
                          {5, 9, " a State highway agency substantiates the use"},
                          {6, 8, "%x"},
                          {6, 9, " of a different type with the approval of BREV"}})};
    AddColumns(t, RoadwayColumns(), kFirstTitleRow);
    return t;
}

TableTemplate ReceiverLayout() {
    TableTemplate t{kReceiverTableDialog,
                    "Receiver Input",
                    560,
                    174,
                    526,
                    172,
                    {},
                    14,
                    kFirstTitleRow,
                    With(ReportRows(1, 6, 2),
                         {{1, 8, "%x"}, {2, 8, "%x"}, {4, 2, " %x"}, {5, 7, "%x"}, {6, 7, "%x"}})};
    AddColumns(t, ReceiverColumns(), kFirstTitleRow);
    return t;
}

TableTemplate AdjustmentLayout() {
    TableTemplate t{kAdjustmentTableDialog,
                    "Receiver Adjustment",
                    458,
                    161,
                    438,
                    159,
                    {},
                    13,
                    kFirstTitleRow,
                    With(ReportRows(1, 5, 2), {{4, 4, "%x"}, {5, 7, "%x"}, {6, 7, "%x"}})};
    AddColumns(t, AdjustmentColumns(), kFirstTitleRow);
    return t;
}

TableTemplate GroundZoneLayout() {
    TableTemplate t{kGroundZoneTableDialog, "Ground Zone", 403, 147, 370, 147, {}, 12,
                    kFirstTitleRow,         InputReportRows(6, 3, 2, "%p", "%r")};
    AddColumns(t, GroundZoneColumns(), kFirstTitleRow);
    return t;
}

TableTemplate TreeZoneLayout() {
    TableTemplate t{kTreeZoneTableDialog, "Tree Zone", 406, 149,
                    369,                  148,         {},  12,
                    kFirstTitleRow,       InputReportRows(6, 4, 2)};
    AddColumns(t, TreeZoneColumns(), kFirstTitleRow);
    return t;
}

TableTemplate BuildingLayout() {
    TableTemplate t{kBuildingTableDialog, "Building Line", 420, 150,
                    400,                  150,             {},  12,
                    kFirstTitleRow,       InputReportRows(6, 4, 2)};
    AddColumns(t, BuildingRowColumns(), kFirstTitleRow);
    return t;
}

TableTemplate BarrierLayout() {
    TableTemplate t{kBarrierTableDialog, "Barrier Input", 640, 170,
                    620,                 170,             {},  14,
                    kFirstTitleRow,      InputReportRows(12, 4, 2)};
    // Each column's title lines stand at the foot of the five title rows (8 to 12).
    AddColumns(t, BarrierColumns(), kTitlesAtFoot);
    return t;
}

TableTemplate ContourZoneLayout() {
    TableTemplate t{kContourZoneTableDialog, "Contour Zones", 420, 150,
                    400,                     150,             {},  12,
                    kFirstTitleRow,          InputReportRows(6, 4, 2)};
    AddColumns(t, ContourZoneColumns(), kFirstTitleRow);
    return t;
}

TableTemplate TerrainLineLayout() {
    TableTemplate t{kTerrainLineTableDialog, "Terrain Line", 380, 150,
                    360,                     150,            {},  12,
                    kFirstTitleRow,          InputReportRows(5, 3, 2)};
    AddColumns(t, TerrainLineColumns(), kFirstTitleRow);
    return t;
}

// The traffic tables: roadway name, an empty column, point name and number, then the total
// (all but the hourly volumes) and five vehicle groups of two to four values each.
TableTemplate TrafficLayout(uint32 id, const char* caption, int cx, int trafficType) {
    const int32 perGroup = trafficType == 2 ? 3 : trafficType == 3 ? 4 : 2;
    const int32 total = trafficType == 0 ? 0 : 1;
    const int32 firstGroup = 5 + total;
    const int32 columns = firstGroup - 1 + 5 * perGroup;
    TableTemplate t{id, caption, cx, 168, cx - 10, 168, {}, 13, kFirstTitleRow, {}};
    t.widths = {22, 2, 10, 5};
    if (total) t.widths.push_back(9);
    for (int32 c = firstGroup; c <= columns; ++c)
        t.widths.push_back((c - firstGroup) % perGroup == perGroup - 1 ? 6 : 7);
    const int32 dateColumn = columns - 3;
    t.texts = {{2, 1, " %O"},          {2, dateColumn - 1, "%x"},
               {2, dateColumn, " %D"}, {2, columns, "%x"},
               {3, 1, " %A"},          {3, dateColumn - 1, "%x"},
               {3, dateColumn, " %V"}, {3, columns, "%x"},
               {4, 1, " %T"},          {4, 9, "%x"},
               {5, 1, " %P"},          {5, 2, " %p"},
               {5, 9, "%x"},           {6, 1, " %R"},
               {6, 2, " %r"},          {6, 9, "%x"},
               {8, 1, " Roadway"},     {8, 3, " Points"},
               {9, 1, " Name"},        {9, 3, " Name"},
               {9, 4, " No."},         {9, 5, trafficType == 0 ? " Segment        " : " Segment"}};
    static const char* const vehicles[] = {" %v1", " %v2", " %v3", " %v4", " %v5"};
    if (total) {
        t.texts.push_back({10, 5, trafficType == 1 ? " Total" : " ADT"});
        t.texts.push_back({11, 5, trafficType == 1 ? " Volume" : ""});
        t.texts.push_back({12, 5, trafficType == 1 ? " veh/hr" : " veh/24hrs"});
    }
    for (int32 g = 0; g < 5; ++g) {
        const int32 c = firstGroup + g * perGroup;
        t.texts.push_back({10, c, trafficType == 0 && g == 0 ? " %v1           " : vehicles[g]});
        std::vector<std::pair<const char*, const char*>> cells;
        switch (trafficType) {
            case 0:
                cells = {{" V", " veh/hr"}, {" S", " %uS"}};
                break;
            case 1:
                cells = {{" P", " %%"}, {" S", " %uS"}};
                break;
            case 2:
                cells = {{" %%D", " %%"}, {" %%N", " %%"}, {" S", " %uS"}};
                break;
            default:
                cells = {{" %%D", " %%"}, {" %%E", " %%"}, {" %%N", " %%"}, {" S", " %uS"}};
                break;
        }
        for (int32 k = 0; k < perGroup; ++k) {
            t.texts.push_back({11, c + k, cells[size_t(k)].first});
            t.texts.push_back({12, c + k, cells[size_t(k)].second});
        }
    }
    return t;
}

}  // namespace

// The input tables' columns; titles from row 8 down (the barriers' at the foot of rows 8 to 12).
// The coordinates show tenths, heights and z hundredths.
using enum CellAlign;

const TableColumns& RoadwayColumns() {
    static const TableColumns columns = {
        {{" Roadway", " Name"}, "", 22},
        {{"", " Width"}, " %uL", 7, kNumber, 1},
        {{}, "", 2},
        {{" Points", " Name"}, "", 10},
        {{"", " No."}, "", 5, kNumber},
        {{"", " Coordinates (pavement)", " X"}, " %uL", 9, kNumber, 1},
        {{"", "", " Y"}, " %uL", 9, kNumber, 1},
        {{"", "", " Z"}, " %uL", 8, kNumber, 2},
        {{"", " Flow Control", " Control", " Device"}, "", 9},
        {{"", "", " Speed", " Constraint"}, " %uS", 11, kNumber, 2},
        {{"", "", " Percent", " Vehicles", " Affected"}, " %%", 10, kNumber},
        {{"", " Segment", " Pvmt", " Type"}, "", 10},
        {{"", "", " On", " Struct?"}, "", 9, kMark},
    };
    return columns;
}

const TableColumns& ReceiverColumns() {
    static const TableColumns columns = {
        {{" Receiver", " Name"}, "", 22},
        {{"", " No."}, "", 6, kNumber},
        {{"", " # DUs"}, "", 6, kNumber},
        {{"", " Coordinates (ground)", " X"}, " %uL", 9, kNumber, 1},
        {{"", "", " Y"}, " %uL", 9, kNumber, 1},
        {{"", "", " Z"}, " %uL", 8, kNumber, 2},
        {{"", " Height", " above", " Ground"}, " %uL", 7, kNumber, 2},
        {{"", " Input Sound Levels and Criteria", " Existing", " %c"}, " dBA", 9, kNumber, 0},
        {{"", "", " Impact Criteria", " %c"}, " dBA", 9, kNumber, 0},
        {{"", "", "", " Sub'l", " Inc"}, " dB", 7, kNumber, 0},
        {{"", "", " NR", " Goal"}, " dB", 7, kNumber, 0},
    };
    return columns;
}

const TableColumns& AdjustmentColumns() {
    static const TableColumns columns = {
        {{" Receiver", " Name"}, "", 22},
        {{"", " No."}, "", 6, kNumber},
        {{"", " Default", " Adj Fac"}, " dB", 9, kNumber, 1},
        {{"", " Individual Roadway Segment Adjustment Factors", " Roadway", " Name"}, "", 16},
        {{"", "", " Segment", " Name"}, "", 12},
        {{"", "", "", " No."}, "", 6, kNumber},
        {{"", "", "", " Adj Fac"}, " dB", 9, kNumber, 1},
    };
    return columns;
}

namespace {
// An outline's own columns, then its points': an empty column aligned as the cells around it,
// the point's number and its coordinates.
TableColumns WithOutlinePoints(TableColumns own, const char* coordinates, bool withZ) {
    own.insert(own.end(), {{{}, "", 2, kNumber},
                           {{" Points", " No."}, "", 6, kNumber},
                           {{"", coordinates, " X"}, " %uL", 10, kNumber, 1},
                           {{"", "", " Y"}, " %uL", 10, kNumber, 1}});
    if (withZ) own.push_back({{"", "", " Z"}, " %uL", 9, kNumber, 2});
    return own;
}
}  // namespace

const TableColumns& GroundZoneColumns() {
    static const TableColumns columns = WithOutlinePoints(
        {
            {{" Ground Zone", " Name"}, "", 22},
            {{"", " Type"}, "", 11},
            {{"", " Flow", " Resistivity"}, " cgs rayls", 11, kNumber},
        },
        " Coordinates", false);
    return columns;
}

const TableColumns& TreeZoneColumns() {
    static const TableColumns columns = WithOutlinePoints(
        {
            {{" Tree Zone", " Name"}, "", 22},
            {{"", " Average", " Height"}, " %uL", 9, kNumber, 2},
        },
        " Coordinates (ground)", true);
    return columns;
}

const TableColumns& BuildingRowColumns() {
    static const TableColumns columns = WithOutlinePoints(
        {
            {{" Building Row", " Name"}, "", 22},
            {{" Average", " Height"}, " %uL", 9, kNumber, 2},
            {{" Building", " Percent"}, " %%", 9, kNumber},
        },
        " Coordinates (ground)", true);
    return columns;
}

const TableColumns& BarrierColumns() {
    static const TableColumns columns = {
        {{" Barrier", " Name"}, "", 22},
        {{" Type"}, "", 6, kMark},
        {{" Height", " Min"}, " %uL", 7, kNumber, 2},
        {{" Max"}, " %uL", 7, kNumber, 2},
        {{" If Wall", " $ per", " unit", " area"}, " $/%uA", 8, kNumber, 2},
        {{" If Berm", " $ per", " unit", " volume"}, " $/%uV", 9, kNumber, 2},
        {{" Top", " Width"}, " %uL", 7, kNumber, 1},
        {{" Run:Rise"}, " %uL:%uL", 10, kNumber},
        {{" Add'tnl", " $ per", " unit", " length"}, " $/%uL", 8, kNumber, 2},
        {{}, "", 2, kNumber},
        {{" Points", " Name"}, "", 10},
        {{" No."}, "", 5, kNumber},
        {{" Coordinates (bottom)", " X"}, " %uL", 9, kNumber, 1},
        {{" Y"}, " %uL", 9, kNumber, 1},
        {{" Z"}, " %uL", 8, kNumber, 2},
        {{" Height", " at", " Point"}, " %uL", 8, kNumber, 2},
        {{" Segment", " Seg Ht Perturbs", " Incre-", " ment"}, " %uL", 8, kNumber, 2},
        {{" #Up"}, "", 6, kNumber},
        {{" #Dn"}, "", 6, kNumber},
        {{" On", " Struct?"}, "", 8, kMark},
        {{" Important", " Reflections?"}, "", 13, kMark},
    };
    return columns;
}

const TableColumns& ContourZoneColumns() {
    static const TableColumns columns = {
        {{" Contour Zone", "", " Name"}, "", 22},
        {{"", " Grid", " Height"}, " %uL", 9, kNumber, 2},
        {{" Minimum", " Grid", " Spacing"}, " %uL", 9, kNumber, 2},
        {{"", " Contour", " Tolerance"}, " dB", 10, kNumber},
        {{}, "", 2, kNumber},
        {{" Points         ", "", " No."}, "", 6, kNumber},
        {{"", " Coordinates       ", " X"}, " %uL", 10, kNumber, 1},
        {{"", "", " Y"}, " %uL", 10, kNumber, 1},
    };
    return columns;
}

const TableColumns& TerrainLineColumns() {
    static const TableColumns columns = {
        {{" Terrain Line", "", " Name"}, "", 22},
        {{}, "", 2},
        {{" Points          ", "", " No."}, "", 6, kNumber},
        {{"", " Coordinates (ground)", " X"}, " %uL", 10, kNumber, 1},
        {{"", "", " Y"}, " %uL", 10, kNumber, 1},
        {{"", "", " Z"}, " %uL", 9, kNumber, 2},
    };
    return columns;
}

void AddTableDialogs(std::vector<DialogResource>& dialogs) {
    for (const TableTemplate& t :
         {RoadwayLayout(), ReceiverLayout(), AdjustmentLayout(), GroundZoneLayout(),
          TreeZoneLayout(), BuildingLayout(), BarrierLayout(), ContourZoneLayout(),
          TerrainLineLayout(), TrafficLayout(kTrafficLeqTableDialog, "Traffic, Leq(h)", 537, 0),
          TrafficLayout(kTrafficLeqPercentTableDialog, "Traffic, Leq(%)", 534, 1),
          TrafficLayout(kTrafficLdnTableDialog, "Traffic, Ldn", 566, 2),
          TrafficLayout(kTrafficLdenTableDialog, "Traffic, CNEL", 630, 3)})
        dialogs.push_back(MakeTableTemplate(t));
}

}  // namespace vek
