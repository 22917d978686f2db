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
    // One call reads one variable, but its end shows only once the next group's code has been
    // read. That code stays in *code for the next call, which then starts with the value line. The
    // result is the number of groups after the name: a point given as 10, 20, 30 returns 3.
    if (stream == nullptr) return 0;
    char line[KX_DXF_VALUE_SIZE];
    // A negative code marks the first call, when no code line has been read ahead yet. Later calls
    // must pass *code back unchanged, or code and value lines would be taken for each other.
    if (*code < 0) {
        if (!ReadLine(stream, line, sizeof(line))) return 0;
        *code = KX_DXF_INT(line);
    }
    // Both name and text must hold KX_DXF_VALUE_SIZE characters, since a line is read or copied
    // into them up to that size.
    if (!ReadLine(stream, name, KX_DXF_VALUE_SIZE)) return 0;
    // A group other than 9 here, such as the 0 of ENDSEC, means there are no more variables.
    if (*code != 9) return 0;
    // The working area starts clear for every variable, so a point given with fewer components
    // than it has never takes the previous variable's values.
    text[0] = '\0';
    *integer = 0;
    reals[0] = reals[1] = reals[2] = 0;
    *kind = -1;
    int16 position = 0;
    for (;;) {
        // At the end of the file the groups read so far still count; the next call then fails on
        // its own first read and returns 0.
        if (!ReadLine(stream, line, sizeof(line))) return position;
        *code = KX_DXF_INT(line);
        if (*code == 9 || *code == 0) return position;
        if (!ReadLine(stream, line, sizeof(line))) return 0;
        const int16 c = *code;
        if (c < 10 || c == 999) {
            std::memcpy(text, line, std::strlen(line) + 1);
            *kind = 0;
        } else if ((c >= 10 && c <= 59) || (c >= 210 && c <= 239)) {
            // Components are placed by their order among the groups, not by their code: 10, 20, 30
            // fill reals[0], [1] and [2]. A fourth is counted but not stored, so the caller sees a
            // count above 3 and can pass the variable over.
            if (position < 3) reals[position] = KX_DXF_REAL(line);
            *kind = 1;
        } else if (c >= 60 && c <= 79) {
            *integer = KX_DXF_INT(line);
            *kind = 2;
        }
        // The count stops at 32767 instead of wrapping, because a wrapped count could come out as
        // 0 or below and be taken for the end or for a small point.
        if (position < 32767) ++position;
    }
}

namespace {

// T must be the type that var->kind stands for, as the offset alone carries no type. The handlers
// below make sure of this by going through Variable first.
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
    // The numbers are those KX_DXFI_GETNXT_HEADER_VAR puts in *kind: 0 text, 1 real, 2 integer. A
    // mismatch gives null, so a variable whose group in the file is of another type than its field
    // leaves the field alone.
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

// The field's kind, not the number of groups read, decides how many components are taken. A 3D
// point given as 10 and 20 only gets z = 0, since reals is cleared for each variable.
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
    // The -1 makes the first call read its own code line; from then on code carries the group read
    // ahead from call to call.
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
            // Variables of another shape, such as two text groups or four reals, are passed over
            // and not counted.
            continue;
        }
        // Names that KX_FIND_HEADER_VAR does not know count as well, because the handlers report
        // nothing back. A count above 0 means variables were read, not that a field was set.
        if (count < 32767) ++count;
    }
    return count;
}

// Turns the count into a status: 0 when at least one variable was counted, 1 for a missing
// section, a null argument or nothing usable.
int16 KX_DXFI_READ_HEADER_SECTION(std::FILE* stream, KX_HEADER* header) {
    return KX_DXFI_GET_HEADER(stream, header) > 0 ? 0 : 1;
}

// ---- TABLES --------------------------------------------------------------------------------

