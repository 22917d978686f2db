// spreadrow.h — the rows of a table: one object per grid row, kept in order by the table. A row
// writes its cells through a cell stream; the standard rows of every table are here: the report
// header lines with their placeholders, column titles, units, blank and separator rows and the
// empty-table line. The grid is reached through FTableGrid, so rows, streams and export work
// without a window.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/db/ptobject.h"
#include "tables/tblstream.h"

namespace vek {

class PtObject;

// A text of the program's string table ("" when it has none).
std::string TableText(uint32 id);

// Border mask bits of a cell.
constexpr int16 kEdgeLeft = 1;
constexpr int16 kEdgeRight = 2;
constexpr int16 kEdgeTop = 4;
constexpr int16 kBorderStyleThin = 6;
constexpr float kSeparatorRowHeight = 2.15f;

// The operations of a table's grid that the rows use (1-based rows and columns).
class FTableGrid {
public:
    virtual ~FTableGrid() = default;
    virtual int32 ColumnCount() const = 0;
    // Width of a column in average characters.
    virtual double ColumnWidth(int32 column) const = 0;
    // The template's border mask of a cell.
    virtual int16 CellBorder(int32 column, int32 row) const = 0;
    // The row's cells separated by tabs.
    virtual std::string RowText(int32 row) const = 0;

    virtual void SetRowText(int32 row, const std::string& text) = 0;
    virtual void SetCellText(int32 column, int32 row, const std::string& text) = 0;
    virtual void SetCellBorder(int32 column, int32 row, int16 mask, int16 style) = 0;
    virtual void SetRowBold(int32 row, bool bold) = 0;
    virtual void SetCellBold(int32 column, int32 row, bool bold) = 0;
    virtual void SetRowHeight(int32 row, float height) = 0;
    // Numbers right-aligned (true) or text left-aligned.
    virtual void SetCellNumeric(int32 column, int32 row, bool numeric) = 0;
    // One-character marks ("Y", "W") centred under their heading. A grid that draws no
    // alignment leaves it.
    virtual void SetCellCentred(int32 /*column*/, int32 /*row*/) {}

    // The rows of the grid itself.
    // The template's header-row count, which the grid then forgets (the rows become objects).
    virtual int32 TakeTemplateHeaderRows() = 0;
    virtual void SetRowCount(int32 count) = 0;
    virtual void DeleteRow(int32 row) = 0;
    virtual void InsertRow(int32 row) = 0;
    virtual void SetRowHidden(int32 row, bool hidden) = 0;
    virtual void SetRedraw(bool on) = 0;
};

// What the header placeholders read: the table's names and the run's identification.
class FTableHeaderSource {
public:
    virtual ~FTableHeaderSource() = default;
    virtual std::string GetSectionLabel() const { return "<type>"; }
    virtual std::string GetTableHeading() const { return "<unnamed>"; }
    virtual std::string GetDesignName() const { return {}; }
    virtual bool ShowsPerturbedHeights() const { return false; }
    virtual int16 GetHeaderValue(char /*digit*/) const { return 9; }

    // The run's preferences; false when they cannot be had.
    struct RunIdentity {
        std::string organization, analyst, project, runTitle;
        int16 trafficEntryType = 0;
        int16 temperatureF = 68;
        int16 relativeHumidity = 50;
    };
    virtual bool GetRunIdentity(RunIdentity& out) const = 0;
    // Today's date as the header writes it.
    virtual std::string GetDateText() const;
};

// "26 December 2026" and the header's "Dec 26, 2026".
std::string LongDateText(int year, int month, int day);
std::string HeaderDateText(int year, int month, int day);
std::string TodayLongDateText();

enum FRowFlag : uint16 { kRowHidden = 1, kRowResident = 2, kRowStale = 4 };

enum FRowKind : int16 {
    kRowEmptyLine = -2,
    kRowPlain = -1,
    kRowHeader = 0,
    kRowData = 1,
    kRowNote = 2,
    kRowSegmentNote = 3,
    kRowTotal = 4,
};

class FSpreadRow {
public:
    virtual ~FSpreadRow() = default;
    // The database ids of the row's object and point (kNoObject: none). Rows keep ids, never
    // loaded objects, so a row outlives any reload of its object.
    virtual PtObjectId GetObjectRef() const { return kNoObject; }
    virtual PtObjectId GetPointRef() const { return kNoObject; }
    virtual void WriteCells(tablestream& /*out*/) {}
    virtual void FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out);
    virtual void FormatSpreadRow(FTableGrid& /*grid*/, int32 /*row*/) {}
    virtual int16 GetRowKind() const { return kRowPlain; }
    virtual double GetTotalValue() const { return 0.0; }
    virtual void Recompute() {}

