/*
 * Collects the display colours found in a block of image resources as 8-bit colours. read() walks
 * the resources in order and passes each record of a matching one to recordColour(), which
 * converts by colour space and leaves Lab to labToSrgb(). No state is kept between calls. A
 * resource that runs past the end of the data stops the walk, and the colours found before it are
 * returned.
 */
#include "SpotDisplayColors.h"

#include <algorithm>
#include <cmath>

namespace SpotDisplayColors {

namespace {

constexpr quint16 kDisplayInfoId = 0x0435;
// A record: colour space, four components, opacity, kind.
constexpr int kRecordBytes = 13;
// The resource's data starts with its version.
constexpr int kVersionBytes = 4;

quint16 be16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar *p)
{
    // Each byte is widened before its shift: as an int, a first byte of 0x80 or more would
    // overflow.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

int clampByte(double v)
{
    return int(std::clamp(std::trunc(v + 0.5), 0.0, 255.0));
}

// One record; an invalid colour for spaces other than RGB, CMYK and Lab.
QColor recordColour(const uchar *r)
{
    const quint16 space = be16(r);
    const double c1 = be16(r + 2), c2 = be16(r + 4), c3 = be16(r + 6), c4 = be16(r + 8);
    switch (space) {
    case 0: // RGB, 0..65535
        return QColor(clampByte(c1 * 255 / 65535), clampByte(c2 * 255 / 65535), clampByte(c3 * 255 / 65535));
    case 2: { // CMYK, 65535 is no ink
        const double k = c4 / 65535;
        // Both factors are shares of light left, so they multiply: c1 = 32768 with c4 = 65535
        // gives 127.502, rounded to 128, and c4 = 0 gives black.
        return QColor(clampByte(c1 / 65535 * 255 * k), clampByte(c2 / 65535 * 255 * k),
                      clampByte(c3 / 65535 * 255 * k));
    }
    case 7: // Lab: L in 0..10000, a and b signed hundredths
        // The cast to qint16 restores the sign: a stored 65336 is -200, so -2.0.
        return labToSrgb(c1 / 100, qint16(quint16(c2)) / 100.0, qint16(quint16(c3)) / 100.0);
    default: return QColor();
    }
}

} // namespace

QColor labToSrgb(double l, double a, double b)
{
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inverse = [](double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116) / 7.787; };
    const double x = 0.9642 * inverse(fx), y = inverse(fy), z = 0.8249 * inverse(fz);
    auto gamma = [](double v) {
        v = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
        return clampByte(v * 255);
    };
    return QColor(gamma(3.1339 * x - 1.6163 * y - 0.4906 * z), gamma(-0.9785 * x + 1.9162 * y + 0.0335 * z),
                  gamma(0.0719 * x - 0.2289 * y + 1.2812 * z));
}

QVector<QColor> read(const QByteArray &resources)
{
    QVector<QColor> colours;
    const qint64 size = resources.size();
    const auto *data = reinterpret_cast<const uchar *>(resources.constData());
    if (size < 16)
        return colours;
    qint64 at = resources.startsWith("Adob") ? 4 : 0;
    if (at + 12 > size)
        return colours;
    // Every read below is checked against size in 64 bits first.
    while (at + 12 <= size && std::equal(data + at, data + at + 4, "8BIM")) {
        const quint16 id = be16(data + at + 4);
        qint64 p = at + 6;
        // Length byte plus name, padded to an even size: an empty name takes 2 bytes, a name of
        // three letters 4.
        const qint64 nameField = (1 + data[p]) + ((1 + data[p]) % 2);
        p += nameField;
        if (p + 4 > size)
            break;
        const qint64 length = be32(data + p);
        p += 4;
        if (p + length > size)
            break;
        if (id == kDisplayInfoId && length >= kVersionBytes) {
            const qint64 records = (length - kVersionBytes) / kRecordBytes;
            for (qint64 i = 0; i < records; ++i) {
                const QColor c = recordColour(data + p + kVersionBytes + i * kRecordBytes);
                if (c.isValid())
                    colours.append(c);
            }
        }
        // Data of odd length is followed by a padding byte: 17 bytes hold the version and one
        // record, and the next resource starts at p + 18.
        at = p + length + (length % 2);
        if (size - at < 12)
            break;
    }
    return colours;
}

} // namespace SpotDisplayColors
