#include "ImageReader.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "JpegStripRows.h"
#include "MemoryRoom.h"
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

// A TIFF's channels as its directory states them; false where they are not
// the engine's (tiffRefusal says why).
bool tiffChannels(TIFF *t, ImageInfo &info, bool *invert)
{
    uint16_t spp = 1, photo = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
    info.channels = spp;
    *invert = photo == PHOTOMETRIC_MINISWHITE;
    if (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE)
        info.model = ColorModel::Grey;
    else
        info.model = photo == PHOTOMETRIC_RGB ? ColorModel::Rgb : ColorModel::Cmyk;
    const int rest = spp - info.colorChannels();
    uint16_t nExtra = 0;
    uint16_t *extraKinds = nullptr;
    info.alpha = rest > 0 && TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &nExtra, &extraKinds) && nExtra > 0
                 && (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA);
    info.extraChannels = rest - (info.alpha ? 1 : 0);
    return rest >= 0;
}

} // namespace

struct ImageReader::Impl
{
    GuardedFile file;
    PictureCheck check; // as judged
    // open()'s own reservation of what the decode holds.
    MemoryRoom::Reservation reservation;
    std::uint64_t maxHeld = 0;
    // TIFF
    GuardedTiff access{file};
    TIFF *tif = nullptr;
    uint16_t bits = 8;
    bool invert = false; // min-is-white
    uint32_t rowsPerStrip = 0;
    // Read a row at a time where a strip would hold more than the
    // reservation: its coding decodes rows in order, which the rows read
    // here come in.
    bool byScanlines = false;
    // JPEG strips, decoded by libjpeg held to the reservation.
    std::unique_ptr<JpegStripRows> jpegStrips;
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
    // A BMP read in rows: its stored rows, and its palette as red, green
    // and blue.
    bool bmpRows = false;
    std::uint64_t bmpStride = 0;
    std::vector<uint8_t> bmpRow;
    uint8_t palette[256][3] = {};
    // Any other BMP, decoded whole by OpenCV.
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

bool ImageReader::isOpen() const { return d != nullptr && m_started; }

const PictureCheck *ImageReader::check() const
{
    return d ? &d->check : nullptr;
}

bool ImageReader::changedSinceOpened() const
{
    return d && d->file.changedSinceOpened();
}

void ImageReader::close()
{
    d.reset();
    m_info = ImageInfo{};
    m_heldBytes = 0;
    m_started = false;
}

bool ImageReader::judge(const std::string &path)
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
    impl->check = PictureCheck::of(file);
    const PictureCheck &check = impl->check;
    if (file.faulted() || !check.taken()) {
        m_error = file.faulted() ? changedError(path) : check.refusal;
        return false;
    }
    ImageInfo info;
    info.width = check.width;
    info.height = check.height;
    setDensity(info, PictureDensity::stated(file));
    if (check.kind == PictureKinds::Kind::Tiff) {
        GuardedTiff access(file);
        TIFF *t = access.openSilently();
        const bool read = t && tiffChannels(t, info, &impl->invert);
        if (t)
            TIFFClose(t);
        if (!read) {
            m_error = file.faulted() ? changedError(path) : "cannot open TIFF " + path;
            return false;
        }
    }
    m_heldBytes = check.held(PictureCheck::Reading::Rows);
    m_info = info;
    d = std::move(impl);
    return true;
}

bool ImageReader::open(const std::string &path)
{
    if (!judge(path))
        return false;
    MemoryRoom::Reservation reservation =
        MemoryRoom::process().reserve(m_heldBytes, d->check.decodeName(PictureCheck::Reading::Rows), m_callOff);
    if (!reservation) {
        m_error = reservation.calledOff() ? kCalledOff : reservation.refusal();
        close();
        return false;
    }
    const std::uint64_t held = reservation.bytes();
    d->reservation = std::move(reservation);
    if (!start(held)) {
        close();
        return false;
    }
    return true;
}

