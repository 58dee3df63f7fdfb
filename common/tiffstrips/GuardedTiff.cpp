#include "GuardedTiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {

// Quiet for this file only: handlers set for the whole process would stay
// behind in libtiff once a library that set them is unloaded, and the
// host's next libtiff warning would call into nothing.
int silentTiffHandler(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

} // namespace

TIFF *GuardedTiff::open(TIFFOpenOptions *options)
{
    m_pos = 0;
    const TIFFReadWriteProc read = [](thandle_t h, void *to, tmsize_t size) -> tmsize_t {
        auto *t = static_cast<GuardedTiff *>(h);
        const std::size_t got = size > 0 ? t->m_file.read(to, std::size_t(size), t->m_pos) : 0;
        t->m_pos += got;
        return tmsize_t(got);
    };
    const TIFFReadWriteProc write = [](thandle_t, void *, tmsize_t) -> tmsize_t { return -1; };
    const TIFFSeekProc seek = [](thandle_t h, toff_t offset, int whence) -> toff_t {
        auto *t = static_cast<GuardedTiff *>(h);
        const std::uint64_t from = whence == SEEK_CUR ? t->m_pos : whence == SEEK_END ? t->m_file.currentSize() : 0;
        if (offset > toff_t(std::numeric_limits<std::int64_t>::max()) - from)
            return toff_t(-1);
        t->m_pos = from + offset;
        return t->m_pos;
    };
    // The file is closed and unmapped by its owner, after libtiff let go.
    const TIFFCloseProc close = [](thandle_t) { return 0; };
    const TIFFSizeProc size = [](thandle_t h) { return toff_t(static_cast<GuardedTiff *>(h)->m_file.currentSize()); };
    const TIFFMapFileProc map = [](thandle_t h, void **base, toff_t *mapped) {
        const GuardedFile &f = static_cast<GuardedTiff *>(h)->m_file;
        if (!f.isMapped())
            return 0;
        *base = const_cast<std::uint8_t *>(f.base());
        *mapped = toff_t(f.size());
        return 1;
    };
    const TIFFUnmapFileProc unmap = [](thandle_t, void *, toff_t) {};
    return TIFFClientOpenExt(m_file.path().c_str(), "r", this, read, write, seek, close, size, map, unmap, options);
}

TIFF *GuardedTiff::openSilently(std::uint64_t maxAlloc)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (maxAlloc > 0)
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(std::min<std::uint64_t>(maxAlloc, std::numeric_limits<tmsize_t>::max())));
    TIFFOpenOptionsSetErrorHandlerExtR(options, silentTiffHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silentTiffHandler, nullptr);
    TIFF *tiff = open(options);
    TIFFOpenOptionsFree(options);
    return tiff;
}
