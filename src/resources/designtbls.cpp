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
    TableTemplate t{kSoundLevelsDialog,
                    "Sound Level Diagnostics",
                    560,
                    220,
                    560,
                    220,
                    {},
                    18,
                    11,
                    With(ReportRows(1, 10, 3),
                         {{7, 1, " %B"},
                          {7, 3, " %b"},
                          {7, 9, " Average pavement type shall be used unless "},
                          {8, 9, " a State highway agency substantiates the use "},
                          {9, 9, " of a different type with approval of BREV."}})};
    AddColumns(t, SoundLevelsColumns(), 12);
    return MakeTableTemplate(t);
}

DialogResource MakeDiagnosisByBarrierDialog() {
    return MakeFilledTableTemplate(kDiagnosisByBarrierDialog, "Diagnosis by Barrier Segment", 460,
                                   220, {16, 5, 9, 20, 20, 5, 9}, 16, 11,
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
                                                              {8, 5, "%x"},
                                                              {11, 1, " Selected Receivers"},
                                                              {12, 1, " Name"},
                                                              {12, 2, " No."},
                                                              {12, 3, " Total"},
                                                              {12, 4, " Important Barriers"},
                                                              {12, 5, " Important Segments"},
                                                              {13, 3, " %c"},
                                                              {13, 4, " Name"},
                                                              {13, 5, " Name"},
                                                              {13, 6, " No."},
                                                              {13, 7, " Partial"},
                                                              {14, 7, " %c"},
                                                              {15, 3, " dBA"},
                                                              {15, 7, " dBA"}}));
}

DialogResource MakeBarrierDetailsDialog() {
    return MakeFilledTableTemplate(
        kBarrierDetailsDialog, "Barrier Detail", 540, 220, {16, 6, 8, 8, 8, 8, 9, 9, 7, 11, 9}, 14,
        9, With(ReportRows(2, 9, 2), {{7, 1, " %B"},       {7, 2, " %b"},
                                      {9, 1, " Barriers"}, {9, 3, " Heights along Barrier"},
                                      {10, 1, " Name"},    {10, 2, " Type"},
                                      {10, 3, " Min"},     {10, 4, " Avg"},
                                      {10, 5, " Max"},     {10, 6, " Length"},
                                      {10, 7, " If Wall"}, {10, 8, " If Berm"},
                                      {10, 9, " Top"},     {10, 10, " Run:Rise"},
                                      {10, 11, " Cost"},   {11, 7, " Area"},
                                      {11, 8, " Volume"},  {11, 9, " Width"},
                                      {13, 3, " %uL"},     {13, 4, " %uL"},
                                      {13, 5, " %uL"},     {13, 6, " %uL"},
                                      {13, 7, " %uA"},     {13, 8, " %uV"},
                                      {13, 9, " %uL"},     {13, 10, " %uL:%uL"},
                                      {13, 11, " $"}}));
}

DialogResource MakeDiagnosisByVehicleDialog() {
    return MakeFilledTableTemplate(kDiagnosisByVehicleDialog, "Diagnosis by Vehicle Type", 300, 220,
                                   {16, 5, 9, 14, 9}, 16, 11,
                                   With(ReportRows(2, 4, 2), {{4, 5, "%x"},
                                                              {7, 1, " %B"},
                                                              {7, 2, " %b"},
                                                              {8, 1, " %M"},
                                                              {8, 2, " %m"},
                                                              {11, 1, " Receivers"},
                                                              {12, 1, " Name"},
                                                              {12, 2, " No."},
                                                              {12, 3, " Total"},
                                                              {12, 4, " Vehicle Type"},
                                                              {13, 3, " %c"},
                                                              {13, 4, " Name"},
                                                              {13, 5, " Partial"},
                                                              {14, 5, " %c"},
                                                              {15, 3, " dBA"},
                                                              {15, 5, " dBA"}}));
}

DialogResource MakeBarrierSegmentsDialog() {
    return MakeFilledTableTemplate(
        kBarrierSegmentsDialog, "Barrier Detail", 620, 220,
        {16, 5, 2, 10, 5, 8, 8, 8, 8, 9, 7, 11, 9, 9}, 14, 9,
        With(ReportRows(2, 12, 2), {{2, 6, "%x"},         {2, 14, "%x"},
                                    {3, 6, "%x"},         {3, 14, "%x"},
                                    {4, 5, "%x"},         {5, 10, "%x"},
                                    {6, 10, "%x"},        {7, 1, " %B"},
                                    {7, 2, " %b"},        {7, 8, "%x"},
                                    {9, 1, " Barriers"},  {9, 4, " Segments          "},
                                    {10, 1, " Name"},     {10, 2, " Type"},
                                    {10, 4, " Name"},     {10, 5, " No."},
                                    {10, 6, " Heights"},  {10, 9, " Length"},
                                    {10, 10, " If Wall"}, {10, 13, " If Berm"},
                                    {10, 14, " Cost"},    {11, 4, " "},
                                    {11, 6, " First"},    {11, 7, " Average"},
                                    {11, 8, " Second"},   {11, 10, " Area"},
                                    {11, 11, " On"},      {11, 12, " Important"},
                                    {11, 13, " Volume"},  {12, 4, " "},
                                    {12, 6, " Point"},    {12, 8, " Point"},
                                    {12, 11, " Struc?"},  {12, 12, " Reflections?"},
                                    {12, 13, " "},        {13, 4, " "},
                                    {13, 6, " %uL"},      {13, 7, " %uL"},
                                    {13, 8, " %uL"},      {13, 9, " %uL"},
                                    {13, 10, " %uA"},     {13, 13, " %uV"},
                                    {13, 14, " $"}}));
}

DialogResource MakeReflectorBarrierDialog() {
    return MakeFilledTableTemplate(kReflectorBarrierDialog, "Reflecting barriers", 380, 200,
                                   {16, 12, 5, 7, 7, 2, 16, 12, 5}, 12, 8,
                                   With(ReportRows(2, 7, 2), {{2, 8, "%x"},
                                                              {3, 8, "%x"},
                                                              {4, 4, "%x"},
                                                              {5, 8, "%x"},
                                                              {6, 8, "%x"},
                                                              {8, 1, " Barrier"},
                                                              {8, 2, " Segments"},
                                                              {8, 7, " Reflected Roadways"},
                                                              {8, 8, " Segments"},
                                                              {9, 1, " Name"},
                                                              {9, 2, " Name"},
                                                              {9, 3, " No."},
                                                              {9, 4, " NRC"},
                                                              {9, 7, " Name"},
                                                              {9, 8, " Name"},
                                                              {9, 9, " No."},
                                                              {10, 4, " LSide"},
                                                              {10, 5, " RSide"}}));
}

DialogResource MakeStructureBarrierDialog() {
    return MakeFilledTableTemplate(kStructureBarrierDialog, "Structure Barriers", 320, 200,
                                   {16, 12, 5, 2, 18, 12, 5}, 11, 8,
                                   With(ReportRows(2, 5, 2), {{4, 3, "%x"},
                                                              {8, 1, " Barrier"},
                                                              {8, 2, " Segments"},
                                                              {8, 5, " Shielded Roadways"},
                                                              {8, 6, " Segments"},
                                                              {9, 1, " Name"},
                                                              {9, 2, " Name"},
                                                              {9, 3, " No."},
                                                              {9, 5, " Name"},
                                                              {9, 6, " Name"},
                                                              {9, 7, " No."}}));
}

}  // namespace

const TableColumns& SoundLevelsColumns() {
    using enum CellAlign;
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
