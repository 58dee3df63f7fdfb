#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace trelvo::paths {
class StagedFile;
}

// The private-profile-string calls of the Windows API as a small POSIX layer,
// with their behaviour: sections and keys are matched without regard to ASCII
// letter case, the first section and key of a name count, values come trimmed
// of surrounding blanks and of one pair of enclosing quotes, and a missing
// file, section or key reads as an empty text. Texts are 8-bit bytes, passed
// through unchanged.
namespace trelvo::ini {

// The value of key in section, cut to at most bufferSize - 1 bytes (never in
// the middle of a GBK character), as a buffer of bufferSize would hold it.
std::string getPrivateProfileString(const std::string &section, const std::string &key,
                                     const std::string &fileName, std::size_t bufferSize);

// Writes key=value into section, creating the file, the section or the key
// when missing and replacing an existing value; every other line of the file
// is kept. The file is replaced through a temporary file and a rename, so a
// failed write leaves the old file whole. False when the folder is missing,
// the file is not writable, or a name or value would break the line format
// (line breaks; '=' in the key; ']' in the section).
bool writePrivateProfileString(const std::string &section, const std::string &key,
                               const std::string &value, const std::string &fileName);

struct ProfileEntry
{
    std::string section;
    std::string key;
    std::string value;
};

// Writes the entries in their order with the result of one
// writePrivateProfileString call after the other, but reads and replaces the
// file once. All or nothing: false, and the file untouched, when any entry is
// refused or the file cannot be written. No entries: true, file untouched.
bool writePrivateProfileStrings(const std::vector<ProfileEntry> &entries, const std::string &fileName);

// The same write staged beside the file (see StagedFile), for a file that is
// replaced together with others: the file itself is left alone until
// file.commit(). No entries: true, nothing staged. False, nothing staged,
// when an entry is refused or the stage cannot be written.
bool stagePrivateProfileStrings(const std::vector<ProfileEntry> &entries, const std::string &fileName,
                                trelvo::paths::StagedFile &file);

} // namespace trelvo::ini
