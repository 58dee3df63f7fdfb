/*
 * Reads what a JPEG's header says of its coding and works out from it what a decode will hold in
 * memory. The read fills plain fields once; the other methods are sums over those fields and touch
 * no device. Fields left at zero or empty mean unknown, so each sum tests for that before it
 * divides or multiplies.
 */
#include "JpegHeader.h"

#include "JpegMarkers.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

JpegHeader JpegHeader::read(QIODevice *device)
{
    const qint64 start = device->pos();
    // Offsets count from where the device stood, so a JPEG inside a larger stream reads too. A
    // failed seek or read gives 0 bytes, never a negative count turned into a huge size_t.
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
    h.sampling = m.sampling;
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
    // The side that needs the least shrinking decides, so neither side falls below the wanted one.
    // 4000x3000 for 1000x700: f = min(4, 4.28) = 4, eighths = 2, result 1000x750.
    const double f = std::min(double(size.width()) / scaled.width(), double(size.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / f)), 1, 8);
    return QSize((size.width() * eighths + 7) / 8, (size.height() * eighths + 7) / 8);
}

qint64 JpegHeader::coefficientBytes() const
{
    // As libjpeg sizes its blocks and its whole-picture coefficient arrays.
    constexpr qint64 kBlockBytes = 64 * 2;
    if (size.isEmpty() || sampling.empty() || int(sampling.size()) != frameComponents)
        return -1;
    int mostAcross = 1, mostDown = 1;
    for (const JpegMarkers::Sampling &s : sampling) {
        if (s.across < 1 || s.across > 4 || s.down < 1 || s.down > 4)
            return -1;
        mostAcross = std::max(mostAcross, s.across);
        mostDown = std::max(mostDown, s.down);
    }
    const auto blocks = [](qint64 pixels, int factor, int most) {
        // Two roundings up: to whole blocks, then to a multiple of the factor. Width 100 with
        // factor 2 of 2 gives 13, then 14 blocks; factor 1 of 2 gives 7.
        const qint64 count = (pixels * factor + most * 8 - 1) / (most * 8);
        return (count + factor - 1) / factor * factor;
    };
    qint64 bytes = 0;
    for (const JpegMarkers::Sampling &s : sampling)
        bytes += blocks(size.width(), s.across, mostAcross) * blocks(size.height(), s.down, mostDown) * kBlockBytes;
    return bytes;
}
