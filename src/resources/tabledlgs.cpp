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
    // ReportRows gives nine cells and the %x cell follows them as the tenth. Coming last, it would
    // win if it ever shared a cell with one of the nine, because MakeTableTemplate lets a later
    // text replace an earlier one.
    return With(ReportRows(1, dateColumn, valueColumn, project, run), {{4, stopColumn, "%x"}});
}

// With 14 header rows the units stand in row 13 and the border is row 14, which leaves rows 8 to
// 12 for titles: five lines, as many as the " Affected" column needs. The column numbers of the
// report lines are written by hand, so inserting or removing a column in RoadwayColumns means
// checking them again.
TableTemplate RoadwayLayout() {
    TableTemplate t{
        kRoadwayTableDialog,
        "Roadway Input",
        553,
        169,
        530,
        169,
        {},
        14,
        kFirstTitleRow,
        With(ReportRows(1, 7, 2), {{1, 6, "%x"},
                                   {1, 9, "%x"},
                                   {2, 6, "%x"},
                                   {2, 9, "%x"},
                                   {4, 2, "%x"},
                                   {4, 9, " Average pavement type shall be used unless"},
                                   {5, 8, "%x"},
                                   {5, 9, " a State highway agency substantiates the use"},
                                   {6, 8, "%x"},
                                   {6, 9, " of a different type with the approval of BREV"}})};
    // The initializer leaves the widths empty and AddColumns fills them. MakeTableTemplate counts
    // the table's columns from the widths, so a layout that skipped this call would get a grid
    // without columns.
    AddColumns(t, RoadwayColumns(), kFirstTitleRow);
    return t;
}

// Also 14 header rows, since the " Sub'l" / " Inc" column of ReceiverColumns uses all five title
// lines, rows 8 to 12.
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

// The longest title here has four lines, so 13 header rows suffice: titles in rows 8 to 11, units
// in row 12, border in row 13. The %x cells of rows 5 and 6 stand in column 7, the table's last.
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

// With 12 header rows there is room for three title lines, rows 8 to 10, above the units in row
// 11. Project and run are passed here without the leading space that the default arguments have.
TableTemplate GroundZoneLayout() {
    TableTemplate t{kGroundZoneTableDialog,
                    "Ground Zone",
                    403,
                    147,
                    370,
                    147,
                    {},
                    12,
                    kFirstTitleRow,
                    InputReportRows(6, 3, 2, "%p", "%r")};
    AddColumns(t, GroundZoneColumns(), kFirstTitleRow);
    return t;
}

// Date and version stand in column 6, which is the Y column: two columns of the zone itself, the
// empty one, the point number, X, then Y.
TableTemplate TreeZoneLayout() {
    TableTemplate t{
        kTreeZoneTableDialog,    "Tree Zone", 406, 149, 369, 148, {}, 12, kFirstTitleRow,
        InputReportRows(6, 4, 2)};
    AddColumns(t, TreeZoneColumns(), kFirstTitleRow);
    return t;
}

// BuildingRowColumns has one column more of its own than TreeZoneColumns, so the same column 6 is
// X here, not Y.
TableTemplate BuildingLayout() {
    TableTemplate t{kBuildingTableDialog, "Building Line",         420, 150, 400, 150, {}, 12,
                    kFirstTitleRow,       InputReportRows(6, 4, 2)};
    AddColumns(t, BuildingRowColumns(), kFirstTitleRow);
    return t;
}

// The titles passed to AddColumns are placed from the foot, but firstTitleRow stays 8, so
// MakeTableTemplate still makes empty title cells from row 8 down. The longest title has four
// lines and starts in row 9, which leaves row 8 without text.
TableTemplate BarrierLayout() {
    TableTemplate t{kBarrierTableDialog, "Barrier Input",          640, 170, 620, 170, {}, 14,
                    kFirstTitleRow,      InputReportRows(12, 4, 2)};
    // Each column's title lines stand at the foot of the five title rows (8 to 12).
    AddColumns(t, BarrierColumns(), kTitlesAtFoot);
    return t;
}

