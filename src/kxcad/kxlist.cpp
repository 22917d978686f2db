// kxlist.cpp — linked lists of tagged items with one current position.
#include "kxcad/kxlist.h"

#include "kxcad/kxalloc.h"
#include "kxcad/kxutil.h"

namespace vek {

// Keeps doubly linked lists whose nodes carry a caller's pointer and tag, with one movable current
// position from which insertion, deletion and data access work. Adding makes the new node current,
// so a run of LL_NEXT additions keeps the order of the calls. Deleting unlinks a node, chooses the
// new current position while the node can still be read, then frees it and hands its data back. A
// walk compares the code returned by a step with the mode it asked for, and a different code means
// that the step wrapped. The header can be freed only once its items have been removed.
LL_LIST_HDR* LL_CREATE_LIST() { return kxstr::Make<LL_LIST_HDR>("ll_create_list"); }

void LL_INIT_LIST_HDR(LL_LIST_HDR* list) {
    if (list == nullptr) return;
    list->head = list->tail = list->current = nullptr;
    list->count = 0;
}

int16 LL_ADD_LIST_ITEM(LL_LIST_HDR* list, int16 position, void* data, int16 dataType) {
    if (list == nullptr) return 0;
    auto* item = kxalloc::New<LL_LIST_ITEM>();
    if (item == nullptr) {
        KX_MEMERR("ll_add_list_item");
        return 0;
    }
    item->data = data;
    item->dataType = dataType;

    LL_LIST_ITEM* cur = list->current;
    // In an empty list the position argument has no effect, which lets the later branches rely on
    // head and tail being non-null.
    if (list->head == nullptr) {
        list->head = list->tail = item;
    } else if (position == LL_HEAD || (position == LL_PREVIOUS && cur == list->head)) {
        item->next = list->head;
        list->head->previous = item;
        list->head = item;
    } else if (position == LL_NEXT && cur != nullptr && cur != list->tail) {
        // The condition excludes the tail, so cur->next exists and can be written through.
        item->previous = cur;
        item->next = cur->next;
        cur->next->previous = item;
        cur->next = item;
    } else if (position == LL_PREVIOUS && cur != nullptr) {
        // A current item at the head was already taken by the first insertion branch, so
        // cur->previous is non-null here.
        item->next = cur;
        item->previous = cur->previous;
        cur->previous->next = item;
        cur->previous = item;
    } else {
        // Every other position, and "after the current item" when it is the tail (or when the
        // current position was cleared), appends.
        item->previous = list->tail;
        list->tail->next = item;
        list->tail = item;
    }
    list->current = item;
    ++list->count;
    return 1;
}

void* LL_DELETE_LIST_ITEM(LL_LIST_HDR* list, int16 which, int16 newCurrent) {
    // A null result does not prove that nothing was removed: an item stored with null data also
    // returns null. Callers that empty a list should test head instead.
    if (list == nullptr || list->head == nullptr) return nullptr;
    LL_LIST_ITEM* cur = list->current;
    LL_LIST_ITEM* victim = nullptr;
    switch (which) {
        case LL_HEAD:
            victim = list->head;
            break;
        case LL_TAIL:
            victim = list->tail;
            break;
        case LL_NEXT:
            victim = cur != nullptr ? cur->next : nullptr;
            break;
        case LL_PREVIOUS:
            victim = cur != nullptr ? cur->previous : nullptr;
            break;
        default:
            victim = cur;
            break;
    }
    if (victim == nullptr) return nullptr;

    // Unlink, keeping head and tail right in every case.
    if (victim->previous != nullptr)
        victim->previous->next = victim->next;
    else
        list->head = victim->next;
    if (victim->next != nullptr)
        victim->next->previous = victim->previous;
    else
        list->tail = victim->previous;

    // Unlinking changed only the neighbours, so the victim's own previous and next still lead to
    // them when the new position is chosen below.
    const bool removedCurrent = victim == cur;
    switch (newCurrent) {
        case LL_HEAD:
            list->current = list->head;
            break;
        case LL_TAIL:
            list->current = list->tail;
            break;
        case LL_NEXT: {
            // With items A, B, C and B current, removing B makes C current. Removing C while it is
            // current finds no successor and wraps to A.
            LL_LIST_ITEM* successor = removedCurrent ? victim->next : (cur ? cur->next : nullptr);
            list->current = successor != nullptr ? successor : list->head;
            break;
        }
        case LL_PREVIOUS: {
            LL_LIST_ITEM* predecessor =
                removedCurrent ? victim->previous : (cur ? cur->previous : nullptr);
            list->current = predecessor != nullptr ? predecessor : list->tail;
            break;
        }
        default:
            // The current position is kept; when it was the removed item it is cleared rather
            // than left pointing at freed memory, and the caller repositions with mode 0 or 1.
            if (removedCurrent) list->current = nullptr;
            break;
    }

    // The data pointer must be taken before the node that holds it is freed.
    void* data = victim->data;
    kxalloc::Free(victim);
    if (list->count > 0) --list->count;
    if (list->head == nullptr) LL_INIT_LIST_HDR(list);
    return data;
}

int32 LL_GET_LIST_COUNT(const LL_LIST_HDR* list) { return list != nullptr ? list->count : 0; }

int16 LL_GET_DATATYPE(const LL_LIST_HDR* list) {
    return list != nullptr && list->current != nullptr ? list->current->dataType : 0;
}

void* LL_GET_LIST_DATA(const LL_LIST_HDR* list) {
    return list != nullptr && list->current != nullptr ? list->current->data : nullptr;
}

int16 LL_SET_LIST_CURRPNTR(LL_LIST_HDR* list, int16 mode) {
    if (list == nullptr || list->head == nullptr) return 1;
    // A reference to the header's field, so each assignment to cur moves the list's own position.
    LL_LIST_ITEM*& cur = list->current;
    switch (mode) {
        case LL_HEAD:
            cur = list->head;
            return 0;
        case LL_TAIL:
            cur = list->tail;
            return 1;
        // A step off either end (or from no current item) wraps, answering the end it took.
        case LL_NEXT:
            if (cur == nullptr || cur == list->tail) return LL_SET_LIST_CURRPNTR(list, LL_HEAD);
            cur = cur->next;
            return 2;
        case LL_PREVIOUS:
            if (cur == nullptr || cur == list->head) return LL_SET_LIST_CURRPNTR(list, LL_TAIL);
            cur = cur->previous;
            return 3;
        default:
            // LL_CURRENT ends here: the position stays where it is and the answer is 4.
            return mode;
    }
}

int16 LL_PURGE_LIST(LL_LIST_HDR* list) {
    if (list == nullptr) return 0;
    if (list->head != nullptr) return 8;
    kxalloc::Free(list);
    return 0;
}

}  // namespace vek
