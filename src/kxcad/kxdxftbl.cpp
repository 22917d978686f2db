// kxdxftbl.cpp — the DXF HEADER section into the drawing header, the TABLES section into the
// table lists.
#include <cstring>

#include "kxcad/kxalloc.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxdxfio.h"

namespace vek {

using namespace kxdxf;

// ---- HEADER --------------------------------------------------------------------------------

int16 KX_DXFI_GETNXT_HEADER_VAR(std::FILE* stream, char* name, char* text, int16* integer,
                                double reals[3], int16* kind, int16* code) {
    if (stream == nullptr) return 0;
    char line[KX_DXF_VALUE_SIZE];
    if (*code < 0) {
        if (!ReadLine(stream, line, sizeof(line))) return 0;
        *code = KX_DXF_INT(line);
    }
    if (!ReadLine(stream, name, KX_DXF_VALUE_SIZE)) return 0;
    if (*code != 9) return 0;
    // The working area starts clear for every variable, so a point given with fewer components
    // than it has never takes the previous variable's values.
    text[0] = '\0';
    *integer = 0;
    reals[0] = reals[1] = reals[2] = 0;
    *kind = -1;
    int16 position = 0;
    for (;;) {
        if (!ReadLine(stream, line, sizeof(line))) return position;
        *code = KX_DXF_INT(line);
        if (*code == 9 || *code == 0) return position;
        if (!ReadLine(stream, line, sizeof(line))) return 0;
        const int16 c = *code;
        if (c < 10 || c == 999) {
            std::memcpy(text, line, std::strlen(line) + 1);
            *kind = 0;
        } else if ((c >= 10 && c <= 59) || (c >= 210 && c <= 239)) {
            if (position < 3) reals[position] = KX_DXF_REAL(line);
            *kind = 1;
        } else if (c >= 60 && c <= 79) {
            *integer = KX_DXF_INT(line);
            *kind = 2;
        }
        if (position < 32767) ++position;
    }
}

namespace {

template <class T>
T& Field(KX_HEADER* header, const KX_HEADER_VAR* var) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(header) + var->offset);
}

// The variable of that name ("$" and its name) if its handler is the one asked for.
const KX_HEADER_VAR* Variable(const char* name, int handlerKind) {
    if (name[0] != '$') return nullptr;
    const KX_HEADER_VAR* v = KX_FIND_HEADER_VAR(name + 1);
    if (v == nullptr) return nullptr;
    const bool real = v->kind == KX_HEADER_VAR::kReal || v->kind == KX_HEADER_VAR::kPoint2 ||
                      v->kind == KX_HEADER_VAR::kPoint3;
    switch (handlerKind) {
        case 0:
            return v->kind == KX_HEADER_VAR::kText ? v : nullptr;
        case 1:
            return real ? v : nullptr;
        default:
            return v->kind == KX_HEADER_VAR::kInteger ? v : nullptr;
    }
}

void TextHandler(KX_HEADER* h, const char* name, const char* text) {
    if (const KX_HEADER_VAR* v = Variable(name, 0); v != nullptr && !Empty(text))
        kxstr::Store(&Field<char*>(h, v), text);
}

void IntegerHandler(KX_HEADER* h, const char* name, int16 value) {
    if (const KX_HEADER_VAR* v = Variable(name, 2)) Field<int16>(h, v) = value;
}

void RealHandler(KX_HEADER* h, const char* name, const double reals[3]) {
    const KX_HEADER_VAR* v = Variable(name, 1);
    if (v == nullptr) return;
    if (v->kind == KX_HEADER_VAR::kReal) Field<double>(h, v) = reals[0];
    if (v->kind == KX_HEADER_VAR::kPoint2) Field<KX_PNT_2D>(h, v) = {reals[0], reals[1]};
    if (v->kind == KX_HEADER_VAR::kPoint3) Field<KX_PNT_3D>(h, v) = {reals[0], reals[1], reals[2]};
}

}  // namespace

