// tblstream.cpp — the cell streams.
#include "tables/tblstream.h"

#include <charconv>
#include <cmath>

namespace vek {

// Builds the text of a row in one shared buffer, text_: the put functions append to it, and
// EndCell and EndRow close cells and lines with the marks the derived stream chooses. spreadstream
// writes texts as they stand and can pad them, while exportstream quotes them and keeps count of
// the cells it has ended. Numbers and the fixed words go in unquoted through the base class.
// Because text and counts carry on from call to call, a stream used again for a new row needs
// Rewind first.
void tablestream::Raw(std::string_view text) { text_.append(text); }

void tablestream::ApplyWidth(size_t start) {
    // Only pads, never cuts: at width 8 "Stop" gets four blanks, while a text of eight or more
    // characters stays as it is. The width is cleared either way, so it serves one text.
    if (width_ > 0 && text_.size() - start < static_cast<size_t>(width_))
        text_.append(static_cast<size_t>(width_) - (text_.size() - start), ' ');
    width_ = 0;
}

tablestream& tablestream::EndCell() {
    text_.push_back(Separator());
    return *this;
}

tablestream& tablestream::PadCell() {
    if (PadsCells()) text_.push_back(' ');
    return *this;
}

tablestream& tablestream::EndRow() {
    text_.append(PadsCells() ? "\r\n" : "\n");
    return *this;
}

tablestream& tablestream::Int(long value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, end);
    return *this;
}

// Fixed-point in the C locale whatever the user's locale says.
tablestream& tablestream::Float(double value) {
    // Large enough for the biggest double in fixed notation, 309 digits before the point, with
    // sign and decimals. If the conversion fails, nothing is appended.
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision_);
    if (ec == std::errc()) text_.append(buffer, end);
    return *this;
}

namespace {
std::string_view Word(int code, std::initializer_list<const char*> words) {
    // A code outside the list, negative ones included, gives "<unknown>" instead of reading past
    // the words.
    if (code >= 0 && code < static_cast<int>(words.size())) return *(words.begin() + code);
    return "<unknown>";
}
}  // namespace

tablestream& tablestream::PutPavementType(int type) {
    Raw(Word(type, {"Average", "DGAC", "OGAC", "PCC"}));
    return *this;
}

tablestream& tablestream::PutControlDevice(int device) {
    Raw(Word(device, {"", "Stop", "Signal", "Toll", "Onramp"}));
    return *this;
}

tablestream& tablestream::PutVehicleType(int type) {
    Raw(Word(type, {"Autos", "MTrucks", "HTrucks", "Buses", "Motorcycles", "User 1", "User 2",
                    "User 3", "User 4"}));
    return *this;
}

tablestream& tablestream::PutTrafficMetric(int metric) {
    Raw(Word(metric, {"LAeq1h", "LAeq1h", "Ldn", "Lden"}));
    return *this;
}

void spreadstream::PutText(std::string_view text) {
    size_t start = text_.size();
    text_.append(text);
    ApplyWidth(start);
}

void spreadstream::PutChar(char c) { text_.push_back(c); }

void exportstream::PutText(std::string_view text) {
    text_.push_back('"');
    for (char c : text) {
        if (c == '"') text_.push_back('"');
        text_.push_back(c);
    }
    text_.push_back('"');
}

void exportstream::PutChar(char c) {
    char text[1] = {c};
    PutText(std::string_view(text, 1));
}

tablestream& exportstream::EndCell() {
    // Nothing written since the last separator means an empty cell, which is exported as a pair of
    // quotes.
    if (text_.size() <= lastCellEnd_) text_.append("\"\"");
    text_.push_back(',');
    lastCellEnd_ = text_.size();
    ++cellsEnded_;
    return *this;
}

// The line end closes the last cell, so the loop stops one cell short. With 5 columns, 2 cells
// ended and a third written, EndCell runs twice, which makes four commas and so five cells. With
// columns_ at 0 the loop does not run.
tablestream& exportstream::EndRow() {
    while (cellsEnded_ + 1 < columns_) EndCell();
    return tablestream::EndRow();
}

double tenths(double x) {
    // The shift is a little over half a tenth, so a half stored slightly too low still rounds away
    // from zero: 0.25 becomes 0.3001 and is cut to 0.3, and -0.25 gives -0.3.
    double shifted = x >= 0 ? x + 0.0501 : x - 0.0501;
    return std::trunc(shifted * 10.0) / 10.0;
}

}  // namespace vek
