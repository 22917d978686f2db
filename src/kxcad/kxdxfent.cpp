// kxdxfent.cpp — the DXF entity readers: one entity at a time into an entity record with its
// type data; INSERT brings its ATTRIBs, POLYLINE its VERTEXes.
#include <vector>

#include "kxcad/kxalloc.h"
#include "kxcad/kxdxf.h"
#include "kxcad/kxdxfio.h"

namespace vek {

using namespace kxdxf;

namespace {

// These are looked up before a kind's own groups, so a code listed here never reaches a kind's
// store function. A point is entered once, under its first code.
constexpr FGroup<KX_ENTITY> kCommonGroups[] = {
    {5, &KX_ENTITY::handle},      {6, &KX_ENTITY::linetype},    {8, &KX_ENTITY::layer},
    {38, &KX_ENTITY::elevation},  {39, &KX_ENTITY::thickness},  {62, &KX_ENTITY::colour},
    {67, &KX_ENTITY::paperSpace}, {210, &KX_ENTITY::extrusion},
};

// A group every entity has, stored into the entity (none for null) with one look-up: false
// when the code is none of them, for the kind's own groups to take.
bool StoreCommon(KX_ENTITY* e, int16 code, const char* value) {
    const FGroup<KX_ENTITY>* g = FindGroup(kCommonGroups, code);
    if (g == nullptr) return false;
    // A common group is reported as taken even when there is no entity to hold it. Otherwise a
    // reader whose record could not be made would hand it on to the type data.
    if (e == nullptr || value == nullptr) return true;
    StoreInto<FEntityValues>(*e, g, code, value);
    // Another layer name: the slot found for the old one no longer holds.
    if (code == 8) e->layerSlotStamp = 0;
    return true;
}

// The groups of each kind's type data (void: the kind's record).
template <class T, std::size_t N>
void Store(void* d, const FGroup<T> (&groups)[N], int16 c, const char* v) {
    // The data arrives as void* so that every kind's store function has the one signature
    // ReadSimple expects. Nothing checks the cast: the function must be paired with the type that
    // the data was created for.
    StoreGroup<FEntityValues>(*static_cast<T*>(d), groups, c, v);
}

constexpr FGroup<KX_PNT_ENT> kPointGroups[] = {{10, &KX_PNT_ENT::point}, {50, &KX_PNT_ENT::angle}};
void StorePoint(void* d, int16 c, const char* v) { Store(d, kPointGroups, c, v); }

constexpr FGroup<KX_LINE_ENT> kLineGroups[] = {{10, &KX_LINE_ENT::start}, {11, &KX_LINE_ENT::end}};
void StoreLine(void* d, int16 c, const char* v) { Store(d, kLineGroups, c, v); }

constexpr FGroup<KX_CIRCLE_ENT> kCircleGroups[] = {{10, &KX_CIRCLE_ENT::centre},
                                                   {40, &KX_CIRCLE_ENT::radius}};
void StoreCircle(void* d, int16 c, const char* v) { Store(d, kCircleGroups, c, v); }

constexpr FGroup<KX_ARC_ENT> kArcGroups[] = {{10, &KX_ARC_ENT::centre},
                                             {40, &KX_ARC_ENT::radius},
                                             {50, &KX_ARC_ENT::start},
                                             {51, &KX_ARC_ENT::end}};
void StoreArc(void* d, int16 c, const char* v) { Store(d, kArcGroups, c, v); }

// The tens of the code choose the axis and the units the corner. Code 23 matches at i = 3 with
// axis 10 and sets corner[3].y; codes outside 10-13, 20-23 and 30-33 change nothing.
void StoreCorners(KX_PNT_3D corner[4], int16 c, const char* v) {
    for (int16 i = 0; i < 4; ++i) {
        const int axis = c - (10 + i);
        if (axis == 0 || axis == 10 || axis == 20)
            SetReal(axis == 0 ? corner[i].x : axis == 10 ? corner[i].y : corner[i].z, v);
    }
}

void StoreSolid(void* d, int16 c, const char* v) {
    StoreCorners(static_cast<KX_SOLID_ENT*>(d)->corner, c, v);
}

void Store3dFace(void* d, int16 c, const char* v) {
    auto* f = static_cast<KX_3DFACE_ENT*>(d);
    StoreCorners(f->corner, c, v);
    if (c == 70) SetInt(f->invisible, v);
}

// An empty style name becomes STANDARD. This runs only when a group 7 arrives.
void StyleName(char** style, const char* v) { kxstr::Store(style, Empty(v) ? "STANDARD" : v); }

// Vertical alignment comes from 73 here but from 74 in the attribute kinds, where 73 is the field
// length, so the tables cannot be merged.
constexpr FGroup<KX_TEXT_ENT> kTextGroups[] = {
    {10, &KX_TEXT_ENT::insertion},  {11, &KX_TEXT_ENT::alignment},
    {40, &KX_TEXT_ENT::height},     {1, &KX_TEXT_ENT::text},
    {50, &KX_TEXT_ENT::rotation},   {41, &KX_TEXT_ENT::widthFactor},
    {51, &KX_TEXT_ENT::obliquing},  {7, &KX_TEXT_ENT::style, StyleName},
    {71, &KX_TEXT_ENT::generation}, {72, &KX_TEXT_ENT::hJustify},
    {73, &KX_TEXT_ENT::vAlign},
};
void StoreText(void* d, int16 c, const char* v) { Store(d, kTextGroups, c, v); }

constexpr FGroup<KX_SHAPE_ENT> kShapeGroups[] = {
    {10, &KX_SHAPE_ENT::insertion},   {40, &KX_SHAPE_ENT::size},
    {2, &KX_SHAPE_ENT::name},         {50, &KX_SHAPE_ENT::rotation},
    {41, &KX_SHAPE_ENT::widthFactor}, {51, &KX_SHAPE_ENT::obliquing},
};
void StoreShape(void* d, int16 c, const char* v) { Store(d, kShapeGroups, c, v); }

// An attribute definition has a prompt [3] besides what an attribute has.
template <class T>
constexpr FGroup<T> kAttributeGroups[] = {
    {10, &T::insertion},   {11, &T::alignment}, {40, &T::height},          {1, &T::value},
    {2, &T::tag},          {70, &T::flags},     {73, &T::fieldLength},     {50, &T::rotation},
    {41, &T::widthFactor}, {51, &T::obliquing}, {7, &T::style, StyleName}, {71, &T::generation},
    {72, &T::hJustify},    {74, &T::vAlign},
};

void StoreAttdef(void* d, int16 c, const char* v) {
    // The prompt is handled here because the attribute table is shared with a type that has none.
    if (c == 3)
        SetText(&static_cast<KX_ATTDEF_ENT*>(d)->prompt, v);
    else
        Store(d, kAttributeGroups<KX_ATTDEF_ENT>, c, v);
}

void StoreAttrib(void* d, int16 c, const char* v) {
    Store(d, kAttributeGroups<KX_ATTRIB_ENT>, c, v);
}

constexpr FGroup<KX_VERTEX_ENT> kVertexGroups[] = {
    {10, &KX_VERTEX_ENT::point}, {40, &KX_VERTEX_ENT::startWidth}, {41, &KX_VERTEX_ENT::endWidth},
    {42, &KX_VERTEX_ENT::bulge}, {70, &KX_VERTEX_ENT::flags},      {50, &KX_VERTEX_ENT::tangent},
};
void StoreVertex(void* d, int16 c, const char* v) {
    auto* x = static_cast<KX_VERTEX_ENT*>(d);
    // The four codes fill consecutive elements, so 73 goes to index[2].
    if (c >= 71 && c <= 74)
        SetInt(x->index[c - 71], v);
    else
        Store(d, kVertexGroups, c, v);
}

constexpr FGroup<KX_DIM_ENT> kDimGroups[] = {
    {10, &KX_DIM_ENT::definition}, {11, &KX_DIM_ENT::textMiddle}, {12, &KX_DIM_ENT::clone},
    {13, &KX_DIM_ENT::def13},      {14, &KX_DIM_ENT::def14},      {15, &KX_DIM_ENT::def15},
    {16, &KX_DIM_ENT::def16},      {1, &KX_DIM_ENT::text},        {2, &KX_DIM_ENT::block},
    {3, &KX_DIM_ENT::style},       {40, &KX_DIM_ENT::leader},     {50, &KX_DIM_ENT::rotation},
    {51, &KX_DIM_ENT::horizontal}, {52, &KX_DIM_ENT::obliquing},  {53, &KX_DIM_ENT::textRotation},
    {70, &KX_DIM_ENT::dimType},
};
void StoreDim(void* d, int16 c, const char* v) { Store(d, kDimGroups, c, v); }

// The follow flag is stored for the caller only; KX_DXFI_GET_INSERT decides by the ATTRIB groups
// it actually meets.
constexpr FGroup<KX_INSERT_ENT> kInsertGroups[] = {
    {10, &KX_INSERT_ENT::insertion},  {66, &KX_INSERT_ENT::follow},
    {2, &KX_INSERT_ENT::block},       {41, &KX_INSERT_ENT::xScale},
    {42, &KX_INSERT_ENT::yScale},     {43, &KX_INSERT_ENT::zScale},
    {50, &KX_INSERT_ENT::rotation},   {70, &KX_INSERT_ENT::columns},
    {71, &KX_INSERT_ENT::rows},       {44, &KX_INSERT_ENT::columnSpacing},
    {45, &KX_INSERT_ENT::rowSpacing},
};
void StoreInsert(void* d, int16 c, const char* v) { Store(d, kInsertGroups, c, v); }

// The widths 40 and 41 matter beyond this record, as KX_DXFI_GET_POLYLINE hands them to each
// vertex as its defaults.
constexpr FGroup<KX_POLYLINE_ENT> kPolylineGroups[] = {
    {10, &KX_POLYLINE_ENT::elevation}, {66, &KX_POLYLINE_ENT::follow},
    {70, &KX_POLYLINE_ENT::flags},     {40, &KX_POLYLINE_ENT::startWidth},
    {41, &KX_POLYLINE_ENT::endWidth},  {71, &KX_POLYLINE_ENT::meshM},
    {72, &KX_POLYLINE_ENT::meshN},     {73, &KX_POLYLINE_ENT::densityM},
    {74, &KX_POLYLINE_ENT::densityN},  {75, &KX_POLYLINE_ENT::surfaceType},
};
void StorePolyline(void* d, int16 c, const char* v) { Store(d, kPolylineGroups, c, v); }

// Per VIEWPORT: the occurrence counters of its extended-data groups.
struct ViewportCounters {
    // Extended data repeats the same code for different fields, so the count of earlier values is
    // what tells the fields apart.
    int c1010 = 0, c1020 = 0, c1030 = 0, c1040 = 0, c1070 = 0;
};

constexpr FGroup<KX_VIEWPORT_ENT> kViewportGroups[] = {
    {10, &KX_VIEWPORT_ENT::centre}, {40, &KX_VIEWPORT_ENT::width}, {41, &KX_VIEWPORT_ENT::height},
    {68, &KX_VIEWPORT_ENT::status}, {69, &KX_VIEWPORT_ENT::id},
};

// The plain viewport groups are tried first, then the text groups, then the numeric ones whose
// target depends on the counters. The counters must live as long as one entity and start at 0.
void StoreViewport(KX_VIEWPORT_ENT* p, ViewportCounters& n, int16 c, const char* v) {
    if (StoreGroup<FEntityValues>(*p, kViewportGroups, c, v)) return;
    switch (c) {
        case 1001:
            std::strncpy(p->application, v, sizeof(p->application) - 1);
            // strncpy writes no terminator when the text fills the room it is given.
            p->application[sizeof(p->application) - 1] = '\0';
            return;
        case 1002:
            std::strncpy(p->control, v, sizeof(p->control) - 1);
            p->control[sizeof(p->control) - 1] = '\0';
            return;
        case 1003: {
            if (Empty(v)) return;
            // The list is made when the first layer name arrives, and later names are added at its
            // tail, in file order.
            if (p->frozenLayers == nullptr) p->frozenLayers = LL_CREATE_LIST();
            char* name = p->frozenLayers != nullptr ? kxstr::Copy(v) : nullptr;
            // A name the list did not accept still belongs to this code and has to be freed here.
            if (name != nullptr &&
                !LL_ADD_LIST_ITEM(p->frozenLayers, LL_TAIL, name, KX_STRING_TYPE))
                kxalloc::Free(name);
            return;
        }
        default:
            break;
    }
    if (Empty(v)) return;  // an empty value is passed over without counting
    const double r = KX_DXF_REAL(v);
    switch (c) {
        case 1010:
        case 1020:
        case 1030: {
            // Each axis keeps its own count, so the first value of each code goes to the view
            // target and the second to the view direction; later ones are counted but not stored.
            int& k = c == 1010 ? n.c1010 : c == 1020 ? n.c1020 : n.c1030;
            KX_PNT_3D* pt = k == 0 ? &p->viewTarget : k == 1 ? &p->viewDirection : nullptr;
            if (pt != nullptr) (c == 1010 ? pt->x : c == 1020 ? pt->y : pt->z) = r;
            ++k;
            return;
        }
        case 1040: {
            // The order of this array is the meaning of the values: the third 1040 finds the
            // counter at 2 and sets viewCentreX. Moving an entry would shift values into the wrong
            // fields.
            double* fields[] = {&p->twist,        &p->viewHeight,   &p->viewCentreX,
                                &p->viewCentreY,  &p->lens,         &p->front,
                                &p->back,         &p->snapAngle,    &p->snapBaseX,
                                &p->snapBaseY,    &p->snapSpacingX, &p->snapSpacingY,
                                &p->gridSpacingX, &p->gridSpacingY};
            // Values after the fourteenth are counted but have no field, which keeps the index
            // inside the array.
            if (n.c1040 < 14) *fields[n.c1040] = r;
            ++n.c1040;
            return;
        }
        case 1070: {
            // Works by position like the 1040 values: the fifth 1070 finds the counter at 4 and
            // sets ucsIcon.
            int16* fields[] = {&p->version,     &p->viewMode,    &p->circleZoom, &p->fastZoom,
                               &p->ucsIcon,     &p->snapOn,      &p->gridOn,     &p->snapStyle,
                               &p->snapIsopair, &p->hiddenInPlot};
            if (n.c1070 < 10) *fields[n.c1070] = KX_DXF_INT(v);
            ++n.c1070;
            return;
        }
        default:
            return;
    }
}

// Puts fresh type data of the kind into the record (freeing any it had).
void* StartEntity(KX_ENTITY* e, int16 type) {
    // The old data is freed while the record still carries its old type, which says what kind of
    // data it is. The new data is only returned, and may be null; the caller owns it until it sets
    // e->data or calls DropData.
    KX_PURGE_ENTITY_DATA(e);
    e->type = type;
    return KX_CREATE_ENTITY_DATA(type);
}

// Frees type data that was never attached to its record.
void DropData(int16 type, void* data) {
    if (data == nullptr) return;
    // A temporary record lends the data its type, so that the ordinary purge can release it as
    // that kind.
    KX_ENTITY holder{};
    holder.type = type;
    holder.data = data;
    KX_PURGE_ENTITY_DATA(&holder);
}

// The common pattern: the entity's groups up to the next group 0.
int16 ReadSimple(std::FILE* s, KX_ENTITY* e, int16* code, char* value, int16 type,
                 void (*store)(void*, int16, const char*)) {
    if (e == nullptr) return -1;
    // The pending group 0 with the entity's name has served its purpose; this read replaces it
    // with the entity's first own group.
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    void* data = StartEntity(e, type);
    while (*code != 0) {
        // Without type data the kind's groups are read and dropped, so the stream still arrives at
        // the next entity and the call succeeds with e->data null.
        if (!StoreCommon(e, *code, value) && data != nullptr)
            store(data, *code, value);
        // When the file ends early the type data goes, but common groups already stored stay in
        // the record. Normally the loop leaves the next entity's group 0 in code and value for the
        // next call.
        if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) {
            DropData(type, data);
            return -2;
        }
    }
    e->data = data;
    return 0;
}

// Passes over the groups of a SEQEND up to the next group 0, so that its layer and handle
// stay with the SEQEND and never reach the entity or block that owns the run. False at the
// end of the file.
bool SkipSeqend(std::FILE* s, int16* code, char* value) {
    // The read comes first because the SEQEND's own group 0 is still pending; testing code before
    // it would end the loop at once.
    do {
        if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return false;
    } while (*code != 0);
    return true;
}

// Takes over the child: it ends up in the list or is purged, so the caller must not touch it
// afterwards. The list pointer is a reference, so a list made here is stored in its owner.
void AppendChild(LL_LIST_HDR*& list, KX_ENTITY* child) {
    if (list == nullptr) list = LL_CREATE_LIST();
    if (list == nullptr || !LL_ADD_LIST_ITEM(list, LL_TAIL, child, child->type))
        KX_PURGE_ENTITY(child);
}

}  // namespace

