// intersct.h — the crossings of one ray from the road to the receiver, and the
// ray (package) that holds them in ascending order along it. Two consecutive
// packages are the two legs of one source–receiver triangle for the engine.
#pragma once
#include "calcsnd/legs.h"
#include "calcsnd/runtime.h"

namespace vek {

class FResourceString;
class FRun;

// Bits of FIntersect::flags.
enum : int16 {
    kIntersectRepeat = 0x01,          // second crossing of a perturbable barrier segment on the ray
    kIntersectNotPerturbable = 0x02,  // barrier point not perturbable
    kIntersectPerturbable = 0x04,
    kIntersectSideLeft = 0x08,   // the ray's receiver end is not on side 1 of the segment
    kIntersectSideRight = 0x10,  // it is on side 1: the left-side coefficient serves the right face
};

// The engine reads a crossing through its view: fractions, heights, angle and
// flags are the record's own fields.
class FIntersect : public FRunTime, public HIntersectView {
    PT_CLASS(FIntersect, FRunTime, 1)
public:
    FIntersect() = default;
    FIntersect(const FIntersect& other) = default;
    FIntersect(FSegment* segment, float32 rayFraction, float32 segmentFraction);
    // Releases the segment; a stored segment that nobody else holds goes from
    // the database with it.
    ~FIntersect() override;

    // Members for queries: 0 segment, 1 rayFraction, then the other numbers in order.
    void Persist(PtArchive& ar) override;

    FSegment* GetSegment() const { return segment_.Get(); }
    void SetSegment(FSegment* segment) { segment_.Set(segment); }

    const HCrossedSegment* GetCrossedSegment() const override { return segment_.Get(); }
    float32 GetLegFraction() const override { return rayFraction_; }
    float32 GetSegmentFraction() const override { return segmentFraction_; }
    float32 GetGroundElevation() const override { return groundElevation_; }
    float32 GetTopHeight() const override { return topHeight_; }
    void SetTopHeight(float32 feet) override { topHeight_ = feet; }
    float32 GetCrossingAngle() const override { return angle_; }
    int16 GetFlags() const override { return flags_; }

    // On the ray: 0 at the road point, 1 at the receiver; below 0 behind the
    // road, above 1 behind the receiver.
    float32 rayFraction_ = 0;
    float32 segmentFraction_ = 0;  // along the crossed segment
    float32 groundElevation_ = 0;  // feet
    float32 topHeight_ = 0;        // feet: top of the crossed object
    int16 flags_ = 0;
    float32 angle_ = 0;  // radians, between the ray and the segment's line

private:
    PtRef<FSegment> segment_;  // the crossed segment; its owner tells the kind
};
PT_DECLARE_SETS(FIntersect);
using FIntersectIndirectLSet = PtOnDemandLSet<FIntersect>;

// One ray; the engine walks its crossings through the package's view, which
// keeps a walk position of its own so that the list's position is left alone.
class FIntersectPackage : public FRunTime, public HPackageView {
    PT_CLASS(FIntersectPackage, FRunTime, 1)
public:
    FIntersectPackage() = default;
    FIntersectPackage(const FIntersectPackage&) = delete;
    FIntersectPackage& operator=(const FIntersectPackage&) = delete;
    // Releases its objects and deletes its crossings from the database.
    ~FIntersectPackage() override;

    void Persist(PtArchive& ar) override;

    FSegment* GetReflector() const { return reflector_.Get(); }
    void SetReflector(FSegment* segment) { reflector_.Set(segment); }
    FGroundZone* GetGroundZone() const { return groundZone_.Get(); }
    void SetGroundZone(FGroundZone* zone) { groundZone_.Set(zone); }
    FTreeZone* GetTreeZone() const { return treeZone_.Get(); }
    void SetTreeZone(FTreeZone* zone) { treeZone_.Set(zone); }

    float32 GetLegLength() const override { return rayLength_; }
    const HCrossedSegment* GetSourceSegment() const override { return roadSegment_; }
    const HCrossedSegment* GetReflectingSegment() const override { return reflector_.Get(); }
    int16 GetFirstIntersection(HIntersectView*& intersection) override;
    int16 GetNextIntersection(HIntersectView*& intersection) override;
    void ReleaseIntersection(HIntersectView* intersection) override;
    // Whether the receiver's point (of the receiver's crossing) lies strictly
    // inside the zone's outline; the package's own zones answer 1 at once.
    int16 IsReceiverInside(const FObject* zone) const override;
    // The point of the receiver's crossing, or null when the ray has none.
    FPoint* GetReceiverPoint() const;

    FIntersectIndirectLSet intersects;  // in ascending rayFraction
    float32 rayLength_ = 0;             // plan distance from the road point to the receiver, feet
    // The road or image segment the ray starts on; not held: the segment
    // outlives its packages.
    FSegment* roadSegment_ = nullptr;

private:
    int16 LoadForWalk(HIntersectView*& intersection);

