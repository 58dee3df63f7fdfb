#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class QIODevice;

// Reads a PNG of any kind (grey, palette, RGB, with or without alpha, 1 to 16
// bits a sample, interlaced or not) a row at a time straight into a picture
// of a smaller size, each of its pixels the one under its centre, as the
// TIFF band read samples them. Only a row of the file's picture is held,
// whatever its size: Qt's PNG reader decodes all but 8-bit RGB pictures
// stored row by row whole before it scales them, 4 bytes a pixel and more.
// Read at its own size, it gives the file's pixels where Qt's reader does
// not (qtMisreads).
class PngRowReader
{
public:
    // The source pixel (row or column) that pixel `at` of a picture shown
    // `shownLength` long shows: the one under its centre.
    static uint32_t sampled(int at, int shownLength, uint32_t sourceLength);

    struct Limits
    {
        qint64 maxRowBytes = 0; // a row, as stored
        // Every row, as stored, all told: the time a read takes follows
        // them, whatever the file's size.
        qint64 maxStoredBytes = 0;
        // Set: the read ends before its next row.
        const std::atomic<bool> *callOff = nullptr;
        // Called before each row is decoded, with its row of the picture.
        std::function<void(quint32 row)> beforeRow;
    };
    struct Result
    {
        QImage image; // null when not read
        QString error; // why
        // Its rows take more than the limits allow: refused before any of
        // them is decoded.
        bool tooLarge = false;
    };

    // Every row of the file is decoded; only the pixels the preview shows
    // are converted. No image when the data is no PNG, is damaged or cut
    // short, a row takes more than maxRowBytes as stored, its rows more
    // than maxStoredBytes, or *callOff was set meanwhile.
    static Result read(QIODevice *device, const QSize &size, const Limits &limits);

    // Whether Qt's PNG reader gives other pixels than the file's when it
    // decodes the picture whole: 16-bit RGB with a see-through colour
    // (tRNS), whose rows it reads as if they had alpha. Read from the
    // device's position.
    static bool qtMisreads(QIODevice *device);
};
