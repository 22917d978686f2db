// Positioning, wrapping, deleting and purging of the library's linked lists.
#include "kxcad/kxlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "kxcad/kxalloc.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Items carry the addresses of these markers, so a walk can be read back as numbers.
int marks[8] = {0, 1, 2, 3, 4, 5, 6, 7};

struct List {
    LL_LIST_HDR* hdr = LL_CREATE_LIST();
    ~List() {
        while (LL_DELETE_LIST_ITEM(hdr, 0, 0) != nullptr) {
        }
        EXPECT_EQ(LL_PURGE_LIST(hdr), 0);
    }
    void Add(int16 position, int mark) { LL_ADD_LIST_ITEM(hdr, position, &marks[mark], mark); }
    int Current() const {
        auto* p = static_cast<int*>(LL_GET_LIST_DATA(hdr));
        return p != nullptr ? *p : -1;
    }
    // Head to tail through the links, checked against tail to head.
    std::vector<int> Order() const {
        std::vector<int> forward, backward;
        for (LL_LIST_ITEM* i = hdr->head; i != nullptr; i = i->next)
            forward.push_back(*static_cast<int*>(i->data));
        for (LL_LIST_ITEM* i = hdr->tail; i != nullptr; i = i->previous)
            backward.insert(backward.begin(), *static_cast<int*>(i->data));
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(static_cast<int>(forward.size()), LL_GET_LIST_COUNT(hdr));
        return forward;
    }
};

TEST(LinkedList, EmptyListAnswersNothing) {
    List l;
    EXPECT_EQ(LL_GET_LIST_COUNT(l.hdr), 0);
    EXPECT_EQ(LL_GET_DATATYPE(l.hdr), 0);
    EXPECT_EQ(LL_GET_LIST_DATA(l.hdr), nullptr);
    for (int16 mode : {0, 1, 2, 3, 7}) EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, mode), 1) << mode;
    for (int16 which : {0, 1, 2, 3, 4}) EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, which, 0), nullptr);
}

// Where each position puts a new item, with the current item at the head, middle or tail.
TEST(LinkedList, AddPositions) {
    const struct {
        int16 position;
        int16 currentMode;  // where the current item is before the add: 0 head, 1 tail, 2 middle
        std::vector<int> order;
    } cases[] = {
        {0, 1, {9, 1, 2, 3}}, {1, 0, {1, 2, 3, 9}}, {4, 0, {1, 2, 3, 9}},
        {2, 0, {1, 9, 2, 3}}, {2, 1, {1, 2, 3, 9}}, {2, 2, {1, 2, 9, 3}},
        {3, 1, {1, 2, 9, 3}}, {3, 0, {9, 1, 2, 3}}, {3, 2, {1, 9, 2, 3}},
    };
    static int nine = 9;
    for (const auto& c : cases) {
        List l;
        for (int m : {1, 2, 3}) l.Add(1, m);
        LL_SET_LIST_CURRPNTR(l.hdr, c.currentMode == 2 ? 0 : c.currentMode);
        if (c.currentMode == 2) LL_SET_LIST_CURRPNTR(l.hdr, 2);
        EXPECT_EQ(LL_ADD_LIST_ITEM(l.hdr, c.position, &nine, 9), 1);
        EXPECT_EQ(l.Order(), c.order) << c.position << " " << c.currentMode;
        EXPECT_EQ(l.Current(), 9);
        EXPECT_EQ(LL_GET_DATATYPE(l.hdr), 9);
    }
}

TEST(LinkedList, FirstItemIsHeadTailAndCurrentWhateverThePosition) {
    for (int16 position : {0, 1, 2, 3, 4}) {
        List l;
        l.Add(position, 5);
        EXPECT_EQ(l.hdr->head, l.hdr->tail);
        EXPECT_EQ(l.hdr->current, l.hdr->head);
        EXPECT_EQ(LL_GET_LIST_COUNT(l.hdr), 1);
    }
}

TEST(LinkedList, WalkWrapsAtBothEnds) {
    List l;
    for (int m : {1, 2, 3}) l.Add(1, m);
    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 0), 0);
    std::vector<int> seen;
    do seen.push_back(l.Current());
    while (LL_SET_LIST_CURRPNTR(l.hdr, 2) == 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.Current(), 1);  // mode 2 on the tail wrapped to the head and answered 0

    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 3), 1);  // on the head: wraps to the tail
    EXPECT_EQ(l.Current(), 3);
    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 3), 3);
    EXPECT_EQ(l.Current(), 2);
    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 7), 7);  // unknown modes move nothing
    EXPECT_EQ(l.Current(), 2);
    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 1), 1);
    EXPECT_EQ(l.Current(), 3);
}

