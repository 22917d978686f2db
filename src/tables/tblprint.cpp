// tblprint.cpp — the page layout of a printed table.
#include "tables/tblprint.h"

#include <algorithm>
#include <cstdlib>

namespace vek {

// Works out the pages of a printed table and paints them. LayOut has to run before PrintPage,
// which uses the area, column edges, font height and page ranges it stored. On the first layout
// FitRows widens columns whose text would not fit, and the widths are then scaled down to the
// page. The split functions cut page texts and row texts into the pieces that get drawn.
std::array<std::string, 3> SplitPageText(const std::string& text, int page) {
    std::array<std::string, 3> parts;
    size_t part = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // For page 3, "/lReport/c/p" gives "Report", "3" and an empty right part. Text before any
        // code goes left, and a slash before any other letter is kept as text.
        if (text[i] == '/' && i + 1 < text.size()) {
            char code = text[i + 1];
            if (code == 'l' || code == 'c' || code == 'r') {
                part = code == 'l' ? 0 : code == 'c' ? 1 : 2;
                ++i;
                continue;
            }
            if (code == 'p') {
                parts[part] += std::to_string(page);
                ++i;
                continue;
            }
        }
        parts[part].push_back(text[i]);
    }
    return parts;
}

std::vector<std::string> SplitRowText(const std::string& text) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : text) {
        // Only the first line counts. Empty cells between tabs are kept but an empty last one is
        // dropped: "A", tab, tab, "B" gives three cells, and "A", tab gives one.
        if (c == '\r' || c == '\n') break;
        if (c == '\t') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell.push_back(c);
        }
    }
    if (!cell.empty()) cells.push_back(cell);
    return cells;
}

bool IsNumberCell(const std::string& cell) {
    size_t first = cell.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    size_t last = cell.find_last_not_of(' ');
    std::string number = cell.substr(first, last - first + 1);
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    // The whole trimmed text must be read as a number: " 12.5 " passes and "12 ft" does not. The
    // answer decides both the alignment and whether the cell may run over its neighbours.
    return end == number.c_str() + number.size();
}

namespace {
bool IsBlank(const std::string& cell) { return cell.find_first_not_of(' ') == std::string::npos; }
}  // namespace

void FTablePrintLayout::FitRows() {
    const size_t columns = widths_.size();
    for (const FPrintedRow& row : rows_) {
        if (row.separator) continue;
        for (size_t c = 0; c < row.cells.size() && c < columns; ++c) {
            const std::string& cell = row.cells[c];
            if (IsBlank(cell)) continue;
            const double need = measure_(cell.substr(0, cell.find_last_not_of(' ') + 1), row.bold);
            // A number stands in its own cell, as does a text with a text after it.
            size_t end = c;
            // A text may use the blank or absent cells to its right, up to the next filled one.
            if (!IsNumberCell(cell))
                while (end + 1 < columns &&
                       (end + 1 >= row.cells.size() || IsBlank(row.cells[end + 1])))
                    ++end;
            double room = 0;
            size_t last = c;
            for (size_t k = c; k <= end; ++k) {
                room += widths_[k];
                // A column of width 0 is not chosen for widening unless every column of the span
                // has width 0.
                if (widths_[k] > 0) last = k;
            }
            // With three columns of 40 and a text needing 150, the room is 120 and the last column
            // grows to 70. Widths only grow, so rows fitted earlier still fit.
            if (room < need) widths_[last] += need - room;
            // The cells passed over are blank, so the loop goes on behind them.
            c = end;
        }
    }
}

