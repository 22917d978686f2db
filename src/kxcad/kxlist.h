// kxlist.h — the drawing library's doubly linked lists of untyped, tagged items.
//
// Every collection of the library (entities, blocks, tables, vertices, point lists) is one of
// these lists. The list stores a data pointer and a small tag per item and never owns the data;
// one movable current position serves all walks:
//
//     LL_SET_LIST_CURRPNTR(list, 0);
//     do { use(LL_GET_LIST_DATA(list)); } while (LL_SET_LIST_CURRPNTR(list, 2) == 2);
#pragma once
#include "platform/core/types.h"

namespace vek {

struct LL_LIST_ITEM {
    void* data = nullptr;  // owned by the caller, never freed by the list
    int16 dataType = 0;    // caller's tag
    LL_LIST_ITEM* previous = nullptr;
    LL_LIST_ITEM* next = nullptr;
};

struct LL_LIST_HDR {
    LL_LIST_ITEM* head = nullptr;
    LL_LIST_ITEM* tail = nullptr;
    LL_LIST_ITEM* current = nullptr;
    // 32 bits so that a drawing with more than 32767 entities keeps an exact count; a wrapped
    // 16-bit count would reset the header while items are still linked.
    int32 count = 0;
};

// Add positions, delete selectors and new-current values, as the callers pass them.
constexpr int16 LL_HEAD = 0;
constexpr int16 LL_TAIL = 1;
constexpr int16 LL_NEXT = 2;
constexpr int16 LL_PREVIOUS = 3;
constexpr int16 LL_CURRENT = 4;

LL_LIST_HDR* LL_CREATE_LIST();             // null after KX_MEMERR("ll_create_list")
void LL_INIT_LIST_HDR(LL_LIST_HDR* list);  // clears the header; items are not freed
// 1 when added (the item becomes current), 0 when the item could not be allocated.
int16 LL_ADD_LIST_ITEM(LL_LIST_HDR* list, int16 position, void* data, int16 dataType);
// The removed item's data, or null when nothing was removed.
void* LL_DELETE_LIST_ITEM(LL_LIST_HDR* list, int16 which, int16 newCurrent);
int32 LL_GET_LIST_COUNT(const LL_LIST_HDR* list);
int16 LL_GET_DATATYPE(const LL_LIST_HDR* list);   // 0 without a current item
void* LL_GET_LIST_DATA(const LL_LIST_HDR* list);  // null without a current item
// Mode 0 head (0), 1 tail (1), 2 next (2, or 0 after wrapping to the head), 3 previous (3, or 1
// after wrapping to the tail), other modes answer themselves; an empty list answers 1.
int16 LL_SET_LIST_CURRPNTR(LL_LIST_HDR* list, int16 mode);
int16 LL_PURGE_LIST(LL_LIST_HDR* list);  // 0 freed; 8 (nothing freed) while items remain

}  // namespace vek
