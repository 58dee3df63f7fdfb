/*
 * Makes the picture files and colour profiles that tests read, and reads TIFF files back for
 * comparison. Pixels are simple on purpose, mostly a left half against a right half, so that a
 * test can tell from a position what it should find. The TIFF writers set the tags first, then
 * send rows or tiles until one fails, and close the file either way. The profile makers all end in
 * savedProfile(), and the JPEG makers in memory share greyJpeg(), which takes the settings and the
 * samples as callbacks.
 */
#include "TiffFixtures.h"

#include <QFile>
#include <QtEndian>

#include <lcms2.h>

#include <cstdio>
// After <cstdio>: libjpeg names FILE.
#include <jpeglib.h>

#include <algorithm>

// The first use allocates the samples as zeros from the width, height and channels of that moment,
// so these are set before and left alone after. With width 10 and 4 channels, at(3, 2, 1) is
// sample (2 * 10 + 3) * 4 + 1 = 93.
uint8_t &SeparatedTiff::at(int x, int y, int c)
{
    if (samples.empty())
        samples.assign(size_t(width) * height * channels, 0);
    return samples[(size_t(y) * width + x) * channels + c];
}

bool SeparatedTiff::write(const QString &path)
{
    // A picture that at() never touched is written as zeros.
    if (samples.empty())
        samples.assign(size_t(width) * height * channels, 0);
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    // TIFFSetField takes variable arguments and converts nothing: each value must already have the
    // type libtiff expects for its tag, which is what the casts are for.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    if (!extraSamples.empty())
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, int(extraSamples.size()), extraSamples.data());
    // The count covers the NUL after each name, the last one included, as nulJoined() builds them.
    if (!inkNames.isEmpty())
        TIFFSetField(t, TIFFTAG_INKNAMES, int(inkNames.size()), inkNames.constData());
    if (!photoshop.isEmpty())
        TIFFSetField(t, TIFFTAG_PHOTOSHOP, uint32_t(photoshop.size()), photoshop.constData());
    if (!icc.isEmpty())
        TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    // Zero leaves the tag out of the file, which is not the same as writing a zero; the unit and
    // the orientation work alike.
    if (xres > 0)
        TIFFSetField(t, TIFFTAG_XRESOLUTION, double(xres));
    if (yres > 0)
        TIFFSetField(t, TIFFTAG_YRESOLUTION, double(yres));
    if (unit > 0)
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
    if (orientation > 0)
        TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    bool ok = true;
    const size_t bytesPerSample = size_t(bits) / 8;
    if (tiled) {
        // The tile's sides come before TIFFTileSize(), which works the buffer's size out from
        // them.
        TIFFSetField(t, TIFFTAG_TILEWIDTH, tileSide);
        TIFFSetField(t, TIFFTAG_TILELENGTH, tileSide);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(t)), 0);
        for (int y = 0; y < height; y += tileSide)
            for (int x = 0; x < width; x += tileSide) {
                // 8-bit samples; the part past the picture's edge stays 0.
                for (int ty = 0; ty < tileSide && y + ty < height && bits == 8; ++ty)
                    for (int tx = 0; tx < tileSide && x + tx < width; ++tx)
                        std::copy_n(&at(x + tx, y + ty, 0), channels,
                                    tile.data() + (size_t(ty) * tileSide + tx) * channels);
                // After a failure nothing more is written, but the loops run out and the file is
                // still closed.
                ok = ok && TIFFWriteTile(t, tile.data(), uint32_t(x), uint32_t(y), 0, 0) >= 0;
            }
    } else if (planar == PLANARCONFIG_SEPARATE) {
        // One row to a strip, plane after plane: all rows of channel 0 come before those of
        // channel 1. The rows are zeros; samples is not read for this layout.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
        std::vector<uint8_t> row(size_t(width) * bytesPerSample, 0);
        for (int c = 0; c < channels; ++c)
            for (int y = 0; y < height; ++y)
                ok = ok && TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(c)) == 1;
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        std::vector<uint8_t> row(size_t(width) * channels * bytesPerSample, 0);
        for (int y = 0; y < height; ++y) {
            // At 16 bits a sample goes into the first of its two bytes and the second stays 0:
            // sample 5 lands in byte 10.
            for (size_t i = 0; i < size_t(width) * channels; ++i)
                row[i * bytesPerSample] = samples[size_t(y) * width * channels + i];
            ok = ok && TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
        }
    }
    TIFFClose(t);
    return ok;
}

