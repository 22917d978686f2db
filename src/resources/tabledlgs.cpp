// tabledlgs.cpp — the templates of the input and traffic tables: a dialog holding only the grid,
// whose first rows are the table's report header (rows 1 to 6), a separator (row 7), the column
// titles, the units row and a separator, cell by cell. The table turns them into its header rows.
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
    return {kRoadwayTableDialog,
            "Roadway Input",
            553,
            169,
            530,
            169,
            {22, 7, 2, 10, 5, 9, 9, 8, 9, 11, 10, 10, 9},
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
                                       {6, 9, " of a different type with the approval of BREV"},
                                       {8, 1, " Roadway"},
                                       {8, 4, " Points"},
                                       {9, 1, " Name"},
                                       {9, 2, " Width"},
                                       {9, 4, " Name"},
                                       {9, 5, " No."},
                                       {9, 6, " Coordinates (pavement)"},
                                       {9, 9, " Flow Control"},
                                       {9, 12, " Segment"},
                                       {10, 6, " X"},
                                       {10, 7, " Y"},
                                       {10, 8, " Z"},
                                       {10, 9, " Control"},
                                       {10, 10, " Speed"},
                                       {10, 11, " Percent"},
                                       {10, 12, " Pvmt"},
                                       {10, 13, " On"},
                                       {11, 9, " Device"},
                                       {11, 10, " Constraint"},
                                       {11, 11, " Vehicles"},
                                       {11, 12, " Type"},
                                       {11, 13, " Struct?"},
                                       {12, 11, " Affected"},
                                       {13, 2, " %uL"},
                                       {13, 6, " %uL"},
                                       {13, 7, " %uL"},
                                       {13, 8, " %uL"},
                                       {13, 10, " %uS"},
                                       {13, 11, " %%"}})};
}

TableTemplate ReceiverLayout() {
    return {
        kReceiverTableDialog,
        "Receiver Input",
        560,
        174,
        526,
        172,
        {22, 6, 6, 9, 9, 8, 7, 9, 9, 7, 7},
        14,
        kFirstTitleRow,
        With(ReportRows(1, 6, 2), {{1, 8, "%x"},         {2, 8, "%x"},
                                   {4, 2, " %x"},        {5, 7, "%x"},
                                   {6, 7, "%x"},         {8, 1, " Receiver"},
                                   {9, 1, " Name"},      {9, 2, " No."},
                                   {9, 3, " # DUs"},     {9, 4, " Coordinates (ground)"},
                                   {9, 7, " Height"},    {9, 8, " Input Sound Levels and Criteria"},
                                   {10, 4, " X"},        {10, 5, " Y"},
                                   {10, 6, " Z"},        {10, 7, " above"},
                                   {10, 8, " Existing"}, {10, 9, " Impact Criteria"},
                                   {10, 11, " NR"},      {11, 7, " Ground"},
                                   {11, 8, " %c"},       {11, 9, " %c"},
                                   {11, 10, " Sub'l"},   {11, 11, " Goal"},
                                   {12, 10, " Inc"},     {13, 4, " %uL"},
                                   {13, 5, " %uL"},      {13, 6, " %uL"},
                                   {13, 7, " %uL"},      {13, 8, " dBA"},
                                   {13, 9, " dBA"},      {13, 10, " dB"},
                                   {13, 11, " dB"}})};
}

TableTemplate AdjustmentLayout() {
    return {kAdjustmentTableDialog,
            "Receiver Adjustment",
            458,
            161,
            438,
            159,
            {22, 6, 9, 16, 12, 6, 9},
            13,
            kFirstTitleRow,
            With(ReportRows(1, 5, 2), {{4, 4, "%x"},
                                       {5, 7, "%x"},
                                       {6, 7, "%x"},
                                       {8, 1, " Receiver"},
                                       {9, 1, " Name"},
                                       {9, 2, " No."},
                                       {9, 3, " Default"},
                                       {9, 4, " Individual Roadway Segment Adjustment Factors"},
                                       {10, 3, " Adj Fac"},
                                       {10, 4, " Roadway"},
                                       {10, 5, " Segment"},
                                       {11, 4, " Name"},
                                       {11, 5, " Name"},
                                       {11, 6, " No."},
                                       {11, 7, " Adj Fac"},
                                       {12, 3, " dB"},
                                       {12, 7, " dB"}})};
}

TableTemplate GroundZoneLayout() {
    return {kGroundZoneTableDialog,
            "Ground Zone",
            403,
            147,
            370,
            147,
            {22, 11, 11, 2, 6, 10, 10},
            12,
            kFirstTitleRow,
            With(InputReportRows(6, 3, 2, "%p", "%r"), {{8, 1, " Ground Zone"},
                                                        {8, 5, " Points"},
                                                        {9, 1, " Name"},
                                                        {9, 2, " Type"},
                                                        {9, 3, " Flow"},
                                                        {9, 5, " No."},
                                                        {9, 6, " Coordinates"},
                                                        {10, 3, " Resistivity"},
                                                        {10, 6, " X"},
                                                        {10, 7, " Y"},
                                                        {11, 3, " cgs rayls"},
                                                        {11, 6, " %uL"},
                                                        {11, 7, " %uL"}})};
}

