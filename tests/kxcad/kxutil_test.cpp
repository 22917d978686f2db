// Allocators, number functions, files and the two diagnostic outputs of the library.
#include "kxcad/kxutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "kxcad/kxalloc.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// A file that does not exist reads as an empty string, so a test can compare with "" to show that
// nothing was written.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points KXLINK at a scratch directory (with its MSG folder) for one test.
class KxLink : public ::testing::Test {
protected:
    // Only the folder is made. Each test writes its own message file, which lets one of them run
    // without any.
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "MSG");
        ::setenv("KXLINK", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KXLINK");
        // Ends a forced failure that a test has left armed, so that it cannot hit an allocation in
        // the next test.
        kxalloc::FailAllocation(0);
    }
    void WriteMessages(const std::string& text) {
        std::ofstream(dir_.path() / "MSG" / "KXMSG.DAT", std::ios::binary) << text;
    }
    // Coded messages and memory errors go to two different files: this one in the MSG folder, the
    // other directly under KXLINK.
    std::string Errors() { return ReadAll(dir_.path() / "MSG" / "KXERR.DAT"); }
    std::string MemoryErrors() { return ReadAll(dir_.path() / "kxerr.dat"); }

    test::TempDir dir_;
};

TEST(KxNumbers, InverseMaxMinAndZero) {
    // A value this close to zero counts as zero, and its inverse is 0 instead of 1e8.
    EXPECT_EQ(KX_INVERSE(1e-8), 0.0);
    EXPECT_EQ(KX_INVERSE(-4), -0.25);
    EXPECT_EQ(KX_INVERSE(0), 0.0);
    // Within the scaled tolerance of the second value, the second value wins.
    const struct {
        double a, b, max, min;
    } cases[] = {
        {1.00000001, 1.0, 1.0, 1.0},
        {2, 1, 2, 1},
        {0.99999999, 1.0, 1.0, 1.0},
        {0, 1, 1, 0},
    };
    // The tolerance can give a result that is not the true extreme: for 0.99999999 and 1.0 the
    // minimum is 1.0, because the two count as equal and the second is returned.
    for (const auto& c : cases) {
        EXPECT_EQ(KX_RMAX(c.a, c.b), c.max) << c.a << " " << c.b;
        EXPECT_EQ(KX_RMIN(c.a, c.b), c.min) << c.a << " " << c.b;
    }
    double small = 2e-7, tiny = -1e-7;
    // The limit lies between the two values and applies to the magnitude: 2e-7 is kept, -1e-7
    // becomes 0.
    KX_SETTOZERO(&small);
    KX_SETTOZERO(&tiny);
    EXPECT_EQ(small, 2e-7);
    EXPECT_EQ(tiny, 0.0);
    // The library's decimal factors, not full-precision ones.
    EXPECT_EQ(KX_DEGREES(1), 57.2957795131);
    // Compared exactly, so a factor with more digits would fail here although it is closer to pi /
    // 180.
    EXPECT_EQ(KX_RADIAN(1), 0.01745329252);
    EXPECT_EQ(KX_SUMSQRDPARMS(3, 4), 25);
}

TEST(KxNumbers, SettersFollowTheirArgumentOrder) {
    KX_PLE ple;
    // Each start value is followed by its own step, so the second argument is dx and not y0.
    KX_SET_PLE(1, 2, 3, 4, &ple);  // x0, dx, y0, dy
    EXPECT_EQ(ple.x0, 1);
    EXPECT_EQ(ple.y0, 3);
    EXPECT_EQ(ple.dx, 2);
    EXPECT_EQ(ple.dy, 4);
    KX_PLE_3D ple3;
    KX_SET_PLES(1, 2, 3, 4, 5, 6, &ple3);
    EXPECT_EQ(ple3.z0, 5);
    EXPECT_EQ(ple3.dz, 6);
    EXPECT_EQ(ple3.dx, 2);
    KX_VECTOR_3D v;
    KX_SET_VECTOR_3D(1, 2, 3, 4, 5, &v);  // components first, leading values last
    EXPECT_EQ(v.a, 4);
    EXPECT_EQ(v.b, 5);
    EXPECT_EQ(v.dz, 3);
    KX_ARC_2D arc;
    KX_SET_ARC_2D(1, 2, 3, 1, 10, 20, &arc);
    EXPECT_EQ(arc.radius, 3);
    EXPECT_EQ(arc.unit, 1);
    EXPECT_EQ(arc.end, 20);
    KX_SET_ARC_2D(1, 2, 3, 1, 10, 20, nullptr);  // ignored
    KX_LINE_3D l;
    KX_SET_LINE_3D(1, 2, 3, 4, 5, 6, &l);
    EXPECT_EQ(l.start.z, 3);
    EXPECT_EQ(l.end.x, 4);
}

TEST(KxNumbers, EmptyCharArrayHasRoomForItsCharacters) {
    // Length zero still gives an allocated, terminated string, which the caller has to free.
    char* s = KX_CREATE_CHAR_ARRAY(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], '\0');
    kxalloc::Free(s);
    s = KX_CREATE_CHAR_ARRAY(10);
    ASSERT_NE(s, nullptr);
    std::strcpy(s, "0123456789");  // n characters and the terminator fit
    kxalloc::Free(s);
}