bool ImageReader::start(std::uint64_t maxHeldBytes)
{
    if (!d || m_started) {
        m_error = "no picture judged to read";
        return false;
    }
    const PictureCheck &check = d->check;
    if (maxHeldBytes < m_heldBytes) {
        m_error = check.decodeName(PictureCheck::Reading::Rows) + " holds " + std::to_string(m_heldBytes)
                  + " bytes, more than the " + std::to_string(maxHeldBytes) + " bytes kept for it";
        return false;
    }
    d->maxHeld = maxHeldBytes;
    const std::string &path = d->file.path();
    bool started = false;
    if (check.kind == PictureKinds::Kind::Tiff) {
        started = startTiff();
    } else if (check.kind == PictureKinds::Kind::Png || check.kind == PictureKinds::Kind::Jpeg) {
        d->png = check.kind == PictureKinds::Kind::Png;
        std::string error;
        ReadHook::reach(path, ReadHook::kDecode);
        d->rows = PictureRows::open(d->file, d->png, d->maxHeld, m_callOff, &error, m_info.width, m_info.height);
        if (!d->rows || d->file.changedSinceOpened()) {
            m_error = d->file.changedSinceOpened() ? changedError(path) : error;
        } else if (d->rows->width() != m_info.width || d->rows->height() != m_info.height) {
            m_error = changedError(path);
        } else {
            m_info.channels = d->rows->channels();
            m_info.model = m_info.channels == 1 ? ColorModel::Grey : ColorModel::Rgb;
            m_info.alpha = m_info.channels == 4;
            started = true;
        }
    } else {
        started = startBmp();
    }
    m_started = started;
    return started;
}

bool ImageReader::startTiff()
{
    const std::string &path = d->file.path();
    // libtiff's own bound too: no buffer beyond the reservation.
    d->tif = d->access.openSilently(d->maxHeld);
    if (!d->tif || d->file.faulted()) {
        m_error = d->file.faulted() ? changedError(path) : "cannot open TIFF " + path;
        return false;
    }
    TIFF *t = d->tif;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 8, compression = COMPRESSION_NONE;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    // The directory read here is the one judged: a file read without a
    // mapping may have changed since.
    const std::string refusal = PictureCheck::tiffRefusal(t, d->file.currentSize());
    if (!refusal.empty()) {
        m_error = refusal;
        return false;
    }
    ImageInfo info = m_info;
    if (int32_t(w) != info.width || int32_t(h) != info.height || !tiffChannels(t, info, &d->invert)
        || info.channels != m_info.channels) {
        m_error = changedError(path);
        return false;
    }
    d->bits = bps;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &d->rowsPerStrip);
    if (d->rowsPerStrip == 0 || d->rowsPerStrip > h)
        d->rowsPerStrip = h;
    d->srcRowBytes = std::size_t(w) * spp * (bps / 8);
    const uint64_t stripSize = TIFFStripSize64(t);
    const uint64_t rowSize = TIFFScanlineSize64(t);
    if (compression == COMPRESSION_JPEG) {
        // libjpeg held to what is left of the reservation beside the row.
        GuardedFile *file = &d->file;
        d->jpegStrips = std::make_unique<JpegStripRows>(
            t, [file](void *to, std::size_t n, std::uint64_t offset) { return file->read(to, n, offset); },
            d->maxHeld - std::min(d->maxHeld, rowSize), m_callOff);
        d->byScanlines = true;
    } else {
        // A strip decoded whole beside what libtiff copies of it and what its
        // decoder holds; else a row (the check refused a coding that decodes
        // no fewer than a strip).
        d->byScanlines = stripSize + d->check.copiedUnitBytes + d->check.tiffDecoderBytes > d->maxHeld;
    }
    const std::size_t buffer = d->byScanlines ? std::size_t(rowSize) : std::size_t(stripSize);
    d->strip.reset(new (std::nothrow) uint8_t[buffer]);
    if (!d->strip) {
        m_error = "out of memory";
        return false;
    }
    d->stripCapacity = buffer;
    m_info = info;
    return true;
}

