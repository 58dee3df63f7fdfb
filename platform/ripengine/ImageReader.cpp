#include "ImageReader.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "PictureDensity.h"
#include "ReadHook.h"
#include "TiffStrips.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>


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

bool looksLikeTiff(const uint8_t *m, std::size_t n)
{
    return n >= 4 && ((m[0] == 'I' && m[1] == 'I' && (m[2] == 42 || m[2] == 43) && m[3] == 0)
                      || (m[0] == 'M' && m[1] == 'M' && m[2] == 0 && (m[3] == 42 || m[3] == 43)));
}

std::string changedError(const std::string &path)
{
    return "the picture changed or could not be read while it was read: " + path;
}

void setDensity(ImageInfo &info, const PictureDensity &stated)
{
    info.dpiX = stated.dpiX();
    info.dpiY = stated.dpiY();
    const PictureDensity measured = stated.measured();
    info.measuredDpiX = measured.dpiX();
    info.measuredDpiY = measured.dpiY();
}

} // namespace

struct ImageReader::Impl
{
    GuardedFile file;
    // TIFF
    GuardedTiff access{file};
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

bool ImageReader::changedSinceOpened() const
{
    return d && d->file.changedSinceOpened();
}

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
    GuardedFile &file = impl->file;
    if (!file.open(path) || !file.isRegular()) {
        m_error = "cannot open " + path;
        return false;
    }
    uint8_t magic[4] = {0, 0, 0, 0};
    if (looksLikeTiff(magic, file.read(magic, sizeof magic, 0))) {
        TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, silentTiffHandler, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, silentTiffHandler, nullptr);
        impl->tif = impl->access.open(options);
        TIFFOpenOptionsFree(options);
        if (!impl->tif || file.faulted()) {
            m_error = file.faulted() ? changedError(path) : "cannot open TIFF " + path;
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
        setDensity(info, PictureDensity::stated(t));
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
        // A file of a few bytes that claims a huge picture is refused before
        // any buffer for that picture is taken.
        if (!TiffStrips::holdTheirRows(t, file.currentSize(), h, impl->rowsPerStrip, impl->srcRowBytes)) {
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
    // Decoded from the file's bytes, never by name: OpenCV's own reading of
    // a file maps a TIFF unguarded (a file may have become one since).
    if (file.size() == 0 || file.size() > std::uint64_t(std::numeric_limits<int>::max())) {
        m_error = "cannot read image " + path;
        return false;
    }
    std::vector<uint8_t> copy;
    if (!file.base()) {
        copy.resize(std::size_t(file.size()));
        copy.resize(file.read(copy.data(), copy.size(), 0));
    }
    ReadHook::reach(path, ReadHook::kDecode);
    try {
        const cv::Mat bytes(1, int(file.base() ? file.size() : copy.size()), CV_8U,
                            const_cast<uint8_t *>(file.base() ? file.base() : copy.data()));
        impl->mat = bytes.empty() ? cv::Mat() : cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
    } catch (const std::exception &) {
        impl->mat.release();
    }
    cv::Mat &m = impl->mat;
    if (m.empty() || file.changedSinceOpened()) {
        m_error = file.changedSinceOpened() ? changedError(path) : "cannot read image " + path;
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
    setDensity(info, PictureDensity::stated(file));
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
        ReadHook::reach(d->file.path(), y);
        int64_t s = y / int64_t(d->rowsPerStrip);
        if (s != d->stripIndex) {
            d->stripIndex = -1;
            tmsize_t got = TIFFReadEncodedStrip(d->tif, uint32_t(s), d->strip.get(), tmsize_t(d->stripCapacity));
            if (d->file.faulted()) {
                m_error = changedError(d->file.path());
                return false;
            }
            if (got < 0) {
                m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : "TIFF decode error";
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
