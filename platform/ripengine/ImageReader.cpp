#include "ImageReader.h"

#include "DecodeBudget.h"
#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "PictureCheck.h"
#include "PictureDensity.h"
#include "PictureRows.h"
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

std::string changedError(const std::string &path)
{
    return "the picture changed or could not be read while it was read: " + path;
}

constexpr const char *kCalledOff = "the read was called off";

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
    std::uint64_t budget = 0;
    // TIFF
    GuardedTiff access{file};
    TIFF *tif = nullptr;
    uint16_t bits = 8;
    bool invert = false; // min-is-white
    uint32_t rowsPerStrip = 0;
    // Read a row at a time where a strip would hold more than the budget:
    // its coding decodes rows in order, which the rows read here come in.
    bool byScanlines = false;
    // Not zero-filled: pages are only touched as a strip really decodes, so a
    // header that claims a huge strip costs nothing until data backs it.
    std::unique_ptr<uint8_t[]> strip;
    std::size_t stripCapacity = 0;
    int64_t stripIndex = -1;
    std::size_t stripBytes = 0;
    std::size_t srcRowBytes = 0;
    // PNG and JPEG, a row at a time from the next one.
    bool png = false;
    std::unique_ptr<PictureRows> rows;
    int32_t nextRow = 0;
    // BMP, decoded whole by OpenCV.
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
    // Judged before anything of it is decoded, as every road that reads a
    // picture judges it: its kind by content, its layout, whether it holds
    // the bytes the picture it claims needs, and what its decode will hold.
    const PictureCheck check = PictureCheck::of(file);
    if (file.faulted() || !check.taken()) {
        m_error = file.faulted() ? changedError(path) : check.refusal;
        return false;
    }
    impl->budget = DecodeBudget::bytes();
    const std::string over = check.budgetRefusal(PictureCheck::Reading::Rows, impl->budget);
    if (!over.empty()) {
        m_error = over;
        return false;
    }
    if (check.kind == PictureKinds::Kind::Tiff) {
        // libtiff's own bound too: no buffer beyond the budget.
        impl->tif = impl->access.openSilently(impl->budget);
        if (!impl->tif || file.faulted()) {
            m_error = file.faulted() ? changedError(path) : "cannot open TIFF " + path;
            return false;
        }
        TIFF *t = impl->tif;
        uint32_t w = 0, h = 0;
        uint16_t spp = 1, bps = 8, photo = PHOTOMETRIC_MINISBLACK;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
        // The directory read here is the one judged: a file read without a
        // mapping may have changed since.
        const std::string refusal = PictureCheck::tiffRefusal(t, file.currentSize());
        if (!refusal.empty()) {
            m_error = refusal;
            return false;
        }
        ImageInfo info;
        info.width = int32_t(w);
        info.height = int32_t(h);
        info.channels = spp;
        if (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE) {
            info.model = ColorModel::Grey;
            impl->invert = photo == PHOTOMETRIC_MINISWHITE;
        } else {
            info.model = photo == PHOTOMETRIC_RGB ? ColorModel::Rgb : ColorModel::Cmyk;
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
        const uint64_t stripSize = TIFFStripSize64(t);
        // A strip decoded whole beside what libtiff copies of it; else a row
        // (the check refused a coding that decodes no fewer than a strip).
        impl->byScanlines = stripSize + check.copiedUnitBytes > impl->budget;
        const std::size_t buffer = impl->byScanlines ? std::size_t(TIFFScanlineSize64(t)) : std::size_t(stripSize);
        impl->strip.reset(new (std::nothrow) uint8_t[buffer]);
        if (!impl->strip) {
            m_error = "out of memory";
            return false;
        }
        impl->stripCapacity = buffer;
        m_info = info;
        d = std::move(impl);
        return true;
    }
    if (check.kind == PictureKinds::Kind::Png || check.kind == PictureKinds::Kind::Jpeg) {
        impl->png = check.kind == PictureKinds::Kind::Png;
        std::string error;
        ReadHook::reach(path, ReadHook::kDecode);
        impl->rows = PictureRows::open(file, impl->png, impl->budget, m_callOff, &error);
        if (!impl->rows || file.changedSinceOpened()) {
            m_error = file.changedSinceOpened() ? changedError(path) : error;
            return false;
        }
        ImageInfo info;
        info.width = impl->rows->width();
        info.height = impl->rows->height();
        info.channels = impl->rows->channels();
        info.model = info.channels == 1 ? ColorModel::Grey : ColorModel::Rgb;
        info.alpha = info.channels == 4;
        setDensity(info, PictureDensity::stated(file));
        m_info = info;
        d = std::move(impl);
        return true;
    }
    // A BMP, decoded whole from the file's bytes, never by name: OpenCV's own
    // reading of a file maps a TIFF unguarded (a file may have become one
    // since).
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
    if (m.depth() != CV_8U) {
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
    if (d->tif)
        return readTiffRows(dst, first, end, dstStride);
    if (d->rows)
        return readPictureRows(dst, first, end, dstStride);
    const std::size_t rowBytes = m_info.rowBytes();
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

bool ImageReader::readPictureRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    // Rows come in order; one before the next is read from the start again.
    if (first < d->nextRow) {
        std::string error;
        d->rows = PictureRows::open(d->file, d->png, d->budget, m_callOff, &error);
        d->nextRow = 0;
        if (!d->rows) {
            m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : error;
            return false;
        }
    }
    std::vector<uint8_t> skipped;
    for (int32_t y = d->nextRow; y < end; ++y) {
        ReadHook::reach(d->file.path(), y);
        uint8_t *out = nullptr;
        if (y < first) {
            skipped.resize(m_info.rowBytes());
            out = skipped.data();
        } else {
            out = dst + std::size_t(y - first) * dstStride;
        }
        if (!d->rows->next(out)) {
            m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : d->rows->error();
            d->rows.reset();
            d->nextRow = m_info.height; // read again from the start, if at all
            return false;
        }
        d->nextRow = y + 1;
    }
    return true;
}

bool ImageReader::readTiffRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    const std::size_t rowBytes = m_info.rowBytes();
    for (int32_t y = first; y < end; ++y) {
        ReadHook::reach(d->file.path(), y);
        if (m_callOff && m_callOff->load(std::memory_order_relaxed)) {
            m_error = kCalledOff;
            return false;
        }
        const uint8_t *src = nullptr;
        if (d->byScanlines) {
            const int got = TIFFReadScanline(d->tif, d->strip.get(), uint32_t(y), 0);
            if (d->file.faulted() || got < 0) {
                m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : "TIFF decode error";
                return false;
            }
            src = d->strip.get();
        } else {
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
            src = d->strip.get() + off;
        }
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
