/*
 * Copies a view's display switches and maps screen entity type codes to the switch that governs
 * them; several codes may share one switch, and unknown codes count as hidden.
 */
#include "scrnenty/dispstat.h"

namespace vek {

FDisplayState& FDisplayState::operator=(const FDisplayState& other) {
    // Relies on kParallelBarrierView being the last switch: one added after it in the enum would
    // not be copied.
    for (int i = 0; i < kParallelBarrierView; ++i) flags_[i] = other.flags_[i];
    return *this;
}

int16 FDisplayState::IsKindShown(int16 kind) const {
    switch (kind) {
        case 0:
        case 10:
            return ReceiversShown();
        case 1:
        case 11:
            return RoadwaysShown();
        case 2:
        case 12:
        case 13:
            return BarriersShown();
        case 3:
            return BuildingRowsShown();
        case 4:
        case -1:
            return TerrainLinesShown();
        case 5:
            return GroundZonesShown();
        case 6:
            return TreeZonesShown();
        case 7:
            return ContourZonesShown();
        case 8:
            return DXFObjectsShown();
        default:
            return 0;
    }
}

}  // namespace vek
