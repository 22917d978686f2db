// fobject.h — the persistent noise objects of a run: the bases FObject,
// FPolylineObject and FAttenuator with their point walk and new points, and the
// kinds the user places (receivers, roadways, barriers, building rows, terrain
// lines, ground, tree and contour zones), image roadways and DXF polylines.
//
// As with the points, the stored fields are public members named in stored
// order by each class's Persist.
#pragma once
#include "nobject/converter.h"
#include "nobject/fpoint.h"
#include "nobject/trafic.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

class FPreferences;
class FReceiverResults;  // the calculation's results of a receiver

// Object type codes.
constexpr int16 kTypeNone = 0;
constexpr int16 kTypeReceiver = 1;
constexpr int16 kTypeRoadway = 2;
constexpr int16 kTypeBarrier = 3;
constexpr int16 kTypeBuilding = 4;
constexpr int16 kTypeElevationLine = 5;
constexpr int16 kTypeGroundZone = 6;
constexpr int16 kTypeTreeZone = 7;
constexpr int16 kTypeImageRoadway = 8;
constexpr int16 kTypeContourZone = 9;
constexpr int16 kTypeDXFPolyline = 10;
constexpr int16 kTypeTLReceiver = 11;
constexpr int16 kTypeTLSource = 12;
constexpr int16 kTypeTLSurface = 13;
constexpr int16 kTypeTLDesign = 14;

// Trait bits.
constexpr int16 kTraitZone = 2;             // legs may lie inside (ground, tree, contour zones)
constexpr int16 kTraitNotInSurface = 4;     // left out of the terrain surface of contour grids
constexpr int16 kTraitOnStructure = 8;      // points carry the on-structure flag
constexpr int16 kTraitTrafficSource = 128;  // roadways and image roadways
constexpr int16 kTraitNone = 16384;         // the kind defines no traits

constexpr int16 kMaxPoints = 30000;

// The point counters of the run preferences, one per kind, in stored order.
enum FPointCounter : int {
    kReceiverPoints = 0,
    kBarrierPoints,
    kRoadwayPoints,
    kTreeZonePoints,
    kGroundZonePoints,
    kElevationLinePoints,
    kBuildingPoints,
    kContourZonePoints,
    kPointCounterCount
};

class FObject : public PtObject {
    PT_CLASS(FObject, PtObject, 1)
public:
    FObject() = default;
    FObject(const FObject& other) = default;

    virtual int16 QueryReserved() const { return 0; }
    virtual int16 GetTypeCode() const { return kTypeNone; }
    // The kind's place among the kinds the user creates; -1 for the others.
    virtual int16 GetKindIndex() const { return -1; }
};
PT_DECLARE_SETS(FObject);

class FPolylineObject : public FObject {
    PT_CLASS(FPolylineObject, FObject, 1)
public:
    FPolylineObject() = default;
    FPolylineObject(const FPolylineObject& other) : FObject(other) {}

    void Persist(PtArchive& ar) override;
    void Activate() override { ResetPointWalk(); }
    // The object's name; the bases keep the database's own.
    void GetDisplayName(PtString& name) const override;

    // The point list (of the kind's point class), or null.
    virtual FPointOnDemandLSet* GetPoints() { return nullptr; }
    // A new numbered point of the kind's class, in no list yet (the caller
    // inserts it); null for kinds without points. A template that is one of
    // this object's own points is copied, any other is ignored.
    virtual FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint);
    // NewPoint for a writer that stops at its first failed store: null when the point's number
    // or its own copy of the traffic could not be stored (the factory told of it); what the
    // factory stored before the failure is the caller's edit or group to take back.
    FPoint* NewCheckedPoint(FPreferences* preferences, FPoint* templatePoint);
    virtual int16 GetMaxPoints() const { return kMaxPoints; }
    // The fewest points the object is made of: an object with fewer is no object at all.
    virtual int16 GetMinPoints() const { return 1; }
    // 1 when the last point joins the first.
    virtual int16 IsClosed() const { return 0; }
    // A new object of the same kind made from this one through the preferences.
    virtual FPolylineObject* NewCopy(FPreferences* preferences);
    virtual void GetNotes(PtString& notes) const;
    virtual void GetName(PtString& name) const;
    virtual void SetName(const PtString& name);
    virtual int16 GetTraits() const { return kTraitNone; }
    // Deletes the stored object with what it owns (its points and what each kind keeps besides)
    // and nothing it shares with other objects; so every window and importer that deletes an
    // object leaves no record that nothing refers to. Answers PtOK or the first failing status.
    virtual int16 DeleteOwned();

    // The walk over the points: 0 and a loaded point, or the list's status
    // (kEndOfSet at the end). A closed outline answers its first point once
    // more at the end; after that, and after the end of an open one, every
    // call answers kEndOfSet until the next GetFirstPoint.
    int16 GetFirstPoint(FPoint*& point);
    int16 GetNextPoint(FPoint*& point);
    int16 ReleasePoint(FPoint* point);
    // The same walk with references instead of loaded points.
    int16 GetFirstPointRef(FPointOnDemand& point);
    int16 GetNextPointRef(FPointOnDemand& point);
    int16 ReleasePointRef(FPointOnDemand& point);

    // Ends any walk (also done whenever the object is loaded).
    void ResetPointWalk() { walkFlag_ = 1; }
    int16 GetWalkFlag() const { return walkFlag_; }

