#include "StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

} // namespace

std::string StagedFile::temporaryName(const std::string &target, unsigned n)
{
    return target + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(n);
}

StagedFile::~StagedFile()
{
    discard();
}

bool StagedFile::stage(const std::string &path, const void *data, std::size_t size, bool sync)
{
    static std::atomic<unsigned> counter{0};
    discard();
    m_replaced = false;
    // A link stays a link: its target gets the new content, written beside
    // the target so that the rename stays within one folder.
    const std::string target = followLinks(path);
    if (target.empty())
        return false;
    struct stat st{};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Checked with the effective credentials, as an open for writing checks.
    if (exists && (S_ISDIR(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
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
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    m_target = target;
    m_temp = tmp;
    m_sync = sync;
    return true;
}

bool StagedFile::commit()
{
    if (m_temp.empty())
        return false;
    const bool renamed = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (!renamed) {
        discard();
        return false;
    }
    m_temp.clear();
    m_replaced = true;
    return !m_sync || syncFolder(folderOf(m_target));
}

void StagedFile::discard()
{
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

} // namespace trelvo::paths
