// tblgrid.h — a table's grid on the spreadsheet control: the operations the rows and the
// framework use, written as the control's properties and actions.
#pragma once
#include "tables/spreadrow.h"

namespace vek {

// Declares the grid that table rows and the framework write to when the table stands on a
// spreadsheet control. Calls made through FTableGrid end as property accesses on the one control
// held by reference.
class TVbxSpreadSheet;

class FSpreadSheetGrid : public FTableGrid {
public:
    // Keeps only a reference, so the control must outlive this grid.
    explicit FSpreadSheetGrid(TVbxSpreadSheet& sheet) : sheet_(sheet) {}

    int32 ColumnCount() const override;
    double ColumnWidth(int32 column) const override;
    int16 CellBorder(int32 column, int32 row) const override;
    std::string RowText(int32 row) const override;
    void SetRowText(int32 row, const std::string& text) override;
    void SetCellText(int32 column, int32 row, const std::string& text) override;
    void SetCellBorder(int32 column, int32 row, int16 mask, int16 style) override;
    void SetRowBold(int32 row, bool bold) override;
    void SetCellBold(int32 column, int32 row, bool bold) override;
    void SetRowHeight(int32 row, float height) override;
    void SetCellNumeric(int32 column, int32 row, bool numeric) override;
    void SetCellCentred(int32 column, int32 row) override;
    int32 TakeTemplateHeaderRows() override;
    void SetRowCount(int32 count) override;
    void DeleteRow(int32 row) override;
    void InsertRow(int32 row) override;
    void SetRowHidden(int32 row, bool hidden) override;
    void SetRedraw(bool on) override;

private:
    // Sets the block's corners but not block mode; the caller switches that. It can be const
    // because it changes the control, not this object.
    void Block(int32 col, int32 row, int32 col2, int32 row2) const;

    // Not owned. Other users of the same control can move its current cell, so each operation sets
    // its own position.
    TVbxSpreadSheet& sheet_;
};

}  // namespace vek
