// treztbl.h — the tree zone input table: one row per zone point with the zone's average height
// on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FTreeZoneInputRow : public FObjectPointRow {
public:
    FTreeZoneInputRow(PtBase* db, PtObjectId zone, PtObjectId point, int16 position)
        : FObjectPointRow(db, "TREZTBL", zone, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FTreeZoneInputTable : public FInputTable {
public:
    explicit FTreeZoneInputTable(FRun& run)
        : FInputTable(run, FTreeZone::StaticClassInfo(), 6, "TREZTBL") {}
    static const char* StaticName() { return "Tree Zone Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "TREE ZONES"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
