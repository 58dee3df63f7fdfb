#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

struct CmykSource;

// An image file read for the canvas, with its resolution.
struct LoadedImage
{
    QImage image;
    double dpiX = 0;
    double dpiY = 0;
    QByteArray format; // as the reader names it ("png", "jpeg", "tiff", ...)
    // The file's own separations when it is a separated TIFF.
    std::unique_ptr<CmykSource> cmyk;

    LoadedImage();
    ~LoadedImage();
};

// Reads image files: separated TIFFs through their own reader, which keeps
// the separations, everything else through Qt's readers. Files are hostile:
// the size is read first and an image beyond the pixel bound is refused
// before it is decoded.
class ImageLoader
{
public:
    // 2^28 pixels: 1 GiB as 32-bit pixels.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;
    // Resolution taken when the file states none.
    static constexpr double kDefaultDpi = 300;

    // False when the file cannot be read, holds no image or is too large.
    static bool load(const QString &path, LoadedImage *out, qint64 maxPixels = kMaxPixels);
};
