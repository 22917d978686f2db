// skewenty.h — the skew-section screen entities, one per object kind: what a
// crossing of the cut line with a plan segment looks like in the vertical
// section (a wall with its perturbation ticks, a berm's outlines, a pavement
// with its sub-source circles, a receiver's bar, ...), the points the
// section's ground line runs through, and the entity's extents. Each derives
// from the plan entity of its kind, so identity and selection stay the plan's.
//
// Also the cut line itself as the plan shows it while its section is open: a
// dashed line with an arrowhead at its end.
#pragma once
#include <string>
#include <utility>

#include "scrnenty/fkxdatas.h"
#include "scrnenty/planenty.h"

namespace vek {

// What the skew entities share: the crossing point (plan coordinates), the extents (section
// coordinates), and none of the plan's own updates or highlights.
template <class PlanEntity>
class TSkewScreenEntity : public PlanEntity {
public:
    template <class... Args>
    explicit TSkewScreenEntity(const FKXPoint& crossing, Args&&... args)
        : PlanEntity(std::forward<Args>(args)...) {
        crossing_.x_.SetValue(crossing.x);
        crossing_.y_.SetValue(crossing.y);
        crossing_.z_.SetValue(crossing.z);
        crossing_.number_ = crossing.number;
    }
    // A segment's: its two points, its object and where the cut line crosses it.
    template <class Object>
    TSkewScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second, Object* object,
                      const FKXPoint& crossing)
        : TSkewScreenEntity(crossing, first, second, object) {}

    // A section entity is made once by its section: the plan's update is refused.
    void Update(FEntityView*, KX_DATA_AREA*, int16, int16) override {
        ScreenEntityAssertion("FALSE", "FKXDATAS", __LINE__);
    }
    void ExtendExtents(FKXPoint& min, FKXPoint& max) override {
        ExtendExtentsByPoint(ToKX(ExtentMinimum()), min, max);
        ExtendExtentsByPoint(ToKX(maximum_), min, max);
    }
    void GetExtents(FKXPoint& min, FKXPoint& max) override {
        const FPoint low = ExtentMinimum();
        min = {min.number, low.x_.Value(), low.y_.Value(), low.z_.Value()};
        max = {max.number, min.x, min.y, min.z};
        ExtendExtentsByPoint(ToKX(maximum_), min, max);
    }
    void DrawHandles(FEntityView*, gdi::TDC*, gdi::TDC*) override {}
    void Draw(FEntityView*, gdi::TDC*, gdi::TDC*) override {}

    // False for the kinds that report no extents.
    virtual bool HasExtents() const { return true; }
    const FPoint& GetCrossing() const { return crossing_; }
    const FPoint& GetMinimum() const { return minimum_; }
    const FPoint& GetMaximum() const { return maximum_; }

protected:
    virtual FPoint ExtentMinimum() const { return minimum_; }

    // Refuses any uflag but KX_ADD; loads the segment's object and points, whose plan
    // coordinates become the corners; false, told with the module, when that fails.
    bool BeginSkewUpdate(int16 uflag, FLoadedSegment& loaded, const char* module);
    // As above, for an object that must be a T: null when the update cannot go on.
    template <class T>
    const T* BeginSkewUpdate(int16 uflag, FLoadedSegment& loaded, const char* module) {
        return BeginSkewUpdate(uflag, loaded, module) ? dynamic_cast<const T*>(loaded.object)
                                                      : nullptr;
    }
    // The crossing point in section coordinates, at the height of the segment a..b.
    FPoint Converted(FKXDataSkew& data, const FPoint& a, const FPoint& b) const;
    // The minimum and maximum grow to take in the point.
    void WidenBy(const FPoint& point);
    // A drawn entity whose list position the entity does not keep.
    void AddLoose(KX_DATA_AREA* area, KX_ENTITY* entity);
    // The main line, kept as the entity's own.
    void AddMainLine(KX_DATA_AREA* area, const FPoint& from, const FPoint& to, int16 colour,
                     const char* layer, const char* linetype);

    FPoint crossing_;
    FPoint minimum_;
    FPoint maximum_;
};

// The skew update of the kinds that draw at creation.
class FSkewUpdate {
public:
    virtual ~FSkewUpdate() = default;
    virtual void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                            FSortedSkewPointList& list) = 0;
};

