#pragma once
#include "ImageReader.h"
#include "PixelSourceApi.h"
#include "TiffWriter.h"

// The image reader and writer of the RIP folder: reads through the shared
// image reader (grey sources are presented as RGB), writes 8-bit TIFF.
class PixelSource : public IPixelSourceApi
{
public:
    bool Open(const char16_t *path) override;
    bool Close() override;
    bool ReadRows(uint8_t *buffer, int32_t first, int32_t end) override;
    PixelSourceInfo GetInfo() override;
    bool WriteImage(const char16_t *path, const uint8_t *buffer, const PixelSourceInfo *info) override;
    bool OpenOutput(const char16_t *path, const PixelSourceInfo *info, int32_t marginRows) override;
    bool WriteRows(const uint8_t *buffer, int32_t first, int32_t end) override;
    bool FinishOutput() override;

private:
    static bool toImageInfo(const PixelSourceInfo &in, ripcore::ImageInfo &out);
    ripcore::ImageReader m_reader;
    PixelSourceInfo m_info{};
    bool m_greyAsRgb = false;
    std::vector<uint8_t> m_row;
    ripcore::TiffWriter m_writer;
    bool m_writing = false;
    PixelSourceInfo m_outInfo{};
};
