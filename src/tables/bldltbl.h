// bldltbl.h — the building row input table: one row per point with the building row's average
// height and building percentage on its first point, then the building rows' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FBuildingInputRow : public FObjectPointRow {
public:
    FBuildingInputRow(PtBase* db, PtObjectId building, PtObjectId point, int16 position)
        : FObjectPointRow(db, "BLDLTBL", building, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FBuildingLineInputTable : public FInputTable {
public:
    explicit FBuildingLineInputTable(FRun& run)
        : FInputTable(run, FBuilding::StaticClassInfo(), 3, "BLDLTBL") {}
    static const char* StaticName() { return "Building Row Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "BUILDING ROWS"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
