/*
 * Makes the numbered objects of a run from its preferences record, which keeps the default
 * objects, the counters and the view settings. A typical factory copies a template or default
 * object, advances a counter, stores the preferences with the new count and appends the number to
 * the name. The result of that store stays in factoryStatus_, so an object can come back although
 * its number was not saved, and callers need to look at both. Work that must be stored completely
 * or not at all runs inside an FStoreGroup, which keeps its stores only when Commit succeeds.
 */
#include "nobject/prefer.h"

#include <string>

#include "kxcad/kxgeom3d.h"
#include "nobject/storegroup.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {

namespace {
constexpr const char* kModule = "..\\NOBJECT\\PREFER";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineFlowAssign = 511;
constexpr int kLineFlowStore = 518;
constexpr int kLineFlowAppend = 525;
constexpr int kLineEmissionStore = 561;
constexpr int kLineDesignPointAssign = 772;
constexpr int kLineDesignPointAppend = 777;
constexpr int kLineDesignPointStore = 782;
constexpr uint32 kPointNumberingLimit = 26101;
constexpr uint32 kObjectNumberingLimit = 26102;

// Both variables are shared by all counters, so one box covers a whole operation even if point and
// object numbers reach their limits in it.
int numberingDepth = 0;      // operations under way
bool numberingTold = false;  // the limit was told in the current operation

// Advances a 16-bit counter; at its limit the counter stays where it is (a
// wrap would give negative numbers) and the user is told, once per operation.
int16 AdvanceCounter(int16& counter, uint32 limitText) {
    if (counter >= kCounterLimit) {
        // Inside a caller's operation the depth goes from 1 to 2 and back, and the flag survives
        // to silence later calls. With no operation open it goes from 0 to 1 and back, so the flag
        // is cleared on return and the next call tells the user again.
        FNumberingOperation operation;
        if (numberingTold) return counter;
        // Set before the box opens, so a call arriving while it is on screen stays silent.
        numberingTold = true;
        MessageBox(nullptr, ApplicationText(limitText), "VEK", MB_OK | MB_ICONEXCLAMATION);
        return counter;
    }
    return ++counter;
}

// Both ends are included, and a NaN fails the comparisons, so it counts as outside.
bool Within(float32 v, float32 lo, float32 hi) { return v >= lo && v <= hi; }
}  // namespace

FNumberingOperation::FNumberingOperation() { ++numberingDepth; }

FNumberingOperation::~FNumberingOperation() {
    if (--numberingDepth == 0) numberingTold = false;
}

void FContourLevels::Persist(PtArchive& ar) {
    ar.Field("first", first);
    ar.Field("last", last);
    ar.Field("step", step);
}

FPreferences::FPreferences() {
    KX_GETIDMATRIX3D(&planRegistration_);
    KX_GETIDMATRIX3D(&profileRegistration_);
    KX_GETIDMATRIX3D(&dxfRegistration_);
    // Shared with the reset, so a new record and a reset one have the same levels.
    ResetContourLevels();
}

FPreferences::~FPreferences() = default;

