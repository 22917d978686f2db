// legs.h — the breaks along a road segment as a receiver sees it: road ends,
// obstacle vertices seen across the road, and obstacles crossing the road.
#pragma once
#include "calcsnd/linerel.h"
#include "calcsnd/runtime.h"

namespace vek {

class FResourceString;

// One break along the road segment.
class FLeg : public FRunTime {
    PT_CLASS(FLeg, FRunTime, 1)
public:
    FLeg() = default;
    FLeg(const FLeg& other) = default;
    FLeg(FSegment* segment, float32 roadFraction, float32 rayFraction, float32 segmentFraction);
    ~FLeg() override;

    // Members for queries: 0 segment, 1 roadFraction, 2 rayFraction, 3 segmentFraction.
    void Persist(PtArchive& ar) override;

    FSegment* GetSegment() const { return segment_.Get(); }
    void SetSegment(FSegment* segment) { segment_.Set(segment); }

    // Position along the road segment (0 start, 1 end) where the ray from the
    // receiver through the break meets it.
    float32 roadFraction_ = 0;
    // Position of the break on the sight line from that road point (0) to the
    // receiver (1); 0 when the break lies on the road itself.
    float32 rayFraction_ = 0;
    // Position along the segment that made the break.
    float32 segmentFraction_ = 0;

private:
    // The obstacle segment, the reflector, or none (a road end, an end of the
    // visible part of an image segment, a zone edge along a ray).
    PtRef<FSegment> segment_;
};
PT_DECLARE_SETS(FLeg);
using FLegIndirectLSet = PtOnDemandLSet<FLeg>;

// Copies x, y and z of the object's first point; the walk's status otherwise
// (PtErrNotFound for an object without points).
int16 CopyFirstPoint(FPolylineObject* object, FPoint& out);

// The status of a build stopped by a failure that has been shown already (a
// "Calc break" box, or a reference that would not load): what it built is not
// to be used, and no further database error box follows.
constexpr int16 kCalcBreakStatus = -3000;

// Walks the block of legs that share the road fraction of a given leg, from
// that leg on. The set's own position is saved and put back at the end, so a
// search never disturbs a walk under way.
class FLegBlockIter {
public:
    // Loads the given leg (status 0); position is where it stands in the set,
    // or -1 to look it up.
    FLegBlockIter(FLegIndirectLSet* legs, FLeg* leg, long position = -1);
    // Releases the loaded leg and restores the set's position.
    ~FLegBlockIter();
    FLegBlockIter(const FLegBlockIter&) = delete;
    FLegBlockIter& operator=(const FLegBlockIter&) = delete;

    // The next leg of the block; kEndOfSet at the first leg with another road
    // fraction (exact comparison) or at the end of the set.
    int16 Next();

    int16 GetStatus() const { return status_; }
    FLeg* GetLeg() const { return leg_; }  // loaded, not the caller's

private:
    int16 Load();

    long savedPosition_ = -1;
    float32 roadFraction_ = 0;
    int16 status_ = kEndOfSet;
    FLegIndirectLSet* legs_ = nullptr;
    FLeg* leg_ = nullptr;
    long position_ = -1;
};

// The leg list: the breaks of one road segment as one receiver sees them, and
// the obstacle segments in view, which are the only ones the intersection
// builder crosses with its rays. The wedges between consecutive distinct
// breaks are walked with First and Next.
class CalcLegs {
public:
    CalcLegs(PtBase* database, TWindow* owner, FResourceString* messages);
    ~CalcLegs();
    CalcLegs(const CalcLegs&) = delete;
    CalcLegs& operator=(const CalcLegs&) = delete;

    // Empties the list and builds the legs of a roadway or image roadway
    // segment for the receiver, then positions on the first wedge. A segment
    // of anything else, or an image nothing of which is seen, gives no legs
    // (status kEndOfSet). A failed build leaves a failure status (a database
    // status, or kCalcBreakStatus after a "Calc break" box) and no wedge.
    void Build(FReceiver* receiver, FSegment* segment, FGroundZone* groundZone,
               int16 groundRelation, FTreeZone* treeZone, int16 treeRelation);

