#pragma once
#include "JpegMarkers.h"
#include "PictureKinds.h"

#include <tiffio.h>

#include <cstdint>
#include <string>

class GuardedFile;

// Whether a picture file is one the program takes, judged before any of its
// picture is decoded, the same on every road that reads one: of a kind the
// program takes (PictureKinds), in a layout the RIP engine rips, and holding
// at least the bytes its claimed picture needs in its coding. A file of a
// few kilobytes that claims a picture of some hundred million pixels is
// refused: every reader would otherwise hold what it claims.
struct PictureCheck
{
    // The largest side of a picture taken, in pixels.
    static constexpr std::uint32_t kMaxSide = 1u << 20;
    // The most pixels one byte of RLE data of a BMP codes: a run of 255
    // pixels in two bytes. (Its escapes may skip the rest of a row or of
    // the picture, leaving it unset: a picture the file does not hold.)
    static constexpr std::uint64_t kRlePixelsPerTwoBytes = 255;

    PictureKinds::Kind kind = PictureKinds::Kind::Unknown;
    // The picture's size as the file claims it, where it was told.
    int width = 0, height = 0;
    // Why it is not taken; empty when it is.
    std::string refusal;
    // A JPEG's segments, walked to its end.
    JpegMarkers jpeg;

    bool taken() const { return refusal.empty(); }

    // Reads the file's headers (and a JPEG's segments to its end), nothing
    // of its picture.
    static PictureCheck of(const GuardedFile &file);
    // Why a TIFF open from a file of fileBytes is not taken, or empty: the
    // RIP engine rips 8- or 16-bit grey, RGB or CMYK samples stored pixel by
    // pixel in strips that hold the rows they stand for.
    static std::string tiffRefusal(TIFF *tiff, std::uint64_t fileBytes);
};
