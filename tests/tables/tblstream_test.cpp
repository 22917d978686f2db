// The cell streams: one row writer feeds the grid and the export, and the export is a CSV file
// a reader gets the texts back from.
#include "tables/tblstream.h"

#include <gtest/gtest.h>

#include <clocale>

#include "tables/spreadrow.h"

namespace vek {
namespace {

// Cells "A", empty and 5, written as the rows write them.
void WriteSample(tablestream& out) {
    // The pad goes before a text and after a number; the grid keeps it, as " A" and "5 ", and the
    // export drops it.
    out.PadCell().PutName("A");
    out.EndCell();
    // Ending a cell with nothing written since the last end gives the empty cell: two tabs in a
    // row in the grid, "" in the export.
    out.EndCell();
    out.Int(5).PadCell().EndCell();
    out.EndRow();
}

TEST(TableStream, OneWriterFillsGridAndExport) {
    spreadstream grid;
    WriteSample(grid);
    EXPECT_EQ(grid.Str(), " A\t\t5 \t\r\n");
    exportstream csv;
    WriteSample(csv);
    EXPECT_EQ(csv.Str(), "\"A\",\"\",5,\n");
}

TEST(TableStream, ExportMarksEmptyCellsOnlyAfterTheRowStarts) {
    exportstream csv;
    csv.EndCell().EndCell();
    csv.EndRow();
    EXPECT_EQ(csv.Str(), "\"\",\"\",\n");
    csv.Rewind();
    csv.PutName("long text");
    csv.EndCell();
    // If the long text still counted after this rewind, the empty cell that follows would lose its
    // "" mark.
    csv.Rewind();
    csv.EndCell();
    EXPECT_EQ(csv.Str(), "\"\",") << "a rewind starts the empty-cell test afresh";
}

TEST(TableStream, ExportDoublesEmbeddedQuotesAndKeepsCommas) {
    exportstream csv;
    csv.PutName("12\" \"Wall\", east");
    csv.PutChar('Y');
    EXPECT_EQ(csv.Str(), "\"12\"\" \"\"Wall\"\", east\"\"Y\"");
}

TEST(TableStream, WordsAreUnquotedAndUnknownCodesSaySo) {
    exportstream csv;
    csv.PutPavementType(2).EndCell();
    // Code 0 writes no word, so the cell counts as empty and gets its quotes.
    csv.PutControlDevice(0).EndCell();
    csv.PutVehicleType(8).EndCell();
    csv.PutTrafficMetric(3).EndCell();
    csv.PutVehicleType(9).EndCell();
    csv.PutPavementType(-1).EndCell();
    EXPECT_EQ(csv.Str(), "OGAC,\"\",User 4,Lden,<unknown>,<unknown>,");
}

TEST(TableStream, NumbersAreFixedPointInTheCLocaleWhateverTheUsersLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where it exists, a decimal comma
    exportstream csv;
    // No precision is set yet, so the default of one decimal turns 64.26 into 64.3.
    csv.Float(64.26).EndCell();
    csv.SetPrecision(0);
    csv.Float(65.0).EndCell();
    csv.SetPrecision(2);
    csv.Float(-0.5).EndCell();
    csv.Int(-32768);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(csv.Str(), "64.3,65,-0.50,-32768");
}

TEST(TableStream, TenthsRoundsSymmetricallyAroundZero) {
    struct Case {
        double in, out;
    } cases[] = {{64.95, 65.0},   {64.94, 64.9}, {-1.2, -1.2}, {0.0, 0.0},
                 {-64.95, -65.0}, {70.0, 70.0},  {0.04, 0.0}};
    // Ties go away from zero, 64.95 to 65.0 and -64.95 to -65.0; the tolerance is there because
    // most tenths have no exact double.
    for (const Case& c : cases) EXPECT_NEAR(tenths(c.in), c.out, 1e-9) << c.in;
}

}  // namespace
}  // namespace vek
