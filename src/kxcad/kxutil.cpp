// kxutil.cpp — allocators, numbers, setters, buffered files and diagnostics of the library.
#include "kxcad/kxutil.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kxcad/kxalloc.h"

namespace vek {

// ---- allocators ----------------------------------------------------------------------------

char* KX_CREATE_CHAR_ARRAY(int32 n) {
    // A negative n is taken as 0, so the result always has room for at least the terminator; n = 5
    // asks for 6 bytes.
    auto* s = static_cast<char*>(kxalloc::Allocate(static_cast<std::size_t>(n < 0 ? 0 : n) + 1));
    if (s == nullptr) KX_MEMERR("kx_create_char_array");
    return s;
}

KX_POLY_2D* KX_CREATE_POLY_2D() { return kxstr::Make<KX_POLY_2D>("kx_create_poly_2d"); }
KX_POLY_3D* KX_CREATE_POLY_3D() { return kxstr::Make<KX_POLY_3D>("kx_create_poly_3D"); }
double* KX_CREATE_RNUMBER() { return kxstr::Make<double>("kx_create_rnumber"); }

// The answer 9 covers a null list, a refused data type and a header that LL_PURGE_LIST would not
// release. An empty list skips the type check, because it has no item to take a type from, and
// goes straight to its header.
int16 KX_PURGE_POLYGON(LL_LIST_HDR* list) {
    if (list == nullptr) return 9;
    if (list->head != nullptr) {
        // The type is checked before anything is freed, so a refused list keeps all its items.
        // Only items that are one heap block each may pass, since the loop below frees the data
        // pointer and nothing it might point to.
        switch (LL_GET_DATATYPE(list)) {
            case 50:
            case 51:
            case 62:
            case 63:
            case 81:
            case 82:
                break;
            default:
                return 9;
        }
        while (void* data = LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD)) kxalloc::Free(data);
    }
    return LL_PURGE_LIST(list) == 0 ? 0 : 9;
}

namespace kxstr {

// Null is treated as "", so a null answer here means only that the allocation failed. The n + 1
// bytes copied include the terminator.
char* CopyAlways(const char* text) {
    if (text == nullptr) text = "";
    const std::size_t n = std::strlen(text);
    char* s = KX_CREATE_CHAR_ARRAY(static_cast<int32>(n));
    if (s != nullptr) std::memcpy(s, text, n + 1);
    return s;
}

// A null answer has two meanings, no text or a refused allocation, and the caller cannot tell them
// apart.
char* Copy(const char* text) {
    return text == nullptr || text[0] == '\0' ? nullptr : CopyAlways(text);
}

// The copy is made before the old string is freed, so text may point into the field's own current
// string. If the copy fails, the old string is still released and the field ends up null.
void Store(char** field, const char* text) {
    char* copy = Copy(text);
    kxalloc::Free(*field);
    *field = copy;
}

// Null text is stored as "" too. As in Store, copying comes before freeing.
void StoreKeepEmpty(char** field, const char* text) {
    char* copy = CopyAlways(text);
    kxalloc::Free(*field);
    *field = copy;
}

// Setting the field to null keeps a later Store or Free on it from releasing the same block twice.
void Free(char** field) {
    kxalloc::Free(*field);
    *field = nullptr;
}

}  // namespace kxstr

// ---- numbers and angles --------------------------------------------------------------------

double KX_DEGREES(double radians) { return radians * KX_DEG_PER_RAD; }
double KX_RADIAN(double degrees) { return degrees * KX_RAD_PER_DEG; }
// Near ties go to b: a is returned only when it exceeds b by more than KX_TOL(b), so the result
// can be slightly below a. The argument order therefore matters.
double KX_RMAX(double a, double b) { return a > b + KX_TOL(b) ? a : b; }
// The mirror of KX_RMAX, again answering b when the two lie within the tolerance.
double KX_RMIN(double a, double b) { return a < b - KX_TOL(b) ? a : b; }

void KX_SETTOZERO(double* x) {
    if (x != nullptr && std::fabs(*x) <= KX_EPSILON) *x = 0.0;
}

double KX_SUMSQRDPARMS(double a, double b) { return a * a + b * b; }
void KX_INITGEOMETRY() {}

// ---- setters -------------------------------------------------------------------------------

void KX_SET_PNT_2D(double x, double y, KX_PNT_2D* p) {
    p->x = x;
    p->y = y;
}

