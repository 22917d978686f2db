/*
 * Gives the program's settings as typed calls, with the section, key and default of each fixed
 * here. Nothing is cached: each getter goes through the profile functions to the file, so a
 * successful write is seen by the next read. The frame placement is the one setting with a format
 * of its own, written and parsed here.
 */
#include "platform/core/vekini.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/profile.h"

namespace vek {
namespace {

// A missing entry and one without a number both give 0.
int Diagnostics(const char* key) {
    return GetPrivateProfileInt("Diagnostics", key, 0, kVekIniFile);
}

}  // namespace

int GetDiagnosticsHorizontal() { return Diagnostics("horizontal"); }
int GetDiagnosticsVertical() { return Diagnostics("vertical"); }
int GetDiagnosticsParallel() { return Diagnostics("parallel"); }
int GetDiagnosticsSkipInputCheck() { return Diagnostics("skipInputCheck"); }
int GetDiagnosticsEmission() { return Diagnostics("emission"); }
int GetDiagnosticsBermOrder() { return Diagnostics("bermOrder"); }

std::size_t GetNMPlotExecutable(char* buffer, std::size_t size) {
    return GetPrivateProfileString("NMPLOT", "NMPlotExecutable", "", buffer, size, kVekIniFile);
}

std::size_t GetMasterDictionaryName(char* buffer, std::size_t size) {
    return GetPrivateProfileString("VEK", "MasterDictionary", "", buffer, size, kVekIniFile);
}

// 0 also stands for a missing entry, so callers cannot tell the two apart.
int GetCalculationWorkers() {
    return GetPrivateProfileInt("VEK", "CalculationWorkers", 0, kVekIniFile);
}

bool IsDiskSpaceCheckEnabled() {
    // Room for nine characters; a longer value is cut, which cannot turn it into "NO".
    char value[10];
    GetPrivateProfileString("VEK", "DiskSpaceCheck", "", value, sizeof value, kVekIniFile);
    for (char* p = value; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // Only "NO", in any case, turns the check off; a missing entry reads as "" and leaves it on.
    return std::strcmp(value, "NO") != 0;
}

namespace {
constexpr const char* kFramePlacementKey = "MainWindow";
// No screen is larger; a bigger number is a damaged entry, not a place.
constexpr int kMaxFrameCoordinate = 100000;
}  // namespace

std::optional<FramePlacement> GetFramePlacement() {
    const std::string text = GetPrivateProfileString("VEK", kFramePlacementKey, "", kVekIniFile);
    FramePlacement p;
    char rest = 0;
    // The last %c catches text after the fourth number: "10,20,800,600" converts 4 items,
    // "10,20,800,600x" converts 5 and "10,20,800" only 3, so the last two are refused. Trailing
    // blanks are allowed.
    if (std::sscanf(text.c_str(), " %d , %d , %d , %d %c", &p.left, &p.top, &p.width, &p.height,
                    &rest) != 4)
        return std::nullopt;
    const auto inRange = [](int v) {
        return v >= -kMaxFrameCoordinate && v <= kMaxFrameCoordinate;
    };
    // Left and top may be negative, as on a monitor left of or above the main one; width and
    // height must be positive.
    if (!inRange(p.left) || !inRange(p.top) || p.width <= 0 || p.height <= 0 ||
        p.width > kMaxFrameCoordinate || p.height > kMaxFrameCoordinate)
        return std::nullopt;
    return p;
}

bool WriteFramePlacement(const FramePlacement& p) {
    // The place alone is no settings file: with neither the file nor its defaults it is not kept.
    std::error_code error;
    // Without registered defaults the path is empty, and is_regular_file answers false for it.
    if (!std::filesystem::exists(ResolveProfilePath(kVekIniFile), error) &&
        !std::filesystem::is_regular_file(GetDefaultProfile(kVekIniFile), error))
        return false;
    // Has to stay in the order and form that GetFramePlacement scans.
    const std::string text = std::to_string(p.left) + "," + std::to_string(p.top) + "," +
                             std::to_string(p.width) + "," + std::to_string(p.height);
    return WritePrivateProfileString("VEK", kFramePlacementKey, text, kVekIniFile);
}

std::size_t GetIniString(const std::string& key, char* buffer, std::size_t size) {
    return GetPrivateProfileString("VEK", key, "", buffer, size, kVekIniFile);
}

int GetIniInt(const std::string& key) { return GetPrivateProfileInt("VEK", key, 0, kVekIniFile); }

bool WriteIniString(const std::string& key, const std::string& text) {
    return WritePrivateProfileString("VEK", key, text, kVekIniFile);
}

}  // namespace vek
