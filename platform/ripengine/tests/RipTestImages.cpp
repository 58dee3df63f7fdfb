/*
 * Builds the input pictures of the RIP tests through OpenCV, libtiff, libjpeg and TiffWriter or
 * byte by byte, and reads PRN files back into dot levels. jpegOf is the one JPEG encoder:
 * writeJpeg stores its result, blankJpegStating alters the size in it. The writers that use
 * libtiff open their file with tiffToWrite. tiffsOfEveryCoding joins libtiff's own output and
 * hand-made bytes into one list, which eachCodingInAChild runs through a caller's function, one
 * child process for each TIFF.
 */
#include "RipTestImages.h"

#include "TestSupport.h"
#include "TiffWriter.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace riptest {

bool writeSolidImage(const std::string &path, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // OpenCV takes rows before columns and keeps colours as blue, green, red.
    cv::Mat m(h, w, CV_8UC3, cv::Scalar(b, g, r));
    return cv::imwrite(path, m);
}

bool writeCmykTiff(const std::string &path, int w, int h, const uint8_t cmyk[4], int extra, uint8_t spot)
{
    ripcore::ImageInfo info;
    info.width = w;
    info.height = h;
    info.model = ripcore::ColorModel::Cmyk;
    info.channels = 4 + extra;
    info.extraChannels = extra;
    // All bytes start at 0, no ink, and the loops fill only columns below w / 2; an odd width
    // leaves the middle column blank: w = 5 inks columns 0 and 1.
    std::vector<uint8_t> rows(info.rowBytes() * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint8_t *p = rows.data() + (std::size_t(y) * w + x) * std::size_t(info.channels);
            for (int k = 0; k < 4; ++k)
                p[k] = cmyk[k];
            for (int e = 0; e < extra; ++e)
                p[4 + e] = spot;
        }
    ripcore::TiffWriter wr;
    return wr.open(path, info) && wr.writeRows(rows.data(), h, info.rowBytes()) && wr.finish();
}

bool writePdf(const std::string &path, int sizePt, double c, double m, double y, double k, const std::string &title)
{
    std::ostringstream content;
    content << c << ' ' << m << ' ' << y << ' ' << k << " k 0 0 " << sizePt << ' ' << sizePt << " re f\n";
    const std::string stream = content.str();
    // An object's number is its place in this list plus one, and the references in the texts are
    // written by hand, so a change of order breaks them. /Length counts the stream's closing
    // newline too.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(sizePt) + " " + std::to_string(sizePt)
            + "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream"};
    // The title as a PDF string: its parentheses and backslashes escaped.
    std::string text;
    for (char ch : title) {
        if (ch == '(' || ch == ')' || ch == '\\')
            text += '\\';
        text += ch;
    }
    // Pushed last to become object 5, the number that /Info in the trailer names.
    if (!title.empty())
        objects.push_back("<< /Title (" + text + ") >>");
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        // A cross-reference entry has to be exactly 20 bytes, as readers find entry n by
        // multiplying: 10 digits, 5 digits, the letter n, two blanks between them, then a blank
        // and a newline.
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R"
           + (title.empty() ? std::string() : " /Info 5 0 R") + " >>\nstartxref\n" + std::to_string(xref)
           + "\n%%EOF\n";
    std::ofstream f(path, std::ios::binary);
    f << out;
    return bool(f);
}

