/*
 * Checks paths, creates folders and moves unusable files out of the way under a time-stamped name.
 */
#include "FileKeeper.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace steprunner {

bool pathExists(const std::string &path)
{
    struct stat st;
    // lstat() does not follow links, so a dangling link also counts as existing.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool ensureFolder(const std::string &folder)
{
    if (folder.empty())
        return false;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // EEXIST covers a folder that another process created after the stat() above.
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string setAsideBadFile(const std::string &path)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".bad-" + stamp;
    for (int n = 2; pathExists(target) && n < 1000; ++n)
        target = path + ".bad-" + stamp + "-" + std::to_string(n);

    std::string line;
    // Checked again because the loop gives up after number 999, and rename() would replace an
    // existing file.
    if (!pathExists(target) && std::rename(path.c_str(), target.c_str()) == 0) {
        line = path + " could not be read; it was kept as " + target + " and the defaults were loaded.";
    } else {
        line = path + " could not be read and could not be set aside; it was left unchanged and the defaults were loaded.";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    return line;
}

} // namespace steprunner
