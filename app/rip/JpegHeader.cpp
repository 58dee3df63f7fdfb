#include "JpegHeader.h"

#include "JpegMarkers.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

JpegHeader JpegHeader::read(QIODevice *device)
{
    const qint64 start = device->pos();
    const JpegMarkers m = JpegMarkers::read([device, start](void *to, std::size_t n, std::uint64_t offset) {
        if (!device->seek(start + qint64(offset)))
            return std::size_t(0);
        const qint64 got = device->read(static_cast<char *>(to), qint64(n));
        return got > 0 ? std::size_t(got) : std::size_t(0);
    });
    JpegHeader h;
    h.frameMarker = m.frameMarker;
    if (m.frameMarker != 0)
        h.size = QSize(m.width, m.height);
    h.frameComponents = m.frameComponents;
    h.firstScanComponents = m.firstScanComponents;
    return h;
}

bool JpegHeader::decodesInOneScan() const
{
    // Sequential, Huffman (baseline or extended) or arithmetic coded.
    const bool sequential = frameMarker == 0xC0 || frameMarker == 0xC1 || frameMarker == 0xC9;
    return sequential && frameComponents > 0 && firstScanComponents == frameComponents;
}

QSize JpegHeader::qtDecodeSize(const QSize &scaled) const
{
    if (scaled.isEmpty() || size.isEmpty())
        return size;
    const double f = std::min(double(size.width()) / scaled.width(), double(size.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / f)), 1, 8);
    return QSize((size.width() * eighths + 7) / 8, (size.height() * eighths + 7) / 8);
}
