// tblcore.h — what every table does over its grid, without a window: the header block built
// from the template's rows, rows filled when the grid asks for them, the rows of an object
// following its creation, change and deletion, hidden rows, the refresh of header and stale
// rows, the export text and the rows handed to the printout. The table window (FTableView)
// supplies the grid and the document; a concrete table supplies its rows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "resources/tablecols.h"
#include "tables/spreadrow.h"
#include "tables/tblprint.h"

namespace vek {

class FTableCore : public FTableHeaderSource {
public:
    FTableCore() = default;
    ~FTableCore() override = default;
    FTableCore(const FTableCore&) = delete;
    FTableCore& operator=(const FTableCore&) = delete;

    // What a concrete table answers.
    virtual int32 BlankRows() const { return 0; }
    virtual std::string GetViewName() const = 0;
    // Adds the rows of every object (data rows only).
    virtual void FillRows() {}
    // Rows of one object at the table's insertion positions; created: a new object.
    virtual void AddObjectRows(PtObjectId /*object*/, bool /*created*/) {}
    virtual void UpdateObjectRows(PtObjectId /*object*/) {}
    // The run's unit system (0 English, 1 metric).
    virtual int16 GetUnits() const { return 0; }
    // The columns its template and its rows are made after (null: a table whose template and
    // rows each state them).
    virtual const TableColumns* Columns() const { return nullptr; }

    // Builds the table on its grid: the data rows, then the header block in front of them.
    void SetUp(FTableGrid& grid);
    FTableGrid* GetGrid() const { return grid_; }

    struct QueryAnswer {
        int32 filled = 0;
        bool atTop = false;
        bool endReached = false;
    };
    QueryAnswer QueryRows(int32 first, int32 count);
    void DiscardRows(int32 first, int32 count);

    // The rows of an object following its creation, change and deletion (notifications 23, 25
    // and 24); a table may answer them its own way.
    virtual void ObjectCreated(PtObjectId object);
    virtual void ObjectChanged(PtObjectId object);
    virtual void ObjectDeleted(PtObjectId object);
    // Data rows rebuilt; the header composed again.
    void Revert();
    void RefreshHeader();
    void RefreshUnits();
    void RefreshStaleRows();
    // The grid row showing that object (and point, when given), or 0.
    int32 RowOfObject(PtObjectId object, PtObjectId point) const;

    // Rows first..last (1-based) hidden; nothing when last is above first.
    void HideRows(int32 first, int32 last);
    void ShowAllRows();
    bool RowsHidden() const { return rowsHidden_; }
    // While a table prints, rows the grid asks for are not hidden again.
    void SetPrinting(bool printing) { printing_ = printing; }

    std::string ExportText() const { return ExportRows(rows_, GetUnits(), columnCount_); }
    // Writes the export into the file (replaced), each line ended by carriage return and line
    // feed; a file that cannot be written is said in an error box and answers false.
    bool ExportToFile(const std::string& path) const;
    // The printed rows of grid rows first..last (last -1: to the end), hidden ones included.
    std::vector<FPrintedRow> PrintedRows(int32 first, int32 last);
    // "/l" section label and heading "/r" the project (or its placeholder).
    std::string PageHeaderText() const;
    // "/l" the title "/c/p" "/r" the long date.
    std::string PageFooterText(const std::string& documentTitle) const;

    FSpreadRowList& Rows() { return rows_; }
    const FSpreadRowList& Rows() const { return rows_; }
    int32 HeaderRows() const { return headerRows_; }
    int32 ColumnCount() const { return columnCount_; }

protected:
    // Inserts a data row at list index; answers the row.
    FSpreadRow* InsertRow(int32 index, std::unique_ptr<FSpreadRow> row);
    void AppendEmptyLineIfNoData();
    void RemoveRowsOf(PtObjectId object);

private:
    void BuildHeaderRows();
    void Fill(int32 row);
    void RemoveEmptyLine();

    FTableGrid* grid_ = nullptr;
    int32 columnCount_ = 1;
    int32 headerRows_ = 7;
    bool rowsHidden_ = false;
    bool printing_ = false;
    FSpreadRowList rows_;
};

}  // namespace vek