// The record must not be null; of the setters here, only KX_SET_ARC_2D checks.
void KX_SET_PNT_3D(double x, double y, double z, KX_PNT_3D* p) {
    p->x = x;
    p->y = y;
    p->z = z;
}

void KX_SET_LINE_2D(double x1, double y1, double x2, double y2, KX_LINE_2D* l) {
    KX_SET_PNT_2D(x1, y1, &l->start);
    KX_SET_PNT_2D(x2, y2, &l->end);
}

void KX_SET_LINE_3D(double x1, double y1, double z1, double x2, double y2, double z2,
                    KX_LINE_3D* l) {
    KX_SET_PNT_3D(x1, y1, z1, &l->start);
    KX_SET_PNT_3D(x2, y2, z2, &l->end);
}

void KX_SET_RECT_2D(double xmin, double ymin, double xmax, double ymax, KX_RECT_2D* r) {
    *r = {xmin, ymin, xmax, ymax};
}

void KX_SET_RECT_3D(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
                    KX_RECT_3D* r) {
    *r = {xmin, ymin, zmin, xmax, ymax, zmax};
}

void KX_SET_CIRCLE(double x, double y, double radius, KX_CIRCLE_2D* c) {
    c->x = x;
    c->y = y;
    c->radius = radius;
}

void KX_SET_CIRCLE_2D(double x, double y, double radius, KX_CIRCLE_2D* c) {
    KX_SET_CIRCLE(x, y, radius, c);
}

void KX_SET_ARC_2D(double x, double y, double radius, int16 unit, double start, double end,
                   KX_ARC_2D* a) {
    if (a == nullptr) return;
    // The arc is passed as its circle part, so centre and radius are set by the same code as for a
    // circle.
    KX_SET_CIRCLE(x, y, radius, a);
    a->unit = unit;
    a->start = start;
    a->end = end;
}

// The arguments come in pairs per axis, but the record holds the point first and then the
// direction, so the initializer reorders them. Keep both orders when changing either.
void KX_SET_PLE(double x0, double dx, double y0, double dy, KX_PLE* l) { *l = {x0, y0, dx, dy}; }

void KX_SET_PLE_3D(double x0, double dx, double y0, double dy, double z0, double dz, KX_PLE_3D* l) {
    *l = {x0, y0, z0, dx, dy, dz};
}

void KX_SET_PLES(double x0, double dx, double y0, double dy, double z0, double dz, KX_PLE_3D* l) {
    KX_SET_PLE_3D(x0, dx, y0, dy, z0, dz, l);
}

void KX_SET_POLY_3D(double x, double y, double z, int16 flag, KX_POLY_3D* v) {
    v->flag = flag;
    v->x = x;
    v->y = y;
    v->z = z;
}

// The arguments a and b come last in the call but are the first two members of the record.
void KX_SET_VECTOR_3D(double dx, double dy, double dz, double a, double b, KX_VECTOR_3D* v) {
    *v = {a, b, dx, dy, dz};
}

// ---- files ---------------------------------------------------------------------------------

std::FILE* KX_OPEN_FILE(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    // Text and binary streams are the same here; drop the text flag the callers pass.
    std::string m;
    for (const char* c = mode; *c != '\0'; ++c)
        if (*c != 't') m += *c;
    std::FILE* f = std::fopen(path, m.c_str());
    // The buffer has to be set before the first read or write on the stream. The null pointer
    // leaves the allocation of the 16384 bytes to the C library.
    if (f != nullptr) std::setvbuf(f, nullptr, _IOFBF, 16384);
    return f;
}

void KX_CLOSE_FILE(std::FILE* stream) {
    if (stream != nullptr) std::fclose(stream);
}

// The n bytes are read as one element, so it is all or nothing: with 100 bytes left, a request for
// 128 answers 0, although the position has moved and part of the buffer may be filled.
int16 KX_READ_FILE(std::FILE* stream, void* buffer, int16 n) {
    if (stream == nullptr || buffer == nullptr || n <= 0) return 0;
    return std::fread(buffer, static_cast<std::size_t>(n), 1, stream) == 1 ? n : 0;
}

// Success means the stream accepted the bytes, which may still sit in its buffer; a device error
// can show up only at KX_FLUSH_FILE.
int16 KX_WRITE_FILE(std::FILE* stream, const void* buffer, int16 n) {
    if (stream == nullptr || buffer == nullptr || n <= 0) return 0;
    return std::fwrite(buffer, static_cast<std::size_t>(n), 1, stream) == 1 ? n : 0;
}

