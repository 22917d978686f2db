// tblstream.h — the cell streams of the tables: a row writes its cells once, and the same
// writing fills a grid row (spreadstream: tabs, padded) or a line of a comma-separated
// export (exportstream: commas, texts quoted). The text grows as needed; nothing is cut.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace vek {

class FTableHeaderSource;

class tablestream {
public:
    explicit tablestream(int16 units = 0) : units_(units) {}
    virtual ~tablestream() = default;
    tablestream(const tablestream&) = delete;
    tablestream& operator=(const tablestream&) = delete;

    int16 GetUnits() const { return units_; }
    FTableHeaderSource* GetOwner() const { return owner_; }
    void SetOwner(FTableHeaderSource* owner) { owner_ = owner; }

    // Decimals of the floating-point numbers that follow (0, 1 or 2; 1 to begin with).
    void SetPrecision(int decimals) { precision_ = decimals; }
    int GetPrecision() const { return precision_; }
    // Width a header cell's text is padded to with blanks (0: none); used once.
    void SetFieldWidth(int width) { width_ = width; }

    virtual char Separator() const = 0;
    virtual bool PadsCells() const = 0;
    virtual bool FitsColumns() const = 0;
    virtual void PutText(std::string_view text) = 0;
    virtual void PutChar(char c) = 0;
    virtual tablestream& EndCell();

    tablestream& PadCell();
    virtual tablestream& EndRow();
    // The end of cell number ++column of a row of `columns` cells: the last one ends the row.
    tablestream& EndCellOf(int& column, int columns) {
        return ++column == columns ? EndRow() : EndCell();
    }
    tablestream& Int(long value);
    tablestream& Float(double value);
    // A stored name or text as a text cell.
    tablestream& PutName(std::string_view name) {
        PutText(name);
        return *this;
    }
    // Words written as plain text, unquoted in the export.
    tablestream& PutPavementType(int type);
    tablestream& PutControlDevice(int device);
    tablestream& PutVehicleType(int type);
    tablestream& PutTrafficMetric(int metric);
    static char YesMark(bool set) { return set ? 'Y' : ' '; }

    // Plain text, as it stands.
    void Raw(std::string_view text);
    const std::string& Str() const { return text_; }
    // Back to the start of the text, for the next row.
    virtual void Rewind() { text_.clear(); }

protected:
    // The field width, padding the text written since `start`, then cleared.
    void ApplyWidth(size_t start);

    std::string text_;

private:
    int16 units_;
    FTableHeaderSource* owner_ = nullptr;
    int precision_ = 1;
    int width_ = 0;
};

class spreadstream : public tablestream {
public:
    using tablestream::tablestream;
    char Separator() const override { return '\t'; }
    bool PadsCells() const override { return true; }
    bool FitsColumns() const override { return true; }
    void PutText(std::string_view text) override;
    void PutChar(char c) override;
};

class exportstream : public tablestream {
public:
    using tablestream::tablestream;
    char Separator() const override { return ','; }
    bool PadsCells() const override { return false; }
    bool FitsColumns() const override { return false; }
    // Quoted, an embedded double quote doubled so that a reader gets the text back.
    void PutText(std::string_view text) override;
    void PutChar(char c) override;
    tablestream& EndCell() override;
    // A row that ends before the table's last column is filled up with empty cells, so that
    // every line has a cell for every column.
    tablestream& EndRow() override;
    void Rewind() override {
        tablestream::Rewind();
        lastCellEnd_ = 0;
        cellsEnded_ = 0;
    }
    // The table's number of columns (0: a row has the cells it writes).
    void SetColumns(int32 columns) { columns_ = columns; }

private:
    size_t lastCellEnd_ = 0;
    int32 cellsEnded_ = 0;
    int32 columns_ = 0;
};

// One decimal kept, rounded half away from zero by 0.0501 on either side.
double tenths(double x);

}  // namespace vek
