#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>

#include <array>

// Image files built byte by byte for the readers: JPEG segments with
// profiles and Exif blocks, PNGs with iCCP chunks.
namespace ImageBytes {

void be16(QByteArray &b, int v);
void be32(QByteArray &b, quint32 v);
// A JPEG marker segment: FF, marker, length, data.
QByteArray segment(int marker, const QByteArray &data);
QByteArray iccChunk(int sequence, int count, const QByteArray &bytes);
// SOI, the segments, a frame header with n components, SOS and EOI.
QByteArray jpeg(const QByteArray &segments, int components = 3);
QByteArray pngChunk(const char *type, const QByteArray &data);
QByteArray deflate(const QByteArray &in);
// A 1 x 1 PNG holding an iCCP chunk (name, NUL, method, stream); none
// when iccpData is null.
QByteArray png(const QByteArray &iccpData);
// An Exif block with the given IFD entries (tag, type, count, value) and
// rationals placed after the directory.
QByteArray exif(bool little, const QList<std::array<quint32, 4>> &entries,
                const QList<QPair<quint32, quint32>> &rationals);
// X and Y resolution as rationals after a directory of three entries.
QByteArray resolutionExif(bool little, quint32 x, quint32 y, quint32 unit, quint32 den = 1);
// The same JPEG with an Exif block right after its start.
QByteArray withExif(const QByteArray &jpegFile, const QByteArray &exifSegment);

} // namespace ImageBytes
