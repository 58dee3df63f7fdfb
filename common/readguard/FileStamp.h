#pragma once
#include <cstdint>
#include <string>

struct stat;

// Which file a path names and the state of its content: its device and
// inode, size and the times it was last written and changed. A file cut
// short, written over or replaced while it is read has another stamp after
// the read than before it, so that its reader throws away what it read.
class FileStamp
{
public:
    // path: the file's name in the system's encoding (QFile::encodeName).
    static FileStamp of(const std::string &path);
    // The file an open descriptor reads, whatever names it now.
    static FileStamp ofOpen(int fd);

    bool exists() const { return m_exists; }
    // The same file, not changed in any way: also its change time, which no
    // copy or write can keep (a copy that keeps the write time, a write of
    // as many bytes within the write time's grain).
    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
    // The same file with the same content: its device, inode, size and
    // write time. What changes with a new name or link count (the change
    // time) is left out: a file renamed, linked or unlinked keeps its content.
    bool sameContent(const FileStamp &other) const;
    // The same file, not changed in any way, whatever device number its
    // folder's mount has now: a share or disk mounted again keeps its
    // inodes, sizes and times, not its device number.
    bool sameFileAnyMount(const FileStamp &other) const;
    // Read again through its descriptor: the content as it was. The change
    // time counts unless the file's links changed with it (its name removed,
    // or another file renamed over it), which leaves the content as it was.
    bool sameHeldContent(const FileStamp &other) const;

    // "size written changed inode device" in decimal, "-" without a file; a
    // text that is not one reads back as no file.
    std::string text() const;
    static FileStamp fromText(const std::string &text);

private:
    static FileStamp fromStat(const struct stat &st);

    bool m_exists = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::int64_t m_size = 0;
    std::int64_t m_modified = 0; // nanoseconds
    std::int64_t m_changed = 0;  // nanoseconds
    std::uint64_t m_links = 0;   // not in the text: a file's links are its names here and now
};
