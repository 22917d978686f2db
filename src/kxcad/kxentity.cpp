// kxentity.cpp — data areas, entity and block records, their list updates and purges.
#include "kxcad/kxentity.h"

#include <cstring>
#include <initializer_list>

#include "kxcad/kxalloc.h"
#include "kxcad/kxtable.h"
#include "kxcad/kxutil.h"

namespace vek {

namespace {

// Empties a list of entities, freeing each, and frees the header.
void PurgeEntities(LL_LIST_HDR* list) {
    // Accepts null because polylines, inserts and blocks hand over their lists without checking
    // whether they have one.
    if (list == nullptr) return;
    while (list->head != nullptr) {
        // Each entity is unlinked before it is freed, so the list never points at a dead record,
        // and the loop simply reads the new head. KX_PURGE_ENTITY may come back here for a nested
        // list, such as the vertices of a polyline or the attributes of an insert.
        auto* e = static_cast<KX_ENTITY*>(LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD));
        KX_PURGE_ENTITY(e);
    }
    LL_PURGE_LIST(list);
}

}  // namespace

// ---- makers --------------------------------------------------------------------------------

KX_DATA_AREA* KX_CREATE_DATA_AREA() {
    // Builds the area in stages and carries the outcome in ok, so that every failure ends in the
    // single clean-up block below. The caller gets either a complete area with one layer and one
    // viewport, or null.
    auto* a = kxalloc::New<KX_DATA_AREA>();
    bool ok = a != nullptr;
    if (ok) {
        a->header = KX_CREATE_HEADER();
        ok = a->header != nullptr;
        // The loop does not stop at the first failure: every list field is assigned, null or not,
        // before KX_PURGE_DATA_AREA may have to read it.
        for (LL_LIST_HDR** l :
             {&a->appids, &a->dimstyles, &a->styles, &a->ltypes, &a->layers, &a->views, &a->ucs,
              &a->vports, &a->blocks, &a->entities, &a->spare}) {
            *l = LL_CREATE_LIST();
            // ok stands first in the test, so a later list that succeeds cannot hide an earlier
            // one that failed.
            ok = ok && *l != nullptr;
        }
    }
    // Neither record is made once something above has failed. If only one of the two comes out
    // null, the other is still loose and is freed in the failure block.
    KX_LAYER_TBL* layer = ok ? KX_CREATE_LAYER_TBL() : nullptr;
    KX_VPORT_TBL* vport = ok ? KX_CREATE_VPORT_TBL() : nullptr;
    // A successful add hands the layer over to the list, which frees it from then on. If the
    // viewport is null, the add is not reached and the layer stays loose.
    ok = ok && layer != nullptr && vport != nullptr &&
         LL_ADD_LIST_ITEM(a->layers, LL_TAIL, layer, KX_LAYER_TYPE) != 0;
    if (ok && !LL_ADD_LIST_ITEM(a->vports, LL_TAIL, vport, KX_VPORT_TYPE)) {
        ok = false;
        layer = nullptr;  // already in the layer list, freed with it
    }
    // Frees the records that no list has taken yet, then the area with whatever its lists hold. A
    // record that is already in a list must have its pointer cleared before this point, or it
    // would be freed twice. Either pointer may be null here.
    if (!ok) {
        if (a != nullptr) {
            KX_PURGE_TABLE_RECORD(KX_LAYER_TYPE, layer);
            KX_PURGE_TABLE_RECORD(KX_VPORT_TYPE, vport);
            KX_PURGE_DATA_AREA(a);
        }
        KX_MEMERR("kx_create_data_area");
        return nullptr;
    }
    a->readMax = {1, 1, 1};
    a->ltypeCount = 0;
    KX_LOAD_BUILTIN_LTYPES(a);
    vport->status = 1;
    // The slots only point at records owned by the lists. KX_PURGE_DATA_AREA frees the lists and
    // leaves the slots alone, so a record must not be freed through its slot.
    a->vportSlots[0] = vport;
    a->layerSlots[0] = layer;
    a->layerCount = 1;
    KX_NEW_LAYER_TABLE_STAMP(a);
    a->vportCount = 1;
    return a;
}

