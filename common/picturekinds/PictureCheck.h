#pragma once
#include "JpegMarkers.h"
#include "PictureKinds.h"

#include <tiffio.h>

#include <cstdint>
#include <string>

class GuardedFile;

// Whether a picture file is one the program takes, judged before any of its
// picture is decoded, the same on every road that reads one: of a kind the
// program takes (PictureKinds), in a layout its reader reads, holding at
// least the bytes its claimed picture needs in its coding, and what its
// decode will hold (held()), told from its header, for the reader to
// reserve from the process's memory room before it decodes anything
// (MemoryRoom): a file of a few kilobytes that claims a picture of some
// hundred million pixels is refused there, or by a read for display's own
// bound (displayRefusal), before any reader holds what it claims. The
// decoders are then held to what was reserved by their own limits.
struct PictureCheck
{
    // The largest side of a picture taken, in pixels.
    static constexpr std::uint32_t kMaxSide = 1u << 20;
    // The most pixels one byte of RLE data of a BMP codes: a run of 255
    // pixels in two bytes. (Its escapes may skip the rest of a row or of
    // the picture, leaving it unset: a picture the file does not hold.)
    static constexpr std::uint64_t kRlePixelsPerTwoBytes = 255;
    // What a decoding library holds of its own whatever the picture (its
    // tables, pools and state), beside what its picture makes it hold.
    static constexpr std::uint64_t kDecoderBytes = std::uint64_t(1) << 20;

    // Who reads the picture: the RIP engine and the roads that judge for it
    // (its previews, the file list, the picture download), which take the
    // TIFF layouts the engine rips; or the layout canvas, which takes every
    // layout Qt's TIFF reader reads (1-bit, palette, tiled, planes), since it
    // hands the engine its own export, never the file.
    enum class Road { Rip, Canvas };
    // How a read holds the picture: in rows (the engine, and the previews
    // that read as it does), or decoded whole, as Qt decodes it (the
    // canvas).
    enum class Reading { Rows, Whole };

    PictureKinds::Kind kind = PictureKinds::Kind::Unknown;
    // The picture's size as the file claims it, where it was told.
    int width = 0, height = 0;
    // Why it is not taken; empty when it is.
    std::string refusal;
    // A JPEG's segments, walked to its end.
    JpegMarkers jpeg;
    // What a decode of it holds at once, in bytes, beside what it is read
    // into and what the library holds of its own (held() adds that): read
    // in rows (the engine's reader: a row or a few, a TIFF strip where its
    // coding decodes no fewer, a JPEG's coefficients where it comes in
    // several scans, also in a TIFF strip, an interlaced PNG whole, a BMP
    // other than 8 or 24 bits uncompressed whole at 4 bytes a pixel), and
    // decoded whole as Qt decodes it (its pixels at 4 bytes, 8 for 16-bit
    // samples, and what the coding buffers beside them). Told only of a
    // picture taken.
    std::uint64_t rowsHold = 0;
    std::uint64_t wholeHold = 0;
    // A TIFF: the bytes libtiff decodes at once (a strip or a tile, every
    // plane's), and the compressed bytes of its largest strip or tile that
    // libtiff copies into memory to decode it (0 where it decodes them from
    // the file's mapping).
    std::uint64_t unitBytes = 0;
    std::uint64_t copiedUnitBytes = 0;
    // A TIFF: what its coding's decoder holds of its own beside them.
    std::uint64_t tiffDecoderBytes = 0;
    // A TIFF's coding, colour space and bits a sample.
    std::uint16_t tiffCompression = 0;
    std::uint16_t tiffPhotometric = 0;
    std::uint16_t tiffBits = 0;
    // A BMP: where its rows start, its depth and coding, whether they are
    // stored top down, and where its palette starts and how many colours it
    // has (0: as many as its depth has).
    struct BmpLayout
    {
        std::uint64_t dataAt = 0;
        int bits = 0;
        std::uint32_t compression = 0;
        bool topDown = false;
        std::uint64_t paletteAt = 0;
        std::uint32_t colours = 0;
        std::uint32_t infoBytes = 0;
    } bmp;

    bool taken() const { return refusal.empty(); }

    // Reads the file's headers (and a JPEG's segments to its end), nothing
    // of its picture.
    static PictureCheck of(const GuardedFile &file, Road road = Road::Rip);
    // Why a TIFF open from a file of fileBytes is not taken, or empty: the
    // RIP engine rips 8- or 16-bit grey, RGB or CMYK samples stored pixel by
    // pixel in strips that hold the rows they stand for, in a coding whose
    // decoder the readers hold to the memory room (TiffStrips::heldToRoom;
    // any other is refused by name, on the canvas too).
    static std::string tiffRefusal(TIFF *tiff, std::uint64_t fileBytes);
    // The same for the canvas: what Qt's TIFF reader reads, in strips or
    // tiles no larger than the picture, holding what they stand for.
    static std::string tiffCanvasRefusal(TIFF *tiff, std::uint64_t fileBytes);

    // What a read so holds, the decoding library's own included: what it
    // reserves.
    std::uint64_t held(Reading reading) const;
    // The decode named for the memory room's words: "JPEG of 2048 x 2048
    // pixels: its decode (its coefficients held whole, ...)".
    std::string decodeName(Reading reading) const;
    // The least a rip of it holds: its decode read in rows and its ink
    // picture, 4 bytes a pixel; and that named for the memory room's words
    // ("picture of 9933 x 14043 pixels: its decode and its ink picture"),
    // so that every road that judges a picture for the engine refuses one
    // the room can never hold in the engine's words.
    std::uint64_t ripLeast() const;
    std::string ripLeastName() const;
    // Why a read for display (a preview, a thumbnail) does not take a
    // picture taken whose read holds more than `most` for its picture (what
    // the library holds of its own aside); empty when it does.
    std::string displayRefusal(Reading reading, std::uint64_t most) const;
    // Whether the engine reads a BMP so in rows: 8 or 24 bits a pixel,
    // uncompressed, in the header of 40 bytes or more, a palette of 256
    // colours at the most.
    static bool bmpReadInRows(const BmpLayout &bmp);

private:
    // What rowsHold and wholeHold stand for, for decodeName.
    std::string m_rowsWhat;
    std::string m_wholeWhat;
    friend struct PictureHolds;
};
