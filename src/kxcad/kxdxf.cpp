// kxdxf.cpp — DXF file access, group reading, value conversion and the section search.
#include "kxcad/kxdxf.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "kxcad/kxdxfio.h"

namespace vek {

namespace kxdxf {

// True when at least one character was read, even a lone newline, so an empty line differs from
// the end of the file and a last line without a newline still counts. The reads take no stream
// lock, so no other thread may use the stream meanwhile.
bool ReadLine(std::FILE* stream, char* buffer, int size) {
    int n = 0;
    int c = EOF;
    bool any = false;
    while ((c = getc_unlocked(stream)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Characters beyond the buffer are read but dropped, which keeps the next call at the
        // start of a line.
        if (n < size - 1) buffer[n++] = static_cast<char>(c);
    }
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n')) --n;
    buffer[n] = '\0';
    return any;
}

}  // namespace kxdxf

using namespace kxdxf;

std::FILE* KX_DXF_OPEN(const char* path, int16 mode) {
    static const char* const modes[] = {"r", "w", "a", "r+", "w+", "a+"};
    std::FILE* f = nullptr;
    // A null path or a mode outside 0 to 5 ends in the same NOFILE message as a failed open.
    if (path != nullptr && mode >= 0 && mode <= 5) f = std::fopen(path, modes[mode]);
    if (f == nullptr) KX_DISPLAY_MSG("NOFILE", 1, "kx_dxf_open");
    return f;
}

int16 KX_DXF_BOF(std::FILE* stream) {
    if (stream == nullptr) return 1;
    // A successful seek also clears the end-of-file state, so a stream read to its end can be
    // searched again.
    return std::fseek(stream, 0, SEEK_SET) == 0 ? 0 : 1;
}

namespace {

// The optional sign of a number or its exponent, stepped over; true for a minus.
bool TakeSign(const char*& p) {
    if (*p != '+' && *p != '-') return false;
    return *p++ == '-';
}

// Past a number's leading white space.
const char* SkipSpace(const char* p) {
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

// Reading stops at the first character that is no digit, so "12.7" gives 12 and text without
// digits gives 0.
int16 KX_DXF_INT(const char* value) {
    const char* p = SkipSpace(value);
    const bool negative = TakeSign(p);
    long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (v < 100000) v = v * 10 + (*p - '0');  // far enough to clamp, never overflowing
    // The sign goes on before the clamp, since the negative range reaches one further than the
    // positive.
    if (negative) v = -v;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<int16>(v);
}

double KX_DXF_REAL(const char* value) {
    // The number's own characters: sign, digits with one decimal point, an exponent. Parsed
    // without the locale, so a GUI's decimal comma cannot change what a file means.
    const char* p = SkipSpace(value);
    // The sign is taken off by hand because from_chars accepts no leading plus.
    const bool negative = TakeSign(p);
    const char* start = p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    }
    if (!digits) return 0.0;
    bool negativeExponent = false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        negativeExponent = TakeSign(q);
        // An exponent counts only with a digit behind it: "2e" is read as 2, and "-1.5e3mm" as
        // -1500.
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        } else {
            negativeExponent = false;
        }
    }
    double v = 0.0;
    const auto r = std::from_chars(start, p, v, std::chars_format::general);
    // from_chars leaves v untouched when the number is out of range, so the exponent's sign
    // decides: "1e-999" becomes 0 and "1e999" infinity.
    if (r.ec == std::errc::result_out_of_range)
        v = negativeExponent ? 0.0 : HUGE_VAL;
    else if (r.ec != std::errc())
        v = 0.0;
    return negative ? -v : v;
}

int16 KX_DXFI_READ_GRPVAL(std::FILE* stream, int16* code, char* value) {
    if (stream == nullptr) return 1;
    // The code line passes through the value buffer too, so value must hold KX_DXF_VALUE_SIZE
    // bytes. If the file ends after it, code is already changed and value is empty.
    if (!ReadLine(stream, value, KX_DXF_VALUE_SIZE)) return 1;
    *code = KX_DXF_INT(value);
    if (!ReadLine(stream, value, KX_DXF_VALUE_SIZE)) {
        value[0] = '\0';
        return 1;
    }
    return 0;
}

namespace {

int16 FindSection(std::FILE* stream, int16 continueFlag, const char* name) {
    if (stream == nullptr) return 1;
    // A flag other than 0 searches on from the current position instead of rewinding.
    if (continueFlag == 0 && KX_DXF_BOF(stream) != 0) return 1;
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE] = "";
    bool afterSection = false;  // the previous group was 0 SECTION
    while (KX_DXFI_READ_GRPVAL(stream, &code, value) == 0) {
        // Tested before the flag is renewed, so the name must be in the group directly after
        // SECTION.
        if (afterSection && code == 2 && Is(value, name)) return 0;
        afterSection = IsMarker(code, value, "SECTION");
    }
    return 2;
}

}  // namespace

int16 KX_DXFI_FIND_HEADER_SECTION(std::FILE* stream, int16 continueFlag) {
    return FindSection(stream, continueFlag, "HEADER");
}
int16 KX_DXFI_FIND_TABLE_SECTION(std::FILE* stream, int16 continueFlag) {
    return FindSection(stream, continueFlag, "TABLES");
}
int16 KX_DXFI_FIND_BLOCKS_SECTION(std::FILE* stream, int16 continueFlag) {
    return FindSection(stream, continueFlag, "BLOCKS");
}
int16 KX_DXFI_FIND_ENTITY_SECTION(std::FILE* stream, int16 continueFlag) {
    return FindSection(stream, continueFlag, "ENTITIES");
}

}  // namespace vek