class FSkewBarrierScreenEntity : public TSkewScreenEntity<FBarrierScreenEntity>,
                                 public FSkewUpdate {
public:
    using TSkewScreenEntity::TSkewScreenEntity;
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                    FSortedSkewPointList& list) override;
    // One berm outline: top line, and the sides down to the base unless the top lies below it.
    void DrawBerm(float32 topWidth, float32 slope, const FPoint& base, const FPoint& top,
                  const FPoint& segmentStart, const FPoint& segmentEnd, FKXDataSkew& data,
                  int16 colour, const char* layer, const char* linetype, int16 uflag,
                  int16 centreLine);
    const FPoint& GetBase() const { return base_; }
    const FPoint& GetTop() const { return topPoint_; }

private:
    FPoint base_;
    FPoint topPoint_;
};

// A building row's or tree zone's crossing: a dashed line from the base up by the average
// height (a dashed 5.0 across the ground at zero height, where the ground line leaves a gap).
template <class PlanEntity>
class TSkewHeightScreenEntity : public TSkewScreenEntity<PlanEntity>, public FSkewUpdate {
public:
    using TSkewScreenEntity<PlanEntity>::TSkewScreenEntity;
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                    FSortedSkewPointList& list) override;
};
using FSkewBuildingScreenEntity = TSkewHeightScreenEntity<FBuildingScreenEntity>;
using FSkewTreeZoneScreenEntity = TSkewHeightScreenEntity<FTreeZoneScreenEntity>;

class FSkewElevationLineScreenEntity : public TSkewScreenEntity<FElevationLineScreenEntity>,
                                       public FSkewUpdate {
public:
    using TSkewScreenEntity::TSkewScreenEntity;
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                    FSortedSkewPointList& list) override;
};

class FSkewReceiverScreenEntity : public TSkewScreenEntity<FReceiverScreenEntity>,
                                  public FSkewUpdate {
public:
    FSkewReceiverScreenEntity(FReceiver* receiver, const FPointOnDemand& point,
                              const FKXPoint& crossing);
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                    FSortedSkewPointList& list) override;
    KX_ENTITY* GetHeightLine() const { return heightLine_; }

private:
    int32 heightLinePos_ = 0;
    KX_ENTITY* heightLine_ = nullptr;
};

class FSkewRoadwayScreenEntity : public TSkewScreenEntity<FRoadwayScreenEntity>,
                                 public FSkewUpdate {
public:
    FSkewRoadwayScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                             FRoadway* roadway, const FKXPoint& crossing);
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag,
                    FSortedSkewPointList& list) override;
    KX_ENTITY* GetCircle(int i) const { return circles_[i]; }

protected:
    // The pavement's extents reach up to the highest sub-source.
    FPoint ExtentMinimum() const override;

private:
    int32 leftTickPos_ = 0, rightTickPos_ = 0;
    int32 circlePos_[3] = {0, 0, 0};
    KX_ENTITY* circles_[3] = {nullptr, nullptr, nullptr};
};

// Drawn after all other crossings, from the section's final extents: a vertical line through
// the whole drawing. It adds no section points and reports no extents.
class FSkewGroundZoneScreenEntity : public TSkewScreenEntity<FGroundZoneScreenEntity> {
public:
    using TSkewScreenEntity::TSkewScreenEntity;
    void UpdateSkew(FEntityView* owner, FKXDataSkew& data, int16 uflag, FKXPoint& drawingMin,
                    FKXPoint& drawingMax);
    void ExtendExtents(FKXPoint&, FKXPoint&) override {}
    void GetExtents(FKXPoint&, FKXPoint&) override {}
    bool HasExtents() const override { return false; }
};

// The cut line of an open skew section in the plan: dashed, with an arrowhead at its end;
// entity type -1, shown with the terrain lines.
class FSkewViewScreenEntity : public FDirectedScreenEntity {
public:
    FSkewViewScreenEntity(const FPointOnDemand& start, const FPointOnDemand& end,
                          FPolylineObject* line);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    KX_ENTITY* GetBarb(int i) const { return i == 0 ? barb1_ : barb2_; }
};

}  // namespace vek
