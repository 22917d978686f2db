// sheetcells.cpp — the spreadsheet's cells and texts: the model the views read and write,
// what a cell of each kind accepts, the cells' looks, and the block texts.
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/core/module.h"
#include "platform/owl/edit.h"
#include "platform/vbx/sheetimpl.h"
#include "resources/ids.h"

namespace vek {
namespace vbx {

// Empty pieces are kept, so later cells stay in their columns: "a", two tabs, "b" gives "a", "",
// "b". An empty text gives one empty piece, not none.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

// Rows of a block text: each ends with "\r" (a "\n" after it, or alone, also ends a row).
std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            rows.push_back(cur);
            cur.clear();
            // The pair "\r\n" ends one row; without the skip its "\n" would add an empty row.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += ch;
        }
    }
    // A last row without an end still counts, while a text that ends with "\r" gets no extra empty
    // row: "a\rb" and "a\rb\r" both give two rows.
    if (!cur.empty()) rows.push_back(cur);
    return rows;
}

std::string WithoutTrailingBlanks(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Checks single characters only, so an empty text, a lone "-" or a lone "." is acceptable while
// the user is still typing. Whether the whole is a number within range is left to AcceptsUserText.
QValidator::State NumberValidator::validate(QString& input, int&) const {
    bool point = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit() || c == ',') continue;
        if (c == '.' && decimal_ && !point) {
            point = true;
            continue;
        }
        if (i == 0 && (c == '+' || c == '-')) continue;
        // The cell's editor names the key it did not take.
        if (auto* edit = qobject_cast<QLineEdit*>(parent())) ShowRefusedKeys(edit, QString(c));
        return Invalid;
    }
    return Acceptable;
}

}  // namespace vbx

using namespace vbx;

// --- the model ---

