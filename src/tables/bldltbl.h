// bldltbl.h — the building row input table: one row per point with the building row's average
// height and building percentage on its first point, then the building rows' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBuildingLineInputTable : public FPointInputTable<FBuilding> {
public:
    explicit FBuildingLineInputTable(FRun& run);
};

}  // namespace vek
