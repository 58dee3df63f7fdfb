/*
 * Sets up a record that is ready to draw, with rows padded to four bytes and the buffer preset to
 * 0x77 so that tests can tell written bytes from untouched ones.
 */
#pragma once
#include "CodeMarker.h"

#include <cstring>
#include <vector>

// A code record over a buffer of the test's own.
struct CodeRecord
{
    EncodeInof info{};
    std::vector<uint8_t> buffer;

    CodeRecord(int width, int height, int frame, int quiet, int mode = 58, const char *text = "TRELVO-0001")
    {
        std::memset(&info, 0, sizeof info);
        info.isFlg = true;
        info.eMode = mode;
        std::strncpy(info.szText, text, sizeof info.szText - 1);
        info.nPixelWidth = width;
        info.nPixelHeight = height;
        info.nBlackmargin = frame;
        info.nWritemargin = quiet;
        buffer.assign(std::size_t(stride()) * (height > 0 ? height : 0), 0x77);
        // A copied CodeRecord would still point into the buffer of the first.
        info.pData = buffer.data();
        info.nDataSize = uint32_t(buffer.size());
    }
    // For a width of 61 this is 519 / 32 = 16, times 4 = 64.
    int stride() const { return ((info.nPixelWidth * 8 + 31) / 32) * 4; }
    uint8_t at(int x, int y) const { return buffer[std::size_t(y) * stride() + x]; }
};
