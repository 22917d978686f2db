// kxdxfsec.cpp — the DXF ENTITIES section into the entity list (with the drawing extents) and
// the BLOCKS section into the block list.
#include "kxcad/kxdxf.h"
#include "kxcad/kxdxfio.h"

namespace vek {

using namespace kxdxf;

namespace {

bool EndsSection(int16 code, const char* value) {
    return IsMarker(code, value, "ENDSEC") || IsMarker(code, value, "ENDEOF");
}

bool EndsBlock(int16 code, const char* value) {
    return EndsSection(code, value) || IsMarker(code, value, "ENDBLK");
}

void Grow(KX_DATA_AREA* s, double x, double y) {
    s->readMin.x = KX_RMIN(x, s->readMin.x);
    s->readMin.y = KX_RMIN(y, s->readMin.y);
    s->readMax.x = KX_RMAX(x, s->readMax.x);
    s->readMax.y = KX_RMAX(y, s->readMax.y);
}

}  // namespace

void KX_DXFI_GROW_EXTENTS(KX_DATA_AREA* s, const KX_ENTITY* e) {
    if (s == nullptr || e == nullptr || e->data == nullptr) return;
    switch (e->type) {
        case KX_POINT: {
            const auto* p = static_cast<const KX_PNT_ENT*>(e->data);
            Grow(s, p->point.x, p->point.y);
            break;
        }
        case KX_LINE:
        case KX_3DLINE: {
            const auto* l = static_cast<const KX_LINE_ENT*>(e->data);
            Grow(s, l->start.x, l->start.y);
            Grow(s, l->end.x, l->end.y);
            break;
        }
        case KX_CIRCLE: {
            const auto* c = static_cast<const KX_CIRCLE_ENT*>(e->data);
            Grow(s, c->centre.x - c->radius, c->centre.y - c->radius);
            Grow(s, c->centre.x + c->radius, c->centre.y + c->radius);
            break;
        }
        case KX_TEXT: {
            const auto* t = static_cast<const KX_TEXT_ENT*>(e->data);
            Grow(s, t->insertion.x, t->insertion.y);
            break;
        }
        case KX_POLYLINE: {
            const LL_LIST_HDR* vertices = static_cast<const KX_POLYLINE_ENT*>(e->data)->vertices;
            if (vertices == nullptr) break;
            for (const LL_LIST_ITEM* i = vertices->head; i != nullptr; i = i->next) {
                const auto* v = static_cast<const KX_ENTITY*>(i->data);
                if (v == nullptr || v->data == nullptr) continue;
                const auto* vd = static_cast<const KX_VERTEX_ENT*>(v->data);
                Grow(s, vd->point.x, vd->point.y);
            }
            break;
        }
        default:
            break;
    }
}

namespace {

void Append(LL_LIST_HDR*& list, KX_ENTITY* e, int16 type) {
    if (list == nullptr) list = LL_CREATE_LIST();
    if (list == nullptr || !LL_ADD_LIST_ITEM(list, LL_TAIL, e, type)) KX_PURGE_ENTITY(e);
}

constexpr FGroup<KX_BLOCK_ENT> kBlockGroups[] = {
    {1, &KX_BLOCK_ENT::path},  {2, &KX_BLOCK_ENT::name},   {3, &KX_BLOCK_ENT::name2},
    {8, &KX_BLOCK_ENT::layer}, {70, &KX_BLOCK_ENT::flags}, {10, &KX_BLOCK_ENT::base},
};

// One block, its BLOCK group just read. True when the block ended with its closing group
// pending; false at the end of the file, where the block is dropped.
// What one entity costs against the area's bound: itself and its vertices.
int32 EntityWeight(const KX_ENTITY* e) {
    if (e->type != KX_POLYLINE || e->data == nullptr) return 1;
    const auto* polyline = static_cast<const KX_POLYLINE_ENT*>(e->data);
    return 1 + (polyline->vertices != nullptr ? polyline->vertices->count : 0);
}

// Counts the entity against the area's bound; false once the bound is passed.
bool WithinBound(KX_DATA_AREA* area, const KX_ENTITY* e) {
    if (area == nullptr || area->entityLimit <= 0) return true;
    area->entitiesRead += EntityWeight(e);
    if (area->entitiesRead <= area->entityLimit) return true;
    area->limitReached = 1;
    return false;
}

bool LoadOneBlock(std::FILE* s, LL_LIST_HDR* list, int16* code, char* value,
                  KX_DATA_AREA* area = nullptr) {
    KX_BLOCK_ENT* block = KX_CREATE_BLOCK_ENT();
    auto drop = [&] {
        KX_PURGE_BLOCK(block);
        return false;
    };
    if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return drop();
    // Only the groups before the first entity describe the block; the groups of an entity the
    // reader does not know are passed over rather than taken as the block's name or base.
    bool inEntities = false;
    for (;;) {
        if (*code != 0) {
            if (!inEntities && block != nullptr)
                StoreGroup<FEntityValues>(*block, kBlockGroups, *code, value);
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return drop();
            continue;
        }
        if (EndsBlock(*code, value)) break;
        inEntities = true;
        KX_ENTITY* e = KX_CREATE_ENTITY();
        if (e == nullptr) {
            if (KX_DXFI_READ_GRPVAL(s, code, value) != 0) return drop();
            continue;
        }
        const int16 r = KX_DXFI_GETNXT_ENTITY(s, e, code, value);
        if (r < 0) {
            KX_PURGE_ENTITY(e);
            return drop();
        }
        if (r != 0 && !WithinBound(area, e)) {
            KX_PURGE_ENTITY(e);
            return drop();
        }
        if (r == 0)
            KX_PURGE_ENTITY(e);
        else if (block != nullptr)
            Append(block->entities, e, r);
        else
            KX_PURGE_ENTITY(e);
    }
    if (block != nullptr && !LL_ADD_LIST_ITEM(list, LL_TAIL, block, KX_BLOCK_TYPE))
        KX_PURGE_BLOCK(block);
    return true;
}

int16 LoadBlocks(std::FILE* stream, LL_LIST_HDR* list, const char* name, KX_DATA_AREA* area);

}  // namespace

int16 KX_DXFI_READ_ENTITIES_SECTION(std::FILE* stream, KX_DATA_AREA* area) {
    if (area != nullptr) {
        area->readMin = {KX_RBIG, KX_RBIG, KX_RBIG};
        area->readMax = {-KX_RBIG, -KX_RBIG, -KX_RBIG};
        area->unknownEntities = 0;
    }
    if (KX_DXFI_FIND_ENTITY_SECTION(stream, 0) != 0) {
        KX_DISPLAY_MSG("NOENTITIES", 0, "kx_dxfi_read_entities_section");
        return 0;
    }
    if (area == nullptr || area->entities == nullptr) return 0;
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE] = "";
    // The first group is read here, so that an empty section ends at its ENDSEC.
    if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) {
        KX_DISPLAY_MSG("UNKENTITY", 0, "kx_dxfi_read_entities_section");
        return 0;
    }
    while (!EndsSection(code, value)) {
        KX_ENTITY* e = KX_CREATE_ENTITY();
        if (e == nullptr) break;  // reported by the maker; what was read stays
        // A group 0 that starts no entity the reader knows (other than the end of a run of
        // vertices or attributes) is an entity of a kind passed over.
        const bool startsEntity = code == 0 && !Is(value, "SEQEND");
        const int16 r = KX_DXFI_GETNXT_ENTITY(stream, e, &code, value);
        if (r < 0) {
            KX_PURGE_ENTITY(e);
            KX_DISPLAY_MSG("UNKENTITY", 0, "kx_dxfi_read_entities_section");
            break;
        }
        if (r == 0) {
            KX_PURGE_ENTITY(e);
            if (startsEntity) ++area->unknownEntities;
            continue;
        }
        if (!WithinBound(area, e)) {
            KX_PURGE_ENTITY(e);
            break;
        }
        KX_DXFI_GROW_EXTENTS(area, e);
        if (!LL_ADD_LIST_ITEM(area->entities, LL_TAIL, e, r)) KX_PURGE_ENTITY(e);
    }
    return 0;
}

