/*
 * Writes an interleaved 8-bit image through libtiff: open, then writeRows until all rows are in,
 * then finish. m_tif doubles as the state, being non-null while a file is open, and m_next counts
 * the rows appended across calls. Until finish renames it, the data lives in the .part file, which
 * abort closes and deletes; the destructor and a new open call abort as well.
 */
#include "TiffWriter.h"

#include <tiffio.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace ripcore {

TiffWriter::~TiffWriter() { abort(); }

void TiffWriter::abort()
{
    if (m_tif) {
        TIFFClose(static_cast<TIFF *>(m_tif));
        m_tif = nullptr;
        ::unlink(m_temp.c_str());
    }
}

bool TiffWriter::open(const std::string &path, const ImageInfo &info)
{
    abort();
    m_error.clear();
    m_next = 0;
    int minChannels = info.colorChannels() + (info.alpha ? 1 : 0);
    if (path.empty() || info.width <= 0 || info.height <= 0 || info.channels < minChannels
        || info.channels > 32) {
        m_error = "bad output description";
        return false;
    }
    m_path = path;
    m_temp = path + ".part";
    // Classic TIFF has 32-bit offsets, so above 0xF0000000 bytes of pixels (3.75 GiB) BigTIFF is
    // chosen, which leaves room below 4 GiB for tags and strip tables.
    TIFF *t = TIFFOpen(m_temp.c_str(), info.rowBytes() * std::size_t(info.height) > 0xF0000000ull ? "w8" : "w");
    if (!t) {
        m_error = "cannot create " + path;
        return false;
    }
    m_tif = t;
    m_info = info;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(info.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(info.height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(info.channels));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
    switch (info.model) {
    case ColorModel::Grey: TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK); break;
    case ColorModel::Rgb: TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB); break;
    case ColorModel::Cmyk:
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        break;
    }
    int extra = info.channels - info.colorChannels();
    if (extra > 0) {
        // Alpha, when present, has to be the first channel after the colours; the others are
        // marked unspecified.
        std::vector<uint16_t> kinds(std::size_t(extra), EXTRASAMPLE_UNSPECIFIED);
        if (info.alpha)
            kinds[0] = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(extra), kinds.data());
    }
    return true;
}

bool TiffWriter::writeRows(const uint8_t *rows, int32_t count, std::size_t stride)
{
    // A stride above the row size is accepted, for padded rows. A refusal here leaves m_error
    // unchanged.
    if (!m_tif || !rows || count < 0 || m_next + count > m_info.height || stride < m_info.rowBytes())
        return false;
    TIFF *t = static_cast<TIFF *>(m_tif);
    for (int32_t i = 0; i < count; ++i) {
        if (TIFFWriteScanline(t, const_cast<uint8_t *>(rows + std::size_t(i) * stride), uint32_t(m_next), 0) < 0) {
            m_error = "write error";
            return false;
        }
        ++m_next;
    }
    return true;
}

bool TiffWriter::finish()
{
    if (!m_tif)
        return false;
    if (m_next != m_info.height) {
        m_error = "image incomplete";
        abort();
        return false;
    }
    TIFF *t = static_cast<TIFF *>(m_tif);
    // Cleared before the close, so that a later abort or the destructor does not close the handle
    // again.
    m_tif = nullptr;
    // TIFFClose returns no status, so the separate flush is what tells whether the pending data
    // was written.
    bool ok = TIFFFlush(t) == 1;
    TIFFClose(t);
    if (!ok || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        ::unlink(m_temp.c_str());
        m_error = "cannot write " + m_path;
        return false;
    }
    return true;
}

} // namespace ripcore
