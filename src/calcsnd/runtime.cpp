/*
 * Gives a segment its two points and owner, supplies neutral answers for the traffic calls that
 * derived segments may override, and decides when references and pointers mean the same object.
 */
#include "calcsnd/runtime.h"

#include "platform/db/ptarchive.h"

namespace vek {

FSegment::FSegment(FObject* owner, FPoint* start, FPoint* end)
    : start_(start), end_(end), owner_(owner) {}

FSegment::FSegment(FPoint* start, FPoint* end) : start_(start), end_(end) {}

FSegment::~FSegment() = default;

void FSegment::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("start", start_);
    ar.Field("end", end_);
    ar.Field("owner", owner_);
}

int16 FSegment::SetEnds(FPoint* start, FPoint* end) {
    if (IsStored()) return 1;
    start_.Set(start);
    end_.Set(end);
    return 0;
}

int16 FSegment::SetAll(FObject* owner, FPoint* start, FPoint* end) {
    if (IsStored()) return 1;
    owner_.Set(owner);
    start_.Set(start);
    end_.Set(end);
    return 0;
}

FTrafficOverride* FSegment::GetTrafficOverride() { return nullptr; }

double FSegment::FreeFieldEnergy(FReceiver*, FPoint*, int16) { return 0.0; }

void FSegment::AddToNoiseManager(FNoiseManager*) {}

FTrafficChoice* FSegment::GetTrafficChoice() { return nullptr; }

bool RefersTo(const PtRefBase& ref, const PtObject* object) {
    if (!object) return false;
    // Once the object has an id, the id alone decides; before that only its address can identify
    // it.
    if (object->IsAssigned()) return ref.GetId() == object->GetId();
    return ref.Peek() == object;
}

bool SameObject(const PtObject* a, const PtObject* b) {
    // Two null pointers don't count as the same object.
    if (a == b) return a != nullptr;
    // Ids are compared together with their base, and two different objects without ids never
    // match.
    return a && b && a->IsAssigned() && a->GetBase() == b->GetBase() && a->GetId() == b->GetId();
}

}  // namespace vek