void FPreferences::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("reserved0", reserved0_);
    ar.Field("reserved1", reserved1_);
    ar.Field("subsourceHeight", subsourceHeight_);
    ar.Field("distanceLimit", distanceLimit_);
    ar.Field("trafficEntryType", trafficEntryType_);
    ar.Field("units", units_);
    ar.Field("relativeHumidity", relativeHumidity_);
    ar.Field("temperature", temperature_);
    ar.Field("defaultGroundType", defaultGroundType_);
    ar.Field("defaultReceiver", defaultReceiver_);
    ar.Field("defaultBarrier", defaultBarrier_);
    ar.Field("defaultRoadway", defaultRoadway_);
    ar.Field("defaultTreeZone", defaultTreeZone_);
    ar.Field("defaultGroundZone", defaultGroundZone_);
    ar.Field("defaultElevationLine", defaultElevationLine_);
    ar.Field("defaultBuilding", defaultBuilding_);
    ar.Field("defaultContourZone", defaultContourZone_);
    ar.Field("defaultTrafficChoice", defaultTrafficChoice_);
    ar.Field("receiverCounter", receiverCounter_);
    ar.Field("barrierCounter", barrierCounter_);
    ar.Field("roadwayCounter", roadwayCounter_);
    ar.Field("treeZoneCounter", treeZoneCounter_);
    ar.Field("groundZoneCounter", groundZoneCounter_);
    ar.Field("elevationLineCounter", elevationLineCounter_);
    ar.Field("buildingCounter", buildingCounter_);
    ar.Field("contourZoneCounter", contourZoneCounter_);
    ar.Field("trafficChoiceCounter", trafficChoiceCounter_);
    ar.Field("tlSourceCounter", tlSourceCounter_);
    ar.Field("tlReceiverCounter", tlReceiverCounter_);
    ar.Field("tlSurfaceCounter", tlSurfaceCounter_);
    ar.Field("tlDesignCounter", tlDesignCounter_);
    // The array is indexed by FPointCounter, so reordering that enum would give the counts in
    // existing runs to other kinds of point.
    ar.Field("pointCounters", pointCounters_);
    ar.Field("tlSourcePointCounter", tlSourcePointCounter_);
    ar.Field("tlReceiverPointCounter", tlReceiverPointCounter_);
    ar.Field("tlSurfacePointCounter", tlSurfacePointCounter_);
    ar.Field("popupHelp", popupHelp_);
    ar.Field("organization", organization_);
    ar.Field("project", project_);
    ar.Field("analyst", analyst_);
    ar.Field("runTitle", runTitle_);
    ar.Field("planRegistration", planRegistration_.m);
    ar.Field("profileRegistration", profileRegistration_.m);
    ar.Field("dxfRegistration", dxfRegistration_.m);
    ar.Field("dxfBackgroundRotation", dxfBackgroundRotation_);
    ar.Field("dxfBackgroundScale", dxfBackgroundScale_);
    ar.Field("planRegistered", planRegistered_);
    ar.Field("profileRegistered", profileRegistered_);
    ar.Field("fixedPrintScale", fixedPrintScale_);
    ar.Field("printScale", printScale_);
    ar.Field("paperUnit", paperUnit_);
    ar.Field("resultsValid", resultsValid_);
    ar.Field("reserved58", reserved58_);
    ar.Field("soundLevelContours", soundLevelContours_);
    ar.Field("levelDifferenceContours", levelDifferenceContours_);
    ar.Field("reserved61", reserved61_);
    ar.Field("reserved62", reserved62_);
    ar.Field("reserved63", reserved63_);
    ar.Field("reserved64", reserved64_);
    ar.Field("reserved65", reserved65_);
    ar.Field("reserved66", reserved66_);
    ar.Field("reserved67", reserved67_);
    ar.Field("reserved68", reserved68_);
}

void FPreferences::ResetContourLevels() {
    soundLevelContours_ = {0.0f, 150.0f, 5.0f};
    levelDifferenceContours_ = {-30.0f, 30.0f, 1.0f};
}

bool FPreferences::ContourLevelsValid() const {
    constexpr float32 kTop = 999.9f;
    // Sound levels may not be negative, while the first and last level difference may go down to
    // -999.9. Each value is checked against its own range, not against the others.
    const FContourLevels& s = soundLevelContours_;
    const FContourLevels& d = levelDifferenceContours_;
    return Within(s.first, 0, kTop) && Within(s.last, 0, kTop) && Within(s.step, 0, kTop) &&
           Within(d.step, 0, kTop) && Within(d.first, -kTop, kTop) && Within(d.last, -kTop, kTop);
}

int16 FPreferences::AdvancePointCounter(FPointCounter kind) {
    // The kind indexes the array directly, so one out of range is answered with 0 and no counter
    // moves. A point number is advanced in memory only; unlike NextNumber, this path does not
    // store the preferences.
    if (kind < 0 || kind >= kPointCounterCount) return 0;
    return NextPointNumber(pointCounters_[kind]);
}

int16 FPreferences::NextPointNumber(int16& counter) {
    return AdvanceCounter(counter, kPointNumberingLimit);
}

