/*
 * Tells from the first bytes whether a device holds a TIFF, PNG or JPEG, then walks that format's
 * headers until the colour model is known. The walkers share the device's read position and seek,
 * so the device has to be open and seekable. A failed read or seek gives false, which means a
 * cut-off file counts as not CMYK. No pixels are decoded.
 */
#include "CmykDetect.h"

#include "ImageIcc.h"
#include "QtGbk.h"

#include <QFile>
#include <QtEndian>

namespace CmykDetect {

namespace {

constexpr quint16 kPhotometric = 262;
constexpr quint16 kIccProfile = 34675;
constexpr quint16 kSeparated = 5;

// Exactly n bytes, or nothing.
bool readExactly(QIODevice *d, char *into, qint64 n)
{
    return d->read(into, n) == n;
}

bool isCmykProfile(const QByteArray &profile)
{
    // An ICC header names its colour space in bytes 16 to 19, so the first 20 bytes are enough.
    return profile.size() >= 20 && profile.mid(16, 4) == "CMYK";
}

bool tiffIsCmyk(QIODevice *d)
{
    uchar head[8];
    if (!d->seek(0) || !readExactly(d, reinterpret_cast<char *>(head), 8))
        return false;
    const bool little = head[0] == 'I';
    auto u16 = [little](const uchar *p) { return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p); };
    auto u32 = [little](const uchar *p) { return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p); };
    if (u16(head + 2) != 42)
        return false; // BigTIFF and anything else
    uchar count[2];
    // The header's last four bytes give the offset of the first directory, the only one looked at.
    if (!d->seek(u32(head + 4)) || !readExactly(d, reinterpret_cast<char *>(count), 2))
        return false;
    quint16 photometric = 0;
    quint32 iccOffset = 0, iccCount = 0;
    for (int i = 0, n = u16(count); i < n; ++i) {
        // An entry is tag (2 bytes), type (2), count (4) and value (4). A 16-bit value sits in the
        // first two value bytes in either byte order; data longer than four bytes is stored
        // elsewhere and the value is its offset.
        uchar e[12];
        if (!readExactly(d, reinterpret_cast<char *>(e), 12))
            return false;
        const quint16 tag = u16(e);
        if (tag == kPhotometric)
            photometric = u16(e + 8);
        else if (tag == kIccProfile && u32(e + 4) > 4) {
            iccCount = u32(e + 4);
            iccOffset = u32(e + 8);
        }
    }
    if (photometric == kSeparated)
        return true;
    if (iccCount < 20 || !d->seek(iccOffset))
        return false;
    return isCmykProfile(d->read(20));
}

bool pngIsCmyk(QIODevice *d)
{
    if (!d->seek(8))
        return false;
    for (;;) {
        uchar head[8];
        if (!readExactly(d, reinterpret_cast<char *>(head), 8))
            return false;
        const quint32 length = qFromBigEndian<quint32>(head);
        const QByteArray type(reinterpret_cast<const char *>(head + 4), 4);
        if (type == "IEND")
            return false;
        if (type == "iCCP") {
            // The length comes from the file and can reach 4 GB, so it is checked before that much
            // is read.
            if (length > ImageIcc::kMaxProfileBytes)
                return false;
            const QByteArray data = d->read(length);
            const int nul = data.indexOf('\0');
            if (data.size() != int(length) || nul < 0 || nul + 1 >= data.size())
                return false;
            // The profile name ends at the NUL, and the byte after it is the compression method: 0
            // is zlib, anything else is taken as an uncompressed profile.
            if (data.at(nul + 1) == 0)
                return isCmykProfile(ImageIcc::inflatePngProfile(data));
            return isCmykProfile(data.mid(nul + 2));
        }
        // The extra 4 skips the chunk's checksum: an IHDR of 13 bytes has its data at 16, so the
        // next chunk starts at 33.
        if (!d->seek(d->pos() + qint64(length) + 4))
            return false;
    }
}

bool jpegIsCmyk(QIODevice *d)
{
    if (!d->seek(0))
        return false;
    for (;;) {
        uchar m[2];
        if (!readExactly(d, reinterpret_cast<char *>(m), 2) || m[0] != 0xFF)
            return false;
        // Extra FF bytes may stand before a marker. Going back one lets the second FF start the
        // next pair: FF FF C0 is read as FF FF, then FF C0.
        if (m[1] == 0xFF) {
            if (!d->seek(d->pos() - 1))
                return false;
            continue;
        }
        // Restart, start and end markers carry no length field, so there is nothing to skip.
        if (m[1] >= 0xD0 && m[1] <= 0xD9)
            continue;
        uchar len[2];
        if (!readExactly(d, reinterpret_cast<char *>(len), 2))
            return false;
        const int length = qFromBigEndian<quint16>(len);
        // C0 to CF are frame headers, except C4, C8 and CC, which mark other segments.
        const bool frame = m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC;
        if (frame) {
            // One byte of precision, two each of height and width, then the number of components
            // at index 5.
            uchar header[6];
            return readExactly(d, reinterpret_cast<char *>(header), 6) && header[5] == 4;
        }
        // The length counts its own two bytes, already read: 16 leaves 14 to skip. Below 2 the
        // walk would go backwards.
        if (length < 2 || !d->seek(d->pos() + length - 2))
            return false;
    }
}

} // namespace

bool isCmyk(QIODevice *d)
{
    char head[8];
    if (!d->seek(0) || d->read(head, 8) != 8)
        return false;
    if (head[0] == head[1] && (head[0] == 'I' || head[0] == 'M'))
        return tiffIsCmyk(d);
    if (QByteArray(head, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return pngIsCmyk(d);
    if (uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8)
        return jpegIsCmyk(d);
    return false;
}

bool isCmykFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The caller gets the same false as for a file without CMYK data; only the warning tells
        // the two apart.
        qWarning("isImageCmyk: cannot open file: %s", trelvo::text::toGbkBytes(path).constData());
        return false;
    }
    return isCmyk(&f);
}

} // namespace CmykDetect
