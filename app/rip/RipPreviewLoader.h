#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>

class QImageReader;

// Decodes a picture for the RIP dialog's preview. A picture larger than the
// preview is decoded at the preview's size wherever it can be without
// holding it whole (a TIFF band by band or row by row, a PNG row by row,
// a JPEG coded in one scan at libjpeg's eighths), so that a poster of some
// hundred million pixels is never held whole, whatever its kind, depth or
// coding; one that must be decoded whole is refused when too large for it,
// before anything of it is decoded. A file is judged first as every road
// that reads a picture judges it (PictureCheck): one of a kind the RIP does
// not take (Qt's readers of those decode more than the size they state, a
// GIF its screen, the picture an ICO or an SVG holds or names, or read other
// files), in a layout it does not rip, or holding less than the picture it
// claims needs, is never decoded, and its error says why in the words the
// RIP engine uses. Its pixel size and its size in
// millimetres are always the file's own (at the density PictureDensity
// reads, as the RIP engine rips it), whatever size it was decoded at, and
// its rows are shown as the file stores them, as the RIP prints them. A file
// cut short, written over or replaced while it is read gives no preview.
// What a read holds is reserved from the process's memory room before it
// decodes (MemoryRoom), waiting while others hold it, so that reads at once
// add up within it; one whose read holds more than a read for display may
// (MemoryRoom::displayReadBytes) is too large to preview, and one whose rip
// the room could never hold is refused in the engine's words. JPEG strips of
// a TIFF are read by libjpeg held to the reservation (JpegStripRows).
class RipPreviewLoader
{
public:
    // A TIFF whose strips (or rows of tiles) each decode to more than this,
    // in RGBA or as libtiff decodes a strip or tile, is read row by row where
    // its layout allows it, else whole: libtiff decodes a strip only as one
    // piece. The row read holds a strip's compressed bytes up to this; a
    // larger strip it reads through a mapping of the file, and refuses as
    // too large where the file cannot be mapped.
    static constexpr qint64 kMaxBandBytes = qint64(64) << 20;
    // The most pixels a picture may have to be read quickly (loadQuickly):
    // Qt's readers hold some 7 bytes a pixel while they decode 8-bit samples
    // and up to 14 for 16-bit ones, 170 to 330 MB at this size.
    static constexpr qint64 kMaxWholePixels = 24'000'000;
    // The most bytes of stored rows a picture read row by row (a PNG) may
    // decode: the time a read takes follows them (some 3 s a gigabyte), not
    // its file's size, which may be a thousandth of them. A 30000 x 30000
    // picture in 16-bit RGBA has 7.2 GB.
    static constexpr qint64 kMaxRowReadBytes = qint64(8) << 30;

    struct Preview
    {
        // At most `side` pixels on its longest side; carries the dots per
        // metre of widthMM and heightMM. Null when the picture could not be
        // decoded.
        QImage image;
        QSize pixels; // the file's own pixel size
        double widthMM = 0;
        double heightMM = 0;
        // The largest picture held while decoding: the preview's own size,
        // the size libjpeg decoded it at, or the file's pixel size where it
        // had to be decoded whole; empty when nothing was decoded.
        QSize decodedSize;
        QString error; // why there is no image
        // Too large to preview: what its read would hold is more than a
        // read for display may take (MemoryRoom::displayReadBytes: its
        // pixels decoded whole, a TIFF decoded whole in strips or tiles of
        // more, a JPEG not in one scan in coefficients of more), or than the
        // process's memory room holds, or, read row by row, a strip of more
        // compressed bytes than a band may hold in a file that cannot be
        // mapped, or rows of more than kMaxRowReadBytes as stored; or, read
        // by loadQuickly, the picture has more than kMaxWholePixels pixels.
        bool tooLarge = false;
        // Refused as every road refuses it, before anything of it was
        // decoded (PictureCheck): of a kind or layout the RIP does not take,
        // holding less than it claims, or one the memory room could never
        // hold the engine's rip of (then too large as well). refusal: why,
        // in the words every road says it with.
        bool refused = false;
        QString refusal;
    };

    // callOff, when given and set, ends the read at its next band or row
    // with no preview.
    static Preview load(const QString &path, int side, qint64 maxBandBytes = kMaxBandBytes,
                        const std::atomic<bool> *callOff = nullptr);
    // As load, for a read that must end quickly (the bitmap beside a print
    // file): a picture of more pixels than one decoded whole may have is
    // refused whichever road would read it.
    static Preview loadQuickly(const QString &path, int side, const std::atomic<bool> *callOff = nullptr);

    // The source pixel (row or column) that preview pixel `at` shows: the one
    // under its centre.
    static uint32_t sampled(int at, int previewLength, uint32_t sourceLength);

    // The pixel size the reader's picture states, before it is decoded: a
    // BMP stored top down states a negative height, which Qt reports as it
    // stands. Invalid where none is stated.
    static QSize statedSize(QImageReader &reader);
    // A picture's size fitted into a box, its aspect kept, at least one
    // pixel a side: a banner far longer than the box keeps a row. Empty for
    // an empty picture or box.
    static QSize fitted(const QSize &picture, const QSize &box);

private:
    // maxPixels: the most pixels a picture may have to be read at all; 0:
    // any.
    static Preview read(const QString &path, int side, qint64 maxBandBytes, const std::atomic<bool> *callOff,
                        qint64 maxPixels);
};
