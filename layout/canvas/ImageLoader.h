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
    // Why the file was not read, where it was not.
    QString error;

    LoadedImage();
    ~LoadedImage();
};

// Reads image files: separated TIFFs through their own reader, which keeps
// the separations, everything else through Qt's readers. Files are hostile:
// each is judged first as every road that reads a picture judges it
// (PictureCheck: of a kind the RIP takes, told by content, in a layout it
// rips, holding what the picture it claims needs), then its size, and an
// image beyond the pixel bound is refused before it is decoded.
class ImageLoader
{
public:
    // 2^28 pixels: 1 GiB as 32-bit pixels. What libjpeg holds of a JPEG
    // held whole in its scans (its coefficients) is bounded by as many bytes.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;
    // Resolution taken when the file states none.
    static constexpr double kDefaultDpi = 300;

    // False when the file cannot be read, is not taken, holds no image or is
    // too large (out->error says why).
    static bool load(const QString &path, LoadedImage *out, qint64 maxPixels = kMaxPixels);
};
