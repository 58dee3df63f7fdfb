/*
 * Draws the text of a record as a barcode into the caller's 8-bit grey buffer. The buffer is first
 * whitened and framed in black, then zint draws the symbol at its own size, and picking the
 * nearest source pixels fits it into the area inside frame and quiet margin. Mirroring comes last,
 * so frame and symbol turn together. All work is done in place: a failure after the size checks
 * leaves a white buffer with its frame.
 */
#include "CodeImage.h"
#include "CodeMarker.h"
#include "Gbk.h"

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using codemarker::imageStride;

namespace {

constexpr int kBorderWidth = 100;

// Top and bottom rows are blackened over the full stride, padding included; the rows between get
// frame bytes at both ends of the width. The caller has made sure that 2 * frame is less than
// width, so the two side runs cannot overlap.
void drawFrame(uint8_t *data, int64_t width, int64_t height, int64_t stride, int64_t frame)
{
    for (int64_t y = 0; y < height; ++y) {
        uint8_t *row = data + y * stride;
        if (y < frame || y >= height - frame) {
            std::memset(row, 0, std::size_t(stride));
        } else {
            std::memset(row, 0, std::size_t(frame));
            std::memset(row + width - frame, 0, std::size_t(frame));
        }
    }
}

// The horizontal pass reverses just the width pixels, so the padding stays at the right. The
// vertical pass swaps whole strides from the outside inwards and leaves the middle row of an odd
// height where it is.
void mirror(uint8_t *data, int64_t width, int64_t height, int64_t stride, bool horizontal, bool vertical)
{
    if (horizontal) {
        for (int64_t y = 0; y < height; ++y)
            std::reverse(data + y * stride, data + y * stride + width);
    }
    if (vertical) {
        for (int64_t j = 0; j < height / 2; ++j)
            std::swap_ranges(data + j * stride, data + (j + 1) * stride, data + (height - 1 - j) * stride);
    }
}

// Frees the symbol on every return path. The bitmap and the error text belong to the symbol, so
// both must be used up before the guard leaves scope.
struct SymbolGuard
{
    zint_symbol *symbol;
    ~SymbolGuard()
    {
        if (symbol)
            ZBarcode_Delete(symbol);
    }
};

} // namespace

extern "C" bool CodeMarkerToBuffer(EncodeInof *info)
{
    if (!info || !info->pData || !info->isFlg)
        return false;
    const int64_t width = info->nPixelWidth, height = info->nPixelHeight;
    const int64_t frame = info->nBlackmargin, quiet = info->nWritemargin;
    // Negative sizes or margins would index before the buffer; the inner area
    // must keep at least one pixel.
    if (info->nDataSize == 0 || width <= 0 || height <= 0 || frame < 0 || quiet < 0)
        return false;
    const int64_t stride = imageStride(width);
    const int64_t m = frame + quiet;
    // Width 100 with frame 10 and quiet 40 gives m = 50 and is refused, since 2 * 50 leaves
    // nothing; width 101 leaves one column.
    if (int64_t(info->nDataSize) < stride * height || 2 * m >= width || 2 * m >= height)
        return false;

    uint8_t *data = info->pData;
    std::memset(data, 255, info->nDataSize);
    drawFrame(data, width, height, stride, frame);

    SymbolGuard guard{ZBarcode_Create()};
    zint_symbol *symbol = guard.symbol;
    if (!symbol)
        return false;
    symbol->symbology = info->eMode;
    symbol->height = float(info->nBarHeight);
    symbol->option_1 = info->eLevel;
    symbol->option_2 = info->nVersion;
    symbol->show_hrt = info->isShowText ? 1 : 0;
    symbol->input_mode = DATA_MODE;
    // The record's border of 120 modules is more than this zint accepts
    // (0 to 100); its largest border is the nearest.
    symbol->border_width = kBorderWidth;

    std::string text = trelvo::text::fromField(info->szText, sizeof info->szText);
    // Plain ASCII reads the same in both code pages.
    if (std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; }))
        text = trelvo::text::gbkToUtf8(text);
    // Zint returns non-zero for warnings too, so a symbol made with a warning is also refused.
    const int rc = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char *>(text.data()),
                                              int(text.size()), info->nRotateAngle);
    if (rc != 0 || !symbol->bitmap || symbol->bitmap_width <= 0 || symbol->bitmap_height <= 0) {
        // The message replaces the input text, so the record cannot simply be encoded again after
        // this failure.
        trelvo::text::copyToField(info->szText, sizeof info->szText, symbol->errtxt);
        return false;
    }

    const int bw = symbol->bitmap_width, bh = symbol->bitmap_height;
    // Source pixels per target pixel: a bitmap 200 wide in an inner area of 100 gives 2, so column
    // 10 reads source column 20. Below 1, pixels repeat.
    const float sx = float(bw) / float(width - 2 * m);
    const float sy = float(bh) / float(height - 2 * m);
    // Grey of every symbol pixel once, and the source column of every inner column.
    std::vector<uint8_t> grey(std::size_t(bw) * bh);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const unsigned char *p = symbol->bitmap + 3 * i;
        // The weights add up to 100 and the 50 rounds, so white stays white: (25500 + 50) / 100 =
        // 255.
        grey[i] = uint8_t((p[0] * 11 + p[1] * 59 + p[2] * 30 + 50) / 100);
    }
    std::vector<int> srcColumn(std::size_t(width - 2 * m));
    for (int64_t x = m; x < width - m; ++x)
        srcColumn[std::size_t(x - m)] = std::min(int(float(x - m) * sx), bw - 1);
    for (int64_t y = m; y < height - m; ++y) {
        // The limit keeps float rounding near the last row from reading past the bitmap.
        const int sr = std::min(int(float(y - m) * sy), bh - 1);
        const uint8_t *src = grey.data() + std::size_t(sr) * bw;
        uint8_t *row = data + y * stride + m;
        for (std::size_t i = 0; i < srcColumn.size(); ++i)
            row[i] = src[srcColumn[i]];
    }
    mirror(data, width, height, stride, info->isHorizontalMirror, info->isVerticalMirror);
    return true;
}