namespace {

// Table groups convert even an empty value (to 0); an empty text is none.
struct FTableValues {
    static void Real(double& f, const char* v) { f = KX_DXF_REAL(v); }
    static void Int(int16& f, const char* v) { f = KX_DXF_INT(v); }
    static void Text(char** f, const char* v) { kxstr::Store(f, v); }
};
// A record's name keeps an empty text as the empty name.
void Name(char** f, const char* v) { kxstr::StoreKeepEmpty(f, v); }

// Gives the typed group tables the untyped signature TableKind::store needs. T is deduced from the
// table, so each wrapper must be paired with the maker of the same record type. Codes outside the
// table are ignored.
template <class T, std::size_t N>
void Store(void* r, const FGroup<T> (&groups)[N], int16 code, const char* v) {
    StoreGroup<FTableValues>(*static_cast<T*>(r), groups, code, v);
}

constexpr FGroup<KX_LAYER_TBL> kLayerGroups[] = {
    {2, &KX_LAYER_TBL::name, Name},
    {6, &KX_LAYER_TBL::linetype},
    {62, &KX_LAYER_TBL::colour},
    {70, &KX_LAYER_TBL::flags},
};
void StoreLayer(void* r, int16 code, const char* v) { Store(r, kLayerGroups, code, v); }

constexpr FGroup<KX_LTYPE_TBL> kLtypeGroups[] = {
    {2, &KX_LTYPE_TBL::name, Name},     {3, &KX_LTYPE_TBL::description},
    {40, &KX_LTYPE_TBL::patternLength}, {70, &KX_LTYPE_TBL::flags},
    {72, &KX_LTYPE_TBL::alignment},     {73, &KX_LTYPE_TBL::dashCount},
};
// Group 49 comes once per dash, so its values are collected in a list in file order, where a plain
// field would keep just the last. The dashCount of group 73 is stored as given and not compared
// with the list.
void StoreLtype(void* r, int16 code, const char* v) {
    auto* t = static_cast<KX_LTYPE_TBL*>(r);
    if (code != 49) {
        Store(r, kLtypeGroups, code, v);
        return;
    }
    // An empty value is skipped here, though other table numbers turn it into 0, since it would
    // add a dash of length 0 to the pattern.
    if (Empty(v)) return;
    if (t->dashes == nullptr) t->dashes = LL_CREATE_LIST();
    double* d = t->dashes != nullptr ? KX_CREATE_RNUMBER() : nullptr;
    if (d == nullptr) return;
    *d = KX_DXF_REAL(v);
    // The list owns the number only once it has been added; until then it must be freed here.
    if (!LL_ADD_LIST_ITEM(t->dashes, LL_TAIL, d, KX_RNUMBER_TYPE)) kxalloc::Free(d);
}

// The name has no Name store here, so an empty style name is stored as none, while the other
// tables keep it as an empty string.
constexpr FGroup<KX_STYLE_TBL> kStyleGroups[] = {
    {2, &KX_STYLE_TBL::name},         {3, &KX_STYLE_TBL::font},
    {4, &KX_STYLE_TBL::bigFont},      {40, &KX_STYLE_TBL::height},
    {41, &KX_STYLE_TBL::widthFactor}, {42, &KX_STYLE_TBL::lastHeight},
    {50, &KX_STYLE_TBL::obliquing},   {70, &KX_STYLE_TBL::flags},
    {71, &KX_STYLE_TBL::generation},
};
void StoreStyle(void* r, int16 code, const char* v) { Store(r, kStyleGroups, code, v); }

constexpr FGroup<KX_VIEW_TBL> kViewGroups[] = {
    {2, &KX_VIEW_TBL::name, Name}, {40, &KX_VIEW_TBL::height},    {41, &KX_VIEW_TBL::width},
    {10, &KX_VIEW_TBL::centre},    {11, &KX_VIEW_TBL::direction}, {12, &KX_VIEW_TBL::target},
    {42, &KX_VIEW_TBL::lens},      {43, &KX_VIEW_TBL::front},     {44, &KX_VIEW_TBL::back},
    {50, &KX_VIEW_TBL::twist},     {70, &KX_VIEW_TBL::flags},     {71, &KX_VIEW_TBL::viewMode},
};
void StoreView(void* r, int16 code, const char* v) { Store(r, kViewGroups, code, v); }

constexpr FGroup<KX_UCS_TBL> kUcsGroups[] = {
    {2, &KX_UCS_TBL::name, Name}, {10, &KX_UCS_TBL::origin}, {11, &KX_UCS_TBL::xAxis},
    {12, &KX_UCS_TBL::yAxis},     {70, &KX_UCS_TBL::flags},
};
void StoreUcs(void* r, int16 code, const char* v) { Store(r, kUcsGroups, code, v); }

using Vport = KX_VPORT_TBL;
// FindGroup takes the first match, and a point also claims the codes 10 and, in 3D, 20 above its
// own. The highest a point can reach here is 17 + 20 = 37, below the first scalar at 40. A new
// entry must keep clear of these codes.
constexpr FGroup<Vport> kVportGroups[] = {
    {2, &Vport::name, Name},   {10, &Vport::lowerLeft}, {11, &Vport::upperRight},
    {12, &Vport::centre},      {13, &Vport::snapBase},  {14, &Vport::snapSpacing},
    {15, &Vport::gridSpacing}, {16, &Vport::direction}, {17, &Vport::target},
    {40, &Vport::height},      {41, &Vport::aspect},    {42, &Vport::lens},
    {43, &Vport::front},       {44, &Vport::back},      {50, &Vport::snapAngle},
    {51, &Vport::twist},       {70, &Vport::flags},     {68, &Vport::status},
    {69, &Vport::id},          {71, &Vport::viewMode},  {72, &Vport::circleZoom},
    {73, &Vport::fastZoom},    {74, &Vport::ucsIcon},   {75, &Vport::snapOn},
    {76, &Vport::gridOn},      {77, &Vport::snapStyle}, {78, &Vport::snapIsopair},
};
void StoreVport(void* r, int16 code, const char* v) { Store(r, kVportGroups, code, v); }

using Dimstyle = KX_DIMSTYLE_TBL;
constexpr FGroup<Dimstyle> kDimstyleGroups[] = {
    {2, &Dimstyle::name, Name},   {3, &Dimstyle::dimpost, Name}, {4, &Dimstyle::dimapost, Name},
    {5, &Dimstyle::dimblk, Name}, {6, &Dimstyle::dimblk1, Name}, {7, &Dimstyle::dimblk2, Name},
    {40, &Dimstyle::dimscale},    {41, &Dimstyle::dimasz},       {42, &Dimstyle::dimexo},
    {43, &Dimstyle::dimdli},      {44, &Dimstyle::dimexe},       {45, &Dimstyle::dimrnd},
    {46, &Dimstyle::dimdle},      {47, &Dimstyle::dimtp},        {48, &Dimstyle::dimtm},
    {140, &Dimstyle::dimtxt},     {141, &Dimstyle::dimcen},      {142, &Dimstyle::dimtsz},
    {143, &Dimstyle::dimaltf},    {144, &Dimstyle::dimlfac},     {145, &Dimstyle::dimtvp},
    {146, &Dimstyle::dimtfac},    {147, &Dimstyle::dimgap},      {70, &Dimstyle::flags},
    {71, &Dimstyle::dimtol},      {72, &Dimstyle::dimlim},       {73, &Dimstyle::dimtih},
    {74, &Dimstyle::dimtoh},      {75, &Dimstyle::dimse1},       {76, &Dimstyle::dimse2},
    {77, &Dimstyle::dimtad},      {78, &Dimstyle::dimzin},       {170, &Dimstyle::dimalt},
    {171, &Dimstyle::dimaltd},    {172, &Dimstyle::dimtofl},     {173, &Dimstyle::dimsah},
    {174, &Dimstyle::dimtix},     {175, &Dimstyle::dimsoxd},     {176, &Dimstyle::dimclrd},
    {177, &Dimstyle::dimclre},    {178, &Dimstyle::dimclrt},
};
void StoreDimstyle(void* r, int16 code, const char* v) { Store(r, kDimstyleGroups, code, v); }

constexpr FGroup<KX_APPID_TBL> kAppidGroups[] = {{2, &KX_APPID_TBL::name, Name},
                                                 {70, &KX_APPID_TBL::flags}};
void StoreAppid(void* r, int16 code, const char* v) { Store(r, kAppidGroups, code, v); }

// Lets one reading loop serve all tables. The kind is also the item type in the list and tells
// KX_PURGE_TABLE_RECORD what to free, so kind, create and store must belong to the same record
// type. A null create marks a table that is recognised but not read.
struct TableKind {
    const char* name;
    int16 kind;
    void* (*create)();
    void (*store)(void*, int16, const char*);
    LL_LIST_HDR* KX_DATA_AREA::*list;  // where a data area keeps the records
};

// A function returning T* cannot be used as one returning void*, so this wrapper does the pointer
// conversion.
template <class T, T* (*Maker)()>
void* Create() {
    return Maker();
}

// In the order the table names are tried.
const TableKind kTables[] = {
    {"LTYPE", KX_LTYPE_TYPE, Create<KX_LTYPE_TBL, KX_CREATE_LTYPE_TBL>, StoreLtype,
     &KX_DATA_AREA::ltypes},
    {"LAYER", KX_LAYER_TYPE, Create<KX_LAYER_TBL, KX_CREATE_LAYER_TBL>, StoreLayer,
     &KX_DATA_AREA::layers},
    {"VPORT", KX_VPORT_TYPE, Create<KX_VPORT_TBL, KX_CREATE_VPORT_TBL>, StoreVport,
     &KX_DATA_AREA::vports},
    {"VIEW", KX_VIEW_TYPE, Create<KX_VIEW_TBL, KX_CREATE_VIEW_TBL>, StoreView,
     &KX_DATA_AREA::views},
    {"STYLE", KX_STYLE_TYPE, Create<KX_STYLE_TBL, KX_CREATE_STYLE_TBL>, StoreStyle,
     &KX_DATA_AREA::styles},
    {"UCS", KX_UCS_TYPE, Create<KX_UCS_TBL, KX_CREATE_UCS_TBL>, StoreUcs, &KX_DATA_AREA::ucs},
    {"DWGMGR", 9, nullptr, nullptr, nullptr},
    {"DIMSTYLE", KX_DIMSTYLE_TYPE, Create<KX_DIMSTYLE_TBL, KX_CREATE_DIMSTYLE_TBL>, StoreDimstyle,
     &KX_DATA_AREA::dimstyles},
    {"APPID", KX_APPID_TYPE, Create<KX_APPID_TBL, KX_CREATE_APPID_TBL>, StoreAppid,
     &KX_DATA_AREA::appids},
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

// Takes over the record: it ends up in the list or is freed. Null, from a maker that failed, is
// skipped.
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
    // Passes over the groups between the table's name and its first record, such as the 70 of the
    // table itself, so they do not end up in a record.
    for (;;) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return finish(1);
        if (IsMarker(code, value, t.name)) break;
        if (IsMarker(code, value, "ENDTAB")) return finish(0);
    }
    // The record may be null when memory runs out. Its groups are still read, so only that record
    // is lost and the next one starts at the right place.
    void* record = t.create();
    for (;;) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) {
            KX_PURGE_TABLE_RECORD(t.kind, record);
            return finish(1);
        }
        if (code == 0) {
            // A record has no end marker of its own: the next group 0 with the table's name closes
            // it and opens another, and ENDTAB closes the last. LAYER, LAYER, ENDTAB thus gives
            // two records.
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

// The kind must have an entry in kTables, since the result of TableOfKind is dereferenced
// unchecked. A null list is allowed; ReadTable then reads the records and frees them.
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
    // Kind 0 reads every table into the one list, any other kind just its own. Returns 0 when a
    // table was read, 1 at the end of the file or without a stream, 2 when the section has no such
    // table, 3 for an unexpected group 0 under kind 0, and 4 for an unknown table name.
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
            // ReadTable consumes the ENDTAB of the table it reads, so the one that stops the
            // search here belongs to a later table that was passed over. If none follows, ENDSEC
            // ends the loop.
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
            // One other group may stand before the name: with a handle (5) and then 2, the second
            // pass finds it.
            if (code != 2) continue;
            const TableKind* t = FindTable(value);
            if (t == nullptr) return 4;
            if ((t->kind == kind || kind == 0) && t->create != nullptr) {
                // Set before reading and whatever ReadTable returns, so a table without records
                // still counts as found and does not lead to result 2.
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
    // Each kind gets its own pass from the start of the section, because the previous pass has
    // moved the stream on. The tables may therefore stand in any order in the file.
    for (int16 kind = 3; kind <= 12; ++kind) {
        if (KX_DXFI_FIND_TABLE_SECTION(stream, 0) != 0) return 1;
        const TableKind* t = TableOfKind(kind);
        if (t == nullptr || t->list == nullptr) continue;  // 9 and 10
        LL_LIST_HDR* list = area->*t->list;
        if (list == nullptr) continue;
        switch (KX_DXFI_LOAD_TABLES(stream, list, kind)) {
            case 1:
                KX_DISPLAY_MSG("ABEND", 0, "kx_dxfi_read_tables_section");
                return 1;
            case 2:
                // The table is absent, so kinds up to KX_STYLE_TYPE get one record with the
                // maker's initial values. This relies on the numeric order of the kind constants.
                // A table that is present but empty gets none.
                if (kind <= KX_STYLE_TYPE) Append(list, kind, t->create());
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