int FTablePrintLayout::LayOut(gdi::SIZE page, gdi::SIZE resolution) {
    // A twip is 1/1440 inch, so 720 twips at 600 dots per inch would be 300 dots.
    int32 mx = kMarginTwips * resolution.cx / 1440;
    int32 my = kMarginTwips * resolution.cy / 1440;
    // The lower limits keep the area at least one dot wide and high on a very small page.
    area_ = {mx, my, std::max(page.cx - mx, mx + 1), std::max(page.cy - my, my + 1)};
    // Empty edges mean that no layout has been made yet, so a second LayOut does not measure and
    // widen again.
    if (measure_ && edges_.empty()) FitRows();
    // The screen's table, made smaller when it is wider than the page.
    double total = 0;
    for (double w : widths_) total += w;
    // Only ever shrinks: a total of 1200 on an area of 900 gives 0.75, a narrower table stays at
    // 1.
    const double scale =
        total > (area_.right - area_.left) ? (area_.right - area_.left) / total : 1.0;
    // There is one edge more than there are columns; cell c lies between edges c and c + 1.
    edges_.assign(1, area_.left);
    double x = area_.left;
    for (double w : widths_) {
        x += w * scale;
        // The sum stays a double and only the stored edge is cut, so rounding does not add up
        // across columns.
        edges_.push_back(static_cast<int32>(x));
    }
    // Without a font size of its own the table uses 10 points: 83 dots at 600 dots per inch, which
    // makes a line of 103.
    const int32 pixels =
        font_.pixels > 0 ? font_.pixels : std::max<int32>(resolution.cy * 10 / 72, 1);
    fontHeight_ = std::max<int32>(static_cast<int32>(pixels * scale + 0.5), 1);
    lineHeight_ = fontHeight_ * 5 / 4;
    inset_ = std::max<int32>(static_cast<int32>(kCellInset * scale + 0.5), 1);
    // Header and footer take a line and a gap each.
    int32 body = (area_.bottom - area_.top) - 4 * lineHeight_;
    pages_.clear();
    size_t first = 0;
    while (first < rows_.size()) {
        int32 used = 0;
        size_t end = first;
        // The first row is taken even when it is higher than the body; otherwise the page would
        // stay empty and the outer loop would never end. Ranges exclude end.
        while (end < rows_.size() && (end == first || used + RowHeight(rows_[end]) <= body)) {
            used += RowHeight(rows_[end]);
            ++end;
        }
        pages_.push_back({first, end});
        first = end;
    }
    // A table without rows still gets one page, which carries the header and footer.
    if (pages_.empty()) pages_.push_back({0, 0});
    return PageCount();
}

void FTablePrintLayout::PrintPage(gdi::TDC& dc, int page) const {
    if (page < 1 || page > PageCount()) return;
    gdi::LOGFONT plain;
    // A negative height asks GDI for the character height, without the internal leading.
    plain.lfHeight = -fontHeight_;
    plain.lfFaceName = font_.face;
    gdi::LOGFONT bold = plain;
    bold.lfWeight = gdi::FW_BOLD;
    gdi::HFONT plainFont = gdi::CreateFontIndirect(plain);
    gdi::HFONT boldFont = gdi::CreateFontIndirect(bold);
    gdi::HGDIOBJ oldFont = dc.SelectObject(plainFont);
    gdi::HGDIOBJ oldPen = dc.SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
    unsigned oldAlign = dc.GetTextAlign();
    // A text never blanks out what lies under it.
    const int oldMode = dc.SetBkMode(gdi::TRANSPARENT);

    // Draws in whatever font is selected, which is why the plain one is selected again before the
    // footer.
    auto line = [&](const std::string& text, int32 y) {
        auto parts = SplitPageText(text, page);
        dc.SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
        dc.TextOut(area_.left, y, parts[0].c_str());
        dc.SetTextAlign(gdi::TA_CENTER | gdi::TA_TOP);
        dc.TextOut((area_.left + area_.right) / 2, y, parts[1].c_str());
        dc.SetTextAlign(gdi::TA_RIGHT | gdi::TA_TOP);
        dc.TextOut(area_.right, y, parts[2].c_str());
    };
    line(header_, area_.top);

    const std::vector<int32>& x = edges_;
    auto [first, end] = PageRows(page);
    // The header line and its gap take two of the four lines that LayOut kept free; the gap and
    // footer at the bottom take the others.
    int32 y = area_.top + 2 * lineHeight_;
    for (size_t r = first; r < end; ++r) {
        const FPrintedRow& row = rows_[r];
        int32 h = RowHeight(row);
        if (row.separator) {
            dc.MoveTo(area_.left, y + h / 2);
            dc.LineTo(x.back(), y + h / 2);
        } else {
            dc.SelectObject(row.bold ? boldFont : plainFont);
            // Cells beyond the last column have no edges and are not drawn.
            for (size_t c = 0; c < row.cells.size() && c + 1 < x.size(); ++c) {
                const std::string& cell = row.cells[c];
                if (IsBlank(cell)) continue;
                // Text of a cell followed by empty ones runs on over them.
                if (IsNumberCell(cell)) {
                    dc.SetTextAlign(gdi::TA_RIGHT | gdi::TA_TOP);
                    // Numbers end at the cell's right edge less the inset, so they line up down
                    // the column.
                    dc.TextOut(x[c + 1] - inset_, y, cell.c_str());
                } else {
                    dc.SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
                    dc.TextOut(x[c] + inset_, y, cell.c_str());
                }
            }
        }
        y += h;
    }

    dc.SelectObject(plainFont);
    line(footer_, area_.bottom - lineHeight_);
    // SetBkMode answers 0 when it fails, and then there is no earlier mode to restore.
    if (oldMode != 0) dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(oldPen);
    // The old font goes back before the deletions, because a GDI font must not be deleted while it
    // is selected. The pen is a stock object and needs no deletion.
    dc.SelectObject(oldFont);
    gdi::DeleteObject(plainFont);
    gdi::DeleteObject(boldFont);
}

}  // namespace vek