std::string jpegOf(int w, int h, int components, JpegCoding coding, int dpi, bool asStored)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on an error, so a bad size does not come back
    // as an empty string.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    // Has to follow jpeg_set_defaults, which would otherwise put back YCbCr with reduced chroma
    // for RGB input.
    if (asStored)
        jpeg_set_colorspace(&c, c.in_color_space);
    jpeg_set_quality(&c, 90, TRUE);
    if (dpi > 0) {
        c.density_unit = 1;
        c.X_density = UINT16(dpi);
        c.Y_density = UINT16(dpi);
    }
    // Declared out here because c.scan_info points into it until jpeg_finish_compress; inside the
    // if it would be gone before the first scan is written.
    std::vector<jpeg_scan_info> script;
    if (coding == JpegCoding::Progressive || coding == JpegCoding::ArithmeticProgressive)
        jpeg_simple_progression(&c);
    if (coding == JpegCoding::Arithmetic || coding == JpegCoding::ArithmeticProgressive)
        c.arith_code = TRUE;
    // The first scan of a coefficient (Al = 10, Ah = 0) sends it without its low 10 bits; each
    // later one has Ah = Al + 1 and adds a single bit, down to Al = 0. Three components make 3 *
    // 704 = 2112 scans.
    if (coding == JpegCoding::OneCoefficientAScan) {
        for (int comp = 0; comp < components; ++comp)
            for (int k = 0; k < 64; ++k)
                for (int al = 10; al >= 0; --al) {
                    jpeg_scan_info s{};
                    s.comps_in_scan = 1;
                    s.component_index[0] = comp;
                    s.Ss = k;
                    s.Se = k;
                    s.Ah = al == 10 ? 0 : al + 1;
                    s.Al = al;
                    script.push_back(s);
                }
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * std::size_t(components));
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        // Each component has its own slope in x and y, and the cast keeps the low 8 bits, so the
        // ramp wraps round: at w = h = 16, component 0 is 23 at x = 1, y = 0, and at x = y = 15
        // the 1195 becomes 171.
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < components; ++k)
                row[std::size_t(x) * components + k] = JSAMPLE((x * (k + 3) + y * (7 - k)) * 255 / (w + h));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return out;
}

bool writeJpeg(const std::string &path, int w, int h, int components, JpegCoding coding, int dpi)
{
    return trelvo::test::writeFile(path, jpegOf(w, h, components, coding, dpi));
}

std::string blankJpegStating(int w, int h, JpegCoding coding)
{
    std::string out = jpegOf(16, 16, 1, coding);
    // The frame's height and width (after its length and precision).
    for (std::size_t i = 2; i + 9 < out.size();) {
        const auto at = [&](std::size_t k) { return int(static_cast<unsigned char>(out[k])); };
        if (at(i) != 0xFF)
            break;
        const int marker = at(i + 1);
        // 0xC0 to 0xCF are frame headers, save 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
        // (arithmetic conditioning).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            out[i + 5] = char(h >> 8);
            out[i + 6] = char(h & 0xFF);
            out[i + 7] = char(w >> 8);
            out[i + 8] = char(w & 0xFF);
            break;
        }
        // A segment's length counts its own two bytes but not the marker's two: a JFIF segment of
        // length 16 at 2 leads on to 20.
        i += 2 + std::size_t(at(i + 2) << 8 | at(i + 3));
    }
    return out;
}

TIFF *tiffToWrite(const std::string &path, int w, int h, int samples, int bits, uint16_t photometric,
                  uint16_t compression, int rowsPerStrip)
{
    TIFF *t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return nullptr;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    // The caller owns the handle and has to TIFFClose it. The layout tags are set by now because
    // libtiff refuses to change them once pixels are written.
    return t;
}

bool writeJpegStripTiff(const std::string &path, int w, int h, int components, const std::string &strip)
{
    TIFF *t = tiffToWrite(path, w, h, components, 8, components == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB,
                          COMPRESSION_JPEG, h);
    if (!t)
        return false;
    // The raw write goes past libtiff's JPEG encoder, so the strip's bytes land in the file
    // unchanged; a short count is a failure.
    const bool ok = TIFFWriteRawStrip(t, 0, const_cast<char *>(strip.data()), tmsize_t(strip.size()))
                    == tmsize_t(strip.size());
    TIFFClose(t);
    return ok;
}

bool writeCmyk16Tiff(const std::string &path, int w, int h, const uint16_t cmyk[4])
{
    TIFF *t = tiffToWrite(path, w, h, 4, 16, PHOTOMETRIC_SEPARATED, COMPRESSION_LZW, 64);
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
    std::vector<uint16_t> row(std::size_t(w) * 4, 0);
    for (int x = 0; x < w / 2; ++x)
        for (int k = 0; k < 4; ++k)
            row[std::size_t(x) * 4 + std::size_t(k)] = cmyk[k];
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    TIFFClose(t);
    return ok;
}

bool writeG4Tiff(const std::string &path, int w, int h)
{
    TIFF *t = tiffToWrite(path, w, h, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, h);
    if (!t)
        return false;
    // One bit a pixel, rounded up to whole bytes (w = 2001 takes 251), and 0 is white under
    // MINISWHITE.
    std::vector<uint8_t> row(std::size_t((w + 7) / 8), 0);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    TIFFClose(t);
    return ok;
}

