// cntrtbl.h — the contour zone input table: one row per zone point with the zone's grid height,
// minimum grid spacing and contour tolerance on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FContourZoneInputRow : public FObjectPointRow {
public:
    FContourZoneInputRow(PtBase* db, PtObjectId zone, PtObjectId point, int16 position)
        : FObjectPointRow(db, "CNTRTBL", zone, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FContourZoneInputTable : public FInputTable {
public:
    explicit FContourZoneInputTable(FRun& run)
        : FInputTable(run, FContourZone::StaticClassInfo(), 7, "CNTRTBL") {}
    static const char* StaticName() { return "Contour Zone Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "CONTOUR ZONES"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
