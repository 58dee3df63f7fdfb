#include "GuardedFile.h"

#include "ReadHook.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        m_error = std::strerror(m_fd < 0 || !S_ISDIR(st.st_mode) ? errno : EISDIR);
        close();
        return false;
    }
    m_regular = S_ISREG(st.st_mode);
    m_size = m_regular ? std::uint64_t(st.st_size) : 0;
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
        ssize_t r = ::pread(m_fd, static_cast<char *>(to) + got, n - got, off_t(offset + got));
        if (r < 0 && errno == ESPIPE)
            r = ::read(m_fd, static_cast<char *>(to) + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += std::size_t(r);
    }
    return got;
}