void KX_DXFI_GET_B_GROUPS(KX_ENTITY* e, int16 code, const char* value) {
    // The answer is dropped, so a code that is not a common group passes without notice.
    StoreCommon(e, code, value);
}

int16 KX_DXFI_GET_LINE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_LINE, StoreLine);
}
int16 KX_DXFI_GET_3DLINE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    // Shares the store function of LINE, so its end points are kept with their z as well; only the
    // type code differs.
    return ReadSimple(s, e, c, v, KX_3DLINE, StoreLine);
}
int16 KX_DXFI_GET_POINT(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_POINT, StorePoint);
}
int16 KX_DXFI_GET_CIRCLE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_CIRCLE, StoreCircle);
}
int16 KX_DXFI_GET_ARC(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_ARC, StoreArc);
}
int16 KX_DXFI_GET_TRACE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    // TRACE and SOLID have the same four corners, so both are kept as KX_SOLID_ENT data under
    // their own type codes.
    return ReadSimple(s, e, c, v, KX_TRACE, StoreSolid);
}
int16 KX_DXFI_GET_SOLID(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_SOLID, StoreSolid);
}
int16 KX_DXFI_GET_3DFACE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_3DFACE, Store3dFace);
}
int16 KX_DXFI_GET_TEXT(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_TEXT, StoreText);
}
int16 KX_DXFI_GET_SHAPE(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_SHAPE, StoreShape);
}
int16 KX_DXFI_GET_ATTDEF(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_ATTDEF, StoreAttdef);
}
int16 KX_DXFI_GET_ATTRIB(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_ATTRIB, StoreAttrib);
}
int16 KX_DXFI_GET_VERTEX(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_VERTEX, StoreVertex);
}
int16 KX_DXFI_GET_DIM(std::FILE* s, KX_ENTITY* e, int16* c, char* v) {
    return ReadSimple(s, e, c, v, KX_DIMENSION, StoreDim);
}

