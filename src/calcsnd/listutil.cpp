/*
 * Creates the members of the run's lists and empties those lists. AddLeg and the two intersect
 * builders allocate an object and pass it to AddNew, which has it assigned, stored and appended
 * and then gives up the creator's hold. Allocation uses nothrow new, so running out of memory
 * comes back as a status, just as database failures do. DeleteList also shows its errors, while
 * the builders only answer them.
 */
#include "calcsnd/listutil.h"

#include <new>

#include "calcsnd/planegeo.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

constexpr const char* kModule = "LISTUTIL";

// Deletes each object of the list, first to last, then clears it.
template <class T>
int16 DeleteList(PtOnDemandLSet<T>* list) {
    if (!list) return PtOK;
    int16 st = PtOK;
    T* object = nullptr;
    for (st = list->Get(object, 0, PtSTART); st != kEndOfSet;
         st = list->Get(object, 1, PtCURRENT)) {
        if (st == PtErrNotFound) continue;  // gone already: nothing left to delete
        if (st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            return st;
        }
        // An object deleted already skips Delete but was still loaded, so Unget runs for it too,
        // and before the error return below.
        const int16 deleted = object->IsDeleted() ? int16{PtOK} : object->Delete();
        list->Unget(object);
        if (deleted != PtOK) {
            ReportDBError(nullptr, deleted, kModule, __LINE__);
            return deleted;
        }
    }
    // Reached only after a full walk, so st is kEndOfSet here, unlike the PtOK answered for a null
    // list.
    list->Clear();
    return st;
}

// Assigns and stores a new object and appends it; the creator's hold goes
// whatever happens (the database and the list keep what they took).
template <class T>
int16 AddNew(PtBase* base, PtOnDemandLSet<T>* list, T* object) {
    const int16 st = AddToRunList(base, list, object);
    // The creator's hold may be the last one after a failure, so callers must not touch the object
    // again.
    object->Release();
    return st;
}

}  // namespace

int16 DeleteLegList(FLegIndirectLSet* list) { return DeleteList(list); }

int16 DeleteSegmentList(FSegmentIndirectLSet* list) { return DeleteList(list); }

int16 AddToRunListObject(PtBase* base, PtListBase* list, PtObject* object,
                         int16 (*append)(PtListBase*, PtObject*)) {
    if (!base || !list || !object) return PtOK;
    // The order matters: an object that cannot be assigned or stored never gets into the list.
    if (!object->GetBase())
        if (const int16 st = object->Assign(base); st != PtOK) return st;
    if (!object->IsStored())
        if (const int16 st = object->Store(0); st != PtOK) return st;
    return append(list, object);
}

int16 AddLeg(PtBase* base, FLegIndirectLSet* list, FSegment* segment, float32 roadFraction,
             float32 rayFraction, float32 segmentFraction) {
    // A null segment is let through, since a leg at a road end has none.
    if (!base || !list) return PtOK;
    auto* leg = new (std::nothrow) FLeg(segment, roadFraction, rayFraction, segmentFraction);
    if (!leg) return kListUtilNoMemory;
    return AddNew(base, list, leg);
}

int16 AddIntersect(PtBase* base, FIntersectIndirectLSet* list, FSegment* segment,
                   float32 rayFraction, float32 segmentFraction, FSegment* sight) {
    if (!base || !list || !segment) return PtOK;
    auto* intersect = new (std::nothrow) FIntersect(segment, rayFraction, segmentFraction);
    if (!intersect) return kListUtilNoMemory;
    // Without a sight segment the angle and side flags stay as the constructor left them.
    if (sight) {
        intersect->angle_ = static_cast<float32>(AngleBetweenSegments(*sight, *segment));
        // A sight segment with no end, or any side other than 1, counts as left.
        const bool right = sight->GetEnd() && SideOfSegment(*segment, *sight->GetEnd()) == 1;
        intersect->flags_ |= right ? kIntersectSideRight : kIntersectSideLeft;
    }
    return AddNew(base, list, intersect);
}

int16 AddZoneStartIntersect(PtBase* base, FIntersectIndirectLSet* list, FPolylineObject* object) {
    if (!base || !list || !object) return PtOK;
    FPoint* point = nullptr;
    if (const int16 st = object->GetFirstPoint(point); st != PtOK) return st;
    auto* segment = new (std::nothrow) FSegment(object, point, point);
    // Given back before the null test, so the point is released whether or not the allocation
    // worked.
    object->ReleasePoint(point);
    if (!segment) return kListUtilNoMemory;
    // Covers the creator's hold across the early returns below; the segment is stored before a
    // crossing refers to it.
    PtHolder<FSegment> segmentHold(segment);
    if (const int16 st = segment->Assign(base); st != PtOK) return st;
    if (const int16 st = segment->Store(0); st != PtOK) return st;
    auto* intersect = new (std::nothrow) FIntersect(segment, 1.0f, 0.0f);
    if (!intersect) return kListUtilNoMemory;
    return AddNew(base, list, intersect);
}

}  // namespace vek