QVariant TVbxSpreadSheet::Impl::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The views count from 0, the sheet from 1, since its column 0 and row 0 are the headings.
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    // A refused text replaces only the shown text and the colours; the other roles go on to the
    // cell's ordinary answers below.
    if (const std::string* refused = Refused(col, row)) {
        // Shown as typed, marked, until it is corrected or the rows are emptied.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(*refused);
        if (role == Qt::BackgroundRole) return QBrush(kRefusedBack);
        if (role == Qt::ForegroundRole) return QBrush(kRefusedText);
    }
    switch (role) {
        case Qt::DisplayRole: {
            // The stored "1" or "0" of a check box reaches the view through the check state, not
            // as text.
            if (kind == kCellCheckBox || kind == kCellButton) return {};
            const std::string text = CellText(col, row);
            if (kind == kCellDecimal && !text.empty() && a.decimals) {
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                // Rounds for display only: with two decimals 3.14159 shows as 3.14, while the edit
                // role still gives the stored text. A text that is not wholly a number shows as it
                // is.
                if (end && *end == '\0') return QString::number(v, 'f', *a.decimals);
            }
            return QString::fromStdString(text);
        }
        case Qt::EditRole:
            return QString::fromStdString(CellText(col, row));
        case Qt::CheckStateRole:
            if (kind != kCellCheckBox) return {};
            return static_cast<int>(CellText(col, row) == "1" ? Qt::Checked : Qt::Unchecked);
        case Qt::BackgroundRole:
            if (a.back) return QBrush(FromColorRef(*a.back));
            return {};
        case Qt::ForegroundRole:
            if (a.fore) return QBrush(FromColorRef(*a.fore));
            return {};
        case Qt::FontRole:
            if (a.bold.value_or(false)) {
                QFont f = font_;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole: {
            // Without a setting of their own, number cells stand right and the others left.
            const int16 align = a.align.value_or(IsNumericKind(kind) ? 1 : 0);
            const Qt::Alignment h = align == 1   ? Qt::AlignRight
                                    : align == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

Qt::ItemFlags TVbxSpreadSheet::Impl::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int32 col = index.column() + 1, row = index.row() + 1;
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A row not fetched yet can be selected but not edited, as there is no held row to take the
    // text.
    if (a.locked.value_or(false) || (onDemand_ && !Held(row))) return f;
    if (kind == kCellCheckBox) return f | Qt::ItemIsUserCheckable;
    if (kind == kCellText || IsNumericKind(kind) || kind == kCellCombo) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TVbxSpreadSheet::Impl::headerData(int section, Qt::Orientation o, int role) const {
    if (role == Qt::FontRole) return font_;
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return QString::fromStdString(CellText(section + 1, 0));
    const std::string heading = CellText(0, section + 1);
    // A row without a heading shows its number; a column without one stays blank.
    return heading.empty() ? QString::number(section + 1) : QString::fromStdString(heading);
}

// May rewrite the text it accepts, dropping separators or taking a choice's own spelling, so the
// caller must store the text as it comes back. A locked cell or a row not held takes nothing.
bool TVbxSpreadSheet::Impl::AcceptsUserText(int32 col, int32 row, std::string& text) const {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (a.locked.value_or(false) || (onDemand_ && !Held(row))) return false;
    switch (kind) {
        case kCellText:
            return true;
        case kCellDecimal:
        case kCellInteger: {
            // Thousands separators are typed, never stored.
            std::erase(text, ',');
            // An empty text clears a number cell whatever its range.
            if (text.empty()) return true;
            int pos = 0;
            QString q = QString::fromStdString(text);
            // Without a parent the validator has no editor to show a refused key on; here only its
            // verdict counts.
            if (NumberValidator(kind == kCellDecimal, nullptr).validate(q, pos) !=
                QValidator::Acceptable)
                return false;
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // Catches what the validator lets through: for a lone "-" the conversion stops at the
            // first character, so the end is not reached.
            if (!end || *end != '\0') return false;
            // Limits are inclusive. With a minimum of 0, "-5" passes the validator and is refused
            // here.
            return v >= a.minimum.value_or(-1e300) && v <= a.maximum.value_or(1e300);
        }
        case kCellCheckBox:
            return text == "1" || text == "0";
        case kCellCombo:
            // A cell without choices splits into one empty piece, which is skipped, so it accepts
            // nothing. Case is ignored when matching, but the list's spelling is stored: "yes"
            // becomes "Yes" if that is the choice.
            for (const std::string& c : Split(a.choices.value_or(""), '\t'))
                if (!c.empty() && QString::fromStdString(c).compare(QString::fromStdString(text),
                                                                    Qt::CaseInsensitive) == 0) {
                    text = c;
                    return true;
                }
            return false;
        default:
            return false;
    }
}

// A typed or pasted text a number cell cannot take (beyond its range, or no number): the cell
// shows it, marked, and the user is told the cell's column, row and range once the editor has
// closed.
bool TVbxSpreadSheet::Impl::ReportRangeRefusal(int32 col, int32 row, bool report) {
    const CellAttr a = Attr(col, row);
    const int16 kind = a.kind.value_or(kCellText);
    if (!IsNumericKind(kind) || a.locked.value_or(false) || (onDemand_ && !Held(row))) return false;
    if (!report) return true;
    const std::string message = RefusalText(col, row);
    // The message is built beforehand and captured by value, so it describes the cell as it was at
    // the refusal. Having the model as the timer's context drops the call if the model is
    // destroyed first.
    QTimer::singleShot(0, this, [this, message] { ReportValidatorRefusal(&owner_, message); });
    return true;
}

std::string TVbxSpreadSheet::Impl::RefusalText(int32 col, int32 row) const {
    const CellAttr a = Attr(col, row);
    const bool decimal = a.kind.value_or(kCellText) == kCellDecimal;
    const double low = a.minimum.value_or(-1e300), high = a.maximum.value_or(1e300);
    // Unset limits are plus and minus 1e300, which no int can hold; clamping to 2e9 either way
    // keeps the casts defined.
    const std::string range =
        decimal ? ApplicationText(kStrFloatNotInRange, low, high)
                : ApplicationText(kStrInt16NotInRange, static_cast<int>(std::clamp(low, -2e9, 2e9)),
                                  static_cast<int>(std::clamp(high, -2e9, 2e9)));
    // The message names the column and row by their headings, and by number where the heading is
    // blank.
    std::string column = Trimmed(CellText(col, 0));
    if (column.empty()) column = std::to_string(col);
    std::string rowName = Trimmed(CellText(0, row));
    if (rowName.empty()) rowName = std::to_string(row);
    return ApplicationText(kStrCellRefusal, column.c_str(), rowName.c_str(), range.c_str());
}

void TVbxSpreadSheet::Impl::ForgetRefused(int32 c1, int32 c2, int32 r1, int32 r2) {
    std::erase_if(refused_, [&](const auto& entry) {
        // The key is row first, then column, the reverse of the order in which the methods take
        // them.
        const auto [r, c] = entry.first;
        return r >= r1 && r <= r2 && c >= c1 && c <= c2;
    });
}

void TVbxSpreadSheet::Impl::ShiftRefused(int32 row, int32 delta) {
    // Filled afresh rather than shifted in place, where a moved entry could meet the key of one
    // not yet moved.
    std::map<std::pair<int32, int32>, std::string> moved;
    for (auto& [cell, text] : refused_) {
        const auto [r, c] = cell;
        if (delta < 0 && r == row) continue;
        // With row 5 and delta -1, the entry of row 5 is gone, row 6 becomes 5 and row 4 stays.
        // With delta 1, row 5 itself moves to 6.
        moved.emplace(std::pair{r >= row + (delta < 0 ? 1 : 0) ? r + delta : r, c},
                      std::move(text));
    }
    refused_ = std::move(moved);
}

bool TVbxSpreadSheet::Impl::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const int32 col = index.column() + 1, row = index.row() + 1;
    std::string text;
    if (role == Qt::CheckStateRole) {
        if (Kind(col, row) != kCellCheckBox) return false;
        text = value.toInt() == Qt::Checked ? "1" : "0";
    } else if (role == Qt::EditRole) {
        text = value.toString().toStdString();
    } else {
        return false;
    }
    // Kept because AcceptsUserText may strip separators even from a text it then refuses, and the
    // cell must show what was typed.
    const std::string typed = text;
    if (!AcceptsUserText(col, row, text)) {
        if (role == Qt::EditRole && ReportRangeRefusal(col, row)) {
            // The stored value is left alone; the refused text only lies over it in data().
            refused_[{row, col}] = typed;
            emit dataChanged(index, index);
        }
        return false;
    }
    if (refused_.erase({row, col})) emit dataChanged(index, index);
    // Must be compared before the write below, after which the two would be equal. The changed
    // mark and onChange_ follow from this; a program that calls SetCellText directly sets off
    // neither.
    const bool differs = CellText(col, row) != text;
    SetCellText(col, row, text);
    // Looked up after the write, since SetCellText may have just created the row.
    if (Row* r = Held(row); r && differs) r->changed = true;
    if (role == Qt::CheckStateRole && onButtonClicked_)
        onButtonClicked_(TSpreadButtonClicked{col, row});
    if (differs && onChange_) onChange_(TSpreadChange{col, row});
    return true;
}

// --- cells ---

Row* TVbxSpreadSheet::Impl::WritableRow(int32 row) {
    if (row < 1) return nullptr;
    if (Row* r = Held(row)) return r;
    // With rows on demand only rows already held can be written; null makes the caller skip the
    // row instead of creating one that was never fetched.
    if (onDemand_) return nullptr;
    // Any other sheet grows first, so the model counts the row before it is stored.
    if (row > modelRows_) SetRowCount(row);
    return &rows_[row];
}

void TVbxSpreadSheet::Impl::SetCellText(int32 col, int32 row, const std::string& text) {
    if (col < 0 || col > maxCols_) return;
    if (row == 0) {
        if (headings_.size() <= static_cast<std::size_t>(col)) headings_.resize(col + 1);
        headings_[static_cast<std::size_t>(col)] = text;
        emit headerDataChanged(col == 0 ? Qt::Vertical : Qt::Horizontal, std::max(col - 1, 0),
                               std::max(col - 1, 0));
        if (!quiet_) FitHeadings();
        return;
    }
    Row* r = WritableRow(row);
    if (!r) return;
    // Rows store only as many cells as were written; CellText reads anything beyond as empty.
    if (r->cells.size() <= static_cast<std::size_t>(col)) r->cells.resize(col + 1);
    r->cells[static_cast<std::size_t>(col)] = text;
    if (quiet_) return;  // the writer tells the views once for all its cells
    if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    FitRows(row, row);
}

TVbxSpreadSheet::Impl::Range TVbxSpreadSheet::Impl::Block(bool useBlockMode) const {
    // With block mode off, a caller that respects it gets the single cell at col_, row_; the
    // others get both corners regardless.
    Range b{col_, useBlockMode && !blockMode_ ? col_ : col2_, row_,
            useBlockMode && !blockMode_ ? row_ : row2_};
    if (b.c1 == -1 || b.c2 == -1) {
        b.c1 = 1;
        b.c2 = maxCols_;
    }
    if (b.r1 == -1 || b.r2 == -1) {
        // A -1 at either end takes in all rows, but a start at row 0 is kept so that the headings
        // are included: 0 and -1 give 0 to modelRows_, 5 and -1 give 1 to modelRows_.
        b.r1 = b.r1 == 0 ? 0 : 1;
        b.r2 = modelRows_;
    }
    if (b.c2 < b.c1) std::swap(b.c1, b.c2);
    if (b.r2 < b.r1) std::swap(b.r1, b.r2);
    return b;
}

// Cell settings go to the block while block mode is on, else to the cell
// (31, 50); -1 for either means all columns or all rows.
namespace {
// Borders and colours leave a cell's width as it is; a bold face, a kind or decimals may not.
bool ChangesWidth(const std::function<void(CellAttr&)>& set) {
    // Runs the setter on a blank cell to learn which members it sets. This holds only while
    // setters assign members without depending on earlier values.
    CellAttr probe;
    set(probe);
    return probe.bold || probe.kind || probe.decimals;
}
}  // namespace

void TVbxSpreadSheet::Impl::SetAttr(const std::function<void(CellAttr&)>& set) {
    // Read from the raw properties, because Block turns -1 into real bounds and the difference
    // between "all" and a full range would be lost.
    const bool allCols = col_ == -1 || (blockMode_ && col2_ == -1);
    const bool allRows = row_ == -1 || (blockMode_ && row2_ == -1);
    Range b = Block(true);
    if (allRows) {
        if (allCols) {
            set(sheet_);
            // A column's setting wins over the sheet's, so the new one is also laid over each
            // column; otherwise an older column setting would go on hiding it.
            for (CellAttr& c : columns_) {
                CellAttr one;
                set(one);
                CellAttr merged = c;
                merged.Over(one);
                c = merged;
            }
        } else {
            for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c)
                set(columns_[static_cast<std::size_t>(c - 1)]);
        }
        // A setting for all rows replaces what single cells of those columns had.
        CellAttr probe;
        set(probe);
        // Cells win over columns, so only the members just set are cleared: giving the columns a
        // new kind leaves a single cell's bold as it was.
        for (auto& [n, r] : rows_)
            for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c)
                if (auto it = r.attrs.find(c); it != r.attrs.end()) {
                    CellAttr cleared = it->second;
                    if (probe.kind) cleared.kind.reset();
                    if (probe.decimals) cleared.decimals.reset();
                    if (probe.align) cleared.align.reset();
                    if (probe.border) cleared.border.reset();
                    if (probe.minimum) cleared.minimum.reset();
                    if (probe.maximum) cleared.maximum.reset();
                    if (probe.locked) cleared.locked.reset();
                    if (probe.bold) cleared.bold.reset();
                    if (probe.back) cleared.back.reset();
                    if (probe.fore) cleared.fore.reset();
                    if (probe.choices) cleared.choices.reset();
                    it->second = cleared;
                }
        AllChanged();
        if (ChangesWidth(set)) FitHeldRows();
        return;
    }
    // Starts at row 1, as headings have no attributes here. Rows that cannot be written, such as
    // those not yet fetched, are skipped.
    for (int32 r = std::max(b.r1, 1); r <= b.r2; ++r) {
        Row* row = WritableRow(r);
        if (!row) continue;
        for (int32 c = std::max(b.c1, 1); c <= std::min(b.c2, maxCols_); ++c) set(row->attrs[c]);
    }
    CellsChanged(b.r1, b.r2);
    if (ChangesWidth(set)) FitRows(b.r1, b.r2);
}

