// module.h — a program module and its string table. Every message the program
// shows is a string-table text loaded by number; the resources library fills
// the application module's table at start-up.
#pragma once
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "platform/core/types.h"

namespace vek {

class TModule {
public:
    explicit TModule(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    void AddString(uint32 id, std::string text) { strings_[id] = std::move(text); }
    // The text of that number, or nullptr when the table has none.
    const std::string* FindString(uint32 id) const;

private:
    std::string name_;
    std::map<uint32, std::string> strings_;
};

// The program's own module (its string table, menus and dialogs).
TModule& ApplicationModule();

// The application module's text of that number, or "" when the table has none.
std::string ApplicationText(uint32 id);

// The same text with its printf fields ("%s", "%d" ...) filled in from the
// values, as long as it needs; the text as it stands when it cannot be filled.
template <class First, class... Rest>
std::string ApplicationText(uint32 id, First first, Rest... rest) {
    const std::string pattern = ApplicationText(id);
    const int n = std::snprintf(nullptr, 0, pattern.c_str(), first, rest...);
    if (n <= 0) return pattern;
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern.c_str(), first, rest...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Holder of one string-table text, loaded into a buffer of fixed size.
class FResourceString {
public:
    FResourceString(const TModule* module, int16 size);
    ~FResourceString();
    FResourceString(const FResourceString&) = delete;
    FResourceString& operator=(const FResourceString&) = delete;

    // The text of that number cut to the buffer's size, or "" when there is no
    // buffer or no such text. Valid until the next Load or the holder's end.
    const char* Load(uint32 id);

private:
    const TModule* module_;
    int16 size_;
    char* buffer_ = nullptr;  // size + 1 characters, owned
};

}  // namespace vek
