#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PictureCheck;

namespace ripcore {

// Colour models of decoded images (the values of PixelSourceInfo).
enum class ColorModel : int32_t { Grey = 0, Rgb = 1, Cmyk = 3 };

struct ImageInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;      // bytes per pixel, 8 bits each
    ColorModel model = ColorModel::Rgb;
    bool alpha = false;        // the byte after the colour channels is alpha
    int32_t extraChannels = 0; // spot channels after colour (and alpha)
    // The density the file states, dots per inch per axis, as the RIP dialog
    // reads it (PictureDensity); 0 where it states none.
    double dpiX = 0;
    double dpiY = 0;
    // The density the picture is measured and ripped at, as the RIP dialog
    // shows it (PictureDensity::measured): the stated one, 96 dpi on an axis
    // that states none.
    double measuredDpiX = 0;
    double measuredDpiY = 0;
    int colorChannels() const { return model == ColorModel::Cmyk ? 4 : model == ColorModel::Rgb ? 3 : 1; }
    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(channels); }
};

// Reads TIFF (8/16-bit, grey, RGB, CMYK, extra channels; strips) through
// libtiff (JPEG strips through libjpeg), PNG and JPEG through libpng and
// libjpeg, and BMP of 8 or 24 bits uncompressed, a row at a time, any other
// BMP through OpenCV whole, as 8-bit interleaved rows, the pixels OpenCV's
// whole decode gives. Every file is judged first as every road that reads a
// picture judges it (PictureCheck): a file of another kind or layout, or one
// holding less than the picture it claims needs, is refused before anything
// of it is decoded, and error() says why. What its decode will hold beside
// the rows it is read into is told then (heldBytes), for the caller to
// reserve from the process's memory room (MemoryRoom) before the decoders
// start; they are held to it by their own limits (libjpeg's memory limit,
// libpng's, libtiff's largest allocation), so that a file whose header
// under-states what its decode holds fails by name instead of growing the
// process. Rows are decoded on demand, in order: a TIFF strip by strip, or
// row by row where a strip would take more than the reservation; a PNG,
// JPEG or BMP row by row (an interlaced PNG, a JPEG in several scans or a
// compressed BMP holds what its coding needs whole); so large files need not
// fit in memory. A read called off (setCallOff) ends at its next row, and a
// wait for the room with it. The file is read from a guarded mapping of it:
// one cut short or written over while it is read fails the read (an error,
// never a fault that ends the host program), and changedSinceOpened() tells
// one written over in place, whose rows read without a fault.
class ImageReader
{
public:
    ImageReader();
    ~ImageReader();
    ImageReader(const ImageReader &) = delete;
    ImageReader &operator=(const ImageReader &) = delete;

    // Opens and judges the file: its header read, nothing of its picture
    // decoded, nothing reserved. info() then holds the picture's size and
    // densities (and a TIFF's channels); heldBytes() what its decode holds.
    bool judge(const std::string &path);
    std::uint64_t heldBytes() const { return m_heldBytes; }
    // The judgement of the file judged (null before).
    const PictureCheck *check() const;
    // Starts the decoders of the file judged, holding no more than
    // maxHeldBytes beside the rows read (the caller reserved them). info()
    // is then whole.
    bool start(std::uint64_t maxHeldBytes);
    // judge, a reservation of heldBytes() from the process's memory room
    // (waiting while others hold it), and start; the reservation is kept
    // until the reader is closed.
    bool open(const std::string &path);
    void close();
    // Set: the reads that follow end at their next row or piece of the file
    // with an error; null: none (the default). Outlives the reads.
    void setCallOff(const std::atomic<bool> *callOff) { m_callOff = callOff; }
    // Started: rows can be read.
    bool isOpen() const;
    const ImageInfo &info() const { return m_info; }
    const std::string &error() const { return m_error; }

    // Copies rows [first, end) into dst, rows dstStride bytes apart (at least
    // info().rowBytes()). False for a range outside the image, a decode error
    // or a page of the file that could not be read.
    bool readRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    // Whether the file was cut short, written over or replaced since it was
    // opened, or a page of it could not be read: what was read of it is not
    // to be taken.
    bool changedSinceOpened() const;

private:
    struct Impl;
    bool startTiff();
    bool startBmp();
    bool readTiffRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    bool readPictureRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    bool readBmpRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    std::unique_ptr<Impl> d;
    ImageInfo m_info;
    std::string m_error;
    std::uint64_t m_heldBytes = 0;
    bool m_started = false;
    const std::atomic<bool> *m_callOff = nullptr;
};

} // namespace ripcore
