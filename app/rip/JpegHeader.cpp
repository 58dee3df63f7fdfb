#include "JpegHeader.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Segments looked at before the scan, at most.
constexpr int kMaxJpegSegments = 4096;

} // namespace

JpegHeader JpegHeader::read(QIODevice *device)
{
    JpegHeader h;
    if (device->read(2) != QByteArray("\xFF\xD8", 2))
        return h;
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        // A marker: 0xFF, any fill bytes 0xFF, and its code; bytes between
        // segments are skipped, as libjpeg skips them.
        char c = 0;
        do {
            if (!device->getChar(&c))
                return h;
        } while (uchar(c) != 0xFF);
        do {
            if (!device->getChar(&c))
                return h;
        } while (uchar(c) == 0xFF);
        const uchar code = uchar(c);
        if (code == 0xD9) // the end of the picture
            return h;
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // no marker, or one without a segment
        const QByteArray length = device->read(2);
        if (length.size() != 2 || qFromBigEndian<quint16>(length.constData()) < 2)
            return h;
        const qint64 rest = qFromBigEndian<quint16>(length.constData()) - 2;
        const QByteArray body = device->read(rest);
        if (body.size() != rest)
            return h;
        const auto *b = reinterpret_cast<const uchar *>(body.constData());
        if (code == 0xDA) { // the first scan
            h.firstScanComponents = rest >= 1 ? b[0] : 0;
            return h;
        }
        // "JFIF\0", the version, the unit, the densities across and down.
        if (code == 0xE0 && rest >= 14 && body.startsWith(QByteArray("JFIF\0", 5))) {
            h.jfifUnit = b[7];
            h.jfifX = qFromBigEndian<quint16>(b + 8);
            h.jfifY = qFromBigEndian<quint16>(b + 10);
        }
        // A frame (0xC0 to 0xCF but the tables 0xC4, 0xC8 and 0xCC): the
        // precision, the height, the width, the component count.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC && rest >= 6) {
            h.frameMarker = code;
            h.size = QSize(qFromBigEndian<quint16>(b + 3), qFromBigEndian<quint16>(b + 1));
            h.frameComponents = b[5];
        }
    }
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
