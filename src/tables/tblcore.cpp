// tblcore.cpp — the table framework over its grid.
#include "tables/tblcore.h"

#include <cassert>
#include <cstdio>
#include <fstream>

#include "platform/core/filewrite.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "resources/ids.h"

namespace vek {

// Keeps a table's list of row objects and the grid in step: list index i is grid row i + 1, and
// what is inserted or removed on one side follows on the other. SetUp comes first, since it takes
// the column and header counts and puts the header block in front of the data rows. After that the
// grid pulls rows through QueryRows, and the object notifications replace one object's rows. The
// resident, hidden and stale flags on the rows tell the refresh methods what to write again.
// Without a grid the notifications still maintain the list, while the refreshes return at once.
void FTableCore::SetUp(FTableGrid& grid) {
    grid_ = &grid;
    columnCount_ = grid.ColumnCount();
    headerRows_ = grid.TakeTemplateHeaderRows();
    // FillRows runs here before the header rows are in the list, but Revert runs it behind them,
    // so a table's FillRows must cope with both.
    FillRows();
    if (rows_.Count() == 0) rows_.Append(std::make_unique<FEmptyLine>());
    BuildHeaderRows();
}

// The template's first rows become row objects: the report lines, a separator, the column
// titles, the units and a separator; a blank row goes on top.
void FTableCore::BuildHeaderRows() {
    // A template too short for the table's report lines is a broken table: the rows keep to
    // what it has.
    assert(headerRows_ > 0 && "HeaderRows() > 0");
    // Six template rows beyond BlankRows() become report lines, so the template needs at least
    // that many.
    assert(BlankRows() + 6 <= headerRows_ && "BlankRows() <= HeaderRows()");
    grid_->SetRedraw(false);
    spreadstream out(GetUnits());
    out.SetOwner(this);
    int32 index = 0;
    // WriteCells runs before the row is stored because PrintedRows later takes a header's expanded
    // text without writing the row itself.
    auto add = [&](std::unique_ptr<FSpreadRow> row) {
        row->WriteCells(out);
        rows_.Insert(index++, std::move(row));
    };
    // With BlankRows() 0 and 11 template rows, rows 1 to 6 become report lines, the separator
    // stands for row 7, rows 8 and 9 become titles, row 10 the units, and the last separator
    // stands for row 11.
    for (int32 i = 0; i <= BlankRows() + 5 && i < headerRows_; ++i)
        add(std::make_unique<FHeaderRow>(*grid_, i + 1));
    if (index > 0) add(std::make_unique<FSeparatorRow>(columnCount_));
    while (index < headerRows_ - 2) add(std::make_unique<FColumnTitleRow>(*grid_, index + 1));
    while (index < headerRows_ - 1) add(std::make_unique<FUnitsRow>(*grid_, index + 1));
    if (index > 0) add(std::make_unique<FSeparatorRow>(columnCount_));
    // The template rows may go only now, because the header objects above were built from them by
    // row number. Each deletion moves the rest up, so row 1 is the next one every time.
    for (int32 i = 0; i < headerRows_; ++i) grid_->DeleteRow(1);
    rows_.Insert(0, std::make_unique<FBlankRow>(columnCount_));
    // The blank row on top counts as a header row too, so 11 template rows give headerRows_ 12 and
    // the data starts at list index 12.
    ++headerRows_;
    grid_->SetRowCount(rows_.Count());
    // Only the header is written here; data rows wait until the grid asks for them through
    // QueryRows.
    for (int32 row = 1; row <= headerRows_; ++row) Fill(row);
    grid_->SetRedraw(true);
}

// A new stream for each call picks up the units in force now, and the owner gives the header
// placeholders their source.
void FTableCore::Fill(int32 row) {
    spreadstream out(GetUnits());
    out.SetOwner(this);
    rows_.FillRow(grid_, row, out);
}

// Rows are 1-based. With 10 rows in the list, a query for 5 rows from row 9 fills 9 and 10, then
// reports endReached with filled 2.
FTableCore::QueryAnswer FTableCore::QueryRows(int32 first, int32 count) {
    QueryAnswer answer;
    answer.atTop = first == 1;
    for (int32 row = first; row < first + count; ++row) {
        if (row < 1 || row > rows_.Count()) {
            answer.endReached = true;
            break;
        }
        Fill(row);
        FSpreadRow* r = rows_.At(row - 1);
        // The refresh methods rewrite a header or data row in the grid only while this mark
        // stands; DiscardRows takes it away again.
        r->Mark(kRowResident, true);
        // The row object remembers that it is hidden, so the grid row is hidden again when it is
        // loaded, except during printing.
        if (r->Is(kRowHidden) && !printing_) grid_->SetRowHidden(row, true);
        ++answer.filled;
    }
    return answer;
}

void FTableCore::DiscardRows(int32 first, int32 count) {
    // Only the start is clamped, not the end: first -1 with count 4 clears rows 1 and 2.
    for (int32 row = std::max(first, 1); row < first + count && row <= rows_.Count(); ++row)
        rows_.At(row - 1)->Mark(kRowResident, false);
}

FSpreadRow* FTableCore::InsertRow(int32 index, std::unique_ptr<FSpreadRow> row) {
    // The pointer is taken before the move empties row. The list owns the object, so the pointer
    // holds only until that row is detached.
    FSpreadRow* added = row.get();
    rows_.Insert(index, std::move(row));
    return added;
}

void FTableCore::RemoveEmptyLine() {
    int32 last = rows_.Count();
    // The empty line is looked for only at the end of the list, so it has to go before an object's
    // rows are added behind it.
    if (last > 0 && rows_.At(last - 1)->GetRowKind() == kRowEmptyLine) {
        if (grid_) grid_->DeleteRow(last);
        rows_.Detach(last - 1);
    }
}

void FTableCore::AppendEmptyLineIfNoData() {
    // Everything beyond headerRows_ counts as content, including an empty line already there, so a
    // second call adds nothing.
    if (rows_.Count() > headerRows_) return;
    rows_.Append(std::make_unique<FEmptyLine>());
    if (grid_) {
        grid_->SetRowCount(rows_.Count());
        Fill(rows_.Count());
    }
}

void FTableCore::RemoveRowsOf(PtObjectId object) {
    // Going backwards keeps the indexes still to be visited valid after each removal, and i + 1 is
    // still the matching grid row. The object must not be kNoObject, which header rows and the
    // empty line answer as well.
    for (int32 i = rows_.Count() - 1; i >= 0; --i) {
        if (rows_.At(i)->GetObjectRef() != object) continue;
        rows_.Detach(i);
        if (grid_) grid_->DeleteRow(i + 1);
    }
}

void FTableCore::ObjectCreated(PtObjectId object) {
    if (object == kNoObject) return;
    RemoveEmptyLine();
    AddObjectRows(object, true);
    // An object that brings no rows (a receiver without results) leaves the table as it was.
    if (rows_.Count() <= headerRows_) {
        AppendEmptyLineIfNoData();
        return;
    }
    if (!grid_) return;
    grid_->SetRedraw(false);
    grid_->SetRowCount(rows_.Count());
    // Ascending order matters: when grid row i + 1 is inserted, the grid rows above it already
    // match the list. New rows at indexes 12 and 14 go in as grid rows 13 and 15.
    for (int32 i = 0; i < rows_.Count(); ++i) {
        if (rows_.At(i)->GetObjectRef() != object) continue;
        grid_->InsertRow(i + 1);
        Fill(i + 1);
    }
    grid_->SetRedraw(true);
}

void FTableCore::ObjectChanged(PtObjectId object) {
    if (object == kNoObject) return;
    RemoveEmptyLine();
    if (grid_) grid_->SetRedraw(false);
    // The old rows leave list and grid before UpdateObjectRows and AddObjectRows run, so the
    // object never has old and new rows side by side.
    RemoveRowsOf(object);
    UpdateObjectRows(object);
    AddObjectRows(object, false);
    if (grid_) {
        grid_->SetRowCount(rows_.Count());
        for (int32 i = 0; i < rows_.Count(); ++i) {
            if (rows_.At(i)->GetObjectRef() != object) continue;
            grid_->InsertRow(i + 1);
            Fill(i + 1);
        }
    }
    AppendEmptyLineIfNoData();
    if (grid_) grid_->SetRedraw(true);
}

void FTableCore::ObjectDeleted(PtObjectId object) {
    if (object == kNoObject) return;
    if (grid_) grid_->SetRedraw(false);
    int32 before = rows_.Count();
    RemoveRowsOf(object);
    // An object without rows in this table leaves the count unchanged, and the grid's row count is
    // then not set.
    bool removed = rows_.Count() != before;
    AppendEmptyLineIfNoData();
    if (removed && grid_) grid_->SetRowCount(rows_.Count());
    if (grid_) grid_->SetRedraw(true);
}

void FTableCore::Revert() {
    if (grid_) grid_->SetRedraw(false);
    // The header rows stay; everything behind them goes, an empty line included.
    for (int32 i = rows_.Count() - 1; i >= headerRows_; --i) {
        rows_.Detach(i);
        if (grid_) grid_->DeleteRow(i + 1);
    }
    FillRows();
    if (rows_.Count() == headerRows_) rows_.Append(std::make_unique<FEmptyLine>());
    if (grid_) {
        grid_->SetRowCount(rows_.Count());
        // The inserted rows are not filled here. They are new objects without the resident mark,
        // and QueryRows writes them on demand.
        for (int32 i = headerRows_; i < rows_.Count(); ++i) grid_->InsertRow(i + 1);
        grid_->SetRedraw(true);
    }
    RefreshHeader();
}

void FTableCore::RefreshHeader() {
    if (!grid_) return;
    grid_->SetRedraw(false);
    spreadstream out(GetUnits());
    out.SetOwner(this);
    // Starts at 1 to pass over the blank row on top. Separators also answer kRowHeader, so the
    // loop runs through the whole header block and ends at the first other row.
    for (int32 i = 1; i < rows_.Count() && rows_.At(i)->GetRowKind() == kRowHeader; ++i) {
        FSpreadRow* row = rows_.At(i);
        // Composed even when the row is not resident, since the printout reads the composed text.
        row->WriteCells(out);
        if (row->Is(kRowResident)) rows_.FillRow(grid_, i + 1, out);
    }
    grid_->SetRedraw(true);
}

void FTableCore::RefreshUnits() {
    if (!grid_) return;
    grid_->SetRedraw(false);
    // The stream gets its units when it is made, so GetUnits() must already answer the new system.
    // Data rows that are not resident need nothing: Fill makes its own stream when they are asked
    // for.
    spreadstream out(GetUnits());
    out.SetOwner(this);
    for (int32 i = 0; i < rows_.Count(); ++i) {
        FSpreadRow* row = rows_.At(i);
        int16 kind = row->GetRowKind();
        if (kind == kRowHeader) {
            row->WriteCells(out);
            if (row->Is(kRowResident)) rows_.FillRow(grid_, i + 1, out);
        } else if (kind == kRowData) {
            if (row->Is(kRowResident)) rows_.FillRow(grid_, i + 1, out);
        } else {
            break;
        }
    }
    grid_->SetRedraw(true);
}

void FTableCore::RefreshStaleRows() {
    if (!grid_) return;
    grid_->SetRedraw(false);
    for (int32 i = 0; i < rows_.Count(); ++i) {
        FSpreadRow* row = rows_.At(i);
        // A hidden stale row keeps its mark, so a pass after it is shown again still writes it.
        if (!row->Is(kRowStale) || row->Is(kRowHidden)) continue;
        Fill(i + 1);
        row->Mark(kRowStale, false);
    }
    grid_->SetRedraw(true);
}

int32 FTableCore::RowOfObject(PtObjectId object, PtObjectId point) const {
    // Header rows answer kNoObject too, so without this test the search would stop at row 1.
    if (object == kNoObject) return 0;
    for (int32 i = 0; i < rows_.Count(); ++i) {
        const FSpreadRow* row = rows_.At(i);
        if (row->GetObjectRef() != object) continue;
        // Without a point the object's first row answers, and a row that has no point matches any
        // point asked for.
        if (point == kNoObject || row->GetPointRef() == kNoObject || row->GetPointRef() == point)
            return i + 1;
    }
    return 0;
}

void FTableCore::HideRows(int32 first, int32 last) {
    if (last < first || first < 1) return;
    // Lets ShowAllRows return at once when nothing was hidden. The end is cut in the loop: rows 9
    // to 20 of a 10-row table hide 9 and 10.
    rowsHidden_ = true;
    if (grid_) grid_->SetRedraw(false);
    for (int32 row = first; row <= last && row <= rows_.Count(); ++row) {
        if (grid_) grid_->SetRowHidden(row, true);
        rows_.At(row - 1)->Mark(kRowHidden, true);
    }
    if (grid_) grid_->SetRedraw(true);
}

void FTableCore::ShowAllRows() {
    if (!rowsHidden_) return;
    rowsHidden_ = false;
    if (grid_) grid_->SetRedraw(false);
    for (int32 i = 0; i < rows_.Count(); ++i) {
        FSpreadRow* row = rows_.At(i);
        row->Mark(kRowHidden, false);
        if (row->Is(kRowResident) && grid_) grid_->SetRowHidden(i + 1, false);
    }
    if (grid_) grid_->SetRedraw(true);
}

std::vector<FPrintedRow> FTableCore::PrintedRows(int32 first, int32 last) {
    std::vector<FPrintedRow> printed;
    if (last < 0 || last > rows_.Count()) last = rows_.Count();
    spreadstream out(GetUnits());
    out.SetOwner(this);
    for (int32 row = std::max(first, 1); row <= last; ++row) {
        FSpreadRow* r = rows_.At(row - 1);
        FPrintedRow line;
        // Title and units rows derive from FHeaderRow and are taken here too. A separator is
        // itself a blank row, so it must be tested before FBlankRow or its line would be lost.
        if (auto* header = dynamic_cast<FHeaderRow*>(r)) {
            line.cells = SplitRowText(header->GetExpandedText());
            line.bold = header->GetEmphasis();
        } else if (dynamic_cast<FSeparatorRow*>(r)) {
            line.separator = true;
        } else if (dynamic_cast<FBlankRow*>(r)) {
        } else {
            // One stream serves all rows, so it is rewound to hold the text of this row alone.
            out.Rewind();
            r->WriteCells(out);
            line.cells = SplitRowText(out.Str());
            line.bold = r->GetRowKind() == kRowEmptyLine;
        }
        printed.push_back(std::move(line));
    }
    return printed;
}

bool FTableCore::ExportToFile(const std::string& path) const {
    std::string text;
    for (char c : ExportText()) {
        if (c == '\n') text.push_back('\r');
        text.push_back(c);
    }
    // Binary mode keeps the carriage returns added above as they are; a text-mode stream on
    // Windows would add another to each line.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const bool opened = file.is_open();
    std::string error;
    if (opened) {
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        error = CloseWrittenFile(file);
    }
    if (!opened || !error.empty()) {
        std::string message = TableText(opened ? kTableExportNotWritten : kTableExportCannotOpen);
        // The first "%s" takes the path and the next one the error. When the file did not open the
        // error is empty, and the other message is used.
        if (size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, path);
        if (size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, error);
        MessageBox(nullptr, message, TableText(kTableExportCaption), MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

std::string FTableCore::PageHeaderText() const {
    std::string text = "/l" + GetSectionLabel() + " " + GetTableHeading() + "/r";
    RunIdentity run;
    // When the run cannot be read, the right part stays empty; the placeholder appears only for a
    // run whose project is empty.
    if (GetRunIdentity(run)) {
        if (!run.project.empty()) {
            text += run.project;
        } else if (const std::string* none = ApplicationModule().FindString(kTableNoProject)) {
            text += *none;
        }
    }
    return text;
}

std::string FTableCore::PageFooterText(const std::string& documentTitle) const {
    return "/l" + documentTitle + "/c/p/r" + TodayLongDateText();
}

}  // namespace vek
