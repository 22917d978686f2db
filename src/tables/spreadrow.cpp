// spreadrow.cpp — the standard rows and the header placeholders.
#include "tables/spreadrow.h"

#include <chrono>
#include <cmath>

#include "platform/core/module.h"
#include "resources/ids.h"

namespace vek {

// Supplies what the tables have in common: string lookup, dates, header lines with placeholders,
// blank and separating rows, and export. A header row copies its template from the grid when it is
// made; WriteCells expands the template with the help of the stream's owner and keeps the text,
// and FillSpreadRow puts that text and the borders into the grid. WriteCells must therefore run
// first, as FillSpreadRow does nothing while the kept text is empty. Rows that do not override
// FillSpreadRow are formatted, written to the stream and copied to the grid in one call.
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

// The month is checked because it indexes kMonths; another month gives an empty text. Day and year
// are printed as given, so 2024, 3, 5 becomes "5 March 2024".
std::string LongDateText(int year, int month, int day) {
    if (month < 1 || month > 12) return {};
    return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}

// The month is cut to its first three letters: 2024, 3, 5 becomes "Mar 5, 2024".
std::string HeaderDateText(int year, int month, int day) {
    if (month < 1 || month > 12) return {};
    return std::string(kMonths[month - 1], 3) + " " + std::to_string(day) + ", " +
           std::to_string(year);
}

namespace {
// The system clock counts in UTC, so the date is the UTC one and can differ from the local date
// around midnight.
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
    // The stream is shared between rows. It is rewound before writing so that no earlier text gets
    // into this row, and again afterwards for the next user.
    out.Rewind();
    WriteCells(out);
    grid.SetRowText(row, out.Str());
    out.Rewind();
}

FHeaderRow::FHeaderRow(const FTableGrid& grid, int32 row, bool fromTemplateBorders, bool emphasis)
    : columnCount_(grid.ColumnCount()), templateText_(grid.RowText(row)), emphasis_(emphasis) {
    // By default each column has a right and a top edge, except the last, which has no right edge.
    // Template borders, when asked for, replace these one by one below.
    borderMasks_.assign(static_cast<size_t>(std::max<int32>(columnCount_, 0)),
                        kEdgeRight | kEdgeTop);
    if (!borderMasks_.empty()) borderMasks_.back() = kEdgeTop;
    // Grid columns count from 1 and the vectors from 0, hence the c - 1.
    for (int32 c = 1; c <= columnCount_; ++c) {
        if (fromTemplateBorders) borderMasks_[size_t(c - 1)] = grid.CellBorder(c, row);
        columnWidths_.push_back(grid.ColumnWidth(c));
    }
}

// The span of an expanded cell over the empty cells after it: the field is made as wide as the
// columns it covers and the inner edges of those columns are taken away.
void FHeaderRow::Widen(const FTableGrid*, tablestream& out, size_t at, int32 column,
                       bool keepInner) {
    // The span is the number of empty cells after this one. In "X", three tabs, "Y", the first tab
    // ends X and the other two give a span of 2. If only tabs follow up to the row end, the span
    // is all the remaining columns.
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
    // With a filled cell right behind it, or in the last column, the cell keeps its own width and
    // borders.
    if (span <= 0) return;
    double width = 0;
    for (int32 c = column; c <= column + span - 1 && c <= columnCount_; ++c)
        width += columnWidths_[size_t(c - 1)];
    out.SetFieldWidth(static_cast<int>(3.0 * width));
    // Both side edges go from the cell and from all the columns it spans, whatever keepInner says.
    for (int32 c = column; c <= column + span && c <= columnCount_; ++c)
        borderMasks_[size_t(c - 1)] &= ~(kEdgeLeft | kEdgeRight);
    // Without keepInner the outline of the joined block is put back. For column 1 with a span of 2
    // among 4 columns, column 1 gets a left edge, column 3 a right edge and column 4 a left edge.
    // A block that reaches the last column gets no right edge.
    if (!keepInner) {
        borderMasks_[size_t(column - 1)] |= kEdgeLeft;
        if (column + span < columnCount_) {
            borderMasks_[size_t(column + span - 1)] |= kEdgeRight;
            borderMasks_[size_t(column + span)] |= kEdgeLeft;
        }
    }
}

namespace {

// The cell of a header line being made: its text, whether a placeholder was expanded in it (it
// then spans the empty cells after it) and whether those keep their inner edges.
struct HeaderCell {
    std::string text;
    bool expanded = false;
    bool keepInner = false;
};

// The run's identification, asked of the table the first time a placeholder needs it.
class RunIdentityOnce {
public:
    explicit RunIdentityOnce(FTableHeaderSource& owner) : owner_(owner) {}
    // A failed request is remembered as well, so the owner is asked at most once for a header
    // line. The pointer leads into this object and is valid only as long as it lives.
    const FTableHeaderSource::RunIdentity* Get() {
        if (!asked_) {
            have_ = owner_.GetRunIdentity(run_);
            asked_ = true;
        }
        return have_ ? &run_ : nullptr;
    }

private:
    FTableHeaderSource& owner_;
    FTableHeaderSource::RunIdentity run_;
    bool asked_ = false;
    bool have_ = false;
};

// %O %A %p %r: the run's names, or the words that stand for one not given; without the run
// a blank (nothing for the run title).
void AppendRunName(char code, RunIdentityOnce& identity, HeaderCell& cell) {
    // The cell counts as expanded even without a run, so its blank still spans the empty cells
    // after it.
    cell.expanded = true;
    const FTableHeaderSource::RunIdentity* run = identity.Get();
    if (!run) {
        if (code != 'r') cell.text.push_back(' ');
    } else if (code == 'O') {
        cell.text += OrPlaceholder(run->organization, kTableNoOrganization);
    } else if (code == 'A') {
        cell.text += OrPlaceholder(run->analyst, kTableNoAnalyst);
    } else if (code == 'p') {
        cell.text += OrPlaceholder(run->project, kTableNoProject);
    } else {
        cell.text += OrPlaceholder(run->runTitle, kTableNoRunTitle);
    }
}

// %P %R %B %L %M %V: a label of the string table; false for another code.
bool AppendLabel(char code, HeaderCell& cell) {
    static const struct {
        char code;
        uint32 text;
    } kLabels[] = {{'P', kTableProjectLabel},       {'R', kTableRunLabel},
                   {'B', kTableBarrierDesignLabel}, {'L', kTableParallelDesignLabel},
                   {'M', kTableAtmosphericsLabel},  {'V', kTableVersionText}};
    for (const auto& l : kLabels)
        if (l.code == code) {
            cell.expanded = true;
            cell.text += Text(l.text);
            return true;
        }
    return false;
}

// %m: the run's temperature (in the units shown) and relative humidity.
void AppendAtmospherics(RunIdentityOnce& identity, bool metric, HeaderCell& cell) {
    cell.expanded = true;
    const FTableHeaderSource::RunIdentity* run = identity.Get();
    if (!run) {
        cell.text.push_back(' ');
        return;
    }
    int temperature = run->temperatureF;
    // The fraction is cut off towards zero, not rounded: 70 deg F is 21.1 and shows as 21, and 30
    // deg F is -1.1 and shows as -1.
    if (metric) temperature = static_cast<int>(std::trunc((run->temperatureF - 32) / 1.8));
    cell.text += " " + std::to_string(temperature) + " " + (metric ? "deg C" : "deg F") + ", " +
                 std::to_string(run->relativeHumidity) + "% RH ";
}

// %uA %uL %uS %uV: the unit of areas, lengths, speeds or volumes.
void AppendUnit(char unit, bool metric, HeaderCell& cell) {
    // Another letter adds nothing to the cell, though the caller has already passed over it.
    if (unit == 'A')
        cell.text += metric ? "sq m" : "sq ft";
    else if (unit == 'L')
        cell.text += metric ? "m" : "ft";
    else if (unit == 'S')
        cell.text += metric ? "km/h" : "mph";
    else if (unit == 'V')
        cell.text += metric ? "cu m" : "cu yd";
}

// The placeholder whose code stands at t[i] (after its "%"), expanded into the cell; i is left
// on the placeholder's last character.
void ExpandPlaceholder(const std::string& t, size_t& i, FTableHeaderSource& owner,
                       RunIdentityOnce& identity, bool metric, HeaderCell& cell) {
    const char code = t[i];
    // Labels are tried first, so a code in kLabels never reaches the switch.
    if (AppendLabel(code, cell)) return;
    switch (code) {
        case '%':
            cell.text.push_back('%');
            break;
        case 'x':
            cell.text.push_back(' ');
            break;
        case 'O':
        case 'A':
        case 'p':
        case 'r':
            AppendRunName(code, identity, cell);
            break;
        case 'D':
            cell.expanded = true, cell.text += owner.GetDateText();
            break;
        case 'T':
            cell.expanded = true;
            cell.text += owner.GetSectionLabel() + " " + owner.GetTableHeading();
            break;
        case 'b':
            cell.expanded = true;
            cell.text += owner.GetDesignName();
            // The added words tell the reader that the levels belong to the input heights and not
            // to the heights chosen in the design.
            if (!owner.ShowsPerturbedHeights()) cell.text += Text(kTableInputHeights);
            break;
        case 'l':
            cell.expanded = true, cell.text += owner.GetDesignName();
            break;
        case 'c': {
            cell.expanded = cell.keepInner = true;
            const FTableHeaderSource::RunIdentity* run = identity.Get();
            if (!run) {
                cell.text.push_back(' ');
                break;
            }
            spreadstream word;
            word.PutTrafficMetric(run->trafficEntryType);
            cell.text += word.Str();
            break;
        }
        case 'm':
            AppendAtmospherics(identity, metric, cell);
            break;
        case 'u':
            // This code takes a second character. Moving i onto it keeps the caller's loop from
            // copying the unit letter as text; at the end of the template nothing is added.
            if (i + 1 < t.size()) AppendUnit(t[++i], metric, cell);
            break;
        case 'v': {
            cell.expanded = cell.keepInner = true;
            if (i + 1 >= t.size()) break;
            spreadstream word;
            // The character after the "v" is a key for the owner, and the value it returns is
            // written as a vehicle type.
            word.PutVehicleType(owner.GetHeaderValue(t[++i]));
            cell.text += word.Str();
            break;
        }
        default:
            // An unknown code loses its percent sign and stays as plain text, so "%z" gives "z".
            cell.text.push_back(code);
            break;
    }
}

}  // namespace

// The cell ends at the tab or row end at t[at]: an expanded cell is widened over the empty
// cells after it, then written with its end.
void FHeaderRow::EndHeaderCell(tablestream& out, size_t at, int32 column, bool expanded,
                               bool keepInner, const std::string& text) {
    // Widening sets the field width and therefore has to come before the text is put out.
    if (expanded && out.FitsColumns()) Widen(nullptr, out, at, column, keepInner);
    out.PutText(text);
    // The width is reset so that the next cell is not padded to this cell's span.
    out.SetFieldWidth(0);
    // The template's own character is copied, so a tab ends a cell and a carriage return stands at
    // the row end.
    out.PutChar(templateText_[at]);
}

// Walks the template once and gathers the text of one cell at a time. A cell is written only on
// reaching a tab or a carriage return, so the last cell appears only if the line ends in a
// carriage return. Anything after that is ignored.
void FHeaderRow::WriteCells(tablestream& out) {
    FTableHeaderSource* owner = out.GetOwner();
    if (templateText_.empty() || owner == nullptr) return;
    out.Rewind();
    const bool metric = out.GetUnits() != 0;
    RunIdentityOnce identity(*owner);
    HeaderCell cell;
    int32 column = 1;
    const std::string& t = templateText_;
    for (size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch == '\t' || ch == '\r') {
            EndHeaderCell(out, i, column, cell.expanded, cell.keepInner, cell.text);
            if (ch == '\r') break;
            // A fresh cell also clears the expanded and keepInner marks, which would otherwise
            // widen the next cell.
            cell = HeaderCell{};
            ++column;
        } else if (ch != '%' || i + 1 >= t.size()) {
            // A percent sign at the very end has no code after it and is dropped.
            if (ch != '%') cell.text.push_back(ch);
        } else {
            ++i;
            ExpandPlaceholder(t, i, *owner, identity, metric, cell);
        }
    }
    out.EndRow();
    // The text has to be taken before the rewind. The stream is left rewound, so callers find the
    // header in expandedText_ and not in the stream.
    expandedText_ = out.Str();
    out.Rewind();
}

void FHeaderRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream&) {
    if (expandedText_.empty()) return;
    // These masks include what Widen changed while the text was written, which is another reason
    // to write first.
    for (int32 c = 1; c <= columnCount_; ++c)
        grid.SetCellBorder(c, row, borderMasks_[size_t(c - 1)], kBorderStyleThin);
    if (!Is(kRowResident)) grid.SetRowBold(row, emphasis_);
    grid.SetRowText(row, expandedText_);
}

void FBlankRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream&) {
    // The loop stops before the last column, which gets no right edge, as in the header's default
    // borders.
    for (int32 c = 1; c < columnCount_; ++c)
        grid.SetCellBorder(c, row, kEdgeRight, kBorderStyleThin);
}

void FSeparatorRow::FillSpreadRow(FTableGrid& grid, int32 row, tablestream& out) {
    grid.SetRowHeight(row, kSeparatorRowHeight);
    FBlankRow::FillSpreadRow(grid, row, out);
}

void FEmptyLine::WriteCells(tablestream& out) { out.Raw(Text(kTableEmptyLine)); }

// In the grid the text goes straight into the first cell, in bold, so the stream is not used;
// WriteCells serves output that is built from a stream.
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
    // Rows count from 1 here and from 0 in the list, so row 1 is At(0). A missing grid or a row
    // out of range gives false and changes nothing.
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
        // Rows without an object and rows of another kind than data are passed over, so separators
        // and titles stay out of the exported text.
        if (row->GetObjectRef() == kNoObject || row->GetRowKind() != kRowData) continue;
        // One stream serves all rows; without the rewind each row would bring the text of the
        // earlier ones with it.
        out.Rewind();
        row->WriteCells(out);
        file += out.Str();
    }
    return file;
}

}  // namespace vek
