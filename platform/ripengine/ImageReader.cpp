#include "ImageReader.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace ripcore {

namespace {
constexpr int32_t kMaxSide = 1 << 20;

// Quiet for this file only: handlers set for the whole process would stay
// behind in libtiff once this library is unloaded, and the host's next
// libtiff warning would call into nothing.
int silentTiffHandler(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// The most bytes one byte of strip data can decode to under a compression;
// 0 where no bound is known.
uint64_t maxExpansion(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;   // two bytes repeat one byte 128 times
    case COMPRESSION_LZW: return 4096;      // a code of 9 bits or more stands for at most 4096 bytes
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;  // the format's own limit
    default: return 0;
    }
}

// True when every strip lies inside the file and its data can decode to the
// rows it stands for: a file of a few bytes that claims a huge picture is
// refused before any buffer for that picture is taken.
bool stripsFitFile(TIFF *t, uint64_t fileBytes, uint32_t height, uint32_t rowsPerStrip, std::size_t rowBytes)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    const uint64_t ratio = maxExpansion(compression);
    const uint32_t needed = uint32_t((uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip);
    if (TIFFNumberOfStrips(t) < needed)
        return false;
    for (uint32_t s = 0; s < needed; ++s) {
        const uint64_t offset = TIFFGetStrileOffset(t, s);
        const uint64_t bytes = TIFFGetStrileByteCount(t, s);
        if (bytes == 0 || offset > fileBytes || bytes > fileBytes - offset)
            return false;
        const uint64_t rows = std::min<uint64_t>(rowsPerStrip, height - uint64_t(s) * rowsPerStrip);
        if (ratio != 0 && bytes * ratio < rows * rowBytes)
            return false;
    }
    return true;
}

// A resolution tag in dots per inch: 0 where the tag is missing, not
// positive, or measured in no unit (a bare aspect ratio).
double tiffDpi(TIFF *t, uint32_t tag, uint16_t unit)
{
    float res = 0;
    if (!TIFFGetField(t, tag, &res) || !std::isfinite(res) || !(res > 0))
        return 0;
    switch (unit) {
    case RESUNIT_INCH: return double(res);
    case RESUNIT_CENTIMETER: return double(res) * 2.54;
    default: return 0;
    }
}

bool looksLikeTiff(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char m[4] = {0, 0, 0, 0};
    std::size_t n = std::fread(m, 1, 4, f);
    std::fclose(f);
    return n == 4 && ((m[0] == 'I' && m[1] == 'I' && (m[2] == 42 || m[2] == 43) && m[3] == 0)
                      || (m[0] == 'M' && m[1] == 'M' && m[2] == 0 && (m[3] == 42 || m[3] == 43)));
}
} // namespace

struct ImageReader::Impl
{
    // TIFF
    TIFF *tif = nullptr;
    uint16_t bits = 8;
    bool invert = false; // min-is-white
    uint32_t rowsPerStrip = 0;
    // Not zero-filled: pages are only touched as a strip really decodes, so a
    // header that claims a huge strip costs nothing until data backs it.
    std::unique_ptr<uint8_t[]> strip;
    std::size_t stripCapacity = 0;
    int64_t stripIndex = -1;
    std::size_t stripBytes = 0;
    std::size_t srcRowBytes = 0;
    // OpenCV
    cv::Mat mat;
    int swapCode = -1; // the cvtColor code that turns a decoded row into RGB(A)

    ~Impl()
    {
        if (tif)
            TIFFClose(tif);
    }
};

ImageReader::ImageReader() = default;
ImageReader::~ImageReader() = default;

bool ImageReader::isOpen() const { return d != nullptr; }

void ImageReader::close()
{
    d.reset();
    m_info = ImageInfo{};
}