KX_ENTITY* KX_CREATE_ENTITY() {
    auto* e = kxstr::Make<KX_ENTITY>("kx_create_entity");
    if (e == nullptr) return nullptr;
    // The default names are heap copies, not literals, because KX_PURGE_ENTITY frees them along
    // with the entity.
    e->layer = kxstr::Copy("0");
    e->linetype = kxstr::Copy("BYLAYER");
    // An inside-out box: the first three values start at the largest number and the last three at
    // its negative. Widening it by minimum and maximum with a first x of 5 gives 5 on both sides,
    // so no special case is needed for an entity without extents.
    e->extents = {KX_RBIG, KX_RBIG, KX_RBIG, -KX_RBIG, -KX_RBIG, -KX_RBIG};
    e->colour = 256;
    e->extrusion = {0, 0, 1};
    return e;
}

KX_PNT_ENT* KX_CREATE_PNT_ENT() { return kxstr::Make<KX_PNT_ENT>("kx_create_pnt_ent"); }
KX_LINE_ENT* KX_CREATE_LINE_ENT() { return kxstr::Make<KX_LINE_ENT>("kx_create_line"); }
KX_CIRCLE_ENT* KX_CREATE_CIRCLE_ENT() { return kxstr::Make<KX_CIRCLE_ENT>("kx_create_circle_ent"); }
KX_ARC_ENT* KX_CREATE_ARC_ENT() { return kxstr::Make<KX_ARC_ENT>("kx_create_arc"); }
KX_TRACE_ENT* KX_CREATE_TRACE_ENT() { return kxstr::Make<KX_TRACE_ENT>("kx_create_trace_ent"); }
KX_SOLID_ENT* KX_CREATE_SOLID_ENT() { return kxstr::Make<KX_SOLID_ENT>("kx_create_solid_ent"); }

namespace {
// Texts, shapes and attributes start at their own width.
template <class T>
T* MakeAtFullWidth(const char* routine) {
    T* r = kxstr::Make<T>(routine);
    if (r != nullptr) r->widthFactor = 1;
    return r;
}
}  // namespace

// Adds a style name to the full width. It has to be an allocated copy, since KX_PURGE_ENTITY_DATA
// frees it with the text.
KX_TEXT_ENT* KX_CREATE_TEXT_ENT() {
    auto* t = MakeAtFullWidth<KX_TEXT_ENT>("kx_create_text");
    if (t != nullptr) t->style = kxstr::Copy("STANDARD");
    return t;
}
KX_SHAPE_ENT* KX_CREATE_SHAPE_ENT() { return MakeAtFullWidth<KX_SHAPE_ENT>("kx_create_shape_ent"); }
KX_ATTDEF_ENT* KX_CREATE_ATTDEF_ENT() {
    return MakeAtFullWidth<KX_ATTDEF_ENT>("kx_create_attdef_ent");
}
KX_ATTRIB_ENT* KX_CREATE_ATTRIB_ENT() {
    return MakeAtFullWidth<KX_ATTRIB_ENT>("kx_create_attrib_ent");
}

KX_POLYLINE_ENT* KX_CREATE_POLYLINE_ENT() {
    return kxstr::Make<KX_POLYLINE_ENT>("kx_create_polyline_ent");
}
KX_VERTEX_ENT* KX_CREATE_VERTEX_ENT() { return kxstr::Make<KX_VERTEX_ENT>("kx_create_vertex_ent"); }
KX_3DLINE_ENT* KX_CREATE_3DLINE_ENT() { return kxstr::Make<KX_3DLINE_ENT>("kx_create_3dline"); }
KX_3DFACE_ENT* KX_CREATE_3DFACE_ENT() { return kxstr::Make<KX_3DFACE_ENT>("kx_create_3dface"); }
KX_DIM_ENT* KX_CREATE_DIM_ENT() { return kxstr::Make<KX_DIM_ENT>("kx_create_dim_ent"); }

