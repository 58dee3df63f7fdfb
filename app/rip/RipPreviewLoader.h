#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Decodes a picture for the RIP dialog's preview. A picture larger than the
// preview is decoded at the preview's size wherever its reader allows it
// (Qt's scaled read, TIFF band by band), so that a poster of some hundred
// million pixels is never held whole; its pixel size and its size in
// millimetres are always the file's own, whatever size it was decoded at.
class RipPreviewLoader
{
public:
    // 96 dpi, for a picture whose reader reports no density at all.
    static constexpr double kDefaultDotsPerMeter = 3780;
    // A TIFF whose strips (or rows of tiles) each decode to more than this
    // is read whole: libtiff decodes a strip only as one piece.
    static constexpr qint64 kMaxBandBytes = qint64(64) << 20;

    struct Preview
    {
        // At most `side` pixels on its longest side; carries the file's own
        // dots per metre. Null when the picture could not be decoded.
        QImage image;
        QSize pixels; // the file's own pixel size
        double widthMM = 0;
        double heightMM = 0;
        // The largest picture held while decoding: the preview's own size,
        // or the file's pixel size where it had to be decoded whole.
        QSize decodedSize;
        QString error; // why there is no image
    };

    static Preview load(const QString &path, int side, qint64 maxBandBytes = kMaxBandBytes);
};
