// sheetprops.cpp — the spreadsheet's numbered properties: one table from each number to what
// setting and reading it does, in the kind of value the property holds (a number, a fraction or
// a text); a value of another kind is converted on the way, as the control always has.
#include <QString>
#include <cmath>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <utility>

#include "platform/vbx/sheetimpl.h"

namespace vek {
using namespace vbx;

namespace {

using Impl = TVbxSpreadSheet::Impl;

// Looks a property number up in a table built on first use and runs the setter or getter stored
// there on the sheet's Impl. An overload called with another kind of value converts it and hands
// it to an overload nearer the property's own kind, so a call ends in a stored function or in
// false. Entries share state: the column, row and block mode set through some properties decide
// which cells others act on, so callers set those first. Here the kind names the one value type in
// which a property's functions work.
enum class PropKind { Number, Fraction, Text };

// One table entry. Only the pair of functions that matches kind is filled in; the overloads below
// test each pointer before calling it, so a null one makes the call return false.
struct SheetProperty {
    PropKind kind = PropKind::Number;
    // Setters and getters of the property's own kind; none: it cannot be set (or read).
    bool (*setNumber)(Impl&, int32 value, int32 index) = nullptr;
    bool (*getNumber)(const Impl&, int32& value, int32 index) = nullptr;
    bool (*setFraction)(Impl&, float value, int32 index) = nullptr;
    bool (*getFraction)(const Impl&, float& value, int32 index) = nullptr;
    bool (*setText)(Impl&, const std::string& value, int32 index) = nullptr;
    bool (*getText)(const Impl&, std::string& value, int32 index) = nullptr;
    // A text property that a number is written to as its digits (a decimal cell's limits).
    bool numbersAsText = false;
};

// The cell that cell settings read: the current one, column or row 1 for "all" (-1).
int32 ReadCol(const Impl& s) { return s.col_ == -1 ? 1 : s.col_; }
// Example: with col_ = -1 and row_ = 5, reads go to column 1 of row 5. Only reading is redirected
// this way; col_ and row_ themselves keep the -1 for code that writes.
int32 ReadRow(const Impl& s) { return s.row_ == -1 ? 1 : s.row_; }
CellAttr ReadAttr(const Impl& s) { return s.Attr(ReadCol(s), ReadRow(s)); }

// Either argument may be nullptr, which gives a property that can only be read or only be set. The
// kind stays at its default, Number.
SheetProperty Number(bool (*set)(Impl&, int32, int32), bool (*get)(const Impl&, int32&, int32)) {
    SheetProperty p;
    p.setNumber = set;
    p.getNumber = get;
    return p;
}

// A cell setting: written where cell settings go (the block, or the cell; see SetAttr), read
// from the current cell, with the value a cell has that no setting reached.
template <auto Field, int32 Default>
SheetProperty CellSetting() {
    using Value =
        typename std::remove_reference_t<decltype(std::declval<CellAttr&>().*Field)>::value_type;
    // The table holds plain function pointers, and only lambdas without captures convert to those.
    // Field and Default therefore come in as template arguments; a captured variable would not
    // compile here.
    return Number(
        [](Impl& s, int32 v, int32) {
            s.SetAttr([v](CellAttr& a) { a.*Field = static_cast<Value>(v); });
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            // Default is cast to the attribute's own type first, because value_or answers in that
            // type; the result then widens back to int32.
            v = static_cast<int32>((ReadAttr(s).*Field).value_or(static_cast<Value>(Default)));
            return true;
        });
}

SheetProperty Text(bool (*set)(Impl&, const std::string&, int32),
                   bool (*get)(const Impl&, std::string&, int32)) {
    SheetProperty p;
    p.kind = PropKind::Text;
    p.setText = set;
    p.getText = get;
    return p;
}

// A number or a text the control only keeps (and answers when asked).
template <auto Member>
SheetProperty Kept() {
    // The choice must be made at compile time: the branch not taken would assign a number to a
    // string or the reverse, and if constexpr keeps it from being instantiated.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(std::declval<Impl&>().*Member)>,
                                 std::string>)
        return Text(
            [](Impl& s, const std::string& v, int32) {
                s.*Member = v;
                return true;
            },
            [](const Impl& s, std::string& v, int32) {
                v = s.*Member;
                return true;
            });
    else
        return Number(
            [](Impl& s, int32 v, int32) {
                // The member may be narrower than int32, so the value is cast to the member's type
                // and reading returns what fitted.
                s.*Member = static_cast<std::remove_cvref_t<decltype(s.*Member)>>(v);
                return true;
            },
            [](const Impl& s, int32& v, int32) {
                v = s.*Member;
                return true;
            });
}

// The property of the number; none when the control has no such property.
const SheetProperty* Find(int16 prop);

}  // namespace

