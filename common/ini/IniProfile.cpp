#include "IniProfile.h"

#include "IniDocument.h"
#include "StagedFile.h"

#include <mutex>

namespace trelvo::ini {
namespace {

// Read-modify-write of one file must not interleave between threads.
std::mutex &writeMutex()
{
    static std::mutex m;
    return m;
}

// The file with the entries applied, staged beside it; nothing without entries.
bool stageEntries(const std::vector<ProfileEntry> &entries, const std::string &fileName,
                  trelvo::paths::StagedFile &file)
{
    for (const ProfileEntry &e : entries)
        if (!IniDocument::acceptsEntry(e.section, e.key, e.value))
            return false;
    if (entries.empty())
        return true;
    IniDocument doc;
    doc.load(fileName); // a missing file starts empty
    for (const ProfileEntry &e : entries)
        doc.setValue(e.section, e.key, e.value);
    const std::string text = doc.text();
    return file.stage(fileName, text.data(), text.size());
}

} // namespace

std::string getPrivateProfileString(const std::string &section, const std::string &key,
                                    const std::string &fileName, std::size_t bufferSize)
{
    IniDocument doc;
    if (bufferSize == 0 || !doc.load(fileName))
        return {};
    return doc.value(section, key, bufferSize);
}

bool writePrivateProfileString(const std::string &section, const std::string &key,
                               const std::string &value, const std::string &fileName)
{
    return writePrivateProfileStrings({ProfileEntry{section, key, value}}, fileName);
}

bool writePrivateProfileStrings(const std::vector<ProfileEntry> &entries, const std::string &fileName)
{
    trelvo::paths::StagedFile file;
    // The lock covers the replace too: a write between read and replace would be lost.
    std::lock_guard<std::mutex> lock(writeMutex());
    return stageEntries(entries, fileName, file) && (!file.isStaged() || file.commit());
}

bool stagePrivateProfileStrings(const std::vector<ProfileEntry> &entries, const std::string &fileName,
                                trelvo::paths::StagedFile &file)
{
    std::lock_guard<std::mutex> lock(writeMutex());
    return stageEntries(entries, fileName, file);
}

} // namespace trelvo::ini
