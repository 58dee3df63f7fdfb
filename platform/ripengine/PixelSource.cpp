/*
 * Serves the RIP side's picture calls: rows go out through a shared image reader, and rows come in
 * to a TIFF writer. Open fills the description that sizes ReadRows' output, so it comes first;
 * grey pixels are widened to three equal colour bytes on the way out. Writing is either one
 * WriteImage call with a writer of its own, or OpenOutput, WriteRows in order and FinishOutput,
 * which share a writer and a flag. Reading and writing keep separate state, so closing the source
 * leaves an output under way.
 */
#include "PixelSource.h"

#include "RipEngineApi.h"
#include "RipText.h"

#include <cstring>

namespace {
std::string pathOf(const char16_t *path)
{
    return ripcore::utf16ToUtf8(path, kRipPathChars);
}
} // namespace

bool PixelSource::Open(const char16_t *path)
{
    Close();
    if (!path || !m_reader.open(pathOf(path)))
        return false;
    const ripcore::ImageInfo &ii = m_reader.info();
    m_greyAsRgb = ii.model == ripcore::ColorModel::Grey;
    m_info = PixelSourceInfo{};
    m_info.width = ii.width;
    m_info.height = ii.height;
    m_info.colorModel = m_greyAsRgb ? kPixelModelRgb : int32_t(ii.model);
    // Grey's one channel becomes three and the others follow: grey with alpha, 2 channels, is
    // stated as 4.
    m_info.channels = ii.channels + (m_greyAsRgb ? 2 : 0);
    m_info.bitsPerChannel = 8;
    m_info.rowStride = m_info.width * m_info.channels;
    m_info.alpha = ii.alpha ? 1 : 0;
    m_info.extraChannels = ii.extraChannels;
    if (m_greyAsRgb)
        m_row.resize(ii.rowBytes());
    return true;
}

bool PixelSource::Close()
{
    m_reader.close();
    m_info = PixelSourceInfo{};
    return true;
}

bool PixelSource::ReadRows(uint8_t *buffer, int32_t first, int32_t end)
{
    if (!m_reader.isOpen() || !buffer)
        return false;
    const std::size_t stride = std::size_t(m_info.rowStride);
    if (!m_greyAsRgb)
        return m_reader.readRows(buffer, first, end, stride);
    // Without this a reversed range would skip the loop and pass as read; an empty one succeeds
    // with nothing copied.
    if (first < 0 || end > m_info.height || first > end)
        return false;
    const int srcCh = m_reader.info().channels;
    for (int32_t y = first; y < end; ++y) {
        if (!m_reader.readRows(m_row.data(), y, y + 1, m_row.size()))
            return false;
        uint8_t *out = buffer + std::size_t(y - first) * stride;
        for (int32_t x = 0; x < m_info.width; ++x) {
            const uint8_t *p = m_row.data() + std::size_t(x) * srcCh;
            uint8_t *q = out + std::size_t(x) * std::size_t(m_info.channels);
            q[0] = q[1] = q[2] = p[0];
            // Alpha and extra channels move up two places; plain grey copies zero bytes here.
            std::memcpy(q + 3, p + 1, std::size_t(srcCh - 1));
        }
    }
    return true;
}

PixelSourceInfo PixelSource::GetInfo()
{
    return m_info;
}

bool PixelSource::toImageInfo(const PixelSourceInfo &in, ripcore::ImageInfo &out)
{
    out.width = in.width;
    out.height = in.height;
    out.channels = in.channels;
    out.model = in.colorModel == kPixelModelCmyk ? ripcore::ColorModel::Cmyk
                : in.colorModel == kPixelModelGrey ? ripcore::ColorModel::Grey
                                                   : ripcore::ColorModel::Rgb;
    out.alpha = in.alpha != 0;
    out.extraChannels = in.extraChannels;
    // The stride may exceed the pixels, for padded rows: 100 pixels of 4 channels need at least
    // 400 bytes.
    return in.width > 0 && in.height > 0 && in.channels > 0 && in.rowStride >= in.width * in.channels;
}

bool PixelSource::WriteImage(const char16_t *path, const uint8_t *buffer, const PixelSourceInfo *info)
{
    ripcore::ImageInfo ii;
    if (!path || !buffer || !info || !toImageInfo(*info, ii))
        return false;
    ripcore::TiffWriter w;
    return w.open(pathOf(path), ii) && w.writeRows(buffer, info->height, std::size_t(info->rowStride))
           && w.finish();
}

bool PixelSource::OpenOutput(const char16_t *path, const PixelSourceInfo *info, int32_t)
{
    ripcore::ImageInfo ii;
    // Cleared first, so that a failed open leaves WriteRows refusing rows.
    m_writing = false;
    if (!path || !info || !toImageInfo(*info, ii) || !m_writer.open(pathOf(path), ii))
        return false;
    m_outInfo = *info;
    m_writing = true;
    return true;
}

bool PixelSource::WriteRows(const uint8_t *buffer, int32_t first, int32_t end)
{
    // Rows come in order, each once.
    if (!m_writing || !buffer || first != m_writer.rowsWritten() || end < first)
        return false;
    return m_writer.writeRows(buffer, end - first, std::size_t(m_outInfo.rowStride));
}

bool PixelSource::FinishOutput()
{
    // With no output started there is nothing to finish, which counts as success.
    if (!m_writing)
        return true;
    m_writing = false;
    return m_writer.finish();
}