int16 KX_DXFI_GET_VIEWPORT(std::FILE* s, KX_ENTITY* e, int16* code, char* value) {
    if (e == nullptr) return -1;
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    auto* data = static_cast<KX_VIEWPORT_ENT*>(StartEntity(e, KX_VIEWPORT));
    // The counters have to last through one viewport and no longer, and ReadSimple's plain
    // function pointer has no room for them. That is why this reader repeats the loop.
    ViewportCounters counters;
    while (*code != 0) {
        if (!StoreCommon(e, *code, value) && data != nullptr)
            StoreViewport(data, counters, *code, value);
        if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) {
            DropData(KX_VIEWPORT, data);
            return -2;
        }
    }
    e->data = data;
    return 0;
}

int16 KX_DXFI_GET_INSERT(std::FILE* s, KX_ENTITY* e, int16* code, char* value) {
    if (e == nullptr) return -1;
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    auto* data = static_cast<KX_INSERT_ENT*>(StartEntity(e, KX_INSERT));
    // Used for each early end of the file once the type data exists; the data is not attached to
    // the record yet, so purging the record would miss it.
    auto fail = [&] {
        DropData(KX_INSERT, data);
        return static_cast<int16>(-2);
    };
    // Runs through the insert's own groups until a group 0. That group either opens the run of
    // attributes or belongs to the next entity, and both cases leave the loop.
    for (;;) {
        if (*code != 0) {
            if (!StoreCommon(e, *code, value) && data != nullptr)
                StoreInsert(data, *code, value);
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return fail();
            continue;
        }
        // Any other name is the next entity, which stays pending and unread.
        if (!Is(value, "ATTRIB")) break;
        // The run of attributes, each a complete entity of its own.
        while (*code == 0 && Is(value, "ATTRIB")) {
            // Steps over the ATTRIB name to the attribute's first group.
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return fail();
            KX_ENTITY* att = KX_CREATE_ENTITY();
            // If the record cannot be made, the loop below still reads the attribute to its end,
            // so its groups are not mistaken for the insert's.
            void* attData = att != nullptr ? StartEntity(att, KX_ATTRIB) : nullptr;
            while (*code != 0) {
                // From here on layer, colour and handle belong to the attribute, not to the
                // insert.
                if (!StoreCommon(att, *code, value) && attData != nullptr)
                    StoreAttrib(attData, *code, value);
                if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) {
                    // The attribute's data is not attached yet, so it and its record have to be
                    // released one by one.
                    DropData(KX_ATTRIB, attData);
                    KX_PURGE_ENTITY(att);
                    return fail();
                }
            }
            if (att != nullptr) {
                // Attached before the record is handed on, so that a purge inside AppendChild
                // covers the data as well.
                att->data = attData;
                if (data != nullptr)
                    AppendChild(data->attributes, att);
                else
                    KX_PURGE_ENTITY(att);
            } else {
                DropData(KX_ATTRIB, attData);
            }
        }
        // The result is ignored on purpose: if the file ends inside the SEQEND, the insert and its
        // attributes are already complete and the call still answers 0.
        if (Is(value, "SEQEND")) SkipSeqend(s, code, value);
        break;  // the next entity's group 0 is pending
    }
    e->data = data;
    return 0;
}