// The two forwarding cases cannot loop: the float and text overloads handle their own kind
// themselves and come back here only for other kinds. A text property refuses a number unless
// numbersAsText is set.
bool TVbxSpreadSheet::SetProp(int16 prop, int32 value, int32 index) {
    const SheetProperty* found = Find(prop);
    if (!found) return false;
    const SheetProperty& p = *found;
    switch (p.kind) {
        case PropKind::Number:
            return p.setNumber && p.setNumber(*impl_, value, index);
        case PropKind::Fraction:
            return SetProp(prop, static_cast<float>(value), index);
        case PropKind::Text:
            return p.numbersAsText && SetProp(prop, std::to_string(value), index);
    }
    return false;
}

// Anything but a fraction property gets the value rounded to the nearest whole number, halves away
// from zero: 2.5 becomes 3 and -2.5 becomes -3. Unknown numbers also pass on to the int32
// overload, which returns false for them.
bool TVbxSpreadSheet::SetProp(int16 prop, float value, int32 index) {
    const SheetProperty* p = Find(prop);
    if (p && p->kind == PropKind::Fraction)
        return p->setFraction && p->setFraction(*impl_, value, index);
    return SetProp(prop, static_cast<int32>(std::lround(value)), index);
}

// For number and fraction properties only the leading whole number counts: " 12abc" and "12.75"
// both give 12. A text property takes the string as it is.
bool TVbxSpreadSheet::SetProp(int16 prop, const std::string& value, int32 index) {
    const SheetProperty* p = Find(prop);
    if (p && p->kind == PropKind::Text) return p->setText && p->setText(*impl_, value, index);
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    // strtol leaves end at the start when it found no digits, as with an empty text. Without this
    // test such a text would set the property to 0.
    if (end == value.c_str()) return false;
    return SetProp(prop, static_cast<int32>(v), index);
}

// A fraction is cut towards zero here, not rounded as when setting: 12.75 reads as 12. When the
// result is false because the property is unknown, is a text or has no getter, value is left as it
// was.
bool TVbxSpreadSheet::GetProp(int16 prop, int32& value, int32 index) const {
    const SheetProperty* found = Find(prop);
    if (!found) return false;
    const SheetProperty& p = *found;
    switch (p.kind) {
        case PropKind::Number:
            return p.getNumber && p.getNumber(*impl_, value, index);
        case PropKind::Fraction: {
            float f = 0;
            if (!GetProp(prop, f, index)) return false;
            value = static_cast<int32>(f);
            return true;
        }
        case PropKind::Text:
            return false;
    }
    return false;
}

// A text property ends up in the int32 overload, which refuses it, so it can be read only as a
// text.
bool TVbxSpreadSheet::GetProp(int16 prop, float& value, int32 index) const {
    const SheetProperty* p = Find(prop);
    if (p && p->kind == PropKind::Fraction)
        return p->getFraction && p->getFraction(*impl_, value, index);
    int32 v = 0;
    if (!GetProp(prop, v, index)) return false;
    value = static_cast<float>(v);
    return true;
}

// Numbers come back as decimal digits. A fraction passes through the int32 overload on the way, so
// 12.75 reads as "12".
bool TVbxSpreadSheet::GetProp(int16 prop, std::string& value, int32 index) const {
    const SheetProperty* p = Find(prop);
    if (p && p->kind == PropKind::Text) return p->getText && p->getText(*impl_, value, index);
    int32 v = 0;
    if (!GetProp(prop, v, index)) return false;
    value = std::to_string(v);
    return true;
}

