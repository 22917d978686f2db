// kxtable.cpp — table records, their index slots, built-in linetypes, shape files and images.
#include "kxcad/kxtable.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "kxcad/kxalloc.h"
#include "kxcad/kxentity.h"
#include "kxcad/kxutil.h"

namespace vek {

// ---- makers --------------------------------------------------------------------------------

KX_LAYER_TBL* KX_CREATE_LAYER_TBL() {
    auto* r = kxstr::Make<KX_LAYER_TBL>("kx_create_layer_tbl");
    if (r == nullptr) return nullptr;
    // The strings are heap copies because KX_PURGE_TABLE_RECORD later hands them to kxstr::Free,
    // which a literal must never reach.
    r->name = kxstr::Copy("0");
    r->colour = 7;
    r->linetype = kxstr::Copy("CONTINUOUS");
    return r;
}

KX_LTYPE_TBL* KX_CREATE_LTYPE_TBL() {
    auto* r = kxstr::Make<KX_LTYPE_TBL>("kx_create_ltype_tbl");
    if (r == nullptr) return nullptr;
    // The defaults already describe a complete solid line type. KX_LOAD_BUILTIN_LTYPES adds one
    // such record unchanged and overwrites the fields of the others through KX_SET_LTYPE_TBL.
    r->name = kxstr::Copy("CONTINUOUS");
    r->flags = 64;
    r->description = kxstr::Copy("Solid Line");
    r->alignment = 65;  // 'A'
    return r;
}

KX_STYLE_TBL* KX_CREATE_STYLE_TBL() {
    auto* r = kxstr::Make<KX_STYLE_TBL>("kx_create_style_tbl");
    if (r == nullptr) return nullptr;
    r->name = kxstr::Copy("STANDARD");
    r->widthFactor = 1;
    r->lastHeight = 0.2;
    r->font = kxstr::Copy("txt");
    return r;
}

KX_VIEW_TBL* KX_CREATE_VIEW_TBL() { return kxstr::Make<KX_VIEW_TBL>("kx_create_view_tbl"); }
KX_UCS_TBL* KX_CREATE_UCS_TBL() { return kxstr::Make<KX_UCS_TBL>("kx_create_ucs_tbl"); }

KX_VPORT_TBL* KX_CREATE_VPORT_TBL() {
    auto* r = kxstr::Make<KX_VPORT_TBL>("kx_create_vport_tbl");
    if (r == nullptr) return nullptr;
    r->name = kxstr::Copy("*ACTIVE");
    r->upperRight = {1, 1};
    r->centre = {6.243341, 4.5};
    r->snapSpacing = {1, 1};
    r->direction = {0, 0, 1};
    r->height = 9;
    r->aspect = 1.387409;
    r->lens = 50;
    r->circleZoom = 100;
    r->fastZoom = 1;
    r->ucsIcon = 1;
    r->state.scale = 1;
    r->state.window[2] = r->state.window[3] = 1;
    r->state.xScale = r->state.yScale = 1;
    return r;
}

KX_DIMSTYLE_TBL* KX_CREATE_DIMSTYLE_TBL() {
    return kxstr::Make<KX_DIMSTYLE_TBL>("kx_create_dimstyle_tbl");
}

KX_APPID_TBL* KX_CREATE_APPID_TBL() { return kxstr::Make<KX_APPID_TBL>("kx_create_appid"); }

KX_PCX_AREA* KX_CREATE_PCX_AREA() {
    auto* r = kxstr::Make<KX_PCX_AREA>("kx_create_pcx_area");
    if (r == nullptr) return nullptr;
    r->header.reserved = ' ';
    std::memset(r->header.filler, ' ', sizeof(r->header.filler));
    return r;
}

namespace {

// Data bytes a shape record of each kind keeps (0: none; -1: the record is skipped).
int ShapeDataSize(int kind) {
    switch (kind) {
        case 1:
            return 4;
        case 2:
        case 3:
        case 6:
        case 8:
            return 2;
        case 4:
        case 5:
        case 11:
            return 1;
        case 9:
        case 14:
            return 3;
        case 13:
            return 7;
        case 12:
        case 15:
            return 0;
        default:
            // Kinds 7 and 10 end here, as do 0 and 16, which KX_CREATE_SHAPE_TYPE sizes itself
            // before it asks this function.
            return -1;
    }
}

}  // namespace

void* KX_CREATE_SHAPE_TYPE(int16 kind) {
    std::size_t size = 0;
    if (kind == 0) {
        size = 69;
    } else if (kind == 16) {
        size = sizeof(KX_SHAPE_HDR);
    } else if (kind >= 1 && kind <= 15 && ShapeDataSize(kind) >= 0) {
        // Kinds 12 and 15 would request zero bytes. KX_GET_SHAPE_TABLE avoids that by calling only
        // for kinds with data.
        size = static_cast<std::size_t>(ShapeDataSize(kind));
    } else {
        // An unknown kind is reported in the same way as a failed allocation, so the caller sees
        // null in both cases.
        KX_MEMERR("kx_create_shape_type");
        return nullptr;
    }
    void* block = kxalloc::Allocate(size);
    if (block == nullptr) KX_MEMERR("kx_create_shape_type");
    return block;
}

// ---- setters -------------------------------------------------------------------------------

void KX_SET_LAYER_TBL(const char* name, int16 flags, int16 colour, const char* linetype,
                      KX_LAYER_TBL* layer) {
    if (layer == nullptr) return;
    kxstr::Store(&layer->name, name);
    layer->flags = flags;
    layer->colour = colour;
    kxstr::Store(&layer->linetype, linetype);
}

void KX_SET_LTYPE_TBL(const char* name, int16 flags, const char* description, int16 alignment,
                      int16 dashCount, double patternLength, LL_LIST_HDR* dashes,
                      KX_LTYPE_TBL* ltype) {
    if (ltype == nullptr) return;
    kxstr::Store(&ltype->name, name);
    ltype->flags = flags;
    kxstr::Store(&ltype->description, description);
    ltype->alignment = alignment;
    ltype->dashCount = dashCount;
    ltype->patternLength = patternLength;
    // The record takes over the dash list, so the list it held before is released first. Passing
    // the same list again must not release it, or the record would keep a pointer to freed memory.
    if (ltype->dashes != nullptr && ltype->dashes != dashes) KX_PURGE_POLYGON(ltype->dashes);
    ltype->dashes = dashes;
}

// ---- freeing -------------------------------------------------------------------------------

void KX_PURGE_TABLE_RECORD(int16 dataType, void* record) {
    if (record == nullptr) return;
    // The record is untyped, so the tag must match the structure it was created as; a wrong tag
    // would treat unrelated bytes as string pointers.
    switch (dataType) {
        case KX_VPORT_TYPE:
            kxstr::Free(&static_cast<KX_VPORT_TBL*>(record)->name);
            break;
        case KX_LTYPE_TYPE: {
            auto* r = static_cast<KX_LTYPE_TBL*>(record);
            kxstr::Free(&r->name);
            kxstr::Free(&r->description);
            if (r->dashes != nullptr) KX_PURGE_POLYGON(r->dashes);
            break;
        }
        case KX_LAYER_TYPE: {
            auto* r = static_cast<KX_LAYER_TBL*>(record);
            kxstr::Free(&r->name);
            kxstr::Free(&r->linetype);
            break;
        }
        case KX_STYLE_TYPE: {
            auto* r = static_cast<KX_STYLE_TBL*>(record);
            kxstr::Free(&r->name);
            kxstr::Free(&r->font);
            kxstr::Free(&r->bigFont);
            break;
        }
        case KX_VIEW_TYPE:
            kxstr::Free(&static_cast<KX_VIEW_TBL*>(record)->name);
            break;
        case KX_UCS_TYPE:
            kxstr::Free(&static_cast<KX_UCS_TBL*>(record)->name);
            break;
        case KX_APPID_TYPE:
            kxstr::Free(&static_cast<KX_APPID_TBL*>(record)->name);
            break;
        case KX_DIMSTYLE_TYPE: {
            auto* r = static_cast<KX_DIMSTYLE_TBL*>(record);
            for (char** s :
                 {&r->name, &r->dimpost, &r->dimapost, &r->dimblk, &r->dimblk1, &r->dimblk2})
                kxstr::Free(s);
            break;
        }
        default:
            // Other tags, such as the KX_SPARE_TYPE that KX_PURGE_TABLES lets through, have no
            // members released here; only the block itself is freed.
            break;
    }
    kxalloc::Free(record);
}

int16 KX_PURGE_TABLES(LL_LIST_HDR* list) {
    if (list == nullptr) return 0;
    while (list->head != nullptr) {
        // The tag is read first because the deletion below frees the node that holds it.
        const int16 type = list->head->dataType;
        switch (type) {
            case KX_VPORT_TYPE:
            case KX_LTYPE_TYPE:
            case KX_LAYER_TYPE:
            case KX_STYLE_TYPE:
            case KX_VIEW_TYPE:
            case KX_UCS_TYPE:
            case KX_APPID_TYPE:
            case KX_DIMSTYLE_TYPE:
            case KX_SPARE_TYPE:
                break;
            default:
                // The list still has a head here, so LL_PURGE_LIST refuses with 8 and the result
                // is 1. With two layers followed by an item of another type, both layers are freed
                // and the header stays valid with the remaining item.
                return LL_PURGE_LIST(list) == 0 ? 0 : 1;  // the rest stays in the list
        }
        LL_SET_LIST_CURRPNTR(list, LL_HEAD);
        void* record = LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD);
        KX_PURGE_TABLE_RECORD(type, record);
    }
    // The list is empty by now, so its header is freed too and the caller must drop its pointer.
    // Index slots that refer to the freed records are not cleared here.
    return LL_PURGE_LIST(list) == 0 ? 0 : 1;
}

