// gndztbl.h — the ground zone input table: a first row for the run's default ground type, then
// one row per zone point with the zone's ground type and flow resistivity on its first point,
// then the zones' notes. The default row follows the run's settings at once.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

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

class FGroundZoneInputTable : public FPointInputTable<FGroundZone> {
public:
    explicit FGroundZoneInputTable(FRun& run);
    // The default row takes the run's new default ground type and is written again at once.
    FAfter PreferencesChanged() override;

protected:
    void AddLeadingRows() override;
};

}  // namespace vek