int16 KX_DXFI_GET_HEADER(std::FILE* stream, KX_HEADER* header) {
    if (stream == nullptr || header == nullptr) return 0;
    if (KX_DXFI_FIND_HEADER_SECTION(stream, 0) != 0) return 0;
    int16 code = -1, integer = 0, kind = -1, count = 0;
    char name[KX_DXF_VALUE_SIZE], text[KX_DXF_VALUE_SIZE];
    double reals[3];
    for (;;) {
        const int16 n =
            KX_DXFI_GETNXT_HEADER_VAR(stream, name, text, &integer, reals, &kind, &code);
        if (n == 0) break;
        if (n == 1 && kind == 0) {
            TextHandler(header, name, text);
        } else if (n == 1 && kind == 2) {
            IntegerHandler(header, name, integer);
        } else if (n <= 3 && kind == 1) {
            RealHandler(header, name, reals);
        } else {
            continue;
        }
        if (count < 32767) ++count;
    }
    return count;
}

int16 KX_DXFI_READ_HEADER_SECTION(std::FILE* stream, KX_HEADER* header) {
    return KX_DXFI_GET_HEADER(stream, header) > 0 ? 0 : 1;
}

// ---- TABLES --------------------------------------------------------------------------------

namespace {

// Table fields convert even empty values (to 0) unless noted.
void Real(double& f, const char* v) { f = KX_DXF_REAL(v); }
void Int(int16& f, const char* v) { f = KX_DXF_INT(v); }
void Name(char** f, const char* v) { kxstr::StoreKeepEmpty(f, v); }  // empty text kept
void Text(char** f, const char* v) { kxstr::Store(f, v); }           // empty text: none

void Point2(KX_PNT_2D& p, int16 code, int16 base, const char* v) {
    if (code == base) Real(p.x, v);
    if (code == base + 10) Real(p.y, v);
}

void Point3(KX_PNT_3D& p, int16 code, int16 base, const char* v) {
    if (code == base) Real(p.x, v);
    if (code == base + 10) Real(p.y, v);
    if (code == base + 20) Real(p.z, v);
}

void StoreLayer(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_LAYER_TBL*>(r);
    switch (code) {
        case 2:
            Name(&t->name, v);
            break;
        case 6:
            Text(&t->linetype, v);
            break;
        case 62:
            Int(t->colour, v);
            break;
        case 70:
            Int(t->flags, v);
            break;
    }
}

void StoreLtype(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_LTYPE_TBL*>(r);
    switch (code) {
        case 2:
            Name(&t->name, v);
            break;
        case 3:
            Text(&t->description, v);
            break;
        case 40:
            Real(t->patternLength, v);
            break;
        case 49: {
            if (Empty(v)) break;
            if (t->dashes == nullptr) t->dashes = LL_CREATE_LIST();
            double* d = t->dashes != nullptr ? KX_CREATE_RNUMBER() : nullptr;
            if (d == nullptr) break;
            *d = KX_DXF_REAL(v);
            if (!LL_ADD_LIST_ITEM(t->dashes, LL_TAIL, d, KX_RNUMBER_TYPE)) kxalloc::Free(d);
            break;
        }
        case 70:
            Int(t->flags, v);
            break;
        case 72:
            Int(t->alignment, v);
            break;
        case 73:
            Int(t->dashCount, v);
            break;
    }
}

void StoreStyle(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_STYLE_TBL*>(r);
    switch (code) {
        case 2:
            Text(&t->name, v);
            break;
        case 3:
            Text(&t->font, v);
            break;
        case 4:
            Text(&t->bigFont, v);
            break;
        case 40:
            Real(t->height, v);
            break;
        case 41:
            Real(t->widthFactor, v);
            break;
        case 42:
            Real(t->lastHeight, v);
            break;
        case 50:
            Real(t->obliquing, v);
            break;
        case 70:
            Int(t->flags, v);
            break;
        case 71:
            Int(t->generation, v);
            break;
    }
}

void StoreView(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_VIEW_TBL*>(r);
    switch (code) {
        case 2:
            Name(&t->name, v);
            break;
        case 40:
            Real(t->height, v);
            break;
        case 41:
            Real(t->width, v);
            break;
        case 10:
        case 20:
            Point2(t->centre, code, 10, v);
            break;
        case 11:
        case 21:
        case 31:
            Point3(t->direction, code, 11, v);
            break;
        case 12:
        case 22:
        case 32:
            Point3(t->target, code, 12, v);
            break;
        case 42:
            Real(t->lens, v);
            break;
        case 43:
            Real(t->front, v);
            break;
        case 44:
            Real(t->back, v);
            break;
        case 50:
            Real(t->twist, v);
            break;
        case 70:
            Int(t->flags, v);
            break;
        case 71:
            Int(t->viewMode, v);
            break;
    }
}

void StoreUcs(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_UCS_TBL*>(r);
    switch (code) {
        case 2:
            Name(&t->name, v);
            break;
        case 10:
        case 20:
        case 30:
            Point3(t->origin, code, 10, v);
            break;
        case 11:
        case 21:
        case 31:
            Point3(t->xAxis, code, 11, v);
            break;
        case 12:
        case 22:
        case 32:
            Point3(t->yAxis, code, 12, v);
            break;
        case 70:
            Int(t->flags, v);
            break;
    }
}

void StoreVport(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_VPORT_TBL*>(r);
    KX_PNT_2D* points2[] = {&t->lowerLeft, &t->upperRight,  &t->centre,
                            &t->snapBase,  &t->snapSpacing, &t->gridSpacing};
    if ((code >= 10 && code <= 15) || (code >= 20 && code <= 25)) {
        Point2(*points2[code % 10], code, static_cast<int16>(10 + code % 10), v);
        return;
    }
    int16* ints[] = {&t->viewMode, &t->circleZoom, &t->fastZoom,  &t->ucsIcon,
                     &t->snapOn,   &t->gridOn,     &t->snapStyle, &t->snapIsopair};
    if (code >= 71 && code <= 78) {
        Int(*ints[code - 71], v);
        return;
    }
    double* reals[] = {&t->height, &t->aspect, &t->lens, &t->front, &t->back};
    if (code >= 40 && code <= 44) {
        Real(*reals[code - 40], v);
        return;
    }
    switch (code) {
        case 2:
            Name(&t->name, v);
            break;
        case 16:
        case 26:
        case 36:
            Point3(t->direction, code, 16, v);
            break;
        case 17:
        case 27:
        case 37:
            Point3(t->target, code, 17, v);
            break;
        case 50:
            Real(t->snapAngle, v);
            break;
        case 51:
            Real(t->twist, v);
            break;
        case 70:
            Int(t->flags, v);
            break;
        case 68:
            Int(t->status, v);
            break;
        case 69:
            Int(t->id, v);
            break;
    }
}

void StoreDimstyle(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_DIMSTYLE_TBL*>(r);
    char** texts[] = {&t->dimpost, &t->dimapost, &t->dimblk, &t->dimblk1, &t->dimblk2};
    double* r40[] = {&t->dimscale, &t->dimasz, &t->dimexo, &t->dimdli, &t->dimexe,
                     &t->dimrnd,   &t->dimdle, &t->dimtp,  &t->dimtm};
    double* r140[] = {&t->dimtxt,  &t->dimcen, &t->dimtsz,  &t->dimaltf,
                      &t->dimlfac, &t->dimtvp, &t->dimtfac, &t->dimgap};
    int16* i71[] = {&t->dimtol, &t->dimlim, &t->dimtih, &t->dimtoh,
                    &t->dimse1, &t->dimse2, &t->dimtad, &t->dimzin};
    int16* i170[] = {&t->dimalt,  &t->dimaltd, &t->dimtofl, &t->dimsah, &t->dimtix,
                     &t->dimsoxd, &t->dimclrd, &t->dimclre, &t->dimclrt};
    if (code == 2)
        Name(&t->name, v);
    else if (code >= 3 && code <= 7)
        Name(texts[code - 3], v);
    else if (code >= 40 && code <= 48)
        Real(*r40[code - 40], v);
    else if (code >= 140 && code <= 147)
        Real(*r140[code - 140], v);
    else if (code == 70)
        Int(t->flags, v);
    else if (code >= 71 && code <= 78)
        Int(*i71[code - 71], v);
    else if (code >= 170 && code <= 178)
        Int(*i170[code - 170], v);
}

void StoreAppid(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_APPID_TBL*>(r);
    if (code == 2) Name(&t->name, v);
    if (code == 70) Int(t->flags, v);
}

struct TableKind {
    const char* name;
    int16 kind;
    void* (*create)();
    void (*store)(void*, int16, const char*);
};

template <class T, T* (*Maker)()>
void* Create() {
    return Maker();
}

// In the order the table names are tried.
const TableKind kTables[] = {
    {"LTYPE", KX_LTYPE_TYPE, Create<KX_LTYPE_TBL, KX_CREATE_LTYPE_TBL>, StoreLtype},
    {"LAYER", KX_LAYER_TYPE, Create<KX_LAYER_TBL, KX_CREATE_LAYER_TBL>, StoreLayer},
    {"VPORT", KX_VPORT_TYPE, Create<KX_VPORT_TBL, KX_CREATE_VPORT_TBL>, StoreVport},
    {"VIEW", KX_VIEW_TYPE, Create<KX_VIEW_TBL, KX_CREATE_VIEW_TBL>, StoreView},
    {"STYLE", KX_STYLE_TYPE, Create<KX_STYLE_TBL, KX_CREATE_STYLE_TBL>, StoreStyle},
    {"UCS", KX_UCS_TYPE, Create<KX_UCS_TBL, KX_CREATE_UCS_TBL>, StoreUcs},
    {"DWGMGR", 9, nullptr, nullptr},
    {"DIMSTYLE", KX_DIMSTYLE_TYPE, Create<KX_DIMSTYLE_TBL, KX_CREATE_DIMSTYLE_TBL>, StoreDimstyle},
    {"APPID", KX_APPID_TYPE, Create<KX_APPID_TBL, KX_CREATE_APPID_TBL>, StoreAppid},
};

const TableKind* FindTable(const char* name) {
    for (const TableKind& t : kTables)
        if (Is(name, t.name)) return &t;
    return nullptr;
}

const TableKind* TableOfKind(int16 kind) {
    for (const TableKind& t : kTables)
        if (t.kind == kind) return &t;
    return nullptr;
}

void Append(LL_LIST_HDR* list, int16 kind, void* record) {
    if (record == nullptr) return;
    if (!LL_ADD_LIST_ITEM(list, LL_TAIL, record, kind)) KX_PURGE_TABLE_RECORD(kind, record);
}

// One table's records, up to and including its ENDTAB: 0 a table without records, 1 otherwise
// (also at the end of the file, where the record being read is dropped).
int16 ReadTable(std::FILE* stream, LL_LIST_HDR* list, const TableKind& t) {
    // Without a list of the caller's the records are read and then freed.
    LL_LIST_HDR* own = list == nullptr ? LL_CREATE_LIST() : nullptr;
    LL_LIST_HDR* target = list != nullptr ? list : own;
    auto finish = [&](int16 result) {
        if (own != nullptr) KX_PURGE_TABLES(own);
        return result;
    };
    if (target == nullptr) return 1;
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE];
    for (;;) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return finish(1);
        if (IsMarker(code, value, t.name)) break;
        if (IsMarker(code, value, "ENDTAB")) return finish(0);
    }
    void* record = t.create();
    for (;;) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) {
            KX_PURGE_TABLE_RECORD(t.kind, record);
            return finish(1);
        }
        if (code == 0) {
            if (Is(value, t.name)) {
                Append(target, t.kind, record);
                record = t.create();
            } else if (Is(value, "ENDTAB")) {
                Append(target, t.kind, record);
                return finish(1);
            }
            continue;
        }
        if (record != nullptr) t.store(record, code, value);
    }
}

}  // namespace

