// runtime.h — the calculation's working objects. They live in the run's
// database only while a calculation runs, in memory only, and one all-set
// (FRunTimeAllSet) reaches them all so that they can be deleted in bulk.
#pragma once
#include "acoustics/intrview.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class FNoiseManager;
class FTrafficChoice;
class FTrafficOverride;

class FRunTime : public PtObject {
    PT_RUNTIME_CLASS(FRunTime, PtObject, 1)
public:
    FRunTime() = default;
    FRunTime(const FRunTime& other) = default;
    ~FRunTime() override = default;
};
PT_DECLARE_SETS(FRunTime);
using FRunTimeIndirectLSet = PtOnDemandLSet<FRunTime>;

// A straight piece between two points, owned by the object it belongs to
// (roadway, image roadway, barrier, building row, terrain line, zone, receiver)
// or by nothing. It holds its two points and its owner. The engine sees it as
// a crossed segment; one object per segment, so the view compares by identity.
class FSegment : public FRunTime, public HCrossedSegment {
    PT_CLASS(FSegment, FRunTime, 1)
public:
    FSegment() = default;
    FSegment(const FSegment& other) = default;  // holds the other's three objects too
    FSegment(FObject* owner, FPoint* start, FPoint* end);
    FSegment(FPoint* start, FPoint* end);
    ~FSegment() override;

    void Persist(PtArchive& ar) override;

    // Replace the references; refused (1, nothing changes) while the segment is
    // stored in the database.
    int16 SetEnds(FPoint* start, FPoint* end);
    int16 SetAll(FObject* owner, FPoint* start, FPoint* end);

    FPoint* GetStart() const { return start_.Get(); }
    FPoint* GetEnd() const { return end_.Get(); }
    FObject* GetOwner() const { return owner_.Get(); }
    FObject* GetSegmentOwner() const override { return owner_.Get(); }
    FPoint* GetSegmentStart() const override { return start_.Get(); }
    // The owner's type code, 0 without an owner.
    int16 GetOwnerType() const { return owner_.Get() ? owner_.Get()->GetTypeCode() : kTypeNone; }

    // The speed overrides of the segment's vehicles (not retained); none here.
    virtual FTrafficOverride* GetTrafficOverride();
    // Unattenuated energy of the segment's traffic at a receiver; 0 here.
    virtual double FreeFieldEnergy(FReceiver* receiver, FPoint* receiverPoint,
                                   int16 trafficEntryType);
    // Hands the segment's traffic to the noise manager; only road and image
    // segments have traffic.
    virtual void AddToNoiseManager(FNoiseManager* manager);
    // The traffic choice that applies to the segment, held for the caller; none here.
    virtual FTrafficChoice* GetTrafficChoice();

private:
    PtRef<FPoint> start_;
    PtRef<FPoint> end_;
    PtRef<FObject> owner_;
};
PT_DECLARE_SETS(FSegment);
using FSegmentIndirectLSet = PtOnDemandLSet<FSegment>;

// True when the reference names that object (by id once it has one).
bool RefersTo(const PtRefBase& ref, const PtObject* object);
// True for one and the same object of a run (or the same transient object).
bool SameObject(const PtObject* a, const PtObject* b);

}  // namespace vek
