// gndztbl.cpp — the ground zone input table.
#include "tables/gndztbl.h"

#include "nobject/prefer.h"

namespace vek {

void PutGroundType(tablestream& out, int16 type) {
    static const char* const kNames[] = {"Pavement", "Water",     "Hard Soil", "Loose Soil", "Lawn",
                                         "Field",    "Hard Snow", "Soft Snow", "Custom"};
    out.PutText(type >= 0 && type <= kGroundCustom ? kNames[type] : "<unknown>");
}

void FDefaultGroundZoneRow::WriteCells(tablestream& out) {
    out.PadCell().PutText("Default Ground Zone");
    out.EndCell();
    out.PadCell();
    PutGroundType(out, groundType_);
    out.EndCell();
    if (groundType_ >= 0 && groundType_ <= kGroundCustom)
        out.Int(kGroundTypeResistivity[groundType_]).PadCell();
    out.EndCell();
    out.EndCell();
    out.EndCell();
    out.EndCell();
    out.EndRow();
}

void FDefaultGroundZoneRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 3; c <= 7; ++c) grid.SetCellNumeric(c, row, true);
    grid.SetCellBold(1, row, true);  // the run's default stands out from the zones below it
}

namespace {
void WriteZoneCells(tablestream& out, const FGroundZone* zone) {
    if (zone) {
        out.PadCell();
        PutGroundType(out, zone->groundType_);
    }
    out.EndCell();
    if (zone) out.Int(zone->flowResistivity_).PadCell();
    out.EndCell();
}
}  // namespace

FGroundZoneInputTable::FGroundZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Ground Zone Input Table", "INPUT:", "GROUND ZONES", "GNDZTBL", 5},
                       {.write = WriteOutlineRow<FGroundZone, WriteZoneCells, false>,
                        .firstNumeric = 3,
                        .lastNumeric = 7}) {}

void FGroundZoneInputTable::AddLeadingRows() {
    PtHolder<FPreferences> preferences(GetRun().GetPreferences());
    if (preferences)
        InsertData(std::make_unique<FDefaultGroundZoneRow>(preferences->defaultGroundType_));
}

FRunTableCore::FAfter FGroundZoneInputTable::PreferencesChanged() {
    FDefaultGroundZoneRow* row = nullptr;
    for (int32 i = 1; i < Rows().Count() && !row; ++i)
        if (Rows().At(i)->GetRowKind() == kRowData)
            row = dynamic_cast<FDefaultGroundZoneRow*>(Rows().At(i));
    if (!row) return FAfter::kNothing;
    PtHolder<FPreferences> preferences(GetRun().GetPreferences());
    if (!preferences || preferences->defaultGroundType_ == row->GetGroundType())
        return FAfter::kNothing;
    row->SetGroundType(preferences->defaultGroundType_);
    row->Mark(kRowStale, row->Is(kRowResident));
    return FAfter::kRefreshStale;
}

}  // namespace vek