#define KX_TABLE_READER(function, kind)                     \
    int16 function(std::FILE* stream, LL_LIST_HDR* list) {  \
        if (stream == nullptr) return 1;                    \
        return ReadTable(stream, list, *TableOfKind(kind)); \
    }
KX_TABLE_READER(KX_DXFI_GET_VPORT_TBL, KX_VPORT_TYPE)
KX_TABLE_READER(KX_DXFI_GET_LTYPE_TBL, KX_LTYPE_TYPE)
KX_TABLE_READER(KX_DXFI_GET_LAYER_TBL, KX_LAYER_TYPE)
KX_TABLE_READER(KX_DXFI_GET_STYLE_TBL, KX_STYLE_TYPE)
KX_TABLE_READER(KX_DXFI_GET_VIEW_TBL, KX_VIEW_TYPE)
KX_TABLE_READER(KX_DXFI_GET_UCS_TBL, KX_UCS_TYPE)
KX_TABLE_READER(KX_DXFI_GET_APPID_TBL, KX_APPID_TYPE)
KX_TABLE_READER(KX_DXFI_GET_DIMSTYLE_TBL, KX_DIMSTYLE_TYPE)
#undef KX_TABLE_READER

int16 KX_DXFI_LOAD_TABLES(std::FILE* stream, LL_LIST_HDR* list, int16 kind) {
    if (stream == nullptr) return 1;
    bool tableRead = false;
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE];
    bool pending = false;  // a group 0 met where a table name was expected
    for (;;) {
        if (!pending && KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
        pending = false;
        if (code != 0) continue;
        if (Is(value, "ENDTAB")) {
            if (kind != 0 && tableRead) break;
            continue;
        }
        if (Is(value, "ENDSEC")) break;
        if (!Is(value, "TABLE")) {
            if (kind == 0) return 3;
            continue;
        }
        // The table's name is the first group 2 among the next two groups.
        for (int i = 0; i < 2; ++i) {
            if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
            if (code == 0) {
                pending = true;  // a record or marker: handled as the loop's next group
                break;
            }
            if (code != 2) continue;
            const TableKind* t = FindTable(value);
            if (t == nullptr) return 4;
            if ((t->kind == kind || kind == 0) && t->create != nullptr) {
                tableRead = true;
                ReadTable(stream, list, *t);
            }
            break;
        }
    }
    return tableRead ? 0 : 2;
}

