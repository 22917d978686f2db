// sheetrows.cpp — the spreadsheet's rows on demand: the window of rows it holds, asked of its
// owner as they come into view and let go (the owner told first) as they leave it, and the
// rows inserted, deleted and hidden.
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "platform/vbx/sheetimpl.h"

namespace vek {
using namespace vbx;

// --- rows on demand ---

void TVbxSpreadSheet::Impl::SetRowCount(int32 count) {
    // A negative count is taken as 0. The frozen rows are applied again and a fetch is scheduled
    // at the end even when the count stays the same.
    count = std::max<int32>(count, 0);
    if (count < modelRows_) {
        // Rows beyond the end go, their owner told first.
        const int32 lastHeld = rows_.empty() ? 0 : rows_.rbegin()->first;
        if (lastHeld > count) {
            // upper_bound has a result here because lastHeld lies beyond count. With rows 8 to 15
            // held and a new count of 10 it finds 11, so rows 11 to 15 are discarded while the
            // model still contains them.
            const int32 first = std::max(count + 1, rows_.upper_bound(count)->first);
            Discard(first, lastHeld);
        }
        ForgetRefused(0, maxCols_, count + 1, modelRows_);
        // The model counts rows from 0, the sheet from 1: going from 15 rows to 10 removes model
        // rows 10 to 14. modelRows_ has to change between the begin and end calls, or the views
        // would see a count that disagrees with what they were told.
        beginRemoveRows({}, count, modelRows_ - 1);
        modelRows_ = count;
        endRemoveRows();
    } else if (count > modelRows_) {
        beginInsertRows({}, modelRows_, count - 1);
        modelRows_ = count;
        endInsertRows();
        ApplyRowHeights();
    }
    ApplyFrozen();
    ScheduleFetch();
}

void TVbxSpreadSheet::Impl::Discard(int32 first, int32 last) {
    // Only held rows go, in runs of consecutive ones, each announced first.
    int32 r = first;
    // A gap ends a run: with 3, 4 and 7 held, Discard(3, 7) announces row 3 with a count of 2,
    // then row 7 with a count of 1.
    while (r <= last) {
        auto it = rows_.lower_bound(r);
        if (it == rows_.end() || it->first > last) break;
        const int32 runFirst = it->first;
        int32 runLast = runFirst;
        while (std::next(it) != rows_.end() && std::next(it)->first == runLast + 1 &&
               runLast + 1 <= last) {
            ++it;
            ++runLast;
        }
        if (onDiscardRows_ && onDemand_)
            onDiscardRows_(TSpreadDiscardRows{runFirst, runLast - runFirst + 1});
        // Erased only after the handler returns, since it may still read the rows. The run is
        // looked up again by key, so nothing depends on an iterator staying valid across the call.
        rows_.erase(rows_.lower_bound(runFirst), rows_.upper_bound(runLast));
        r = runLast + 1;
    }
}

void TVbxSpreadSheet::Impl::CancelEdits() {
    for (QTableView* v : {frozenView_.data(), main_.data()})
        if (v)
            if (auto* d = dynamic_cast<CellDelegate*>(v->itemDelegate())) d->CancelEdit();
}

void TVbxSpreadSheet::Impl::DiscardAll() {
    if (rows_.empty()) return;
    Discard(rows_.begin()->first, rows_.rbegin()->first);
    AllChanged();
}

// Makes the rows held first and asks the owner second, so that the handler's writes have rows to
// land in. try_emplace leaves a row that is already held as it was. The rows stay held whatever
// the handler puts in rowsLoaded, which is not read here.
void TVbxSpreadSheet::Impl::Request(int32 first, int32 last, int16 direction) {
    first = std::max<int32>(first, 1);
    last = std::min(last, modelRows_);  // never past the rows there are
    if (first > last) return;
    for (int32 r = first; r <= last; ++r) rows_.try_emplace(r);
    TSpreadQueryRows q{first, last - first + 1, 0, direction};
    ++quiet_;
    if (onQueryRows_) onQueryRows_(q);
    --quiet_;
    CellsChanged(first, last);
    emit headerDataChanged(Qt::Vertical, first - 1, last - 1);
    FitRows(first, last);
}

// Brings the held rows in line with the view: the frozen ones first, then the window through
// EnsureHeld. inFetch_ turns a call made from inside a handler into a no-op while rows_ is being
// changed, so each return after it is set has to clear it.
void TVbxSpreadSheet::Impl::Fetch() {
    if (!onDemand_ || inFetch_ || !main_) return;
    inFetch_ = true;
    const int32 n = modelRows_;
    if (n <= 0) {
        DiscardAll();
        inFetch_ = false;
        return;
    }
    // The frozen rows are always held.
    const int32 f = std::min(frozen_, n);
    for (int32 r = 1; r <= f; ++r)
        if (!Held(r)) {
            // Neighbouring missing rows share one request. With three frozen rows of which only 2
            // is held, rows 1 and 3 are asked for separately.
            int32 e = r;
            while (e + 1 <= f && !Held(e + 1)) ++e;
            Request(r, e, kSsDirTop);
            r = e;
        }
    QTableView* v = main_;
    // rowAt gives a 0-based row, or -1 where there is none, so after adding 1 a result of 0 means
    // no row. Top then falls back to the first row below the frozen ones, bottom to the last row.
    int32 top = v->rowAt(0) + 1;
    int32 bottom = v->rowAt(std::max(v->viewport()->height() - 1, 0)) + 1;
    if (top <= 0) top = f + 1;
    if (bottom <= 0) bottom = n;
    top = std::max(top, f + 1);
    if (top > n) {
        inFetch_ = false;
        return;
    }
    EnsureHeld(std::max(f + 1, top - bufferAround_), std::min(n, bottom + bufferAround_));
    inFetch_ = false;
}

void TVbxSpreadSheet::Impl::EnsureHeld(int32 wantFirst, int32 wantLast) {
    const int32 n = modelRows_;
    const int32 f = std::min(frozen_, n);
    wantFirst = std::max(wantFirst, f + 1);
    wantLast = std::min(wantLast, n);
    if (wantFirst > wantLast) return;
    int32 heldFirst = WindowFirst();
    int32 heldLast = heldFirst ? rows_.rbegin()->first : 0;
    // Rows far from those wanted go first, so the window stays bounded.
    if (heldFirst) {
        // With 100 to 140 wanted and bufferKeep_ at 20, rows 80 to 160 may stay. If 50 to 120 are
        // held, 50 to 79 go and only 121 to 140 are requested below.
        const int32 keepFirst = wantFirst - bufferKeep_, keepLast = wantLast + bufferKeep_;
        if (heldLast < keepFirst || heldFirst > keepLast) {
            Discard(heldFirst, heldLast);
        } else {
            if (heldFirst < keepFirst) Discard(heldFirst, keepFirst - 1);
            if (heldLast > keepLast) Discard(keepLast + 1, heldLast);
        }
        heldFirst = WindowFirst();
        heldLast = heldFirst ? rows_.rbegin()->first : 0;
    }
    if (!heldFirst) {
        // The bottom is tested first, so a request that covers the whole sheet is reported as
        // kSsDirBottom, not kSsDirTop.
        const int16 dir = wantLast >= n        ? kSsDirBottom
                          : wantFirst <= f + 1 ? kSsDirTop
                                               : kSsDirDown;
        Request(wantFirst, wantLast, dir);
        return;
    }
    // Only the two ends are compared with what is wanted, so the held window is taken to have no
    // gaps.
    if (wantFirst < heldFirst)
        Request(wantFirst, heldFirst - 1, wantFirst <= f + 1 ? kSsDirTop : kSsDirUp);
    if (wantLast > heldLast)
        Request(heldLast + 1, wantLast, wantLast >= n ? kSsDirBottom : kSsDirDown);
}

// Any number of calls before the event loop runs lead to one fetch. The flag is cleared before
// Fetch so that changes made during it can schedule another, and widget_ as the timer's context
// drops the call if the widget is gone by then.
void TVbxSpreadSheet::Impl::ScheduleFetch() {
    if (!onDemand_ || fetchPending_ || !widget_) return;
    fetchPending_ = true;
    QTimer::singleShot(0, widget_, [this] {
        fetchPending_ = false;
        Fetch();
    });
}

void TVbxSpreadSheet::Impl::InsertRowAt(int32 row) {
    if (row < 1) return;
    if (!onDemand_) row = std::min(row, modelRows_ + 1);
    // Held rows from the row on move down by one.
    std::map<int32, Row> moved;
    // Shifted rows are gathered in a separate map because their new keys could collide with rows
    // not yet moved. Inserting at 5 with 4, 5 and 6 held leaves 4, 6 and 7, and 5 is free for the
    // new row.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first >= row) {
            moved.emplace(it->first + 1, std::move(it->second));
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    rows_.merge(moved);
    ShiftRefused(row, +1);
    std::map<int32, float> heights;
    for (auto& [r, h] : rowHeights_) heights[r >= row ? r + 1 : r] = h;
    rowHeights_ = std::move(heights);
    ShiftHidden(row, +1);
    // The new row is held when it joins the held ones (or there are none yet).
    const bool heldAround = !onDemand_ || Held(row - 1) || Held(row + 1) || WindowCount() == 0;
    if (heldAround) rows_.try_emplace(row);
    if (onDemand_) {
        // The count is the owner's (183): the row takes the last row's place.
        if (modelRows_ > 0) {
            beginRemoveRows({}, modelRows_ - 1, modelRows_ - 1);
            --modelRows_;
            endRemoveRows();
        }
        // With 100 rows the model is at 99 here, and the insertion below restores 100. A held row
        // 100 has become 101 by now, so it is discarded from modelRows_ + 2 = 101 on.
        const int32 lastHeld = rows_.empty() ? 0 : rows_.rbegin()->first;
        if (lastHeld > modelRows_ + 1) Discard(modelRows_ + 2, lastHeld);
    }
    const int32 at = std::min(row - 1, modelRows_);
    beginInsertRows({}, at, at);
    ++modelRows_;
    endInsertRows();
    RowsMoved();
}

void TVbxSpreadSheet::Impl::RowsMoved() {
    ApplyRowHeights();
    AllChanged();
    ApplyFrozen();
    ScheduleFetch();
}

// The deleted row is erased without a discard event, unlike rows that leave the window. Higher
// keys of rows, refused cells, heights and hidden rows then all move down by one, so the four stay
// in step.
void TVbxSpreadSheet::Impl::DeleteRowAt(int32 row) {
    if (row < 1) return;
    rows_.erase(row);
    std::map<int32, Row> moved;
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first > row) {
            moved.emplace(it->first - 1, std::move(it->second));
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    rows_.merge(moved);
    ShiftRefused(row, -1);
    std::map<int32, float> heights;
    for (auto& [r, h] : rowHeights_)
        if (r != row) heights[r > row ? r - 1 : r] = h;
    rowHeights_ = std::move(heights);
    ShiftHidden(row, -1);
    if (row <= modelRows_) {
        beginRemoveRows({}, row - 1, row - 1);
        --modelRows_;
        endRemoveRows();
        if (onDemand_) {
            // The count is the owner's: the last row comes back, to be fetched.
            const int32 count = std::max<int32>(onDemandRows_, 0);
            // With 100 rows on demand, deleting one leaves 99 and the model grows back to 100. A
            // count of -1 was raised to 0 above, so nothing is added then.
            if (modelRows_ < count) {
                beginInsertRows({}, modelRows_, modelRows_);
                ++modelRows_;
                endInsertRows();
            }
        }
    }
    RowsMoved();
}

void TVbxSpreadSheet::Impl::ApplyHidden(int32 row) {
    if (row < 1 || row > modelRows_) return;
    const bool hidden = hidden_.count(row) != 0;
    // A frozen row is hidden in the main view in any case, because the upper view shows it.
    if (main_) main_->setRowHidden(row - 1, hidden || row <= frozen_);
    if (frozenView_ && row <= frozen_) frozenView_->setRowHidden(row - 1, hidden);
}

// Deleting drops the row itself and moves only those after it, inserting moves the row too. From
// {3, 5, 8}, an insertion at 5 gives {3, 6, 9} and a deletion of 5 gives {3, 7}.
void TVbxSpreadSheet::Impl::ShiftHidden(int32 row, int32 delta) {
    std::set<int32> moved;
    for (int32 r : hidden_) {
        if (delta < 0 && r == row) continue;
        moved.insert(r >= row + (delta < 0 ? 1 : 0) ? r + delta : r);
    }
    hidden_ = std::move(moved);
}

}  // namespace vek
