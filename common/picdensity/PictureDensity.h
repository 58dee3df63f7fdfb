#pragma once
#include <tiffio.h>

class GuardedFile;

// The density a picture file states in its header, read without decoding
// it: a PNG's pHYs chunk, a JPEG's JFIF segment, a BMP's pixels per metre, a
// TIFF's resolution tags. The one reading of it for all that sizes a picture
// on paper, so that the RIP dialog shows a picture at the size the engine
// rips it.
struct PictureDensity
{
    // 96 dpi, for an axis whose file states no density (or an absurd one),
    // whatever the picture's size and the screen.
    static constexpr int kDefaultDotsPerMeter = 3780;
    // The densities a file may state, axis by axis; one below or above (by
    // more than the rounding of the number it is stored as) counts as none.
    static constexpr double kMinDotsPerInch = 10;
    static constexpr double kMaxDotsPerInch = 20000;

    // Dots per metre across and down; 0 for an axis not stated.
    int x = 0;
    int y = 0;

    // What the file states, told from its content; none for a format that
    // cannot state one, or a header that cannot be read.
    static PictureDensity stated(const GuardedFile &file);
    // What an open TIFF states: inch unless another unit is named, and none
    // at all without both resolutions or with the unit "none" (as Qt's TIFF
    // reader takes it).
    static PictureDensity stated(TIFF *tiff);

    // The density a picture is measured and printed at: the one stated,
    // axis by axis; 96 dpi for an axis that states none.
    PictureDensity measured() const;

    double dpiX() const { return x * 0.0254; }
    double dpiY() const { return y * 0.0254; }
};
