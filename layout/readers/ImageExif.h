#pragma once
#include <QByteArray>
#include <QString>

// The resolution stored in a JPEG's Exif block.
namespace ImageExif {

// Only the start of the file is searched.
constexpr qint64 kMaxScanBytes = 131072;

// True when the Exif block gives a resolution in inches or centimetres;
// dpiX and dpiY are written only then.
bool jpegExifDpi(const QString &path, double &dpiX, double &dpiY);
bool jpegExifDpi(const QByteArray &head, double &dpiX, double &dpiY);
// The TIFF structure inside an Exif block.
bool exifTiffDpi(const QByteArray &tiff, double &dpiX, double &dpiY);

} // namespace ImageExif
