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
    // A number at the column's decimals without the blank after it.
    FColumnCells& BareNumber(double value);
    FColumnCells& Mark(char mark);
    // A text as it stands, without the blank before it.
    FColumnCells& Plain(std::string_view text);
    // A text in a number's place: as it stands, with the blank a number has after it.
    FColumnCells& Figure(std::string_view text);
    FColumnCells& Empty();
    // A cell the caller writes into the stream (its numbers at the column's decimals).
    template <class Write>
    FColumnCells& Cell(Write write) {
        out_.SetPrecision(Decimals());
        write(out_);
        return End();
    }
    // The cells before the column (1-based) left empty.
    FColumnCells& EmptyTo(int column);
    // Every cell left empty to the row's end.
    void EmptyRest();
    // The row ends with the cell of that column (1-based): a row that leaves its last columns
    // out.
    FColumnCells& EndRowAt(int column) {
        last_ = column;
        return *this;
    }
    // The unit system of the stream written to.
    int16 GetUnits() const { return out_.GetUnits(); }
    // The cells written so far.
    int Written() const { return column_; }
    // The decimals of the next column's numbers.
    int Decimals() const;

private:
    FColumnCells& End();

    tablestream& out_;
    const TableColumns& columns_;
    int column_ = 0;
    int last_ = static_cast<int>(columns_.size());
};

// The row's cells aligned as their columns say.
void FormatColumns(FTableGrid& grid, int32 row, const TableColumns& columns);

}  // namespace vek
