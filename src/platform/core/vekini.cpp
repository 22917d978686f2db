#include "platform/core/vekini.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/profile.h"

namespace vek {
namespace {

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

int GetCalculationWorkers() {
    return GetPrivateProfileInt("VEK", "CalculationWorkers", 0, kVekIniFile);
}

bool IsDiskSpaceCheckEnabled() {
    char value[10];
    GetPrivateProfileString("VEK", "DiskSpaceCheck", "", value, sizeof value, kVekIniFile);
    for (char* p = value; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return std::strcmp(value, "NO") != 0;
}

std::size_t GetIniString(const std::string& key, char* buffer, std::size_t size) {
    return GetPrivateProfileString("VEK", key, "", buffer, size, kVekIniFile);
}

int GetIniInt(const std::string& key) { return GetPrivateProfileInt("VEK", key, 0, kVekIniFile); }

bool WriteIniString(const std::string& key, const std::string& text) {
    return WritePrivateProfileString("VEK", key, text, kVekIniFile);
}

}  // namespace vek
