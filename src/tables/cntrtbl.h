// cntrtbl.h — the contour zone input table: one row per zone point with the zone's grid height,
// minimum grid spacing and contour tolerance on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FContourZoneInputTable : public FPointInputTable<FContourZone> {
public:
    explicit FContourZoneInputTable(FRun& run);
};

}  // namespace vek