KX_INSERT_ENT* KX_CREATE_INSERT_ENT() {
    auto* i = kxstr::Make<KX_INSERT_ENT>("kx_create_insert_ent");
    if (i == nullptr) return nullptr;
    // Scale 1 with one column and one row describes a single copy of the block at its own size.
    // Zeros would mean no copies, or a flattened one.
    i->xScale = i->yScale = i->zScale = 1;
    i->columns = i->rows = 1;
    return i;
}

KX_VIEWPORT_ENT* KX_CREATE_VIEWPORT_ENT() {
    return kxstr::Make<KX_VIEWPORT_ENT>("kx_create_viewport_ent");
}

KX_IMAGE_ENT* KX_CREATE_IMAGE_ENT() {
    auto* i = kxstr::Make<KX_IMAGE_ENT>("kx_create_image_ent");
    if (i == nullptr) return nullptr;
    // Blanks fill the whole array, including its last byte, so the name has no terminating zero
    // and must be read by its length, not as a C string.
    std::memset(i->fileName, ' ', sizeof(i->fileName));
    i->values[0] = 1;
    return i;
}

KX_BLOCK_ENT* KX_CREATE_BLOCK_ENT() { return kxstr::Make<KX_BLOCK_ENT>("kx_create_block_ent"); }

// Makes the record that belongs in KX_ENTITY::data for this type. The kinds here match those freed
// in KX_PURGE_ENTITY_DATA, and a new kind has to be added to both. Null means either an unknown
// type or a failed allocation; the caller cannot tell which from the result.
void* KX_CREATE_ENTITY_DATA(int16 type) {
    switch (type) {
        case KX_POINT:
            return KX_CREATE_PNT_ENT();
        case KX_LINE:
            return KX_CREATE_LINE_ENT();
        case KX_CIRCLE:
            return KX_CREATE_CIRCLE_ENT();
        case KX_ARC:
            return KX_CREATE_ARC_ENT();
        case KX_TRACE:
            return KX_CREATE_TRACE_ENT();
        case KX_SOLID:
            return KX_CREATE_SOLID_ENT();
        case KX_TEXT:
            return KX_CREATE_TEXT_ENT();
        case KX_SHAPE:
            return KX_CREATE_SHAPE_ENT();
        case KX_ATTDEF:
            return KX_CREATE_ATTDEF_ENT();
        case KX_ATTRIB:
            return KX_CREATE_ATTRIB_ENT();
        case KX_POLYLINE:
            return KX_CREATE_POLYLINE_ENT();
        case KX_VERTEX:
            return KX_CREATE_VERTEX_ENT();
        case KX_3DLINE:
            return KX_CREATE_3DLINE_ENT();
        case KX_3DFACE:
            return KX_CREATE_3DFACE_ENT();
        case KX_DIMENSION:
            return KX_CREATE_DIM_ENT();
        case KX_INSERT:
            return KX_CREATE_INSERT_ENT();
        case KX_VIEWPORT:
            return KX_CREATE_VIEWPORT_ENT();
        case KX_IMAGE:
            return KX_CREATE_IMAGE_ENT();
        default:
            return nullptr;
    }
}

// ---- setters -------------------------------------------------------------------------------

void KX_SET_ENTITY(int16 type, const char* handle, const char* layer, const char* linetype,
                   double elevation, double thickness, int16 colour, int16 flags, double ex,
                   double ey, double ez, const KX_RECT_3D* extents, LL_LIST_HDR* extended,
                   void* data, KX_ENTITY* e) {
    // The old type data is freed by its own kind, before the new kind is stored.
    if (e->data != nullptr && e->data != data) KX_PURGE_ENTITY_DATA(e);
    // The pointer comparison lets a caller pass the entity's own list back to keep it. Passing
    // null frees the old list and leaves the entity with none.
    if (e->extended != nullptr && e->extended != extended) KX_PURGE_EXTENDED_DATA(e->extended);
    e->type = type;
    kxstr::Store(&e->handle, handle);
    kxstr::Store(&e->layer, layer);
    e->layerSlotStamp = 0;  // the slot remembered for the old name
    kxstr::Store(&e->linetype, linetype);
    e->elevation = elevation;
    e->thickness = thickness;
    e->colour = colour;
    e->flags = flags;
    e->extrusion = {ex, ey, ez};
    // Null keeps the extents the entity already has, unlike data and extended, where null is
    // stored.
    if (extents != nullptr) e->extents = *extents;
    // The entity takes over both pointers as they are: KX_PURGE_ENTITY frees them later, so the
    // caller must not free them or give them to a second entity.
    e->extended = extended;
    e->data = data;
}