int16 KX_DXFI_READ_BLOCKS_SECTION(std::FILE* stream, KX_DATA_AREA* area) {
    const int16 found = KX_DXFI_FIND_BLOCKS_SECTION(stream, 0);
    if (found != 0) return found;
    if (area == nullptr) return 1;
    return LoadBlocks(stream, area->blocks, nullptr, area);
}

int16 KX_DXFI_LOAD_BLOCKS(std::FILE* stream, LL_LIST_HDR* list, const char* name) {
    return LoadBlocks(stream, list, name, nullptr);
}

namespace {

int16 LoadBlocks(std::FILE* stream, LL_LIST_HDR* list, const char* name, KX_DATA_AREA* area) {
    if (stream == nullptr || list == nullptr) return 1;
    int16 code = -1;
    char value[KX_DXF_VALUE_SIZE] = "";
    if (name == nullptr) {
        int count = 0;
        bool pending = false;
        for (;;) {
            if (!pending && KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
            pending = false;
            if (IsMarker(code, value, "BLOCK")) {
                if (!LoadOneBlock(stream, list, &code, value, area)) return 1;
                ++count;
                pending = true;  // its closing group: ENDBLK, or an ENDSEC that ends the loop
                if (IsMarker(code, value, "ENDBLK")) pending = false;
                continue;
            }
            if (IsMarker(code, value, "ENDSEC")) break;
        }
        return count > 0 ? 0 : 1;
    }

    // By name: the first block one of whose code-2 groups begins with the name.
    const std::size_t length = std::strlen(name);
    int count = 0;
    bool matched = false;
    while (!matched) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
        if (IsMarker(code, value, "ENDSEC")) return 1;
        if (!IsMarker(code, value, "BLOCK")) continue;
        ++count;
        for (;;) {
            if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
            if (code == 2 && std::strncmp(value, name, length) == 0) matched = true;
            if (IsMarker(code, value, "ENDBLK")) break;
            if (IsMarker(code, value, "ENDSEC")) {
                if (!matched) return 1;
                break;
            }
        }
    }
    if (KX_DXFI_FIND_BLOCKS_SECTION(stream, 0) != 0) return 1;
    for (int seen = 0; seen < count;) {
        if (KX_DXFI_READ_GRPVAL(stream, &code, value) != 0) return 1;
        if (IsMarker(code, value, "BLOCK")) ++seen;
    }
    return LoadOneBlock(stream, list, &code, value, area) ? 0 : 1;
}

}  // namespace

}  // namespace vek