// The whole picture is declared as one strip of h rows, while only the first `rows` are sent, so a
// caller can make a file that holds fewer rows than its header says.
bool writeRgbStripTiff(const QString &path, uint32_t w, uint32_t h, uint32_t rows, int bits, int planar,
                       const std::function<void(uint32_t y, uint8_t *row)> &fill, float dpi, uint16_t fillOrder)
{
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
    // The usual bit order is the default and is left out of the file.
    if (fillOrder != FILLORDER_MSB2LSB)
        TIFFSetField(t, TIFFTAG_FILLORDER, fillOrder);
    if (dpi > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    const int planes = planar == PLANARCONFIG_SEPARATE ? 3 : 1;
    std::vector<uint8_t> row(size_t(TIFFScanlineSize64(t)), 0);
    // libtiff's output buffer would be a strip's size: written out as it fills.
    bool ok = !row.empty() && TIFFWriteBufferSetup(t, nullptr, tmsize_t(1) << 20) == 1;
    for (int p = 0; p < planes && ok; ++p)
        for (uint32_t y = 0; y < rows && ok; ++y) {
            // The buffer is not cleared between rows, so fill writes whatever must differ from the
            // row before. With separate planes it runs through the rows once for each plane and is
            // not told which.
            if (fill)
                fill(y, row.data());
            ok = TIFFWriteScanline(t, row.data(), y, uint16_t(p)) == 1;
        }
    TIFFClose(t);
    return ok;
}

// Reads the whole file, lets edit change the entries of the first directory and writes everything
// back. Only classic little-endian files ("II*") are taken. False also means that no entry was
// changed, so a test notices a tag that is not there. The entry pointer leads into bytes and goes
// stale if edit resizes them.
bool editTiffEntries(const QString &path, const std::function<bool(char *entry, QByteArray &bytes)> &edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("II*") || bytes.size() < 8)
        return false;
    // Bytes 4 to 7 hold the directory's offset. The directory is a 2-byte count and then 12 bytes
    // an entry: with the directory at 8, entry 2 starts at 8 + 2 + 24 = 34. Both sums are checked
    // against the file's size before anything there is read.
    const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (qint64(directory) + 2 > bytes.size())
        return false;
    const int count = qFromLittleEndian<quint16>(bytes.constData() + directory);
    if (qint64(directory) + 2 + 12 * count > bytes.size())
        return false;
    bool changed = false;
    // edit stands first in the ||, so it runs for each entry even after one has changed.
    for (int i = 0; i < count; ++i)
        changed = edit(bytes.data() + directory + 2 + 12 * i, bytes) || changed;
    return changed && file.seek(0) && file.write(bytes) == bytes.size();
}

bool setTiffShort(const QString &path, uint16_t tag, uint16_t value)
{
    return editTiffEntries(path, [tag, value](char *entry, QByteArray &) {
        if (qFromLittleEndian<quint16>(entry) != tag || qFromLittleEndian<quint16>(entry + 2) != TIFF_SHORT)
            return false;
        // An entry is tag, type, count and value, at bytes 0, 2, 4 and 8. A short lies in the
        // first two bytes of the value field, so the rest is left as it is.
        qToLittleEndian<quint16>(value, entry + 8);
        return true;
    });
}