// ---- table updates -------------------------------------------------------------------------

namespace {

// Removes the slot's record from the table list and frees it. The record is found by identity:
// two records of one name (a drawing may hold both) must not free the one another slot uses.
void RemoveRecord(LL_LIST_HDR* list, int16 type, void* inSlot) {
    if (list == nullptr || inSlot == nullptr || list->head == nullptr) return;
    // The walk starts at the head and ends when the step wraps back to it, so each item is
    // compared at most once. A record that is not in the list is left alone and not freed.
    LL_SET_LIST_CURRPNTR(list, LL_HEAD);
    do {
        if (LL_GET_LIST_DATA(list) == inSlot) {
            // The item is unlinked before its record is freed, so the list never holds a pointer
            // to a freed record.
            LL_DELETE_LIST_ITEM(list, LL_CURRENT, LL_NEXT);
            KX_PURGE_TABLE_RECORD(type, inSlot);
            return;
        }
    } while (LL_SET_LIST_CURRPNTR(list, LL_NEXT) == LL_NEXT);
}

// One table with index slots: layers, linetypes or viewports.
template <class T>
int16 UpdateSlots(KX_DATA_AREA* area, LL_LIST_HDR* list, T** slots, int capacity, int16& count,
                  int16 type, bool reuseSlots, int16 uflag, int16 index, T* record, int16 refused,
                  const char* routine) {
    if (uflag == KX_ADD) {
        // Every failure while adding returns -1 and leaves the record with the caller. After
        // success the list and the slot both refer to it, and it is freed through the table.
        if (list == nullptr || record == nullptr) return -1;
        int slot = -1;
        // Layers and viewports fill the first hole, while line types go to the end. With three
        // slots in use and slot 1 empty, a new layer takes slot 1 and count stays 3; a new line
        // type takes slot 3 and count becomes 4.
        if (reuseSlots)
            for (int i = 0; i < count && slot < 0; ++i)
                if (slots[i] == nullptr) slot = i;
        if (slot < 0) {
            if (count >= capacity) {
                // The index array is full: the record stays the caller's.
                KX_DISPLAY_MSG("TABLEFULL", 0, routine);
                return -1;
            }
            slot = count++;
        }
        if (!LL_ADD_LIST_ITEM(list, LL_TAIL, record, type)) {
            // Gives back an empty slot at the end, so that count does not cover a slot the record
            // never reached. A hole further down leaves count unchanged.
            if (slot == count - 1 && slots[slot] == nullptr) --count;
            return -1;
        }
        slots[slot] = record;
        // Adding a line type answers the new count, the other tables answer the slot: the first
        // line type gives 1, the first layer 0. Modify and delete take the slot number for all
        // three.
        return type == KX_LTYPE_TYPE ? count : static_cast<int16>(slot);
    }
    (void)area;
    if (index < 0 || index >= count || index >= capacity) return refused;
    // The old record is freed before the new one is stored, so a modify call must pass a different
    // record from the one in the slot.
    RemoveRecord(list, type, slots[index]);
    // The slot is emptied but count is not lowered, so the indexes of the other records stay
    // valid.
    slots[index] = nullptr;
    // Modifying with a null record has the same effect as deleting.
    if (uflag == KX_MODIFY && record != nullptr) {
        // The replacement goes to the tail of the list but keeps its slot number, so list order
        // and slot order can differ.
        if (LL_ADD_LIST_ITEM(list, LL_TAIL, record, type)) slots[index] = record;
    }
    return index;
}

}  // namespace

