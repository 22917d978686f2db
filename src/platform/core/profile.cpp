/*
 * Reads and writes INI text as a plain vector of lines, loaded from disk again on every call. A
 * lookup scans the file's own lines first and then those of its registered defaults. A write loads
 * all lines, changes or inserts one entry and hands the whole vector to WriteLines, which replaces
 * the file by a rename. The state shared between calls is the mutex-guarded map of defaults, keyed
 * by the file string as given, so SetDefaultProfile has to run before the reads, writes and merges
 * that are to see them.
 */
#include "platform/core/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

namespace vek {
namespace {

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep characters above 127 from reaching tolower as negative numbers.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// False when the file is there but cannot be read, so that no write replaces what it holds.
bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    lines.clear();
    std::error_code error;
    // A missing file succeeds with no lines; only a check that itself fails gives false.
    if (!std::filesystem::exists(path, error)) return !error;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so the carriage return of a CRLF ending is still there; WriteLines
        // puts it back.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Reaching the end of the file also stops getline, so only bad() tells a real read error.
    return !in.bad();
}

// For lookups: the result is dropped, so a file that cannot be opened looks empty and the defaults
// answer.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    ReadLines(path, lines);
    return lines;
}

// "[name]" gives name; anything else is not a section header.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    // Text after the bracket is ignored: "[VEK] x" gives "VEK".
    const auto close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c", and "a=" is an entry
    // with an empty value.
    const auto eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// Held only while the map is used, not during file access.
std::mutex theDefaultsMutex;
std::map<std::string, std::filesystem::path> theDefaults;  // by the bare name

