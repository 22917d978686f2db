/*
 * Makes, walks, stores and deletes the objects that are built from lists of points. Except for
 * image roadways, the kinds here that make points number them through NumberNewPoint, which
 * advances a counter in the preferences, stores them and leaves the outcome in factoryStatus_. A
 * walk depends on walkFlag_ and on the list's own position, so it begins with the first-point call
 * and only one can run on an object at a time. Deletion works from the inside out: what the points
 * or the object own, then the points, then the object's record, stopping at the first failure
 * reported.
 */
#include "nobject/fobject.h"

#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"
#include "resources/ids.h"

namespace vek {

namespace {
constexpr const char* kModule = "FOBJECT";
constexpr const char* kControlDeviceNames[5] = {"None", "Stop", "Signal", "Toll", "Onramp"};
constexpr const char* kGroundTypeNames[9] = {"Pavement",      "Water",       "Hard Soil",
                                             "Loose Soil",    "Lawn",        "Field Grass",
                                             "Granular Snow", "Powder Snow", "Custom"};
}  // namespace

// The range check guards the table, as the number comes from stored data or a caller: 4 answers
// "Onramp", while -1 and 5 answer an empty string rather than null.
const char* ControlDeviceName(int16 device) {
    return device >= 0 && device < 5 ? kControlDeviceNames[device] : "";
}

const char* GroundTypeName(int16 type) {
    return type >= 0 && type < 9 ? kGroundTypeNames[type] : "";
}

// --- FPolylineObject -------------------------------------------------------------

void FPolylineObject::Persist(PtArchive& ar) {
    FObject::Persist(ar);
    // The flag is persisted with the object, so a loaded one may carry the mark of a finished walk
    // until WalkFirst clears it.
    ar.Field("walkFlag", walkFlag_);
}

void FPolylineObject::GetDisplayName(PtString& name) const {
    // NameField is not const because SetName writes through it; the cast here serves reading only.
    if (const PtString* field = const_cast<FPolylineObject*>(this)->NameField())
        name = *field;
    else
        FObject::GetDisplayName(name);
}

void FPolylineObject::GetNotes(PtString& notes) const {
    const PtString* field = const_cast<FPolylineObject*>(this)->NotesField();
    // A kind without notes answers an empty string, so the caller's earlier text does not remain.
    notes = field ? *field : PtString();
}

void FPolylineObject::GetName(PtString& name) const {
    const PtString* field = const_cast<FPolylineObject*>(this)->NameField();
    name = field ? *field : PtString();
}

void FPolylineObject::SetName(const PtString& name) {
    // For a kind without a name field the call does nothing and gives no sign of it.
    if (PtString* field = NameField()) *field = name;
}

FPoint* FPolylineObject::NewPoint(FPreferences*, FPoint*) { return nullptr; }

FPolylineObject* FPolylineObject::NewCopy(FPreferences*) {
    // Reached only through a kind that does not override NewCopy.
    AssertionFailed("FALSE", __FILE__, __LINE__);
    return nullptr;
}

namespace {
// The two overloads let the walk templates empty either kind of output before anything can fail,
// so a caller does not see the point of the step before.
void ClearOut(FPoint*& point) { point = nullptr; }
void ClearOut(FPointOnDemand& point) { point.Clear(); }
}  // namespace

// One walk for loaded points and for references: the list's Get answers either.
template <class Out>
int16 FPolylineObject::WalkFirst(Out& point) {
    ClearOut(point);
    // Clears the end mark of an earlier walk; without this WalkNext would answer the end at once.
    walkFlag_ = 0;
    FPointOnDemandLSet* points = GetPoints();
    if (!points) return kEndOfSet;
    return points->Get(point, 0, PtSTART);
}

// Steps to the next point and, on a closed object, adds the first point once more so that the
// closing segment is seen. With points A, B and C a closed object gives A, B, C, A and then
// kEndOfSet; an open one gives A, B, C and then kEndOfSet.
template <class Out>
int16 FPolylineObject::WalkNext(Out& point) {
    ClearOut(point);
    FPointOnDemandLSet* points = GetPoints();
    if (walkFlag_ == 1 || !points) return kEndOfSet;
    // Moves one on from the list's current position, so any other positioned read of the same list
    // between two steps changes where the walk goes on.
    const int16 st = points->Get(point, 1, PtCURRENT);
    if (st != kEndOfSet) return st;
    if (IsClosed()) {
        // The closing segment: the first point once more.
        const int16 first = WalkFirst(point);
        // Must follow WalkFirst, which resets the flag to 0; in the other order the walk would go
        // round the points without end.
        walkFlag_ = 1;
        return first;
    }
    // The list has no position after its end: without the flag the next call
    // would start over at the first point.
    walkFlag_ = 1;
    return st;
}

int16 FPolylineObject::GetFirstPoint(FPoint*& point) { return WalkFirst(point); }
int16 FPolylineObject::GetNextPoint(FPoint*& point) { return WalkNext(point); }

// Gives back a point that GetFirstPoint or GetNextPoint loaded. Without a list the point is
// released directly, and a null one is then answered with PtErrBadArgument.
int16 FPolylineObject::ReleasePoint(FPoint* point) {
    FPointOnDemandLSet* points = GetPoints();
    if (!points) return point ? point->Release() : int16{PtErrBadArgument};
    return points->Unget(point);
}

int16 FPolylineObject::GetFirstPointRef(FPointOnDemand& point) { return WalkFirst(point); }
int16 FPolylineObject::GetNextPointRef(FPointOnDemand& point) { return WalkNext(point); }

int16 FPolylineObject::ReleasePointRef(FPointOnDemand& point) {
    point.Clear();  // nothing is loaded through a reference
    return PtOK;
}

// The point factories copy from a template only when this holds. A null template, or one that
// belongs to another object, leads to a default point instead.
bool FPolylineObject::IsOwnPoint(const FPoint* point) {
    FPointOnDemandLSet* points = GetPoints();
    return point && points && points->Find(point) == PtOK;
}

FPoint* FPolylineObject::NewCheckedPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return NewPoint(preferences, templatePoint);
    // NewPoint is passed as a lambda, so that the preferences decide when the point is made and
    // can look at the outcome around it.
    return preferences->NewChecked<FPoint>([&] { return NewPoint(preferences, templatePoint); });
}

