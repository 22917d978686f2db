// tblprint.h — a table on paper: the rows of a range laid out in pages inside the margins, a
// page header and footer in left, centre and right parts ("/l", "/c", "/r"; "/p" the page
// number), drawn through the device context of platform/gdi.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/gdi/gdi.h"

namespace vek {

// The left, centre and right parts of a header or footer line for that page.
std::array<std::string, 3> SplitPageText(const std::string& text, int page);

// One printed row: its cells, whether it is bold and whether it is a thin separator.
struct FPrintedRow {
    std::vector<std::string> cells;
    bool bold = false;
    bool separator = false;
};

// Splits a grid row's text (cells separated by tabs, ended by "\r\n") into its cells.
std::vector<std::string> SplitRowText(const std::string& text);
// Whether a cell reads as a number (printed right-aligned).
bool IsNumberCell(const std::string& cell);

class FTablePrintLayout {
public:
    static constexpr int32 kMarginTwips = 720;

    // widths: the columns' widths in average characters.
    FTablePrintLayout(std::vector<double> columnWidths, std::vector<FPrintedRow> rows,
                      std::string header, std::string footer)
        : widths_(std::move(columnWidths)),
          rows_(std::move(rows)),
          header_(std::move(header)),
          footer_(std::move(footer)) {}

    // Lays the rows out for a page of that size in device pixels at that resolution; answers
    // the number of pages (at least 1).
    int LayOut(gdi::SIZE page, gdi::SIZE resolution);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // First and one past the last row of a page (1-based page).
    std::pair<size_t, size_t> PageRows(int page) const { return pages_.at(size_t(page - 1)); }
    void PrintPage(gdi::TDC& dc, int page) const;

private:
    int32 RowHeight(const FPrintedRow& row) const {
        return row.separator ? std::max<int32>(lineHeight_ / 4, 2) : lineHeight_;
    }

    std::vector<double> widths_;
    std::vector<FPrintedRow> rows_;
    std::string header_, footer_;
    std::vector<std::pair<size_t, size_t>> pages_;
    gdi::RECT area_{};
    int32 lineHeight_ = 1;
    int32 charWidth_ = 1;
    int32 fontHeight_ = 1;
};

}  // namespace vek
