/*
 * Takes a stamp from stat or fstat, compares stamps by different sets of fields, and writes and
 * reads them as text. Both ways of taking one go through fromStat(), and a failed call gives the
 * default stamp, so two missing files compare equal.
 */
#include "FileStamp.h"

#include <sys/stat.h>

#include <sstream>

namespace {

std::int64_t fileTimeNs(const timespec &t)
{
    // Widened before multiplying, so that the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? fromStat(st) : FileStamp();
}

FileStamp FileStamp::ofOpen(int fd)
{
    struct stat st{};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? fromStat(st) : FileStamp();
}

FileStamp FileStamp::fromStat(const struct stat &st)
{
    FileStamp stamp;
    stamp.m_exists = true;
    stamp.m_device = st.st_dev;
    stamp.m_inode = st.st_ino;
    stamp.m_size = st.st_size;
    stamp.m_modified = fileTimeNs(st.st_mtim);
    stamp.m_changed = fileTimeNs(st.st_ctim);
    stamp.m_links = st.st_nlink;
    return stamp;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return sameContent(other) && m_changed == other.m_changed;
}

bool FileStamp::sameContent(const FileStamp &other) const
{
    return m_exists == other.m_exists && m_device == other.m_device && m_inode == other.m_inode
           && m_size == other.m_size && m_modified == other.m_modified;
}

bool FileStamp::sameFileAnyMount(const FileStamp &other) const
{
    return m_exists == other.m_exists && m_inode == other.m_inode && m_size == other.m_size
           && m_modified == other.m_modified && m_changed == other.m_changed;
}

bool FileStamp::sameHeldContent(const FileStamp &other) const
{
    // A change time going from 100 to 200 is accepted when the links went from 1 to 0, but not
    // when they stayed at 1.
    return sameContent(other) && (m_changed == other.m_changed || m_links != other.m_links);
}

std::string FileStamp::text() const
{
    if (!m_exists)
        return "-";
    std::ostringstream out;
    out << m_size << ' ' << m_modified << ' ' << m_changed << ' ' << m_inode << ' ' << m_device;
    return out.str();
}

FileStamp FileStamp::fromText(const std::string &text)
{
    std::istringstream in(text);
    FileStamp stamp;
    in >> stamp.m_size >> stamp.m_modified >> stamp.m_changed >> stamp.m_inode >> stamp.m_device;
    std::string rest;
    // Too few numbers, anything after the fifth, or a negative size gives a fresh stamp, so no
    // half-read fields get out; "-" already fails at the first number.
    if (in.fail() || (in >> rest) || stamp.m_size < 0)
        return FileStamp();
    stamp.m_exists = true;
    return stamp;
}
