// designtbls.cpp — the templates of the Sound Levels table and of the barrier design's tables:
// their report header rows with the placeholders the header block replaces, the column titles
// and the units rows; and the Sound Levels table's columns, which its rows write after.
#include <utility>

#include "resources/ids.h"
#include "resources/tabletpl.h"

namespace vek {

namespace {

// The sound levels table: report header rows 1 to 9 (with the pavement note), a border row, the
// column titles over rows 11 to 16 (each column's from row 12 down), the units row and a border
// row.
DialogResource MakeSoundLevelsDialog() {
    // The braces hold row, column and text. The pavement note is one sentence cut over rows 7, 8
    // and 9 of column 9; row 10 is the border, so a fourth line has no place. The last argument of
    // ReportRows is also the column of " %b": 3 here, and 2 in the other tables that have that
    // cell.
    TableTemplate t{
        kSoundLevelsDialog,
        "Sound Level Diagnostics",
        560,
        220,
        560,
        220,
        {},
        18,
        11,
        With(ReportRows(1, 10, 3), {{7, 1, " %B"},
                                    {7, 3, " %b"},
                                    {7, 9, " Average pavement type shall be used unless "},
                                    {8, 9, " a State highway agency substantiates the use "},
                                    {9, 9, " of a different type with approval of BREV."}})};
    // The columns have to be in t before MakeTableTemplate turns it into the dialog. Starting at
    // row 12 puts " With Barrier" in row 12, " Calculated" in 13 and " %c" in 14.
    AddColumns(t, SoundLevelsColumns(), 12);
    return MakeTableTemplate(t);
}

DialogResource MakeDiagnosisByBarrierDialog() {
    // Titles start in row 11, and the deepest have four lines, so they fill rows 11 to 14 of the
    // 16. A longer title needs the row count raised as well.
    return ColumnsTableDialog(kDiagnosisByBarrierDialog, "Diagnosis by Barrier Segment", 460, 220,
                              16, 11,
                              With(ReportRows(2, 5, 2), {{2, 4, "%x"},
                                                         {3, 4, "%x"},
                                                         {4, 5, "%x"},
                                                         {5, 7, "%x"},
                                                         {6, 7, "%x"},
                                                         {7, 1, " %B"},
                                                         {7, 2, " %b"},
                                                         {7, 5, "%x"},
                                                         {8, 1, " %M"},
                                                         {8, 2, " %m"},
                                                         {8, 5, "%x"}}),
                              DiagnosisByBarrierColumns());
}

DialogResource MakeBarrierDetailsDialog() {
    return ColumnsTableDialog(kBarrierDetailsDialog, "Barrier Detail", 540, 220, 14, 9,
                              With(ReportRows(2, 9, 2), {{7, 1, " %B"}, {7, 2, " %b"}}),
                              BarrierDetailsColumns());
}

// Both diagnosis tables have header cells in row 8 as well as row 7, and their titles begin at row
// 11, lower than in the other design tables.
DialogResource MakeDiagnosisByVehicleDialog() {
    return ColumnsTableDialog(
        kDiagnosisByVehicleDialog, "Diagnosis by Vehicle Type", 300, 220, 16, 11,
        With(ReportRows(2, 4, 2),
             {{4, 5, "%x"}, {7, 1, " %B"}, {7, 2, " %b"}, {8, 1, " %M"}, {8, 2, " %m"}}),
        DiagnosisByVehicleColumns());
}

// This table has the same caption as the one from MakeBarrierDetailsDialog, so only the dialog id
// tells the two apart.
DialogResource MakeBarrierSegmentsDialog() {
    return ColumnsTableDialog(kBarrierSegmentsDialog, "Barrier Detail", 620, 220, 14, 9,
                              With(ReportRows(2, 12, 2), {{2, 6, "%x"},
                                                          {2, 14, "%x"},
                                                          {3, 6, "%x"},
                                                          {3, 14, "%x"},
                                                          {4, 5, "%x"},
                                                          {5, 10, "%x"},
                                                          {6, 10, "%x"},
                                                          {7, 1, " %B"},
                                                          {7, 2, " %b"},
                                                          {7, 8, "%x"}}),
                              BarrierSegmentColumns());
}

// The cells in column 8 stand over the second " Segments" column, the eighth entry of
// ReflectorBarrierColumns. If a column is added or removed before it, these numbers have to move
// too.
DialogResource MakeReflectorBarrierDialog() {
    return ColumnsTableDialog(
        kReflectorBarrierDialog, "Reflecting barriers", 380, 200, 12, 8,
        With(ReportRows(2, 7, 2),
             {{2, 8, "%x"}, {3, 8, "%x"}, {4, 4, "%x"}, {5, 8, "%x"}, {6, 8, "%x"}}),
        ReflectorBarrierColumns());
}

DialogResource MakeStructureBarrierDialog() {
    return ColumnsTableDialog(kStructureBarrierDialog, "Structure Barriers", 320, 200, 11, 8,
                              With(ReportRows(2, 5, 2), {{4, 3, "%x"}}), StructureBarrierColumns());
}

}  // namespace

// The list is built on the first call and shared by reference afterwards. Its order is the table's
// column order, so moving an entry also moves the place where row values have to go.
const TableColumns& SoundLevelsColumns() {
    using enum CellAlign;
    // An entry gives the title lines, the units cell, the width, the alignment and the number of
    // decimals. " Existing" thus has one decimal, while " Crit'n" has none.
    static const TableColumns columns = {
        {{" Receiver", " Name"}, "", 14},
        {{" No."}, "", 5, kNumber},
        {{" #DUs"}, "", 5, kNumber},
        {{" Existing", " %c"}, " dBA", 8, kNumber, 1},
        {{" No Barrier", " Calculated", " %c"}, " dBA", 9, kNumber, 1},
        {{" Crit'n"}, " dBA", 6, kNumber, 0},
        {{" Increase over", " existing", " Calculated"}, " dB", 9, kNumber, 1},
        {{" Crit'n", " Sub'l Inc"}, " dB", 7, kNumber, 0},
        {{" Impact", " Type"}, "", 8},
        {{" With Barrier", " Calculated", " %c"}, " dBA", 9, kNumber, 1},
        {{" Noise", " Reduction", " Calculated"}, " dB", 9, kNumber, 1},
        {{" Goal"}, " dB", 5, kNumber, 0},
        {{" Calculated", " minus", " Goal"}, " dB", 9, kNumber, 1},
    };
    return columns;
}

// The design's tables: titles from the template's first title row down.
const TableColumns& DiagnosisByBarrierColumns() {
    using enum CellAlign;
    // Empty strings hold a place, so that a title starts lower. With the first title row at 11, "
    // Partial" comes after two of them and lands in row 13, with " %c" in row 14. Dropping one
    // would lift the title into its group's heading.
    static const TableColumns columns = {
        {{" Selected Receivers", " Name"}, "", 16},
        {{"", " No."}, "", 5, kNumber},
        {{"", " Total", " %c"}, " dBA", 9, kNumber, 1},
        {{"", " Important Barriers", " Name"}, "", 20},
        {{"", " Important Segments", " Name"}, "", 20},
        {{"", "", " No."}, "", 5, kNumber},
        {{"", "", " Partial", " %c"}, " dBA", 9, kNumber, 1},
    };
    return columns;
}

const TableColumns& DiagnosisByVehicleColumns() {
    using enum CellAlign;
    // " Vehicle Type" is the heading of a group: " Name" stands below it, and " Partial" has two
    // empty lines to come level with that " Name".
    static const TableColumns columns = {
        {{" Receivers", " Name"}, "", 16},
        {{"", " No."}, "", 5, kNumber},
        {{"", " Total", " %c"}, " dBA", 9, kNumber, 1},
        {{"", " Vehicle Type", " Name"}, "", 14},
        {{"", "", " Partial", " %c"}, " dBA", 9, kNumber, 1},
    };
    return columns;
}

// Heights in hundredths; lengths, areas, volumes and costs whole.
const TableColumns& BarrierDetailsColumns() {
    using enum CellAlign;
    // The units cells carry placeholders and not fixed units. " Run:Rise" has two of them in one
    // cell, so whatever fills them in must replace both.
    static const TableColumns columns = {
        {{" Barriers", " Name"}, "", 16},
        {{"", " Type"}, "", 6, kMark},
        {{" Heights along Barrier", " Min"}, " %uL", 8, kNumber, 2},
        {{"", " Avg"}, " %uL", 8, kNumber, 2},
        {{"", " Max"}, " %uL", 8, kNumber, 2},
        {{"", " Length"}, " %uL", 8, kNumber, 0},
        {{"", " If Wall", " Area"}, " %uA", 9, kNumber, 0},
        {{"", " If Berm", " Volume"}, " %uV", 9, kNumber, 0},
        {{"", " Top", " Width"}, " %uL", 7, kNumber, 0},
        {{"", " Run:Rise"}, " %uL:%uL", 11, kNumber},
        {{"", " Cost"}, " $", 9, kNumber, 0},
    };
    return columns;
}

const TableColumns& BarrierSegmentColumns() {
    using enum CellAlign;
    // The third entry, without a title and only 2 wide, is a gap between the barrier and segment
    // groups, yet it counts as a column. That makes " Cost" number 14, the column that the header
    // cells {2, 14} and {3, 14} rely on.
    static const TableColumns columns = {
        {{" Barriers", " Name"}, "", 16},
        {{"", " Type"}, "", 5, kMark},
        {{}, "", 2},
        {{" Segments          ", " Name", " ", " "}, " ", 10},
        {{"", " No."}, "", 5, kNumber},
        {{"", " Heights", " First", " Point"}, " %uL", 8, kNumber, 2},
        {{"", "", " Average"}, " %uL", 8, kNumber, 2},
        {{"", "", " Second", " Point"}, " %uL", 8, kNumber, 2},
        {{"", " Length"}, " %uL", 8, kNumber, 0},
        {{"", " If Wall", " Area"}, " %uA", 9, kNumber, 0},
        {{"", "", " On", " Struc?"}, "", 7, kMark},
        {{"", "", " Important", " Reflections?"}, "", 11, kMark},
        {{"", " If Berm", " Volume", " "}, " %uV", 9, kNumber, 0},
        {{"", " Cost"}, " $", 9, kNumber, 0},
    };
    return columns;
}

const TableColumns& ReflectorBarrierColumns() {
    using enum CellAlign;
    // The sixth entry is the gap between the barrier side and the roadway side. " NRC" heads two
    // columns, and the empty lines before " RSide" keep it level with " LSide".
    static const TableColumns columns = {
        {{" Barrier", " Name"}, "", 16},
        {{" Segments", " Name"}, "", 12},
        {{"", " No."}, "", 5, kNumber},
        {{"", " NRC", " LSide"}, "", 7, kNumber, 2},
        {{"", "", " RSide"}, "", 7, kNumber, 2},
        {{}, "", 2},
        {{" Reflected Roadways", " Name"}, "", 16},
        {{" Segments", " Name"}, "", 12},
        {{"", " No."}, "", 5, kNumber},
    };
    return columns;
}

const TableColumns& StructureBarrierColumns() {
    using enum CellAlign;
    // The gap is the fourth entry here, so the roadway group starts at column 5. No title is
    // deeper than two lines, which fill rows 8 and 9 of this template.
    static const TableColumns columns = {
        {{" Barrier", " Name"}, "", 16},
        {{" Segments", " Name"}, "", 12},
        {{"", " No."}, "", 5, kNumber},
        {{}, "", 2},
        {{" Shielded Roadways", " Name"}, "", 18},
        {{" Segments", " Name"}, "", 12},
        {{"", " No."}, "", 5, kNumber},
    };
    return columns;
}

// Appends seven dialogs and keeps what the vector already holds; a second call would add them all
// again. The functions that make them are private to this file, so a new table needs its own line
// here to be reachable. Growth may move the elements, so don't hold pointers into the vector
// across this call.
void AddDesignTableDialogs(std::vector<DialogResource>& dialogs) {
    dialogs.push_back(MakeSoundLevelsDialog());
    dialogs.push_back(MakeReflectorBarrierDialog());
    dialogs.push_back(MakeStructureBarrierDialog());
    dialogs.push_back(MakeDiagnosisByBarrierDialog());
    dialogs.push_back(MakeBarrierDetailsDialog());
    dialogs.push_back(MakeDiagnosisByVehicleDialog());
    dialogs.push_back(MakeBarrierSegmentsDialog());
}

}  // namespace vek
