// Every message the code loads by number has its text in the program's string table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// The program numbers its messages and progress texts 25000 to 26999 and the
// document texts it shares with the framework 32500 to 32599; no other number
// in those ranges appears in the code. So a number of that form anywhere in the
// sources, a constant's definition or a call, is a text the program may load.
bool IsMessageId(long n) { return (n >= 25000 && n <= 26999) || (n >= 32500 && n <= 32599); }

std::vector<std::string> MessageIdsWithoutText(const std::filesystem::path& sources,
                                               const TModule& table) {
    static const std::regex number(R"((^|[^\w.])(\d{5})(?![\w.]))");
    std::vector<std::string> missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const auto& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        std::ifstream in(path);
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            // Dialog resources share the range (the Show/Hide dialog is 26800).
            if (line.find("Dialog = ") != std::string::npos) continue;
            for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it) {
                const long id = std::stol((*it)[2]);
                if (IsMessageId(id) && table.FindString(static_cast<uint32>(id)) == nullptr)
                    missing.push_back(std::filesystem::relative(path, sources).string() + ":" +
                                      std::to_string(lineNo) + " " + std::to_string(id));
            }
        }
    }
    return missing;
}

TEST(Resources, EveryMessageTheCodeLoadsHasText) {
    TModule table("test");
    LoadStringTable(table);
    const std::vector<std::string> missing = MessageIdsWithoutText(VEK_SOURCE_DIR, table);
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "no text in src/resources/strings.cpp for:" << list;
}

// The scan itself: it finds a number in a call and in a constant, and leaves
// alone what only looks like one (part of a longer number, a name, a float).
TEST(Resources, MessageIdScanFindsNumbersInCallsAndConstants) {
    test::TempDir sources;
    std::filesystem::create_directories(sources / "lib");
    std::ofstream(sources / "lib" / "a.cpp") << "Show(25001);\n"
                                                "int x = 125002, y = 25003.5, k25004 = 260050;\n"
                                                "Load(32501); Load(25006);\n";
    std::ofstream(sources / "lib" / "b.h") << "constexpr uint32 kText = 26007;\n";
    std::ofstream(sources / "lib" / "notes.txt") << "26008\n";
    TModule table("test");
    table.AddString(25006, "known");
    std::vector<std::string> missing = MessageIdsWithoutText(sources.path(), table);
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"lib/a.cpp:1 25001", "lib/a.cpp:3 32501",
                                                 "lib/b.h:1 26007"}));
}

}  // namespace
}  // namespace vek
