#pragma once
#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <string>

// What the strips or tiles of a TIFF can hold, told from its directory
// alone. A file of a few bytes that claims a huge picture holds far fewer
// bytes than its rows need; one whose strips hold enough but do not decode
// is damaged.
class TiffStrips
{
public:
    // Whether the readers hold the decoder of a coding to a reservation:
    // no TIFF in any other is handed to libtiff's decoders, Qt's TIFF reader
    // or OpenCV.
    static bool heldToRoom(std::uint16_t compression);
    // A coding's name as libtiff names it ("JBIG", "LZMA"), or its number.
    static std::string codingName(std::uint16_t compression);
    // The most bytes one byte of strip data can decode to under a
    // compression; 0 where no bound is known.
    static std::uint64_t maxExpansion(std::uint16_t compression);
    // True when every strip of rows [0, height) lies inside a file of
    // fileBytes and its data can decode to the rows it stands for
    // (rowsPerStrip a strip, rowBytes a row), in each of `planes` planes
    // stored one after another.
    static bool holdTheirRows(TIFF *tiff, std::uint64_t fileBytes, std::uint32_t height, std::uint32_t rowsPerStrip,
                              std::size_t rowBytes, std::uint32_t planes = 1);
    // The same for a tiled TIFF: every tile of every plane lies inside the
    // file and can decode to its pixels.
    static bool tilesHoldTheirPixels(TIFF *tiff, std::uint64_t fileBytes);
    // Whether libtiff decodes a strip in this coding a row at a time, so
    // that a read by rows holds a row of it, not the strip.
    static bool decodesByRows(std::uint16_t compression);
    // What the decoder of a coding held to the room keeps of its own beside
    // the strip, tile or row it decodes into, for a picture `width` pixels
    // wide.
    static std::uint64_t decoderBytes(std::uint16_t compression, std::uint32_t width);
    // The most compressed bytes one strip or tile states.
    static std::uint64_t largestStoredUnit(TIFF *tiff);
};