namespace {

// Bold has its own setter because outside block mode it follows the view's current cell rather
// than col_ and row_. Reading uses ReadAttr like the other cell settings.
SheetProperty Bold() {
    return Number(
        [](Impl& s, int32 value, int32) {
            const bool bold = value != 0;
            if (s.blockMode_) {
                s.SetAttr([bold](CellAttr& a) { a.bold = bold; });
            } else if (s.main_ && s.main_->currentIndex().isValid()) {
                // Outside block mode the active cell, wherever the user left it.
                const QModelIndex cur = s.main_->currentIndex();
                // The view counts rows and columns from 0 and the sheet from 1, hence the added
                // ones. If WritableRow gives no row, nothing changes, yet the property still
                // counts as set.
                if (Row* r = s.WritableRow(cur.row() + 1)) {
                    r->attrs[cur.column() + 1].bold = bold;
                    s.CellsChanged(cur.row() + 1, cur.row() + 1);
                    s.FitRows(cur.row() + 1, cur.row() + 1);
                }
            }
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = ReadAttr(s).bold.value_or(false) ? 1 : 0;
            return true;
        });
}

// The index is the column's place in widths_; 0 is valid, and an index outside the list fails for
// both setting and reading. Negative widths are stored as 0.
SheetProperty ColumnWidth() {
    SheetProperty p;
    p.kind = PropKind::Fraction;
    p.setFraction = [](Impl& s, float value, int32 index) {
        if (index < 0 || index >= static_cast<int32>(s.widths_.size())) return false;
        s.widths_[static_cast<std::size_t>(index)] = std::max(value, 0.0f);
        // The column's entry in userPx_ goes before the width is applied, so that ApplyColumnWidth
        // runs with the new width and without that entry.
        s.userPx_.erase(index);
        s.ApplyColumnWidth(index);
        return true;
    };
    p.getFraction = [](const Impl& s, float& value, int32 index) {
        if (index < 0 || index >= static_cast<int32>(s.widths_.size())) return false;
        value = s.widths_[static_cast<std::size_t>(index)];
        return true;
    };
    return p;
}

// Index -1 stands for the default height; any other index gets an entry of its own, created if
// needed, with no check against the number of rows. Negative heights become 0.
SheetProperty RowHeight() {
    SheetProperty p;
    p.kind = PropKind::Fraction;
    p.setFraction = [](Impl& s, float value, int32 index) {
        if (index == -1)
            s.defaultRowHeight_ = std::max(value, 0.0f);
        else
            s.rowHeights_[index] = std::max(value, 0.0f);
        s.ApplyRowHeight(index);
        return true;
    };
    p.getFraction = [](const Impl& s, float& value, int32 index) {
        // With a default of 12 and 20 stored for row 3, index 3 passes 20 to HeightPoints, while
        // row 4 passes 12. Index -1 also finds no entry, since the setter keeps it apart, and so
        // yields the default.
        const auto it = s.rowHeights_.find(index);
        value = s.HeightPoints(it == s.rowHeights_.end() ? s.defaultRowHeight_ : it->second);
        return true;
    };
    return p;
}

// A decimal cell's limit, set as a text (or a number's digits) and read with six decimals.
template <bool Max>
SheetProperty DecimalLimit() {
    // Setting reads the number at the start of the text and ignores what follows; a text without
    // one fails and leaves the limit alone. Reading turns 12.5 into "12.500000", and a cell
    // without a limit gives "0.000000".
    SheetProperty p = Text(
        [](Impl& s, const std::string& value, int32) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end == value.c_str()) return false;
            if (Max)
                s.SetAttr([v](CellAttr& a) { a.maximum = v; });
            else
                s.SetAttr([v](CellAttr& a) { a.minimum = v; });
            return true;
        },
        [](const Impl& s, std::string& value, int32) {
            const CellAttr a = ReadAttr(s);
            const double v = Max ? a.maximum.value_or(0) : a.minimum.value_or(0);
            value = QString::number(v, 'f', 6).toStdString();
            return true;
        });
    // Lets the int32 overload of SetProp pass a number on as text, so 100 arrives as "100" instead
    // of being refused.
    p.numbersAsText = true;
    return p;
}

