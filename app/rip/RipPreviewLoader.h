#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Decodes a picture for the RIP dialog's preview. A picture larger than the
// preview is decoded at the preview's size wherever its reader allows it
// (Qt's scaled read, TIFF band by band or row by row), so that a poster of
// some hundred million pixels is never held whole; one that must be decoded
// whole is refused when too large for it. Its pixel size and its size in
// millimetres are always the file's own, whatever size it was decoded at, and
// its rows are shown as the file stores them, as the RIP prints them. A file
// cut short, written over or replaced while it is read gives no preview.
class RipPreviewLoader
{
public:
    // 96 dpi, for a picture whose file states no density (or an absurd one),
    // whatever its size and the screen.
    static constexpr double kDefaultDotsPerMeter = 3780;
    // The densities a file may state, axis by axis; one below or above
    // (by more than the rounding of the number it is stored as) counts as
    // none.
    static constexpr double kMinDotsPerInch = 10;
    static constexpr double kMaxDotsPerInch = 20000;
    // A TIFF whose strips (or rows of tiles) each decode to more than this,
    // in RGBA or as libtiff decodes a strip or tile, is read row by row where
    // its layout allows it, else whole: libtiff decodes a strip only as one
    // piece. The row read holds a strip's compressed bytes up to this; a
    // larger strip it reads through a mapping of the file, and refuses as
    // too large where the file cannot be mapped.
    static constexpr qint64 kMaxBandBytes = qint64(64) << 20;
    // The most pixels a picture may have to be decoded whole: Qt's readers
    // hold some 7 bytes a pixel while they decode 8-bit samples and up to 14
    // for 16-bit ones, 170 to 330 MB at this size.
    static constexpr qint64 kMaxWholePixels = 24'000'000;
    // The most bytes libtiff may decode at once (a strip or a tile) for a
    // TIFF decoded whole: such a picture's samples in 16-bit RGBA. A file of
    // a few kilobytes may state thousands of samples a pixel, or tiles far
    // larger than its picture.
    static constexpr qint64 kMaxWholeUnitBytes = kMaxWholePixels * 8;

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
        // or the file's pixel size where it had to be decoded whole; empty
        // when nothing was decoded.
        QSize decodedSize;
        QString error; // why there is no image
        // Refused: it would have to be decoded whole and has more than
        // kMaxWholePixels pixels (or, a TIFF, strips or tiles of more than
        // kMaxWholeUnitBytes), or, read row by row, a strip of more compressed
        // bytes than a band may hold in a file that cannot be mapped.
        bool tooLarge = false;
    };

    static Preview load(const QString &path, int side, qint64 maxBandBytes = kMaxBandBytes);
};
