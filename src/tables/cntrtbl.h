// cntrtbl.h — the contour zone input table: one row per zone point with the zone's grid height,
// minimum grid spacing and contour tolerance on its first point, then the zones' notes.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FContourZoneInputRow : public FObjectPointRowOf<FContourZone> {
public:
    using FObjectPointRowOf::FObjectPointRowOf;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;

protected:
    void Write(tablestream& out, const FContourZone* zone, const FPoint& point) override;
};

class FContourZoneInputTable : public FPointInputTable<FContourZoneInputRow> {
public:
    explicit FContourZoneInputTable(FRun& run)
        : FPointInputTable(run, FContourZone::StaticClassInfo(),
                           {"Contour Zone Input Table", "INPUT:", "CONTOUR ZONES", "CNTRTBL", 7}) {}
};

}  // namespace vek