std::string oneStripTiff(uint16_t compression, uint32_t w, uint32_t h, const std::string &strip, uint16_t samples)
{
    constexpr uint16_t kShort = 3, kLong = 4;
    constexpr int kEntries = 9;
    // The strip follows the 8-byte header, the entry count, the entries and the next-directory
    // offset: 8 + 2 + 108 + 4 = 122. kEntries must match the number of entry() calls below, else
    // this offset misses the strip.
    const uint32_t stripAt = 8 + 2 + kEntries * 12 + 4;
    std::string out("II*\0", 4);
    const auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(8, 4);
    put(kEntries, 2);
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        put(tag, 2);
        put(type, 2);
        put(1, 4);
        put(value, 4); // a SHORT in the first two bytes, as little-endian puts it
    };
    // TIFF wants the entries in ascending order of tag, so a new one goes in its numeric place.
    entry(TIFFTAG_IMAGEWIDTH, kLong, w);
    entry(TIFFTAG_IMAGELENGTH, kLong, h);
    entry(TIFFTAG_BITSPERSAMPLE, kShort, 8);
    entry(TIFFTAG_COMPRESSION, kShort, compression);
    entry(TIFFTAG_PHOTOMETRIC, kShort, samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    entry(TIFFTAG_STRIPOFFSETS, kLong, stripAt);
    entry(TIFFTAG_SAMPLESPERPIXEL, kShort, samples);
    entry(TIFFTAG_ROWSPERSTRIP, kLong, h);
    entry(TIFFTAG_STRIPBYTECOUNTS, kLong, uint32_t(strip.size()));
    put(0, 4); // no next directory
    return out + strip;
}

std::string jbigStatingHugeTiff()
{
    // The JBIG header (its BIH): lowest and highest resolution layer 0, one
    // plane, 2^20 x 2^20 pixels in stripes of 128 lines; then the stripe's
    // end marker.
    const std::string header("\0\0\1\0"
                             "\0\x10\0\0"
                             "\0\x10\0\0"
                             "\0\0\0\x80"
                             "\0\0\0\0"
                             "\xFF\x02",
                             22);
    // The tags state 2000 x 2000, unlike the strip's header; tiffsOfEveryCoding lists the same
    // figures for JBIG, so they change together.
    return oneStripTiff(COMPRESSION_JBIG, 2000, 2000, header, 3);
}