void KX_SET_PNT_ENT(double x, double y, double z, double angle, KX_PNT_ENT* p) {
    if (p == nullptr) return;
    p->point = {x, y, z};
    p->angle = angle;
}

void KX_SET_LINE_ENT(double x1, double y1, double z1, double x2, double y2, double z2,
                     KX_LINE_ENT* l) {
    if (l == nullptr) return;
    l->start = {x1, y1, z1};
    l->end = {x2, y2, z2};
}

void KX_SET_CIRCLE_ENT(double x, double y, double z, double radius, KX_CIRCLE_ENT* c) {
    if (c == nullptr) return;
    c->centre = {x, y, z};
    c->radius = radius;
}

void KX_SET_ARC_ENT(double x, double y, double z, double radius, double start, double end,
                    KX_ARC_ENT* a) {
    a->centre = {x, y, z};
    a->radius = radius;
    a->start = start;
    a->end = end;
}

void KX_SET_SOLID_ENT(const KX_PNT_3D* p1, const KX_PNT_3D* p2, const KX_PNT_3D* p3,
                      const KX_PNT_3D* p4, KX_SOLID_ENT* s) {
    // The corners are copied by value, so the caller's points need not outlive the call. All four
    // are read, so a solid with three distinct corners still needs a fourth point passed in.
    s->corner[0] = *p1;
    s->corner[1] = *p2;
    s->corner[2] = *p3;
    s->corner[3] = *p4;
}

void KX_SET_TEXT_ENT(const KX_PNT_3D* insertion, double height, const char* text, double rotation,
                     double widthFactor, double obliquing, const char* style, int16 generation,
                     int16 hJustify, int16 vAlign, const KX_PNT_3D* alignment, KX_TEXT_ENT* t) {
    // Both insertion and alignment are read whatever the justification is, so the caller has to
    // supply two valid points even when only one matters.
    t->insertion = *insertion;
    t->height = height;
    kxstr::Store(&t->text, text);
    t->rotation = rotation;
    t->widthFactor = widthFactor;
    t->obliquing = obliquing;
    kxstr::Store(&t->style, style);
    t->generation = generation;
    t->hJustify = hJustify;
    t->vAlign = vAlign;
    t->alignment = *alignment;
}

void KX_SET_INSERT_ENT(int16 follow, int16 columns, int16 rows, const char* block,
                       const KX_PNT_3D* insertion, double xScale, double yScale, double zScale,
                       double rotation, double columnSpacing, double rowSpacing,
                       LL_LIST_HDR* attributes, KX_INSERT_ENT* insert) {
    // With no insert to fill, the attribute list is not taken over and remains the caller's to
    // free.
    if (insert == nullptr) return;
    insert->follow = follow;
    insert->columns = columns;
    insert->rows = rows;
    kxstr::Store(&insert->block, block);
    insert->insertion = *insertion;
    insert->xScale = xScale;
    insert->yScale = yScale;
    insert->zScale = zScale;
    insert->rotation = rotation;
    insert->columnSpacing = columnSpacing;
    insert->rowSpacing = rowSpacing;
    // A given attribute list replaces (and frees) the one the insert had; none keeps it.
    if (attributes != nullptr && attributes != insert->attributes) {
        PurgeEntities(insert->attributes);
        insert->attributes = attributes;
    }
}

