/*
 * Scans a raster file in chunks for a byte above a threshold. checkRaster() works out where the
 * raster starts and hands over to check(), which does the scan; isBlank() reduces that result to a
 * yes or no.
 */
#include "PrintContentDetector.h"

#include "PrnFormat.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Opens and positions; warns as the raster receiver's log expects.
bool openAt(QFile &file, qint64 offset)
{
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[PrintContentDetector] cannot open file:" << file.fileName();
        return false;
    }
    // An offset past the end is clamped to the file size, so the first read returns nothing and
    // check() reports Blank rather than Unreadable.
    if (offset < 0 || !file.seek(std::min(offset, file.size()))) {
        qWarning().noquote() << "[PrintContentDetector] cannot seek to offset" << offset;
        return false;
    }
    if (offset > file.size())
        file.seek(file.size());
    return true;
}

} // namespace

PrintContentDetector::Content PrintContentDetector::check(const QString &path, qint64 offset,
                                                          uint8_t threshold) const
{
    QFile file(path);
    if (!openAt(file, offset))
        return Content::Unreadable;
    // One chunk is held at a time, so memory use does not grow with the file, and the scan ends at
    // the first chunk that decides.
    QByteArray chunk;
    for (;;) {
        chunk = file.read(kChunkBytes);
        // An empty chunk can mean the end or a failed read; atEnd() tells them apart.
        if (chunk.isEmpty())
            return file.atEnd() ? Content::Blank : Content::Unreadable;
        const auto *p = reinterpret_cast<const uint8_t *>(chunk.constData());
        const auto *end = p + chunk.size();
        // Zero bytes are skipped; any byte above the threshold decides.
        if (std::any_of(p, end, [threshold](uint8_t v) { return v > threshold; }))
            return Content::Printable;
    }
}

PrintContentDetector::Content PrintContentDetector::checkRaster(const QString &path, uint8_t threshold) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[PrintContentDetector] cannot open file:" << path;
        return Content::Unreadable;
    }
    uint8_t tag[4] = {};
    if (file.read(reinterpret_cast<char *>(tag), 4) < 4)
        return Content::Blank; // not even a header: nothing to print
    uint32_t value = 0;
    std::memcpy(&value, tag, 4);
    file.close();
    // The first four bytes select the header size, which becomes the scan's offset. check() opens
    // the file again by path.
    return check(path, qint64(prn::headerSizeForTag(value)), threshold);
}

bool PrintContentDetector::isBlank(const QString &path, qint64 offset, uint8_t threshold) const
{
    return check(path, offset, threshold) == Content::Blank;
}
