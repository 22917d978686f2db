// barrdesn.h — barrier designs: a named study of barriers against receivers,
// with one chosen perturbation step per barrier segment and the stored lines
// of sight, and the look-ups that turn the choices into an index into the
// calculated levels.
#pragma once
#include <vector>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptref.h"
#include "platform/db/ptset.h"

namespace vek {

// The chosen step of one barrier segment: 0 no barrier, 1 to down + up + 1
// of the first point, its own height being step down + 1.
class FPerturb : public PtObject {
    PT_CLASS(FPerturb, PtObject, 1)
public:
    FPerturb() = default;
    // Both points and the step, or nothing when a point is missing.
    FPerturb(FBarrierPoint* first, FBarrierPoint* second, int16 step);
    FPerturb(const FBarrierPointOnDemand& first, const FBarrierPointOnDemand& second, int16 step);

    void Persist(PtArchive& ar) override;

    FBarrierPointOnDemand first_;   // begins the segment
    FBarrierPointOnDemand second_;  // ends it
    int16 step_ = 0;
};
PT_DECLARE_SETS(FPerturb);

// One barrier of a design, with a perturbation per barrier segment.
class FBarrierWrapper : public PtObject {
    PT_CLASS(FBarrierWrapper, PtObject, 1)
public:
    FBarrierWrapper() = default;
    // References the barrier and gives each of its segments a stored
    // perturbation at the base step (all of them, or none on a failure).
    explicit FBarrierWrapper(const FBarrierOnDemand& barrier);
    explicit FBarrierWrapper(FBarrier* barrier);
    FBarrierWrapper(const FBarrierWrapper&) = delete;

    void Persist(PtArchive& ar) override;
    // 0 when the constructor's perturbations were made (not stored).
    int16 BuildStatus() const { return buildStatus_; }

    FBarrierOnDemand barrier_;
    FPerturbOnDemandLSet perturbs_;

private:
    int16 buildStatus_ = 0;
};
PT_DECLARE_SETS(FBarrierWrapper);

// One stored line of sight from a receiver over a barrier segment to a
// roadway segment. Its two points are part of the record itself, so that they
// go with the line when it is deleted.
class FLosLine : public PtObject {
    PT_CLASS(FLosLine, PtObject, 1)
public:
    FLosLine() = default;
    // Copies the coordinates of both points (number 0) and sets each
    // reference that is given.
    FLosLine(const FPoint* atBarrier, const FPoint* atRoadway, FRoadway* roadway,
             FRoadPoint* roadPoint, FBarrier* barrier, FBarrierPoint* barrierPoint,
             FReceiver* receiver);
    FLosLine(const FLosLine& other) = default;

    void Persist(PtArchive& ar) override;

    FPoint* GetBarrierSidePoint() { return &atBarrier_; }
    FPoint* GetRoadwaySidePoint() { return &atRoadway_; }

    int16 reserved_ = 0;
    FPoint atBarrier_;  // the line's point at the barrier
    FBarrierOnDemand barrier_;
    FBarrierPointOnDemand barrierPoint_;  // begins the barrier segment crossed
    FPoint atRoadway_;                    // the line's point at the roadway
    FRoadwayOnDemand roadway_;
    FRoadPointOnDemand roadPoint_;  // begins the roadway segment
    FReceiverOnDemand receiver_;
};
PT_DECLARE_SETS(FLosLine);

// The name of a new design until the user names it.
constexpr const char* kDesignNeverNamed = "unsaved";

class FBarrierDesign : public PtObject {
    PT_CLASS(FBarrierDesign, PtObject, 1)
public:
    FBarrierDesign() = default;
    // The same name, height, receivers, building rows and roadways; wrappers,
    // perturbations and lines of sight of its own, so that changing the copy
    // never changes the source. The new records are held by the copy's lists
    // and reach the database when the copy is stored.
    FBarrierDesign(const FBarrierDesign& source);
    FBarrierDesign& operator=(const FBarrierDesign&) = delete;

    void Persist(PtArchive& ar) override;
    void GetDisplayName(PtString& name) const override { name = name_; }

    // The step chosen for the segment that begins at the point (0 when no
    // wrapper has it); the status of a failed database call otherwise.
    int16 GetPerturbIndexByPoint(const PtRefBase& point, int16& step);
    // The same, looking only at the wrappers of the barrier (of all of them
    // when the reference is empty).
    int16 GetPerturbIndex(const PtRefBase& barrier, const PtRefBase& point, int16& step);
    // The calculated level for the current choices: a single segment's result
    // holds one level per step, a pair's one per pair of steps with the second
    // segment's step varying fastest. kEndOfSet when the levels are too few.
    int16 GetLevelForSelection(const FBarrierOnDemand& barrier, const FBarrierPointOnDemand& point,
                               const FBarrierOnDemand* secondBarrier,
                               const FBarrierPointOnDemand* secondPoint,
                               const std::vector<float32>& levels, float32& level);

    PtString name_;
    FBarrierWrapperOnDemandLSet wrappers_;
    FReceiverOnDemandLSet receivers_;
    FBuildingOnDemandLSet buildings_;
    FRoadwayOnDemandLSet roadways_;
    FLosLineOnDemandLSet losLines_;
    float32 subsourceHeight_ = 0;  // feet
};
PT_DECLARE_SETS(FBarrierDesign);

// Brings a wrapper's perturbations in line with the barrier's segments: one
// stored entry per segment, in order, each at its base step; entries beyond
// the last segment are deleted. Answers 0 or the failed status (shown).
int16 SyncPerturbSet(FPerturbOnDemandLSet& perturbs, FBarrier* barrier);

}  // namespace vek
