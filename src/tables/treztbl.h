// treztbl.h — the tree zone input table: one row per zone point with the zone's average height
// on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FTreeZoneInputTable : public FPointInputTable<FTreeZone> {
public:
    explicit FTreeZoneInputTable(FRun& run);
};

}  // namespace vek