// Numbers a new point and saves the advanced counter. The point itself is not stored here, and the
// preferences must not be null. A failure shows only in factoryStatus_, since the factories still
// answer the point.
void FPolylineObject::NumberNewPoint(FPreferences* preferences, FPoint* point,
                                     FPointCounter counter) {
    const int16 number = preferences->AdvancePointCounter(counter);
    point->number_ = number;
    // The number is appended to whatever name the point has by now: with number 12, "Bend" becomes
    // "Bend12". Plain points have no name and get the number alone.
    if (auto* named = dynamic_cast<FNamedPoint*>(point)) named->name_ += PtString(number);
    // Storing the counter right away keeps a number from being given out again after the run is
    // reopened.
    preferences->factoryStatus_ = preferences->Store();
    if (preferences->factoryStatus_ != PtOK)
        ReportDBError(nullptr, preferences->factoryStatus_, kModule, __LINE__);
}

FNamedPoint* FPolylineObject::NewNamedPoint(FPreferences* preferences, FPoint* templatePoint,
                                            FPointCounter counter) {
    const bool own = IsOwnPoint(templatePoint);
    auto* point = own ? new FNamedPoint(*templatePoint) : new FNamedPoint();
    // The name is fetched before NumberNewPoint runs, because that call appends the new number to
    // it.
    if (own) templatePoint->GetName(point->name_);
    NumberNewPoint(preferences, point, counter);
    return point;
}

