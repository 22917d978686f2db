// tablesfixture.h — a grid that records what rows write into it, and a header source with a
// run identity the test sets.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tables/spreadrow.h"

namespace vek::test {

// Keeps two sides that never mix: RowText() and CellBorder() answer from the template maps a test
// fills, and the setters write to the other maps. What a row writes therefore never changes the
// template it reads, and can be compared afterwards.
class FRecordingGrid : public FTableGrid {
public:
    explicit FRecordingGrid(int32 columns, double width = 10.0) : widths(size_t(columns), width) {}

    int32 ColumnCount() const override { return static_cast<int32>(widths.size()); }
    // Columns count from 1 and the vector from 0; the index is not checked, so c must lie in 1 to
    // ColumnCount().
    double ColumnWidth(int32 c) const override { return widths[size_t(c - 1)]; }
    int16 CellBorder(int32 c, int32 r) const override {
        // Uses find() and not [], which would need a non-const map and add an entry; a cell
        // without one has no border.
        auto it = templateBorders.find({c, r});
        return it == templateBorders.end() ? 0 : it->second;
    }
    std::string RowText(int32 r) const override {
        auto it = templateRows.find(r);
        return it == templateRows.end() ? std::string() : it->second;
    }
    // A second write to a row replaces the first, so the map's size is the number of different
    // rows written since it was last cleared.
    void SetRowText(int32 r, const std::string& text) override { rowText[r] = text; }
    void SetCellText(int32 c, int32 r, const std::string& text) override {
        cellText[{c, r}] = text;
    }
    void SetCellBorder(int32 c, int32 r, int16 mask, int16 style) override {
        borders[{c, r}] = {mask, style};
    }
    void SetRowBold(int32 r, bool bold) override { rowBold[r] = bold; }
    void SetCellBold(int32 c, int32 r, bool bold) override { cellBold[{c, r}] = bold; }
    void SetRowHeight(int32 r, float h) override { heights[r] = h; }
    void SetCellNumeric(int32 c, int32 r, bool numeric) override { numericCells[{c, r}] = numeric; }
    void SetCellCentred(int32 c, int32 r) override { centredCells.insert({c, r}); }
    // Answers the same number at each call; nothing is used up.
    int32 TakeTemplateHeaderRows() override { return headerRows; }
    void SetRowCount(int32 count) override { rowCount = count; }
    // Only counted: the recorded texts keep their row numbers and do not move up.
    void DeleteRow(int32) override { ++deletedRows; }
    void InsertRow(int32) override { ++insertedRows; }
    void SetRowHidden(int32 r, bool hidden) override { hiddenRows[r] = hidden; }
    void SetRedraw(bool on) override { redraw = on; }

    std::vector<double> widths;
    std::map<int32, std::string> templateRows;
    std::map<std::pair<int32, int32>, int16> templateBorders;
    std::map<int32, std::string> rowText;
    std::map<std::pair<int32, int32>, std::string> cellText;
    // Keyed by column, then row; the value is the edge mask, then the style.
    std::map<std::pair<int32, int32>, std::pair<int16, int16>> borders;
    std::map<int32, bool> rowBold;
    std::map<std::pair<int32, int32>, bool> cellBold;
    std::map<int32, float> heights;
    std::map<std::pair<int32, int32>, bool> numericCells;
    std::set<std::pair<int32, int32>> centredCells;
    int32 headerRows = 0;
    int32 rowCount = 0;
    int deletedRows = 0;
    int insertedRows = 0;
    std::map<int32, bool> hiddenRows;
    bool redraw = true;
};

// The date and headings are constants, so expected texts hold on any day.
class FFixedHeaderSource : public FTableHeaderSource {
public:
    FFixedHeaderSource() { LoadApplicationResources(); }
    std::string GetSectionLabel() const override { return "RESULTS:"; }
    std::string GetTableHeading() const override { return "SOUND LEVELS"; }
    std::string GetDesignName() const override { return design; }
    int16 GetHeaderValue(char digit) const override { return digit == '1' ? 2 : 9; }
    // Fills out even when it answers false, so a caller that ignores the answer shows the run's
    // texts.
    bool GetRunIdentity(RunIdentity& out) const override {
        out = run;
        return haveRun;
    }
    std::string GetDateText() const override { return "Dec 26, 2026"; }

    RunIdentity run;
    bool haveRun = true;
    std::string design;
};

}  // namespace vek::test
