// kelv_read.h — any bytes read as an input file of the earlier noise program, with and
// without its shielding factors: shared by the fuzz target and the test that replays its
// kept inputs.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include "import/kelvmer.h"

namespace vek::fuzz {

inline void ReadKelvBytes(const std::uint8_t* data, std::size_t size) {
    const std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : "";
    for (const bool shielding : {false, true}) {
        FKelvoraInput reader(nullptr, nullptr);
        std::istringstream in(text);
        reader.Read(in, shielding, "fuzz.dat");
    }
}

}  // namespace vek::fuzz