// Counts from the row at the viewport's top edge down to the first whose bottom lies below the
// viewport. With a height of 100, rows of 20 and the top row starting at -5, the bottoms are 15,
// 35, 55, 75 and 95, which gives 5; the next, at 115, ends the loop. A top row partly scrolled out
// still counts. Without a view the answer is 0.
SheetProperty VisibleRows() {
    return Number(nullptr, [](const Impl& s, int32& value, int32) {
        value = 0;
        if (QTableView* v = s.main_) {
            const int h = v->viewport()->height();
            for (int r = v->rowAt(0); r >= 0 && r < s.modelRows_; ++r) {
                if (v->rowViewportPosition(r) + v->rowHeight(r) > h) break;
                if (!v->isRowHidden(r)) ++value;
            }
        }
        return true;
    });
}

// The user's selected block, one corner number each.
template <auto Corner>
SheetProperty SelectedCorner() {
    return Number(nullptr, [](const Impl& s, int32& value, int32) {
        value = s.SelectedBlock().*Corner;
        return true;
    });
}

// A flag the control only keeps.
template <auto Member>
SheetProperty KeptFlag() {
    // Any nonzero value turns the flag on and reads back as 1, so setting 5 and reading gives 1.
    return Number(
        [](Impl& s, int32 v, int32) {
            s.*Member = v != 0;
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.*Member ? 1 : 0;
            return true;
        });
}

template <auto Member>
SheetProperty KeptAtLeastZero() {
    // A negative value is stored as 0: setting -3 reads back as 0.
    return Number(
        [](Impl& s, int32 v, int32) {
            s.*Member = std::max<int32>(v, 0);
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.*Member;
            return true;
        });
}

// The number is part of the type so that the captureless lambdas can use it. Reading looks the
// entry up with find, so a setting not yet made answers 0 without adding an entry.
template <int16 N>
SheetProperty PrintNumber() {
    return Number(
        [](Impl& s, int32 v, int32) {
            s.printNumbers_[N] = v;
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            const auto it = s.printNumbers_.find(N);
            v = it == s.printNumbers_.end() ? 0 : it->second;
            return true;
        });
}

// The fold expression runs one assignment for each number in the list, each with its own instance
// of PrintNumber.
template <int16... N>
void AddPrintNumbers(std::map<int16, SheetProperty>& t) {
    ((t[N] = PrintNumber<N>()), ...);
}

