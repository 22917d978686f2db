// treztbl.h — the tree zone input table: one row per zone point with the zone's average height
// on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FTreeZoneInputRow : public FObjectPointRowOf<FTreeZone> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FTreeZone* zone, const FPoint& point) override;
};

class FTreeZoneInputTable : public FPointInputTable<FTreeZoneInputRow> {
public:
    explicit FTreeZoneInputTable(FRun& run)
        : FPointInputTable(run, FTreeZone::StaticClassInfo(),
                           {"Tree Zone Input Table", "INPUT:", "TREE ZONES", "TREZTBL", 6}) {}
};

}  // namespace vek
