// kelv_fuzz.cpp — libFuzzer target: any bytes as an input file of the earlier noise program.
#include <cstdint>

#include "import/fuzz/kelv_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::fuzz::ReadKelvBytes(data, size);
    return 0;
}
