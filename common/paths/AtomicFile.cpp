#include "AtomicFile.h"
#include "StagedFile.h"

#include <fstream>
#include <iterator>

namespace trelvo::paths {

namespace {

bool replaceFile(const std::string &path, const void *data, std::size_t size, bool sync)
{
    StagedFile file;
    return file.stage(path, data, size, sync) && file.commit();
}

} // namespace

bool writeFileAtomically(const std::string &path, const void *data, std::size_t size)
{
    return replaceFile(path, data, size, true);
}

bool copyFileAtomically(const std::string &from, const std::string &to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return writeFileAtomically(to, bytes);
}

bool writeCacheFileAtomically(const std::string &path, const void *data, std::size_t size)
{
    return replaceFile(path, data, size, false);
}

} // namespace trelvo::paths
