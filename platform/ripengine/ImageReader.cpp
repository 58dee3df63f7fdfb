#include "ImageReader.h"

#include "FileStamp.h"
#include "MappingFaultGuard.h"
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

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool looksLikeTiff(const uint8_t *m, std::size_t n)
{
    return n >= 4 && ((m[0] == 'I' && m[1] == 'I' && (m[2] == 42 || m[2] == 43) && m[3] == 0)
                      || (m[0] == 'M' && m[1] == 'M' && m[2] == 0 && (m[3] == 42 || m[3] == 43)));
}

// The picture's file, read through a read-only mapping guarded against the
// file changing under it (cut short or written over while it is read: a
// page it no longer has reads as zeros and faulted() says so, instead of
// ending the host program), or with plain reads where it is not mapped
// (empty, not mappable, or while every guard is taken).
class PictureFile
{
public:
    ~PictureFile()
    {
        if (m_base) {
            // The guard goes before the pages it guards.
            m_guard.release();
            ::munmap(const_cast<uint8_t *>(m_base), m_size);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool open(const std::string &path)
    {
        m_path = path;
        m_stamp = FileStamp::of(path);
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st{};
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        m_size = std::size_t(st.st_size);
        void *base = m_size > 0 ? ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0) : MAP_FAILED;
        if (base != MAP_FAILED) {
            m_base = static_cast<const uint8_t *>(base);
            if (!m_guard.guard(m_base, m_size)) {
                ::munmap(base, m_size);
                m_base = nullptr;
            }
        }
        ReadHook::reach(path, ReadHook::kOpened);
        return true;
    }

    const std::string &path() const { return m_path; }
    const uint8_t *base() const { return m_base; }
    std::size_t size() const { return m_size; }
    // Up to n bytes at offset, from the mapping or the file; fewer at its end.
    std::size_t read(void *to, std::size_t n, uint64_t offset) const
    {
        if (m_base) {
            const std::size_t got = offset < m_size ? std::min<std::size_t>(n, m_size - offset) : 0;
            std::memcpy(to, m_base + offset, got);
            return got;
        }
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(m_fd, static_cast<char *>(to) + got, n - got, off_t(offset + got));
            if (r <= 0)
                break;
            got += std::size_t(r);
        }
        return got;
    }
    // The size of the file as it is now (the mapping's where mapped).
    uint64_t currentSize() const
    {
        struct stat st{};
        return m_base ? m_size : ::fstat(m_fd, &st) == 0 ? uint64_t(st.st_size) : 0;
    }
    // Whether a page of the mapping could not be read since it was opened.
    bool faulted() const { return m_guard.faulted(); }
    // Whether what was read of it may not be the file's: a page could not
    // be read, or the file was cut short, written over or replaced (its
    // stamp is not the same) since it was opened.
    bool changed() const { return faulted() || FileStamp::of(m_path) != m_stamp; }

private:
    std::string m_path;
    FileStamp m_stamp; // as it was opened
    int m_fd = -1;
    const uint8_t *m_base = nullptr;
    std::size_t m_size = 0;
    MappingFaultGuard m_guard;
};

std::string changedError(const std::string &path)
{
    return "the picture changed or could not be read while it was read: " + path;
}

// libtiff's access to a PictureFile: reads and the mapping, never a mapping
// of its own.
struct TiffAccess
{
    const PictureFile *file = nullptr;
    uint64_t pos = 0;
};

TIFF *openTiff(TiffAccess *access, TIFFOpenOptions *options)
{
    const TIFFReadWriteProc read = [](thandle_t h, void *to, tmsize_t size) -> tmsize_t {
        auto *a = static_cast<TiffAccess *>(h);
        const std::size_t got = size > 0 ? a->file->read(to, std::size_t(size), a->pos) : 0;
        a->pos += got;
        return tmsize_t(got);
    };
    const TIFFReadWriteProc write = [](thandle_t, void *, tmsize_t) -> tmsize_t { return -1; };
    const TIFFSeekProc seek = [](thandle_t h, toff_t offset, int whence) -> toff_t {
        auto *a = static_cast<TiffAccess *>(h);
        const uint64_t from = whence == SEEK_CUR ? a->pos : whence == SEEK_END ? a->file->currentSize() : 0;
        if (offset > toff_t(std::numeric_limits<int64_t>::max()) - from)
            return toff_t(-1);
        a->pos = from + offset;
        return a->pos;
    };
    // The file is closed and unmapped with the PictureFile, after libtiff let go.
    const TIFFCloseProc close = [](thandle_t) { return 0; };
    const TIFFSizeProc size = [](thandle_t h) { return toff_t(static_cast<TiffAccess *>(h)->file->currentSize()); };
    const TIFFMapFileProc map = [](thandle_t h, void **base, toff_t *mapped) {
        const PictureFile *f = static_cast<TiffAccess *>(h)->file;
        if (!f->base())
            return 0;
        *base = const_cast<uint8_t *>(f->base());
        *mapped = toff_t(f->size());
        return 1;
    };
    const TIFFUnmapFileProc unmap = [](thandle_t, void *, toff_t) {};
    return TIFFClientOpenExt(access->file->path().c_str(), "r", access, read, write, seek, close, size, map, unmap,
                             options);
}
} // namespace

struct ImageReader::Impl
{
    PictureFile file;
    // TIFF
    TiffAccess access;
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
    return d && d->file.changed();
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
    PictureFile &file = impl->file;
    if (!file.open(path)) {
        m_error = "cannot open " + path;
        return false;
    }
    uint8_t magic[4] = {0, 0, 0, 0};
    if (looksLikeTiff(magic, file.read(magic, sizeof magic, 0))) {
        TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, silentTiffHandler, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, silentTiffHandler, nullptr);
        impl->access.file = &file;
        impl->tif = openTiff(&impl->access, options);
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
    if (file.size() == 0 || file.size() > std::size_t(std::numeric_limits<int>::max())) {
        m_error = "cannot read image " + path;
        return false;
    }
    std::vector<uint8_t> copy;
    if (!file.base()) {
        copy.resize(file.size());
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
    if (m.empty() || file.changed()) {
        m_error = file.changed() ? changedError(path) : "cannot read image " + path;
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
                m_error = d->file.changed() ? changedError(d->file.path()) : "TIFF decode error";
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