// Takes over the coordinates of an own template and nothing else; the caller still has to number
// the point.
FPoint* FPolylineObject::NewPlainPoint(FPoint* templatePoint) {
    auto* point = new FPoint();
    if (IsOwnPoint(templatePoint)) point->CopyCoordinates(*templatePoint);
    return point;
}

// --- FAttenuator -----------------------------------------------------------------

int16 FAttenuator::GetSegmentRelation(FPoint*, const FObject*, FPoint*) { return 0; }

// --- FReceiver -------------------------------------------------------------------

FReceiver::FReceiver(const FReceiver& source)
    : FNamedKind(source),
      height_(source.height_),
      dwellingUnits_(source.dwellingUnits_),
      adjustment_(source.adjustment_),
      noiseReductionGoal_(source.noiseReductionGoal_),
      existingLevel_(source.existingLevel_),
      impactCriteria_(source.impactCriteria_),
      substantialIncrease_(source.substantialIncrease_) {}

// The adjustments and results persisted here are not in the copy constructor's list, so a copied
// receiver starts without them.
void FReceiver::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("sequenceNumber", sequenceNumber_);
    ar.Field("height", height_);
    ar.Field("dwellingUnits", dwellingUnits_);
    ar.Field("adjustment", adjustment_);
    ar.Field("noiseReductionGoal", noiseReductionGoal_);
    ar.Field("existingLevel", existingLevel_);
    ar.Field("impactCriteria", impactCriteria_);
    ar.Field("substantialIncrease", substantialIncrease_);
    ar.Field("adjustments", adjustments_);
    ar.Field("points", points_);
    ar.Field("results", results_);
}

// A receiver's point is never a copy: always a default point with the next number.
FPoint* FReceiver::NewPoint(FPreferences* preferences, FPoint*) {
    // The counter lives in the preferences, so without them no point can be numbered and none is
    // made.
    if (!preferences) return nullptr;
    auto* point = new FPoint();
    NumberNewPoint(preferences, point, kReceiverPoints);
    return point;
}

FPolylineObject* FReceiver::NewCopy(FPreferences* preferences) {
    // The preferences make the copy, as for the other numbered kinds; without them the answer is
    // null.
    return preferences ? preferences->NewReceiver(this) : nullptr;
}

// --- FRoadway --------------------------------------------------------------------

FRoadway::FRoadway(const FRoadway& source)
    : FNamedKind(source),
      defaultPavementType_(source.defaultPavementType_),
      defaultOnStructure_(source.defaultOnStructure_),
      speedConstraint_(source.speedConstraint_),
      controlDevice_(source.controlDevice_),
      percentAffected_(source.percentAffected_),
      width_(source.width_) {
    // The copy gets a stored traffic choice of its own, so that editing the traffic of one roadway
    // leaves the other as it was. When none is made, traffic_ stays empty.
    if (FTrafficChoice* own = FTrafficChoice::NewStoredCopy(source.traffic_, source.GetBase(), -1,
                                                            kModule, __LINE__)) {
        traffic_ = own;
        // The reference in traffic_ stays; this gives up only the hold that came with making the
        // object.
        own->Release();
    }
}

void FRoadway::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("defaultPavementType", defaultPavementType_);
    ar.Field("defaultOnStructure", defaultOnStructure_);
    ar.Field("speedConstraint", speedConstraint_);
    ar.Field("controlDevice", controlDevice_);
    ar.Field("percentAffected", percentAffected_);
    ar.Field("width", width_);
    ar.Field("points", points_);
    ar.Field("traffic", traffic_);
}