int16 FPreferences::NextNumber(int16& counter, int line) {
    const int16 number = AdvanceCounter(counter, kObjectNumberingLimit);
    // The counter is a member of this object, so the store writes its new value. A failure is
    // shown but the number is still returned; factoryStatus_ is the only sign of it, and the next
    // call overwrites it.
    factoryStatus_ = Store(PtDEEP);
    if (factoryStatus_ != PtOK) ReportDBError(nullptr, factoryStatus_, kModule, line);
    return number;
}

// --- factories ---------------------------------------------------------------------

namespace {
// The template, else the default object, else a default one.
template <class T>
T* MakeFrom(T* templateObject, T* defaultObject) {
    if (templateObject) return new T(*templateObject);
    if (defaultObject) return new T(*defaultObject);
    return new T();
}

// A new default object owning the traffic choice made for it; null, with
// nothing left behind, when the choice could not be made.
template <class T, class MakeTraffic>
T* NewOwningTraffic(MakeTraffic makeTraffic) {
    PtHolder<T> fresh(new T());
    FTrafficChoice* traffic = makeTraffic();
    // The holder lets the unfinished object go on this return. On success the object's reference
    // takes over the choice, the factory's hold on it is released, and the new object's own hold
    // passes to the caller.
    if (!traffic) return nullptr;
    fresh->traffic_ = traffic;
    traffic->Release();
    return fresh.release();
}

template <class T>
void AppendNumber(T* object, int16 number) {
    // The number follows whatever name the object already has: "Wall" with number 5 becomes
    // "Wall5".
    object->name_ += PtString(number);
}
}  // namespace

template <class T>
T* FPreferences::NewNumbered(T* templateObject, T* defaultObject, int16& counter, int line) {
    T* object = MakeFrom(templateObject, defaultObject);
    AppendNumber(object, NextNumber(counter, line));
    return object;
}

FReceiver* FPreferences::NewReceiver(FReceiver* templateObject) {
    FReceiver* receiver = MakeFrom(templateObject, GetDefaultReceiver());
    // Taken once and used for both name and sequence number, since a second call would use up
    // another number. The literal line passed here and in the other factories is a fixed box
    // number like the constants above.
    const int16 number = NextNumber(receiverCounter_, 246);
    AppendNumber(receiver, number);
    receiver->sequenceNumber_ = number;
    return receiver;
}

FBarrier* FPreferences::NewBarrier(FBarrier* templateObject) {
    return NewNumbered(templateObject, GetDefaultBarrier(), barrierCounter_, 272);
}

FRoadway* FPreferences::NewRoadway(FRoadway* templateObject) {
    FRoadway* roadway;
    // The source is kept only to compare its traffic with the copy's; MakeFrom makes the same
    // choice between template and default again.
    if (FRoadway* source = templateObject ? templateObject : GetDefaultRoadway()) {
        roadway = MakeFrom(templateObject, GetDefaultRoadway());
        // The copy's own traffic could not be stored (shown): nothing more is stored.
        if (!source->traffic_.IsEmpty() && roadway->traffic_.IsEmpty()) {
            // The roadway is returned without a number, so a caller sees this failure in the
            // status and not in a null pointer.
            factoryStatus_ = PtErrGeneric;
            return roadway;
        }
    } else {
        // With nothing to copy from, the roadway needs a traffic choice of its own, stored before
        // the roadway refers to it.
        roadway = NewOwningTraffic<FRoadway>([this] { return NewOwnTrafficChoice(299, 305); });
        if (!roadway) return nullptr;
    }
    AppendNumber(roadway, NextNumber(roadwayCounter_, 318));
    return roadway;
}

FTreeZone* FPreferences::NewTreeZone(FTreeZone* templateObject) {
    return NewNumbered(templateObject, GetDefaultTreeZone(), treeZoneCounter_, 342);
}

FGroundZone* FPreferences::NewGroundZone(FGroundZone* templateObject) {
    return NewNumbered(templateObject, GetDefaultGroundZone(), groundZoneCounter_, 366);
}

FElevationLine* FPreferences::NewElevationLine(FElevationLine* templateObject) {
    return NewNumbered(templateObject, GetDefaultElevationLine(), elevationLineCounter_, 391);
}

