// The fuzz corpus and the inputs kept from fuzzing, read with and without the shielding
// factors (the sanitizer build sees any memory fault they cause).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "import/fuzz/kelv_read.h"

namespace vek {
namespace {

TEST(KelvCorpus, EveryKeptInputIsRead) {
    int files = 0;
    for (const char* dir : {"corpus", "regressions"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(KELV_FUZZ_DIR) / dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            fuzz::ReadKelvBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    EXPECT_GE(files, 4);
    fuzz::ReadKelvBytes(nullptr, 0);
}

}  // namespace
}  // namespace vek
