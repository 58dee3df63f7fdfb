#pragma once
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdint>

// The copies of a picture the page draws, made on any thread: the whole
// picture in the format the screen's pixmaps hold (the window's thread then
// takes it as a pixmap without converting a pixel), and the small copy an
// image item shows on screen. The item makes its own copies the same way
// when its crop or size changes.
class DisplayCopy
{
public:
    // Long side of the screen copy, in pixels at 72 dpi of the item's size.
    static constexpr int kMaxPixels = 2000;

    // The formats of this screen's pixmaps: asked on the window's thread,
    // then handed to the threads that make copies.
    struct Formats
    {
        QImage::Format opaque = QImage::Format_RGB32;
        QImage::Format alpha = QImage::Format_ARGB32_Premultiplied;

        static Formats ofScreen();
    };

    // The image as QPixmap::fromImage would hold it, pixel for pixel: a
    // pixmap made of it (with Qt::NoOpaqueDetection) takes its pixels as
    // they are.
    static QImage asPixmapHolds(QImage image, const Formats &formats);

    // The bytes a pixmap of these pixels holds (4 a pixel), and at most
    // those of the screen copy of a new item of a picture of these pixels
    // (ofPicture), whatever its resolution.
    static std::uint64_t pixmapBytes(const QSize &pixels);
    static std::uint64_t newItemBytes(const QSize &pixels);

    // The screen size of an item of widthMM x heightMM: its size at 72 dpi,
    // the long side at most kMaxPixels.
    static QSize size(double widthMM, double heightMM);
    // The pixels of a source of `pixels` that a crop (in mm of the whole
    // source of widthMM x heightMM) shows; empty when it shows none.
    static QRect cropPixels(const QRectF &cropMM, double widthMM, double heightMM, const QSize &pixels);

    // The copy a new item of the picture shows at its own size: scaled to
    // the screen size; the picture itself where it states 72 dpi or less
    // and is no larger than the screen copy would be.
    static QImage ofPicture(const QImage &source, double dpiX, double dpiY, double widthMM, double heightMM);
    // The copy an item shows of the part `pixels` of its source at its
    // local size: scaled to the screen size; null when the part is empty.
    static QImage ofPart(const QImage &source, const QRect &pixels, double widthMM, double heightMM);
};
