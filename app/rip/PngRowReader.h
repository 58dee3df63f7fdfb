#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class QIODevice;

// Reads a PNG of any kind (grey, palette, RGB, with or without alpha, 1 to 16
// bits a sample, interlaced or not) a row at a time straight into a picture
// of a smaller size, each of its pixels the one under its centre, as the
// TIFF band read samples them. Only a row of the file's picture is held,
// whatever its size: Qt's PNG reader decodes all but 8-bit RGB pictures
// stored row by row whole before it scales them, 4 bytes a pixel and more.
class PngRowReader
{
public:
    // Every row of the file is decoded; only the pixels the preview shows
    // are converted. A null image, and why in *error, when the data is no
    // PNG, is damaged or cut short, a row takes more than maxRowBytes as
    // stored, or *callOff was set meanwhile.
    static QImage read(QIODevice *device, const QSize &size, qint64 maxRowBytes, QString *error,
                       const std::atomic<bool> *callOff = nullptr);
};
