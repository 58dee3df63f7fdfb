#include "TiffFile.h"

#include <QFile>

#include <climits>

namespace {

int quietHandler(TIFF *, void *, const char *, const char *, va_list)
{
    return 1; // handled: nothing reaches libtiff's global handler
}

} // namespace

TiffFile::~TiffFile()
{
    close();
}

bool TiffFile::open(const QString &path, const char *mode, qint64 maxAlloc)
{
    close();
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAlloc));
    m_tiff = TIFFOpenExt(QFile::encodeName(path).constData(), mode, options);
    TIFFOpenOptionsFree(options);
    return m_tiff != nullptr;
}

bool TiffFile::close()
{
    if (!m_tiff)
        return true;
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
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
