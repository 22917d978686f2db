// elevltbl.cpp — the terrain line input table.
#include "tables/elevltbl.h"

namespace vek {

FElevationLineInputTable::FElevationLineInputTable(FRun& run)
    : FPointInputTable(run, {"Terrain Line Input Table", "INPUT:", "TERRAIN LINES", "ELEVLTBL", 4},
                       {.write = WriteOutlineRow<FElevationLine, nullptr, true>,
                        .columns = &TerrainLineColumns()}) {}

}  // namespace vek
