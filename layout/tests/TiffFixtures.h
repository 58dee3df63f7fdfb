#pragma once
#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

struct jpeg_compress_struct;

// Test files made with libtiff: separated images with spots, alpha
// channels, ink names, profiles and image resources, and a reader of what
// an export wrote.
struct SeparatedTiff
{
    int width = 4;
    int height = 3;
    int channels = 4;
    std::vector<uint8_t> samples; // height x width x channels; zero-filled when empty
    std::vector<uint16_t> extraSamples;
    QByteArray inkNames; // written as given (count = its size)
    QByteArray photoshop;
    QByteArray icc;
    float xres = 0; // not written when 0
    float yres = 0;
    int unit = 0; // not written when 0
    int orientation = 0; // not written when 0
    int bits = 8;
    int planar = PLANARCONFIG_CONTIG;
    bool tiled = false;
    int tileSide = 16; // of square tiles
    int photometric = PHOTOMETRIC_SEPARATED;
    int rowsPerStrip = 8; // of pixel-interleaved strips
    int compression = COMPRESSION_NONE;

    // Sample c of pixel (x, y).
    uint8_t &at(int x, int y, int c);
    bool write(const QString &path);
};

// An RGB TIFF that states w x h pixels in LZW strips of its whole height
// (one a plane when planar is PLANARCONFIG_SEPARATE) and holds only its
// first `rows` rows, written a row at a time as fill gives them (the
// samples of row y as the file stores them; zero without fill): a large
// picture that no test holds whole, or a small file that states a huge one.
// dpi, when not 0, is stated in both resolutions; fillOrder is the bit order
// libtiff stores the strip in.
bool writeRgbStripTiff(const QString &path, uint32_t w, uint32_t h, uint32_t rows, int bits = 8,
                       int planar = PLANARCONFIG_CONTIG,
                       const std::function<void(uint32_t y, uint8_t *row)> &fill = {}, float dpi = 0,
                       uint16_t fillOrder = FILLORDER_MSB2LSB);

// Rewrites entries of the directory of a TIFF that libtiff wrote
// (little-endian, one directory): edit is given each entry's 12 bytes and
// the file's, and tells whether it changed the entry. False when none did.
bool editTiffEntries(const QString &path, const std::function<bool(char *entry, QByteArray &bytes)> &edit);
// Sets the value of a SHORT entry of such a TIFF: a file that states what
// no writer would write (65535 samples a pixel, say).
bool setTiffShort(const QString &path, uint16_t tag, uint16_t value);

// A Photoshop image-resource block with one display-information resource
// (0x0435): a version, then one 13-byte record per colour.
struct DisplayColour
{
    uint16_t space; // 0 RGB, 2 CMYK, 7 Lab
    uint16_t c[4];
};
QByteArray photoshopDisplayInfo(const std::vector<DisplayColour> &colours, bool adobePrefix = false);

// A CMYK printer profile whose cyan and magenta inks trade places: a file
// or output profile that no formula could be mistaken for. Pure cyan ink
// previews magenta (255, 0, 255) through it.
QByteArray swappedCmykProfile();

// The sRGB profile's bytes: no CMYK transform can be made with it.
QByteArray rgbProfileBytes();
// A profile's bytes as Little CMS saves it (the handle is left open).
QByteArray savedProfile(void *profile);

// Names as InkNames holds them: each followed by a NUL.
QByteArray nulJoined(std::initializer_list<const char *> names);

// What a TIFF holds, read back with libtiff.
struct TiffContent
{
    bool ok = false;
    uint32_t width = 0, height = 0;
    uint16_t samplesPerPixel = 0, bits = 0, photometric = 0, planar = 0, compression = 0, sampleFormat = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t strips = 0;
    uint16_t resolutionUnit = 0;
    float xres = 0, yres = 0;
    std::vector<uint16_t> extraSamples;
    bool hasInkNames = false;
    QByteArray inkNames; // the strings joined with their NULs
    QByteArray photoshop;
    QByteArray icc;
    std::vector<uint8_t> pixels; // rows of width x samplesPerPixel

    const uint8_t *pixel(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * samplesPerPixel; }
};
TiffContent readTiff(const QString &path);

// The TIFF layouts Qt's reader reads and the RIP does not rip: 1 bit a
// pixel (plain, or in CCITT group 4), a palette, tiles, planes.
enum class QtTiffLayout { Bilevel, G4, Palette, Tiled, Planar };
// A picture of w x h in that layout: its left half black, its right half
// white (a palette's entries 0 and 1; tiles of 16 pixels; RGB planes in
// strips of 16 rows), written a row at a time; stating dpi when it is not 0.
bool writeQtTiff(const QString &path, int w, int h, QtTiffLayout layout, float dpi = 0);
// Photos of paper size in files of a few megabytes, written a row at a time:
// an RGB JPEG of w x h at low quality (baseline or progressive), its left
// half `left` and its right half `right`, stating dpi (JFIF); and a CMYK
// TIFF (deflate strips) whose left half is cyan and right half blank.
bool writeLargeJpeg(const QString &path, int w, int h, int dpi, bool progressive, QRgb left, QRgb right);
bool writeLargeCmykTiff(const QString &path, int w, int h, float dpi);
// A grey JPEG of w x h through libjpeg, each sample as sample(x, y) gives
// it, coded as `code` sets the compressor up after its defaults.
QByteArray greyJpeg(int w, int h, const std::function<void(jpeg_compress_struct &)> &code,
                    const std::function<int(int x, int y)> &sample);
// A progressive grey JPEG of the size given in the longest scan script
// libjpeg writes: every coefficient in a scan of its own, first without its
// 10 low bits, then refined a bit at a time, 704 scans in all.
QByteArray longestScanScriptJpeg(QSize size);
// A JPEG of w x h, grey in its left half and white in its right, coded
// arithmetically (libjpeg decodes it, Huffman's tables are not used), in one
// scan or progressively.
QByteArray arithmeticJpeg(int w, int h, bool progressive);
