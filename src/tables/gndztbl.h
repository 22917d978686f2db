// gndztbl.h — the ground zone input table: a first row for the run's default ground type, then
// one row per zone point with the zone's ground type and flow resistivity on its first point,
// then the zones' notes. The default row follows the run's settings at once.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

// "Pavement" ... "Custom"; "<unknown>" for any other type, written as a text cell.
void PutGroundType(tablestream& out, int16 type);

// The run's default ground type; it belongs to no object.
class FDefaultGroundZoneRow : public FSpreadRow {
public:
    explicit FDefaultGroundZoneRow(int16 groundType) : groundType_(groundType) {}
    int16 GetGroundType() const { return groundType_; }
    void SetGroundType(int16 type) { groundType_ = type; }
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
    int16 GetRowKind() const override { return kRowData; }

private:
    int16 groundType_;
};

class FGroundZoneInputRow : public FObjectPointRow {
public:
    FGroundZoneInputRow(PtBase* db, PtObjectId zone, PtObjectId point, int16 position)
        : FObjectPointRow(db, "GNDZTBL", zone, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FGroundZoneInputTable : public FInputTable {
public:
    explicit FGroundZoneInputTable(FRun& run)
        : FInputTable(run, FGroundZone::StaticClassInfo(), 5, "GNDZTBL") {}
    static const char* StaticName() { return "Ground Zone Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "GROUND ZONES"; }
    // The default row takes the run's new default ground type and is written again at once.
    FAfter PreferencesChanged() override;

protected:
    void AddLeadingRows() override;
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