// Which item goes and which becomes current, starting from 1 2 3 4 with 2 or the tail current.
TEST(LinkedList, DeleteSelectorsAndNewCurrent) {
    const struct {
        int16 which, newCurrent;
        bool currentAtTail;
        int removed;  // -1: nothing
        std::vector<int> order;
        int current;
    } cases[] = {
        {0, 4, false, 1, {2, 3, 4}, 2}, {1, 4, false, 4, {1, 2, 3}, 2},
        {2, 4, false, 3, {1, 2, 4}, 2}, {3, 4, false, 1, {2, 3, 4}, 2},
        {4, 2, false, 2, {1, 3, 4}, 3}, {4, 3, false, 2, {1, 3, 4}, 1},
        {4, 0, false, 2, {1, 3, 4}, 1}, {4, 1, false, 2, {1, 3, 4}, 4},
        {0, 2, false, 1, {2, 3, 4}, 3}, {0, 3, false, 1, {2, 3, 4}, 4},
        {4, 2, true, 4, {1, 2, 3}, 1},  {2, 4, true, -1, {1, 2, 3, 4}, 4},
        {1, 3, true, 4, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        List l;
        for (int m : {1, 2, 3, 4}) l.Add(1, m);
        LL_SET_LIST_CURRPNTR(l.hdr, 0);
        if (c.currentAtTail)
            LL_SET_LIST_CURRPNTR(l.hdr, 1);
        else
            LL_SET_LIST_CURRPNTR(l.hdr, 2);
        void* got = LL_DELETE_LIST_ITEM(l.hdr, c.which, c.newCurrent);
        EXPECT_EQ(got, c.removed < 0 ? nullptr : &marks[c.removed]) << c.which << c.newCurrent;
        EXPECT_EQ(l.Order(), c.order) << c.which << " " << c.newCurrent;
        EXPECT_EQ(l.Current(), c.current) << c.which << " " << c.newCurrent;
    }
}

TEST(LinkedList, DeletingTheCurrentHeadWithPredecessorMakesTheTailCurrent) {
    List l;
    for (int m : {1, 2, 3}) l.Add(1, m);
    LL_SET_LIST_CURRPNTR(l.hdr, 0);
    EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, 4, 3), &marks[1]);
    EXPECT_EQ(l.Current(), 3);
}

TEST(LinkedList, DeletingTheItemBeforeTheTailKeepsTheTailRight) {
    List l;
    for (int m : {1, 2}) l.Add(1, m);
    LL_SET_LIST_CURRPNTR(l.hdr, 0);
    EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, 2, 4), &marks[2]);
    EXPECT_EQ(l.hdr->tail, l.hdr->current);
    l.Add(1, 3);  // links after the new tail
    EXPECT_EQ(l.Order(), (std::vector<int>{1, 3}));
}

TEST(LinkedList, DeletingTheOnlyItemResetsTheHeader) {
    for (int16 which : {0, 1, 4}) {
        List l;
        l.Add(1, 6);
        EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, which, 4), &marks[6]);
        EXPECT_EQ(l.hdr->head, nullptr);
        EXPECT_EQ(l.hdr->tail, nullptr);
        EXPECT_EQ(l.hdr->current, nullptr);
        EXPECT_EQ(l.hdr->count, 0);
    }
}

// Removing the current item while keeping the position leaves no dangling current item: reads
// answer nothing until the caller repositions.
TEST(LinkedList, KeptCurrentAfterRemovingItIsCleared) {
    List l;
    for (int m : {1, 2, 3}) l.Add(1, m);
    LL_SET_LIST_CURRPNTR(l.hdr, 0);
    LL_SET_LIST_CURRPNTR(l.hdr, 2);
    EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, 4, 4), &marks[2]);
    EXPECT_EQ(LL_GET_LIST_DATA(l.hdr), nullptr);
    EXPECT_EQ(LL_GET_DATATYPE(l.hdr), 0);
    EXPECT_EQ(LL_DELETE_LIST_ITEM(l.hdr, 4, 0), nullptr);
    EXPECT_EQ(LL_SET_LIST_CURRPNTR(l.hdr, 0), 0);
    EXPECT_EQ(l.Current(), 1);
}

TEST(LinkedList, PurgeRefusesWhileItemsRemain) {
    LL_LIST_HDR* hdr = LL_CREATE_LIST();
    ASSERT_NE(hdr, nullptr);
    LL_ADD_LIST_ITEM(hdr, 1, &marks[1], 1);
    EXPECT_EQ(LL_PURGE_LIST(hdr), 8);
    EXPECT_EQ(LL_GET_LIST_COUNT(hdr), 1);
    LL_DELETE_LIST_ITEM(hdr, 0, 0);
    EXPECT_EQ(LL_PURGE_LIST(hdr), 0);
}

// More items than a 16-bit count holds: the count stays exact and emptying the list frees
// every item (a wrapped count would reset the header with items still linked).
TEST(LinkedList, CountsBeyondSixteenBits) {
    List l;
    for (int i = 0; i < 70000; ++i) l.Add(1, i % 8);
    EXPECT_EQ(LL_GET_LIST_COUNT(l.hdr), 70000);
    int removed = 0;
    while (LL_DELETE_LIST_ITEM(l.hdr, 0, 0) != nullptr) ++removed;
    EXPECT_EQ(removed, 70000);
    EXPECT_EQ(l.hdr->head, nullptr);
}

TEST(LinkedList, RefusedItemLeavesTheListUnchanged) {
    test::TempDir link;  // the memory-error line goes there
    ::setenv("KXLINK", link.path().c_str(), 1);
    List l;
    l.Add(1, 1);
    kxalloc::FailAllocation(1);
    EXPECT_EQ(LL_ADD_LIST_ITEM(l.hdr, 1, &marks[2], 2), 0);
    EXPECT_EQ(l.Order(), (std::vector<int>{1}));
    EXPECT_EQ(l.Current(), 1);
    ::unsetenv("KXLINK");
}

TEST(LinkedList, InitClearsAnEmbeddedHeader) {
    LL_LIST_HDR embedded;
    embedded.count = 5;
    LL_INIT_LIST_HDR(&embedded);
    EXPECT_EQ(embedded.head, nullptr);
    EXPECT_EQ(embedded.count, 0);
    LL_INIT_LIST_HDR(nullptr);  // ignored
}

}  // namespace
}  // namespace vek
