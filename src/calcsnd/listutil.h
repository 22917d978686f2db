// listutil.h — creating the calculation's working objects into lists of the
// run, and emptying those lists again. Every operation answers the first
// failing database status (0 for success) and does nothing further after it;
// a null database, list or required object answers 0 at once.
#pragma once
#include <algorithm>
#include <numeric>
#include <vector>

#include "calcsnd/intersct.h"
#include "calcsnd/legs.h"
#include "calcsnd/runtime.h"
#include "platform/db/ptbase.h"

namespace vek {

// What the create helpers answer when a new object cannot be allocated.
constexpr int16 kListUtilNoMemory = PtErrGeneric;

// Deletes every leg (or segment) of the list from the database and clears the
// list: kEndOfSet at the normal end. A failing load or delete is shown in the
// database error box and answered, the list left as it is from there on.
int16 DeleteLegList(FLegIndirectLSet* list);
int16 DeleteSegmentList(FSegmentIndirectLSet* list);

// Assigns the object to the run's database unless it belongs to one, stores
// it unless it is stored, and appends it to the list.
int16 AddToRunListObject(PtBase* base, PtListBase* list, PtObject* object,
                         int16 (*append)(PtListBase*, PtObject*));
template <class T>
int16 AddToRunList(PtBase* base, PtOnDemandLSet<T>* list, T* object) {
    return AddToRunListObject(base, list, object, [](PtListBase* l, PtObject* o) {
        return static_cast<PtOnDemandLSet<T>*>(l)->Append(static_cast<T*>(o));
    });
}

// A new leg of the segment with the three fractions in the leg's order (road,
// ray, segment), assigned, stored and appended; the list keeps it.
int16 AddLeg(PtBase* base, FLegIndirectLSet* list, FSegment* segment, float32 roadFraction,
             float32 rayFraction, float32 segmentFraction);

// A new crossing of the obstacle segment. With a sight segment its angle is
// the angle between the two lines and its flags get 0x10 when the sight
// segment's end lies on side 1 of the obstacle's line, else 0x08.
int16 AddIntersect(PtBase* base, FIntersectIndirectLSet* list, FSegment* segment,
                   float32 rayFraction, float32 segmentFraction, FSegment* sight);

// The crossing of the object's first point: a segment of no length owned by
// the object at that point, crossed at ray fraction 1 and segment fraction 0.
int16 AddZoneStartIntersect(PtBase* base, FIntersectIndirectLSet* list, FPolylineObject* object);

// Puts the members in ascending order of key(member) (a number), members with
// equal keys keeping their order; the list is left without a position. A
// failing load is answered and leaves the list as it was.
template <class T, class Key>
int16 SortList(PtOnDemandLSet<T>& list, Key key) {
    const long n = list.GetNum();
    std::vector<double> keys(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        T* member = nullptr;
        if (const int16 st = list.Get(member, i, PtSTART); st != PtOK) return st;
        keys[static_cast<std::size_t>(i)] = static_cast<double>(key(*member));
        list.Unget(member);
    }
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<PtRefBase> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) sorted.push_back(list.Items()[i]);
    list.Items() = std::move(sorted);
    list.Seek(-1, PtSTART);
    return PtOK;
}

// The crossings in ascending ray fraction.
inline int16 SortIntersects(FIntersectIndirectLSet& list) {
    return SortList(list, [](const FIntersect& x) { return x.rayFraction_; });
}

}  // namespace vek
