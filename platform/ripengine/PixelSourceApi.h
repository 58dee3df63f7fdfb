#pragma once
#include <cstddef>
#include <cstdint>

// The image reader and writer of the RIP folder, "RIP/PixelSource.so".

// Image description, 13 words.
typedef struct _PixelSourceInfo
{
    int32_t reserved0;
    int32_t width;         // pixels per row
    int32_t height;        // rows
    int32_t reserved12;
    int32_t reserved16;
    int32_t colorModel;    // 3 = CMYK (four colour channels), 1 = RGB, 0 = grey
    int32_t channels;      // bytes per pixel
    int32_t bitsPerChannel;
    int32_t rowStride;     // bytes per row
    uint8_t alpha;         // the byte after the colour channels is alpha
    uint8_t reserved37[3];
    int32_t extraChannels; // channels beyond colour and alpha
    int32_t reserved44;
    int32_t reserved48;
} PixelSourceInfo;
static_assert(sizeof(PixelSourceInfo) == 52, "PixelSourceInfo is 52 bytes");
static_assert(offsetof(PixelSourceInfo, colorModel) == 20 && offsetof(PixelSourceInfo, rowStride) == 32
                  && offsetof(PixelSourceInfo, alpha) == 36 && offsetof(PixelSourceInfo, extraChannels) == 40,
              "PixelSourceInfo offsets");

constexpr int32_t kPixelModelGrey = 0;
constexpr int32_t kPixelModelRgb = 1;
constexpr int32_t kPixelModelCmyk = 3;

class IPixelSourceApi
{
public:
    virtual ~IPixelSourceApi() = default;
    virtual bool Open(const char16_t *path) = 0;
    virtual bool Close() = 0;
    // Copies rows [first, end) into buffer, one row per row stride.
    virtual bool ReadRows(uint8_t *buffer, int32_t first, int32_t end) = 0;
    virtual PixelSourceInfo GetInfo() = 0;
    // Writes a whole image from buffer (rows of info->rowStride).
    virtual bool WriteImage(const char16_t *path, const uint8_t *buffer, const PixelSourceInfo *info) = 0;
    // Starts an image written in pieces; marginRows is informative.
    virtual bool OpenOutput(const char16_t *path, const PixelSourceInfo *info, int32_t marginRows) = 0;
    // Appends rows [first, end); buffer points at the first of them.
    virtual bool WriteRows(const uint8_t *buffer, int32_t first, int32_t end) = 0;
    virtual bool FinishOutput() = 0;
};

extern "C" {
typedef IPixelSourceApi *(*PixelSourceCreateFn)();
typedef void (*PixelSourceFreeFn)(IPixelSourceApi *);
}
