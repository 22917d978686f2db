// gndplist.h — the profile of one propagation leg: the calculation's crossings
// turned into sorted vertical-geometry points, cleaned of the ground inside
// roadways, with berms fitted into the terrain and drops under structures;
// and the working list the plane calculates on beside the master list it
// goes back to.
#pragma once
#include <iosfwd>
#include <vector>

#include "acoustics/intrview.h"
#include "acoustics/vgpoint.h"
#include "platform/core/types.h"

namespace vek {

// List statuses.
constexpr int16 kPointListBuilt = 1;
constexpr int16 kPointListNew = 2;
constexpr int16 kBermFitFailed = -12000;

// Road parts of profile points: the near pavement edge (or the source) and the far edge.
constexpr int16 kRoadOpens = 1;
constexpr int16 kRoadCloses = 2;
// On-structure flag of the drop points under a structure's ends.
constexpr int16 kStructureDrop = 2;

// Pavement, ground type 0, cgs rayls.
constexpr float32 kPavementFlowResistivity = 20000.0f;

// The points in the profile's order (GroundPointLess); equal points keep the
// order in which they came.
using HVGPointList = std::vector<HVGGroundPoint*>;

class HGroundPointList {
public:
    explicit HGroundPointList(std::ostream* trace = nullptr);
    // The other's status and trace; the source, receiver and reflecting
    // barrier as points of their own class, every other point as plain ground.
    HGroundPointList(const HGroundPointList& other);
    HGroundPointList& operator=(const HGroundPointList&) = delete;
    virtual ~HGroundPointList();

    virtual int16 Commit() { return 1; }
    virtual int16 Clear();
    virtual void Print() const;
    // Status 1 unless a berm failed to fit.
    virtual int16 MarkBuilt();
    virtual int16 GetStatus() const { return status_; }

    const HVGPointList& GetPoints() const { return points_; }
    HVGSourcePoint* GetSource() const { return source_; }
    HVGReceiverPoint* GetReceiver() const { return receiver_; }
    HVGReflectiveBarrierPoint* GetReflectingBarrier() const { return reflecting_; }
    std::ostream* GetTraceStream() const { return trace_; }

    // Each adds the points of one crossing of a leg legLength metres long; 0.
    int16 AddSource(HIntersectView* intersection, float32 legLength, float32 angle,
                    int16 carriesSource);
    int16 AddGroundPoint(HIntersectView* intersection, float32 legLength);
    int16 AddReceiver(HIntersectView* intersection, float32 legLength);
    int16 AddBarrier(HIntersectView* intersection, float32 legLength, int16 sequence);
    int16 AddReflectingBarrier(HIntersectView* intersection, float32 legLength, int16 sequence);
    int16 AddBuilding(HIntersectView* intersection, float32 legLength);
    // Adds a point in its sorted place; the list owns it from now on.
    void AddPoint(HVGGroundPoint* point);

    // The cleaning, in this order; each answers 0 without action once a berm failed.
    int16 RemoveRoadInteriors();
    int16 ProcessBerms();
    int16 AddStructureDrops();
    int16 ProcessBerm(HVGBermBarrierPoint* berm);
    // Every barrier takes its top from its record again; perturbable berms
    // are fitted afresh. Answers 1.
    int16 ReprocessBerms();

    int16 IndexOf(const HVGGroundPoint* point) const;
    // The point becomes a plain ground point: mode 1 destroys it, any other
    // mode leaves it to the master list and marks its stand-in.
    int16 ReplaceWithGroundPoint(HVGGroundPoint* point, int16 mode);

protected:
    // Takes the point out of the working list; false when it is not there.
    bool Detach(HVGGroundPoint* point);
    // A point taken out of the working list for good: destroyed unless a
    // list that extends this one still holds it.
    virtual void Discard(HVGGroundPoint* point);
    // Destroys a point, forgetting it as source, receiver or reflecting barrier.
    void Destroy(HVGGroundPoint* point);
    void Insert(HVGPointList& list, HVGGroundPoint* point);
    // Each point's text on a line of its own, to the trace stream.
    void PrintPoints(const HVGPointList& points) const;

    HVGPointList points_;
    int16 status_ = kPointListNew;
    HVGSourcePoint* source_ = nullptr;
    HVGReceiverPoint* receiver_ = nullptr;
    HVGReflectiveBarrierPoint* reflecting_ = nullptr;
    std::ostream* trace_;

private:
    // Whether any point other than the berm stands on its footprint where it
    // may not; sets the failure status.
    bool BermConflict(HVGBermBarrierPoint* berm);
    // Fits one side of the berm into the terrain; false when it finds no
    // meeting with the ground.
    bool FitBermSide(HVGBermBarrierPoint* berm, bool left);
    void PlaceBerm(HVGBermBarrierPoint* berm);
    HVGBarrierPoint* MakeBarrier(HIntersectView* intersection, float32 legLength, int16 sequence,
                                 bool reflecting);
};

// The working list (the base list) and the master list of the same points.
class HSimpleGroundPointList : public HGroundPointList {
public:
    explicit HSimpleGroundPointList(std::ostream* trace = nullptr);
    HSimpleGroundPointList(const HSimpleGroundPointList& other);
    ~HSimpleGroundPointList() override;

    const HVGPointList& GetMaster() const { return master_; }

    // master := working; answers 0.
    int16 Commit() override;
    // working := master, every point at its flow resistivity as built; answers 0.
    int16 Restore();
    int16 Clear() override;
    void Print() const override;

    int16 RemoveBarrier(HVGGroundPoint* point, int16 mode);
    // Drops ground points that lie within down below or up above the chord
    // of their neighbours; -1, -1 for the whole list.
    void Thin(float32 down, float32 up, int16 first, int16 last);

protected:
    void Discard(HVGGroundPoint* point) override;

private:
    bool InMaster(const HVGGroundPoint* point) const;
    bool InWorking(const HVGGroundPoint* point) const;

    HVGPointList master_;
};

}  // namespace vek