protected:
    // The stored name and notes of the kinds that have them.
    virtual PtString* NameField() { return nullptr; }
    virtual PtString* NotesField() { return nullptr; }

    // True when the point is one of this object's own (the list is left on it).
    bool IsOwnPoint(const FPoint* point);
    // Gives the point the next number of the kind's counter, appends it to a
    // named point's name and stores the preferences.
    void NumberNewPoint(FPreferences* preferences, FPoint* point, FPointCounter counter);
    // A named point: the template's coordinates and name, or "point".
    FNamedPoint* NewNamedPoint(FPreferences* preferences, FPoint* templatePoint,
                               FPointCounter counter);
    // A plain point (number 0) at the template's coordinates when the template
    // is one of this object's own points, else at the origin.
    FPoint* NewPlainPoint(FPoint* templatePoint);

private:
    template <class Out>
    int16 WalkFirst(Out& point);
    template <class Out>
    int16 WalkNext(Out& point);

    int16 walkFlag_ = 1;  // 0 while a walk is under way, 1 once it has ended
};
PT_DECLARE_SETS(FPolylineObject);

class FAttenuator : public FPolylineObject {
    PT_CLASS(FAttenuator, FPolylineObject, 1)
public:
    // A line needs two points, an outline three.
    int16 GetMinPoints() const override { return IsClosed() ? 3 : 2; }
    FAttenuator() = default;
    FAttenuator(const FAttenuator& other) = default;

    // How one of this object's points relates to a source segment, given by
    // the segment's object and the point that begins it: 0 unrelated.
    virtual int16 GetSegmentRelation(FPoint* point, const FObject* sourceOwner,
                                     FPoint* sourceStart);
};
PT_DECLARE_SETS(FAttenuator);

// --- the kinds -------------------------------------------------------------------

// The part every kind the user edits shares: a stored name, which a new object of the kind starts
// with (the kind's kDefaultName), notes, and its list of points of the kind's point class. A copy
// of another object is a new object: it starts with the default name, no notes and no points.
template <class Kind, class Base, class PointSet>
class FNamedKind : public Base {
public:
    FNamedKind() = default;
    FNamedKind(const FNamedKind& source) : Base(source) {}

    PointSet* GetPoints() override { return &points_; }

    PtString name_ = Kind::kDefaultName;
    PtString notes_;
    PointSet points_;

protected:
    PtString* NameField() override { return &name_; }
    PtString* NotesField() override { return &notes_; }
};

class FReceiver : public FNamedKind<FReceiver, FPolylineObject, FPointOnDemandLSet> {
    PT_CLASS(FReceiver, FPolylineObject, 1)
public:
    static constexpr const char* kDefaultName = "Receiver";
    FReceiver() = default;
    // Height, dwelling units, adjustment and the four levels; the rest default.
    FReceiver(const FReceiver& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeReceiver; }
    int16 GetKindIndex() const override { return 0; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    int16 GetMaxPoints() const override { return 1; }  // the ground position
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 0; }
    // Also its adjustments and its results, never the roadways and barriers they name.
    int16 DeleteOwned() override;

    double GetAdjustmentFactor() const { return adjustment_ / 100.0; }  // decibels
    void SetAdjustmentFactor(double decibels) { adjustment_ = DecibelsToHundredths(decibels); }

    int32 sequenceNumber_ = 0;
    Float32MetersFeet height_{4.92f};  // above ground
    int16 dwellingUnits_ = 1;
    int32 adjustment_ = 0;                     // assigned adjustment, hundredths of a decibel
    float32 noiseReductionGoal_ = 8.0f;        // dB
    float32 existingLevel_ = 0;                // dBA
    float32 impactCriteria_ = 66.0f;           // dBA
    float32 substantialIncrease_ = 10.0f;      // dB
    FRoadAdjustmentOnDemandLSet adjustments_;  // for single roadway segments
    PtOnDemand<FReceiverResults> results_;
};
PT_DECLARE_SETS(FReceiver);

// Flow control devices of a roadway.
constexpr int16 kControlNone = 0;
constexpr int16 kControlStop = 1;
constexpr int16 kControlSignal = 2;
constexpr int16 kControlToll = 3;
constexpr int16 kControlOnramp = 4;
const char* ControlDeviceName(int16 device);  // "None" ... "Onramp"; "" otherwise