QByteArray photoshopDisplayInfo(const std::vector<DisplayColour> &colours, bool adobePrefix)
{
    auto be16 = [](QByteArray &b, uint16_t v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    QByteArray data;
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once.
    data.append(QByteArray("\0\0\0\1", 4)); // version 1
    for (const DisplayColour &c : colours) {
        be16(data, c.space);
        for (uint16_t v : c.c)
            be16(data, v);
        be16(data, 100); // opacity
        data.append(char(0)); // kind
    }
    QByteArray block = adobePrefix ? QByteArray("Adob") : QByteArray();
    // An unrelated resource first, with a name, then the display information.
    block += "8BIM";
    be16(block, 0x03ED);
    block.append(char(3)).append("abc"); // name of even length with its byte
    block.append(QByteArray("\0\0\0\3", 4)).append("xyz").append(char(0)); // odd size: one pad byte
    block += "8BIM";
    be16(block, 0x0435);
    // An empty name: its length byte of 0 and one more to make the pair even.
    block.append(QByteArray(2, '\0'));
    // The size is written high byte first and does not count the pad byte. Each colour adds an odd
    // number of bytes to the 4 of the version, so one colour needs the pad and two do not.
    const uint32_t size = uint32_t(data.size());
    block.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    block += data;
    if (data.size() % 2)
        block.append(char(0));
    return block;
}

// A file that cannot be opened gives ok = false. A tag that is absent leaves its field at the
// value TiffContent starts with.
TiffContent readTiff(const QString &path)
{
    TiffContent c;
    // "c": the strips as the file has them, not chopped up for reading.
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "rc");
    if (!t)
        return c;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &c.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &c.height);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &c.samplesPerPixel);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &c.bits);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &c.photometric);
    TIFFGetField(t, TIFFTAG_PLANARCONFIG, &c.planar);
    TIFFGetField(t, TIFFTAG_COMPRESSION, &c.compression);
    TIFFGetField(t, TIFFTAG_SAMPLEFORMAT, &c.sampleFormat);
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &c.rowsPerStrip);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &c.resolutionUnit);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &c.xres);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &c.yres);
    c.strips = TIFFNumberOfStrips(t);
    uint16_t n = 0;
    uint16_t *extra = nullptr;
    // The array belongs to libtiff and goes with TIFFClose(), so it is copied; so are the names
    // and the two blocks below.
    if (TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &n, &extra) == 1)
        c.extraSamples.assign(extra, extra + n);
    char *names = nullptr;
    uint16_t inks = 0;
    // The pointer comes without a length, so the number of inks tells how many names to walk. For
    // "Red" and "Gold" p moves on by 4 and then by 5, and the result has the same form as
    // nulJoined() gives.
    if (TIFFGetField(t, TIFFTAG_INKNAMES, &names) == 1 && TIFFGetField(t, TIFFTAG_NUMBEROFINKS, &inks) == 1) {
        c.hasInkNames = true;
        const char *p = names;
        for (int i = 0; i < inks; ++i) {
            const QByteArray s(p);
            c.inkNames += s + '\0';
            p += s.size() + 1;
        }
    }
    uint32_t count = 0;
    void *data = nullptr;
    if (TIFFGetField(t, TIFFTAG_PHOTOSHOP, &count, &data) == 1)
        c.photoshop = QByteArray(static_cast<const char *>(data), int(count));
    if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &count, &data) == 1)
        c.icc = QByteArray(static_cast<const char *>(data), int(count));
    // Rows are read for plane 0 only, so of a file with separate planes the pixels hold the first
    // channel. A tiled file cannot be read by scanlines and ends with ok = false.
    const tmsize_t line = TIFFScanlineSize(t);
    c.pixels.assign(size_t(line) * c.height, 0);
    c.ok = true;
    for (uint32_t y = 0; y < c.height && c.ok; ++y)
        c.ok = TIFFReadScanline(t, c.pixels.data() + size_t(line) * y, y, 0) == 1;
    TIFFClose(t);
    return c;
}

namespace {

// Lets swappedInks() reach the transform. It is set only while swappedCmykProfile() runs, so two
// threads must not build the profile at once.
cmsHTRANSFORM g_rgbToLab = nullptr;

// CMYK to Lab (version 2 encoding), cyan filtering green and magenta red.
cmsInt32Number swappedInks(const cmsUInt16Number in[], cmsUInt16Number out[], void *)
{
    const double k = 1 - in[3] / 65535.0;
    // Full cyan alone gives red 1, green 0, blue 1, and full magenta red 0, green 1, blue 1: the
    // reverse of real inks, so a reader that ignores the embedded profile shows other colours.
    // Black darkens all three alike.
    const double rgb[3] = {(1 - in[1] / 65535.0) * k, (1 - in[0] / 65535.0) * k, (1 - in[2] / 65535.0) * k};
    cmsCIELab lab;
    cmsDoTransform(g_rgbToLab, rgb, &lab, 1);
    cmsFloat2LabEncodedV2(out, &lab);
    return 1;
}

} // namespace