void KX_SET_BLOCK_ENT(const char* path, const char* name, const char* name2, const char* layer,
                      int16 flags, const KX_PNT_3D* base, LL_LIST_HDR* entities,
                      KX_BLOCK_ENT* block) {
    if (block == nullptr) return;
    kxstr::Store(&block->path, path);
    kxstr::Store(&block->name, name);
    kxstr::Store(&block->name2, name2);
    kxstr::Store(&block->layer, layer);
    block->flags = flags;
    // Null keeps the base point the block already has.
    if (base != nullptr) block->base = *base;
    if (block->entities == nullptr || block->entities == entities) return;
    PurgeEntities(block->entities);
    block->entities = nullptr;
    if (entities == nullptr) return;
    block->entities = LL_CREATE_LIST();
    if (block->entities != nullptr) *block->entities = *entities;  // the items are the block's
}

int16 KX_GET_ENTITY_TYPE(const KX_ENTITY* entity) { return entity->type; }
// The pointer still belongs to the entity. Cast it according to KX_GET_ENTITY_TYPE, and do not
// hold it across a KX_SET_ENTITY that replaces the data.
void* KX_GET_ENTITY_DATA(const KX_ENTITY* entity) {
    return entity != nullptr ? entity->data : nullptr;
}

// ---- list updates --------------------------------------------------------------------------

int32 KX_UPDATE_ENTITY_LIST(KX_DATA_AREA* area, int16 uflag, int32 position, KX_ENTITY* entity) {
    // The result depends on the path: 0 for a missing area or a flag outside 0 to 2, -1 for a
    // missing list, the new count after an add, and otherwise the position passed in. The position
    // is never used for the search; the entity pointer alone identifies the item.
    if (area == nullptr || uflag < 0 || uflag > 2) return 0;
    LL_LIST_HDR* list = area->entities;
    if (list == nullptr) return -1;
    // Moves the list's current pointer even for an add, so a caller that is walking the same list
    // loses its place.
    LL_SET_LIST_CURRPNTR(list, LL_HEAD);
    if (uflag == KX_ADD) {
        if (entity != nullptr) LL_ADD_LIST_ITEM(list, LL_TAIL, entity, entity->type);
        return LL_GET_LIST_COUNT(list);
    }
    // The position comes back unchanged whether or not anything was done, so it does not tell the
    // caller that the entity was found.
    if (entity == nullptr || list->head == nullptr) return position;
    // Searched from both ends at once: what was added or changed last sits near the tail.
    LL_LIST_ITEM* found = nullptr;
    // Each pass tests one item from each end. With five items the pairs are 1 and 5, 2 and 4, then
    // 3 and 3.
    for (LL_LIST_ITEM *front = list->head, *back = list->tail; front && back;
         front = front->next, back = back->previous) {
        if (front->data == entity) {
            found = front;
            break;
        }
        if (back->data == entity) {
            found = back;
            break;
        }
        // Stops once the two ends meet or stand side by side, before they cross and test items
        // again. Five items end with both on item 3; four items end on 2 and 3, where the next of
        // front is back.
        if (front == back || front->next == back) break;
    }
    // An entity that is not in this list is neither added nor freed, and stays with the caller.
    if (found == nullptr) return position;
    // Setting current directly lets the delete below unlink the item without walking the list
    // again.
    list->current = found;
    LL_DELETE_LIST_ITEM(list, LL_CURRENT, LL_NEXT);
    // Adding the entity again also records its present type in the list item, which matters if
    // KX_SET_ENTITY changed the type. The remaining flag, delete, frees the entity, so the
    // caller's pointer is dead afterwards.
    if (uflag == KX_MODIFY)
        LL_ADD_LIST_ITEM(list, LL_TAIL, entity, entity->type);  // moves to the end
    else
        KX_PURGE_ENTITY(entity);
    return position;
}

