/*
 * Builds small JPEG and PNG files in memory so that readers can be tested on exact bytes. The
 * big-endian writers append to the caller's array; the segment and chunk builders wrap data with
 * length and marker or checksum, and the file builders join the results. Exif blocks come back as
 * finished JPEG segments, to be passed in with the others or spliced into a ready file. The JPEGs
 * carry no coding tables, so they serve for reading headers, not for decoding a picture.
 */
#include "ImageBytes.h"

#include <zlib.h>

namespace ImageBytes {

void be16(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

void be32(QByteArray &b, quint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
}

// A JPEG marker segment: FF, marker, length, data.
QByteArray segment(int marker, const QByteArray &data)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    // The length counts its own two bytes but not the marker, so data may hold at most 65533
    // bytes.
    be16(s, data.size() + 2);
    return s + data;
}

QByteArray iccChunk(int sequence, int count, const QByteArray &bytes)
{
    // The explicit 12 keeps the closing NUL, which belongs to the identifier.
    return segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count) + bytes);
}

// SOI, the segments, a frame header with n components, SOS and EOI.
QByteArray jpeg(const QByteArray &segments, int components)
{
    QByteArray frame;
    frame.append(char(8));
    be16(frame, 16);
    be16(frame, 16);
    frame.append(char(components));
    for (int i = 0; i < components; ++i)
        frame.append(char(i + 1)).append(char(0x11)).append(char(0));
    return QByteArray("\xFF\xD8", 2) + segments + segment(0xC0, frame) + segment(0xDA, QByteArray(8, '\0')) +
           QByteArray("\xFF\xD9", 2);
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray c;
    be32(c, quint32(data.size()));
    c += QByteArray(type, 4) + data;
    // The checksum covers type and data but not the length, so it starts four bytes in.
    be32(c, quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(c.constData() + 4),
                          uInt(data.size() + 4))));
    return c;
}

QByteArray deflate(const QByteArray &in)
{
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
              uLong(in.size()), 9);
    out.truncate(int(size));
    return out;
}

// A 1 x 1 PNG holding an iCCP chunk (name, NUL, method, stream).
QByteArray png(const QByteArray &iccpData)
{
    QByteArray ihdr;
    be32(ihdr, 1);
    be32(ihdr, 1);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray p("\x89PNG\r\n\x1a\n", 8);
    p += pngChunk("IHDR", ihdr);
    // A null array leaves the chunk out; an empty one that is not null still writes it.
    if (!iccpData.isNull())
        p += pngChunk("iCCP", iccpData);
    // One filter byte and three colour samples make the single row.
    p += pngChunk("IDAT", deflate(QByteArray(4, '\0')));
    p += pngChunk("IEND", QByteArray());
    return p;
}

// An Exif block with the given IFD entries (tag, type, count, value) and
// rationals placed after the directory.
QByteArray exif(bool little, const QList<std::array<quint32, 4>> &entries, const QList<QPair<quint32, quint32>> &rationals)
{
    QByteArray t;
    auto u16 = [&](quint32 v) {
        if (little)
            t.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        else
            be16(t, int(v));
    };
    auto u32 = [&](quint32 v) {
        if (little)
            for (int s = 0; s < 32; s += 8)
                t.append(char((v >> s) & 0xFF));
        else
            be32(t, v);
    };
    t += little ? "II" : "MM";
    u16(42);
    u32(8);
    u16(quint32(entries.size()));
    for (const auto &e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
        // A single SHORT sits in the first two bytes of the four-byte value field, so big-endian 2
        // is 00 02 00 00.
        if (e[1] == 3 && e[2] == 1) {
            u16(e[3]);
            u16(0);
        } else {
            u32(e[3]);
        }
    }
    u32(0);
    for (const auto &r : rationals) {
        u32(r.first);
        u32(r.second);
    }
    return segment(0xE1, QByteArray("Exif\0\0", 6) + t);
}

// X and Y resolution as rationals after a directory of three entries.
QByteArray resolutionExif(bool little, quint32 x, quint32 y, quint32 unit, quint32 den)
{
    // Offsets count from the byte order mark: header 8, entry count 2, three entries of 12 and the
    // closing offset 4 put the first rational at 50 and the second at 58.
    const quint32 data = 8 + 2 + 3 * 12 + 4;
    return exif(little, {{282, 5, 1, data}, {283, 5, 1, data + 8}, {296, 3, 1, unit}}, {{x, den}, {y, den}});
}

QByteArray withExif(const QByteArray &jpegFile, const QByteArray &exifSegment)
{
    return jpegFile.left(2) + exifSegment + jpegFile.mid(2);
}

} // namespace ImageBytes
