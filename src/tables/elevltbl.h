// elevltbl.h — the terrain line input table: one row per point with the line's name on its first
// point, then the lines' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FTerrainLineInputRow : public FObjectPointRow {
public:
    FTerrainLineInputRow(PtBase* db, PtObjectId line, PtObjectId point, int16 position)
        : FObjectPointRow(db, "ELEVLTBL", line, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FElevationLineInputTable : public FInputTable {
public:
    explicit FElevationLineInputTable(FRun& run)
        : FInputTable(run, FElevationLine::StaticClassInfo(), 4, "ELEVLTBL") {}
    static const char* StaticName() { return "Terrain Line Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "TERRAIN LINES"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