bool ImageReader::startBmp()
{
    const std::string &path = d->file.path();
    GuardedFile &file = d->file;
    const PictureCheck::BmpLayout &bmp = d->check.bmp;
    if (PictureCheck::bmpReadInRows(bmp)) {
        // As OpenCV decodes it: 24 bits as colour; 8 bits through its
        // palette (its colours past those it has are black), as one grey
        // channel where every colour of it is grey.
        d->bmpRows = true;
        d->bmpStride = (std::uint64_t(m_info.width) * std::uint64_t(bmp.bits) + 31) / 32 * 4;
        d->bmpRow.resize(std::size_t(d->bmpStride));
        m_info.channels = 3;
        m_info.model = ColorModel::Rgb;
        if (bmp.bits == 8) {
            const std::uint32_t colours = bmp.colours == 0 ? 256 : bmp.colours;
            std::vector<uint8_t> entries(std::size_t(colours) * 4);
            if (file.read(entries.data(), entries.size(), bmp.paletteAt) != entries.size()) {
                m_error = file.changedSinceOpened() ? changedError(path) : "BMP file whose palette cannot be read";
                return false;
            }
            bool colour = false;
            for (std::uint32_t i = 0; i < colours; ++i) {
                const uint8_t *e = entries.data() + std::size_t(i) * 4; // blue, green, red
                d->palette[i][0] = e[2];
                d->palette[i][1] = e[1];
                d->palette[i][2] = e[0];
                colour |= e[0] != e[1] || e[1] != e[2];
            }
            if (!colour) {
                m_info.channels = 1;
                m_info.model = ColorModel::Grey;
            }
        }
        return true;
    }
    // Decoded whole from the file's bytes, never by name: OpenCV's own
    // reading of a file maps a TIFF unguarded (a file may have become one
    // since). What it holds is the picture the header states, at most 4
    // bytes a pixel, which the reservation holds.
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
    // OpenCV picks its reader by the bytes themselves: a file that has
    // become another kind since it was judged reaches none of its others.
    const uint8_t *from = file.base() ? file.base() : copy.data();
    const std::size_t count = file.base() ? std::size_t(file.size()) : copy.size();
    if (count < 2 || from[0] != 'B' || from[1] != 'M') {
        m_error = changedError(path);
        return false;
    }
    try {
        const cv::Mat bytes(1, int(count), CV_8U, const_cast<uint8_t *>(from));
        d->mat = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
    } catch (const std::exception &) {
        d->mat.release();
    }
    cv::Mat &m = d->mat;
    if (m.empty() || file.changedSinceOpened()) {
        m_error = file.changedSinceOpened() ? changedError(path) : "cannot read image " + path;
        return false;
    }
    if (m.depth() != CV_8U || m.cols != m_info.width || m.rows != m_info.height) {
        m_error = m.depth() != CV_8U ? "unsupported image depth" : changedError(path);
        return false;
    }
    switch (m.channels()) {
    case 1: m_info.model = ColorModel::Grey; break;
    // Blue and red change places row by row as they are read: converting the
    // whole picture here would first touch a second picture's worth of memory.
    case 3: d->swapCode = cv::COLOR_BGR2RGB; m_info.model = ColorModel::Rgb; break;
    case 4: d->swapCode = cv::COLOR_BGRA2RGBA; m_info.model = ColorModel::Rgb; m_info.alpha = true; break;
    default: m_error = "unsupported channel count"; return false;
    }
    m_info.channels = m.channels();
    return true;
}

bool ImageReader::readRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    if (!isOpen() || !dst || first < 0 || end > m_info.height || first > end || dstStride < m_info.rowBytes())
        return false;
    if (d->tif)
        return readTiffRows(dst, first, end, dstStride);
    if (d->rows)
        return readPictureRows(dst, first, end, dstStride);
    if (d->bmpRows)
        return readBmpRows(dst, first, end, dstStride);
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

bool ImageReader::readBmpRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    const PictureCheck::BmpLayout &bmp = d->check.bmp;
    const std::size_t width = std::size_t(m_info.width);
    for (int32_t y = first; y < end; ++y) {
        ReadHook::reach(d->file.path(), y);
        if (m_callOff && m_callOff->load(std::memory_order_relaxed)) {
            m_error = kCalledOff;
            return false;
        }
        const std::uint64_t stored = bmp.topDown ? std::uint64_t(y) : std::uint64_t(m_info.height - 1 - y);
        // The last row stored may lack its padding.
        const std::size_t need = (width * std::size_t(bmp.bits) + 7) / 8;
        if (d->file.read(d->bmpRow.data(), need, bmp.dataAt + stored * d->bmpStride) != need || d->file.faulted()) {
            m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : "BMP file ends before its rows";
            return false;
        }
        uint8_t *out = dst + std::size_t(y - first) * dstStride;
        const uint8_t *in = d->bmpRow.data();
        if (bmp.bits == 24) {
            for (std::size_t x = 0; x < width; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else if (m_info.channels == 1) {
            for (std::size_t x = 0; x < width; ++x)
                out[x] = d->palette[in[x]][0];
        } else {
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(out + 3 * x, d->palette[in[x]], 3);
        }
    }
    return true;
}

bool ImageReader::readPictureRows(uint8_t *dst, int32_t first, int32_t end, std::size_t dstStride)
{
    // Rows come in order; one before the next is read from the start again.
    if (first < d->nextRow) {
        std::string error;
        d->rows = PictureRows::open(d->file, d->png, d->maxHeld, m_callOff, &error, m_info.width, m_info.height);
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
        if (d->jpegStrips) {
            if (!d->jpegStrips->readRow(uint32_t(y), d->strip.get()) || d->file.faulted()) {
                m_error = d->file.changedSinceOpened() ? changedError(d->file.path()) : d->jpegStrips->error();
                return false;
            }
            src = d->strip.get();
        } else if (d->byScanlines) {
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
