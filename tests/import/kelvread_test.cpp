// The reader of the earlier program's files: tokens, the file layout and the
// sections, read from text without a run.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "import/kelvmer.h"
#include "resources/resource.h"

namespace vek {
namespace {

struct Tokens {
    std::vector<std::string> text;
    std::vector<bool> column1;
};
// Uses a new FKelvFile for each line, so no position or token carries over. Both vectors are
// filled in the same pass and share their index: column1[i] belongs to text[i].
Tokens Split(const std::string& line) {
    FKelvFile file;
    file.Tokenize(line);
    Tokens t;
    for (int16 i = 0; i < file.Count(); ++i) {
        t.text.push_back(file.TokenAt(i));
        t.column1.push_back(file.StartsInColumn1(i));
    }
    return t;
}

TEST(KelvFile, Tokens) {
    const struct {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"CARS 1200,55", {"CARS", "1200", "55"}},
        {"  a\t\tb , ,c  ", {"a", "b", "c"}},
        // A quoted name keeps inner blanks and commas, and loses the separators before the
        // closing quote.
        {"'MAIN ST , EB  ' 1 2", {"MAIN ST , EB", "1", "2"}},
        {"x'a b'y z", {"xa by", "z"}},  // quoted text joins the characters around it
        {"'open quote only", {"open", "quote", "only"}},
        {"''", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.line).text, c.tokens) << c.line;

    // Only a token that begins at the very first character of the line has the flag. One leading
    // blank is enough to clear it for the first token too.
    EXPECT_EQ(Split("2 3").column1, (std::vector<bool>{true, false}));
    EXPECT_EQ(Split(" 2 3").column1, (std::vector<bool>{false, false}));

