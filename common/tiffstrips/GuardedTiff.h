#pragma once
#include "GuardedFile.h"

#include <tiffio.h>

#include <cstdint>

// libtiff's access to a GuardedFile: its reads and its guarded mapping,
// never a mapping of libtiff's own. Lives as long as the TIFF it opened.
class GuardedTiff
{
public:
    explicit GuardedTiff(const GuardedFile &file) : m_file(file) {}
    GuardedTiff(const GuardedTiff &) = delete;
    GuardedTiff &operator=(const GuardedTiff &) = delete;

    // Opens the file's first directory; null where libtiff cannot. Closing
    // the TIFF leaves the file open.
    TIFF *open(TIFFOpenOptions *options);
    // As open, with libtiff's errors and warnings kept quiet: the caller
    // turns a TIFF that cannot be read into its own result. maxAlloc, when
    // not 0, is libtiff's own bound of any one buffer it takes.
    TIFF *openSilently(std::uint64_t maxAlloc = 0);

private:
    const GuardedFile &m_file;
    std::uint64_t m_pos = 0;
};
