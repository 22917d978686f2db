// dispstat.h — which kinds of object, point names, point numbers, DXF layers,
// contour lines and the attitude indicator a graphic view shows. The drawing
// data turns the switches into frozen and thawed layers; the searches over the
// screen entities skip the kinds that are not shown.
#pragma once
#include "platform/core/types.h"

namespace vek {

class FDisplayState {
public:
    // The switches in their stored order; 0 off, anything else on.
    enum Flag : int {
        kBarriers = 0,
        kRoadways,
        kReceivers,
        kTerrainLines,
        kGroundZones,
        kTreeZones,
        kBuildingRows,
        kContourZones,
        kDXFObjects,
        kAttitude,
        kContours,
        kDXFBackground,
        kBarrierText,  // 13 to 20: the kinds' point names, in the order of 1 to 8
        kRoadwayText,
        kReceiverText,
        kTerrainLineText,
        kGroundZoneText,
        kTreeZoneText,
        kBuildingRowText,
        kContourZoneText,
        kDXFText,
        kBarrierPointNumbers,  // 22 to 29: the kinds' point numbers
        kRoadwayPointNumbers,
        kReceiverPointNumbers,
        kTerrainLinePointNumbers,
        kGroundZonePointNumbers,
        kTreeZonePointNumbers,
        kBuildingRowPointNumbers,
        kContourZonePointNumbers,
        kDXFPointNumbers,
        kParallelBarrierView,
        kFlagCount
    };

    FDisplayState() = default;
    FDisplayState(const FDisplayState& other) = default;
    // Copies every switch but the parallel-barrier one, which stays this state's own.
    FDisplayState& operator=(const FDisplayState& other);

    int16 Get(Flag flag) const { return flags_[flag]; }
    void Set(Flag flag, int16 value) { flags_[flag] = value; }
    // The eight kinds of one group (objects, text, point numbers); DXF stays.
    void SetAllObjectsShown(int16 value) { SetGroup(kBarriers, value); }
    void SetAllTextShown(int16 value) { SetGroup(kBarrierText, value); }
    void SetAllPointNumbersShown(int16 value) { SetGroup(kBarrierPointNumbers, value); }

    // The object switch of a screen entity's type.
    int16 IsKindShown(int16 kind) const;

#define VEK_DISPLAY_FLAG(Name, flag)                     \
    void Set##Name##Shown(int16 v) { flags_[flag] = v; } \
    int16 Name##Shown() const { return flags_[flag]; }
    VEK_DISPLAY_FLAG(Barriers, kBarriers)
    VEK_DISPLAY_FLAG(Roadways, kRoadways)
    VEK_DISPLAY_FLAG(Receivers, kReceivers)
    VEK_DISPLAY_FLAG(TerrainLines, kTerrainLines)
    VEK_DISPLAY_FLAG(GroundZones, kGroundZones)
    VEK_DISPLAY_FLAG(TreeZones, kTreeZones)
    VEK_DISPLAY_FLAG(BuildingRows, kBuildingRows)
    VEK_DISPLAY_FLAG(ContourZones, kContourZones)
    VEK_DISPLAY_FLAG(DXFObjects, kDXFObjects)
    VEK_DISPLAY_FLAG(Attitude, kAttitude)
    VEK_DISPLAY_FLAG(Contours, kContours)
    VEK_DISPLAY_FLAG(DXFBackground, kDXFBackground)
    VEK_DISPLAY_FLAG(BarrierText, kBarrierText)
    VEK_DISPLAY_FLAG(RoadwayText, kRoadwayText)
    VEK_DISPLAY_FLAG(ReceiverText, kReceiverText)
    VEK_DISPLAY_FLAG(TerrainLineText, kTerrainLineText)
    VEK_DISPLAY_FLAG(GroundZoneText, kGroundZoneText)
    VEK_DISPLAY_FLAG(TreeZoneText, kTreeZoneText)
    VEK_DISPLAY_FLAG(BuildingRowText, kBuildingRowText)
    VEK_DISPLAY_FLAG(ContourZoneText, kContourZoneText)
    VEK_DISPLAY_FLAG(DXFText, kDXFText)
    VEK_DISPLAY_FLAG(BarrierPointNumbers, kBarrierPointNumbers)
    VEK_DISPLAY_FLAG(RoadwayPointNumbers, kRoadwayPointNumbers)
    VEK_DISPLAY_FLAG(ReceiverPointNumbers, kReceiverPointNumbers)
    VEK_DISPLAY_FLAG(TerrainLinePointNumbers, kTerrainLinePointNumbers)
    VEK_DISPLAY_FLAG(GroundZonePointNumbers, kGroundZonePointNumbers)
    VEK_DISPLAY_FLAG(TreeZonePointNumbers, kTreeZonePointNumbers)
    VEK_DISPLAY_FLAG(BuildingRowPointNumbers, kBuildingRowPointNumbers)
    VEK_DISPLAY_FLAG(ContourZonePointNumbers, kContourZonePointNumbers)
    VEK_DISPLAY_FLAG(DXFPointNumbers, kDXFPointNumbers)
#undef VEK_DISPLAY_FLAG
    void SetParallelBarrierView(int16 v) { flags_[kParallelBarrierView] = v; }
    int16 IsParallelBarrierView() const { return flags_[kParallelBarrierView]; }

private:
    void SetGroup(Flag first, int16 value) {
        for (int i = 0; i < 8; ++i) flags_[first + i] = value;
    }
    int16 flags_[kFlagCount] = {};
};

}  // namespace vek
