#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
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
    LoadedImage(LoadedImage &&) noexcept;
    LoadedImage &operator=(LoadedImage &&) noexcept;
    ~LoadedImage();
};

// Reads image files: separated TIFFs through their own reader, which keeps
// the separations, everything else through Qt's readers. Files are hostile:
// each is judged first as every road that reads a picture judges it
// (PictureCheck, for the canvas: of a kind the RIP takes, told by content,
// in a layout Qt's reader reads, holding what the picture it claims needs),
// and by what its decode whole will hold (its pixels and what its coding
// buffers), which must fit the bound of a read for display
// (MemoryRoom::displayReadBytes), before it
// is decoded. Any thread: the canvas reads off the window's.
class ImageLoader
{
public:
    // Resolution taken when the file states none.
    static constexpr double kDefaultDpi = 300;

    // False when the file cannot be read, is not taken, holds no image, is
    // too large, or the read was called off (callOff set: a JPEG's read ends
    // at its next piece); out->error says why, in the words every road says
    // a refusal with.
    static bool load(const QString &path, LoadedImage *out, const std::atomic<bool> *callOff = nullptr);
};
