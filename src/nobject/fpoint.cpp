/*
 * Holds the points that roadways and barriers are built from, and the portions that pair a roadway
 * with one of its points. Each Persist calls its base class first, so stored fields run from the
 * base to the most derived class. Deletion is layered: emptying a list calls the delete by
 * position, which takes the portion out and passes it on to be deleted and released.
 */
#include "nobject/fpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "nobject/fobject.h"
#include "platform/db/ptarchive.h"

namespace vek {

namespace {
constexpr const char* kModule = "FOBJECT";
// The index is the stored pavement type, so the order must follow the kPavement constants 0 to 3.
constexpr const char* kPavementNames[4] = {"Average", "DGAC", "OGAC", "PCC"};
}  // namespace

const char* PavementTypeName(int16 type) {
    return type >= 0 && type < 4 ? kPavementNames[type] : "";
}

int32 DecibelsToHundredths(double decibels) {
    const double hundredths = decibels * 100.0;
    // NaN would fail both range tests below and reach the cast, where the result is undefined.
    if (std::isnan(hundredths)) return 0;
    // Far below a hundredth, far above the binary error of a typed value.
    constexpr double kNudge = 1e-6;
    const double nudged = hundredths + std::copysign(kNudge, hundredths);
    constexpr double lo = std::numeric_limits<int32>::min();
    constexpr double hi = std::numeric_limits<int32>::max();
    // The range is tested before the cast because converting a double outside int32 is undefined;
    // infinities end here too. 0.29 dB becomes about 29.000001 and gives 29, and 0.299 dB also
    // gives 29.
    if (nudged <= lo) return std::numeric_limits<int32>::min();
    if (nudged >= hi) return std::numeric_limits<int32>::max();
    return static_cast<int32>(std::trunc(nudged));
}

// --- FPoint ----------------------------------------------------------------------

void FPoint::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("number", number_);
    ar.Field("x", x_);
    ar.Field("y", y_);
    ar.Field("z", z_);
}

void FPoint::SetMinimum(const FPoint& a, const FPoint& b) {
    // Each axis is read from both points before it is written, so a or b may be this very point
    // and an extent can grow in place.
    x_.SetValue(std::min(a.x_.Value(), b.x_.Value()));
    y_.SetValue(std::min(a.y_.Value(), b.y_.Value()));
    z_.SetValue(std::min(a.z_.Value(), b.z_.Value()));
}

void FPoint::SetMaximum(const FPoint& a, const FPoint& b) {
    x_.SetValue(std::max(a.x_.Value(), b.x_.Value()));
    y_.SetValue(std::max(a.y_.Value(), b.y_.Value()));
    z_.SetValue(std::max(a.z_.Value(), b.z_.Value()));
}

// --- named and structure points --------------------------------------------------

FNamedPoint::FNamedPoint(const FPoint& point) { CopyCoordinates(point); }

void FNamedPoint::Persist(PtArchive& ar) {
    FPoint::Persist(ar);
    ar.Field("name", name_);
}

void FStructurePoint::Persist(PtArchive& ar) {
    FNamedPoint::Persist(ar);
    ar.Field("onStructure", onStructure_);
}

// --- road points -----------------------------------------------------------------

FRoadPoint::FRoadPoint(const PtOnDemand<FTrafficChoice>& traffic, PtBase* base) {
    // The copy arrives with a hold, given back once traffic_ refers to it. When no copy could be
    // made, traffic_ stays empty.
    if (FTrafficChoice* own = FTrafficChoice::NewStoredCopy(traffic, base, 1, kModule, __LINE__)) {
        traffic_ = own;
        own->Release();
    }
}

FRoadPoint::FRoadPoint(const FRoadPoint& source, PtBase* base) : FRoadPoint(source.traffic_, base) {
    // The delegated constructor has already set the traffic. Members not listed here keep their
    // defaults, so number_ and elevationFixed_ start at 0.
    CopyCoordinates(source);
    pavementType_ = source.pavementType_;
    onStructure_ = source.onStructure_;
}

void FRoadPoint::Persist(PtArchive& ar) {
    FStructurePoint::Persist(ar);
    ar.Field("reserved", elevationFixed_);
    ar.Field("notes", notes_);
    ar.Field("pavementType", pavementType_);
    ar.Field("traffic", traffic_);
}

// --- road portions ---------------------------------------------------------------

FRoadPortion::FRoadPortion() = default;

FRoadPortion::FRoadPortion(FRoadway* roadway, FRoadPoint* roadPoint) {
    roadway_.Set(roadway);
    roadPoint_.Set(roadPoint);
}

FRoadPortion::~FRoadPortion() = default;

void FRoadPortion::Persist(PtArchive& ar) {
    PtObject::Persist(ar);
    ar.Field("roadway", roadway_);
    ar.Field("roadPoint", roadPoint_);
}