TableTemplate ContourZoneLayout() {
    TableTemplate t{kContourZoneTableDialog, "Contour Zones",         420, 150, 400, 150, {}, 12,
                    kFirstTitleRow,          InputReportRows(6, 4, 2)};
    AddColumns(t, ContourZoneColumns(), kFirstTitleRow);
    return t;
}

// The table has only six columns, so the date moves to column 5 and the heading's line ends at
// column 3.
TableTemplate TerrainLineLayout() {
    TableTemplate t{kTerrainLineTableDialog, "Terrain Line",          380, 150, 360, 150, {}, 12,
                    kFirstTitleRow,          InputReportRows(5, 3, 2)};
    AddColumns(t, TerrainLineColumns(), kFirstTitleRow);
    return t;
}

// The traffic tables: their report lines over the columns TrafficColumns gives.
TableTemplate TrafficLayout(uint32 id, const char* caption, int cx, int16 trafficType) {
    // The texts start empty because their positions depend on the number of columns, which is
    // known only once TrafficColumns has been asked.
    TableTemplate t{id, caption, cx, 168, cx - 10, 168, {}, 13, kFirstTitleRow, {}};
    const TableColumns& columns = TrafficColumns(trafficType);
    const auto last = static_cast<int32>(columns.size());
    // Counted from the right edge, so the date keeps its place as the table widens: 14 columns for
    // type 0 give column 11, 25 columns for type 3 give column 22. The %x of rows 4 to 6 stays in
    // column 9 for every type.
    const int32 dateColumn = last - 3;
    // This assignment replaces the whole list, so it has to come before AddColumns, which appends
    // the title and unit texts; the other way round those would be lost.
    t.texts = {{2, 1, " %O"},          {2, dateColumn - 1, "%x"},
               {2, dateColumn, " %D"}, {2, last, "%x"},
               {3, 1, " %A"},          {3, dateColumn - 1, "%x"},
               {3, dateColumn, " %V"}, {3, last, "%x"},
               {4, 1, " %T"},          {4, 9, "%x"},
               {5, 1, " %P"},          {5, 2, " %p"},
               {5, 9, "%x"},           {6, 1, " %R"},
               {6, 2, " %r"},          {6, 9, "%x"}};
    AddColumns(t, columns, kFirstTitleRow);
    return t;
}

}  // namespace

// The input and traffic tables' columns; titles from row 8 down (the barriers' at the foot of rows
// 8 to 12). The coordinates show tenths, heights and z hundredths.
using enum CellAlign;

// The list is built on the first call and lives until the program ends, so callers can keep the
// reference. Titles are placed by position: an empty string holds a row, so {"", " Width"} puts
// its text in row 9. The coordinates heading stands over X, and Y and Z leave that line empty. An
// entry with no titles and no unit is a narrow gap between two groups.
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

// The number of empty strings sets the depth: " Sub'l" follows three of them and lands in row 11,
// with " Inc" in row 12. A column may have at most five lines here, since a sixth would fall on
// the units row 13.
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

// The long heading stands in column 4 and spans the four columns from the roadway name to the
// adjustment factor; the three after it leave row 9 empty so that it has room.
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
    // The points are always appended after the outline's own columns, so their column numbers
    // depend on how many those are: with three of its own, the point number is column 5 and X
    // column 6. The layouts' date and stop columns rely on this count.
    own.insert(own.end(), {{{}, "", 2, kNumber},
                           {{" Points", " No."}, "", 6, kNumber},
                           {{"", coordinates, " X"}, " %uL", 10, kNumber, 1},
                           {{"", "", " Y"}, " %uL", 10, kNumber, 1}});
    // Z goes last, so leaving it out moves no other column; the points then add four columns
    // instead of five.
    if (withZ) own.push_back({{"", "", " Z"}, " %uL", 9, kNumber, 2});
    return own;
}
}  // namespace

// Three columns of its own and four for the points, without Z, make seven.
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

