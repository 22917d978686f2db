// bldltbl.h — the building row input table: one row per point with the building row's average
// height and building percentage on its first point, then the building rows' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBuildingInputRow : public FObjectPointRowOf<FBuilding> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FBuilding* building, const FPoint& point) override;
};

class FBuildingLineInputTable : public FPointInputTable<FBuildingInputRow> {
public:
    explicit FBuildingLineInputTable(FRun& run)
        : FPointInputTable(run, FBuilding::StaticClassInfo(),
                           {"Building Row Input Table", "INPUT:", "BUILDING ROWS", "BLDLTBL", 3}) {}
};

}  // namespace vek
