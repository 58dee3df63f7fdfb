#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// Plain descriptor reads, writes and range copies for the PRN cuts. A range
// is copied inside the kernel (copy_file_range) and, where the file system
// refuses that, through a buffer; the bytes written are the same either way.
class FileRangeCopy
{
public:
    enum class Status { Ok, ReadFailed, WriteFailed, Cancelled };

    // Bytes moved between two looks at the cancel flag.
    static constexpr uint64_t kChunkBytes = uint64_t(64) << 20;

    // Copies length bytes of from, starting at offset, to the current
    // position of to. kernel false always takes the buffered road. A source
    // that ends early is a read failure.
    static Status copy(int from, uint64_t offset, uint64_t length, int to, bool kernel,
                       const std::atomic<bool> *cancel = nullptr);

    // size bytes at offset; false on an error or a file that ends first.
    static bool readAt(int fd, void *buffer, std::size_t size, uint64_t offset);
    static bool writeAll(int fd, const void *data, std::size_t size);
};
