/*
 * Moves byte ranges between descriptors, finishing short reads and writes and checking a cancel
 * flag between chunks. copy() tries the kernel first and turns to bufferedCopy() only while
 * nothing has been written; readAt() and writeAll() share the loop in whole(). Bytes already
 * written stay in the target after a failure or a cancel, so the caller has to deal with the
 * partial output.
 */
#include "FileRangeCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kBufferBytes = std::size_t(1) << 20;

// Repeats a read or write until size bytes are through; a call that moves
// nothing (end of file, full disk) or fails ends it with false.
template <typename Call>
bool whole(std::size_t size, Call call)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = call(done);
        // A signal interrupted the call before it moved anything, so the same position is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

// Errors by which a file system (or an older kernel) refuses the kernel copy
// without having written anything.
bool refusedByFileSystem(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF
           || error == ETXTBSY || error == EPERM;
}

FileRangeCopy::Status bufferedCopy(int from, uint64_t offset, uint64_t length, int to,
                                   const std::atomic<bool> *cancel)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferBytes]);
    if (!buffer)
        return FileRangeCopy::Status::ReadFailed;
    uint64_t sinceCheck = 0;
    while (length > 0) {
        // The buffer holds 1 MiB and kChunkBytes is 64 MiB, so the flag is read after every 64
        // full buffers.
        if (sinceCheck >= FileRangeCopy::kChunkBytes) {
            if (cancelled(cancel))
                return FileRangeCopy::Status::Cancelled;
            sinceCheck = 0;
        }
        const std::size_t n = std::size_t(std::min<uint64_t>(length, kBufferBytes));
        if (!FileRangeCopy::readAt(from, buffer.get(), n, offset))
            return FileRangeCopy::Status::ReadFailed;
        if (!FileRangeCopy::writeAll(to, buffer.get(), n))
            return FileRangeCopy::Status::WriteFailed;
        offset += n;
        length -= n;
        sinceCheck += n;
    }
    return FileRangeCopy::Status::Ok;
}

} // namespace

bool FileRangeCopy::readAt(int fd, void *buffer, std::size_t size, uint64_t offset)
{
    auto *p = static_cast<char *>(buffer);
    // pread() leaves the descriptor's own position alone, so reads at any offset do not disturb
    // each other.
    return whole(size, [&](std::size_t done) { return ::pread(fd, p + done, size - done, off_t(offset + done)); });
}

bool FileRangeCopy::writeAll(int fd, const void *data, std::size_t size)
{
    const auto *p = static_cast<const char *>(data);
    return whole(size, [&](std::size_t done) { return ::write(fd, p + done, size - done); });
}

FileRangeCopy::Status FileRangeCopy::copy(int from, uint64_t offset, uint64_t length, int to, bool kernel,
                                          const std::atomic<bool> *cancel)
{
    if (cancelled(cancel))
        return Status::Cancelled;
    if (!kernel)
        return bufferedCopy(from, offset, length, to, cancel);
    loff_t in = loff_t(offset);
    uint64_t left = length;
    bool first = true;
    while (left > 0) {
        const std::size_t n = std::size_t(std::min(left, kChunkBytes));
        // The kernel advances in itself, while the null offset makes it write at the position of
        // to and move that on. It may copy less than n, so only got is subtracted.
        const ssize_t got = ::copy_file_range(from, &in, to, nullptr, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Only the first call may fall back: offset and length still describe the whole range
        // then. After a partial copy the buffered road would write the start twice.
        if (got < 0 && first && refusedByFileSystem(errno))
            return bufferedCopy(from, offset, length, to, cancel);
        if (got < 0)
            return errno == EIO ? Status::ReadFailed : Status::WriteFailed;
        if (got == 0)
            return Status::ReadFailed; // the source ended before the range did
        first = false;
        left -= uint64_t(got);
        // Not asked once the last byte is through, so a finished copy reports Ok even if the flag
        // was set meanwhile.
        if (left > 0 && cancelled(cancel))
            return Status::Cancelled;
    }
    return Status::Ok;
}
