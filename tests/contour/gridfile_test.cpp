// The grid file byte for byte, and its header texts read back.
#include "contour/gridfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "support/tempdir.h"

namespace vek {
namespace {

// Checks the grid file writer against exact bytes, and the reader against whole files, good and
// damaged. The byte tests pass a lambda through Written, which returns the finished file, and
// compare it with tags, texts and Le words put together by hand. The reader tests put a file in a
// temporary directory, construct a reader on its path and call ReadHeaderText before they ask for
// the kind, the zone or the unusable points.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shifts the value out least significant byte first, so the expected bytes do not depend on the
// host's byte order: Le(91) is 5B 00 00 00.
std::string Le(uint32 v) {
    return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                       char((v >> 24) & 0xff)};
}

template <class Write>
std::string Written(Write write) {
    test::TempDir dir;
    const auto file = dir / "t.grd";
    {
        // The inner scope destroys the stream before Bytes opens the file, so output held back
        // until then is in the result.
        gridofstream out(file.string());
        write(out);
    }
    return Bytes(file);
}

TEST(GridFile, SmallRecordsByteForByte) {
    // After the four-character tag comes the payload length in 32-bit words, not bytes: "GridVers"
    // takes two words and the two numbers one each, hence 4.
    EXPECT_EQ(Written([](gridofstream& o) { o.WriteTitle(); }),
              "TITL" + Le(4) + "GridVers" + Le(1) + Le(0));
    EXPECT_EQ(Written([](gridofstream& o) { o.WriteMetric(); }), "MTRC" + Le(2) + Le(3) + "DNL ");
    EXPECT_EQ(Written([](gridofstream& o) { o.WriteCase("VEK 1.0a"); }),
              "CASE" + Le(3) + Le(8) + "VEK 1.0a");
    // The second number is the text's true length, 14; the text is then filled with blanks to 16
    // bytes, so the record holds 1 + 4 = 5 words.
    EXPECT_EQ(Written([](gridofstream& o) { o.WriteText(ContourKindText(kContourSoundLevel)); }),
              "TEXT" + Le(5) + Le(14) + "VEK=SoundLevel  ");
    EXPECT_EQ(
        Written([](gridofstream& o) { o.WriteText(ContourKindText(kContourLevelDifference)); }),
        "TEXT" + Le(6) + Le(19) + "VEK=LevelDifference ");
    EXPECT_EQ(Written([](gridofstream& o) {
                  o.SetValueMode(1, 1, 1.0);
                  o.WriteDecimalMode();
              }),
              "DECM" + Le(2) + "FLOT" + Le(1));
    EXPECT_EQ(Written([](gridofstream& o) { o.WriteEnd(); }), "ENDF" + Le(0));
}

TEST(GridFile, GridAndSubgridLengthsAndValues) {
    const std::string grid = Written([](gridofstream& o) {
        o.SetValueMode(1, 1, 1.0);
        o.WriteGridHeader(13, 7);
        for (int k = 0; k < 91; ++k) o.WriteValue(k == 0 ? 57.25 : -10000.0);
    });
    // 13 x 7 = 91 values of four bytes each follow the eight bytes of tag and length.
    ASSERT_EQ(grid.size(), 8u + 4 * 91);
    EXPECT_EQ(grid.substr(0, 8), "GRID" + Le(91));
    EXPECT_EQ(grid.substr(8, 4), Le(0x42650000));  // 57.25f

    const std::string sub = Written([](gridofstream& o) {
        o.SetValueMode(1, 1, 1.0);
        o.WriteSubgridHeader("0000", "GRID", 3, 5, 5, 5);
    });
    // The length covers values that are still to be written: 2 words of names, 4 counts and the 16
    // values of a 5 x 5 subgrid make 22.
    EXPECT_EQ(sub, "SUBG" + Le(22) + "0000GRID" + Le(3) + Le(5) + Le(5) + Le(5));
    EXPECT_EQ(SubgridOddPoints(5, 5), 16);
}

TEST(GridFile, ZoneTextHasTwoDecimalsPerPoint) {
    // 300.126 shows that the second decimal is rounded, not cut.
    EXPECT_EQ(ZoneText({100, 300, 300.126}, {200, 200, -0.5}),
              "ZONE=3(100.00,200.00)(300.00,200.00)(300.13,-0.50)");
    // A coordinate of any size keeps its digits: no point text is cut.
    EXPECT_EQ(ZoneText({1e30}, {1}).size(), std::string("ZONE=1(,1.00)").size() + 34);
}

// Writes a header as the contour calculation does, with a large grid between.
void WriteHeader(const std::string& file, const std::string& zone, int32 ni, int32 nj) {
    gridofstream o(file);
    o.SetValueMode(1, 1, 1.0);
    o.WriteTitle();
    o.WriteCase("VEK 1.0a");
    o.WriteText("VEK=NoiseReduction");
    o.WriteText(zone);
    o.WriteDecimalMode();
    o.WriteGridHeader(ni, nj);
    // Widening ni before the multiplication keeps the product from overflowing 32 bits.
    for (int64_t k = 0; k < int64_t{ni} * nj; ++k) o.WriteValue(1.0);
    // Its three points would make a valid zone, so the cases that expect a count of 0 also show
    // that it does not replace a rejected first one.
    o.WriteText("ZONE=3(9,9)(9,9)(9,9)");  // a second zone text is not the zone
    o.WriteEnd();
}

TEST(GridFile, HeaderTextsReadBack) {
    test::TempDir dir;
    const std::string file = (dir / "a.grd").string();
    // 200 x 200 values: a GRID record of 40,000 words is passed on its full length.
    WriteHeader(file, ZoneText({0, 600, 600, 0}, {0, 0, 300, 300}), 200, 200);
    VEKGridReader reader(file);
    reader.ReadHeaderText();
    EXPECT_EQ(reader.Kind(), kContourNoiseReduction);
    // Stops the test here on a wrong count, before the lines below index the points.
    ASSERT_EQ(reader.ZoneCount(), 4);
    EXPECT_FLOAT_EQ(reader.ZoneX()[1], 600);
    EXPECT_FLOAT_EQ(reader.ZoneY()[2], 300);

    struct Case {
        const char* zone;
        int16 count;
    } cases[] = {
        {"ZONE=2(0.00,0.00)(1.00,1.00)", 0},  // fewer than 3 points: no zone
        {"ZONE=3(0.00,0.00)(1.00,1.00)", 0},  // announces more than it holds
        {"ZONE=99999999(0,0)(1,1)(2,2)", 0},  // a count no text can hold
        {"ZONE", 0},                          // no "="
        {"ZONE=3(0.00,0.00)(1.00,1.00)(1,0)", 3},
    };
    for (const Case& c : cases) {
        WriteHeader(file, c.zone, 1, 1);
        VEKGridReader r(file);
        r.ReadHeaderText();
        EXPECT_EQ(r.ZoneCount(), c.count) << c.zone;
    }
}

// A point a float cannot hold gives no zone, and the reader counts such points.
TEST(GridFile, ZonePointsThatAreNotFiniteGiveNoZone) {
    test::TempDir dir;
    const std::string file = (dir / "a.grd").string();
    // Points are counted, not coordinates: (1e400,-1e400) is one. 1e39 fits a double but not a
    // float, while 1e400 fits neither.
    const struct {
        const char* zone;
        long unusable;
    } cases[] = {
        {"ZONE=3(nan,nan)(inf,-inf)(1,0)", 2},
        {"ZONE=3(0,0)(1e39,1)(1,0)", 1},
        {"ZONE=3(0,0)(1,-1e39)(1,0)", 1},
        {"ZONE=3(0,0)(1,1)(1e400,-1e400)", 1},
        {"ZONE=4(0,0)(NAN,1)(1,INF)(1,0)", 2},
        {"ZONE=3(0,0)(3.4e38,-3.4e38)(1,0)", 0},  // the largest floats still are floats
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        WriteHeader(file, c.zone, 1, 1);
        VEKGridReader r(file);
        r.ReadHeaderText();
        EXPECT_EQ(r.UnusableZonePoints(), c.unusable);
        // A single unusable point voids the whole zone, even where other points are good.
        EXPECT_EQ(r.ZoneCount(), c.unusable ? 0 : 3);
        for (int16 k = 0; k < r.ZoneCount(); ++k) {
            EXPECT_TRUE(std::isfinite(r.ZoneX()[k]));
            EXPECT_TRUE(std::isfinite(r.ZoneY()[k]));
        }
    }
}

// What one contour level costs to trace: the top grid's cells and every subgrid's.
TEST(GridFile, CellsOfTheGridAndItsSubgrids) {
    test::TempDir dir;
    const std::string file = (dir / "cells.grd").string();
    {
        gridofstream o(file);
        o.SetValueMode(1, 1, 1.0);
        o.WriteTitle();
        o.WriteCounts(7, 4);
        o.WriteGridHeader(7, 4);
        for (int k = 0; k < 28; ++k) o.WriteValue(1.0);
        for (const char* name : {"0000", "0001"}) {
            o.WriteSubgridHeader(name, "GRID", 1, 1, 5, 5);
            // A subgrid record carries 16 values here, not 25, although its cells are counted from
            // the full 5 x 5 points.
            for (int k = 0; k < SubgridOddPoints(5, 5); ++k) o.WriteValue(1.0);
        }
        o.WriteEnd();
    }
    // 7 x 4 points enclose 6 x 3 = 18 cells and each 5 x 5 subgrid 4 x 4 = 16, so 50 in all.
    EXPECT_EQ(GridCellCount(file), 6 * 3 + 2 * 16);
    EXPECT_EQ(GridCellCount((dir / "none.grd").string()), 0);
}

TEST(GridFile, DamagedOrMissingFilesGiveNoKindAndNoZone) {
    test::TempDir dir;
    VEKGridReader missing((dir / "none.grd").string());
    missing.ReadHeaderText();
    EXPECT_EQ(missing.Kind(), kContourNone);
    EXPECT_EQ(missing.ZoneCount(), 0);

    const auto file = dir / "bad.grd";
    {
        std::ofstream out(file, std::ios::binary);
        // The record's two words are the count and four characters, so only the count is wrong.
        out << "TEXT" << Le(2) << Le(0x7fffffff) << "VEK=";  // a count beyond the record
    }
    VEKGridReader bad(file.string());
    bad.ReadHeaderText();
    EXPECT_EQ(bad.Kind(), kContourNone);

    {
        std::ofstream out(file, std::ios::binary);
        // This record is well formed, with 9 characters filled to 12 and 1 + 3 = 4 words, so only
        // the name can be the reason for no kind.
        out << "TEXT" << Le(4) << Le(9) << "VEK=Other   ";  // an unknown kind name
    }
    VEKGridReader other(file.string());
    other.ReadHeaderText();
    EXPECT_EQ(other.Kind(), kContourNone);
}

}  // namespace
}  // namespace vek