// --- block texts, clipboard ---

std::string TVbxSpreadSheet::Impl::BlockText(const Range& b, bool forClipboard) const {
    std::string out;
    for (int32 r = b.r1; r <= b.r2; ++r) {
        if (r != 0 && !Held(r) && !forClipboard) continue;  // a row not held reads as nothing
        std::string line;
        bool any = false;
        for (int32 c = b.c1; c <= b.c2; ++c) {
            if (c > b.c1) line += '\t';
            const std::string t = forClipboard ? Trimmed(CellText(c, r)) : CellText(c, r);
            any = any || !t.empty();
            line += t;
        }
        if (forClipboard)
            out += line + "\n";
        else
            out += (any ? line : std::string()) + "\r";
    }
    return out;
}

// Fills the block from its top left corner. Lines and cells beyond the block are dropped, and
// cells the text does not reach keep what they had.
void TVbxSpreadSheet::Impl::WriteBlockText(const Range& b, const std::string& text) {
    const std::vector<std::string> lines = SplitRows(text);
    int32 r = b.r1;
    // A count rather than a flag, so that a write nested in another quiet one stays silent and
    // leaves telling the views to the outer one.
    ++quiet_;
    for (const std::string& line : lines) {
        if (r > b.r2) break;
        const std::vector<std::string> cells = Split(line, '\t');
        int32 c = b.c1;
        for (const std::string& cell : cells) {
            if (c > b.c2) break;
            SetCellText(c, r, cell);
            ++c;
        }
        ++r;
    }
    --quiet_;
    // From here r is one past the last row written; if it never moved, nothing was written.
    if (quiet_ || r == b.r1) return;
    if (b.r1 == 0) {
        emit headerDataChanged(Qt::Horizontal, 0, std::max(maxCols_ - 1, 0));
        FitHeadings();
        if (r == 1) return;
    }
    // Header sections count from 0: three lines written from row 2 leave r at 5, so sections 1 to
    // 3 and rows 2 to 4 are announced.
    if (b.c1 == 0) emit headerDataChanged(Qt::Vertical, std::max(b.r1, 1) - 1, r - 2);
    CellsChanged(std::max(b.r1, 1), r - 1);
    FitRows(std::max(b.r1, 1), r - 1);
}

}  // namespace vek