FPoint* FRoadway::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    FRoadPoint* point;
    auto* source = dynamic_cast<FRoadPoint*>(templatePoint);
    // A template must be a road point and belong to this roadway. Otherwise the new point starts
    // from the roadway's defaults.
    const bool copy = source && IsOwnPoint(source);
    if (copy) {
        point = new FRoadPoint(*source, preferences->GetBase());
    } else {
        // The roadway's traffic, pavement and structure settings are taken at this moment;
        // changing the defaults later does not reach points already made.
        point = new FRoadPoint(traffic_, preferences->GetBase());
        point->pavementType_ = defaultPavementType_;
        point->onStructure_ = defaultOnStructure_;
    }
    // The point's own copy of the traffic could not be stored (shown): nothing more is stored.
    if (!(copy ? source->traffic_ : traffic_).IsEmpty() && point->traffic_.IsEmpty()) {
        // Returning before NumberNewPoint uses up no number and leaves the preferences unstored.
        // The point is not null, so the caller has to look at factoryStatus_ to notice the
        // failure.
        preferences->factoryStatus_ = PtErrGeneric;
        return point;
    }
    NumberNewPoint(preferences, point, kRoadwayPoints);
    return point;
}

FPolylineObject* FRoadway::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewRoadway(this) : nullptr;
}

// Answers 3 for a segment that begins at a road point on a structure, else 0. Only the flag value
// 1 counts, and the source plays no part.
int16 FRoadway::GetSegmentRelation(FPoint* point, const FObject*, FPoint*) {
    const auto* roadPoint = dynamic_cast<const FRoadPoint*>(point);
    return roadPoint && roadPoint->onStructure_ == 1 ? 3 : 0;
}

// --- FBarrier --------------------------------------------------------------------

FBarrier::FBarrier(const FBarrier& source)
    : FNamedKind(source),
      barrierType_(source.barrierType_),
      defaultIncrement_(source.defaultIncrement_),
      defaultStepsUp_(source.defaultStepsUp_),
      defaultStepsDown_(source.defaultStepsDown_),
      bermTopWidth_(source.bermTopWidth_),
      bermRun_(source.bermRun_),
      bermRise_(source.bermRise_),
      defaultNrcLeft_(source.defaultNrcLeft_),
      defaultNrcRight_(source.defaultNrcRight_),
      defaultOnStructure_(source.defaultOnStructure_),
      defaultImportantReflections_(source.defaultImportantReflections_),
      maximumHeight_(source.maximumHeight_),
      minimumHeight_(source.minimumHeight_),
      defaultHeight_(source.defaultHeight_) {}

void FBarrier::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("barrierType", barrierType_);
    ar.Field("defaultIncrement", defaultIncrement_);
    ar.Field("defaultStepsUp", defaultStepsUp_);
    ar.Field("defaultStepsDown", defaultStepsDown_);
    ar.Field("bermTopWidth", bermTopWidth_);
    ar.Field("bermRun", bermRun_);
    ar.Field("bermRise", bermRise_);
    ar.Field("defaultNrcLeft", defaultNrcLeft_);
    ar.Field("defaultNrcRight", defaultNrcRight_);
    ar.Field("defaultOnStructure", defaultOnStructure_);
    ar.Field("defaultImportantReflections", defaultImportantReflections_);
    ar.Field("wallCost", wallCost_);
    ar.Field("bermCost", bermCost_);
    ar.Field("additionalCost", additionalCost_);
    ar.Field("maximumHeight", maximumHeight_);
    ar.Field("minimumHeight", minimumHeight_);
    ar.Field("defaultHeight", defaultHeight_);
    ar.Field("points", points_);
}

FPoint* FBarrier::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    FBarrierPoint* point;
    auto* source = dynamic_cast<FBarrierPoint*>(templatePoint);
    if (source && IsOwnPoint(source)) {
        point = new FBarrierPoint(*source);
    } else {
        // The barrier's defaults are copied into the point, which keeps its own values when the
        // defaults change afterwards.
        point = new FBarrierPoint();
        point->increment_ = defaultIncrement_;
        point->stepsUp_ = defaultStepsUp_;
        point->stepsDown_ = defaultStepsDown_;
        point->height_ = defaultHeight_;
        point->nrcLeft_ = defaultNrcLeft_;
        point->nrcRight_ = defaultNrcRight_;
        point->onStructure_ = defaultOnStructure_;
        point->importantReflections_ = defaultImportantReflections_;
    }
    NumberNewPoint(preferences, point, kBarrierPoints);
    return point;
}

