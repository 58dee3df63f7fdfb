/*
 * Pulls the embedded ICC profile out of an image file, choosing the method by the file's leading
 * bytes and not by its extension. JPEG and PNG files are read whole and walked segment by segment
 * or chunk by chunk, while TIFF is left to libtiff through TiffFile. An empty array stands for
 * both no profile and a failure, so callers cannot tell the two apart.
 */
#include "ImageIcc.h"

#include "TiffFile.h"

#include <QFile>
#include <QMap>

#include <zlib.h>

#include <algorithm>

namespace ImageIcc {

namespace {

quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

const uchar *bytes(const QByteArray &a)
{
    return reinterpret_cast<const uchar *>(a.constData());
}

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    // A file over the size bound yields an empty array, which the JPEG and PNG parsers reject as
    // too short.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return QByteArray();
    return f.readAll();
}

QByteArray tiffIccProfile(const QString &path)
{
    // Not mapped: the tag is read into memory all the same, and a read that
    // comes back short fails where a mapped page cut off would end the program.
    TiffFile file;
    if (!file.open(path, "rm"))
        return QByteArray();
    return file.blobField(TIFFTAG_ICCPROFILE);
}

} // namespace

QByteArray embeddedIccProfile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray head = f.read(16);
    f.close();
    if (head.size() >= 3 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8)
        return jpegIccProfile(readWhole(path));
    // The explicit lengths matter for the TIFF signatures below, which contain a NUL that would
    // otherwise end the string.
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return pngIccProfile(readWhole(path));
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return tiffIccProfile(path);
    return QByteArray();
}

QByteArray jpegIccProfile(const QByteArray &file)
{
    const qint64 size = file.size();
    if (size < 7)
        return QByteArray();
    const uchar *d = bytes(file);
    // A profile too big for one segment is split into numbered chunks. The map is keyed by that
    // number, so they may come in any order; a repeated number replaces the earlier chunk.
    QMap<int, QByteArray> chunks;
    int count = 0;
    qint64 i = 2;
    while (i + 4 < size) {
        if (d[i] != 0xFF) {
            ++i;
            continue;
        }
        const uchar m = d[i + 1];
        if (m == 0xD8 || m == 0xD9) {
            i += 2;
            continue;
        }
        // Compressed picture data follows this marker, so the search ends here.
        if (m == 0xDA)
            break;
        const qint64 length = (d[i + 2] << 8) | d[i + 3];
        if (length < 2 || i + 2 + length > size)
            break;
        if (m == 0xE2 && length > 15 && std::equal(d + i + 4, d + i + 16, "ICC_PROFILE\0")) {
            // The segment length covers itself (2), the identifier (12) and the chunk number and
            // count (2). A length of 1016 thus leaves 1000 profile bytes, starting 18 after the
            // marker.
            chunks.insert(d[i + 16], file.mid(int(i + 18), int(length - 16)));
            count = d[i + 17];
        }
        i += 2 + length;
    }
    if (chunks.isEmpty() || count == 0)
        return QByteArray();
    QByteArray profile;
    // Numbering starts at 1, and one missing chunk discards the profile, since a partial one is of
    // no use.
    for (int n = 1; n <= count; ++n) {
        const auto it = chunks.constFind(n);
        if (it == chunks.constEnd())
            return QByteArray();
        profile += *it;
    }
    return profile;
}

QByteArray inflatePngProfile(const QByteArray &data)
{
    const int nul = data.indexOf('\0');
    // The byte after the name's NUL is the compression method; 0, deflate, is the one PNG defines.
    if (nul < 0 || nul + 1 >= data.size() || data.at(nul + 1) != 0)
        return QByteArray();
    const QByteArray stream = data.mid(nul + 2);
    if (stream.isEmpty())
        return QByteArray();
    // The buffer grows until the profile fits, but never beyond the bound.
    qint64 capacity = std::min<qint64>(qint64(stream.size()) * 10 + 1024, kMaxProfileBytes);
    for (int attempt = 0; attempt < 6; ++attempt) {
        QByteArray out(int(capacity), Qt::Uninitialized);
        // uncompress overwrites this with the size produced, so it is set anew for each attempt.
        uLongf outLength = uLongf(capacity);
        const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &outLength,
                                  reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size()));
        if (rc == Z_OK) {
            out.truncate(int(outLength));
            return out;
        }
        // Only a full output buffer is worth another try. A 3000-byte stream starts with 31024
        // bytes of room, then gets 124096.
        if (rc != Z_BUF_ERROR || capacity >= kMaxProfileBytes)
            return QByteArray();
        capacity = std::min(capacity * 4, kMaxProfileBytes);
    }
    return QByteArray();
}

QByteArray pngIccProfile(const QByteArray &file)
{
    const qint64 size = file.size();
    if (size < 16)
        return QByteArray();
    const uchar *d = bytes(file);
    // Chunks begin after the eight-byte signature.
    qint64 offset = 8;
    while (offset + 8 <= size) {
        const quint32 length = be32(d + offset);
        const QByteArray type = file.mid(int(offset + 4), 4);
        if (type == "IEND")
            break;
        if (offset + 8 + qint64(length) > size)
            return QByteArray();
        if (type == "iCCP") {
            // The length is cast to int below, so it must stay under 2^31.
            if (length == 0 || (length & 0x80000000u))
                return QByteArray();
            return inflatePngProfile(file.mid(int(offset + 8), int(length)));
        }
        // Length, type and CRC add 12 bytes to the data: a 13-byte chunk at 8 puts the next at 33.
        offset += qint64(length) + 12;
    }
    return QByteArray();
}

QImage decodeToWorkingRgb(const QString &, QImage image)
{
    return image;
}

} // namespace ImageIcc
