#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

namespace trelvo::paths {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names once its symbolic links are followed (the
// target need not exist yet); empty for a loop or an unreadable link.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> target(st.st_size > 0 ? std::size_t(st.st_size) + 1 : 4096);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || std::size_t(n) >= target.size())
            return {};
        const std::string text(target.data(), std::size_t(n));
        path = text[0] == '/' ? text : folderOf(path) + "/" + text;
    }
    return {};
}

// Makes the rename itself durable: without it a power cut can bring the old
// directory entry, and so the old file, back. A file system that cannot sync
// a folder says EINVAL; the rename has been done there all the same.
bool syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

constexpr char kTemporaryMark[] = ".tmp.";

std::string temporaryName(const std::string &target, unsigned n)
{
    return target + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(n);
}

bool allDigits(const std::string &text)
{
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

// <file>.tmp.<pid>.<n>, read from the end (<file> may hold dots): the
// file's name and the writer's process, or false.
bool parseTemporaryName(const std::string &name, std::string *file, pid_t *pid)
{
    const std::size_t counterDot = name.rfind('.');
    if (counterDot == std::string::npos || counterDot == 0 || !allDigits(name.substr(counterDot + 1)))
        return false;
    const std::size_t pidDot = name.rfind('.', counterDot - 1);
    if (pidDot == std::string::npos || !allDigits(name.substr(pidDot + 1, counterDot - pidDot - 1)))
        return false;
    const std::string mark = kTemporaryMark;
    const std::size_t markEnd = pidDot + 1;
    if (markEnd <= mark.size() || name.compare(markEnd - mark.size(), mark.size(), mark) != 0)
        return false;
    const long long number = std::stoll(name.substr(pidDot + 1, counterDot - pidDot - 1));
    // No writer of ours had a number no process can have.
    if (number <= 0 || number != static_cast<long long>(static_cast<pid_t>(number)))
        return false;
    *file = name.substr(0, markEnd - mark.size());
    *pid = static_cast<pid_t>(number);
    return true;
}

// A process of that number runs (another user's counts too).
bool processRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool replaceFile(const std::string &path, const void *data, std::size_t size, bool sync)
{
    static std::atomic<unsigned> counter{0};
    // A link stays a link: its target gets the new content, written beside
    // the target so that the rename stays within one folder.
    const std::string target = followLinks(path);
    if (target.empty())
        return false;
    struct stat st{};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;
    const std::string tmp = temporaryName(target, counter.fetch_add(1));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char *bytes = static_cast<const char *>(data);
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && exists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // A preview is a cache that can be made again: it does not wait for the
    // disk, which may still be flushing gigabytes of another file.
    if (ok && sync)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return !sync || syncFolder(folderOf(target));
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

std::vector<std::string> removeStaleTemporaryFiles(const std::string &folder,
                                                   const std::function<bool(const std::string &fileName)> &isOwnFile)
{
    std::vector<std::string> removed;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return removed;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string file;
        pid_t pid = 0;
        if (!parseTemporaryName(name, &file, &pid) || !isOwnFile(file) || processRuns(pid))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    ::closedir(dir);
    return removed;
}

} // namespace trelvo::paths