bool ImageReader::open(const std::string &path)
{
    close();
    m_error.clear();
    auto impl = std::make_unique<Impl>();
    if (path.empty()) {
        m_error = "no image path";
        return false;
    }
    std::FILE *probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        m_error = "cannot open " + path;
        return false;
    }
    std::fclose(probe);
    if (looksLikeTiff(path)) {
        TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, silentTiffHandler, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, silentTiffHandler, nullptr);
        impl->tif = TIFFOpenExt(path.c_str(), "r", options);
        TIFFOpenOptionsFree(options);
        if (!impl->tif) {
            m_error = "cannot open TIFF " + path;
            return false;
        }
        TIFF *t = impl->tif;
        uint32_t w = 0, h = 0;
        uint16_t spp = 1, bps = 8, photo = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
        uint16_t inkset = INKSET_CMYK;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
        if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo)) {
            m_error = "TIFF without photometric tag";
            return false;
        }
        if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide) || spp == 0 || spp > 32) {
            m_error = "TIFF size out of range";
            return false;
        }
        if ((bps != 8 && bps != 16) || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(t)) {
            m_error = "unsupported TIFF layout (8/16-bit contiguous strips only)";
            return false;
        }
        ImageInfo info;
        info.width = int32_t(w);
        info.height = int32_t(h);
        info.channels = spp;
        if (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE) {
            info.model = ColorModel::Grey;
            impl->invert = photo == PHOTOMETRIC_MINISWHITE;
        } else if (photo == PHOTOMETRIC_RGB && spp >= 3) {
            info.model = ColorModel::Rgb;
        } else if (photo == PHOTOMETRIC_SEPARATED && spp >= 4 && inkset == INKSET_CMYK) {
            info.model = ColorModel::Cmyk;
        } else {
            m_error = "unsupported TIFF colour space";
            return false;
        }
        int rest = spp - info.colorChannels();
        uint16_t nExtra = 0;
        uint16_t *extraKinds = nullptr;
        if (rest > 0 && TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &nExtra, &extraKinds) && nExtra > 0
            && (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA))
            info.alpha = true;
        info.extraChannels = rest - (info.alpha ? 1 : 0);
        // An absent unit means inches, as in the format's own default.
        uint16_t unit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
        info.dpiX = tiffDpi(t, TIFFTAG_XRESOLUTION, unit);
        info.dpiY = tiffDpi(t, TIFFTAG_YRESOLUTION, unit);
        impl->bits = bps;
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &impl->rowsPerStrip);
        if (impl->rowsPerStrip == 0 || impl->rowsPerStrip > h)
            impl->rowsPerStrip = h;
        impl->srcRowBytes = std::size_t(w) * spp * (bps / 8);
        tmsize_t stripSize = TIFFStripSize(t);
        if (stripSize <= 0 || std::size_t(stripSize) < impl->srcRowBytes) {
            m_error = "bad TIFF strip size";
            return false;
        }
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0
            || !stripsFitFile(t, uint64_t(st.st_size), h, impl->rowsPerStrip, impl->srcRowBytes)) {
            m_error = "TIFF file holds less data than the image it claims";
            return false;
        }
        impl->strip.reset(new (std::nothrow) uint8_t[std::size_t(stripSize)]);
        if (!impl->strip) {
            m_error = "out of memory";
            return false;
        }
        impl->stripCapacity = std::size_t(stripSize);
        m_info = info;
        d = std::move(impl);
        return true;
    }
    try {
        impl->mat = cv::imread(path, cv::IMREAD_UNCHANGED);
    } catch (const std::exception &) {
        impl->mat.release();
    }
    cv::Mat &m = impl->mat;
    if (m.empty()) {
        m_error = "cannot read image " + path;
        return false;
    }
    if (m.depth() == CV_16U)
        m.convertTo(m, CV_8U, 1.0 / 257.0);
    else if (m.depth() != CV_8U) {
        m_error = "unsupported image depth";
        return false;
    }
    ImageInfo info;
    info.width = m.cols;
    info.height = m.rows;
    switch (m.channels()) {
    case 1: info.model = ColorModel::Grey; break;
    // Blue and red change places row by row as they are read: converting the
    // whole picture here would first touch a second picture's worth of memory.
    case 3: impl->swapCode = cv::COLOR_BGR2RGB; info.model = ColorModel::Rgb; break;
    case 4: impl->swapCode = cv::COLOR_BGRA2RGBA; info.model = ColorModel::Rgb; info.alpha = true; break;
    default: m_error = "unsupported channel count"; return false;
    }
    info.channels = m.channels();
    m_info = info;
    d = std::move(impl);
    return true;
}

bool ImageReader::readRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    if (!d || !dst || first < 0 || end > m_info.height || first > end || dstStride < m_info.rowBytes())
        return false;
    const std::size_t rowBytes = m_info.rowBytes();
    if (!d->tif) {
        for (int32_t y = first; y < end; ++y) {
            uint8_t *out = dst + std::size_t(y - first) * dstStride;
            if (d->swapCode < 0) {
                std::memcpy(out, d->mat.ptr(y), rowBytes);
            } else {
                cv::Mat to(1, m_info.width, d->mat.type(), out);
                cv::cvtColor(d->mat.row(y), to, d->swapCode);
            }
        }
        return true;
    }
    for (int32_t y = first; y < end; ++y) {
        int64_t s = y / int64_t(d->rowsPerStrip);
        if (s != d->stripIndex) {
            d->stripIndex = -1;
            tmsize_t got = TIFFReadEncodedStrip(d->tif, uint32_t(s), d->strip.get(), tmsize_t(d->stripCapacity));
            if (got < 0) {
                m_error = "TIFF decode error";
                return false;
            }
            d->stripIndex = s;
            d->stripBytes = std::size_t(got);
        }
        std::size_t off = std::size_t(y - s * int64_t(d->rowsPerStrip)) * d->srcRowBytes;
        if (off + d->srcRowBytes > d->stripBytes) {
            m_error = "TIFF strip is short";
            return false;
        }
        const uint8_t *src = d->strip.get() + off;
        uint8_t *out = dst + std::size_t(y - first) * dstStride;
        if (d->bits == 16) {
            const auto *s16 = reinterpret_cast<const uint16_t *>(src);
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = uint8_t(s16[i] >> 8);
        } else {
            std::memcpy(out, src, rowBytes);
        }
        if (d->invert)
            for (std::size_t i = 0; i < rowBytes; i += std::size_t(m_info.channels))
                out[i] = uint8_t(255 - out[i]);
    }
    return true;
}

} // namespace ripcore
