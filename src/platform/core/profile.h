// profile.h — INI files with the private-profile rules the program relies on:
// sections and keys match case-insensitively, a missing file, section or key
// gives the default, and a write creates what is missing while keeping every
// other line of the file as it was. A bare file name means the file of that
// name in the Windows directory.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace vek {

// Where "vek.ini" and "VEKA.INI" live: $VEK_WINDOWS_DIR, else ~/.config/vek.
std::filesystem::path GetWindowsDirectory();

// A bare name ("vek.ini") resolves in the Windows directory; a path is used as it is.
std::filesystem::path ResolveProfilePath(const std::string& file);

// Gives the Windows directory the profile file (a bare name) from the defaults when it has no
// file of that name yet (the directory made as needed); a file there is never replaced. True
// when the file was copied.
bool InstallDefaultProfile(const std::string& file, const std::filesystem::path& defaults);

// The integer at the start of the value (after optional sign), else def.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file);

// Copies the value (or def) into buffer, at most size - 1 characters and a
// terminating zero; answers the number of characters copied.
std::size_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, char* buffer, std::size_t size,
                                    const std::string& file);

// The same, as a std::string without a length limit.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file);

// Writes key=value into the section, creating file and section when missing.
// Answers false when the file cannot be written; the old file is then untouched.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);

}  // namespace vek
