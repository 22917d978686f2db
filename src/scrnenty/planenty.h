// planenty.h — the plan-view screen entities, one class per kind: receivers as
// black squares on a stem, roadways with an arrowhead and their control-device
// mark, barriers red with tops, arrowhead and start tick, building rows and
// tree zones dashed with their tops, and the plain segments of terrain lines,
// ground, contour zones and DXF polylines.
#pragma once
#include "scrnenty/scrnenty.h"

namespace vek {

class FReceiverScreenEntity : public FZORObjectScreenEntity {
public:
    FReceiverScreenEntity(FReceiver* receiver, const FPointOnDemand& point);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    void DrawHandles(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    void Draw(FEntityView* view, gdi::TDC* lineDc, gdi::TDC* handleDc) override;
    FSkewSelectObject* IntersectLine(FEntityView* view, KX_LINE_2D segment) override;
    KX_ENTITY* GetStem() const { return stem_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;

private:
    int32 stemPos_ = 0;
    KX_ENTITY* stem_ = nullptr;
    KX_PNT_3D square1_, square2_;  // corners of the square, at the top
};

// Shared by the roadway and the barrier: the arrowhead at the second point.
class FDirectedScreenEntity : public FZORObjectScreenEntity {
public:
    using FZORObjectScreenEntity::FZORObjectScreenEntity;

protected:
    void ForEachKept(const FKeptVisitor& visit) override;
    // Makes the two barbs (5.0 long, 30 degrees off the segment) and adds them.
    void AddArrowhead(KX_DATA_AREA* area, int16 colour, const char* layer);
    // b: the direction in degrees from the first corner to the second.
    double Direction() const;
    int32 barb1Pos_ = 0, barb2Pos_ = 0;
    KX_ENTITY* barb1_ = nullptr;
    KX_ENTITY* barb2_ = nullptr;
};

class FRoadwayScreenEntity : public FDirectedScreenEntity {
public:
    FRoadwayScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                         FRoadway* roadway, int16 firstSegment);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
    KX_ENTITY* GetControlMark() const { return mark_; }

protected:
    void ForEachKept(const FKeptVisitor& visit) override;
    // The arrowhead at the second corner and, on the first segment, the control-device mark.
    void UpdateDirectionMarks(FEntityView* view, KX_DATA_AREA* area, int16 draw);

private:
    int32 markPos_ = 0;
    int16 firstSegment_ = 0;
    KX_ENTITY* mark_ = nullptr;
};

// A segment raised to its top: the building row's and tree zone's, and the barrier's.
class FRaisedScreenEntity : public FDirectedScreenEntity {
public:
    using FDirectedScreenEntity::FDirectedScreenEntity;

protected:
    void ForEachKept(const FKeptVisitor& visit) override;
    // Base line, labels, verticals and top line; the heights at the two points.
    bool BuildRaised(FEntityView* view, KX_DATA_AREA* area, int16 colour, const char* lineLayer,
                     const char* nameLayer, const char* numberLayer, const char* linetype,
                     float32 height1, float32 height2, int16 draw, const char* module);
    int32 topPos_ = 0, vertical1Pos_ = 0, vertical2Pos_ = 0;
    KX_ENTITY* top_ = nullptr;
    KX_ENTITY* vertical1_ = nullptr;
    KX_ENTITY* vertical2_ = nullptr;
    KX_PNT_3D top1_, top2_;
};

class FBarrierScreenEntity : public FRaisedScreenEntity {
public:
    FBarrierScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                         FPolylineObject* barrier);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;

protected:
    void ForEachKept(const FKeptVisitor& visit) override;
    // The arrowhead and the start tick on the corners.
    void UpdateDirectionMarks(FEntityView* view, KX_DATA_AREA* area, int16 draw);
    int32 tickPos_ = 0;
    KX_ENTITY* tick_ = nullptr;
};

// The building row and the tree zone: raised by the object's average height, dashed.
class FAverageHeightScreenEntity : public FRaisedScreenEntity {
public:
    FAverageHeightScreenEntity(int16 type, const FPointOnDemand& first,
                               const FPointOnDemand& second, FPolylineObject* object);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
};

// A plain segment: one line and the first point's labels.
class FPlainSegmentScreenEntity : public FZORObjectScreenEntity {
public:
    FPlainSegmentScreenEntity(int16 type, const FPointOnDemand& first, const FPointOnDemand& second,
                              FPolylineObject* object);
    void Update(FEntityView* view, KX_DATA_AREA* area, int16 uflag, int16 draw) override;
};

// A kind of entity that is its base with the kind's entity type.
template <class Base, int16 Type>
class TKindScreenEntity : public Base {
public:
    TKindScreenEntity(const FPointOnDemand& first, const FPointOnDemand& second,
                      FPolylineObject* object)
        : Base(Type, first, second, object) {}
};
using FBuildingScreenEntity = TKindScreenEntity<FAverageHeightScreenEntity, kEntityBuilding>;
using FTreeZoneScreenEntity = TKindScreenEntity<FAverageHeightScreenEntity, kEntityTreeZone>;
using FElevationLineScreenEntity = TKindScreenEntity<FPlainSegmentScreenEntity, kEntityTerrainLine>;
using FGroundZoneScreenEntity = TKindScreenEntity<FPlainSegmentScreenEntity, kEntityGroundZone>;
using FContourZoneScreenEntity = TKindScreenEntity<FPlainSegmentScreenEntity, kEntityContourZone>;
using FDXFScreenEntity = TKindScreenEntity<FPlainSegmentScreenEntity, kEntityDXF>;

}  // namespace vek