bool LookupIn(const std::vector<std::string>& lines, const std::string& section,
              const std::string& key, std::string& value) {
    bool inSection = false;
    for (const auto& line : lines) {
        std::string name, k, v;
        if (SectionName(line, name)) {
            // Set anew at each header, so a later section of the same name is searched too; the
            // first match wins.
            inSection = EqualNoCase(name, section);
        } else if (inSection && KeyValue(line, k, v) && EqualNoCase(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

// The file's own entry, else its defaults' one.
bool Lookup(const std::string& section, const std::string& key, const std::string& file,
            std::string& value) {
    // An entry with an empty value counts as found, so it hides the default.
    if (LookupIn(ReadLines(ResolveProfilePath(file)), section, key, value)) return true;
    const std::filesystem::path defaults = GetDefaultProfile(file);
    return !defaults.empty() && LookupIn(ReadLines(defaults), section, key, value);
}

// The line of the key in the section, or lines.size().
std::size_t FindEntry(const std::vector<std::string>& lines, const std::string& section,
                      const std::string& key) {
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (SectionName(lines[i], name))
            inSection = EqualNoCase(name, section);
        else if (inSection && KeyValue(lines[i], k, v) && EqualNoCase(k, key))
            return i;
    }
    return lines.size();
}

// Where a new entry of the section goes: after the section's last non-blank line (the first
// section of that name), the section added at the end of the file when it has none.
std::size_t SectionEnd(std::vector<std::string>& lines, const std::string& section) {
    // Blank lines before the next header stay below the new entry. With "[A]", "x=1", "", "[B]"
    // and section A, the header sets end to 1, "x=1" sets it to 2, and "[B]" returns 2.
    std::size_t end = lines.size();
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (SectionName(lines[i], name)) {
            if (inSection) return end;
            if (EqualNoCase(name, section)) {
                inSection = true;
                end = i + 1;
            }
        } else if (inSection && !Trim(lines[i]).empty()) {
            end = i + 1;
        }
    }
    if (inSection) return end;
    // One blank line sets the new section off from the text before it, unless the file already
    // ends with one.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section + "]");
    return lines.size();
}

// Written beside the file and renamed, so a failed write leaves the old file whole.
bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::error_code ec;
    // A failure here needs no check of its own, since opening the temporary file then fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto temp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const auto& line : lines) out << line << "\r\n";
        // Pushes the buffered text out, so that a full disk shows in the stream state before the
        // old file is replaced.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path GetWindowsDirectory() {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* dir = std::getenv("VEK_WINDOWS_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "vek";
}

std::filesystem::path ResolveProfilePath(const std::string& file) {
    const std::filesystem::path p(file);
    // "runs/vek.ini" has a parent and is kept; "vek.ini" has none and gets the directory.
    if (p.has_parent_path() || p.is_absolute()) return p;
    return GetWindowsDirectory() / p;
}

void SetDefaultProfile(const std::string& file, const std::filesystem::path& defaults) {
    const std::lock_guard<std::mutex> lock(theDefaultsMutex);
    if (defaults.empty())
        theDefaults.erase(file);
    else
        theDefaults[file] = defaults;
}

std::filesystem::path GetDefaultProfile(const std::string& file) {
    const std::lock_guard<std::mutex> lock(theDefaultsMutex);
    const auto it = theDefaults.find(file);
    // Answers a copy made under the lock, so a later SetDefaultProfile cannot change it under the
    // caller.
    return it == theDefaults.end() ? std::filesystem::path() : it->second;
}

bool MergeDefaultProfile(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path defaults = GetDefaultProfile(file);
    std::error_code error;
    if (defaults.empty() || !fs::is_regular_file(defaults, error)) return false;
    std::vector<std::string> from, lines;
    const fs::path target = ResolveProfilePath(file);
    // Both files are read before anything is changed.
    if (!ReadLines(defaults, from) || !ReadLines(target, lines)) return false;
    if (!fs::exists(target, error)) {
        fs::create_directories(target.parent_path(), error);
        // Copying the whole file keeps all its comments and layout. With copy_options::none, a
        // target that has appeared since the check is not overwritten and the merge fails.
        return fs::copy_file(defaults, target, fs::copy_options::none, error) && !error;
    }
    bool added = false;
    std::string section;
    std::vector<std::string> comments;  // those just above the entry
    for (const std::string& line : from) {
        std::string name, key, value;
        if (SectionName(line, name)) {
            section = name;
            comments.clear();
        } else if (KeyValue(line, key, value)) {
            // The search runs on the growing lines, so a key that occurs twice in a default
            // section is added once, with its first value. Entries above the first header are
            // skipped.
            if (!section.empty() && FindEntry(lines, section, key) == lines.size()) {
                comments.push_back(Trim(line));
                // SectionEnd may append lines, so it has to run before the iterators for the
                // insert are taken.
                const std::size_t at = SectionEnd(lines, section);
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), comments.begin(),
                             comments.end());
                added = true;
            }
            comments.clear();
        } else if (!Trim(line).empty() && Trim(line)[0] == ';') {
            comments.push_back(Trim(line));
        } else {
            // A blank line cuts the comments above it off from the next entry.
            comments.clear();
        }
    }
    return !added || WriteLines(target, lines);
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file) {
    std::string value;
    if (!Lookup(section, key, file, value)) return def;
    // Like the profile functions: the leading digits count, anything else gives 0.
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // The entry exists but has no number, so the answer is 0 and not def.
    if (end == value.c_str()) return 0;
    // long can be wider than int: where it has 64 bits, 3000000000 becomes 2147483647 instead of
    // wrapping.
    return static_cast<int>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file) {
    std::string value;
    // Quotes are taken off stored values only; def is answered as it is.
    if (!Lookup(section, key, file, value)) return def;
    // A value in matching quotes is answered without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::size_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, char* buffer, std::size_t size,
                                    const std::string& file) {
    if (!buffer || size == 0) return 0;
    const std::string value = GetPrivateProfileString(section, key, def, file);
    // Leaves room for the terminator: a value of 12 characters in a buffer of 10 is cut to 9.
    const std::size_t n = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
    const auto path = ResolveProfilePath(file);
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    // A file made by a write holds its defaults too, never this one entry alone.
    std::error_code error;
    if (const auto defaults = GetDefaultProfile(file);
        !std::filesystem::exists(path, error) && !defaults.empty())
        ReadLines(defaults, lines);
    if (const std::size_t at = FindEntry(lines, section, key); at < lines.size()) {
        std::string k, v;
        // Parsed again to keep the key as the file spells it, whatever case the caller used.
        KeyValue(lines[at], k, v);
        lines[at] = k + "=" + value;
    } else {
        const std::size_t end = SectionEnd(lines, section);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), key + "=" + value);
    }
    return WriteLines(path, lines);
}

}  // namespace vek
