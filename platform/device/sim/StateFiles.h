#pragma once
#include <string>
#include <vector>

namespace tlsim {

// An exclusive advisory lock on a lock file, held for the object's life. The
// parameter tool and the main program may use the same board state at once.
class FileLock
{
public:
    explicit FileLock(const std::string &lockPath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

namespace files {

bool makeDirs(const std::string &dir);
// Whole file into bytes; false when it cannot be read.
bool readAll(const std::string &path, std::vector<unsigned char> &bytes);
// As readAll, but a file that is not there gives no bytes and true: only a
// file that exists and cannot be read is false.
bool readIfPresent(const std::string &path, std::vector<unsigned char> &bytes);
// Writes through a temporary file and a rename, so a crash leaves the old file whole.
bool writeAtomic(const std::string &path, const void *data, std::size_t size);
bool appendLine(const std::string &path, const std::string &line);
// Identity of a file's current content: size, modification time in
// nanoseconds and inode (a rename-replace gives a new inode even within one
// timestamp tick). False when the file is missing.
struct Stamp
{
    long long size = -1;
    long long mtimeNs = -1;
    long long inode = -1;
    bool operator==(const Stamp &o) const { return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode; }
};
bool stamp(const std::string &path, Stamp &out);

} // namespace files
} // namespace tlsim
