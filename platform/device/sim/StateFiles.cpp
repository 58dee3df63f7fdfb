/*
 * Gives access to state files that several processes may use: locking, whole reads, replacing
 * writes, appended lines and a stamp to notice changes. The functions take no lock themselves, so
 * a caller that reads, changes and writes back must hold a FileLock throughout. File errors are
 * reported as false, or by locked() on the lock.
 */
#include "StateFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tlsim {

FileLock::FileLock(const std::string &lockPath)
{
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return;
    // Waits until the other holder lets go. A signal only interrupts the wait, so it is tried
    // again; other errors leave the object unlocked.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

namespace files {

bool makeDirs(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false when the folder already exists, so the check
    // afterwards decides.
    return std::filesystem::is_directory(dir, ec);
}

bool readAll(const std::string &path, std::vector<unsigned char> &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.clear();
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart. After an
    // error, bytes holds the part read so far.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool readIfPresent(const std::string &path, std::vector<unsigned char> &bytes)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        bytes.clear();
        return true;
    }
    return readAll(path, bytes);
}

bool writeAtomic(const std::string &path, const void *data, std::size_t size)
{
    // The temporary file lies beside the target, because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    std::FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete content. The call stands before "&& ok" so that it runs even after an earlier
    // failure.
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool appendLine(const std::string &path, const std::string &line)
{
    std::FILE *f = std::fopen(path.c_str(), "ab");
    if (!f)
        return false;
    bool ok = std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
    // Closing comes first so that it always happens; it also reports errors in writing out
    // buffered text.
    return std::fclose(f) == 0 && ok;
}

bool stamp(const std::string &path, Stamp &out)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    out.size = static_cast<long long>(st.st_size);
    out.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.inode = static_cast<long long>(st.st_ino);
    return true;
}

} // namespace files
} // namespace tlsim
