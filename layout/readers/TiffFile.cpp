/*
 * Owns one libtiff handle, opened either directly by path or over a guarded mapping of the file.
 * Both ways first close the file held before and give libtiff options that silence it and cap its
 * allocations. On the mapped way a lost page does not stop libtiff, so the open and every scanline
 * also ask readFailed() before their result counts.
 */
#include "TiffFile.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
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
    // Set per handle, so other users of libtiff in the process keep their handlers. The caller
    // frees the result.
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
    // The flush result of a file still open is dropped here; a caller that needs it calls close()
    // first.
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
    m_path = QFile::encodeName(path).toStdString();
    m_mapping = std::make_unique<GuardedFile>();
    TIFFOpenOptions *options = quietOptions(maxAlloc);
    if (!options || !m_mapping->open(m_path)) {
        TIFFOpenOptionsFree(options);
        m_mapping.reset();
        return false;
    }
    m_access = std::make_unique<GuardedTiff>(*m_mapping);
    m_tiff = m_access->open(options);
    TIFFOpenOptionsFree(options);
    // A directory read from pages the file no longer had is not its own.
    const bool failed = readFailed();
    if (m_tiff && failed)
        close();
    m_failedOnOpen = failed;
    if (!m_tiff) {
        m_access.reset();
        m_mapping.reset();
    }
    return m_tiff != nullptr;
}

bool TiffFile::isMapped() const
{
    return m_tiff && m_mapping && m_mapping->isMapped();
}

bool TiffFile::readFailed() const
{
    return m_failedOnOpen || (m_mapping && m_mapping->faulted());
}

bool TiffFile::readScanline(void *row, uint32_t number, uint16_t sample)
{
    ReadHook::reach(m_path, number);
    // A row decoded from zeroed pages can still return 1, so the mapping is asked after the read.
    return TIFFReadScanline(m_tiff, row, number, sample) == 1 && !readFailed();
}

bool TiffFile::close()
{
    if (!m_tiff) {
        m_access.reset();
        m_mapping.reset();
        return true;
    }
    // TIFFClose returns nothing, so the flush comes first to learn whether writing worked. The
    // access and its mapping go last, as libtiff may use them until it has closed.
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    m_access.reset();
    m_mapping.reset();
    return flushed;
}

QByteArray TiffFile::blobField(uint32_t tag) const
{
    uint32_t count = 0;
    void *data = nullptr;
    if (!m_tiff || TIFFGetField(m_tiff, tag, &count, &data) != 1 || !data || count == 0 || count > INT_MAX)
        return QByteArray();
    // Copies the bytes, since libtiff owns data and frees it with the handle.
    return QByteArray(static_cast<const char *>(data), int(count));
}
