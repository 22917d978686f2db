#include "platform/core/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "[name]" gives name; anything else is not a section header.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    const auto close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

bool Lookup(const std::string& section, const std::string& key, const std::string& file,
            std::string& value) {
    const auto lines = ReadLines(ResolveProfilePath(file));
    bool inSection = false;
    for (const auto& line : lines) {
        std::string name, k, v;
        if (SectionName(line, name)) {
            inSection = EqualNoCase(name, section);
        } else if (inSection && KeyValue(line, k, v) && EqualNoCase(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace

std::filesystem::path GetWindowsDirectory() {
    if (const char* dir = std::getenv("VEK_WINDOWS_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "vek";
}

std::filesystem::path ResolveProfilePath(const std::string& file) {
    const std::filesystem::path p(file);
    if (p.has_parent_path() || p.is_absolute()) return p;
    return GetWindowsDirectory() / p;
}

bool InstallDefaultProfile(const std::string& file, const std::filesystem::path& defaults) {
    namespace fs = std::filesystem;
    const fs::path target = ResolveProfilePath(file);
    std::error_code error;
    if (fs::exists(target, error) || error || !fs::is_regular_file(defaults, error)) return false;
    fs::create_directories(target.parent_path(), error);
    return fs::copy_file(defaults, target, fs::copy_options::none, error) && !error;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file) {
    std::string value;
    if (!Lookup(section, key, file, value)) return def;
    // Like the profile functions: the leading digits count, anything else gives 0.
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str()) return 0;
    return static_cast<int>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file) {
    std::string value;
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
    const std::size_t n = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
    const auto path = ResolveProfilePath(file);
    auto lines = ReadLines(path);

    // Find the section; within it, the key's line or the place after its last entry.
    std::size_t sectionLine = lines.size(), insertAt = lines.size();
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (SectionName(lines[i], name)) {
            if (sectionLine != lines.size()) break;  // left our section
            if (EqualNoCase(name, section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
        } else if (sectionLine != lines.size()) {
            if (KeyValue(lines[i], k, v) && EqualNoCase(k, key)) {
                lines[i] = k + "=" + value;
                found = true;
                break;
            }
            if (!Trim(lines[i]).empty()) insertAt = i + 1;
        }
    }
    if (!found) {
        if (sectionLine == lines.size()) {
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back("[" + section + "]");
            lines.push_back(key + "=" + value);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
        }
    }

    // Write beside the file and rename, so a failed write leaves the old file whole.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const auto& line : lines) out << line << "\r\n";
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

}  // namespace vek
