#include "TiffFile.h"

#include "MappedFile.h"
#include "ReadHook.h"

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

TiffFile::TiffFile() = default;

TiffFile::~TiffFile()
{
    close();
}

bool TiffFile::open(const QString &path, const char *mode, qint64 maxAlloc)
{
    close();
    m_failedOnOpen = false;
    TIFFOpenOptions *options = quietOptions(maxAlloc);
    if (!options)
        return false;
    m_tiff = TIFFOpenExt(QFile::encodeName(path).constData(), mode, options);
    TIFFOpenOptionsFree(options);
    m_path = QFile::encodeName(path).toStdString();
    return m_tiff != nullptr;
}

bool TiffFile::openMapped(const QString &path, qint64 maxAlloc)
{
    close();
    m_failedOnOpen = false;
    m_mapping = std::make_unique<MappedFile>(path);
    TIFFOpenOptions *options = quietOptions(maxAlloc);
    if (!options || !m_mapping->open()) {
        TIFFOpenOptionsFree(options);
        m_mapping.reset();
        return false;
    }
    const TIFFReadWriteProc read = [](thandle_t h, void *to, tmsize_t size) -> tmsize_t {
        return tmsize_t(static_cast<MappedFile *>(h)->file().read(static_cast<char *>(to), qint64(size)));
    };
    const TIFFReadWriteProc write = [](thandle_t, void *, tmsize_t) -> tmsize_t { return -1; };
    const TIFFSeekProc seek = [](thandle_t h, toff_t offset, int whence) -> toff_t {
        QFile &file = static_cast<MappedFile *>(h)->file();
        const qint64 from = whence == SEEK_CUR ? file.pos() : whence == SEEK_END ? file.size() : 0;
        const qint64 to = from + qint64(offset);
        return offset <= toff_t(LLONG_MAX) && to >= 0 && file.seek(to) ? toff_t(to) : toff_t(-1);
    };
    // The file is closed and unmapped with m_mapping, after libtiff let go.
    const TIFFCloseProc closeFile = [](thandle_t) { return 0; };
    const TIFFSizeProc size = [](thandle_t h) { return toff_t(static_cast<MappedFile *>(h)->file().size()); };
    const TIFFMapFileProc map = [](thandle_t h, void **base, toff_t *mapped) {
        const MappedFile *m = static_cast<MappedFile *>(h);
        if (!m->isMapped())
            return 0;
        *base = m->base();
        *mapped = toff_t(m->size());
        return 1;
    };
    const TIFFUnmapFileProc unmap = [](thandle_t, void *, toff_t) {};
    m_tiff = TIFFClientOpenExt(QFile::encodeName(path).constData(), "r", m_mapping.get(), read, write, seek, closeFile,
                               size, map, unmap, options);
    TIFFOpenOptionsFree(options);
    m_path = QFile::encodeName(path).toStdString();
    // A directory read from pages the file no longer had is not its own.
    const bool failed = readFailed();
    if (m_tiff && failed)
        close();
    m_failedOnOpen = failed;
    if (!m_tiff)
        m_mapping.reset();
    return m_tiff != nullptr;
}

bool TiffFile::isMapped() const
{
    return m_tiff && m_mapping && m_mapping->isMapped();
}

bool TiffFile::readFailed() const
{
    return m_failedOnOpen || (m_mapping && m_mapping->readFailed());
}

bool TiffFile::readScanline(void *row, uint32_t number, uint16_t sample)
{
    ReadHook::reach(m_path, number);
    return TIFFReadScanline(m_tiff, row, number, sample) == 1 && !readFailed();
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