FPolylineObject* FBarrier::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewBarrier(this) : nullptr;
}

// Relates a barrier segment on a structure to the source segment. A source whose road point is in
// the shielded list answers 0; one that is not answers 2 for a roadway and 1 for an image roadway.
// If the list names only road point 40, a roadway segment starting at 40 gives 0, one starting at
// 41 gives 2, and an image of the segment at 41 gives 1.
int16 FBarrier::GetSegmentRelation(FPoint* point, const FObject* sourceOwner, FPoint* sourceStart) {
    auto* barrierPoint = dynamic_cast<FBarrierPoint*>(point);
    // A segment that is not on a structure, or has no source, is settled here without reading the
    // list.
    if (!barrierPoint || barrierPoint->onStructure_ != 1 || !sourceOwner) return 0;
    PtObjectId roadPoint = kNoObject;  // the road point the source segment begins at
    int16 unmatched;
    switch (sourceOwner->GetTypeCode()) {
        case kTypeRoadway:
            unmatched = 2;
            if (sourceStart) roadPoint = sourceStart->GetId();
            break;
        case kTypeImageRoadway:
            unmatched = 1;
            // The shielded list names real road points, so an image point is looked up by the road
            // point it refers to and not by its own id.
            if (const auto* image = dynamic_cast<const FImageRoadPoint*>(sourceStart))
                roadPoint = image->roadPoint_.GetId();
            break;
        default:
            return 0;
    }
    FRoadPortionOnDemandLSet& shielded = barrierPoint->shieldedList_;
    FRoadPortion* portion = nullptr;
    int16 st = shielded.Get(portion, 0, PtSTART);
    for (; st == PtOK; st = shielded.Get(portion, 1, PtCURRENT)) {
        // An entry counts only when both its roadway and its road point can be had. The test for
        // kNoObject keeps a source without a start point from matching an entry with an empty
        // reference.
        const bool named = portion->GetRoadway() && portion->GetRoadPoint() &&
                           roadPoint != kNoObject && portion->RoadPointRef().GetId() == roadPoint;
        // Given back before the early return, so that a match does not leave the entry loaded.
        shielded.Unget(portion);
        if (named) return 0;
    }
    // The end of the list is the normal way out. Any other status is shown, and the segment is
    // then treated as unmatched.
    if (st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
    return unmatched;
}

// --- building rows, terrain lines, ground and tree zones ------------------------

FBuilding::FBuilding(const FBuilding& source)
    : FNamedKind(source),
      averageHeight_(source.averageHeight_),
      buildingPercentage_(source.buildingPercentage_) {}

void FBuilding::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("averageHeight", averageHeight_);
    ar.Field("buildingPercentage", buildingPercentage_);
    ar.Field("points", points_);
}

FPoint* FBuilding::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    // Points of building rows, terrain lines, ground zones and tree zones carry only a name, a
    // number and coordinates of their own making or the template's, so they share NewNamedPoint
    // and differ in the counter.
    return preferences ? NewNamedPoint(preferences, templatePoint, kBuildingPoints) : nullptr;
}

FPolylineObject* FBuilding::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewBuilding(this) : nullptr;
}

// Apart from what the base copies, a terrain line has no settings to take over.
FElevationLine::FElevationLine(const FElevationLine& source) : FNamedKind(source) {}

void FElevationLine::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("points", points_);
}

FPoint* FElevationLine::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    return preferences ? NewNamedPoint(preferences, templatePoint, kElevationLinePoints) : nullptr;
}

FPolylineObject* FElevationLine::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewElevationLine(this) : nullptr;
}

FGroundZone::FGroundZone(const FGroundZone& source)
    : FNamedKind(source),
      groundType_(source.groundType_),
      flowResistivity_(source.flowResistivity_) {}

void FGroundZone::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("groundType", groundType_);
    ar.Field("flowResistivity", flowResistivity_);
    ar.Field("points", points_);
}

