// spreadrow.cpp — the standard rows and the header placeholders.
#include "tables/spreadrow.h"

#include <chrono>
#include <cmath>

#include "platform/core/module.h"
#include "resources/ids.h"

namespace vek {

std::string TableText(uint32 id) {
    const std::string* text = ApplicationModule().FindString(id);
    return text ? *text : std::string();
}

namespace {

std::string Text(uint32 id) { return TableText(id); }

std::string OrPlaceholder(const std::string& value, uint32 id) {
    return value.empty() ? Text(id) : value;
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

}  // namespace

std::string LongDateText(int year, int month, int day) {
    if (month < 1 || month > 12) return {};
    return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}

std::string HeaderDateText(int year, int month, int day) {
    if (month < 1 || month > 12) return {};
    return std::string(kMonths[month - 1], 3) + " " + std::to_string(day) + ", " +
           std::to_string(year);
}

namespace {
std::chrono::year_month_day Today() {
    return std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}
}  // namespace

std::string TodayLongDateText() {
    auto ymd = Today();
    return LongDateText(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::string FTableHeaderSource::GetDateText() const {
    auto ymd = Today();
    return HeaderDateText(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

void FSpreadRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) {
    FormatSpreadRow(grid, row);
    out.Rewind();
    WriteCells(out);
    grid.SetRowText(row, out.Str());
    out.Rewind();
}

FHeaderRow::FHeaderRow(const FTableGrid& grid, int32 row, bool fromTemplateBorders, bool emphasis)
    : columnCount_(grid.ColumnCount()), templateText_(grid.RowText(row)), emphasis_(emphasis) {
    borderMasks_.assign(static_cast<size_t>(std::max<int32>(columnCount_, 0)),
                        kEdgeRight | kEdgeTop);
    if (!borderMasks_.empty()) borderMasks_.back() = kEdgeTop;
    for (int32 c = 1; c <= columnCount_; ++c) {
        if (fromTemplateBorders) borderMasks_[size_t(c - 1)] = grid.CellBorder(c, row);
        columnWidths_.push_back(grid.ColumnWidth(c));
    }
}

// The span of an expanded cell over the empty cells after it: the field is made as wide as the
// columns it covers and the inner edges of those columns are taken away.
void FHeaderRow::Widen(const FTableGrid*, tablestream& out, size_t at, int32 column,
                       bool keepInner) {
    int32 span = 0;
    bool toEnd = true;
    if (at < templateText_.size() && templateText_[at] == '\t') {
        size_t i = at + 1;
        while (i < templateText_.size() && templateText_[i] == '\t') {
            ++span;
            ++i;
        }
        toEnd = i >= templateText_.size() || templateText_[i] == '\r';
    }
    if (toEnd) span = columnCount_ - column;
    if (span <= 0) return;
    double width = 0;
    for (int32 c = column; c <= column + span - 1 && c <= columnCount_; ++c)
        width += columnWidths_[size_t(c - 1)];
    out.SetFieldWidth(static_cast<int>(3.0 * width));
    for (int32 c = column; c <= column + span && c <= columnCount_; ++c)
        borderMasks_[size_t(c - 1)] &= ~(kEdgeLeft | kEdgeRight);
    if (!keepInner) {
        borderMasks_[size_t(column - 1)] |= kEdgeLeft;
        if (column + span < columnCount_) {
            borderMasks_[size_t(column + span - 1)] |= kEdgeRight;
            borderMasks_[size_t(column + span)] |= kEdgeLeft;
        }
    }
}

void FHeaderRow::WriteCells(tablestream& out) {
    FTableHeaderSource* owner = out.GetOwner();
    if (templateText_.empty() || owner == nullptr) return;
    out.Rewind();
    const bool metric = out.GetUnits() != 0;
    FTableHeaderSource::RunIdentity run;
    bool haveRun = false;
    bool askedRun = false;
    auto identity = [&]() -> bool {
        if (!askedRun) {
            haveRun = owner->GetRunIdentity(run);
            askedRun = true;
        }
        return haveRun;
    };
    std::string cell;
    int32 column = 1;
    bool expanded = false;
    bool keepInner = false;
    const std::string& t = templateText_;
    for (size_t i = 0; i < t.size(); ++i) {
        char ch = t[i];
        if (ch == '\t' || ch == '\r') {
            if (expanded && out.FitsColumns()) Widen(nullptr, out, i, column, keepInner);
            out.PutText(cell);
            out.SetFieldWidth(0);
            out.PutChar(ch);
            cell.clear();
            keepInner = false;
            if (ch == '\r') break;
            ++column;
            expanded = false;
            continue;
        }
        if (ch != '%' || i + 1 >= t.size()) {
            if (ch != '%') cell.push_back(ch);
            continue;
        }
        char code = t[++i];
        switch (code) {
            case '%':
                cell.push_back('%');
                break;
            case 'x':
                cell.push_back(' ');
                break;
            case 'O':
            case 'A':
            case 'p':
            case 'r':
                expanded = true;
                if (!identity()) {
                    if (code != 'r') cell.push_back(' ');
                } else if (code == 'O') {
                    cell += OrPlaceholder(run.organization, kTableNoOrganization);
                } else if (code == 'A') {
                    cell += OrPlaceholder(run.analyst, kTableNoAnalyst);
                } else if (code == 'p') {
                    cell += OrPlaceholder(run.project, kTableNoProject);
                } else {
                    cell += OrPlaceholder(run.runTitle, kTableNoRunTitle);
                }
                break;
            case 'P':
                expanded = true, cell += Text(kTableProjectLabel);
                break;
            case 'R':
                expanded = true, cell += Text(kTableRunLabel);
                break;
            case 'B':
                expanded = true, cell += Text(kTableBarrierDesignLabel);
                break;
            case 'L':
                expanded = true, cell += Text(kTableParallelDesignLabel);
                break;
            case 'M':
                expanded = true, cell += Text(kTableAtmosphericsLabel);
                break;
            case 'D':
                expanded = true, cell += owner->GetDateText();
                break;
            case 'V':
                expanded = true, cell += Text(kTableVersionText);
                break;
            case 'T':
                expanded = true;
                cell += owner->GetSectionLabel() + " " + owner->GetTableHeading();
                break;
            case 'b':
                expanded = true;
                cell += owner->GetDesignName();
                if (!owner->ShowsPerturbedHeights()) cell += Text(kTableInputHeights);
                break;
            case 'l':
                expanded = true, cell += owner->GetDesignName();
                break;
            case 'c': {
                expanded = keepInner = true;
                if (!identity()) {
                    cell.push_back(' ');
                    break;
                }
                spreadstream word;
                word.PutTrafficMetric(run.trafficEntryType);
                cell += word.Str();
                break;
            }
            case 'm': {
                expanded = true;
                if (!identity()) {
                    cell.push_back(' ');
                    break;
                }
                int temperature = run.temperatureF;
                if (metric)
                    temperature = static_cast<int>(std::trunc((run.temperatureF - 32) / 1.8));
                cell += " " + std::to_string(temperature) + " " + (metric ? "deg C" : "deg F") +
                        ", " + std::to_string(run.relativeHumidity) + "% RH ";
                break;
            }
            case 'u': {
                if (i + 1 >= t.size()) break;
                char unit = t[++i];
                if (unit == 'A')
                    cell += metric ? "sq m" : "sq ft";
                else if (unit == 'L')
                    cell += metric ? "m" : "ft";
                else if (unit == 'S')
                    cell += metric ? "km/h" : "mph";
                else if (unit == 'V')
                    cell += metric ? "cu m" : "cu yd";
                break;
            }
            case 'v': {
                expanded = keepInner = true;
                if (i + 1 >= t.size()) break;
                spreadstream word;
                word.PutVehicleType(owner->GetHeaderValue(t[++i]));
                cell += word.Str();
                break;
            }
            default:
                cell.push_back(code);
                break;
        }
    }
    out.EndRow();
    expandedText_ = out.Str();
    out.Rewind();
}

void FHeaderRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream&) {
    if (expandedText_.empty()) return;
    for (int32 c = 1; c <= columnCount_; ++c)
        grid.SetCellBorder(c, row, borderMasks_[size_t(c - 1)], kBorderStyleThin);
    if (!Is(kRowResident)) grid.SetRowBold(row, emphasis_);
    grid.SetRowText(row, expandedText_);
}

void FBlankRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream&) {
    for (int32 c = 1; c < columnCount_; ++c)
        grid.SetCellBorder(c, row, kEdgeRight, kBorderStyleThin);
}

void FSeparatorRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) {
    grid.SetRowHeight(row, kSeparatorRowHeight);
    FBlankRow::FillSpreadRow(grid, row, out);
}

void FEmptyLine::WriteCells(tablestream& out) { out.Raw(Text(kTableEmptyLine)); }

void FEmptyLine::FillSpreadRow(FTableGrid& grid, int32 row, tablestream&) {
    grid.SetCellBold(1, row, true);
    grid.SetCellText(1, row, Text(kTableEmptyLine));
}

void WriteNoteCells(tablestream& out, const std::string& name, const std::string& notes) {
    out.PutText(name + "  " + notes);
    out.EndCell();
    out.EndRow();
}

bool FSpreadRowList::FillRow(FTableGrid* grid, int32 row, tablestream& out) {
    if (grid == nullptr || row < 1 || row > Count()) return false;
    At(row - 1)->FillSpreadRow(*grid, row, out);
    return true;
}

std::string ExportRows(const FSpreadRowList& rows, int16 units, int32 columns) {
    std::string file;
    exportstream out(units);
    out.SetColumns(columns);
    for (int32 i = 0; i < rows.Count(); ++i) {
        FSpreadRow* row = rows.At(i);
        if (row->GetObjectRef() == kNoObject || row->GetRowKind() != kRowData) continue;
        out.Rewind();
        row->WriteCells(out);
        file += out.Str();
    }
    return file;
}

}  // namespace vek
