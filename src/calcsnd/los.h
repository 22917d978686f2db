// los.h — the line-of-sight check of a barrier design: where the lines of
// sight from the design's receivers to the roadway near them cross the
// design's barriers, at what height, and whether each barrier, at the
// perturbation steps selected in the design, blocks them. Feet throughout.
#pragma once
#include "calcsnd/runtime.h"
#include "nobject/barrdesn.h"
#include "nobject/setiter.h"

namespace vek {

class FProgressDialog;
class FRun;

// The status of a line of sight, kept in the line's first member.
enum : int16 {
    kLosNoLength = 0,  // the barrier segment has no plan length
    kLosAbove = 1,     // the line passes above the barrier top
    kLosBlocked = 2,   // the barrier top is at or above the line
    kLosBelowGround = 4,
};
inline int16 GetLosStatus(const FLosLine& line) { return line.reserved_; }

// The segments of every roadway of the run, each reduced to its part within
// the distance limit (plan distance) of one receiver point; segments without
// such a part are passed over. NewStart is set on the first segment of each
// roadway and when the part begins inside its segment.
class FRoadwayAllSetLOSIter : public GASSegIter {
public:
    // The set is not owned.
    FRoadwayAllSetLOSIter(FRoadwayAllSet* roadways, const FPoint& receiverPoint,
                          float32 distanceLimit);

    int16 First();
    int16 Next();

    int16 NewStart() const { return newStart_; }
    FRoadway* GetRoadway() const { return dynamic_cast<FRoadway*>(GetObject()); }
    FRoadPoint* GetRoadPoint() const { return dynamic_cast<FRoadPoint*>(GetFirstPoint()); }
    // The part's ends (x, y and z interpolated), the whole road segment and the part.
    const FPoint& GetStart() const { return *start_; }
    const FPoint& GetEnd() const { return *end_; }
    const FSegment& GetRoadSegment() const { return road_; }
    const FSegment& GetPart() const { return part_; }
    const float32* GetRange() const { return range_; }

private:
    // From the segment the base stands on to the first one with a part.
    int16 Settle();

    PtHolder<FPoint> receiver_{new FPoint};
    float32 limit_;
    PtHolder<FPoint> start_{new FPoint};
    PtHolder<FPoint> end_{new FPoint};
    FSegment road_;
    FSegment part_;
    float32 range_[2] = {0, 1};
    int16 newStart_ = 0;
};

using FDesignReceiverIter = MultiSetPntIter<FReceiverOnDemandLSet, FReceiver, FPoint>;

// The whole check: the design's old lines go, new ones are made for every
// barrier segment, receiver and road part within the distance limit, the
// roadways they reach join the design's roadway list, and the design is
// stored. Cancel in the progress dialog stops it; the lines made so far are
// kept. Answers 0, or the database status that stopped it (shown).
int16 CalculateLineOfSight(TWindow* parent, FBarrierDesign* design, FRun* run);

// The status of every line for the steps now selected in the design; a line
// whose status changes is stored again. With a dialog, one step per barrier
// segment. Answers 0 or the database status (shown).
int16 UpdateLineOfSightStatus(FBarrierDesign* design, FProgressDialog* progress);

// Deletes the design's lines from the run and empties its list; 0 or the status (shown).
int16 ClearLineOfSight(FBarrierDesign* design);

// Assigns, stores and appends the line, then lets go of it; the status of the
// step that failed (shown).
int16 AddLosLine(PtBase* base, FLosLineOnDemandLSet* list, FLosLine* line);

// The lines of one barrier segment, receiver and road part; made is set when
// one was added. A failure ends the call (the cases not yet done are skipped).
int16 MakeLosLines(FBarrierDesign* design, FBarrierWrapSetSegIter& barrier,
                   FDesignReceiverIter& receiver, FRoadwayAllSetLOSIter& road, int16& made,
                   float32 subsourceHeight);

// The status of a line on the segment of perturbation, with the following
// segment's perturbation or null. A barrier point that cannot be loaded is
// shown and answered in *failure; the line's status then stays.
int16 LosLineStatus(FPerturb* perturbation, FPerturb* next, FLosLine* line,
                    int16* failure = nullptr);

}  // namespace vek
