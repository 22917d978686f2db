// dxf_fuzz.cpp — libFuzzer target: any bytes as a DXF file, read the way the DXF import and the
// contour re-import read one, then freed.
#include <cstdint>
#include <cstdio>

#include "fuzz/dxf_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::fuzz::ReadDxfBytes(data, size);
    return 0;
}
