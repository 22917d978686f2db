// vekini.h — the program's installation-wide settings in "vek.ini". Values are
// read from the file at every use, so an edit takes effect at the next use.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace vek {

constexpr const char* kVekIniFile = "vek.ini";

int GetDiagnosticsHorizontal();
int GetDiagnosticsVertical();
int GetDiagnosticsParallel();
int GetDiagnosticsSkipInputCheck();
int GetDiagnosticsEmission();
int GetDiagnosticsBermOrder();

// Text readers copy at most size - 1 characters and answer how many they copied.
std::size_t GetNMPlotExecutable(char* buffer, std::size_t size);
std::size_t GetMasterDictionaryName(char* buffer, std::size_t size);

// [VEK] CalculationWorkers: how many threads a calculation may use; 0 (or no
// entry) leaves it to the number of cores.
int GetCalculationWorkers();

// On unless [VEK] DiskSpaceCheck says NO (in any letter case).
bool IsDiskSpaceCheckEnabled();

// The main window's place between sessions ([VEK] MainWindow=left,top,width,height in
// screen pixels): none when the entry is missing or is not four numbers with a size.
struct FramePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FramePlacement&) const = default;
};
std::optional<FramePlacement> GetFramePlacement();
// False, keeping nothing, when there is neither a vek.ini nor its defaults to make one from.
bool WriteFramePlacement(const FramePlacement& placement);

// Generic access to section [VEK].
std::size_t GetIniString(const std::string& key, char* buffer, std::size_t size);
int GetIniInt(const std::string& key);
bool WriteIniString(const std::string& key, const std::string& text);

}  // namespace vek