QByteArray swappedCmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The transform keeps what it needs, so both profiles can be closed straight after.
    g_rgbToLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(h, 2.1);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline *lut = cmsPipelineAlloc(nullptr, 4, 3);
    // Five steps for each of 4 inks make 5^4 = 625 nodes, with 3 Lab values each. Colours between
    // the nodes are interpolated.
    cmsStage *clut = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, swappedInks, nullptr, 0);
    // The pipeline takes the stage over, so only the pipeline is freed, once the tag has been
    // written.
    cmsPipelineInsertStage(lut, cmsAT_END, clut);
    // Only the way from inks to Lab is written, so the profile can be the source of a transform
    // but not its destination.
    cmsWriteTag(h, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    const QByteArray bytes = savedProfile(h);
    cmsCloseProfile(h);
    cmsDeleteTransform(g_rgbToLab);
    g_rgbToLab = nullptr;
    return bytes;
}

QByteArray savedProfile(void *profile)
{
    cmsUInt32Number size = 0;
    // Without a buffer the call only reports the size; the second call fills the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

QByteArray rgbProfileBytes()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const QByteArray bytes = savedProfile(srgb);
    cmsCloseProfile(srgb);
    return bytes;
}

// Each name keeps its own NUL, the last too: "Red" and "Gold" give 4 + 5 = 9 bytes.
QByteArray nulJoined(std::initializer_list<const char *> names)
{
    QByteArray b;
    for (const char *n : names)
        b += QByteArray(n) + '\0';
    return b;
}

bool writeQtTiff(const QString &path, int w, int h, QtTiffLayout layout, float dpi)
{
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    if (dpi > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    const bool bilevel = layout == QtTiffLayout::Bilevel || layout == QtTiffLayout::G4;
    const bool rgb = layout == QtTiffLayout::Tiled || layout == QtTiffLayout::Planar;
    const int samples = rgb ? 3 : 1;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bilevel ? 1 : 8));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : layout == QtTiffLayout::Palette ? PHOTOMETRIC_PALETTE
                                                                                                  : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, layout == QtTiffLayout::Planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, layout == QtTiffLayout::G4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_NONE);
    std::vector<uint16_t> map(256, 0);
    if (layout == QtTiffLayout::Palette) {
        map[1] = 65535; // 0 black, 1 white
        // The same map serves red, green and blue, so the palette holds greys only.
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    }
    // Sample s of pixel x: black in the left half, white in the right.
    const auto white = [w](int x) { return x >= w / 2; };
    bool ok = true;
    if (layout == QtTiffLayout::Tiled) {
        // TIFF wants tile sides in multiples of 16, so this is the smallest. Tiles at the right
        // and bottom edges are filled in full, and the part past the picture follows the same rule
        // for x.
        const int side = 16;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(side));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(side));
        std::vector<uint8_t> tile(std::size_t(side) * side * 3);
        for (int ty = 0; ty < h && ok; ty += side)
            for (int tx = 0; tx < w && ok; tx += side) {
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                        for (int s = 0; s < 3; ++s)
                            tile[(std::size_t(y) * side + x) * 3 + s] = white(tx + x) ? 255 : 0;
                ok = TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
    } else {
        // Separate planes get several strips of 16 rows each; the other layouts get one strip for
        // the whole picture.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(layout == QtTiffLayout::Planar ? 16 : h));
        // One byte a pixel is enough: planes are written singly, and a bilevel row uses only the
        // first eighth or so.
        std::vector<uint8_t> row(static_cast<std::size_t>(w));
        for (int s = 0; s < samples && ok; ++s)
            for (int y = 0; y < h && ok; ++y) {
                // Needed for the bilevel rows, which only ever set bits. Pixel 10 is bit 0x80 >> 2
                // = 0x20 of byte 1.
                std::fill(row.begin(), row.end(), 0);
                for (int x = 0; x < w; ++x) {
                    if (bilevel)
                        row[std::size_t(x) / 8] |= white(x) ? uint8_t(0x80 >> (x % 8)) : 0;
                    else
                        row[std::size_t(x)] = white(x) ? (layout == QtTiffLayout::Palette ? 1 : 255) : 0;
                }
                ok = TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(s)) == 1;
            }
    }
    TIFFClose(t);
    return ok;
}

