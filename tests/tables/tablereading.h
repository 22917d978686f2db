// tablereading.h — a table window printed through File > Print into a PDF file and read back
// as a reader of the paper would: every row that the screen shows with text is looked for,
// whole and in order, on one printed line, and no printed word may run into the next.
#pragma once
#include <QDir>
#include <QPrintDialog>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/newprapp.h"
#include "platform/owl/printer.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "support/pdfwords.h"
#include "tables/tblview.h"

namespace vek::test {

// The words of each grid row that shows text, as the screen shows them.
inline std::vector<std::string> ShownRowTexts(FTableView& table) {
    TVbxSpreadSheet& sheet = table.GetSpreadSheet();
    FRunTableCore& core = table.GetTable();
    std::vector<std::string> rows;
    for (int32 r = 1; r <= core.Rows().Count(); ++r) {
        std::string line;
        for (int32 c = 1; c <= core.ColumnCount(); ++c) {
            sheet.SetProp(kSsCol, c);
            sheet.SetProp(kSsRow, r);
            std::istringstream cell(sheet.GetPropText(kSsText));
            for (std::string w; cell >> w;) line += (line.empty() ? "" : " ") + w;
        }
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

// Prints the active table window through File > Print (its dialog accepted) into the PDF file
// and answers what does not read on paper as the screen shows it: "not printed whole: ROW" and
// "A runs into B"; the file is kept as screenshots/NAME.pdf. The table's rows must all be
// held by its grid (a table of a few rows, shown).
inline std::vector<std::string> PrintedTableFaults(newproApp& app, FTableView& table,
                                                   const std::string& pdf,
                                                   const std::string& name) {
    const std::vector<std::string> rows = ShownRowTexts(table);
    SetDefaultPrinterSource([] { return std::string(); });
    app.UsePrinter().SetOutputFileName(pdf);
    WhenModalOpens<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    const bool printed = app.RouteCommand(kCmFilePrint);
    SetDefaultPrinterSource(nullptr);
    if (!printed) return {"File > Print was not carried out"};
    std::string error;
    const std::vector<PdfWord> words = PdfWords(pdf, &error);
    if (words.empty()) return {"no words read from " + pdf + ": " + error};
    QDir().mkpath("screenshots");
    std::filesystem::copy_file(pdf, "screenshots/" + name + ".pdf",
                               std::filesystem::copy_options::overwrite_existing);

    // The printed lines: words of a page at one height, left to right, top to bottom.
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& w : words) {
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l[0].page == w.page && std::abs(l[0].top - w.top) < 2;
        });
        if (line == lines.end()) {
            lines.push_back({w});
        } else {
            line->push_back(w);
        }
    }
    for (auto& l : lines)
        std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return a[0].page != b[0].page ? a[0].page < b[0].page : a[0].top < b[0].top;
    });
    auto text = [](const std::vector<PdfWord>& l) {
        std::string t;
        for (const PdfWord& w : l) t += (t.empty() ? "" : " ") + w.text;
        return t;
    };
    std::vector<std::string> faults;
    size_t next = 0;
    for (const std::string& row : rows) {
        size_t found = next;
        while (found < lines.size() && text(lines[found]) != row) ++found;
        if (found == lines.size()) {
            std::string printed = next < lines.size() ? text(lines[next]) : "";
            faults.push_back("not printed whole: " + row + " (next printed: " + printed + ")");
            continue;
        }
        for (size_t i = 1; i < lines[found].size(); ++i)
            if (lines[found][i - 1].right >= lines[found][i].left)
                faults.push_back(lines[found][i - 1].text + " runs into " + lines[found][i].text);
        next = found + 1;
    }
    return faults;
}

}  // namespace vek::test
