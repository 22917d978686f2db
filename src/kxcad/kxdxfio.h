// kxdxfio.h — helpers the DXF readers share: keyword tests and the empty-value rules.
#pragma once
#include <cstdio>
#include <cstring>

#include "kxcad/kxdxf.h"
#include "kxcad/kxutil.h"

namespace vek::kxdxf {

// Names and markers are matched whole: "LINEAR" is no LINE, "HEADERS" no HEADER.
inline bool Is(const char* value, const char* keyword) { return std::strcmp(value, keyword) == 0; }

inline bool IsMarker(int16 code, const char* value, const char* keyword) {
    return code == 0 && Is(value, keyword);
}

inline bool Empty(const char* value) { return value[0] == '\0'; }

// Set only from a non-empty value.
inline void SetReal(double& field, const char* value) {
    if (!Empty(value)) field = KX_DXF_REAL(value);
}
inline void SetInt(int16& field, const char* value) {
    if (!Empty(value)) field = KX_DXF_INT(value);
}
inline void SetText(char** field, const char* value) {
    if (!Empty(value)) kxstr::Store(field, value);
}

// Reads one line of at most size - 1 characters into buffer; the rest of a longer line is
// consumed and dropped. Trailing carriage returns and line feeds are removed. False at end of
// file before any character.
bool ReadLine(std::FILE* stream, char* buffer, int size);

}  // namespace vek::kxdxf
