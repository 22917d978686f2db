// ptstring.h — the database's string type for stored names and notes.
#pragma once
#include <compare>
#include <string>

namespace vek {

// Null text counts as empty everywhere: constructing or assigning from it stores "", appending it
// changes nothing, and comparing with it asks whether the string is empty.
class PtString {
public:
    PtString() = default;
    PtString(const char* text) : text_(text ? text : "") {}  // NOLINT: implicit like the database's
    PtString(const std::string& text) : text_(text) {}       // NOLINT
    explicit PtString(long number) : text_(std::to_string(number)) {}
    explicit PtString(int number) : text_(std::to_string(number)) {}

    const char* c_str() const { return text_.c_str(); }
    // The pointer belongs to text_, so it holds only until this string is changed or destroyed;
    // one taken from a temporary must not be kept.
    operator const char*() const { return text_.c_str(); }  // NOLINT: read back as text
    const std::string& str() const { return text_; }
    std::size_t Length() const { return text_.size(); }
    bool IsEmpty() const { return text_.empty(); }

    PtString& operator=(const char* text) {
        text_ = text ? text : "";
        return *this;
    }
    PtString& operator+=(const PtString& other) {
        text_ += other.text_;
        return *this;
    }
    PtString& operator+=(const char* text) {
        if (text) text_ += text;
        return *this;
    }
    // The left operand is taken by value, so the append works on a copy.
    friend PtString operator+(PtString a, const PtString& b) { return a += b; }
    friend PtString operator+(PtString a, const char* b) { return a += b; }

    friend bool operator==(const PtString& a, const PtString& b) { return a.text_ == b.text_; }
    friend bool operator==(const PtString& a, const char* b) { return a.text_ == (b ? b : ""); }
    // The order goes by character code, not by alphabet: "B" (66) sorts before "a" (97).
    friend std::strong_ordering operator<=>(const PtString& a, const PtString& b) {
        return a.text_ <=> b.text_;
    }

private:
    std::string text_;
};

}  // namespace vek