void KX_NEW_LAYER_TABLE_STAMP(KX_DATA_AREA* area) {
    // One counter for every data area, so that a slot remembered against one area's table is
    // never taken for another's; 0 is the stamp of an entity never resolved.
    static std::atomic<uint32> last{0};
    // The result of the increment is kept in a local, because reading the counter again could pick
    // up a value drawn by another thread.
    uint32 stamp = ++last;
    if (stamp == 0) stamp = ++last;
    area->layerTableStamp = stamp;
}

int16 KX_UPDATE_LAYER_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_LAYER_TBL* layer) {
    if (area == nullptr || uflag < 0 || uflag > 2) return 0;
    // Stamped whatever the outcome of the update, so a stamp taken earlier no longer matches once
    // a slot may have changed.
    KX_NEW_LAYER_TABLE_STAMP(area);
    return UpdateSlots(area, area->layers, area->layerSlots, KX_MAX_LAYERS, area->layerCount,
                       KX_LAYER_TYPE, true, uflag, index, layer, -1, "kx_update_layer_table");
}

int16 KX_UPDATE_LTYPE_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_LTYPE_TBL* ltype) {
    if (area == nullptr || uflag < 0 || uflag > 2) return 0;
    return UpdateSlots(area, area->ltypes, area->ltypeSlots, KX_MAX_LTYPES, area->ltypeCount,
                       KX_LTYPE_TYPE, false, uflag, index, ltype, -1, "kx_update_ltype_table");
}

