/*
 * Checks reading and writing of profile files, the merging of defaults into them, and the vek.ini
 * accessors built on top. A bare file name is looked up in the directory that ScopedWindowsDir
 * provides, while a full path is used as given. The tests write files directly and read them
 * through the profile calls, or the other way round, so that both directions are checked against
 * the real text. A registered defaults file is state that outlives a single call, so the tests
 * that set one also clear it.
 */
#include "platform/core/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/vekini.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Binary mode keeps the CR LF pairs, so texts can be compared byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end of
// the statement, before a following profile call reads the file.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(Profile, LookupIsCaseInsensitiveAndMissingGivesDefault) {
    test::ScopedWindowsDir win;
    WriteFile(win.path() / "vek.ini",
              "; comment\r\n[Diagnostics]\r\nHorizontal = 3\r\nvertical=x1\r\n[vek]\r\n"
              "masterdictionary = DICT\r\n");
    // Section and key both differ in case from the file, and the spaces around the equals sign are
    // not part of the value.
    EXPECT_EQ(GetPrivateProfileInt("diagnostics", "HORIZONTAL", 7, "vek.ini"), 3);
    // An entry that is present but not numeric gives 0; the default 7 is for a missing entry,
    // section or file.
    EXPECT_EQ(GetPrivateProfileInt("Diagnostics", "vertical", 7, "vek.ini"), 0);  // not a number
    EXPECT_EQ(GetPrivateProfileInt("Diagnostics", "emission", 7, "vek.ini"), 7);
    EXPECT_EQ(GetPrivateProfileInt("Nowhere", "horizontal", 5, "vek.ini"), 5);
    EXPECT_EQ(GetPrivateProfileInt("Diagnostics", "horizontal", 5, "missing.ini"), 5);
    EXPECT_EQ(GetPrivateProfileString("VEK", "MasterDictionary", "", "vek.ini"), "DICT");
}

TEST(Profile, StringIsCutToTheBuffer) {
    test::ScopedWindowsDir win;
    WriteFile(win.path() / "a.ini", "[S]\nk=abcdefgh\n");
    // Five bytes hold four characters and the terminator. The returned count leaves the terminator
    // out, so "abcdefgh" gives 4 and "abcd".
    char buf[5];
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, sizeof buf, "a.ini"), 4u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(GetPrivateProfileString("S", "none", "dflt", buf, sizeof buf, "a.ini"), 4u);
    EXPECT_STREQ(buf, "dflt");
}

TEST(Profile, WriteCreatesWhatIsMissingAndKeepsOtherLines) {
    test::ScopedWindowsDir win;
    const auto file = win.path() / "vek.ini";
    // Nothing exists yet: this one write has to create the file, the section and the entry.
    ASSERT_TRUE(WritePrivateProfileString("VEK", "HMARGIN", "1.250000", "vek.ini"));
    EXPECT_EQ(GetPrivateProfileString("VEK", "HMARGIN", "", "vek.ini"), "1.250000");

    // The file is replaced behind the profile code, so the writes that follow must start from its
    // present text, not from what was written before.
    WriteFile(file, "; keep me\n[A]\nx=1\n\n[VEK]\nMasterDictionary=D ; note\nother=2\n[B]\ny=3\n");
    // "vek" finds the section [VEK] instead of starting a second one, and the new key keeps the
    // caller's spelling, which the search for "hmargin=" below relies on.
    ASSERT_TRUE(WritePrivateProfileString("vek", "hmargin", "2.000000", "vek.ini"));
    ASSERT_TRUE(WritePrivateProfileString("VEK", "other", "5", "vek.ini"));
    ASSERT_TRUE(WritePrivateProfileString("C", "z", "9", "vek.ini"));
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("; keep me"), std::string::npos);
    EXPECT_NE(text.find("x=1"), std::string::npos);
    EXPECT_NE(text.find("y=3"), std::string::npos);
    // If the entry were missing, find would give npos, the largest value, and the comparison would
    // fail too.
    EXPECT_LT(text.find("hmargin=2.000000"), text.find("[B]"));  // inside [VEK]
    EXPECT_EQ(GetPrivateProfileInt("VEK", "other", 0, "vek.ini"), 5);
    EXPECT_EQ(GetPrivateProfileInt("C", "z", 0, "vek.ini"), 9);
    EXPECT_EQ(GetPrivateProfileInt("B", "y", 0, "vek.ini"), 3);
}

TEST(Profile, WriteIntoAnUnwritableDirectoryFailsWithoutHarm) {
    test::TempDir dir;
    const auto file = dir / "ro.ini";
    WriteFile(file, "[S]\nk=1\n");
    // Only the directory loses its write permission, not the file, and the write must still answer
    // false and leave the old value readable.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Directory permissions do not stop root, so the expected failure could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", file.string()));
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, file.string()), 1);
}