    // The position is state of the file object. Stepping past the last token gives an empty token,
    // not an error, and SelectToken, which counts from 0, can still come back from there.
    FKelvFile file;
    file.Tokenize("A B");
    file.SelectToken(5);  // out of range: stays
    EXPECT_TRUE(file.TokenEquals("A"));
    file.NextToken();
    file.NextToken();
    EXPECT_EQ(file.Token(), "");  // the end of the line
    file.SelectToken(1);
    EXPECT_TRUE(file.TokenEquals("B"));
}

// The text is a whole file, not a body, so a case can vary its first lines. The check runs only
// after Read has returned kRead; shielding goes to Read and decides whether the factors of section
// 6.2 are stored.
struct ReadCase {
    const char* what;
    std::string text;
    bool shielding;
    std::function<void(const FKelvoraInput&)> check;
};

// A file of the usual layout around a body.
std::string File(const std::string& body) { return "TITLE\nPLAN Y\n" + body; }

TEST(KelvRead, FileLayoutAndSections) {
    LoadApplicationResources();
    // Each receiver has z 10 in the file. The reader takes 5 ft off for the ground, so the checks
    // expect 5 in feet and 8.476 in metres.
    const std::string receivers = "5 3\nR1 1 2 10\nR2 3 4 10\nR3 5 6 10\n";
    // In each roadway the first L / ends the traffic lines and the second ends the points. With
    // the three receivers above, the matrix has 2 x 3 = 6 cells, filled roadway by roadway: cells
    // 0 to 2 belong to A, 3 to 5 to B.
    const std::string roads2 =
        "2 2\nA\nL /\na1 0 0 0\na2 1 0 0\nL /\nB\nL /\nb1 0 5 0\nb2 1 5 0\nL /\n";
    const ReadCase cases[] = {
        {"metric option line", "*Y\nTITLE\n" + receivers, false,
         [](const FKelvoraInput& r) {
             EXPECT_TRUE(r.IsMetric());
             EXPECT_EQ(r.Receivers().Count(), 3u);
             // 10 m less 5 ft (1.524 m) for the ground.
             EXPECT_NEAR(r.Receivers().Item(0)->z, 8.476, 1e-4);
         }},
        {"option line N", "*N\nTITLE\n" + receivers, false,
         [](const FKelvoraInput& r) {
             EXPECT_FALSE(r.IsMetric());
             EXPECT_EQ(r.Receivers().Count(), 3u);
             EXPECT_FLOAT_EQ(r.Receivers().Item(0)->z, 5);
         }},
        {"lone star", "*\nTITLE\n" + receivers, false,
         [](const FKelvoraInput& r) { EXPECT_FALSE(r.IsMetric()); }},
        {"no option line: the first line is the title", "TITLE Y\n" + receivers, false,
         [](const FKelvoraInput& r) {
             // The Y here is part of the title; without a star at the start it must not switch the
             // units to metric.
             EXPECT_FALSE(r.IsMetric());
             EXPECT_EQ(r.Receivers().Count(), 3u);
         }},
        {"PLAN alone skips three lines", "TITLE\nPLAN\n5 3\nR1 1 2 10\nR2 3 4 10\n5 1\nR3 5 6 10\n",
         false,
         [](const FKelvoraInput& r) {
             // The three lines skipped are the first header, R1 and R2, so reading starts at the
             // second header and finds R3 alone.
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_EQ(r.Receivers().Item(0)->name, "R3");
         }},
        {"PLAN N skips three lines", "TITLE\nPLAN N\na\nb\nc\n" + receivers, false,
         [](const FKelvoraInput& r) { EXPECT_EQ(r.Receivers().Count(), 3u); }},
        {"a header after a leading blank is no header", File(" 5 3\nR1 1 2 10\n"), false,
         [](const FKelvoraInput& r) { EXPECT_EQ(r.Receivers().Count(), 0u); }},
        {"a receiver line of five tokens is ignored", File("5 2\nR1 1 2 10 9\nR2 1 2 10\n"), false,
         [](const FKelvoraInput& r) {
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_EQ(r.Receivers().Item(0)->name, "R2");
             // The expected number comes from the section header and stays 2 although one of the
             // two lines was dropped.
             EXPECT_EQ(r.ExpectedReceivers(), 2);
         }},
        {"sections 1 and 6.1 are skipped, 7/ ends the body",
         File("1\nGENERAL 5 9 9\n6 1\nR9 1 2 3\n5 1\nR1 1 2 10\n7/\nR2 1 2 10\n"), false,
         [](const FKelvoraInput& r) {
             // The R9 line looks like a receiver but stands inside section 6.1, and R2 comes after
             // the end mark; neither may be stored.
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_EQ(r.Receivers().Item(0)->name, "R1");
         }},
        {"the first CARS line counts, names are whole raw lines",
         File("2 1\nMAIN ST ,  EB\nCARS 1200 55\nJUNK\nCARS 900 50\nHT 30 50\nL /\np 1 2 3\n"
              "L /\n"),
         false,
         [](const FKelvoraInput& r) {
             ASSERT_EQ(r.Roadways().Count(), 1u);
             const FKelvRoad& road = *r.Roadways().Item(0);
             EXPECT_EQ(road.name, "MAIN ST ,  EB");
             // The second CARS line does not overwrite the first, and the JUNK line between them
             // does not end the traffic lines, since HT is still read. Element 1 stays absent
             // because the body has no line for it.
             EXPECT_EQ(road.flows[0].volume, 1200);
             EXPECT_EQ(road.flows[0].speed, 55);
             EXPECT_FALSE(road.flows[1].present);
             EXPECT_EQ(road.flows[2].volume, 30);
             EXPECT_TRUE(road.hasTraffic);
             ASSERT_EQ(road.points.Count(), 1u);
             // The z of a roadway point is kept as written; the 5 ft are taken off receivers, not
             // roadways.
             EXPECT_FLOAT_EQ(road.points.Item(0)->z, 3);
         }},
        {"a quoted name line is named as the tokenizer leaves it",
         File("2 2\n'MAIN ST , EB  '\nL /\np 1 2 3\nL /\n  'RAMP A' NB\r\nL /\nL /\n"
              "3 2\n'WALL 1  '\na 0 0 10 0\nA /\nWALL 'B'\nb 0 0 10 0\nA /\n"
              "5 1\n'R 1  ' 1 2 10\n"),
         false,
         [](const FKelvoraInput& r) {
             // The second name line also ends in a carriage return, which must not become part of
             // the name.
             ASSERT_EQ(r.Roadways().Count(), 2u);
             EXPECT_EQ(r.Roadways().Item(0)->name, "MAIN ST , EB");
             // Only the quotes go: the blanks around them outside stay, as in any name line.
             EXPECT_EQ(r.Roadways().Item(1)->name, "  RAMP A NB");
             ASSERT_EQ(r.Barriers().Count(), 2u);
             EXPECT_EQ(r.Barriers().Item(0)->name, "WALL 1");
             EXPECT_EQ(r.Barriers().Item(1)->name, "WALL B");
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_EQ(r.Receivers().Item(0)->name, "R 1");
         }},
        {"a roadway without its closing L / swallows the rest of the file",
         File("2 1\nR\nL /\np1 0 0 0\n5 1\nR1 1 2 10\n7/\n"), false,
         [](const FKelvoraInput& r) {
             // Inside the point list only L / ends the roadway. The section header, the receiver
             // and even 7/ are therefore taken as points: p1, 5, R1 and 7/ make four, and the
             // header "5 1" becomes a point named 5 with x 1.
             EXPECT_EQ(r.Receivers().Count(), 0u);
             ASSERT_EQ(r.Roadways().Count(), 1u);
             const auto& points = r.Roadways().Item(0)->points;
             ASSERT_EQ(points.Count(), 4u);
             EXPECT_EQ(points.Item(1)->name, "5");
             EXPECT_FLOAT_EQ(points.Item(1)->x, 1);
             EXPECT_EQ(points.Item(3)->name, "7/");
         }},
        {"a barrier on roadways: numbers out of range are ignored",
         File("2 3\nA\nL /\nL /\nB\nL /\nL /\nC\nL /\nL /\n3 1\nW\n"
              "w1 0 0 112 100 1.5 2\nw2 9 0 110 100 7 7\nS /\n2 1 7\n"),
         false,
         [](const FKelvoraInput& r) {
             ASSERT_EQ(r.Barriers().Count(), 1u);
             const FKelvBarrier& wall = *r.Barriers().Item(0);
             // In the line after S / the first number is the count, here 2, and the roadway
             // numbers follow. Number 1 is stored as index 0, and 7 is dropped because the file
             // has three roadways.
             ASSERT_EQ(wall.roadways.size(), 1u);
             EXPECT_EQ(wall.roadways[0].roadway, 0);
             EXPECT_FLOAT_EQ(wall.increment, 1.5f);  // from the first point line only
             EXPECT_EQ(wall.perturbations, 2);
             ASSERT_EQ(wall.points.Count(), 2u);
             // The file gives the top before the base, and the height is their difference: 112 -
             // 100 = 12, then 110 - 100 = 10. The base is kept as z.
             EXPECT_FLOAT_EQ(wall.points.Item(0)->height, 12);
             EXPECT_FLOAT_EQ(wall.points.Item(1)->height, 10);
             EXPECT_FLOAT_EQ(wall.points.Item(1)->z, 100);
         }},
        {"barriers end with A / or R /",
         File("3 2\nW1\na 0 0 10 0\nA /\nW2\nb 0 0 10 0\nR /\n5 1\nR1 1 2 10\n"), false,
         [](const FKelvoraInput& r) {
             // No roadway numbers follow A / or R /, so the line after A / is already the name of
             // the next barrier.
             EXPECT_EQ(r.Barriers().Count(), 2u);
             EXPECT_EQ(r.Receivers().Count(), 1u);
         }},
        {"3*0 leaves three cells empty; cell 4 is the second roadway's second receiver",
         File(roads2 + receivers + "6 2\nskipped 9 9\n3*0 0 7\n"), true,
         [](const FKelvoraInput& r) {
             // The repeat takes cells 0 to 2, the single 0 takes cell 3, and 7 lands in cell 4 = 1
             // x 3 + 1: roadway 1, receiver 1. A zero uses up its cell but adds no reference.
             EXPECT_TRUE(r.Receivers().Item(0)->references.empty());
             EXPECT_TRUE(r.Receivers().Item(2)->references.empty());
             const auto& refs = r.Receivers().Item(1)->references;
             ASSERT_EQ(refs.size(), 1u);
             EXPECT_EQ(refs[0].roadway, 1);
             EXPECT_FLOAT_EQ(refs[0].factor, 7);
         }},
        {"2*4.5 fills two cells; reading stops when the matrix is full",
         File(roads2 + receivers + "6 2\nskipped\n0 0 0 0\n2*4.5 9 9\n"), true,
         [](const FKelvoraInput& r) {
             // Four zeros use cells 0 to 3, and the repeat fills 4 and 5, which are receivers 1
             // and 2 of the second roadway. The two nines find no cell left.
             EXPECT_TRUE(r.Receivers().Item(0)->references.empty());
             EXPECT_EQ(r.Receivers().Item(1)->references.size(), 1u);
             EXPECT_EQ(r.Receivers().Item(2)->references.size(), 1u);
         }},
        {"factors are read only when asked for", File(roads2 + receivers + "6 2\nx\n6*1\n"), false,
         [](const FKelvoraInput& r) {
             for (const auto& receiver : r.Receivers()) EXPECT_TRUE(receiver->references.empty());
         }},
        {"a further line in 6.2 reads the matrix again",
         File(roads2 + receivers + "6 2\nx\n6*1\nagain\nskipped\n1\n"), true,
         [](const FKelvoraInput& r) {
             // The first pass gives each receiver two references, one per roadway. The second
             // starts at cell 0 again and appends, so receiver 0 gets a third and the others keep
             // two.
             EXPECT_EQ(r.Receivers().Item(0)->references.size(), 3u);  // 1, 1 and 1 again
             EXPECT_EQ(r.Receivers().Item(1)->references.size(), 2u);
         }},
        {"factors before any receiver fill nothing", File("6 2\nx\n1 2 3\n" + receivers), true,
         [](const FKelvoraInput& r) {
             // Without receivers the matrix has no cells, yet the section that follows must still
             // be read.
             EXPECT_EQ(r.Receivers().Count(), 3u);
             for (const auto& receiver : r.Receivers()) EXPECT_TRUE(receiver->references.empty());
         }},
        {"the remainder of a line over 79 characters is dropped",
         File("5 1\nR1 1 2 10" + std::string(70, ' ') + "RX 1 2 10\n"), false,
         [](const FKelvoraInput& r) {
             // "R1 1 2 10" has 9 characters and the blanks add 70, so RX begins at the 80th and is
             // cut off. R1 keeps its four tokens.
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_EQ(r.Receivers().Item(0)->name, "R1");
         }},
        {"carriage returns, a DOS end mark and no final line end",
         "TITLE\r\nPLAN Y\r\n5 2\r\nR1 1 2 10\r\nR2 1 2 10\x1aR3 1 2 10\n", false,
         [](const FKelvoraInput& r) {
             // The end mark stops the reading inside the line, so R3 is lost but R2 before it
             // counts. In the literal, the hex escape ends only because R is no hex digit; a name
             // starting with A to F there would be drawn into it.
             ASSERT_EQ(r.Receivers().Count(), 2u);
             EXPECT_FLOAT_EQ(r.Receivers().Item(1)->z, 5);
         }},
        {"text that is no number reads as 0", File("5 1\nR1 x1 +2 10abc\n"), false,
         [](const FKelvoraInput& r) {
             ASSERT_EQ(r.Receivers().Count(), 1u);
             EXPECT_FLOAT_EQ(r.Receivers().Item(0)->x, 0);
             EXPECT_FLOAT_EQ(r.Receivers().Item(0)->y, 2);
             // The leading digits of 10abc count: 10 - 5 = 5.
             EXPECT_FLOAT_EQ(r.Receivers().Item(0)->z, 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FKelvoraInput reader(nullptr, nullptr);
        std::istringstream in(c.text);
        // A refusal here ends the whole test, so later cases do not run. An ASSERT inside a check
        // leaves only that check.
        ASSERT_EQ(reader.Read(in, c.shielding), FKelvReadResult::kRead) << reader.RefusalText();
        c.check(reader);
    }
}

TEST(KelvRead, DamagedFilesAreRefused) {
    LoadApplicationResources();
    // The message is a part of the refusal text to search for. The first case passes its length,
    // 15, because a string built from the bare literal would end at the NUL and lose the damage.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a NUL byte", File(std::string("5 1\nR1 1 2\0 10\n", 15)), "line 4 holds characters"},
        {"binary bytes", File("5 1\n\x01\x02\x03\n"), "line 4 holds characters"},
        {"a number too large", File("5 1\nR1 1e300 2 10\n"),
         "line 4 holds a number out of range (1e300)"},
        {"not a number", File("2 1\nR\nL /\np nan 0 0\n"),
         "line 6 holds a number out of range (nan)"},
        {"an infinite factor",
         File("2 1\nR\nL /\np 0 0 0\np 1 0 0\nL /\n5 1\nR1 1 2 3\n6 2\nx\n"
              "1*inf\n"),
         "out of range (inf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FKelvoraInput reader(nullptr, nullptr);
        std::istringstream in(c.text);
        // Shielding is on for each case because the infinite factor would not be read otherwise.
        // The file name is passed so that the refusal can quote it.
        EXPECT_EQ(reader.Read(in, true, "bad.dat"), FKelvReadResult::kRefused);
        EXPECT_NE(reader.RefusalText().find(c.message), std::string::npos) << reader.RefusalText();
        EXPECT_NE(reader.RefusalText().find("bad.dat"), std::string::npos);
    }
}

// A matrix that a repeat count would fill with a million factors is refused,
// not filled; zeros fill nothing and cost nothing.
TEST(KelvRead, HugeMatricesAreBounded) {
    LoadApplicationResources();
    // 1001 roadways by 1000 receivers make 1,001,000 cells, fewer than the repeat counts below ask
    // for.
    std::string text = "TITLE\nPLAN Y\n2 1001\n";
    for (int i = 0; i < 1001; ++i) text += "R\nL /\nL /\n";
    text += "5 1000\n";
    for (int i = 0; i < 1000; ++i) text += "R 1 2 3\n";
    {
        FKelvoraInput reader(nullptr, nullptr);
        std::istringstream in(text + "6 2\nx\n2000000000*0\n");
        ASSERT_EQ(reader.Read(in, true), FKelvReadResult::kRead);
    }
    FKelvoraInput reader(nullptr, nullptr);
    std::istringstream in(text + "6 2\nx\n2000000000*5\n");
    EXPECT_EQ(reader.Read(in, true, "big.dat"), FKelvReadResult::kRefused);
    EXPECT_NE(reader.RefusalText().find("more roadways"), std::string::npos);
}

}  // namespace
}  // namespace vek