// Two columns of its own and five for the points make seven, the last being Z.
const TableColumns& TreeZoneColumns() {
    static const TableColumns columns = WithOutlinePoints(
        {
            {{" Tree Zone", " Name"}, "", 22},
            {{"", " Average", " Height"}, " %uL", 9, kNumber, 2},
        },
        " Coordinates (ground)", true);
    return columns;
}

// The height and percent titles begin in row 8, one row higher than the height in TreeZoneColumns,
// because they have no empty string in front.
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

// These titles carry no leading empty strings, unlike the other lists, because AddColumns sets
// them at the foot: with the units in row 13, the single line " Y" lands in row 12 and the pair "
// Coordinates (bottom)", " X" in rows 11 and 12, so X and Y line up. An empty string added at the
// front would move nothing, while one added at the end would push the texts up a row.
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

// The empty middle strings keep " Name" and " No." in row 10, level with the last title lines of
// the other columns; without them those texts would move up to row 9.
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

// The columns are listed in full instead of coming from WithOutlinePoints, so a change to the
// shared point columns doesn't reach this table.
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

namespace {
// The traffic table of an entry type: roadway name, an empty column, point name and number, then
// the total (all but the hourly volumes) and five vehicle groups of two to four values each, the
// last of them the speed.
TableColumns TrafficColumnsOf(int16 trafficType) {
    // True for type 0 only; type 1, the hourly percentages, counts as not hourly here and gets the
    // total column.
    const bool hourly = trafficType == 0;
    TableColumns columns = {
        {{" Roadway", " Name"}, "", 22},
        {{}, "", 2},
        {{" Points", " Name"}, "", 10},
        {{"", " No."}, "", 5, kNumber},
    };
    // Column 5 for types 1 to 3. The total comes in vehicles per hour for type 1 and per 24 hours
    // for the other two, whose fourth title line is empty.
    if (!hourly)
        columns.push_back({{"", " Segment", trafficType == 1 ? " Total" : " ADT",
                            trafficType == 1 ? " Volume" : ""},
                           trafficType == 1 ? " veh/hr" : " veh/24hrs",
                           9,
                           kNumber});
    std::vector<std::pair<const char*, const char*>> cells;
    // Each entry pairs a value's title with its unit. The speed has to stay last, because the loop
    // below gives the last entry of a group the narrower width.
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
    static const char* const vehicles[] = {" %v1", " %v2", " %v3", " %v4", " %v5"};
    for (int g = 0; g < 5; ++g)
        for (size_t k = 0; k < cells.size(); ++k) {
            // All four title lines are created, even if empty, so that the assignments to
            // titles[1] and titles[2] below stay within the vector. The value's own title stands
            // in the fourth, row 11.
            TableColumn column{{"", "", "", cells[k].first}, cells[k].second, 7, kNumber, 0};
            // The vehicle group's name stands only over the first of its values, in row 10.
            if (k == 0) column.titles[2] = hourly && g == 0 ? " %v1           " : vehicles[g];
            // Type 0 has no total column to carry the " Segment" heading, so the first value of
            // the first group takes it; it is column 5 either way.
            if (hourly && g == 0 && k == 0) column.titles[1] = " Segment        ";
            if (k + 1 == cells.size()) column.width = 6;  // the speed
            columns.push_back(column);
        }
    return columns;
}
}  // namespace

const TableColumns& TrafficColumns(int16 trafficType) {
    // All four lists are built on the first call, whichever type is asked for. Their order is the
    // type number, so an entry can't be moved without changing the callers' numbers.
    static const TableColumns columns[] = {TrafficColumnsOf(0), TrafficColumnsOf(1),
                                           TrafficColumnsOf(2), TrafficColumnsOf(3)};
    // A type outside 0 to 3 falls back to the hourly volumes: both -1 and 4 give columns[0].
    return columns[trafficType >= 0 && trafficType <= 3 ? trafficType : 0];
}

// Turns thirteen layouts into dialogs and appends them in this order, leaving what the vector
// already holds. The last argument of each TrafficLayout call picks the column list, so it must be
// the type whose rows the dialog with that id will show; otherwise widths and titles wouldn't fit
// the cells.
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
