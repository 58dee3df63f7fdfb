#pragma once
#include <cstdint>

// A task's code as the preview draws it: the grey image (one byte a pixel,
// rows padded to four bytes, one pixel per millimetre), owned by the caller
// and read only during the call, and its place in millimetres from the
// image's right and bottom edges.
struct QRCodeOverlay
{
    bool shown = false;
    const uint8_t *image = nullptr;
    uint32_t imageBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
};
