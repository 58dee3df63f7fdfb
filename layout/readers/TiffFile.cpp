#include "TiffFile.h"

#include <QFile>

#include <climits>

namespace {

int quietHandler(TIFF *, void *, const char *, const char *, va_list)
{
    return 1; // handled: nothing reaches libtiff's global handler
}

// Options that keep libtiff's messages to itself and cap its allocations.
TIFFOpenOptions *quietOptions(qint64 maxAlloc)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAlloc));
    return options;
}

} // namespace

// The file libtiff reads through openMapped, and its mapping once libtiff
// asked for one and the system gave it.
struct TiffFile::Mapping
{
    QFile file;
    uchar *base = nullptr;
};

TiffFile::TiffFile() = default;

TiffFile::~TiffFile()
{
    close();
}

bool TiffFile::open(const QString &path, const char *mode, qint64 maxAlloc)
{
    close();
    TIFFOpenOptions *options = quietOptions(maxAlloc);
    if (!options)
        return false;
    m_tiff = TIFFOpenExt(QFile::encodeName(path).constData(), mode, options);
    TIFFOpenOptionsFree(options);
    return m_tiff != nullptr;
}

bool TiffFile::openMapped(const QString &path, qint64 maxAlloc)
{
    close();
    m_mapping = std::make_unique<Mapping>();
    m_mapping->file.setFileName(path);
    TIFFOpenOptions *options = quietOptions(maxAlloc);
    if (!options || !m_mapping->file.open(QIODevice::ReadOnly)) {
        TIFFOpenOptionsFree(options);
        m_mapping.reset();
        return false;
    }
    const TIFFReadWriteProc read = [](thandle_t h, void *to, tmsize_t size) -> tmsize_t {
        return tmsize_t(static_cast<Mapping *>(h)->file.read(static_cast<char *>(to), qint64(size)));
    };
    const TIFFReadWriteProc write = [](thandle_t, void *, tmsize_t) -> tmsize_t { return -1; };
    const TIFFSeekProc seek = [](thandle_t h, toff_t offset, int whence) -> toff_t {
        QFile &file = static_cast<Mapping *>(h)->file;
        const qint64 from = whence == SEEK_CUR ? file.pos() : whence == SEEK_END ? file.size() : 0;
        const qint64 to = from + qint64(offset);
        return offset <= toff_t(LLONG_MAX) && to >= 0 && file.seek(to) ? toff_t(to) : toff_t(-1);
    };
    const TIFFCloseProc closeFile = [](thandle_t h) {
        static_cast<Mapping *>(h)->file.close();
        return 0;
    };
    const TIFFSizeProc size = [](thandle_t h) { return toff_t(static_cast<Mapping *>(h)->file.size()); };
    const TIFFMapFileProc map = [](thandle_t h, void **base, toff_t *mapped) {
        Mapping *m = static_cast<Mapping *>(h);
        m->base = m->file.size() > 0 ? m->file.map(0, m->file.size()) : nullptr;
        if (!m->base)
            return 0;
        *base = m->base;
        *mapped = toff_t(m->file.size());
        return 1;
    };
    const TIFFUnmapFileProc unmap = [](thandle_t h, void *base, toff_t) {
        Mapping *m = static_cast<Mapping *>(h);
        m->file.unmap(static_cast<uchar *>(base));
        m->base = nullptr;
    };
    m_tiff = TIFFClientOpenExt(QFile::encodeName(path).constData(), "r", m_mapping.get(), read, write, seek, closeFile,
                               size, map, unmap, options);
    TIFFOpenOptionsFree(options);
    if (!m_tiff)
        m_mapping.reset();
    return m_tiff != nullptr;
}

bool TiffFile::isMapped() const
{
    return m_tiff && m_mapping && m_mapping->base;
}

bool TiffFile::close()
{
    if (!m_tiff) {
        m_mapping.reset();
        return true;
    }
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    m_mapping.reset();
    return flushed;
}

QByteArray TiffFile::blobField(uint32_t tag) const
{
    uint32_t count = 0;
    void *data = nullptr;
    if (!m_tiff || TIFFGetField(m_tiff, tag, &count, &data) != 1 || !data || count == 0 || count > INT_MAX)
        return QByteArray();
    return QByteArray(static_cast<const char *>(data), int(count));
}
