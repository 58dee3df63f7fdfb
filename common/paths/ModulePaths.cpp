/*
 * Finds the folders a program and its libraries live in, and builds or checks paths below them.
 * Folders come from the system's own record of the running executable or loaded module. Path
 * checks compare canonical forms, and the caseless lookup ends with that same check.
 */
#include "ModulePaths.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace trelvo::paths {

std::string executableDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string moduleDir(const void *addressInModule)
{
    Dl_info info{};
    if (addressInModule && dladdr(addressInModule, &info) && info.dli_fname && info.dli_fname[0]) {
        std::error_code ec;
        // Links are resolved first, so the result is the folder of the real library file, not of a
        // link to it.
        fs::path p = fs::canonical(info.dli_fname, ec);
        if (!ec)
            return p.parent_path().string();
    }
    return executableDir();
}

std::string join(const std::string &dir, const std::string &relative)
{
    std::string rel = relative;
    for (char &c : rel)
        if (c == '\\')
            c = '/';
    // Leading separators go, so "\data\a" joined to "/opt" gives "/opt/data/a". A ".." part is
    // kept as it is.
    while (!rel.empty() && rel.front() == '/')
        rel.erase(rel.begin());
    if (dir.empty())
        return rel;
    if (dir.back() == '/')
        return dir + rel;
    return dir + "/" + rel;
}

bool isPlainFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false; // a drive letter
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values and refused as
    // control characters.
    for (unsigned char c : name)
        if (c < 0x20)
            return false;
    return true;
}

bool isInside(const std::string &folder, const std::string &path)
{
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto b = base.begin();
    auto t = target.begin();
    // Compared part by part, not as text: "/a/bc" is not inside "/a/b". The folder itself counts
    // as inside.
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *b != *t)
            return false;
    }
    return true;
}

std::string resolveCaseless(const std::string &base, const std::string &relative)
{
    std::string rel = relative;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    if (rel.empty() || rel.front() == '/' || rel.find(':') != std::string::npos)
        return {};
    std::string current = base;
    std::size_t start = 0;
    while (start <= rel.size()) {
        std::size_t slash = rel.find('/', start);
        std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Past the last part, start becomes size + 1, which ends the loop: "wave/xp600" gives
        // "wave" with start 5, then "xp600" with start 11.
        start = slash == std::string::npos ? rel.size() + 1 : slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return {};
        std::error_code ec;
        std::string exact = current + "/" + part;
        // An exact match wins over names that differ only in case; without one, the first match
        // the folder listing yields is taken.
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        std::string found;
        for (const auto &entry : fs::directory_iterator(current, ec)) {
            std::string name = entry.path().filename().string();
            if (strcasecmp(name.c_str(), part.c_str()) == 0) {
                found = entry.path().string();
                break;
            }
        }
        if (found.empty())
            return {};
        current = found;
    }
    // Parts of ".." are already refused, but a symbolic link on the way can still lead out of
    // base.
    return isInside(base, current) ? current : std::string();
}

} // namespace trelvo::paths
