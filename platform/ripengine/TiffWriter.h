#pragma once
#include "ImageReader.h"

#include <cstdint>
#include <string>

namespace ripcore {

// Writes an 8-bit interleaved TIFF row by row: grey, RGB or CMYK, an optional
// alpha channel and extra (spot) channels. The file is written under a
// temporary name and renamed into place by finish(), so a failed write never
// leaves a half image under the final name.
class TiffWriter
{
public:
    TiffWriter() = default;
    ~TiffWriter();
    TiffWriter(const TiffWriter &) = delete;
    TiffWriter &operator=(const TiffWriter &) = delete;

    bool open(const std::string &path, const ImageInfo &info);
    // Appends count rows, rows stride bytes apart.
    bool writeRows(const uint8_t *rows, int32_t count, std::size_t stride);
    bool finish();
    void abort();
    int32_t rowsWritten() const { return m_next; }
    const std::string &error() const { return m_error; }

private:
    void *m_tif = nullptr;
    std::string m_path;
    std::string m_temp;
    ImageInfo m_info;
    int32_t m_next = 0;
    std::string m_error;
};

} // namespace ripcore