QByteArray greyJpeg(int w, int h, const std::function<void(jpeg_compress_struct &)> &code,
                    const std::function<int(int x, int y)> &sample)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // libjpeg's standard handler ends the process on an error, so no call here returns a failure.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    // Starting from null makes libjpeg allocate the buffer and let it grow; freeing it is left to
    // the caller.
    unsigned char *out = nullptr;
    unsigned long outBytes = 0;
    jpeg_mem_dest(&c, &out, &outBytes);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    // Runs after the defaults, which would overwrite its settings, and before the start, which
    // fixes them.
    code(c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x)
            row[std::size_t(x)] = JSAMPLE(sample(x, int(c.next_scanline)));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The pointer and the size are final only after jpeg_finish_compress(). The bytes are copied,
    // so the buffer can go.
    const QByteArray bytes(reinterpret_cast<const char *>(out), int(outBytes));
    std::free(out);
    return bytes;
}

QByteArray arithmeticJpeg(int w, int h, bool progressive)
{
    return greyJpeg(
        w, h,
        [progressive](jpeg_compress_struct &c) {
            c.arith_code = TRUE;
            if (progressive)
                jpeg_simple_progression(&c);
        },
        [w](int x, int) { return x < w / 2 ? 128 : 255; });
}

QByteArray longestScanScriptJpeg(QSize size)
{
    std::vector<jpeg_scan_info> script;
    const auto scan = [&script](int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = 1;
        s.component_index[0] = 0;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        script.push_back(s);
    };
    // Each of the 64 coefficients has a first scan without its lowest 10 bits and then 10 scans
    // that add one bit each, 10 to 9 down to 1 to 0: 11 scans each, 704 in all.
    constexpr int kLowBits = 10;
    for (int k = 0; k < 64; ++k) {
        scan(k, k, 0, kLowBits);
        for (int bit = kLowBits; bit > 0; --bit)
            scan(k, k, bit, bit - 1);
    }
    // scan_info points into script, so it is taken after the last push_back, which could move the
    // array, and script outlives the compression. The slanted pattern wraps at 256: x = 100, y = 0
    // gives 300 & 255 = 44.
    return greyJpeg(
        size.width(), size.height(),
        [&script](jpeg_compress_struct &c) {
            c.scan_info = script.data();
            c.num_scans = int(script.size());
        },
        [](int x, int y) { return (x * 3 + y * 5) & 0xff; });
}

bool writeLargeJpeg(const QString &path, int w, int h, int dpi, bool progressive, QRgb left, QRgb right)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // A low quality keeps a large picture's file small.
    jpeg_set_quality(&c, 10, TRUE);
    c.density_unit = 1; // dots an inch
    c.X_density = c.Y_density = UINT16(dpi);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // One row is built and sent h times, so the pixels never take more memory than a row. With w =
    // 5 pixels 0 and 1 are left and 2 to 4 are right.
    std::vector<JSAMPLE> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        const QRgb rgb = x < w / 2 ? left : right;
        row[std::size_t(x) * 3] = JSAMPLE(qRed(rgb));
        row[std::size_t(x) * 3 + 1] = JSAMPLE(qGreen(rgb));
        row[std::size_t(x) * 3 + 2] = JSAMPLE(qBlue(rgb));
    }
    JSAMPROW rows[1] = {row.data()};
    while (c.next_scanline < c.image_height)
        jpeg_write_scanlines(&c, rows, 1);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Closing writes out what is still buffered, so a full disk may show only here.
    return std::fclose(file) == 0;
}

bool writeLargeCmykTiff(const QString &path, int w, int h, float dpi)
{
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The left half is full cyan and the right half bare paper. The same row is sent h times,
    // which also deflates to very little.
    std::vector<uint8_t> row(std::size_t(w) * 4, 0);
    for (int x = 0; x < w / 2; ++x)
        row[std::size_t(x) * 4] = 255;
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    TIFFClose(t);
    return ok;
}
