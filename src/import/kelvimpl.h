// kelvimpl.h — what the reading and the building halves of the import share.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace vek {

// Bounds that keep a damaged or hostile file from exhausting the program: the
// counts of one kind are 16-bit, and the adjustment factors become objects.
constexpr std::size_t kKelvMaxRecords = 32767;
constexpr std::size_t kKelvMaxReferences = 1000000;
constexpr std::size_t kKelvMaxAdjustments = 1000000;
constexpr double kKelvLargestReal = 1e9;

// A count or position as the progress dialog takes it, held at the end of its 16-bit range.
inline int16 Clamp16(std::size_t value) {
    return static_cast<int16>(std::min<std::size_t>(value, INT16_MAX));
}

// A message of the import: the first "%s" becomes the file, "%ld" the line and
// a second "%s" the detail. Done by hand, so that no table text can misuse them.
inline std::string FormatText(const char* format, const std::string& file, long line,
                              const std::string& detail) {
    std::string out;
    int strings = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += strings++ == 0 ? file : detail;
            ++p;
        } else if (p[0] == '%' && p[1] == 'l' && p[2] == 'd') {
            out += std::to_string(line);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace vek
