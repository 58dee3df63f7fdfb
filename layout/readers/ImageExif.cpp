/*
 * Finds the print resolution that a JPEG carries in its Exif block, as dots per inch. The path
 * overload reads the head of the file and hands it to the byte overload, which steps from marker
 * to marker until it meets an Exif segment. The TIFF structure inside goes to exifTiffDpi, whose
 * answer is final: later segments are not tried. The outputs are written only on success, so a
 * caller may preset its defaults.
 */
#include "ImageExif.h"

#include <QFile>

#include <algorithm>

namespace ImageExif {

namespace {

// Numbers in the byte order the structure declares; every read is checked
// against the size by the caller.
struct Reader
{
    const uchar *d;
    qint64 size;
    bool little;

    // Bytes 01 1A give 282 in big-endian order; a little-endian file stores the same number as 1A
    // 01.
    quint32 u16(qint64 at) const
    {
        return little ? quint32(d[at] | (d[at + 1] << 8)) : quint32((d[at] << 8) | d[at + 1]);
    }
    quint32 u32(qint64 at) const
    {
        return little ? (quint32(d[at]) | (quint32(d[at + 1]) << 8) | (quint32(d[at + 2]) << 16) |
                         (quint32(d[at + 3]) << 24))
                      : ((quint32(d[at]) << 24) | (quint32(d[at + 1]) << 16) | (quint32(d[at + 2]) << 8) |
                         quint32(d[at + 3]));
    }
    // A RATIONAL at offset; 0 when it does not fit or divides by 0.
    double rational(qint64 offset) const
    {
        // An offset of 0 would point at the structure's own header, so it counts as no value.
        if (offset == 0 || offset + 8 > size)
            return 0;
        const quint32 den = u32(offset + 4);
        return den == 0 ? 0 : double(u32(offset)) / den;
    }
};

constexpr quint16 kXResolution = 282, kYResolution = 283, kResolutionUnit = 296;
constexpr quint16 kTypeShort = 3, kTypeRational = 5;

} // namespace

bool exifTiffDpi(const QByteArray &tiff, double &dpiX, double &dpiY)
{
    const qint64 size = tiff.size();
    if (size < 8)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(tiff.constData());
    Reader r{d, size, false};
    if (d[0] == 'I' && d[1] == 'I')
        r.little = true;
    else if (!(d[0] == 'M' && d[1] == 'M'))
        return false;
    if (r.u16(2) != 42)
        return false;
    const qint64 ifd = r.u32(4);
    // The directory needs its two-byte entry count inside the data before that count can be read.
    if (ifd == 0 || ifd + 2 > size)
        return false;
    const qint64 n = r.u16(ifd);
    // Entries take 12 bytes each: three of them in a directory at offset 8 need 8 + 2 + 36 = 46
    // bytes. This one check covers every entry read in the loop.
    if (n == 0 || ifd + 2 + n * 12 > size)
        return false;
    double x = 0, y = 0;
    // Inches are assumed when the file has no unit entry.
    quint32 unit = 2;
    for (qint64 i = 0; i < n; ++i) {
        const qint64 e = ifd + 2 + i * 12;
        const quint32 tag = r.u16(e), type = r.u16(e + 2), count = r.u32(e + 4);
        if (count != 1)
            continue;
        // A RATIONAL is too big for the entry's four value bytes, which hold its offset instead; a
        // SHORT sits there directly, in the first two.
        if (tag == kXResolution && type == kTypeRational)
            x = r.rational(r.u32(e + 8));
        else if (tag == kYResolution && type == kTypeRational)
            y = r.rational(r.u32(e + 8));
        else if (tag == kResolutionUnit && type == kTypeShort)
            unit = r.u16(e + 8);
    }
    // Both axes are needed; a missing or unreadable one is still 0 here.
    if (!(x > 0) || !(y > 0))
        return false;
    if (unit == 2) {
        dpiX = x;
        dpiY = y;
        return true;
    }
    if (unit == 3) {
        // Dots per centimetre become dots per inch: 100 gives 254.
        dpiX = 2.54 * x;
        dpiY = 2.54 * y;
        return true;
    }
    return false;
}

bool jpegExifDpi(const QByteArray &data, double &dpiX, double &dpiY)
{
    const qint64 size = data.size();
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    if (size < 6 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qint64 p = 2;
    while (p + 4 <= size) {
        if (d[p] != 0xFF)
            return false;
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (p < size && d[p] == 0xFF)
            ++p;
        if (p >= size)
            return false;
        const qint64 t = p;
        const uchar type = d[t];
        // These markers stand alone, with no length field to skip by.
        if ((type >= 0xD0 && type <= 0xD8) || type == 0x01) {
            p = t + 1;
            continue;
        }
        if (t + 2 >= size)
            return false;
        const qint64 length = (d[t + 1] << 8) | d[t + 2];
        // The length counts its own two bytes but not the marker, so the segment's last byte is at
        // t + length.
        if (length < 2 || t + length >= size)
            return false;
        // The compared five bytes include the NUL after the name. The TIFF data starts after the
        // length and a six-byte identifier, hence t + 9 and length - 8.
        if (type == 0xE1 && length >= 8 && std::equal(d + t + 3, d + t + 8, "Exif"))
            return exifTiffDpi(data.mid(int(t + 9), int(length - 8)), dpiX, dpiY);
        p = t + 1 + length;
    }
    return false;
}

bool jpegExifDpi(const QString &path, double &dpiX, double &dpiY)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return jpegExifDpi(f.read(kMaxScanBytes), dpiX, dpiY);
}

} // namespace ImageExif
