// colcells.h — a row's cells written and aligned after its table's column list: each number at
// its column's decimals, every cell ended and the last column's ending the row; each cell aligned
// as its column stands.
#pragma once
#include <string_view>

#include "resources/tablecols.h"
#include "tables/spreadrow.h"

namespace vek {

class FColumnCells {
public:
    FColumnCells(tablestream& out, const TableColumns& columns) : out_(out), columns_(columns) {}

    // The next column's cell: a name or text (after a blank), a whole number, a number at the
    // column's decimals, a one-letter mark, or nothing.
    FColumnCells& Text(std::string_view text);
    FColumnCells& Int(long value);
    FColumnCells& Number(double value);
    FColumnCells& Mark(char mark);
    FColumnCells& Empty();
    // The cells before the column (1-based) left empty.
    FColumnCells& EmptyTo(int column);
    // The cells written so far.
    int Written() const { return column_; }
    // The decimals of the next column's numbers.
    int Decimals() const;

private:
    FColumnCells& End();

    tablestream& out_;
    const TableColumns& columns_;
    int column_ = 0;
};

// The row's cells aligned as their columns say.
void FormatColumns(FTableGrid& grid, int32 row, const TableColumns& columns);

}  // namespace vek