    long walkPos_ = -1;              // of the engine's walk over the crossings
    PtRef<FSegment> reflector_;      // the reflecting barrier segment; none for a direct ray
    PtRef<FGroundZone> groundZone_;  // the zone containing the receiver, or none
    PtRef<FTreeZone> treeZone_;
};
PT_DECLARE_SETS(FIntersectPackage);
using FIntersectPackageIndirectLSet = PtOnDemandLSet<FIntersectPackage>;

// True when the barrier point has a perturbation increment and steps up or down.
bool IsPerturbable(const FBarrierPoint* point);

// The package list: for one wedge of the leg list, its two boundary rays and,
// when the wedge is wider than the subdivision angle at the receiver, rays in
// steps of that angle between them, each with its ordered crossings. The
// engine takes consecutive packages as the two legs of one triangle.
class CalcIntersects {
public:
    static constexpr float32 kSubdivisionAngle = 10.0f;  // degrees

    CalcIntersects(FRun* run, FResourceString* messages, TWindow* owner = nullptr);
    CalcIntersects(PtBase* database, FResourceString* messages, TWindow* owner = nullptr);
    ~CalcIntersects();
    CalcIntersects(const CalcIntersects&) = delete;
    CalcIntersects& operator=(const CalcIntersects&) = delete;

    // Empties the list and builds the packages of the leg list's current
    // wedge (direct rays for a roadway segment, reflected ones for an image
    // roadway segment), then positions on the first pair. A segment of
    // anything else gives none (status kEndOfSet). A failed build leaves its
    // failure in the status (a database status, or kCalcBreakStatus after a
    // "Calc break" box) and no pair.
    void Build(FReceiver* receiver, FSegment* segment, CalcLegs* legs);

    // Pair walk: afterwards current and next are consecutive packages and the
    // status is 0, or the status is not 0 and the walk is over. After a failed
    // build First answers the build's failure again.
    int16 First();
    int16 Next();
    // Lets go of current and next and empties the list; the packages stay in
    // the run until the driver deletes its run-time objects.
    int16 Clear();

    // The road fraction of the current (next) package's ray: the segment
    // fraction of its crossing with its road segment, 0 without one. A
    // database failure is shown, answers 0, is kept in the status (which ends
    // the pair walk) and, when asked for, in *failure.
    float32 CurrentFraction(int16* failure = nullptr);
    float32 NextFraction(int16* failure = nullptr);
    // The angle (radians) at the receiver point between the current and the
    // next ray; failures as above.
    float32 SubtendedAngle(const FPoint& receiverPoint, int16* failure = nullptr);
    // Flags the barrier crossings of the current package: 0x02 not
    // perturbable, 0x04 perturbable (counted), 0x01 on later crossings of the
    // same barrier segment. Answers 0 or a database status.
    int16 MarkBarrierIntersections();
    int16 MarkPerturbableBarriers() { return MarkBarrierIntersections(); }
    // True when the angle at the receiver between the points at the two
    // fractions of the segment is more than the subdivision angle.
    bool NeedsSubdivision(const FPoint& receiverPoint, const FSegment& segment, float32 fraction0,
                          float32 fraction1) const;

    int16 GetStatus() const { return status_; }
    // True when the status is a failure rather than 0 or the end of the pairs.
    bool Failed() const { return status_ != PtOK && status_ != kEndOfSet; }
    int16 GetPackageIndex() const { return packageIndex_; }
    int16 GetPerturbableCount() const { return perturbableCount_; }
    FIntersectPackage* GetCurrent() const { return current_; }
    FIntersectPackage* GetNext() const { return next_; }
    FIntersectPackageIndirectLSet& Packages() { return packages_; }
    float32 GetSubdivisionCos() const { return subdivisionCos_; }
    float32 GetSubdivisionRadians() const { return subdivisionRadians_; }

private:
    struct Wedge;  // the state of one build

    int16 BuildDirect(Wedge& w);
    int16 BuildReflected(Wedge& w);
    int16 SubRays(Wedge& w, bool reflected);
    // A filled package (crossings of S, the road crossing, the receiver, the
    // zone exits), appended to the list.
    int16 AddPackage(Wedge& w, FIntersectIndirectLSet& crossings, float32 t, FSegment& receiverRay,
                     FSegment& roadRay, bool reflected);
    int16 AddZoneExits(FPolylineObject* zone, FIntersectIndirectLSet& intersects,
                       FSegment& receiverRay, FSegment& roadRay);
    float32 RoadFraction(FIntersectPackage* package, int16* failure);
    int16 Fail(int16 status, int line);
    // Shows a "Calc break"; answers the status that stops the build when the
    // box was cancelled or the break always stops it, else 0.
    int16 Break(uint32 textId, const char* fallback, int line, bool stops);
    void ReleasePair();

    PtBase* database_;
    TWindow* owner_;
    FResourceString* messages_;
    FIntersectPackageIndirectLSet packages_;
    FIntersectPackage* current_ = nullptr;  // held
    FIntersectPackage* next_ = nullptr;     // held
    float32 subdivisionAngle_ = kSubdivisionAngle;
    float32 subdivisionCos_;
    float32 subdivisionRadians_;
    int16 perturbableCount_ = 0;
    int16 status_ = PtOK;
    int16 buildFailure_ = PtOK;  // of the last Build, until the next
    int16 packageIndex_ = 1;
    long nextPos_ = -1;
};

// The name the calculation driver's other users know the package list by.
using FIntersectPackageList = CalcIntersects;

}  // namespace vek