void FRoadPortion::GetDisplayName(PtString& name) const {
    const FRoadway* roadway = roadway_.Get();
    const FRoadPoint* point = roadPoint_.Get();
    if (!roadway || !point) {
        name = "";
        return;
    }
    name = roadway->name_ + "::" + std::to_string(point->number_).c_str();
}

int16 DeleteRoadPortion(FRoadPortion* portion) {
    int16 st = portion->IsAssigned() ? portion->Delete(PtFLAT) : int16{PtOK};
    // Gone from the run, but whoever else still holds it keeps a stale portion in memory: the
    // caller warns with the count of those holds.
    if (st == PtOK && portion->HoldCount() > 1) st = static_cast<int16>(portion->HoldCount() - 1);
    // The holds are counted before this because the portion may cease to exist here; with 3 holds
    // the answer is 2. The hold is given up even when the delete failed, so the caller must not
    // use the pointer afterwards.
    portion->Release();
    return st;
}

int16 DeleteRoadPortionAt(PtOnDemandLSet<FRoadPortion>& list, long position) {
    FRoadPortion* portion = nullptr;
    if (const int16 st = list.Get(portion, position, PtSTART); st != PtOK) return st;
    // The hold from Get keeps the portion alive once it has left the list. DeleteRoadPortion takes
    // that hold over; if the removal fails, it is released here.
    if (const int16 st = list.RemoveAt(position); st != PtOK) {
        portion->Release();
        return st;
    }
    return DeleteRoadPortion(portion);
}

int16 DeleteRoadPortions(PtOnDemandLSet<FRoadPortion>& list) {
    // Positive statuses are warnings, so they neither end the loop nor reach the caller. Portions
    // removed before a failure are not put back.
    while (list.GetNum() > 0)
        if (const int16 st = DeleteRoadPortionAt(list, 0); st < 0) return st;
    return PtOK;
}

FRoadAdjustment::FRoadAdjustment(FRoadway* roadway, FRoadPoint* roadPoint, int32 hundredths)
    : FRoadPortion(roadway, roadPoint), adjustment_(hundredths) {}

void FRoadAdjustment::Persist(PtArchive& ar) {
    FRoadPortion::Persist(ar);
    ar.Field("adjustment", adjustment_);
}

// --- barrier points --------------------------------------------------------------

FBarrierPoint::FBarrierPoint(const FBarrierPoint& source) : FStructurePoint() {
    // The base part is default-built, not copied, so number_ stays 0. A member added to this class
    // is carried over only if it is listed here.
    CopyCoordinates(source);
    onStructure_ = source.onStructure_;
    increment_ = source.increment_;
    stepsUp_ = source.stepsUp_;
    stepsDown_ = source.stepsDown_;
    height_ = source.height_;
    nrcLeft_ = source.nrcLeft_;
    nrcRight_ = source.nrcRight_;
    importantReflections_ = source.importantReflections_;
}

void FBarrierPoint::Persist(PtArchive& ar) {
    FStructurePoint::Persist(ar);
    ar.Field("notes", notes_);
    ar.Field("increment", increment_);
    ar.Field("stepsUp", stepsUp_);
    ar.Field("stepsDown", stepsDown_);
    ar.Field("height", height_);
    ar.Field("nrcLeft", nrcLeft_);
    ar.Field("nrcRight", nrcRight_);
    ar.Field("importantReflections", importantReflections_);
    ar.Field("shieldedList", shieldedList_);
    ar.Field("reflectionList", reflectionList_);
}

float32 FBarrierPoint::GetPerturbationDelta(int16 step) const {
    if (step <= 0) return -height_.Value();
    // In int: the step counts are int16 and their sum may not fit.
    const int down = stepsDown_;
    const int up = stepsUp_;
    // With 2 steps down and 3 up, step 1 gives offset -2, step 3 gives 0 and step 6 gives 3; step
    // 7 and above stay at 3.
    const int offset = down + up + 1 >= step ? step - down - 1 : up;
    return static_cast<float32>(increment_.Value() * offset);
}

float32 FBarrierPoint::GetPerturbedHeight(int16 step) const {
    if (step <= 0) return 0;
    return static_cast<float32>(height_.Value() + GetPerturbationDelta(step));
}

// --- image road points -----------------------------------------------------------

FImageRoadPoint::FImageRoadPoint(FBarrierPoint* barrierPoint, FRoadPoint* roadPoint) {
    barrierPoint_ = barrierPoint;
    roadPoint_ = roadPoint;
}

void FImageRoadPoint::Persist(PtArchive& ar) {
    FPoint::Persist(ar);
    ar.Field("barrierPoint", barrierPoint_);
    ar.Field("roadPoint", roadPoint_);
}

}  // namespace vek
