// rowtext.h — the tab-separated row texts of the input sheets: a row written from a printf
// format at the length it needs, and the numbers of its cells read back.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vek {

// The text the format makes of the values, as long as it needs: no name or note is cut and
// nothing is written past the row. Empty when the format fails.
template <class... Args>
std::string FormatString(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// A cell's text up to the tab or row end that ends it, thousands separators left out.
inline std::string CellDigits(const char* s) {
    std::string digits;
    for (; *s && *s != '\t' && *s != '\r'; ++s)
        if (*s != ',') digits += *s;
    return digits;
}

// The cell's decimal or whole number; a cell without digits is 0.
inline double CellNumber(const char* s) { return std::atof(CellDigits(s).c_str()); }
inline long CellInteger(const char* s) { return std::strtol(CellDigits(s).c_str(), nullptr, 10); }

// The next cell after the tab that ends this one; null when there is no further tab.
inline const char* NextCell(const char* s) {
    s = std::strchr(s, '\t');
    return s ? s + 1 : nullptr;
}

}  // namespace vek
