#include "ModulePaths.h"

#include <dlfcn.h>
#include <filesystem>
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
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *b != *t)
            return false;
    }
    return true;
}

} // namespace trelvo::paths