// Each property needs its own number: assigning to the same key again would silently replace the
// earlier entry.
std::map<int16, SheetProperty> MakeProperties() {
    std::map<int16, SheetProperty> t;
    t[kSsBold] = Bold();
    // Setting this property runs an action, and there is nothing to read back. It reports success
    // whatever Action does with the number.
    t[kSsAction] = Number(
        [](Impl& s, int32 v, int32) {
            s.Action(v);
            return true;
        },
        nullptr);
    t[kSsCellType] = CellSetting<&CellAttr::kind, kCellText>();
    // Both directions take their range from Block(false), so text is written to the same block it
    // is read from while the position stays put.
    t[kSsClip] = Text(
        [](Impl& s, const std::string& v, int32) {
            s.WriteBlockText(s.Block(false), v);
            return true;
        },
        [](const Impl& s, std::string& v, int32) {
            v = s.BlockText(s.Block(false), false);
            return true;
        });
    t[kSsCol] = Kept<&Impl::col_>();
    t[kSsCol2] = Kept<&Impl::col2_>();
    t[kSsColWidth] = ColumnWidth();
    t[kSsBackColor] = CellSetting<&CellAttr::back, kSsEditableBackColor>();
    t[kSsLock] = CellSetting<&CellAttr::locked, 0>();
    t[kSsMaxCols] = Number(nullptr, [](const Impl& s, int32& v, int32) {
        v = s.maxCols_;
        return true;
    });
    t[kSsVisibleRows] = VisibleRows();
    t[kSsPosition] = Kept<&Impl::position_>();
    // The flag is stored even without a widget. Turning redraw on also schedules a fetch; turning
    // it off only stops the widget's updates.
    t[kSsRedraw] = Number(
        [](Impl& s, int32 v, int32) {
            s.redraw_ = v != 0;
            if (s.widget_) s.widget_->setUpdatesEnabled(s.redraw_);
            if (s.redraw_) s.ScheduleFetch();
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.redraw_ ? 1 : 0;
            return true;
        });
    t[kSsRow] = Kept<&Impl::row_>();
    t[kSsRow2] = Kept<&Impl::row2_>();
    t[kSsRowHeight] = RowHeight();
    t[kSsSelBlockCol] = SelectedCorner<&Impl::Range::c1>();
    t[kSsSelBlockCol2] = SelectedCorner<&Impl::Range::c2>();
    t[kSsSelBlockRow] = SelectedCorner<&Impl::Range::r1>();
    t[kSsSelBlockRow2] = SelectedCorner<&Impl::Range::r2>();
    // Writing hands col_ and row_ over unchanged, -1 included, while reading replaces -1 by column
    // or row 1.
    t[kSsText] = Text(
        [](Impl& s, const std::string& v, int32) {
            s.SetCellText(s.col_, s.row_, v);
            return true;
        },
        [](const Impl& s, std::string& v, int32) {
            v = s.CellText(ReadCol(s), ReadRow(s));
            return true;
        });
    t[kSsDecimalPlaces] = CellSetting<&CellAttr::decimals, 2>();
    t[kSsDecimalMax] = DecimalLimit<true>();
    t[kSsDecimalMin] = DecimalLimit<false>();
    t[kSsDecimalSetting1] = Number(
        [](Impl& s, int32 v, int32) {
            s.decimalSetting1_ = v;
            return true;
        },
        nullptr);
    t[kSsDecimalSetting2] = Number(
        [](Impl& s, int32 v, int32) {
            s.decimalSetting2_ = v;
            return true;
        },
        nullptr);
    t[kSsBlockMode] = KeptFlag<&Impl::blockMode_>();
    t[kSsIsBlockSelected] = Number(nullptr, [](const Impl& s, int32& v, int32) {
        v = s.HasSelection() ? 1 : 0;
        return true;
    });
    // Works as a trigger: a nonzero value lays the sheet out again and schedules a fetch, and 0
    // does nothing. No value is kept.
    t[kSsResized] = Number(
        [](Impl& s, int32 v, int32) {
            if (v != 0) {
                s.Relayout();
                s.ScheduleFetch();
            }
            return true;
        },
        nullptr);
    // The new count is stored before the frozen model is reset and the layout applied, so those
    // steps see it. Column 0 is included in the width loop, as it is a valid index in ColumnWidth
    // too. Negative counts become 0.
    t[kSsFrozenRows] = Number(
        [](Impl& s, int32 v, int32) {
            s.frozen_ = std::max<int32>(v, 0);
            if (s.frozenModel_) s.frozenModel_->Reset();
            for (int32 c = 0; c <= s.maxCols_; ++c) s.ApplyColumnWidth(c);
            s.ApplyFrozen();
            s.ScheduleFetch();
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.frozen_;
            return true;
        });
    t[kSsForeColor] = CellSetting<&CellAttr::fore, kSsTextColor>();
    t[kSsComboList] = Text(
        [](Impl& s, const std::string& v, int32) {
            // The text is captured by reference, which holds only while SetAttr runs the function
            // before returning. If it were kept for later, v would have to be captured by value.
            s.SetAttr([&v](CellAttr& a) { a.choices = v; });
            return true;
        },
        [](const Impl& s, std::string& v, int32) {
            v = ReadAttr(s).choices.value_or("");
            return true;
        });
    t[kSsPrintJobName] = Kept<&Impl::printJob_>();
    t[kSsPrintHeader] = Kept<&Impl::printHeader_>();
    t[kSsPrintFooter] = Kept<&Impl::printFooter_>();
    // The print settings without a meaning here are kept as they are set.
    AddPrintNumbers<126, 127, 128, 129, 130, 131, 133, 134, 135, 136, 137, 138, 152>(t);
    t[kSsPrintBlockOnly] = KeptFlag<&Impl::printBlockOnly_>();
    t[kSsBufferSetting1] = Kept<&Impl::buffer173_>();
    t[kSsBufferAround] = KeptAtLeastZero<&Impl::bufferAround_>();
    t[kSsBufferKeep] = KeptAtLeastZero<&Impl::bufferKeep_>();
    // Only a real change resets the count. With 40 rows in the model, turning this on sets
    // onDemandRows_ to 40; if it is then raised to 1000, turning it on again leaves 1000.
    t[kSsRowsOnDemand] = Number(
        [](Impl& s, int32 v, int32) {
            if ((v != 0) != s.onDemand_) {
                s.onDemand_ = v != 0;
                s.onDemandRows_ = s.modelRows_;
            }
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.onDemand_ ? 1 : 0;
            return true;
        });
    // Turn rows on demand on before setting the count: while it is off the number is stored but
    // not applied, reading gives modelRows_, and the later switch overwrites it. A negative count
    // is stored as given, but the sheet gets 0 rows.
    t[kSsOnDemandRows] = Number(
        [](Impl& s, int32 v, int32) {
            s.onDemandRows_ = v;
            if (s.onDemand_) s.SetRowCount(std::max<int32>(v, 0));
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.onDemand_ ? s.onDemandRows_ : s.modelRows_;
            return true;
        });
    t[kSsBufferSetting2] = Kept<&Impl::buffer184_>();
    // Acts on row_, which must lie from 1 to modelRows_; otherwise, as with -1 for all rows,
    // nothing happens and the call still succeeds. hidden_ is updated before ApplyHidden so that
    // it sees the new state, and a row shown again is fitted last, after the layout.
    t[kSsRowHidden] = Number(
        [](Impl& s, int32 v, int32) {
            if (s.row_ >= 1 && s.row_ <= s.modelRows_) {
                if (v != 0)
                    s.hidden_.insert(s.row_);
                else
                    s.hidden_.erase(s.row_);
                s.ApplyHidden(s.row_);
                s.Relayout();
                if (v == 0) s.FitRows(s.row_, s.row_);
            }
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = s.hidden_.count(s.row_) ? 1 : 0;
            return true;
        });
    // Setting and reading use different places: a new value goes into the sheet's borderMask_, cut
    // to 16 bits, while reading gives the current cell's own border, or 0 if it has none.
    t[kSsBorderMask] = Number(
        [](Impl& s, int32 v, int32) {
            s.borderMask_ = static_cast<int16>(v);
            return true;
        },
        [](const Impl& s, int32& v, int32) {
            v = ReadAttr(s).border.value_or(0);
            return true;
        });
    t[kSsBorderStyle] = Kept<&Impl::borderStyle_>();
    // With rows on demand this is the size of the window of rows; otherwise the whole model counts
    // as held.
    t[kSsHeldRows] = Number(nullptr, [](const Impl& s, int32& v, int32) {
        v = s.onDemand_ ? s.WindowCount() : s.modelRows_;
        return true;
    });
    // Rows count from 1, so without rows on demand the answer is 1, or 0 when the sheet has no
    // rows.
    t[kSsFirstHeldRow] = Number(nullptr, [](const Impl& s, int32& v, int32) {
        v = s.onDemand_ ? s.WindowFirst() : (s.modelRows_ > 0 ? 1 : 0);
        return true;
    });
    t[kSsAlign] = CellSetting<&CellAttr::align, 0>();
    return t;
}

// The table is built at the first call and not changed afterwards, so the pointers handed out stay
// valid. A number missing from it gives nullptr, which the SetProp and GetProp overloads turn into
// false.
const SheetProperty* Find(int16 prop) {
    static const std::map<int16, SheetProperty> table = MakeProperties();
    const auto it = table.find(prop);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace
}  // namespace vek
