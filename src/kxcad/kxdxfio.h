// kxdxfio.h — helpers the DXF readers share: keyword tests, the empty-value rules, and the
// tables that say which group goes into which field of a record.
#pragma once
#include <cstddef>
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

// Where a group goes in a record of type T: its code and the field it sets. A point takes the
// code of its x, with y 10 and z 20 codes on. A text may bring its own way of storing.
template <class T>
struct FGroup {
    using TextStore = void (*)(char**, const char*);
    constexpr FGroup(int16 c, double T::*f) : code(c), real(f) {}
    constexpr FGroup(int16 c, int16 T::*f) : code(c), integer(f) {}
    constexpr FGroup(int16 c, char* T::*f, TextStore store = nullptr)
        : code(c), text(f), storeText(store) {}
    constexpr FGroup(int16 c, KX_PNT_2D T::*f) : code(c), point2(f) {}
    constexpr FGroup(int16 c, KX_PNT_3D T::*f) : code(c), point3(f) {}

    int16 code;
    double T::*real = nullptr;
    int16 T::*integer = nullptr;
    char* T::*text = nullptr;
    TextStore storeText = nullptr;
    KX_PNT_2D T::*point2 = nullptr;
    KX_PNT_3D T::*point3 = nullptr;
};

// The group of that code among the record's groups, or null.
template <class T, std::size_t N>
const FGroup<T>* FindGroup(const FGroup<T> (&groups)[N], int16 code) {
    for (const FGroup<T>& g : groups) {
        const int axis = code - g.code;
        if (axis == 0 || (g.point2 && axis == 10) || (g.point3 && (axis == 10 || axis == 20)))
            return &g;
    }
    return nullptr;
}

// The value into the field of the group its code was found as, by the rules of Values (its
// Real, Int and Text).
template <class Values, class T>
void StoreInto(T& record, const FGroup<T>* g, int16 code, const char* value) {
    const int axis = code - g->code;
    if (g->real) Values::Real(record.*g->real, value);
    if (g->integer) Values::Int(record.*g->integer, value);
    if (g->text) (g->storeText ? g->storeText : Values::Text)(&(record.*g->text), value);
    if (g->point2) Values::Real(axis == 0 ? (record.*g->point2).x : (record.*g->point2).y, value);
    if (g->point3) {
        KX_PNT_3D& p = record.*g->point3;
        Values::Real(axis == 0 ? p.x : axis == 10 ? p.y : p.z, value);
    }
}

// The value into the field its code names; false when the code is none of the record's groups.
template <class Values, class T, std::size_t N>
bool StoreGroup(T& record, const FGroup<T> (&groups)[N], int16 code, const char* value) {
    const FGroup<T>* g = FindGroup(groups, code);
    if (g == nullptr) return false;
    StoreInto<Values>(record, g, code, value);
    return true;
}

// The groups of entities and blocks: an empty value leaves the field as it was.
struct FEntityValues {
    static void Real(double& field, const char* value) { SetReal(field, value); }
    static void Int(int16& field, const char* value) { SetInt(field, value); }
    static void Text(char** field, const char* value) { SetText(field, value); }
};

// Reads one line of at most size - 1 characters into buffer; the rest of a longer line is
// consumed and dropped. Trailing carriage returns and line feeds are removed. False at end of
// file before any character.
bool ReadLine(std::FILE* stream, char* buffer, int size);

}  // namespace vek::kxdxf
