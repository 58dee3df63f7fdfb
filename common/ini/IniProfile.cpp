#include "IniProfile.h"

#include "IniDocument.h"

#include <mutex>

namespace trelvo::ini {
namespace {

// Read-modify-write of one file must not interleave between threads.
std::mutex &writeMutex()
{
    static std::mutex m;
    return m;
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
    for (const ProfileEntry &e : entries)
        if (!IniDocument::acceptsEntry(e.section, e.key, e.value))
            return false;
    if (entries.empty())
        return true;

    std::lock_guard<std::mutex> lock(writeMutex());
    IniDocument doc;
    doc.load(fileName); // a missing file starts empty
    for (const ProfileEntry &e : entries)
        doc.setValue(e.section, e.key, e.value);
    return doc.save(fileName);
}

} // namespace trelvo::ini
