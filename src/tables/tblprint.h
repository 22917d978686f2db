// tblprint.h — a table on paper: the rows of a range laid out in pages inside the margins, a
// page header and footer in left, centre and right parts ("/l", "/c", "/r"; "/p" the page
// number), drawn through the device context of platform/gdi. The page is the screen's table
// scaled to the paper: the columns as wide as the screen shows them (widened where a printed
// text needs more), in the screen's font, all made smaller by one scale when the table is
// wider than the page, so every text reads whole as on screen.
#pragma once
#include <array>
#include <functional>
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

// The font the screen shows the cells in; no pixels: 10 points at the page's resolution.
struct FPrintFont {
    std::string face = "Arial";
    int32 pixels = 0;
};
// The pixels a cell of that text takes on screen, plain or bold, its margins included.
using FCellMeasure = std::function<int32(const std::string& text, bool bold)>;

class FTablePrintLayout {
public:
    static constexpr int32 kMarginTwips = 720;
    // Pixels of the screen a cell leaves between its edge and its text.
    static constexpr int32 kCellInset = 3;

    // columnPixels: the columns' widths on screen, in pixels at the resolution the page is laid
    // out at; measure (when given) widens a column for a printed text the screen never
    // measured.
    FTablePrintLayout(std::vector<double> columnPixels, std::vector<FPrintedRow> rows,
                      std::string header, std::string footer, FPrintFont font = {},
                      FCellMeasure measure = {})
        : widths_(std::move(columnPixels)),
          rows_(std::move(rows)),
          header_(std::move(header)),
          footer_(std::move(footer)),
          font_(std::move(font)),
          measure_(std::move(measure)) {}

    // Lays the rows out for a page of that size in device pixels at that resolution; answers
    // the number of pages (at least 1).
    int LayOut(gdi::SIZE page, gdi::SIZE resolution);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // First and one past the last row of a page (1-based page).
    std::pair<size_t, size_t> PageRows(int page) const { return pages_.at(size_t(page - 1)); }
    void PrintPage(gdi::TDC& dc, int page) const;
    // The left edges of the printed columns and the right edge of the last, in page pixels (after
    // LayOut).
    const std::vector<int32>& ColumnEdges() const { return edges_; }

private:
    // Widens the columns to the texts of the rows, a left-aligned text over the empty cells it
    // runs on over.
    void FitRows();

    int32 RowHeight(const FPrintedRow& row) const {
        return row.separator ? std::max<int32>(lineHeight_ / 4, 2) : lineHeight_;
    }

    std::vector<double> widths_;
    std::vector<FPrintedRow> rows_;
    std::string header_, footer_;
    FPrintFont font_;
    FCellMeasure measure_;
    std::vector<std::pair<size_t, size_t>> pages_;
    std::vector<int32> edges_;
    gdi::RECT area_{};
    int32 lineHeight_ = 1;
    int32 inset_ = 1;
    int32 fontHeight_ = 1;
};

}  // namespace vek