int16 KX_DXFI_READ_TABLES_SECTION(std::FILE* stream, KX_DATA_AREA* area) {
    if (area == nullptr) return 1;
    for (int16 kind = 3; kind <= 12; ++kind) {
        if (KX_DXFI_FIND_TABLE_SECTION(stream, 0) != 0) return 1;
        LL_LIST_HDR* list = nullptr;
        switch (kind) {
            case KX_VPORT_TYPE:
                list = area->vports;
                break;
            case KX_LTYPE_TYPE:
                list = area->ltypes;
                break;
            case KX_LAYER_TYPE:
                list = area->layers;
                break;
            case KX_STYLE_TYPE:
                list = area->styles;
                break;
            case KX_VIEW_TYPE:
                list = area->views;
                break;
            case KX_UCS_TYPE:
                list = area->ucs;
                break;
            case KX_APPID_TYPE:
                list = area->appids;
                break;
            case KX_DIMSTYLE_TYPE:
                list = area->dimstyles;
                break;
            default:
                continue;  // 9 and 10
        }
        if (list == nullptr) continue;
        switch (KX_DXFI_LOAD_TABLES(stream, list, kind)) {
            case 1:
                KX_DISPLAY_MSG("ABEND", 0, "kx_dxfi_read_tables_section");
                return 1;
            case 2:
                if (kind <= KX_STYLE_TYPE) Append(list, kind, TableOfKind(kind)->create());
                break;
            case 3:
                KX_DISPLAY_MSG("UNKGROUP", 0, "kx_dxfi_read_tables_section");
                break;
            case 4:
                KX_DISPLAY_MSG("UNKTABLE", 0, "kx_dxfi_read_tables_section");
                break;
            default:
                break;
        }
    }
    return 0;
}

}  // namespace vek
