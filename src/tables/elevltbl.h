// elevltbl.h — the terrain line input table: one row per point with the line's name on its first
// point, then the lines' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FElevationLineInputTable : public FPointInputTable<FElevationLine> {
public:
    explicit FElevationLineInputTable(FRun& run);
};

}  // namespace vek