// The error indicator stays set once raised, so an error from an earlier write is reported here as
// well.
int16 KX_FLUSH_FILE(std::FILE* stream) {
    if (stream == nullptr) return -1;
    std::fflush(stream);
    return std::ferror(stream) ? -1 : 0;
}

int32 KX_SEEK_FILE(std::FILE* stream, int32 offset, int16 origin) {
    if (stream == nullptr) return -1;
    std::fflush(stream);
    // Origin 1 is the current position and 2 the end; any other value counts from the start. The
    // answer is a status, not the new position.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(stream, offset, whence) == 0 ? 0 : -1;
}

// ---- diagnostics ---------------------------------------------------------------------------

namespace {

// The library's own directory, or empty for the current directory.
std::filesystem::path LinkDirectory() {
    // The variable is read on each call, so a change of KXLINK applies from the next message on.
    const char* link = std::getenv("KXLINK");
    return link != nullptr ? std::filesystem::path(link) : std::filesystem::path();
}

// With KXLINK set to "/kx" the name KXMSG.DAT becomes /kx/MSG/KXMSG.DAT. Without it, or when it is
// empty, the bare name is used, with no MSG folder in between.
std::filesystem::path MessageFolderFile(const char* name) {
    const std::filesystem::path link = LinkDirectory();
    return link.empty() ? std::filesystem::path(name) : link / "MSG" / name;
}

// One whole line with its line end; false at end of file. A line end written by a
// text-mode editor ("\r\n") reads as "\n".
bool ReadLine(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    // The character is held in an int so that the byte 0xFF stays distinct from EOF.
    while ((c = std::fgetc(f)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    // For example "AB\r\n" has size 4, and erasing the character at index 2 leaves "AB\n".
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
        line.erase(line.size() - 2, 1);
    }
    // A last line without a line end still counts as a line; only a read that got no character at
    // all ends the file.
    return !line.empty();
}

}  // namespace

// If the log cannot be opened the report is dropped silently, so callers must rely on their null
// result and not on the file.
void KX_MEMERR(const char* routine) {
    const std::filesystem::path path = LinkDirectory() / "kxerr.dat";
    std::FILE* f = KX_OPEN_FILE(path.c_str(), "at");
    if (f == nullptr) return;
    std::fprintf(f, "Memory Error: %s", routine != nullptr ? routine : "");
    KX_CLOSE_FILE(f);
}

// Looks for the line of KXMSG.DAT whose first word is the code and appends its text, the routine
// and the number to KXERR.DAT. An unknown code writes nothing.
void KX_DISPLAY_MSG(const char* code, int16 number, const char* routine) {
    if (code == nullptr) return;
    std::FILE* messages = KX_OPEN_FILE(MessageFolderFile("KXMSG.DAT").c_str(), "rt");
    if (messages == nullptr) return;
    std::FILE* errors = KX_OPEN_FILE(MessageFolderFile("KXERR.DAT").c_str(), "at");
    if (errors == nullptr) {
        KX_CLOSE_FILE(messages);
        return;
    }
    KX_SEEK_FILE(messages, 0, 0);
    std::string line;
    while (ReadLine(messages, line)) {
        const std::size_t codeEnd = line.find_first_of(" \t");
        if (codeEnd == std::string::npos) continue;  // a line without a blank has no code
        // The whole first word must equal the code, so "E1" does not match a line starting with
        // "E10".
        if (line.compare(0, codeEnd, code) != 0) continue;
        // The line end is not among the skipped characters, so it stays in the text. "E10  Bad
        // file\n" is logged as "E10 Bad file\n", and the location then starts on a line of its
        // own.
        const std::size_t textStart = line.find_first_not_of(" \t", codeEnd);
        const std::string text = textStart == std::string::npos ? "" : line.substr(textStart);
        std::fprintf(errors, "%s %s", code, text.c_str());
        std::fprintf(errors, "Location: %s Error Nr: %d", routine != nullptr ? routine : "",
                     number);
        // The first matching line wins; later lines with the same code are not looked at.
        break;
    }
    KX_CLOSE_FILE(errors);
    KX_CLOSE_FILE(messages);
}

}  // namespace vek
