#pragma once
#include <tiffio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The rows of a TIFF whose strips are JPEG coded, decoded here by libjpeg
// instead of libtiff's codec, so that what libjpeg holds is the reader's to
// bound: libtiff's codec takes its bound only from the environment
// (JPEGMEM), and a strip in several scans (progressive, or its components
// in scans of their own) makes libjpeg hold the strip's coefficients whole,
// as many rows as its own frame states. Here libjpeg holds no more than
// maxHeldBytes of them (cinfo.mem->max_memory_to_use): a strip that would
// hold more fails by name. Samples come as the strip codes them, as
// libtiff's raw colour mode gives them: grey, RGB or CMYK stored so, 8 bits
// a sample, every component sampled alike.
class JpegStripRows
{
public:
    // Up to n bytes of the file at offset into `to`; fewer at its end.
    using ReadAt = std::function<std::size_t(void *to, std::size_t n, std::uint64_t offset)>;

    // tiff: the open TIFF, for its tables and strips, read from `read`.
    // callOff, when given and set, ends the read at its next piece of the
    // file.
    JpegStripRows(TIFF *tiff, ReadAt read, std::uint64_t maxHeldBytes, const std::atomic<bool> *callOff = nullptr);
    ~JpegStripRows();
    JpegStripRows(const JpegStripRows &) = delete;
    JpegStripRows &operator=(const JpegStripRows &) = delete;

    // Row y of the picture into `to` (TIFFScanlineSize64 bytes). Rows come
    // in order; one before the last read, or in another strip, starts its
    // strip again. False at a decode error, a strip other than its TIFF
    // states, more held than allowed, or a call-off (error() says why).
    bool readRow(std::uint32_t y, std::uint8_t *to);
    const std::string &error() const { return m_error; }

private:
    struct Strip;
    bool startStrip(std::uint32_t strip);

    TIFF *m_tiff;
    ReadAt m_read;
    std::uint64_t m_maxHeld;
    const std::atomic<bool> *m_callOff;
    std::uint32_t m_width = 0, m_height = 0, m_rowsPerStrip = 0;
    std::uint16_t m_samples = 1;
    std::unique_ptr<Strip> m_strip;
    std::uint32_t m_stripIndex = 0;
    std::uint32_t m_nextRow = 0; // of the picture, in the strip begun
    std::string m_error;
};