FBuilding* FPreferences::NewBuilding(FBuilding* templateObject) {
    return NewNumbered(templateObject, GetDefaultBuilding(), buildingCounter_, 415);
}

FContourZone* FPreferences::NewContourZone(FContourZone* templateObject) {
    return NewNumbered(templateObject, GetDefaultContourZone(), contourZoneCounter_, 439);
}

FTrafficChoice* FPreferences::NewTrafficChoice(FTrafficChoice* copy) {
    FTrafficChoice* source = copy ? copy : GetDefaultTrafficChoice();
    PtHolder<FTrafficChoice> choice;
    if (source) {
        choice.reset(new FTrafficChoice(*source));
        if (choice->CopyStatus() != PtOK) return nullptr;  // shown; nothing new stays
    } else {
        // A flow for each standard vehicle type, all stored or none.
        choice.reset(new FTrafficChoice());
        // A return before Commit drops the flows already stored, so no partial set remains. The
        // choice itself is neither assigned nor stored by this method; NewOwnTrafficChoice does
        // that afterwards.
        FStoreGroup group(GetBase());
        for (int16 type = kAutomobiles; type <= kMotorcycles; ++type) {
            PtHolder<FVehicleFlowStruct> flow(new FVehicleFlowStruct(type));
            if (const int16 st = flow->Assign(GetBase()); st != PtOK) {
                ReportDBError(nullptr, st, kModule, kLineFlowAssign);
                return nullptr;
            }
            // Stored before it is appended, so the list refers to a flow that is already written.
            if (const int16 st = flow->Store(); st != PtOK) {
                ReportDBError(nullptr, st, kModule, kLineFlowStore);
                return nullptr;
            }
            if (const int16 st = choice->flows_.Append(flow.get()); st != PtOK) {
                ReportDBError(nullptr, st, kModule, kLineFlowAppend);
                return nullptr;
            }
        }
        if (const int16 st = group.Commit(); st != PtOK) {
            ReportDBError(nullptr, st, kModule, kLineFlowAppend);
            return nullptr;
        }
    }
    // Numbered last, so a failed copy or flow uses up no number.
    AppendNumber(choice.get(), NextNumber(trafficChoiceCounter_, 535));
    return choice.release();
}

FEmission* FPreferences::NewEmission(FEmission* copy) {
    PtHolder<FEmission> emission(copy ? new FEmission(*copy) : new FEmission());
    if (emission->CopyStatus() != PtOK) return nullptr;  // shown; nothing new stays
    // An emission has no counter. A failure here is shown, but the emission is still returned and
    // factoryStatus_ is not changed.
    if (const int16 st = Store(PtDEEP); st != PtOK)
        ReportDBError(nullptr, st, kModule, kLineEmissionStore);
    return emission.release();
}

// --- parallel-barrier objects ------------------------------------------------------

namespace {
// The counter's number appended as "-" and the number, the sequence number and
// the design reference.
template <class T>
void Identify(T* object, int16 number, TLDesign* design, bool dash) {
    object->name_ += dash ? PtString("-") + PtString(number) : PtString(number);
    object->sequenceNumber_ = number;
    // Without a design the object keeps the reference its constructor gave it.
    if (design) object->design_ = design;
}
}  // namespace

TLSurface* FPreferences::NewTLSurface(TLDesign* design, TLSurface* templateObject) {
    // There is no default surface, and T must be named because it cannot be deduced from nullptr.
    // Only the name receives the number; sequenceNumber_ is not set here, unlike for receivers and
    // sources.
    TLSurface* surface = NewNumbered<TLSurface>(templateObject, nullptr, tlSurfaceCounter_, 587);
    if (design) surface->design_ = design;
    return surface;
}

TLReceiver* FPreferences::NewTLReceiver(TLDesign* design, TLReceiver* templateObject) {
    TLReceiver* receiver = templateObject ? new TLReceiver(*templateObject) : new TLReceiver();
    Identify(receiver, NextNumber(tlReceiverCounter_, 616), design, false);
    return receiver;
}