bool isFaxCoding(uint16_t compression)
{
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW
           || compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

std::string CodedTiff::refusal() const
{
    return "TIFF of " + std::to_string(width) + " x " + std::to_string(height) + " pixels in " + coding
           + " coding: its decoder is not held to the memory room";
}

std::vector<CodedTiff> tiffsOfEveryCoding(const std::string &scratchFolder, int w, int h)
{
    std::vector<CodedTiff> out;
    TIFFCodec *codecs = TIFFGetConfiguredCODECs();
    // libtiff's own writes of a coding, read back whole.
    const auto written = [&](uint16_t compression, int samples, int bits, uint16_t photometric) {
        const std::string path = scratchFolder + "/coded-" + std::to_string(compression) + ".tif";
        TIFF *t = tiffToWrite(path, w, h, samples, bits, photometric, compression, 16);
        if (!t)
            return std::string();
        std::vector<uint8_t> row(std::size_t(w * samples * bits + 7) / 8);
        bool ok = true;
        for (int y = 0; y < h && ok; ++y) {
            // In bilevel pictures the mask clears the upper four bits, so the first four pixels of
            // each byte stay white.
            for (std::size_t x = 0; x < row.size(); ++x)
                row[x] = uint8_t((x * 7 + std::size_t(y) * 3) & (bits == 1 ? 0x0F : 0xFF));
            ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
        }
        // The last strip is written out only on a flush, and TIFFClose reports nothing, so its
        // failure shows here alone. The call stands before ok so that it runs even after a failed
        // row.
        ok = TIFFFlush(t) == 1 && ok;
        TIFFClose(t);
        std::ifstream f(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return ok ? bytes : std::string();
    };
    for (const TIFFCodec *c = codecs; c && c->name; ++c) {
        const uint16_t k = c->scheme;
        const bool fax = isFaxCoding(k);
        std::string bytes;
        // JBIG is taken first so that its huge header is used whatever libtiff could write itself.
        // Grey is tried before RGB, and an empty result moves on to the next attempt.
        if (k == COMPRESSION_JBIG)
            bytes = jbigStatingHugeTiff();
        else if (fax)
            bytes = written(k, 1, 1, PHOTOMETRIC_MINISWHITE);
        else if ((bytes = written(k, 1, 8, PHOTOMETRIC_MINISBLACK)).empty())
            bytes = written(k, 3, 8, PHOTOMETRIC_RGB);
        if (bytes.empty())
            bytes = oneStripTiff(k, uint32_t(w), uint32_t(h), std::string(16, '\x55'));
        // As the README lists them.
        const uint16_t held[] = {COMPRESSION_NONE,          COMPRESSION_PACKBITS, COMPRESSION_LZW,
                                 COMPRESSION_ADOBE_DEFLATE, COMPRESSION_DEFLATE,  COMPRESSION_ZSTD,
                                 COMPRESSION_JPEG,          COMPRESSION_CCITTRLE, COMPRESSION_CCITTRLEW,
                                 COMPRESSION_CCITTFAX3,     COMPRESSION_CCITTFAX4};
        out.push_back({k, c->name, bytes, std::find(std::begin(held), std::end(held), k) != std::end(held),
                       k == COMPRESSION_JBIG ? 2000 : w, k == COMPRESSION_JBIG ? 2000 : h});
    }
    _TIFFfree(codecs);
    return out;
}

void eachCodingInAChild(const std::string &folder, int w, int h,
                        const std::function<std::string(const CodedTiff &tiff, const std::string &path)> &road,
                        const std::function<void()> &cleanUp, const std::function<bool(const CodedTiff &tiff)> &only)
{
    // In this style the child starts the test program anew and runs the test up to its own
    // EXPECT_EXIT, so the list and the file are made again there; the caller's code before this
    // call has to bear a second run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<CodedTiff> tiffs = tiffsOfEveryCoding(folder, w, h);
    // Guards against a pass over a nearly empty list. ASSERT only leaves this function, so the
    // calling test goes on after it.
    ASSERT_GE(tiffs.size(), 10u);
    const std::string path = folder + "/coded.tif";
    for (const CodedTiff &tiff : tiffs) {
        if (only && !only(tiff))
            continue;
        SCOPED_TRACE(tiff.coding);
        ASSERT_TRUE(trelvo::test::writeFile(path, tiff.bytes));
        const auto inTheChild = [&] {
            const std::string wrong = road(tiff, path);
            std::fprintf(stderr, "%s: %s\n", tiff.coding.c_str(), wrong.empty() ? "as expected" : wrong.c_str());
            if (cleanUp)
                cleanUp();
            // _Exit runs no destructors or atexit handlers, so what the child has to remove is
            // left to cleanUp.
            std::_Exit(wrong.empty() ? 0 : 1);
        };
        EXPECT_EXIT(inTheChild(), ::testing::ExitedWithCode(0), "");
    }
}

PrnContent readPrn(const std::string &path)
{
    PrnContent c;
    std::size_t headerBytes = 0;
    if (prn::readHeader(path, &c.info, nullptr, &headerBytes) != prn::ReadStatus::Ok)
        return c;
    std::ifstream f(path, std::ios::binary);
    f.seekg(std::streamoff(headerBytes));
    const uint32_t planes = c.info.nColorChannelNum, w = c.info.nWidth, h = c.info.nHeight;
    const uint32_t bpl = c.info.nBytesPerLine, bits = c.info.nDotBit;
    // The highest dot level: 3 at 2 bits, so a level of 2 adds 2 / 3 to the coverage.
    const double maxLevel = double((1u << bits) - 1);
    c.levels.assign(planes, std::vector<uint8_t>(std::size_t(w) * h));
    c.coverage.assign(planes, 0.0);
    std::vector<uint8_t> line(bpl);
    // Planes are interleaved by line: row 0 of each plane, then row 1 of each.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t p = 0; p < planes; ++p) {
            // A file cut short returns with ok false and coverage still holding sums, not means,
            // so callers check ok first.
            if (!f.read(reinterpret_cast<char *>(line.data()), bpl))
                return c;
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v = prn::pixelAt(line.data(), x, bits);
                c.levels[p][std::size_t(y) * w + x] = uint8_t(v);
                c.coverage[p] += v / maxLevel;
            }
        }
    for (double &v : c.coverage)
        v /= double(w) * h;
    // Bytes left after the last line also leave ok false, as the file is then longer than its
    // header states.
    c.ok = f.peek() == EOF;
    return c;
}

} // namespace riptest
