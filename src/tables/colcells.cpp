// colcells.cpp — cells after a table's column list.
#include "tables/colcells.h"

#include <cassert>

namespace vek {

// Writes a row's cells in column order and sets the grid's alignment from the same kind of column
// list. Each writer puts its content into the stream and finishes through End, which closes the
// cell, so calls must follow the column order. Decimals reads the column about to be written, so
// it has to be asked before that cell is ended.
int FColumnCells::Decimals() const {
    assert(column_ < static_cast<int>(columns_.size()) && "a cell past the table's columns");
    return columns_[size_t(column_)].decimals;
}

FColumnCells& FColumnCells::End() {
    out_.EndCellOf(column_, last_);
    return *this;
}

FColumnCells& FColumnCells::Text(std::string_view text) {
    out_.PadCell().PutName(text);
    return End();
}

FColumnCells& FColumnCells::Int(long value) {
    out_.Int(value).PadCell();
    return End();
}

FColumnCells& FColumnCells::Number(double value) {
    out_.SetPrecision(Decimals());
    out_.Float(value).PadCell();
    return End();
}

FColumnCells& FColumnCells::BareNumber(double value) {
    out_.SetPrecision(Decimals());
    out_.Float(value);
    return End();
}

FColumnCells& FColumnCells::Mark(char mark) {
    out_.PutChar(mark);
    return End();
}

FColumnCells& FColumnCells::Plain(std::string_view text) {
    out_.PutText(text);
    return End();
}

FColumnCells& FColumnCells::Figure(std::string_view text) {
    out_.PutText(text);
    out_.PadCell();
    return End();
}

FColumnCells& FColumnCells::Empty() { return End(); }

// EmptyTo(3) on a fresh row ends columns 1 and 2 and leaves column 3 next; a column already
// reached adds nothing.
FColumnCells& FColumnCells::EmptyTo(int column) {
    while (column_ + 1 < column) Empty();
    return *this;
}

void FColumnCells::EmptyRest() {
    while (column_ < last_) Empty();
}

void FormatColumns(FTableGrid& grid, int32 row, const TableColumns& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        // The list counts from 0 but the grid from 1, so entry 0 aligns grid column 1.
        const auto c = static_cast<int32>(i + 1);
        if (columns[i].align == CellAlign::kMark)
            grid.SetCellCentred(c, row);
        else
            grid.SetCellNumeric(c, row, columns[i].align == CellAlign::kNumber);
    }
}

}  // namespace vek