int16 KX_DXFI_GET_POLYLINE(std::FILE* s, KX_ENTITY* e, int16* code, char* value) {
    if (e == nullptr) return -1;
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    auto* data = static_cast<KX_POLYLINE_ENT*>(StartEntity(e, KX_POLYLINE));
    KX_POLYLINE_ENT spare{};  // stands in for the type data when it could not be made
    // Going through p keeps the default widths available to the vertices even when the type data
    // could not be made.
    KX_POLYLINE_ENT* p = data != nullptr ? data : &spare;
    auto fail = [&] {
        DropData(KX_POLYLINE, data);
        return static_cast<int16>(-2);
    };
    for (;;) {
        // The polyline's own groups come before the first VERTEX, so its default widths are known
        // when the vertices start.
        if (*code != 0) {
            if (!StoreCommon(e, *code, value)) StorePolyline(p, *code, value);
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return fail();
            continue;
        }
        if (!Is(value, "VERTEX")) break;
        // A default end width that is not given is 0, as the format defines it; a vertex
        // without width groups has the polyline's default widths.
        if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return fail();
        // Each pass begins with the vertex's first group already in code and value.
        for (;;) {
            KX_ENTITY* vertex = KX_CREATE_ENTITY();
            auto* vd = vertex != nullptr
                           ? static_cast<KX_VERTEX_ENT*>(StartEntity(vertex, KX_VERTEX))
                           : nullptr;
            // Takes the values of a vertex whose data could not be made, so that the stream is
            // still read in step.
            KX_VERTEX_ENT scratch{};
            KX_VERTEX_ENT* v = vd != nullptr ? vd : &scratch;
            // The defaults go in before the vertex's groups are read, so that a width given in the
            // file overwrites them.
            v->startWidth = p->startWidth;
            v->endWidth = p->endWidth;
            bool v40 = false, v41 = false;
            while (*code != 0) {
                if (!StoreCommon(vertex, *code, value)) {
                    StoreVertex(v, *code, value);
                    // Only a width with a value counts as given; an empty group leaves the default
                    // in force.
                    if (*code == 40 && !Empty(value)) v40 = true;
                    if (*code == 41 && !Empty(value)) v41 = true;
                }
                if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) {
                    DropData(KX_VERTEX, vd);
                    KX_PURGE_ENTITY(vertex);
                    return fail();
                }
            }
            // The inner loop ended on a group 0, so value now names whatever follows this vertex.
            const bool another = Is(value, "VERTEX");
            // A vertex that gives only its start width keeps it to the end. With polyline widths 2
            // and 1, a vertex with 40 = 3 and no 41 gets 3 and 3, not 3 and 1.
            if (v40 && !v41) v->endWidth = v->startWidth;
            if (vertex != nullptr) {
                // As with attributes, the data is attached first so that AppendChild can dispose
                // of the whole vertex if the list refuses it.
                vertex->data = vd;
                AppendChild(p->vertices, vertex);
            } else {
                DropData(KX_VERTEX, vd);
            }
            if (!another) break;
            // Steps over the VERTEX name, as the next pass expects.
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return fail();
        }
        // The run ended at SEQEND, or (in a damaged file) at the next entity, left intact.
        if (Is(value, "SEQEND")) SkipSeqend(s, code, value);
        break;
    }
    if (data == nullptr) KX_PURGE_ENTITY_LIST(spare.vertices);
    e->data = data;
    return 0;
}

