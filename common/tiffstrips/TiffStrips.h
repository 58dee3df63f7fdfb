#pragma once
#include <tiffio.h>

#include <cstddef>
#include <cstdint>

// What the strips of a TIFF can hold, told from its directory alone. A file
// of a few bytes that claims a huge picture holds far fewer bytes than its
// rows need; one whose strips hold enough but do not decode is damaged.
class TiffStrips
{
public:
    // The most bytes one byte of strip data can decode to under a
    // compression; 0 where no bound is known.
    static std::uint64_t maxExpansion(std::uint16_t compression);
    // True when every strip of rows [0, height) lies inside a file of
    // fileBytes and its data can decode to the rows it stands for
    // (rowsPerStrip a strip, rowBytes a row).
    static bool holdTheirRows(TIFF *tiff, std::uint64_t fileBytes, std::uint32_t height, std::uint32_t rowsPerStrip,
                              std::size_t rowBytes);
};
