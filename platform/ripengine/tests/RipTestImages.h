#pragma once
#include "PrnFormat.h"

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Fixtures for the RIP tests: small images written on the spot and PRN
// files read back as coverage per plane.
namespace riptest {

// A solid RGB PNG (or JPEG/BMP by extension) of w x h.
bool writeSolidImage(const std::string &path, int w, int h, uint8_t r, uint8_t g, uint8_t b);
// A CMYK TIFF whose left half is (c, m, y, k) and right half blank, with
// extra spot channels (value spot where inked) when extra > 0.
bool writeCmykTiff(const std::string &path, int w, int h, const uint8_t cmyk[4], int extra = 0,
                   uint8_t spot = 255);
// A one-page PDF of sizePt x sizePt points, filled with a device CMYK colour;
// its document information's title `title` where one is given.
bool writePdf(const std::string &path, int sizePt, double c, double m, double y, double k,
              const std::string &title = std::string());

// How a JPEG codes its picture. OneCoefficientAScan: each coefficient of
// each component in scans of its own, its bits one at a time: 704 scans a
// component (64 coefficients, 11 bits).
enum class JpegCoding { Baseline, Progressive, Arithmetic, ArithmeticProgressive, OneCoefficientAScan };
// A JPEG of w x h in 1, 3 or 4 components (grey, colour, CMYK) through
// libjpeg, its samples a ramp; stating dpi dots per inch (JFIF) where dpi
// is not 0. asStored: its components coded as they are, every one sampled
// alike (as a TIFF strip of RGB samples holds them), not as YCbCr.
std::string jpegOf(int w, int h, int components, JpegCoding coding, int dpi = 0, bool asStored = false);
bool writeJpeg(const std::string &path, int w, int h, int components, JpegCoding coding, int dpi = 0);
// A grey JPEG of 16 x 16 pixels coded so, whose frame then states w x h:
// some hundred bytes. Arithmetic coding has no least size: libjpeg decodes
// it to the end as a picture of w x h, blank past its first blocks.
std::string blankJpegStating(int w, int h, JpegCoding coding);
// A TIFF opened to write w x h pixels of `samples` samples of `bits` bits,
// stored pixel by pixel in strips of rowsPerStrip rows so coded; null where
// it cannot be made.
TIFF *tiffToWrite(const std::string &path, int w, int h, int samples, int bits, uint16_t photometric,
                  uint16_t compression, int rowsPerStrip);
// A TIFF of w x h (grey for a JPEG of 1 component, RGB for 3) in one strip,
// the JPEG `strip`.
bool writeJpegStripTiff(const std::string &path, int w, int h, int components, const std::string &strip);
// A CMYK TIFF of w x h in 16-bit samples, its left half (c, m, y, k), its
// right half blank, at 300 dpi.
bool writeCmyk16Tiff(const std::string &path, int w, int h, const uint16_t cmyk[4]);
// A blank bilevel TIFF of w x h coded in Group 4: a few kilobytes.
bool writeG4Tiff(const std::string &path, int w, int h);
// A TIFF of w x h in one strip that holds `strip` as it stands, its
// samples 8-bit grey (RGB where `samples` is 3, its bits stated once, as
// libtiff takes them), coded in `compression`; its directory then the strip,
// nothing else: 122 bytes and the strip's.
std::string oneStripTiff(uint16_t compression, uint32_t w, uint32_t h, const std::string &strip,
                         uint16_t samples = 1);
// 144 bytes: an RGB TIFF of 2000 x 2000 in one JBIG strip whose own header
// states 1048576 x 1048576 pixels.
std::string jbigStatingHugeTiff();
// A TIFF of each coding this machine's libtiff has (TIFFGetConfiguredCODECs),
// of w x h pixels in strips of 16 rows: written by libtiff in 8-bit grey, in
// 8-bit RGB where it does not code grey, bilevel in the fax codings;
// hand-made in one strip of a few bytes where libtiff does not write the
// coding; JBIG as jbigStatingHugeTiff.
struct CodedTiff
{
    uint16_t compression;
    std::string coding; // libtiff's name of it
    std::string bytes;
    // Whether the readers hold its decoder to the memory room, as the
    // README lists them: any other is refused by name on every road.
    bool held;
    int width, height;
    // Its refusal on every road where it is not held.
    std::string refusal() const;
};
std::vector<CodedTiff> tiffsOfEveryCoding(const std::string &scratchFolder, int w, int h);
// Whether a coding is one of the bilevel fax codings.
bool isFaxCoding(uint16_t compression);
// Each TIFF of tiffsOfEveryCoding(folder, w, h), written to a file there,
// given to `road` in a process of its own (a death test in the threadsafe
// style), so that one that ends the process fails its row alone. road says
// what went wrong, on the child's stderr with the coding's name; empty where
// nothing did. Before the child ends, `cleanUp` runs there. Only those
// `only` takes where it is given.
void eachCodingInAChild(const std::string &folder, int w, int h,
                        const std::function<std::string(const CodedTiff &tiff, const std::string &path)> &road,
                        const std::function<void()> &cleanUp = {},
                        const std::function<bool(const CodedTiff &tiff)> &only = {});

struct PrnContent
{
    TL_PRN_IMAGE_INFO info{};
    std::vector<double> coverage; // mean dot level per plane, 0..1
    std::vector<std::vector<uint8_t>> levels; // per plane, w*h dot levels
    bool ok = false;
};
PrnContent readPrn(const std::string &path);

} // namespace riptest
