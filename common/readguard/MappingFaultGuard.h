#pragma once
#include <cstddef>

// Keeps a read-only mapping of a file from ending the process when the file
// changes under it. A page of a mapped file that is cut short (truncated,
// written over as cp does) or whose medium can no longer be read (a pulled
// stick, a dropped share) raises SIGBUS when it is touched. While a range is
// guarded, such a fault inside it puts pages of zeros in place of the rest
// of the range, so that the read goes on to its end over them, and marks the
// range faulted: its reader then throws away what it read. A SIGBUS anywhere
// else goes on to the handler there was before (the crash filter).
class MappingFaultGuard
{
public:
    // How many ranges can be guarded at once.
    static constexpr int kRanges = 64;

    MappingFaultGuard() = default;
    ~MappingFaultGuard();
    MappingFaultGuard(const MappingFaultGuard &) = delete;
    MappingFaultGuard &operator=(const MappingFaultGuard &) = delete;

    // Guards the mapping [base, base + size) until release(); false when
    // kRanges are guarded already (the caller then reads without mapping).
    bool guard(const void *base, std::size_t size);
    // Before the mapping is taken away.
    void release();
    // Whether a page of the range could not be read since guard().
    bool faulted() const;

private:
    int m_range = -1;
    bool m_faulted = false; // of a range released
};