int32 KX_UPDATE_BLOCK_LIST(KX_DATA_AREA* area, int16 uflag, int32 index, KX_BLOCK_ENT* block) {
    // Follows the same result pattern as KX_UPDATE_ENTITY_LIST, except that blocks are found by
    // index, counted from 0, and an index outside the list gives -1.
    if (area == nullptr || uflag < 0 || uflag > 2) return 0;
    LL_LIST_HDR* list = area->blocks;
    if (list == nullptr) return -1;
    LL_SET_LIST_CURRPNTR(list, LL_HEAD);
    if (uflag == KX_ADD) {
        if (block != nullptr) LL_ADD_LIST_ITEM(list, LL_TAIL, block, KX_BLOCK_TYPE);
        return LL_GET_LIST_COUNT(list);
    }
    if (index < 0 || index >= LL_GET_LIST_COUNT(list)) return -1;
    // Relies on current having been set to the head above: index 0 takes no step, index 2 takes
    // two.
    for (int32 i = 0; i < index; ++i) LL_SET_LIST_CURRPNTR(list, LL_NEXT);
    auto* old = static_cast<KX_BLOCK_ENT*>(LL_DELETE_LIST_ITEM(list, LL_CURRENT, LL_NEXT));
    // When a block is modified in place, the caller passes the very record that was just unlinked.
    // It must survive here because it is added again below; only a different, replaced block is
    // freed.
    if (old != block) KX_PURGE_BLOCK(old);
    // The block goes to the tail, not back to its index. Modifying index 0 of A, B, C leaves B, C,
    // A, so indexes a caller remembered for later blocks drop by one. A modify with a null block
    // amounts to a delete.
    if (uflag == KX_MODIFY && block != nullptr)
        LL_ADD_LIST_ITEM(list, LL_TAIL, block, KX_BLOCK_TYPE);
    return index;
}

// ---- purges --------------------------------------------------------------------------------

int16 KX_PURGE_DATA_AREA(KX_DATA_AREA* a) {
    // The screen goes first: its shape tables are freed with it, and it may refer to the
    // table records about to go.
    if (a->screen != nullptr && a->purgeScreen != nullptr) a->purgeScreen(a->screen);
    a->screen = nullptr;
    KX_PURGE_HEADER(a->header);
    // Blocks and entities are left out of this loop because their records own nested lists and
    // strings, and need the purges further down.
    for (LL_LIST_HDR* l : {a->appids, a->dimstyles, a->styles, a->ltypes, a->layers, a->views,
                           a->ucs, a->vports, a->spare}) {
        // A non-zero result means the table purge did not take the list, so its items and header
        // are still there to be freed here.
        if (KX_PURGE_TABLES(l) != 0) {
            // Items of a foreign kind: free them whole so that nothing is left behind.
            while (l->head != nullptr) kxalloc::Free(LL_DELETE_LIST_ITEM(l, LL_HEAD, LL_HEAD));
            LL_PURGE_LIST(l);
        }
    }
    KX_PURGE_BLOCK_LIST(a->blocks);
    KX_PURGE_ENTITY_LIST(a->entities);
    kxalloc::Free(a);
    return 0;
}

int16 KX_PURGE_ENTITY_LIST(LL_LIST_HDR* list) {
    PurgeEntities(list);
    return 0;
}

// Frees the entity but does not unlink it. Callers take it out of its list first, as PurgeEntities
// and KX_UPDATE_ENTITY_LIST do.
int16 KX_PURGE_ENTITY(KX_ENTITY* e) {
    if (e == nullptr) return 0;
    // Has to come before the entity itself is freed, because it reads the type to decide how the
    // data is taken apart.
    KX_PURGE_ENTITY_DATA(e);
    kxstr::Free(&e->handle);
    kxstr::Free(&e->layer);
    kxstr::Free(&e->linetype);
    KX_PURGE_EXTENDED_DATA(e->extended);
    kxalloc::Free(e);
    return 0;
}