TEST_F(KxLink, PurgePolygonFreesKnownVertexKindsOnly) {
    LL_LIST_HDR* poly = LL_CREATE_LIST();
    for (int i = 0; i < 3; ++i) LL_ADD_LIST_ITEM(poly, 1, KX_CREATE_POLY_3D(), 63);
    EXPECT_EQ(KX_PURGE_POLYGON(poly), 0);  // items and header freed (the leak check sees it)

    // This item is not on the heap and has a type the purge does not know, so freeing it would be
    // an error.
    static int foreign = 0;
    LL_LIST_HDR* other = LL_CREATE_LIST();
    LL_ADD_LIST_ITEM(other, 1, &foreign, 5);
    // On an unknown type the purge gives up with 9 and leaves both items and header in place, so
    // the list can still be used and must be purged again later.
    EXPECT_EQ(KX_PURGE_POLYGON(other), 9);
    EXPECT_EQ(LL_GET_LIST_COUNT(other), 1);
    LL_DELETE_LIST_ITEM(other, 0, 0);
    EXPECT_EQ(KX_PURGE_POLYGON(other), 0);  // empty: only the header
}

TEST_F(KxLink, MemoryErrorsRunTogetherOnOneLine) {
    KX_MEMERR("ll_create_list");
    // Makes the next allocation fail. The create function then returns null and reports the error
    // under its own name.
    kxalloc::FailAllocation(1);
    EXPECT_EQ(KX_CREATE_POLY_2D(), nullptr);
    EXPECT_EQ(MemoryErrors(), "Memory Error: ll_create_listMemory Error: kx_create_poly_2d");
}

TEST_F(KxLink, CodedMessageIsLookedUpAndAppended) {
    // The first entry has a shorter code and the second has the right code but no text, so both
    // must be passed over for the third.
    WriteMessages(
        "NOFIL\tnot this one\n"
        "NOFILE\n"
        "NOFILE\t  The DXF file cannot be opened\n"
        "ABEND aborted\n");
    KX_DISPLAY_MSG("NOFILE", 1, "kx_dxf_open");
    // The tab and blanks after the code become one space. No line end follows the number, so the
    // next message starts right behind it.
    EXPECT_EQ(Errors(), "NOFILE The DXF file cannot be opened\nLocation: kx_dxf_open Error Nr: 1");
    KX_DISPLAY_MSG("ABEND", 0, "kx_dxfi_read_tables_section");
    EXPECT_EQ(Errors(),
              "NOFILE The DXF file cannot be opened\nLocation: kx_dxf_open Error Nr: 1"
              "ABEND aborted\nLocation: kx_dxfi_read_tables_section Error Nr: 0");
}

TEST_F(KxLink, CodeMatchesWholeAndCaseSensitive) {
    WriteMessages("NOFILE text\nnofile other\n");
    // The three codes are a prefix of an entry, a mix of cases and an entry with one letter more.
    for (const char* code : {"NOFIL", "nofilE", "NOFILES"}) KX_DISPLAY_MSG(code, 1, "r");
    EXPECT_EQ(Errors(), "");
}

// Lines far longer than any fixed buffer come out whole, and a message file written with
// CR LF line ends reads like a text file.
TEST_F(KxLink, LongAndCrLfLines) {
    const std::string longText(600, 'x');
    WriteMessages("FIRST " + longText + "\r\nSPHRPHI bad phi\r\n");
    KX_DISPLAY_MSG("FIRST", 2, "a");
    // This entry is found only if the whole long line before it is passed over, and its text must
    // come out without the CR.
    KX_DISPLAY_MSG("SPHRPHI", 60, "kx_sphertorect");
    EXPECT_EQ(Errors(), "FIRST " + longText + "\nLocation: a Error Nr: 2" +
                            "SPHRPHI bad phi\nLocation: kx_sphertorect Error Nr: 60");
}

TEST_F(KxLink, NoMessageFileWritesNothing) {
    KX_DISPLAY_MSG("NOFILE", 1, "kx_dxf_open");
    // The error file is not even created, which an empty result from Errors() could not show.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "MSG" / "KXERR.DAT"));
}

TEST_F(KxLink, FileWrappersReportShortTransfers) {
    const std::string path = (dir_.path() / "f.bin").string();
    std::FILE* f = KX_OPEN_FILE(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(KX_WRITE_FILE(f, "abcdef", 6), 6);
    EXPECT_EQ(KX_FLUSH_FILE(f), 0);
    KX_CLOSE_FILE(f);
    f = KX_OPEN_FILE(path.c_str(), "rb");
    char buf[8] = {};
    EXPECT_EQ(KX_READ_FILE(f, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // A short read reports 0 and not the two bytes it could get, so a caller cannot tell a partial
    // block from the end of the file.
    EXPECT_EQ(KX_READ_FILE(f, buf, 4), 0);  // only two bytes were left
    // Moves to offset 1 from the start, so the next two bytes are "bc" even though the read before
    // it had reached the end.
    EXPECT_EQ(KX_SEEK_FILE(f, 1, 0), 0);
    EXPECT_EQ(KX_READ_FILE(f, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "bc");
    // A negative length must be refused before it is turned into an unsigned size, where -3 would
    // become a huge count.
    EXPECT_EQ(KX_READ_FILE(f, buf, -3), 0);
    KX_CLOSE_FILE(f);
    EXPECT_EQ(KX_OPEN_FILE((dir_.path() / "missing.dxf").c_str(), "rt"), nullptr);
}

}  // namespace
}  // namespace vek
