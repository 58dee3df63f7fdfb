#include "GuardedFile.h"

#include "ReadHook.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file is not read: the call's error, or what the file is.
std::string notRegular(const struct stat &st, int error)
{
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(st.st_mode))
        return "a FIFO, not a regular file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))
        return "a device or a socket, not a regular file";
    return std::strerror(error);
}

} // namespace

GuardedFile::~GuardedFile()
{
    close();
}

bool GuardedFile::open(const std::string &path)
{
    close();
    m_error.clear();
    m_path = path;
    m_stamp = FileStamp::of(path);
    // Only a regular file is read: the open of a FIFO waits for a writer,
    // and a device or a FIFO may never end. The kind is told before the open
    // and again of what was opened, without waiting, should the name have
    // been given to another file between.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = notRegular(st, errno);
        return false;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = notRegular(st, errno);
        close();
        return false;
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags != -1)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_regular = true;
    m_size = std::uint64_t(st.st_size);
    void *base = m_size > 0 ? ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0) : MAP_FAILED;
    if (base != MAP_FAILED) {
        if (m_guard.guard(base, m_size))
            m_base = static_cast<const std::uint8_t *>(base);
        else
            ::munmap(base, m_size); // every guard is taken: read without mapping
    }
    ReadHook::reach(path, ReadHook::kOpened);
    return true;
}

void GuardedFile::close()
{
    if (m_base) {
        // The guard goes before the pages it guards.
        m_guard.release();
        ::munmap(const_cast<std::uint8_t *>(m_base), m_size);
        m_base = nullptr;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_regular = false;
    m_size = 0;
}

std::uint64_t GuardedFile::currentSize() const
{
    struct stat st{};
    return m_base ? m_size : m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

std::size_t GuardedFile::read(void *to, std::size_t n, std::uint64_t offset) const
{
    if (m_base) {
        const std::size_t got = offset < m_size ? std::size_t(std::min<std::uint64_t>(n, m_size - offset)) : 0;
        std::memcpy(to, m_base + offset, got);
        return got;
    }
    std::size_t got = 0;
    while (got < n && m_fd >= 0) {
        const ssize_t r = ::pread(m_fd, static_cast<char *>(to) + got, n - got, off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += std::size_t(r);
    }
    return got;
}
