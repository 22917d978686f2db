// rdwytbl.h — the roadway input table: one row per roadway point with the roadway's width and
// flow control on its first point and the pavement and structure of the segment that starts at
// every point but the last; then the roadways' notes and the segments' notes. Its point row is
// also the base of the traffic tables' rows.
#pragma once
#include "tables/inputtbl.h"

namespace vek {

class FRoadInputRow : public FObjectPointRow {
public:
    FRoadInputRow(PtBase* db, PtObjectId roadway, PtObjectId point, int16 position,
                  const char* module = "RDWYTBL")
        : FObjectPointRow(db, module, roadway, point, position) {}
    void WriteCells(tablestream& out) override;
    void FormatSpreadRow(FTableGrid& grid, int32 row) override;
};

class FRoadSegmentNoteRow : public FSegmentNoteRow {
public:
    FRoadSegmentNoteRow(PtBase* db, PtObjectId roadway, PtObjectId point)
        : FSegmentNoteRow(db, "RDWYTBL", roadway, point) {}
    std::string SegmentNotes(const PtObject& point) const override;
};

class FRoadwayInputTable : public FInputTable {
public:
    explicit FRoadwayInputTable(FRun& run)
        : FInputTable(run, FRoadway::StaticClassInfo(), 1, "RDWYTBL") {}
    static const char* StaticName() { return "Roadway Input Table"; }
    std::string GetViewName() const override { return StaticName(); }
    std::string GetTableHeading() const override { return "ROADWAYS"; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override;
};

}  // namespace vek
