#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
// libtiff, PNG and JPEG through libpng and libjpeg a row at a time, and BMP
// through OpenCV, as 8-bit interleaved rows, the pixels OpenCV's whole
// decode gives. Every file is judged first as every road that reads a
// picture judges it (PictureCheck): a file of another kind or layout, one
// holding less than the picture it claims needs, or one whose decode would
// hold more than the decode budget (DecodeBudget) beside the rows it is
// read into, is refused before anything of it is decoded, and error() says
// why. Rows are decoded on demand, in order: a TIFF strip by strip, or row
// by row where a strip would take more than the budget; a PNG or JPEG row by
// row (an interlaced PNG, or a JPEG in several scans, holds what its coding
// needs whole, within the budget); so large files need not fit in memory. A
// read called off (setCallOff) ends at its next row. The file is read from a guarded
// mapping of it: one cut short or written over while it is read fails the
// read (an error, never a fault that ends the host program), and
// changedSinceOpened() tells one written over in place, whose rows read
// without a fault.
class ImageReader
{
public:
    ImageReader();
    ~ImageReader();
    ImageReader(const ImageReader &) = delete;
    ImageReader &operator=(const ImageReader &) = delete;

    bool open(const std::string &path);
    void close();
    // Set: the reads that follow end at their next row or piece of the file
    // with an error; null: none (the default). Outlives the reads.
    void setCallOff(const std::atomic<bool> *callOff) { m_callOff = callOff; }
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
    bool readTiffRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    bool readPictureRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride);
    std::unique_ptr<Impl> d;
    ImageInfo m_info;
    std::string m_error;
    const std::atomic<bool> *m_callOff = nullptr;
};

} // namespace ripcore