int16 KX_DXFI_GET_LWPOLYLINE(std::FILE* s, KX_ENTITY* e, int16* code, char* value) {
    if (e == nullptr) return -1;
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    auto* data = static_cast<KX_POLYLINE_ENT*>(StartEntity(e, KX_POLYLINE));
    KX_POLYLINE_ENT spare{};  // stands in for the type data when it could not be made
    KX_POLYLINE_ENT* p = data != nullptr ? data : &spare;
    // Each group 10 begins a corner; the groups 20, 40, 41 and 42 after it are that corner's.
    struct Corner {
        // Borrowed: the vertex belongs to the list in the polyline, and an entry is made only
        // after the list has accepted it.
        KX_VERTEX_ENT* vertex;
        // These note which widths the file gave. The constant width is applied after the last
        // group, so its place among the groups does not matter.
        bool gave40, gave41;
    };
    std::vector<Corner> corners;
    // Null before the first corner and after one that could not be made; groups that would belong
    // to such a corner are then dropped.
    KX_VERTEX_ENT* current = nullptr;
    double constantWidth = 0;
    int16 flags = 0;
    while (*code != 0) {
        // The common groups go first, so the elevation in group 38 lands in the entity and is
        // picked up from there at the end.
        if (StoreCommon(e, *code, value)) {
            // taken by the entity itself
        } else if (*code == 10) {
            // Cleared before the new vertex is made, so that a failure cannot send this corner's
            // y, widths or bulge to the previous one.
            current = nullptr;
            KX_ENTITY* vertex = KX_CREATE_ENTITY();
            auto* vd = vertex != nullptr
                           ? static_cast<KX_VERTEX_ENT*>(StartEntity(vertex, KX_VERTEX))
                           : nullptr;
            if (vd != nullptr) {
                vertex->data = vd;
                // Only x is known here; y follows with group 20 and z is set after the loop.
                SetReal(vd->point.x, value);
                if (p->vertices == nullptr) p->vertices = LL_CREATE_LIST();
                if (p->vertices != nullptr &&
                    LL_ADD_LIST_ITEM(p->vertices, LL_TAIL, vertex, KX_VERTEX)) {
                    current = vd;
                    corners.push_back({vd, false, false});
                } else {
                    KX_PURGE_ENTITY(vertex);
                }
            } else {
                KX_PURGE_ENTITY(vertex);
            }
        } else if (current != nullptr && (*code == 20 || *code == 42)) {
            SetReal(*code == 20 ? current->point.y : current->bulge, value);
        } else if (current != nullptr && (*code == 40 || *code == 41) && !Empty(value)) {
            // The last entry of corners is the current one, because current and that entry are set
            // together.
            SetReal(*code == 40 ? current->startWidth : current->endWidth, value);
            (*code == 40 ? corners.back().gave40 : corners.back().gave41) = true;
        } else if (*code == 43) {
            SetReal(constantWidth, value);
        } else if (*code == 70) {
            SetInt(flags, value);
        }
        if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) {
            if (data == nullptr) KX_PURGE_ENTITY_LIST(spare.vertices);
            DropData(KX_POLYLINE, data);
            return -2;
        }
    }
    // Closed (1) and the continuous linetype pattern (128) mean the same as a POLYLINE's.
    p->flags = static_cast<int16>(flags & (1 | 128));
    // The record is filled in as if VERTEX entities had followed, so users of the type need not
    // know which form the file used.
    p->follow = 1;
    p->startWidth = p->endWidth = constantWidth;
    p->elevation.z = e->elevation;
    // A second pass, since elevation and constant width are final only now. With a constant width
    // of 0.5, a corner that gives 40 = 2 alone gets 2 and 0.5; unlike in a POLYLINE, its end width
    // does not follow its start width.
    for (const Corner& c : corners) {
        c.vertex->point.z = e->elevation;
        if (!c.gave40) c.vertex->startWidth = constantWidth;
        if (!c.gave41) c.vertex->endWidth = constantWidth;
    }
    if (data == nullptr) KX_PURGE_ENTITY_LIST(spare.vertices);
    e->data = data;
    return 0;
}