int16 KX_PURGE_ENTITY_DATA(KX_ENTITY* e) {
    if (e == nullptr || e->data == nullptr) return 0;
    void* d = e->data;
    // Cleared first, so a second call finds nothing to do. This matters to KX_SET_ENTITY, where
    // the entity lives on after its data is gone.
    e->data = nullptr;
    // The type is the only clue to what the untyped pointer holds. It must still be the one the
    // data was made for, or the casts below would free the wrong fields.
    switch (e->type) {
        // For these kinds the record is freed as one piece after the switch, with no strings or
        // lists to release first.
        case KX_POINT:
        case KX_LINE:
        case KX_CIRCLE:
        case KX_ARC:
        case KX_TRACE:
        case KX_SOLID:
        case KX_VERTEX:
        case KX_3DLINE:
        case KX_3DFACE:
            break;
        case KX_TEXT: {
            auto* t = static_cast<KX_TEXT_ENT*>(d);
            kxstr::Free(&t->text);
            kxstr::Free(&t->style);
            break;
        }
        case KX_SHAPE:
            kxstr::Free(&static_cast<KX_SHAPE_ENT*>(d)->name);
            break;
        case KX_ATTDEF: {
            auto* a = static_cast<KX_ATTDEF_ENT*>(d);
            for (char** s : {&a->style, &a->value, &a->prompt, &a->tag}) kxstr::Free(s);
            break;
        }
        case KX_ATTRIB: {
            auto* a = static_cast<KX_ATTRIB_ENT*>(d);
            for (char** s : {&a->style, &a->value, &a->tag}) kxstr::Free(s);
            break;
        }
        case KX_POLYLINE:
            // Vertices are full entities in their own list, so this runs through KX_PURGE_ENTITY
            // and back into this function for each one.
            PurgeEntities(static_cast<KX_POLYLINE_ENT*>(d)->vertices);
            break;
        case KX_DIMENSION: {
            auto* m = static_cast<KX_DIM_ENT*>(d);
            for (char** s : {&m->text, &m->block, &m->style}) kxstr::Free(s);
            break;
        }
        case KX_INSERT: {
            auto* i = static_cast<KX_INSERT_ENT*>(d);
            kxstr::Free(&i->block);
            PurgeEntities(i->attributes);
            break;
        }
        case KX_VIEWPORT: {
            LL_LIST_HDR* names = static_cast<KX_VIEWPORT_ENT*>(d)->frozenLayers;
            if (names != nullptr) {
                // The items of this list are plain allocations rather than entities, so they are
                // freed directly and not through PurgeEntities.
                while (names->head != nullptr)
                    kxalloc::Free(LL_DELETE_LIST_ITEM(names, LL_HEAD, LL_HEAD));
                LL_PURGE_LIST(names);
            }
            break;
        }
        case KX_IMAGE: {
            auto* i = static_cast<KX_IMAGE_ENT*>(d);
            // The picture is treated as a PCX image only for kinds 100 to 103; with 99 or 104 the
            // pointer is not touched. Its contents are released before the structure that refers
            // to them.
            if (i->kind >= 100 && i->kind <= 103 && i->picture != nullptr) {
                KX_PURGE_PCX_IMAGE(i->picture);
                kxalloc::Free(i->picture);
            }
            break;
        }
        default:
            return 0;  // a kind without known type data: the pointer is only cleared
    }
    kxalloc::Free(d);
    return 0;
}

int16 KX_PURGE_EXTENDED_DATA(LL_LIST_HDR* list) {
    if (list == nullptr) return 0;
    while (list->head != nullptr) {
        // The type has to be read while the item is still in the list, since the delete hands back
        // only the data pointer.
        const int16 type = list->head->dataType;
        void* data = LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD);
        // The stored type decides whether the data pointer is passed to the allocator, so an item
        // must be added under the type that matches how its data was obtained.
        if (type == 81 || type == 82 || type == KX_STRING_TYPE) kxalloc::Free(data);
    }
    LL_PURGE_LIST(list);
    return 0;
}

int16 KX_PURGE_BLOCK_LIST(LL_LIST_HDR* list) {
    if (list == nullptr) return 0;
    // Unlinks each block before freeing it, as PurgeEntities does for entities.
    while (list->head != nullptr)
        KX_PURGE_BLOCK(static_cast<KX_BLOCK_ENT*>(LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD)));
    LL_PURGE_LIST(list);
    return 0;
}

// Expects a block that is no longer in any list. Its entities go first, while the record still
// holds the pointer to them, then its strings, then the record.
int16 KX_PURGE_BLOCK(KX_BLOCK_ENT* b) {
    if (b == nullptr) return 0;
    PurgeEntities(b->entities);
    for (char** s : {&b->path, &b->name, &b->name2, &b->layer}) kxstr::Free(s);
    kxalloc::Free(b);
    return 0;
}

}  // namespace vek
