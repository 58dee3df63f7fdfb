#pragma once
#include "FileStamp.h"
#include "MappingFaultGuard.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A picture file opened for a decoder: mapped read-only, whole, and guarded
// against the file changing under it (cut short or written over while it is
// read: a page it no longer has reads as zeros and faulted() says so,
// instead of ending the program), or, where it is not mapped (empty when
// opened, not mappable, or while every guard is taken), read with plain
// reads, whose failure is a return value. Its stamp is noted as it is
// opened, so that a file written over in place is told too. Only a regular
// file opens: a FIFO, a device or a socket named as a picture is refused at
// once, never waited for.
class GuardedFile
{
public:
    GuardedFile() = default;
    ~GuardedFile();
    GuardedFile(const GuardedFile &) = delete;
    GuardedFile &operator=(const GuardedFile &) = delete;

    // path: the file's name in the system's encoding (QFile::encodeName).
    // False when it cannot be opened or is no regular file (error() says
    // why); never waits.
    bool open(const std::string &path);
    void close();
    const std::string &path() const { return m_path; }
    const std::string &error() const { return m_error; }

    bool isRegular() const { return m_regular; }
    bool isMapped() const { return m_base != nullptr; }
    const std::uint8_t *base() const { return m_base; }
    // The size as it was opened (the mapping's).
    std::uint64_t size() const { return m_size; }
    // The size as it is now (the mapping's where mapped).
    std::uint64_t currentSize() const;
    // Up to n bytes at offset, from the mapping or the file; fewer at its
    // end.
    std::size_t read(void *to, std::size_t n, std::uint64_t offset) const;

    // Whether a page of the mapping could not be read since it was opened.
    bool faulted() const { return m_guard.faulted(); }
    // Whether what was read of it may not be the file's: a page could not be
    // read, or the file was cut short, written over or replaced (its stamp
    // is not the same) since it was opened.
    bool changedSinceOpened() const { return faulted() || FileStamp::of(m_path) != m_stamp; }

private:
    std::string m_path;
    std::string m_error;
    FileStamp m_stamp; // as it was opened
    int m_fd = -1;
    bool m_regular = false;
    const std::uint8_t *m_base = nullptr;
    std::uint64_t m_size = 0;
    MappingFaultGuard m_guard;
};
