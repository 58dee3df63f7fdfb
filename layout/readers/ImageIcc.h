#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// The ICC profile embedded in an image file, read without decoding pixels.
namespace ImageIcc {

// Largest profile taken from a file (profiles are a few MiB at most).
constexpr qint64 kMaxProfileBytes = qint64(16) << 20;
// Image files read whole to find their profile are at most this large.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;

// The profile of a JPEG, PNG or TIFF file; empty when it has none or the
// file cannot be read.
QByteArray embeddedIccProfile(const QString &path);
QByteArray jpegIccProfile(const QByteArray &file);
QByteArray pngIccProfile(const QByteArray &file);
// A PNG iCCP chunk's data (name, NUL, method, stream) to its profile.
QByteArray inflatePngProfile(const QByteArray &chunkData);

// Where decoded images enter the canvas's working RGB space. Images keep
// their own RGB values: the input profile is what interprets them.
QImage decodeToWorkingRgb(const QString &path, QImage image);

} // namespace ImageIcc