TableTemplate TreeZoneLayout() {
    return {kTreeZoneTableDialog,
            "Tree Zone",
            406,
            149,
            369,
            148,
            {22, 9, 2, 6, 10, 10, 9},
            12,
            kFirstTitleRow,
            With(InputReportRows(6, 4, 2), {{8, 1, " Tree Zone"},
                                            {8, 4, " Points"},
                                            {9, 1, " Name"},
                                            {9, 2, " Average"},
                                            {9, 4, " No."},
                                            {9, 5, " Coordinates (ground)"},
                                            {10, 2, " Height"},
                                            {10, 5, " X"},
                                            {10, 6, " Y"},
                                            {10, 7, " Z"},
                                            {11, 2, " %uL"},
                                            {11, 5, " %uL"},
                                            {11, 6, " %uL"},
                                            {11, 7, " %uL"}})};
}

TableTemplate BuildingLayout() {
    return {kBuildingTableDialog,
            "Building Line",
            420,
            150,
            400,
            150,
            {22, 9, 9, 2, 6, 10, 10, 9},
            12,
            kFirstTitleRow,
            With(InputReportRows(6, 4, 2), {{8, 1, " Building Row"},
                                            {8, 2, " Average"},
                                            {8, 3, " Building"},
                                            {8, 5, " Points"},
                                            {9, 1, " Name"},
                                            {9, 2, " Height"},
                                            {9, 3, " Percent"},
                                            {9, 5, " No."},
                                            {9, 6, " Coordinates (ground)"},
                                            {10, 6, " X"},
                                            {10, 7, " Y"},
                                            {10, 8, " Z"},
                                            {11, 2, " %uL"},
                                            {11, 3, " %%"},
                                            {11, 6, " %uL"},
                                            {11, 7, " %uL"},
                                            {11, 8, " %uL"}})};
}

TableTemplate BarrierLayout() {
    TableTemplate t{kBarrierTableDialog,
                    "Barrier Input",
                    640,
                    170,
                    620,
                    170,
                    {22, 6, 7, 7, 8, 9, 7, 10, 8, 2, 10, 5, 9, 9, 8, 8, 8, 6, 6, 8, 13},
                    14,
                    kFirstTitleRow,
                    InputReportRows(12, 4, 2)};
    // Each column's title lines stand at the foot of the five title rows (8 to 12).
    const std::vector<std::vector<const char*>> titles = {
        {" Barrier", " Name"},
        {" Type"},
        {" Height", " Min"},
        {" Max"},
        {" If Wall", " $ per", " unit", " area"},
        {" If Berm", " $ per", " unit", " volume"},
        {" Top", " Width"},
        {" Run:Rise"},
        {" Add'tnl", " $ per", " unit", " length"},
        {},
        {" Points", " Name"},
        {" No."},
        {" Coordinates (bottom)", " X"},
        {" Y"},
        {" Z"},
        {" Height", " at", " Point"},
        {" Segment", " Seg Ht Perturbs", " Incre-", " ment"},
        {" #Up"},
        {" #Dn"},
        {" On", " Struct?"},
        {" Important", " Reflections?"},
    };
    const char* units[21] = {"",         "",       " %uL", " %uL", " $/%uA", " $/%uV", " %uL",
                             " %uL:%uL", " $/%uL", "",     "",     "",       " %uL",   " %uL",
                             " %uL",     " %uL",   " %uL", "",     "",       "",       ""};
    for (int32 c = 1; c <= 21; ++c) {
        const auto& lines = titles[size_t(c - 1)];
        int32 row = 13 - static_cast<int32>(lines.size());
        for (const char* line : lines) t.texts.push_back({row++, c, line});
        if (*units[c - 1]) t.texts.push_back({13, c, units[c - 1]});
    }
    return t;
}

TableTemplate ContourZoneLayout() {
    return {kContourZoneTableDialog,
            "Contour Zones",
            420,
            150,
            400,
            150,
            {22, 9, 9, 10, 2, 6, 10, 10},
            12,
            kFirstTitleRow,
            With(InputReportRows(6, 4, 2), {{8, 1, " Contour Zone"},
                                            {8, 3, " Minimum"},
                                            {8, 6, " Points         "},
                                            {9, 2, " Grid"},
                                            {9, 3, " Grid"},
                                            {9, 4, " Contour"},
                                            {9, 7, " Coordinates       "},
                                            {10, 1, " Name"},
                                            {10, 2, " Height"},
                                            {10, 3, " Spacing"},
                                            {10, 4, " Tolerance"},
                                            {10, 6, " No."},
                                            {10, 7, " X"},
                                            {10, 8, " Y"},
                                            {11, 2, " %uL"},
                                            {11, 3, " %uL"},
                                            {11, 4, " dB"},
                                            {11, 7, " %uL"},
                                            {11, 8, " %uL"}})};
}

TableTemplate TerrainLineLayout() {
    return {kTerrainLineTableDialog,
            "Terrain Line",
            380,
            150,
            360,
            150,
            {22, 2, 6, 10, 10, 9},
            12,
            kFirstTitleRow,
            With(InputReportRows(5, 3, 2), {{8, 1, " Terrain Line"},
                                            {8, 3, " Points          "},
                                            {9, 4, " Coordinates (ground)"},
                                            {10, 1, " Name"},
                                            {10, 3, " No."},
                                            {10, 4, " X"},
                                            {10, 5, " Y"},
                                            {10, 6, " Z"},
                                            {11, 4, " %uL"},
                                            {11, 5, " %uL"},
                                            {11, 6, " %uL"}})};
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
