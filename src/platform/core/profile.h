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

// The defaults of a profile file (the bare name its readers and writers use): an entry the file
// lacks is read from them, a write that makes the file starts from them, and MergeDefaultProfile
// adds them to it. An empty path forgets them.
void SetDefaultProfile(const std::string& file, const std::filesystem::path& defaults);
std::filesystem::path GetDefaultProfile(const std::string& file);

// Adds to the profile file each entry of its defaults that it lacks, with the comment lines just
// above the entry, after the last entry of its section (the section added when missing); the
// file is made from the defaults when there is none (its directory made as needed). An entry the
// file has, even an empty one, is never changed. True when the file holds every default entry
// afterwards; false when there are no defaults to read or the file cannot be read or written
// (it is then left as it was).
bool MergeDefaultProfile(const std::string& file);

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
