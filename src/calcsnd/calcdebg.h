// calcdebg.h — what the calculation reports besides results: an in-memory text
// stream, a debug stream whose lines go to a list view of the run, the
// "Calc break" box for broken internal conditions, and the text of a point.
#pragma once
#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/core/types.h"

namespace vek {

class FPoint;
class FRun;  // the open run; only handed through to the views

// A text output stream over a caller's buffer of fixed capacity. One place is
// kept for the terminating zero; text beyond the capacity is lost and puts the
// stream in its error state until it is rewound.
class memstream : public std::ostream {
public:
    memstream(char* buffer, std::size_t capacity);
    ~memstream() override;
    memstream(const memstream&) = delete;
    memstream& operator=(const memstream&) = delete;

    // The text written since the start, terminated with a zero.
    const char* str();
    // How many characters were written since the start.
    std::size_t pcount() const { return buf_.Count(); }
    // Write position back to the start of the buffer, error state cleared.
    void rewind();

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(char* buffer, std::size_t capacity);
        std::size_t Count() const { return static_cast<std::size_t>(pptr() - pbase()); }
        char* Terminate() {
            *pptr() = '\0';
            return pbase();
        }
        void Rewind() { setp(pbase(), epptr()); }
    };
    Buffer buf_;
};

// The lines of a list view of a run, as the calculation writes them. The views
// layer implements it and installs how a run opens a new one.
class FListLines {
public:
    virtual ~FListLines() = default;
    virtual void Clear() = 0;
    virtual void AppendLine(const std::string& text) = 0;
    // Stores the caption; the view shows it with the run's title.
    virtual void SetCaption(const std::string& /*caption*/) {}
};

// Opens a new list view of the run; the view belongs to the run's document.
using FListViewMaker = std::function<FListLines*(FRun*)>;
// Installs the maker and answers the one it replaces (none: no list views).
FListViewMaker SetListViewMaker(FListViewMaker maker);
// A new list view of the run, or null without a run or a maker.
FListLines* NewListView(FRun* run);

// A stream whose text goes, at each Flush, as lines to a new list view of the run.
class debugstream : public memstream {
public:
    static constexpr std::size_t kCapacity = 256;  // including the terminating zero

    // With a run: opens a new list view of it and empties it; without one the
    // flushed text is discarded.
    explicit debugstream(FRun* run);
    ~debugstream() override;

    // Sends the text since the last flush to the view, one line per newline
    // (an empty text gives one empty line), and empties the stream.
    void Flush();

    FListLines* GetView() const { return view_; }

private:
    FListLines* view_ = nullptr;  // not owned: it stays open with its lines
    char buffer_[kCapacity] = {};
};

// The box for a broken internal condition of the calculation and of other long
// operations: caption "Calc break", text "<message>\nline <line> of <file>",
// stop icon, OK and Cancel. Answers IDOK or IDCANCEL. Cancel does not end the
// program: it asks the operation under way to stop, which the operation learns
// from the answer or from CalcBreakCancelled().
int CalcBreak(TWindow* owner, const char* message, const char* sourceFile, int line);

// True once a CalcBreak box was answered with Cancel in the calculation in
// force (its context records it), until ClearCalcBreak; false outside one.
bool CalcBreakCancelled();
void ClearCalcBreak();

// "(x,y)" in the general format with six significant digits whatever the
// stream's own settings; "<<null FPoint>>" for none.
std::ostream& operator<<(std::ostream& os, const FPoint* point);

}  // namespace vek