    uint16 flags = 0;
    bool Is(uint16 flag) const { return (flags & flag) != 0; }
    void Mark(uint16 flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
};

// A data row of one object and one of its points, kept as database ids (either may be
// kNoObject) and read from the database whenever the row writes.
class FObjectDataRow : public FSpreadRow {
public:
    FObjectDataRow(PtBase* db, PtObjectId object, PtObjectId point)
        : db_(db), object_(object), point_(point) {}
    PtObjectId GetObjectRef() const override { return object_; }
    PtObjectId GetPointRef() const override { return point_; }
    int16 GetRowKind() const override { return kRowData; }
    PtBase* GetDatabase() const { return db_; }

protected:
    PtBase* db_;
    PtObjectId object_;
    PtObjectId point_;
};

// A report header line: the template row's text, expanded through the placeholders.
class FHeaderRow : public FSpreadRow {
public:
    FHeaderRow(const FTableGrid& grid, int32 row, bool fromTemplateBorders = false,
               bool emphasis = true);
    void WriteCells(tablestream& out) override;
    void FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) override;
    int16 GetRowKind() const override { return kRowHeader; }

    const std::string& GetExpandedText() const { return expandedText_; }
    const std::vector<int16>& GetBorderMasks() const { return borderMasks_; }
    bool GetEmphasis() const { return emphasis_; }

private:
    void Widen(const FTableGrid* grid, tablestream& out, size_t at, int32 column, bool keepInner);
    void EndHeaderCell(tablestream& out, size_t at, int32 column, bool expanded, bool keepInner,
                       const std::string& text);

    int32 columnCount_;
    std::string templateText_;
    std::string expandedText_;
    std::vector<int16> borderMasks_;  // index 0 is column 1
    std::vector<double> columnWidths_;
    bool emphasis_;
};

class FColumnTitleRow : public FHeaderRow {
public:
    FColumnTitleRow(const FTableGrid& grid, int32 row) : FHeaderRow(grid, row, true, true) {}
};

class FUnitsRow : public FHeaderRow {
public:
    FUnitsRow(const FTableGrid& grid, int32 row) : FHeaderRow(grid, row, true, false) {}
};

class FBlankRow : public FSpreadRow {
public:
    explicit FBlankRow(int32 columnCount) : columnCount_(columnCount) {}
    void FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) override;
    int16 GetRowKind() const override { return kRowHeader; }

protected:
    int32 columnCount_;
};

class FSeparatorRow : public FBlankRow {
public:
    using FBlankRow::FBlankRow;
    void FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) override;
};

class FEmptyLine : public FSpreadRow {
public:
    void WriteCells(tablestream& out) override;
    void FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) override;
    int16 GetRowKind() const override { return kRowEmptyLine; }
};

// An object's name, two blanks and its notes in one cell, which ends the row (the note row of
// every table).
void WriteNoteCells(tablestream& out, const std::string& name, const std::string& notes);

// The table's rows, in grid order (grid row n shows element n - 1).
class FSpreadRowList {
public:
    int32 Count() const { return static_cast<int32>(rows_.size()); }
    FSpreadRow* At(int32 index) const { return rows_[static_cast<size_t>(index)].get(); }
    void Insert(int32 index, std::unique_ptr<FSpreadRow> row) {
        rows_.insert(rows_.begin() + index, std::move(row));
    }
    void Append(std::unique_ptr<FSpreadRow> row) { rows_.push_back(std::move(row)); }
    void Detach(int32 index) { rows_.erase(rows_.begin() + index); }
    void DeleteFrom(int32 index) { rows_.erase(rows_.begin() + index, rows_.end()); }
    // Lets the row at that grid row write itself into the grid; nothing beyond the list.
    bool FillRow(FTableGrid* grid, int32 row, tablestream& out);

private:
    std::vector<std::unique_ptr<FSpreadRow>> rows_;
};

// A row that sums up the rows of its table's list.
class FTotalRow : public FSpreadRow {
public:
    explicit FTotalRow(const FSpreadRowList& rows) : rows_(rows) {}
    int16 GetRowKind() const override { return kRowTotal; }

protected:
    const FSpreadRowList& rows_;
};

// The export: one line per data row bound to an object, hidden rows included; with the table's
// number of columns, a cell for every column on every line.
std::string ExportRows(const FSpreadRowList& rows, int16 units, int32 columns = 0);

}  // namespace vek