FPoint* FGroundZone::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    return preferences ? NewNamedPoint(preferences, templatePoint, kGroundZonePoints) : nullptr;
}

FPolylineObject* FGroundZone::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewGroundZone(this) : nullptr;
}

FTreeZone::FTreeZone(const FTreeZone& source)
    : FNamedKind(source), averageHeight_(source.averageHeight_) {}

void FTreeZone::Persist(PtArchive& ar) {
    FAttenuator::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("averageHeight", averageHeight_);
    ar.Field("points", points_);
}

FPoint* FTreeZone::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    return preferences ? NewNamedPoint(preferences, templatePoint, kTreeZonePoints) : nullptr;
}

FPolylineObject* FTreeZone::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewTreeZone(this) : nullptr;
}

// --- contour zones ---------------------------------------------------------------

FContourZone::FContourZone(const FContourZone& source)
    : FNamedKind(source),
      tolerance_(source.tolerance_),
      minimumGridSpacing_(source.minimumGridSpacing_),
      gridHeight_(source.gridHeight_) {}

void FContourZone::Persist(PtArchive& ar) {
    // A contour zone goes straight to the polyline's fields, where the attenuating kinds go
    // through FAttenuator.
    FPolylineObject::Persist(ar);
    ar.Field("name", name_);
    ar.Field("notes", notes_);
    ar.Field("tolerance", tolerance_);
    ar.Field("minimumGridSpacing", minimumGridSpacing_);
    ar.Field("gridHeight", gridHeight_);
    ar.Field("points", points_);
}

FPoint* FContourZone::NewPoint(FPreferences* preferences, FPoint* templatePoint) {
    if (!preferences) return nullptr;
    // Contour zone points are plain: they get a number from their counter but no name.
    FPoint* point = NewPlainPoint(templatePoint);
    NumberNewPoint(preferences, point, kContourZonePoints);
    return point;
}

FPolylineObject* FContourZone::NewCopy(FPreferences* preferences) {
    return preferences ? preferences->NewContourZone(this) : nullptr;
}

// --- image roadways and DXF polylines --------------------------------------------

FImageRoadway::FImageRoadway(FBarrier* barrier, FRoadway* roadway) {
    barrier_ = barrier;
    roadway_ = roadway;
}

void FImageRoadway::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("name", name_);
    ar.Field("barrier", barrier_);
    ar.Field("roadway", roadway_);
    ar.Field("points", points_);
}

// Needs neither preferences nor a template: the point is unnumbered, and the answer is not null
// even without preferences.
FPoint* FImageRoadway::NewPoint(FPreferences*, FPoint*) { return new FImageRoadPoint(); }

// Answers an empty image roadway; the barrier, roadway and points of this one are not carried
// over.
FPolylineObject* FImageRoadway::NewCopy(FPreferences*) { return new FImageRoadway(); }

void FDXFPolyline::Persist(PtArchive& ar) {
    FPolylineObject::Persist(ar);
    ar.Field("text", text_);
    ar.Field("closed", closed_);
    ar.Field("pointCount", pointCount_);
    ar.Field("points", points_);
}

FPolylineObject* FDXFPolyline::NewCopy(FPreferences*) { return new FDXFPolyline(); }

// --- roadways going, and the traffic of their segments ---------------------------------

