// kxutil.h — small services under every routine of the drawing library: allocators, angle and
// number functions, record setters, buffered files and the library's two diagnostic outputs.
#pragma once
#include <cstdio>

#include "kxcad/kxalloc.h"
#include "kxcad/kxlist.h"
#include "kxcad/kxrecord.h"
#include "platform/core/types.h"

namespace vek {

// Allocators: each reports a refused allocation through KX_MEMERR and answers null.
char* KX_CREATE_CHAR_ARRAY(int32 n);  // n + 1 bytes, an empty string
KX_POLY_2D* KX_CREATE_POLY_2D();
KX_POLY_3D* KX_CREATE_POLY_3D();
double* KX_CREATE_RNUMBER();
// Frees a list of single heap blocks (types 50, 51, 62, 63, 81, 82) and its header: 0, or 9.
int16 KX_PURGE_POLYGON(LL_LIST_HDR* list);

// Numbers and angles.
double KX_DEGREES(double radians);
double KX_RADIAN(double degrees);
// 1/x, or 0 when |x| <= 1e-7; inline, since every point a view maps goes through it.
inline double KX_INVERSE(double x) { return (x > KX_EPSILON || x < -KX_EPSILON) ? 1.0 / x : 0.0; }
double KX_RMAX(double a, double b);
double KX_RMIN(double a, double b);
void KX_SETTOZERO(double* x);
double KX_SUMSQRDPARMS(double a, double b);
void KX_INITGEOMETRY();

// Record setters: the record comes last.
void KX_SET_PNT_2D(double x, double y, KX_PNT_2D* p);
void KX_SET_PNT_3D(double x, double y, double z, KX_PNT_3D* p);
void KX_SET_LINE_2D(double x1, double y1, double x2, double y2, KX_LINE_2D* l);
void KX_SET_LINE_3D(double x1, double y1, double z1, double x2, double y2, double z2,
                    KX_LINE_3D* l);
void KX_SET_RECT_2D(double xmin, double ymin, double xmax, double ymax, KX_RECT_2D* r);
void KX_SET_RECT_3D(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
                    KX_RECT_3D* r);
void KX_SET_CIRCLE(double x, double y, double radius, KX_CIRCLE_2D* c);
void KX_SET_CIRCLE_2D(double x, double y, double radius, KX_CIRCLE_2D* c);
void KX_SET_ARC_2D(double x, double y, double radius, int16 unit, double start, double end,
                   KX_ARC_2D* a);
void KX_SET_PLE(double x0, double dx, double y0, double dy, KX_PLE* l);
void KX_SET_PLE_3D(double x0, double dx, double y0, double dy, double z0, double dz, KX_PLE_3D* l);
void KX_SET_PLES(double x0, double dx, double y0, double dy, double z0, double dz, KX_PLE_3D* l);
void KX_SET_POLY_3D(double x, double y, double z, int16 flag, KX_POLY_3D* v);
void KX_SET_VECTOR_3D(double dx, double dy, double dz, double a, double b, KX_VECTOR_3D* v);

// Buffered files (modes "rt", "rb", "at" and the other standard ones).
std::FILE* KX_OPEN_FILE(const char* path, const char* mode);
void KX_CLOSE_FILE(std::FILE* stream);
int16 KX_READ_FILE(std::FILE* stream, void* buffer, int16 n);         // n, or 0 when short
int16 KX_WRITE_FILE(std::FILE* stream, const void* buffer, int16 n);  // n, or 0 when short
int16 KX_FLUSH_FILE(std::FILE* stream);                               // -1 on a stream error
int32 KX_SEEK_FILE(std::FILE* stream, int32 offset, int16 origin);    // 0 on success

// Diagnostics, under the directory named by KXLINK (else the current directory):
// "kxerr.dat" collects memory errors; "MSG/KXMSG.DAT" holds the message texts by code and
// "MSG/KXERR.DAT" collects the coded messages.
void KX_MEMERR(const char* routine);
void KX_DISPLAY_MSG(const char* code, int16 number, const char* routine);

// Strings of the library's records: heap character arrays owned by the record, where an empty
// text is stored as no string unless a reader says otherwise.
namespace kxstr {
char* Copy(const char* text);                         // null for null or empty text
char* CopyAlways(const char* text);                   // an empty text becomes ""
void Store(char** field, const char* text);           // frees the previous string first
void StoreKeepEmpty(char** field, const char* text);  // the same, keeping an empty text
void Free(char** field);

// A zero-filled record, or null after KX_MEMERR with the maker's routine name.
template <class T>
T* Make(const char* routine) {
    T* r = static_cast<T*>(kxalloc::Allocate(sizeof(T)));
    if (r == nullptr) KX_MEMERR(routine);
    return r;
}
}  // namespace kxstr

}  // namespace vek
