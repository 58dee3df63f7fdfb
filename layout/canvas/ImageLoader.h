#pragma once
#include "MemoryRoom.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <cstdint>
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
    // What the read holds of the process's memory room: reserved before the
    // picture is decoded, given back when it ends (or is released, once
    // what the caller makes of the picture is made).
    MemoryRoom::Reservation room;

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
// and what its read will hold (the picture decoded whole, and what its
// coding buffers) is reserved from the process's memory room before it is
// decoded: no fixed bound stands in for the machine. Any thread that may
// wait: the canvas reads off the window's.
class ImageLoader
{
public:
    // Resolution taken when the file states none.
    static constexpr double kDefaultDpi = 300;

    // What the caller makes of a picture of these pixels, in bytes, held
    // beside it until the read's reservation ends.
    using Beside = std::function<std::uint64_t(const QSize &pixels)>;

    // False when the file cannot be read, is not taken, holds no image, is
    // more than the memory room holds, or the read was called off (callOff
    // set: a wait for the room ends at once, a JPEG's read at its next
    // piece); out->error says why, in the words every road says a refusal
    // with. The reservation is out->room. kept: what the caller keeps of
    // the room already, for as long as it lasts (the pictures on the page):
    // a read the room cannot hold beside it is refused by name.
    static bool load(const QString &path, LoadedImage *out, const std::atomic<bool> *callOff = nullptr,
                     Beside beside = {}, std::uint64_t kept = 0);
};
