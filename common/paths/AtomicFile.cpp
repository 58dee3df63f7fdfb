#include "AtomicFile.h"

#include <fcntl.h>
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
    const std::string tmp = target + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1));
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

} // namespace trelvo::paths