int16 RemoveRoadwayFromSegmentLists(PtBase& base, PtObjectId roadway) {
    // Without this check an empty id would match the entries whose roadway reference is empty and
    // delete them.
    if (roadway == kNoObject) return PtOK;
    // The roadway's entries of one list go; changed tells whether one went.
    auto prune = [roadway](PtOnDemandLSet<FRoadPortion>& list, bool& changed) -> int16 {
        // The index moves on only past an entry that stays, since a removal shifts the next one
        // into its place. With roadways A, B, B, C and B going, index 1 is removed twice and then
        // holds C.
        for (long i = 0; i < list.GetNum();) {
            FRoadPortion* entry = nullptr;
            if (const int16 st = list.Get(entry, i, PtSTART); st != PtOK) return st;
            if (entry->RoadwayRef().GetId() != roadway) {
                entry->Release();
                ++i;
                continue;
            }
            // The entry leaves the list before its record is deleted, so the list does not name a
            // deleted record.
            list.RemoveAt(i);
            changed = true;
            if (const int16 st = DeleteRoadPortion(entry); st < 0) return st;
        }
        return PtOK;
    };
    // The search covers the receivers and barriers of the whole database, because any of them may
    // hold an entry for the roadway.
    FReceiverAllSet receivers(&base);
    for (long i = 0; i < receivers.GetNum(); ++i) {
        PtHolder<FReceiver> r;
        if (const int16 st = receivers.Get(r.out(), i, PtSTART); st != PtOK) return st;
        bool changed = false;
        if (const int16 st = prune(r->adjustments_, changed); st != PtOK) return st;
        // Only a receiver whose list changed is written back, and only its own record.
        if (changed)
            if (const int16 st = r->Store(PtFLAT); st != PtOK) return st;
    }
    FBarrierAllSet barriers(&base);
    for (long i = 0; i < barriers.GetNum(); ++i) {
        PtHolder<FBarrier> b;
        if (const int16 st = barriers.Get(b.out(), i, PtSTART); st != PtOK) return st;
        // A barrier's entries hang on its points, so it is the point that is stored after a change
        // and not the barrier.
        for (long k = 0; k < b->points_.GetNum(); ++k) {
            PtHolder<FBarrierPoint> p;
            if (const int16 st = b->points_.Get(p.out(), k, PtSTART); st != PtOK) return st;
            bool changed = false;
            // Both lists set the same flag, so a point that loses entries from both is stored
            // once.
            for (auto* list : {&p->shieldedList_, &p->reflectionList_})
                if (const int16 st = prune(*list, changed); st != PtOK) return st;
            if (changed)
                if (const int16 st = p->Store(PtFLAT); st != PtOK) return st;
        }
    }
    return PtOK;
}

namespace {
// Deletes a segment's own traffic choice with its flows; a shared one is left alone.
int16 DeleteIfOwn(const PtOnDemand<FTrafficChoice>& ref, TWindow* owner, const char* module) {
    if (ref.IsEmpty()) return PtOK;
    FTrafficChoice* old = nullptr;
    // A reference that is set but loads nothing counts as a failure. If the status was PtOK with a
    // null object, PtErrNotFound is answered, so callers do not take it for success.
    if (const int16 st = ref.Get(old); st != PtOK || !old) {
        ReportDBError(owner, st, module, __LINE__);
        return st != PtOK ? st : int16{PtErrNotFound};
    }
    int16 st = PtOK;
    if (old->segmentOwned_ == 1) {
        // The deep delete takes the flows along with the choice.
        st = old->Delete(PtDEEP);
        if (st != PtOK) ReportDBError(owner, st, module, __LINE__);
    }
    // A deleted object is released through ReleaseDeleted; a shared one, or one whose delete
    // failed, gets the ordinary release.
    if (st == PtOK && old->segmentOwned_ == 1)
        ReleaseDeleted(owner, old, module, __LINE__);
    else
        old->Release();
    return st;
}
}  // namespace

// Deletes the points and then the object's own record. Each delete is flat, so a kind whose points
// own further records has to remove those first, as the overrides do. A failed delete ends the
// work with the object's record still in place.
int16 FPolylineObject::DeleteOwned() {
    if (FPointOnDemandLSet* points = GetPoints())
        for (long i = 0; i < points->GetNum(); ++i) {
            FPoint* p = nullptr;
            if (points->Get(p, i, PtSTART) != PtOK || !p) continue;  // gone already
            // A point that was never stored has no record to delete and is only released.
            const int16 st = p->IsStored() ? p->Delete(PtFLAT) : int16{PtOK};
            p->Release();
            if (st != PtOK) return st;
        }
    return Delete(PtFLAT);
}

