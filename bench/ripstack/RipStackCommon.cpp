/*
 * Computes a test picture from pixel coordinates alone and stores it as PNG or TIFF. Both writers
 * draw through one row function, so equal sizes give equal colours in either format.
 */
#include "RipStackCommon.h"

#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include <vector>

namespace ripbench {

namespace {

// Row y of the w x h picture, three bytes a pixel; bgr: in OpenCV's order.
void pictureRow(uint8_t *row, int y, int w, int h, bool bgr)
{
    const int blue = bgr ? 0 : 2, red = bgr ? 2 : 0;
    for (int x = 0; x < w; ++x) {
        // Dividing by w keeps the ramp below 255: at w = 256 the last pixel gets 255 * 255 / 256 =
        // 254.
        row[3 * x + blue] = uint8_t(x * 255 / w);
        row[3 * x + 1] = uint8_t(y * 255 / h);                     // green
        row[3 * x + red] = uint8_t(((x / 64 + y / 64) & 1) * 200); // checks
    }
}

} // namespace

bool makeRgbPng(const std::string &path, int n)
{
    return makeRgbPng(path, n, n);
}

bool makeRgbPng(const std::string &path, int w, int h)
{
    cv::Mat m(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y)
        pictureRow(m.ptr<uint8_t>(y), y, w, h, true);
    // imwrite picks the format from the extension, so path must end in .png.
    return cv::imwrite(path, m, {cv::IMWRITE_PNG_COMPRESSION, 1});
}

bool makeRgbTiff(const std::string &path, int w, int h)
{
    TIFF *t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    // TIFFSetField is variadic and converts nothing, so the casts must match the tag's type.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<uint8_t> row(std::size_t(w) * 3);
    bool ok = true;
    // Rows go in ascending order, as LZW strips need; the first failure ends the loop, yet the
    // file is still closed.
    for (int y = 0; y < h && ok; ++y) {
        pictureRow(row.data(), y, w, h, false);
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(t);
    return ok;
}

} // namespace ripbench