    // Wedge walk: afterwards current and next bound the wedge and the status
    // is 0, or the status is not 0 and the walk is over. After a failed build
    // First answers the build's failure again: its legs are never walked.
    int16 First();
    int16 Next();
    // Lets go of current, next and the reflector and deletes every leg and
    // kept segment from the run.
    int16 Clear();

    // The first leg of leg's block whose segment is segment, held for the
    // caller (who releases it), or null. The "OnSide" form also asks for a ray
    // fraction at or beyond (atOrBeyond non-zero) or at or before the given one.
    FLeg* FindLegAtBreak(FLeg* leg, FSegment* segment);
    FLeg* FindLegAtBreakOnSide(FLeg* leg, FSegment* segment, float32 rayFraction, int16 atOrBeyond);

    // The receiver's zones when it stands inside them; on a boundary is not inside.
    FGroundZone* GetReceiverGroundZone() const {
        return groundRelation_ == 1 ? groundZone_ : nullptr;
    }
    FTreeZone* GetReceiverTreeZone() const { return treeRelation_ == 1 ? treeZone_ : nullptr; }

    int16 GetStatus() const { return status_; }
    // True when the status is a failure rather than 0 or the end of the legs.
    bool Failed() const { return status_ != PtOK && status_ != kEndOfSet; }
    int16 GetLegIndex() const { return legIndex_; }
    FLeg* GetCurrent() const { return current_; }
    FLeg* GetNext() const { return next_; }
    FSegment* GetReflector() const { return reflector_; }
    FLegIndirectLSet& Legs() { return legs_; }
    FSegmentIndirectLSet& NearSegments() { return nearSegments_; }
    FSegmentIndirectLSet& FarSegments() { return farSegments_; }
    PtBase* GetDatabase() const { return database_; }
    TWindow* GetOwner() const { return owner_; }
    FResourceString* GetMessages() const { return messages_; }

private:
    struct Walk;        // the state of one obstacle walk
    struct ImageSight;  // what an image's obstacle walk sees through: receivers, segments, ranges

    int16 BuildRoadLegs(FReceiver* receiver, FSegment* segment);
    int16 BuildImageLegs(FReceiver* receiver, FSegment* segment);
    // The two legs that bound the visible part of an image: its own ends where they are seen,
    // and the reflector's ends or crossing; a break when there are not two.
    int16 AddImageBoundingLegs(const FPoint& receiver, FSegment& image,
                               const float32 imageRange[2]);
    // The legs and the near and far segments of every obstacle seen on the receiver's side of
    // the reflector and between the reflector and the mirrored road.
    int16 AddImageObstacleLegs(const ImageSight& sight);
    // Legs in ascending road fraction; legs before the road's start (which
    // only the crossing tolerance makes) are deleted.
    int16 OrderLegs();
    // Loads legs after position from until one has another road fraction than
    // current's; next and its position, or kEndOfSet.
    int16 LoadNextBlock(long from);
    long PositionOf(FLeg* leg);
    // side 0: any ray fraction; 1: at or beyond it; -1: at or before it.
    FLeg* FindInBlock(FLeg* leg, FSegment* segment, float32 rayFraction, int side);
    int16 Fail(int16 status, int line);
    int16 Break(uint32 textId, const char* fallback, int line);
    void ReleaseCurrent();

    PtBase* database_;
    TWindow* owner_;
    FResourceString* messages_;
    FLegIndirectLSet legs_;
    FSegmentIndirectLSet nearSegments_;
    FSegmentIndirectLSet farSegments_;
    FSegment* reflector_ = nullptr;  // held
    FGroundZone* groundZone_ = nullptr;
    FTreeZone* treeZone_ = nullptr;
    int16 groundRelation_ = 0;
    int16 treeRelation_ = 0;
    int16 status_ = PtOK;
    int16 buildFailure_ = PtOK;  // of the last Build, until the next
    FLeg* next_ = nullptr;       // held
    FLeg* current_ = nullptr;    // held
    int16 legIndex_ = 1;
    long nextPos_ = -1;  // positions of next and current in the leg set
    long currentPos_ = -1;
};

// The name the calculation driver's other users know the leg list by.
using FLegList = CalcLegs;

}  // namespace vek