class FRoadway : public FNamedKind<FRoadway, FAttenuator, FRoadPointOnDemandLSet> {
    PT_CLASS(FRoadway, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Roadway";
    FRoadway() = default;
    // The defaults of new points, speed, device, share and width; the traffic
    // is a stored copy of the source's, in the source's database (none when
    // that fails).
    FRoadway(const FRoadway& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeRoadway; }
    int16 GetKindIndex() const override { return 1; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 153; }
    // DeleteRoadwayOwned.
    int16 DeleteOwned() override;
    // 3 when the road point lies on a structure.
    int16 GetSegmentRelation(FPoint* point, const FObject* sourceOwner,
                             FPoint* sourceStart) override;

    int16 defaultPavementType_ = kPavementAverage;
    int16 defaultOnStructure_ = 0;
    Float32KilometersMilesPerHour speedConstraint_;
    int16 controlDevice_ = kControlNone;
    int16 percentAffected_ = 100;  // of the vehicles, by the device
    Float32MetersFeet width_{12.0f};
    PtOnDemand<FTrafficChoice> traffic_;  // copied into the traffic of each new point
};
PT_DECLARE_SETS(FRoadway);

constexpr int16 kBarrierWall = 0;
constexpr int16 kBarrierBerm = 1;

class FBarrier : public FNamedKind<FBarrier, FAttenuator, FBarrierPointOnDemandLSet> {
    PT_CLASS(FBarrier, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Barrier";
    FBarrier() = default;
    // Everything but the three costs, which start at 0.
    FBarrier(const FBarrier& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeBarrier; }
    int16 GetKindIndex() const override { return 2; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 121; }
    // Also each point's shielded and reflection lists, never the roadways they name.
    int16 DeleteOwned() override;
    // For a barrier point on a structure: 0 when its shielded list names the
    // source segment, else 2 for a roadway source and 1 for an image roadway.
    int16 GetSegmentRelation(FPoint* point, const FObject* sourceOwner,
                             FPoint* sourceStart) override;

    int16 barrierType_ = kBarrierWall;
    Float32MetersFeet defaultIncrement_;
    int16 defaultStepsUp_ = 0;
    int16 defaultStepsDown_ = 0;
    Float32MetersFeet bermTopWidth_;
    float32 bermRun_ = 2.0f;  // side slope run:rise
    float32 bermRise_ = 1.0f;
    float32 defaultNrcLeft_ = 0;
    float32 defaultNrcRight_ = 0;
    int16 defaultOnStructure_ = 0;
    int16 defaultImportantReflections_ = 0;
    Float32CostSquareMeterFoot wallCost_;  // per unit area
    Float32CostCuMeterYard bermCost_;      // per unit volume
    Float32CostMeterFoot additionalCost_;  // per unit length
    Float32MetersFeet maximumHeight_{99.99f};
    Float32MetersFeet minimumHeight_;
    Float32MetersFeet defaultHeight_;
};
PT_DECLARE_SETS(FBarrier);

// A building row.
class FBuilding : public FNamedKind<FBuilding, FAttenuator, FNamedPointOnDemandLSet> {
    PT_CLASS(FBuilding, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Building";
    FBuilding() = default;
    FBuilding(const FBuilding& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeBuilding; }
    int16 GetKindIndex() const override { return 3; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 81; }

    Float32MetersFeet averageHeight_;
    int16 buildingPercentage_ = 20;  // share of the row occupied by buildings
};
PT_DECLARE_SETS(FBuilding);

// A terrain line.
class FElevationLine : public FNamedKind<FElevationLine, FAttenuator, FNamedPointOnDemandLSet> {
    PT_CLASS(FElevationLine, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Terrain Line";
    FElevationLine() = default;
    // The copy equals a default terrain line.
    FElevationLine(const FElevationLine& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeElevationLine; }
    int16 GetKindIndex() const override { return 4; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 17; }
};
PT_DECLARE_SETS(FElevationLine);

// Ground types and the effective flow resistivity (cgs rayls) each stands for;
// Custom stands for a value the user enters.
constexpr int16 kGroundCustom = 8;
inline constexpr int32 kGroundTypeResistivity[9] = {20000, 20000, 5000, 500, 300, 150, 40, 10, 0};
const char* GroundTypeName(int16 type);  // "Pavement" ... "Custom"; "" otherwise

class FGroundZone : public FNamedKind<FGroundZone, FAttenuator, FNamedPointOnDemandLSet> {
    PT_CLASS(FGroundZone, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Ground Zone";
    FGroundZone() = default;
    FGroundZone(const FGroundZone& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeGroundZone; }
    int16 GetKindIndex() const override { return 5; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    int16 IsClosed() const override { return 1; }
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 23; }

    int16 groundType_ = 0;
    int32 flowResistivity_ = kGroundTypeResistivity[0];  // effective, cgs rayls
};
PT_DECLARE_SETS(FGroundZone);

class FTreeZone : public FNamedKind<FTreeZone, FAttenuator, FNamedPointOnDemandLSet> {
    PT_CLASS(FTreeZone, FAttenuator, 1)
public:
    static constexpr const char* kDefaultName = "Tree Zone";
    FTreeZone() = default;
    FTreeZone(const FTreeZone& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeTreeZone; }
    int16 GetKindIndex() const override { return 6; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    int16 IsClosed() const override { return 1; }
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 19; }