TLSource* FPreferences::NewTLSource(TLDesign* design, TLSource* templateObject) {
    TLSource* source;
    if (templateObject) {
        source = new TLSource(*templateObject);
    } else {
        // Stored as well, so that the reference set next never names a
        // choice that was never written.
        source = NewOwningTraffic<TLSource>([this] { return NewOwnTrafficChoice(647, 647); });
        if (!source) return nullptr;
    }
    Identify(source, NextNumber(tlSourceCounter_, 661), design, false);
    return source;
}

TLReceiver* FPreferences::NewTLReceiverFromReceiver(TLDesign* design, FReceiver* receiver) {
    TLReceiver* made = receiver ? new TLReceiver(*receiver) : new TLReceiver();
    // The dash keeps two numbers apart: a name ending in 12 with number 3 ends in "12-3", not
    // "123".
    Identify(made, NextNumber(tlReceiverCounter_, 691), design, true);
    return made;
}

TLSource* FPreferences::NewTLSourceFromRoadway(TLDesign* design, FRoadway* roadway,
                                               FRoadPoint* point) {
    // Both roadway and point are needed; with either missing, a blank source is made and the
    // traffic check below does not apply.
    TLSource* made = roadway && point ? new TLSource(roadway, point) : new TLSource();
    // The source's own copy of the traffic could not be stored (shown): nothing more is stored.
    if (roadway && point && !point->traffic_.IsEmpty() && made->traffic_.IsEmpty()) {
        factoryStatus_ = PtErrGeneric;
        return made;
    }
    Identify(made, NextNumber(tlSourceCounter_, 722), design, true);
    return made;
}

TLDesign* FPreferences::NewTLDesign(FPoint* first, FPoint* second, TLDesign* templateObject) {
    TLDesign* design = NewNumbered<TLDesign>(templateObject, nullptr, tlDesignCounter_, 754);
    for (FPoint* point : {first, second}) {
        if (!point) continue;
        // A null point is skipped. Failures are shown and the loop goes on, so the design is
        // returned in any case and factoryStatus_ tells only about the counter's store.
        if (const int16 st = point->Assign(GetBase()); st != PtOK)
            ReportDBError(nullptr, st, kModule, kLineDesignPointAssign);
        if (const int16 st = design->points_.Append(point); st != PtOK)
            ReportDBError(nullptr, st, kModule, kLineDesignPointAppend);
        if (const int16 st = point->Store(); st != PtOK)
            ReportDBError(nullptr, st, kModule, kLineDesignPointStore);
    }
    return design;
}

PtObject* FPreferences::NewWhole(const std::function<PtObject*()>& make) {
    // Opened before make runs, so that the factory's own stores fall inside it.
    FStoreGroup group(GetBase());
    if (group.Status() != PtOK) {
        ReportDBError(nullptr, group.Status(), kModule, __LINE__);
        return nullptr;
    }
    // A failed store was shown by the factory; the group takes back what it stored before.
    PtObject* made = NewChecked<PtObject>(make);
    if (!made) return nullptr;
    if (const int16 st = group.Commit(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        // The stores were not kept, so the object must not reach the caller as if it were in the
        // run.
        made->Release();
        return nullptr;
    }
    return made;
}

FTrafficChoice* FPreferences::NewOwnTrafficChoice(int assignLine, int storeLine) {
    // The choice, its flows and its counter go in together or not at all.
    FStoreGroup group(GetBase());
    // Cleared first so that an earlier factory's failure is not taken for this one's.
    factoryStatus_ = PtOK;
    PtHolder<FTrafficChoice> choice(NewTrafficChoice(nullptr));
    // Both are tested because a choice comes back non-null even when its counter could not be
    // stored.
    if (!choice || factoryStatus_ != PtOK) return nullptr;  // shown
    // Set before the store so that the ownership flag is written with the choice.
    choice->segmentOwned_ = 1;
    if (const int16 st = choice->Assign(GetBase()); st != PtOK) {
        ReportDBError(nullptr, st, kModule, assignLine);
        return nullptr;
    }
    // Stored here, so that the reference set next never names a missing object.
    if (const int16 st = choice->Store(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, storeLine);
        return nullptr;
    }
    if (const int16 st = group.Commit(); st != PtOK) {
        ReportDBError(nullptr, st, kModule, storeLine);
        return nullptr;
    }
    return choice.release();
}

}  // namespace vek
