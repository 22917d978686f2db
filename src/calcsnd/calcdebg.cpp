/*
 * Turns calculation text into list view lines and lets the user stop a calculation from a message
 * box. Text collects in a fixed buffer until Flush splits it at newlines, hands the lines to the
 * view and rewinds. Views come from a maker shared by the whole program, while the Cancel answer
 * is kept in the calling thread's calculation context.
 */
#include "calcsnd/calcdebg.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "calcsnd/calcctx.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"

namespace vek {

memstream::Buffer::Buffer(char* buffer, std::size_t capacity) {
    // The last place stays free for the terminating zero.
    setp(buffer, buffer + (capacity ? capacity - 1 : 0));
}

memstream::memstream(char* buffer, std::size_t capacity)
    : std::ostream(nullptr), buf_(buffer, capacity) {
    // The base is given null because buf_ is constructed after it; setting the buffer here also
    // clears the badbit that null caused.
    rdbuf(&buf_);
}

memstream::~memstream() = default;

const char* memstream::str() { return buf_.Terminate(); }

void memstream::rewind() {
    buf_.Rewind();
    clear();
}

namespace {

FListViewMaker& ListViewMaker() {
    static FListViewMaker maker;
    return maker;
}

}  // namespace

FListViewMaker SetListViewMaker(FListViewMaker maker) {
    FListViewMaker old = std::move(ListViewMaker());
    ListViewMaker() = std::move(maker);
    return old;
}

FListLines* NewListView(FRun* run) {
    if (!run || !ListViewMaker()) return nullptr;
    return ListViewMaker()(run);
}

// The base only stores pointers into buffer_, whose zeroing initializer runs after it.
debugstream::debugstream(FRun* run) : memstream(buffer_, kCapacity) {
    view_ = NewListView(run);
    if (view_) view_->Clear();
}

debugstream::~debugstream() = default;

void debugstream::Flush() {
    const char* text = str();
    if (view_) {
        if (*text == '\0') {
            view_->AppendLine("");
        } else {
            // str() terminated the text inside the buffer, so the walk stops there.
            const char* p = text;
            // "a\n\nb" gives "a", an empty line and "b"; a final newline adds no extra line.
            while (*p) {
                const char* nl = std::strchr(p, '\n');
                if (!nl) {
                    view_->AppendLine(p);
                    break;
                }
                view_->AppendLine(std::string(p, nl));
                p = nl + 1;
            }
        }
    }
    rewind();
}

int CalcBreak(TWindow* owner, const char* message, const char* sourceFile, int line) {
    char text[256];
    // Text past 255 characters is cut, so a long message loses its line and file.
    std::snprintf(text, sizeof text, "%s\nline %d of %s", message ? message : "", line,
                  sourceFile ? sourceFile : "");
    const int answer = MessageBox(owner, text, "Calc break", MB_OKCANCEL | MB_ICONSTOP);
    if (answer == IDCANCEL) {
        // Outside a calculation only the returned answer tells of the Cancel.
        if (FCalcContext* context = CurrentCalcContext()) context->calcBreakCancelled = true;
        return IDCANCEL;
    }
    return IDOK;
}

bool CalcBreakCancelled() {
    const FCalcContext* context = CurrentCalcContext();
    return context && context->calcBreakCancelled;
}

void ClearCalcBreak() {
    if (FCalcContext* context = CurrentCalcContext()) context->calcBreakCancelled = false;
}

std::ostream& operator<<(std::ostream& os, const FPoint* point) {
    if (!point) return os << "<<null FPoint>>";
    std::ostringstream text;  // default format and precision, whatever os is set to
    text << "(" << point->x_.Value() << "," << point->y_.Value() << ")";
    return os << text.str();
}

}  // namespace vek