TEST(VekIni, DefaultsWithoutAFile) {
    test::ScopedWindowsDir win;
    EXPECT_EQ(GetDiagnosticsHorizontal(), 0);
    EXPECT_EQ(GetDiagnosticsVertical(), 0);
    EXPECT_EQ(GetDiagnosticsParallel(), 0);
    EXPECT_EQ(GetDiagnosticsSkipInputCheck(), 0);
    EXPECT_EQ(GetDiagnosticsEmission(), 0);
    EXPECT_TRUE(IsDiskSpaceCheckEnabled());
    // Starts with text in it, so the empty string below shows that the call wrote to the buffer.
    char buf[100] = "x";
    EXPECT_EQ(GetMasterDictionaryName(buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetIniInt("HMARGIN"), 0);
}

// The whole word is compared without regard to case: "no" switches the check off, while "N",
// "NOPE" and an empty value leave it on.
TEST(VekIni, DiskSpaceCheckIsOffOnlyForNo) {
    test::ScopedWindowsDir win;
    const struct {
        const char* value;
        bool on;
    } cases[] = {
        {"NO", false}, {"no", false}, {"YES", true}, {"N", true}, {"NOPE", true}, {"", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteIniString("DiskSpaceCheck", c.value));
        EXPECT_EQ(IsDiskSpaceCheckEnabled(), c.on) << c.value;
    }
}

TEST(VekIni, ValuesAreReadAtEveryUse) {
    test::ScopedWindowsDir win;
    WriteFile(win.path() / "vek.ini", "[Diagnostics]\nemission=2\n");
    EXPECT_EQ(GetDiagnosticsEmission(), 2);
    // Changes the file without a profile call; a value kept from the first read would still answer
    // 2.
    WriteFile(win.path() / "vek.ini", "[Diagnostics]\nemission=0\n");
    EXPECT_EQ(GetDiagnosticsEmission(), 0);
}

// The main window's place goes out and comes back through the file, keeping the other
// entries; what is not a place (a damaged or hand-edited entry) gives none, so the window
// opens where it would on a first start.
TEST(VekIni, FramePlacementRoundTrip) {
    test::ScopedWindowsDir win;
    WriteFile(win.path() / "vek.ini", "[VEK]\nMasterDictionary=VEKDICT\n");
    EXPECT_FALSE(GetFramePlacement().has_value());
    // The first two numbers may be negative, as for a window partly off the screen; the third and
    // fourth must be above zero, as the bad entries below show.
    const FramePlacement placed{-8, 40, 1200, 900};
    ASSERT_TRUE(WriteFramePlacement(placed));
    EXPECT_EQ(GetFramePlacement(), placed);
    ASSERT_TRUE(WriteFramePlacement({0, 0, 1024, 740}));
    EXPECT_EQ(GetFramePlacement(), (FramePlacement{0, 0, 1024, 740}));
    char dictionary[20];
    GetMasterDictionaryName(dictionary, sizeof dictionary);
    EXPECT_STREQ(dictionary, "VEKDICT");

    // In turn: empty, too few numbers, a zero third, a negative fourth, letters, one number too
    // many, a third far too large, and text after the last number.
    for (const char* bad : {"", "10,20,300", "10,20,0,400", "10,20,300,-4", "a,b,c,d",
                            "10,20,300,400,5", "10,20,300000000,400", "1,2,3,4x"}) {
        ASSERT_TRUE(WriteIniString("MainWindow", bad));
        EXPECT_FALSE(GetFramePlacement().has_value()) << bad;
    }
}

// The defaults fill what a settings file lacks: a missing file is made from them whole, a file
// holding only the window's place (or with sections missing) gets each missing entry with its
// comment, in its section, and an entry the user set, even an empty one, stays as it is.
TEST(Profile, DefaultsAddWhatTheFileLacksAndReplaceNothing) {
    test::ScopedWindowsDir win;
    test::TempDir install;
    const std::filesystem::path defaults = install.path() / "vek.ini";
    WriteFile(defaults,
              "[VEK]\nMasterDictionary=VEKDICT\nDiskSpaceCheck=YES\n; Threads; 0: one per core.\n"
              "CalculationWorkers=0\n\n[Diagnostics]\nhorizontal=0\n");
    const auto file = win.path() / "vek.ini";

    // Without defaults nothing is made.
    EXPECT_FALSE(MergeDefaultProfile("vek.ini"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // Registers the defaults under the profile's file name; later merges and reads of that name
    // use them until an empty path clears them.
    SetDefaultProfile("vek.ini", defaults);

    ::setenv("VEK_WINDOWS_DIR", (win.path() / "new" / "dir").c_str(), 1);
    // Neither level of the directory exists yet, so the merge has to create both before it can
    // write the file.
    EXPECT_TRUE(MergeDefaultProfile("vek.ini"));
    EXPECT_EQ(ReadFile(win.path() / "new" / "dir" / "vek.ini"), ReadFile(defaults));
    ::setenv("VEK_WINDOWS_DIR", win.path().c_str(), 1);

    const struct {
        const char* before;
        std::vector<std::pair<std::string, std::string>> kept;  // key of [VEK], value
    } cases[] = {
        {"[VEK]\r\nMainWindow=10,20,800,600\r\n",
         {{"MainWindow", "10,20,800,600"}, {"MasterDictionary", "VEKDICT"}}},
        {"; mine\n[vek]\ndiskspacecheck=NO\nCalculationWorkers=\nMasterDictionary=MINE\n",
         {{"DiskSpaceCheck", "NO"}, {"CalculationWorkers", ""}, {"MasterDictionary", "MINE"}}},
        {"", {{"MasterDictionary", "VEKDICT"}, {"DiskSpaceCheck", "YES"}}},
        {"[Diagnostics]\nhorizontal=2\n[Other]\nx=1\n",
         {{"MasterDictionary", "VEKDICT"}, {"CalculationWorkers", "0"}}},
    };
    // The defaults are switched off while the entries are checked, so that a value can come only
    // from the file, and back on for the second merge.
    for (const auto& c : cases) {
        WriteFile(file, c.before);
        EXPECT_TRUE(MergeDefaultProfile("vek.ini")) << c.before;
        // What the defaults give is now in the file itself.
        SetDefaultProfile("vek.ini", {});
        // "?" stands for a missing entry. It lets the case with the empty CalculationWorkers tell
        // an entry kept empty from one that is gone.
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(GetPrivateProfileString("VEK", key, "?", "vek.ini"), value) << c.before;
        EXPECT_NE(GetPrivateProfileString("Diagnostics", "horizontal", "?", "vek.ini"), "?");
        SetDefaultProfile("vek.ini", defaults);
        const std::string text = ReadFile(file);
        // Both searches give npos for the file that spells its section [vek]; that they agree
        // shows no second section [VEK] was added beside it.
        EXPECT_EQ(text.find("[VEK]"), text.rfind("[VEK]")) << "one section [VEK]: " << text;
        // Passed over when the user's own empty CalculationWorkers stays, since the default line
        // and its comment need not be there then.
        if (text.find("CalculationWorkers=0") != std::string::npos) {
            EXPECT_LT(text.find("; Threads"), text.find("CalculationWorkers=0")) << text;
        }
        // A second merge finds nothing to add.
        EXPECT_TRUE(MergeDefaultProfile("vek.ini"));
        EXPECT_EQ(ReadFile(file), text);
    }
    // The file still holds the last case, so the user's 2 must have won over the default 0, and
    // the section unknown to the defaults must have stayed.
    EXPECT_EQ(GetPrivateProfileInt("Diagnostics", "horizontal", 0, "vek.ini"), 2);
    EXPECT_EQ(GetPrivateProfileInt("Other", "x", 0, "vek.ini"), 1);
    // The registration is not tied to the temporary directories; left in place, it would reach
    // later tests with a path that belongs to this one.
    SetDefaultProfile("vek.ini", {});
}

// A file the program cannot add to still answers from the defaults; the window's place is
// never the only entry of a file the program makes.
TEST(Profile, WhatTheFileLacksIsReadFromTheDefaults) {
    test::ScopedWindowsDir win;
    test::TempDir install;
    const std::filesystem::path defaults = install.path() / "vek.ini";
    WriteFile(defaults, "[VEK]\nMasterDictionary=VEKDICT\nDiskSpaceCheck=YES\n");
    const auto file = win.path() / "vek.ini";

    ASSERT_FALSE(WriteFramePlacement({0, 0, 800, 600}));  // no file, no defaults
    EXPECT_FALSE(std::filesystem::exists(file));

    SetDefaultProfile("vek.ini", defaults);
    // Lacks MasterDictionary and contradicts the default for DiskSpaceCheck, so one read must fall
    // through to the defaults and the other must not.
    WriteFile(file, "[VEK]\nDiskSpaceCheck=NO\n");
    char dictionary[20] = "";
    GetMasterDictionaryName(dictionary, sizeof dictionary);
    EXPECT_STREQ(dictionary, "VEKDICT");
    EXPECT_FALSE(IsDiskSpaceCheckEnabled());  // the user's own

    // With the file gone but defaults registered, writing the place has to build the file from the
    // defaults first.
    std::filesystem::remove(file);
    ASSERT_TRUE(WriteFramePlacement({5, 6, 800, 600}));
    // With the defaults cleared, the dictionary name can only come from the file just made.
    SetDefaultProfile("vek.ini", {});
    GetMasterDictionaryName(dictionary, sizeof dictionary);
    EXPECT_STREQ(dictionary, "VEKDICT");
    EXPECT_EQ(GetFramePlacement(), (FramePlacement{5, 6, 800, 600}));
}

}  // namespace
}  // namespace vek