int16 KX_UPDATE_VPORT_TABLE(KX_DATA_AREA* area, int16 uflag, int16 index, KX_VPORT_TBL* vport) {
    if (area == nullptr || uflag < 0 || uflag > 2) return 0;
    return UpdateSlots(area, area->vports, area->vportSlots, KX_MAX_VPORTS, area->vportCount,
                       KX_VPORT_TYPE, true, uflag, index, vport, 0, "kx_update_vport_table");
}

// ---- built-in linetypes --------------------------------------------------------------------

void KX_LOAD_BUILTIN_LTYPES(KX_DATA_AREA* area) {
    // As in DXF line types, a positive element is a dash, a negative one a gap and zero a dot.
    // Because zero is a real element, count has to say how many of the six entries are used.
    struct Pattern {
        const char* name;
        const char* description;
        int count;
        double dashes[6];
    };
    static const Pattern patterns[] = {
        {"BORDER", "Border", 6, {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
        {"BORDER2", "Border 2", 6, {0.25, -0.125, 0.25, -0.125, 0, -0.125}},
        {"CENTER", "Center", 4, {1.25, -0.25, 0.25, -0.25}},
        {"CENTER2", "Center 2", 4, {0.75, -0.125, 0.125, -0.125}},
        {"DASHDOT", "DashDot", 4, {0.5, -0.25, 0, -0.25}},
        {"DASHDOT2", "DashDot 2", 4, {0.25, -0.125, 0, -0.125}},
        {"DASHED", "Dashed", 2, {0.5, -0.25}},
        {"DASHED2", "Dashed 2", 2, {0.25, -0.125}},
        {"DOT", "Dot", 2, {0, -0.25}},
        {"DOT2", "Dot 2", 2, {0, -0.125}},
        {"HIDDEN", "Hidden", 2, {0.25, -0.125}},
        {"HIDDEN2", "Hidden 2", 2, {0.125, -0.0625}},
        {"PHANTOM", "Phantom", 6, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"PHANTOM2", "Phantom 2", 6, {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}},
    };
    // Takes over the record: if the table refuses it, the record is freed here together with its
    // strings and dash list.
    auto add = [area](KX_LTYPE_TBL* r) {
        if (r != nullptr && KX_UPDATE_LTYPE_TABLE(area, KX_ADD, 0, r) < 0)
            KX_PURGE_TABLE_RECORD(KX_LTYPE_TYPE, r);
    };
    // The solid line goes in ahead of the patterns, so in an empty table it takes slot 0.
    add(KX_CREATE_LTYPE_TBL());
    for (const Pattern& p : patterns) {
        KX_LTYPE_TBL* r = KX_CREATE_LTYPE_TBL();
        if (r == nullptr) return;
        LL_LIST_HDR* dashes = LL_CREATE_LIST();
        double length = 0;
        for (int i = 0; i < p.count && dashes != nullptr; ++i) {
            double* d = KX_CREATE_RNUMBER();
            if (d == nullptr) break;
            *d = p.dashes[i];
            if (!LL_ADD_LIST_ITEM(dashes, LL_TAIL, d, KX_RNUMBER_TYPE)) {
                // The list did not take the number, so it still belongs to this loop and has to be
                // freed here.
                kxalloc::Free(d);
                break;
            }
            // Gaps count towards the pattern length as much as dashes do: CENTER gives 1.25 + 0.25
            // + 0.25 + 0.25 = 2.
            length += std::fabs(p.dashes[i]);
        }
        // From here on the dash list belongs to the record and is released with it.
        KX_SET_LTYPE_TBL(p.name, 64, p.description, 65, static_cast<int16>(p.count), length, dashes,
                         r);
        add(r);
    }
}

// ---- shapes and images ---------------------------------------------------------------------

void KX_PURGE_SHAPE(int16 /*dataType*/, LL_LIST_HDR* list) {
    // Empties the list but keeps its header, which callers free with LL_PURGE_LIST. The loop tests
    // head because items of kinds 12 and 15 carry null data, so a null return does not mean the
    // end.
    if (list == nullptr) return;
    while (list->head != nullptr) kxalloc::Free(LL_DELETE_LIST_ITEM(list, LL_HEAD, LL_HEAD));
}

int16 KX_PURGE_SHAPE_TABLES(LL_LIST_HDR* shapes[KX_MAX_SHAPES], char* names[KX_MAX_SHAPES]) {
    for (int i = 0; i < KX_MAX_SHAPES; ++i) {
        // Either array may be null, in which case only the other one is cleared.
        if (shapes != nullptr && shapes[i] != nullptr) {
            KX_PURGE_SHAPE(0, shapes[i]);
            LL_PURGE_LIST(shapes[i]);
            shapes[i] = nullptr;
        }
        if (names != nullptr) kxstr::Free(&names[i]);
    }
    return 0;
}

int16 KX_GET_SHAPE_TABLE(const char* path, LL_LIST_HDR* shapes[KX_MAX_SHAPES],
                         char* names[KX_MAX_SHAPES], int16 keepNames) {
    std::FILE* f = KX_OPEN_FILE(path, "rb");
    if (f == nullptr) return 1;
    unsigned char rec[71];
    LL_LIST_HDR* current = nullptr;  // the list of the last header record
    // Joins two bytes, low byte first, whatever the byte order of the machine: 0x34 0x12 gives
    // 0x1234. A high byte of 0x80 or more makes the result negative, which is why the shape number
    // is also checked against zero.
    auto word = [&rec](int offset) {
        return static_cast<int16>(rec[offset] | (rec[offset + 1] << 8));
    };
    // Records have a fixed length of 71 bytes; a shorter read ends the loop, so an incomplete last
    // record is ignored.
    while (KX_READ_FILE(f, rec, sizeof(rec)) == static_cast<int16>(sizeof(rec))) {
        const int kind = word(0);
        if (kind == 0) {
            const int number = word(2);
            if (number < 0 || number >= KX_MAX_SHAPES || shapes == nullptr) {
                // A shape number beyond the table: its records are passed over.
                KX_DISPLAY_MSG("BADSHAPE", static_cast<int16>(number), "kx_get_shape_table");
                // Without this reset the records that follow would be appended to the previous
                // shape.
                current = nullptr;
                continue;
            }
            if (shapes[number] != nullptr) {  // a number given twice replaces the shape
                KX_PURGE_SHAPE(0, shapes[number]);
                LL_PURGE_LIST(shapes[number]);
                shapes[number] = nullptr;
            }
            current = LL_CREATE_LIST();
            auto* hdr = static_cast<KX_SHAPE_HDR*>(KX_CREATE_SHAPE_TYPE(16));
            // Either allocation may have failed alone, so both are released. The list has no items
            // yet, so LL_PURGE_LIST frees it, and it accepts null.
            if (current == nullptr || hdr == nullptr) {
                kxalloc::Free(hdr);
                LL_PURGE_LIST(current);
                current = nullptr;
                continue;
            }
            hdr->number = static_cast<int16>(number);
            // The name field fills bytes 4 to 64, and the three words after it end exactly at the
            // last byte of the record.
            hdr->values[0] = word(65);
            hdr->values[1] = word(67);
            hdr->values[2] = word(69);
            // The header is the first item, with tag 0. Drawing records are appended behind it, so
            // the list keeps the order of the file.
            LL_ADD_LIST_ITEM(current, LL_HEAD, hdr, 0);
            shapes[number] = current;
            if (keepNames == 1 && names != nullptr) {
                char name[62];
                std::memcpy(name, rec + 4, 61);
                name[61] = '\0';  // the name field need not be terminated
                bool lower = false;
                for (const char* c = name; *c != '\0'; ++c)
                    lower = lower || (*c >= 'a' && *c <= 'z');
                // The old name goes even when the new one is not kept. A single lower-case letter
                // is enough to leave a name out: BOX is stored, Box is not.
                kxstr::Free(&names[number]);
                if (!lower) names[number] = kxstr::Copy(name);
            }
            continue;
        }
        const int size = kind <= 15 ? ShapeDataSize(kind) : -1;
        if (size < 0) continue;
        if (current == nullptr) {
            // A drawing record before any header has no shape to belong to.
            KX_DISPLAY_MSG("BADSHAPE", static_cast<int16>(kind), "kx_get_shape_table");
            continue;
        }
        void* data = nullptr;
        // Kinds 12 and 15 carry no data, so their items hold a null pointer and the tag alone says
        // what they are.
        if (size > 0) {
            data = KX_CREATE_SHAPE_TYPE(static_cast<int16>(kind));
            if (data == nullptr) continue;
            // The data starts right after the two-byte kind. The longest, 7 bytes for kind 13,
            // ends at byte 8, well inside the record.
            std::memcpy(data, rec + 2, static_cast<std::size_t>(size));
        }
        if (!LL_ADD_LIST_ITEM(current, LL_TAIL, data, static_cast<int16>(kind)))
            kxalloc::Free(data);
    }
    KX_CLOSE_FILE(f);
    // Skipped records do not change the result; only a file that cannot be opened answers 1.
    return 0;
}

void KX_PURGE_PCX_IMAGE(KX_PCX_AREA* area) {
    if (area == nullptr) return;
    if (area->rowTable != nullptr) {
        for (int i = 0; i < KX_PCX_ROWS; ++i) {
            // Every one of the KX_PCX_ROWS entries is handed to kxalloc::Free, so an entry without
            // a row must be null, not uninitialised.
            kxalloc::Free(area->rowTable[i]);
            area->rowTable[i] = nullptr;
        }
    }
    area->rowTable = nullptr;
    // The area record itself stays allocated, and a repeated call finds no row table and frees
    // nothing.
    area->counts[0] = 0;
}

}  // namespace vek