int16 FRoadway::DeleteOwned() { return DeleteRoadwayOwned(*this); }

int16 FBarrier::DeleteOwned() {
    // The road portions are reached through the points, so they must go while the points can still
    // be loaded; the base call then deletes the points and the barrier.
    for (long i = 0; i < points_.GetNum(); ++i) {
        PtHolder<FBarrierPoint> point;
        if (points_.Get(point.out(), i, PtSTART) != PtOK || !point) continue;
        for (auto* list : {&point->shieldedList_, &point->reflectionList_})
            if (const int16 st = DeleteRoadPortions(*list); st != PtOK) return st;
    }
    return FPolylineObject::DeleteOwned();
}

int16 FReceiver::DeleteOwned() {
    if (const int16 st = DeleteRoadPortions(adjustments_); st != PtOK) return st;
    // The results with their perturbation results (what they refer to directly); the barriers
    // those name stay.
    if (!results_.IsEmpty()) {
        PtObject* results = nullptr;
        // Results that cannot be loaded are passed over, and the receiver is still deleted.
        if (results_.LoadObject(results) == PtOK && results) {
            const int16 st = results->Delete(PtSHALLOW);
            results->Release();
            if (st != PtOK) return st;
        }
    }
    return FPolylineObject::DeleteOwned();
}

int16 DeleteRoadwayOwned(FRoadway& roadway) {
    // The entries in other objects' lists go first, while the roadway still exists under its id. A
    // failure here returns before any point or traffic is touched.
    if (PtBase* base = roadway.GetBase())
        if (const int16 st = RemoveRoadwayFromSegmentLists(*base, roadway.GetId()); st != PtOK)
            return st;
    // The loop reads through a copy of the list, which leaves the current position of the
    // roadway's own list alone.
    PtOnDemandLSet<FRoadPoint> walk = roadway.points_;
    for (long i = 0; i < walk.GetNum(); ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = walk.Get(p, i, PtSTART); st != PtOK || !p) continue;  // gone already
        // The traffic goes before the point, because the point holds the only reference used here
        // to find it.
        int16 st = DeleteIfOwn(p->traffic_, nullptr, kModule);
        if (st == PtOK && p->IsStored()) st = p->Delete(PtFLAT);
        p->Release();
        if (st != PtOK) return st;
    }
    // A choice that is not marked as owned by a segment survives the roadway, as other roadways
    // may use it.
    if (const int16 st = DeleteIfOwn(roadway.traffic_, nullptr, kModule); st != PtOK) return st;
    return roadway.Delete(PtFLAT);
}

// Gives the segment that begins at the point its own copy of the source traffic, in place of what
// it had. True means that both the copy and the point are stored; on false the failure has been
// shown.
bool GiveSegmentTraffic(FRoadway& roadway, FRoadPoint& point, const FTrafficChoice& source,
                        TWindow* owner, const char* module) {
    if (DeleteIfOwn(point.traffic_, owner, module) != PtOK) return false;
    // Cleared once the old choice is dealt with, so that the point does not go on naming a record
    // that may just have been deleted.
    point.traffic_.Clear();
    PtHolder<FTrafficChoice> copy(new FTrafficChoice(source));
    if (copy->CopyStatus() != PtOK) return false;  // shown
    int16 st = copy->Assign(point.GetBase());
    if (st != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    // This mark is what DeleteIfOwn tests: with it the choice is deleted together with its
    // segment, without it the choice would be taken for a shared one and left behind.
    copy->segmentOwned_ = 1;
    // For roadway "Main" and point number 7 the name is "Main::7".
    copy->name_ = roadway.name_.str() + "::" + std::to_string(point.number_);
    point.traffic_ = copy.get();
    // The copy is stored before the point, so the point's stored reference does not lead to a
    // choice that is missing from the database.
    if ((st = copy->Store()) != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    if ((st = point.Store()) != PtOK) {
        ReportDBError(owner, st, module, __LINE__);
        return false;
    }
    return true;
}

}  // namespace vek