    Float32MetersFeet averageHeight_;
};
PT_DECLARE_SETS(FTreeZone);

class FContourZone : public FNamedKind<FContourZone, FPolylineObject, FPointOnDemandLSet> {
    PT_CLASS(FContourZone, FPolylineObject, 1)
public:
    static constexpr const char* kDefaultName = "Contour Zone";
    int16 GetMinPoints() const override { return 3; }
    FContourZone() = default;
    FContourZone(const FContourZone& source);

    void Persist(PtArchive& ar) override;
    int16 GetTypeCode() const override { return kTypeContourZone; }
    int16 GetKindIndex() const override { return 7; }
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    int16 IsClosed() const override { return 1; }
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 7; }

    int16 tolerance_ = 1;  // dB
    Float32MetersFeet minimumGridSpacing_{200.0f};
    Float32MetersFeet gridHeight_{5.0f};  // above ground
};
PT_DECLARE_SETS(FContourZone);

// A roadway mirrored in a barrier. Its stored name shows only as its display
// name; it has no name or notes of its own to edit.
class FImageRoadway : public FPolylineObject {
    PT_CLASS(FImageRoadway, FPolylineObject, 1)
public:
    FImageRoadway() = default;
    FImageRoadway(FBarrier* barrier, FRoadway* roadway);

    void Persist(PtArchive& ar) override;
    void GetDisplayName(PtString& name) const override { name = name_; }
    int16 GetTypeCode() const override { return kTypeImageRoadway; }
    FImageRoadPointOnDemandLSet* GetPoints() override { return &points_; }
    // An image point, neither numbered nor named.
    FPoint* NewPoint(FPreferences* preferences, FPoint* templatePoint) override;
    FPolylineObject* NewCopy(FPreferences* preferences) override;
    int16 GetTraits() const override { return 409; }

    PtString name_ = "ImageRoadway";
    PtOnDemand<FBarrier> barrier_;  // the barrier it is mirrored in
    PtOnDemand<FRoadway> roadway_;  // the roadway mirrored
    FImageRoadPointOnDemandLSet points_;
};
PT_DECLARE_SETS(FImageRoadway);

// A polyline kept from an imported DXF drawing until it becomes a noise object.
class FDXFPolyline : public FPolylineObject {
    PT_CLASS(FDXFPolyline, FPolylineObject, 1)
public:
    FDXFPolyline() = default;

    void Persist(PtArchive& ar) override;
    void GetDisplayName(PtString& name) const override { name = "DXF Object"; }
    int16 GetTypeCode() const override { return kTypeDXFPolyline; }
    FPointOnDemandLSet* GetPoints() override { return &points_; }
    // The points taken from the drawing: the polyline cannot grow.
    int16 GetMaxPoints() const override { return pointCount_; }
    int16 IsClosed() const override { return closed_; }
    FPolylineObject* NewCopy(FPreferences* preferences) override;

    PtString text_;
    int16 closed_ = 0;
    int16 pointCount_ = 0;
    FPointOnDemandLSet points_;
};
PT_DECLARE_SETS(FDXFPolyline);

// --- roadways going, and the traffic of their segments ---------------------------------

// Takes the roadway's segments out of every receiver's adjustments and every barrier point's
// shielded and reflected lists of the database (each changed owner is stored). Whoever deletes
// a roadway calls it, so that no list names a roadway that is gone.
int16 RemoveRoadwayFromSegmentLists(PtBase& base, PtObjectId roadway);

// Deletes a stored roadway with what it owns: first its segments leave every receiver's and
// barrier point's lists, then its points and their private traffic (with its flows) go, and the
// roadway itself; traffic choices it merely refers to stay.
int16 DeleteRoadwayOwned(FRoadway& roadway);

// Gives the segment beginning at the point a private copy of the traffic choice, named
// "<roadway>::<point number>". The point's previous choice is deleted with its flows when it was
// the segment's own; a shared one only loses the reference. Failures are shown (module, line)
// and answer false; the point keeps whatever was stored before the failing step.
bool GiveSegmentTraffic(FRoadway& roadway, FRoadPoint& point, const FTrafficChoice& source,
                        TWindow* owner, const char* module);

}  // namespace vek
