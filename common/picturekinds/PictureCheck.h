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
// decode will hold (rowsHold, wholeHold), told from its header, within the
// decode budget (budgetRefusal, DecodeBudget). A file of a few kilobytes
// that claims a picture of some hundred million pixels is refused: every
// reader would otherwise hold what it claims.
struct PictureCheck
{
    // The largest side of a picture taken, in pixels.
    static constexpr std::uint32_t kMaxSide = 1u << 20;
    // The most pixels one byte of RLE data of a BMP codes: a run of 255
    // pixels in two bytes. (Its escapes may skip the rest of a row or of
    // the picture, leaving it unset: a picture the file does not hold.)
    static constexpr std::uint64_t kRlePixelsPerTwoBytes = 255;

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
    // into: read in rows (the engine's reader: a row or a few, a TIFF strip
    // where its coding decodes no fewer, a JPEG's coefficients where it
    // comes in several scans, an interlaced PNG or a BMP whole at the
    // engine's bytes a pixel), and decoded whole as Qt decodes it (its
    // pixels at 4 bytes, 8 for 16-bit samples, and what the coding buffers
    // beside them). Told only of a picture taken.
    std::uint64_t rowsHold = 0;
    std::uint64_t wholeHold = 0;
    // A TIFF: the bytes libtiff decodes at once (a strip or a tile, every
    // plane's), and the compressed bytes of its largest strip or tile that
    // libtiff copies into memory to decode it (0 where it decodes them from
    // the file's mapping).
    std::uint64_t unitBytes = 0;
    std::uint64_t copiedUnitBytes = 0;

    bool taken() const { return refusal.empty(); }

    // Reads the file's headers (and a JPEG's segments to its end), nothing
    // of its picture.
    static PictureCheck of(const GuardedFile &file, Road road = Road::Rip);
    // Why a TIFF open from a file of fileBytes is not taken, or empty: the
    // RIP engine rips 8- or 16-bit grey, RGB or CMYK samples stored pixel by
    // pixel in strips that hold the rows they stand for.
    static std::string tiffRefusal(TIFF *tiff, std::uint64_t fileBytes);
    // The same for the canvas: what Qt's TIFF reader reads, in strips or
    // tiles no larger than the picture, holding what they stand for.
    static std::string tiffCanvasRefusal(TIFF *tiff, std::uint64_t fileBytes);

    // Why a picture taken cannot be read so within `budget` bytes, in the
    // words every road says it with (its kind, its size, what its decode
    // holds and the budget); empty when it can.
    std::string budgetRefusal(Reading reading, std::uint64_t budget) const;
    // The same against the one budget of the whole program
    // (DecodeBudget::bytes()).
    std::string budgetRefusal(Reading reading) const;

private:
    // What rowsHold and wholeHold stand for, for budgetRefusal.
    std::string m_rowsWhat;
    std::string m_wholeWhat;
    friend struct PictureHolds;
};
