// bdenty.h — the drawing of one barrier design: its barriers, receivers,
// building rows and roadways drawn as in the plan but with every elevation
// five times exaggerated, barrier tops at the segment's chosen perturbation
// step with the height as text, roadways with a second line at the design's
// subsource height, and the marks where lines of sight cross the barriers.
#pragma once
#include "nobject/barrdesn.h"
#include "scrnenty/fkxdata.h"
#include "scrnenty/planenty.h"

namespace vek {

// Every elevation of a design's drawing is this many times its stored value.
inline constexpr double kDesignExaggeration = 5.0;

class FBDBarrierScreenEntity : public FBarrierScreenEntity {
public:
    FBDBarrierScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                           FPolylineObject* barrier, const FPerturbOnDemand& perturb);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    // As Update, with the run's unit flag for the height text.
    virtual void UpdateWithUnits(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 units,
                                 int16 draw);
    // The wall's top edge picks its segment as its base line does.
    double DistanceToPoint(FEntityView* view, int32 x, int32 y) override;
    bool GetDeviceBox(FEntityView* view, int32 (&box)[4]) override;
    const FPerturbOnDemand& PerturbRef() const { return perturb_; }
    KX_ENTITY* GetHeightText() const { return heightText_; }
    KX_ENTITY* GetTop() const { return top_; }
    KX_ENTITY* GetVertical1() const { return vertical1_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    // The device ends of the top edge; false without one (the segment at zero height).
    bool TopOnDevice(FEntityView* view, int32& ax, int32& ay, int32& bx, int32& by) const;
    int32 heightTextPos_ = 0;
    KX_ENTITY* heightText_ = nullptr;
    FPerturbOnDemand perturb_;
};

class FBDBuildingScreenEntity : public FBuildingScreenEntity {
public:
    FBDBuildingScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                            FPolylineObject* building);
};

class FBDReceiverScreenEntity : public FReceiverScreenEntity {
public:
    FBDReceiverScreenEntity(FReceiver* receiver, const FPointOnDemand& point);
};

class FBDRoadwayScreenEntity : public FRoadwayScreenEntity {
public:
    FBDRoadwayScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                           FRoadway* roadway, FBarrierDesign* design, int16 firstSegment);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    KX_ENTITY* GetSubsourceLine() const { return subsource_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    int32 subsourcePos_ = 0, sub1Pos_ = 0, sub2Pos_ = 0;
    KX_ENTITY* subsource_ = nullptr;
    KX_ENTITY* sub1_ = nullptr;
    KX_ENTITY* sub2_ = nullptr;
    KX_PNT_3D subsource1_{0, 0, 0}, subsource2_{0, 0, 0};
    FBarrierDesign* design_;  // the drawing data's; outlives the entity
};

// A cross of three bars where a line of sight meets a barrier: green when the barrier
// blocks it (or the line runs below the ground there), red when it passes over, yellow
// otherwise. It is never picked and widens no extents.
class FLOSScreenEntity : public FScreenEntity {
public:
    explicit FLOSScreenEntity(const FLosLineOnDemand& line);
    ~FLOSScreenEntity() override = default;

    bool IsEqual(const FScreenEntity& other) const override;
    FScreenEntity& Assign(const FScreenEntity& other) override;
    double DistanceToPoint(FEntityView*, int32, int32) override { return 3.37e38; }
    double DistanceToNearerCorner(FEntityView*, int32, int32) override { return 3.37e38; }
    bool IsInRectangle(FEntityView*, int32, int32, int32, int32, int16) override { return false; }
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void ExtendExtents(FKXPoint&, FKXPoint&) override {}
    void GetExtents(FKXPoint&, FKXPoint&) override {}
    void DrawHandles(FEntityView*, gdi::TDC*, gdi::TDC*) override {}
    void Draw(FEntityView*, gdi::TDC*, gdi::TDC*) override {}
    void GetLabelPosition(FEntityView* view, float32& x, float32& y) override;
    bool RefersTo(const FScreenEntity&) const override { return false; }
    FSkewSelectObject* IntersectLine(FEntityView*, KX_LINE_2D) override { return nullptr; }

    const FLosLineOnDemand& LineRef() const { return line_; }
    // The colour of the line's state: 3 green, 1 red, 2 yellow.
    static int16 ColourOfStatus(int16 status);
    KX_ENTITY* GetXBar() const { return xBar_; }
    int16 GetColour() const { return colour_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    int32 zPos_ = 0, xPos_ = 0, yPos_ = 0;
    KX_ENTITY* zBar_ = nullptr;
    KX_ENTITY* xBar_ = nullptr;
    KX_ENTITY* yBar_ = nullptr;
    int16 colour_ = 2;
    FLosLineOnDemand line_;
};

// The drawing data of one barrier design: entities for the design's members only.
class FKXDataBarrierDesign : public FKXData {
public:
    // The design is held while it is the data's; null draws nothing.
    FKXDataBarrierDesign(FZORDocument* document, TWindow* owner, FBarrierDesign* design,
                         FEntityView* view = nullptr);

    void BuildAll(FKXPoint& min, FKXPoint& max) override;
    using FKXData::BuildAll;
    // Receivers, roadways and building rows; barriers come only through their wrappers.
    void UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                      int16 draw) override;

    void BuildBarrierEntities(int16 uflag);
    int16 BuildBarrierWrapperEntities(FBarrierWrapper* wrapper, int16 uflag, int16 draw);
    int16 BuildBarrierSegmentEntities(FBarrier* barrier, FPerturbOnDemandLSet& perturbs,
                                      int16 uflag, int16 draw);
    void BuildRoadwayEntities();
    void BuildLOSEntities();

    FBarrierDesign* GetDesign() const { return design_.get(); }
    // The units of the height texts: the document's.
    int16 Units() const;

protected:
    FScreenEntity* NewEntity(FPolylineObject* object, const FPointOnDemand& previous,
                             const FPointOnDemand& current, bool firstSegment) override;

private:
    void WarnDeleted();

    PtHolder<FBarrierDesign> design_;
    int16 deletedWarningShown_ = 0;
};

}  // namespace vek