int16 KX_DXFI_GETNXT_ENTITY(std::FILE* s, KX_ENTITY* e, int16* code, char* value) {
    if (s == nullptr) return -1;
    // A code of 0 or more is a group left over from the previous call and is used as it is; only a
    // negative one makes this call read.
    if (*code < 0 && KX_DXFI_READ_GRPVAL(s, code, value) != 0) return -2;
    struct Kind {
        // One row per entity name. LWPOLYLINE has its own reader but answers KX_POLYLINE, so
        // callers see a single polyline type.
        const char* name;
        int16 type;
        int16 (*reader)(std::FILE*, KX_ENTITY*, int16*, char*);
    };
    static const Kind kinds[] = {
        {"LINE", KX_LINE, KX_DXFI_GET_LINE},
        {"POINT", KX_POINT, KX_DXFI_GET_POINT},
        {"CIRCLE", KX_CIRCLE, KX_DXFI_GET_CIRCLE},
        {"ARC", KX_ARC, KX_DXFI_GET_ARC},
        {"TRACE", KX_TRACE, KX_DXFI_GET_TRACE},
        {"SOLID", KX_SOLID, KX_DXFI_GET_SOLID},
        {"TEXT", KX_TEXT, KX_DXFI_GET_TEXT},
        {"SHAPE", KX_SHAPE, KX_DXFI_GET_SHAPE},
        {"INSERT", KX_INSERT, KX_DXFI_GET_INSERT},
        {"ATTDEF", KX_ATTDEF, KX_DXFI_GET_ATTDEF},
        {"ATTRIB", KX_ATTRIB, KX_DXFI_GET_ATTRIB},
        {"POLYLINE", KX_POLYLINE, KX_DXFI_GET_POLYLINE},
        {"LWPOLYLINE", KX_POLYLINE, KX_DXFI_GET_LWPOLYLINE},
        {"VERTEX", KX_VERTEX, KX_DXFI_GET_VERTEX},
        {"3DLINE", KX_3DLINE, KX_DXFI_GET_3DLINE},
        {"3DFACE", KX_3DFACE, KX_DXFI_GET_3DFACE},
        {"DIMENSION", KX_DIMENSION, KX_DXFI_GET_DIM},
        {"VIEWPORT", KX_VIEWPORT, KX_DXFI_GET_VIEWPORT},
    };
    // Only a group 0 starts an entity: a layer named TEXT starts nothing.
    if (*code == 0) {
        for (const Kind& k : kinds) {
            if (!Is(value, k.name)) continue;
            // Any failure of a reader comes out as -3, a null record included.
            return k.reader(s, e, code, value) != 0 ? -3 : k.type;
        }
    }
    // Consumes one group and leaves the one after it pending. An entity of an unknown kind is
    // therefore passed over group by group in repeated calls, each of which moves on in the file
    // or reports its end.
    return KX_DXFI_READ_GRPVAL(s, code, value) != 0 ? -3 : 0;
}

}  // namespace vek
