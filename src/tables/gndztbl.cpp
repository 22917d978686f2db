// gndztbl.cpp — the ground zone input table.
#include "tables/gndztbl.h"

#include "nobject/prefer.h"

namespace vek {

namespace {
// The table's word for a ground type: "Pavement" ... "Custom"; "<unknown>" for any other.
const char* GroundTypeWord(int16 type) {
    // Builds the ground zone rows and the leading row for the run's default ground type.
    // AddLeadingRows puts that row in at a fill, from the preferences, and PreferencesChanged
    // later finds it and updates its stored type in place, without rebuilding the zones. Both
    // kinds of row share one column list and the words below.
    static const char* const kNames[] = {"Pavement", "Water",     "Hard Soil", "Loose Soil", "Lawn",
                                         "Field",    "Hard Snow", "Soft Snow", "Custom"};
    // The list is indexed by type, so it must keep one word for each value from 0 to
    // kGroundCustom; type 4 gives "Lawn", and -1 is caught before indexing.
    return type >= 0 && type <= kGroundCustom ? kNames[type] : "<unknown>";
}
}  // namespace

void FDefaultGroundZoneRow::WriteCells(tablestream& out) {
    FColumnCells cells(out, GroundZoneColumns());
    cells.Text("Default Ground Zone").Text(GroundTypeWord(groundType_));
    // The same range guards the resistivity table; an unknown type leaves this cell to EmptyRest.
    if (groundType_ >= 0 && groundType_ <= kGroundCustom)
        cells.Int(kGroundTypeResistivity[groundType_]);
    cells.EmptyRest();
}

void FDefaultGroundZoneRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, GroundZoneColumns());
    grid.SetCellBold(1, row, true);  // the run's default stands out from the zones below it
}

namespace {
void WriteZoneCells(FColumnCells& cells, const FGroundZone* zone) {
    if (zone)
        cells.Text(GroundTypeWord(zone->groundType_)).Int(zone->flowResistivity_);
    else
        cells.Empty().Empty();
}
}  // namespace

FGroundZoneInputTable::FGroundZoneInputTable(FRun& run)
    : FPointInputTable(run, {"Ground Zone Input Table", "INPUT:", "GROUND ZONES", "GNDZTBL", 5},
                       {.write = WriteOutlineRow<FGroundZone, WriteZoneCells, false>,
                        .columns = &GroundZoneColumns()}) {}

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
    // The row is absent when a fill found no preferences, so there is nothing to update.
    if (!row) return FAfter::kNothing;
    PtHolder<FPreferences> preferences(GetRun().GetPreferences());
    if (!preferences || preferences->defaultGroundType_ == row->GetGroundType())
        return FAfter::kNothing;
    row->SetGroundType(preferences->defaultGroundType_);
    // Only a resident row is marked stale; the new type is stored in either case.
    row->Mark(kRowStale, row->Is(kRowResident));
    return FAfter::kRefreshStale;
}

}  // namespace vek
