// The fuzz corpus and the inputs kept from fuzzing, replayed through every section reader
// (the sanitizer build sees any memory fault they cause).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kxcad/fuzz/dxf_read.h"
#include "support/tempdir.h"

namespace vek {
namespace {

TEST(KxDxfCorpus, EveryKeptInputReadsAndFrees) {
    test::TempDir link;  // whatever the library reports goes there
    ::setenv("KXLINK", link.path().c_str(), 1);
    int files = 0;
    for (const char* dir : {"corpus", "regressions"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(KX_FUZZ_DIR) / dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            fuzz::ReadDxfBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    EXPECT_GE(files, 4);
    fuzz::ReadDxfBytes(nullptr, 0);
    ::unsetenv("KXLINK");
}

}  // namespace
}  // namespace vek
