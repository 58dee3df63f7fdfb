#include "RipPreviewLoader.h"

#include "JpegStripRows.h"
#include "MappedFile.h"
#include "MemoryRoom.h"
#include "PictureCheck.h"
#include "PictureDensity.h"
#include "PngRowReader.h"
#include "ReadHook.h"
#include "TiffFile.h"
#include "TiffStrips.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The picture's size in millimetres at a density.
void setMillimetres(RipPreviewLoader::Preview *out, const QPoint &dpm)
{
    out->widthMM = out->pixels.width() * 1000.0 / dpm.x();
    out->heightMM = out->pixels.height() * 1000.0 / dpm.y();
}

bool calledOff(const std::atomic<bool> *callOff)
{
    return callOff && callOff->load(std::memory_order_relaxed);
}

// libtiff's reader of any TIFF as RGBA, ended with its owner.
struct RgbaReader
{
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaReader()
    {
        if (begun)
            TIFFRGBAImageEnd(&image);
    }
};

// What the whole-picture read calls the pixels libtiff's RGBA interface
// gives: opaque without alpha; alpha the file leaves unspecified is passed
// through as stored and taken as unassociated; any other comes premultiplied.
QImage::Format rgbaFormat(TIFF *tiff, const TIFFRGBAImage &image)
{
    if (image.alpha == 0)
        return QImage::Format_RGB32;
    uint16_t count = 0;
    uint16_t *kinds = nullptr;
    const bool unspecified = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 1 && count > 0 && kinds
                             && kinds[0] == EXTRASAMPLE_UNSPECIFIED;
    return unspecified ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied;
}

// The bytes libtiff decodes at once to read a TIFF: a strip or a tile, one
// of each plane where the samples are stored plane by plane.
qint64 tiffUnitBytes(TIFF *tiff)
{
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint64_t unit = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? std::max<uint16_t>(samples, 1) : 1;
    return unit > uint64_t(LLONG_MAX) / planes ? LLONG_MAX : qint64(unit * planes);
}

qint64 tiffUnitBytes(const QString &path)
{
    TiffFile file;
    return file.open(path, "rm") ? tiffUnitBytes(file.handle()) : 0;
}

// Preview row y from a decoded source row of ABGR pixels (libtiff's RGBA
// form), one source pixel per column.
void storeRow(QImage *preview, int y, const uint32_t *in, const std::vector<uint32_t> &columns)
{
    auto *out = reinterpret_cast<QRgb *>(preview->scanLine(y));
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const uint32_t p = in[columns[x]];
        out[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
    }
}

// The most compressed bytes a strip of a TIFF states: libtiff reads a
// strip's compressed bytes into memory whole before it decodes any of it,
// from a file it has not mapped (beyond the cap of its open options), or
// from a mapped one whose bits it must reverse.
qint64 largestStripBytes(TIFF *tiff)
{
    uint64_t largest = 0;
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip)
        largest = std::max(largest, TIFFGetStrileByteCount(tiff, strip));
    return largest > uint64_t(LLONG_MAX) ? LLONG_MAX : qint64(largest);
}

// Whether a TIFF in strips holds the rows it states, by their compressed
// bytes: a read of it that fails meets damage, not the end of the data of
// a file that claims more than it holds. Tiles are not told (libtiff itself
// fails to read some it holds).
bool holdsItsRows(TIFF *tiff, const QString &path)
{
    uint32_t height = 0, rowsPerStrip = 0;
    if (TIFFIsTiled(tiff) || TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || height == 0)
        return false;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (rowsPerStrip == 0 || rowsPerStrip > height)
        rowsPerStrip = height;
    return TiffStrips::holdTheirRows(tiff, uint64_t(QFileInfo(path).size()), height, rowsPerStrip,
                                     std::size_t(TIFFScanlineSize64(tiff)));
}

// Whether a TIFF whose bands are too large can be read a row at a time:
// strips of 8- or 16-bit RGB(A), CMYK or grey samples stored pixel by pixel
// (as far as libtiff's RGBA interface converts them), whose row fits a band.
bool rowReadable(TIFF *tiff, const TIFFRGBAImage &rgba, qint64 maxBandBytes)
{
    uint16_t photometric = 0;
    if (TIFFIsTiled(tiff) || TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return false;
    const bool kind = photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_SEPARATED
                      || photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool bits = rgba.bitspersample == 8 || rgba.bitspersample == 16;
    return kind && bits && rgba.isContig && rgba.put.contig && qint64(rgba.width) * 4 <= maxBandBytes
           && qint64(TIFFScanlineSize64(tiff)) <= maxBandBytes
           && TIFFScanlineSize64(tiff) >= uint64_t(rgba.width) * rgba.samplesperpixel * (rgba.bitspersample / 8);
}

// How a TIFF's preview is read: its band's bound, what libjpeg may hold of
// a JPEG strip, where its bytes are read from for libjpeg, the call-off,
// and the reservation of what the read holds, taken before it decodes
// (false: not granted; the read then ends).
struct TiffRead
{
    qint64 maxBandBytes = 0;
    qint64 jpegHeld = 0;
    // What the coding's decoder holds of its own (PictureCheck).
    qint64 decoderBytes = 0;
    JpegStripRows::ReadAt readAt;
    const std::atomic<bool> *callOff = nullptr;
    std::function<bool(std::uint64_t bytes)> reserve;
};

// A row of CMYK in 16-bit samples (the first four of `samples` a pixel) as
// libtiff's RGBA interface gives 8-bit CMYK: each of red, green and blue
// the white its ink and black leave.
void cmyk16ToAbgr(const uint8_t *row, int samples, uint32_t width, uint32_t *out)
{
    const auto *v = reinterpret_cast<const uint16_t *>(row);
    for (uint32_t x = 0; x < width; ++x) {
        const uint16_t *p = v + std::size_t(x) * std::size_t(samples);
        const uint32_t k = 255 - (p[3] >> 8);
        const auto ink = [&](int i) { return k * (255 - (p[i] >> 8)) / 255; };
        out[x] = (0xFFu << 24) | (ink(2) << 16) | (ink(1) << 8) | ink(0);
    }
}

// A TIFF's preview of the given size, read through libtiff's RGBA interface:
// the conversion the whole-picture read makes, CMYK, grey, palette and YCbCr
// included. A strip (or a row of tiles) is decoded at a time, and only the
// bands that hold a row the preview shows. Where a band would be too large
// (a compressed picture in one strip, which libtiff only decodes whole), the
// rows are read one by one with the scanline read, which holds the strip's
// compressed bytes and one row, in order as far as the last row the preview
// shows; each row shown is converted by the interface's own routine. A
// strip of more compressed bytes than a band may hold (a photograph in one
// LZW strip hardly compresses) is decoded straight from a read-only mapping
// of the file, whose pages the system can drop, instead of from a copy of
// its bytes; where the file cannot be mapped, or libtiff would have to copy
// the strip to reverse its bits, it is not read at all: *refusedStripBytes
// is then its size, and a whole decode would hold it too. A page of the
// mapped file that cannot be read (the file cut short or written over
// meanwhile) ends the read: *readFailed is then true.
// A null image where libtiff cannot do it so: a kind its RGBA interface does
// not take, a band too large in a layout the row read does not take, or a
// band or row it fails to read (libtiff 4.5 does not read uncompressed
// tiles 16 pixels wide from a file it has not mapped); the caller then
// decodes the file whole, as Qt's TIFF reader does, where it may. One whose
// strips hold the rows they state but fail to decode is damaged: *damaged
// is then true.
QImage tiffPreview(const QString &path, const QSize &size, const TiffRead &read, qint64 *refusedStripBytes,
                   bool *readFailed, bool *damaged, bool mapped = false)
{
    const qint64 maxBandBytes = read.maxBandBytes;
    TiffFile file;
    // Read, not mapped, unless a strip is too large to read: the pages of a
    // mapped file of some gigabytes would count as the process's own while
    // it is read.
    if (!(mapped ? file.openMapped(path, maxBandBytes) : file.open(path, "rm"))) {
        *readFailed = mapped && file.readFailed();
        return {};
    }
    TIFF *tiff = file.handle();
    uint16_t compression = COMPRESSION_NONE, photometric = 0, bits = 8;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    // CMYK in 16-bit samples, which libtiff's RGBA interface does not
    // convert, is converted here from its rows.
    const bool cmyk16 = photometric == PHOTOMETRIC_SEPARATED && bits == 16 && !TIFFIsTiled(tiff);
    // JPEG strips are decoded by libjpeg held to the read's reservation, row
    // by row, never by libtiff's codec.
    const bool jpegRows = compression == COMPRESSION_JPEG && photometric != PHOTOMETRIC_YCBCR && !TIFFIsTiled(tiff);
    char message[1024] = {};
    RgbaReader reader;
    if (!cmyk16 && (TIFFRGBAImageOK(tiff, message) != 1 || TIFFRGBAImageBegin(&reader.image, tiff, 1, message) != 1))
        return {};
    reader.begun = !cmyk16;
    TIFFRGBAImage &rgba = reader.image;
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    uint32_t band = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::min(band, height);
    const bool byBands = !cmyk16 && !jpegRows && band != 0 && qint64(band) * width * 4 <= maxBandBytes
                         && tiffUnitBytes(tiff) <= maxBandBytes;
    if (!byBands && !cmyk16 && !rowReadable(tiff, rgba, maxBandBytes))
        return {};
    qint64 copied = 0; // of a strip, by libtiff
    if (!byBands && !jpegRows) {
        const qint64 stripBytes = largestStripBytes(tiff);
        if (stripBytes > maxBandBytes && !mapped)
            return tiffPreview(path, size, read, refusedStripBytes, readFailed, damaged, true);
        uint16_t fillOrder = FILLORDER_MSB2LSB;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
        if (stripBytes > maxBandBytes && (!file.isMapped() || fillOrder != FILLORDER_MSB2LSB)) {
            *refusedStripBytes = stripBytes;
            return {};
        }
        copied = file.isMapped() && fillOrder == FILLORDER_MSB2LSB ? 0 : stripBytes;
    }
    // What the read holds, reserved from the room before it decodes: a band
    // decoded and converted, or a row (and the strip's bytes libtiff copies,
    // or what libjpeg holds of a JPEG strip), beside the preview.
    const qint64 scanline = qint64(TIFFScanlineSize64(tiff));
    const qint64 previewBytes = qint64(size.width()) * size.height() * 4;
    const qint64 holds = read.decoderBytes
                         + (byBands ? qint64(band) * width * 4 + tiffUnitBytes(tiff)
                                    : scanline + qint64(width) * 4 + copied + (jpegRows ? read.jpegHeld : 0));
    if (!read.reserve(std::uint64_t(holds + previewBytes)))
        return {};
    std::unique_ptr<JpegStripRows> jpeg;
    if (jpegRows)
        jpeg = std::make_unique<JpegStripRows>(tiff, read.readAt, std::uint64_t(read.jpegHeld), read.callOff);
    // Rows as the file stores them, whatever orientation it states: as the
    // RIP prints them, and as the whole read gives them.
    rgba.req_orientation = rgba.orientation;
    QImage preview(size, cmyk16 ? QImage::Format_RGB32 : rgbaFormat(tiff, rgba));
    if (preview.isNull())
        return {};
    const std::atomic<bool> *callOff = read.callOff;
    std::vector<uint32_t> columns(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[std::size_t(x)] = RipPreviewLoader::sampled(x, size.width(), width);
    if (byBands) {
        std::vector<uint32_t> raster(std::size_t(width) * band);
        int y = 0;
        for (uint32_t top = 0; top < height && y < size.height(); top += band) {
            if (calledOff(callOff))
                return {};
            const uint32_t rows = std::min(band, height - top);
            if (RipPreviewLoader::sampled(y, size.height(), height) >= top + rows)
                continue;
            rgba.row_offset = int(top);
            rgba.col_offset = 0;
            if (TIFFRGBAImageGet(&rgba, raster.data(), width, rows) != 1) {
                *damaged = holdsItsRows(tiff, path);
                return {};
            }
            for (; y < size.height(); ++y) {
                const uint32_t row = RipPreviewLoader::sampled(y, size.height(), height);
                if (row >= top + rows)
                    break;
                storeRow(&preview, y, raster.data() + std::size_t(row - top) * width, columns);
            }
        }
    } else {
        std::vector<uint8_t> line(static_cast<std::size_t>(scanline));
        std::vector<uint32_t> converted(width);
        uint16_t samples = 4;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        // Every row up to the one shown, in order: a compressed strip
        // decodes only forward. `line` then holds the row shown.
        uint32_t next = 0;
        for (int y = 0; y < size.height(); ++y) {
            const uint32_t row = RipPreviewLoader::sampled(y, size.height(), height);
            for (; next <= row; ++next) {
                if (calledOff(callOff))
                    return {};
                const bool got = jpeg ? jpeg->readRow(next, line.data()) && !file.readFailed()
                                      : file.readScanline(line.data(), next);
                if (!got) {
                    *readFailed = file.readFailed();
                    *damaged = holdsItsRows(tiff, path);
                    return {};
                }
            }
            if (cmyk16)
                cmyk16ToAbgr(line.data(), samples, width, converted.data());
            else
                rgba.put.contig(&rgba, converted.data(), 0, 0, width, 1, 0, 0, line.data());
            storeRow(&preview, y, converted.data(), columns);
        }
    }
    return preview;
}

// The size Qt's JPEG reader decodes a picture of `size` at, asked for it at
// `scaled`: libjpeg scales by eighths (1/8 at the smallest), and the reader
// takes the smallest that is not below `scaled` on both sides and holds it
// whole while it scales it down the rest of the way.
QSize qtJpegDecodeSize(const QSize &size, const QSize &scaled)
{
    if (scaled.isEmpty() || size.isEmpty())
        return size;
    const double f = std::min(double(size.width()) / scaled.width(), double(size.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / f)), 1, 8);
    return QSize((size.width() * eighths + 7) / 8, (size.height() * eighths + 7) / 8);
}

// Whether Qt's PNG reader would give other pixels than the file's. The
// device is left where it was: Qt's reader has read the header from it.
bool qtMisreadsPng(QIODevice *device)
{
    const qint64 at = device->pos();
    const bool misreads = device->seek(0) && PngRowReader::qtMisreads(device);
    return device->seek(at) && misreads;
}

} // namespace

uint32_t RipPreviewLoader::sampled(int at, int previewLength, uint32_t sourceLength)
{
    return PngRowReader::sampled(at, previewLength, sourceLength);
}

QSize RipPreviewLoader::statedSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (reader.format() == "bmp" && size.width() > 0 && size.height() < 0 && size.height() != INT_MIN)
        size.setHeight(-size.height());
    return size;
}

QSize RipPreviewLoader::fitted(const QSize &picture, const QSize &box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QSize();
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

RipPreviewLoader::Preview RipPreviewLoader::load(const QString &path, int side, qint64 maxBandBytes,
                                                 const std::atomic<bool> *callOff)
{
    return read(path, side, maxBandBytes, callOff, 0);
}

RipPreviewLoader::Preview RipPreviewLoader::loadQuickly(const QString &path, int side, const std::atomic<bool> *callOff)
{
    return read(path, side, kMaxBandBytes, callOff, kMaxWholePixels);
}

RipPreviewLoader::Preview RipPreviewLoader::read(const QString &path, int side, qint64 maxBandBytes,
                                                 const std::atomic<bool> *callOff, qint64 maxPixels)
{
    Preview out;
    // A file cut short, written over or replaced while it is read ends the
    // read with no preview, as one that cannot be read.
    const auto changed = [&] {
        out = Preview();
        out.error = QStringLiteral("the file changed or could not be read while it was decoded: ") + path;
        return out;
    };
    const auto abandoned = [&] {
        out = Preview();
        out.error = QStringLiteral("the read was called off: ") + path;
        return out;
    };
    if (calledOff(callOff))
        return abandoned();
    // Qt's readers decode from the file's pages, mapped and guarded: Qt's
    // TIFF reader would map the file itself, unguarded.
    MappedFile file(path);
    if (!file.open()) {
        out.error = QStringLiteral("QImageReader cannot read image: ") + file.errorString();
        return out;
    }
    // Judged before Qt's readers are asked anything, as every road judges a
    // picture: Qt's SVG reader finds the size by parsing the whole document,
    // and reads the files it names meanwhile.
    const PictureCheck check = PictureCheck::of(file.guarded());
    if (file.readFailed())
        return changed();
    if (!check.taken()) {
        out.refused = true;
        out.refusal = QString::fromStdString(check.refusal);
        out.error = QStringLiteral("QImageReader cannot read image: %1: %2").arg(out.refusal, path);
        return out;
    }
    // What the read holds, reserved from the process's memory room before
    // it decodes (waiting while others hold it, but not behind larger works
    // waiting; a call-off ends the wait), and within the bound of a read for
    // display. One refused by the room is too large to preview.
    MemoryRoom::Reservation reserved;
    QString roomRefusal;
    const auto reserve = [&](std::uint64_t bytes, PictureCheck::Reading reading) {
        reserved.release();
        reserved = MemoryRoom::process().reserve(std::max(bytes, check.held(reading)), check.decodeName(reading), callOff,
                                                 MemoryRoom::Turn::Brief);
        roomRefusal = reserved.calledOff() ? QString() : QString::fromStdString(reserved.refusal());
        return reserved.granted();
    };
    const std::uint64_t most = MemoryRoom::displayReadBytes();
    const QString over = QString::fromStdString(check.displayRefusal(PictureCheck::Reading::Rows, most));
    // One the engine could never rip in the room is refused in its words.
    const QString never =
        QString::fromStdString(MemoryRoom::process().neverFits(check.ripLeast(), check.ripLeastName()));
    QImageReader reader(file.readerDevice());
    reader.setDecideFormatFromContent(true);
    // Rows as the file stores them, whatever orientation it states: the RIP
    // prints them so, and the band and row reads give them so.
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        out.error = QStringLiteral("QImageReader cannot read image: ") + reader.errorString();
        return out;
    }
    const QByteArray format = reader.format();
    if (format != PictureKinds::name(check.kind)) {
        out.error = QStringLiteral("QImageReader cannot read image: %1: %2")
                        .arg(QString::fromStdString(PictureKinds::refusal(PictureKinds::Kind::Unknown)), path);
        return out;
    }
    const QSize size = statedSize(reader);
    // Nothing is decoded before its size is known: the bounds stand on it.
    if (!size.isValid()) {
        if (file.changedSinceOpened())
            return changed();
        out.error = QStringLiteral("QImageReader cannot read image: its size is not stated before its picture: ") + path;
        return out;
    }
    const bool large = qMax(size.width(), size.height()) > side;
    const QSize small = large ? fitted(size, QSize(side, side)) : size;
    const qint64 pixels = qint64(size.width()) * size.height();
    // The density comes from the file's header, never from a decode: a
    // scaled decode reports it scaled (Qt's PNG reader), and a whole decode
    // of a picture that states none reports the screen's.
    const PictureDensity density = PictureDensity::stated(file.guarded()).measured();
    const QPoint dpm(density.x, density.y);
    const auto refuse = [&](const QString &why) {
        // Its size is still the file's own, for the RIP to take.
        out.pixels = size;
        setMillimetres(&out, dpm);
        out.tooLarge = true;
        out.error = QStringLiteral("picture too large to preview: ") + why;
        return out;
    };
    if (!never.isEmpty()) {
        refuse(never);
        out.refused = true;
        out.refusal = never;
        return out;
    }
    if (!over.isEmpty())
        return refuse(over);
    // A read that must end quickly reads a picture only when it is small
    // enough, whichever road would read it.
    if (maxPixels > 0 && pixels > maxPixels)
        return refuse(QStringLiteral("%1 x %2 pixels (at most %3 here)").arg(size.width()).arg(size.height()).arg(maxPixels));
    // A large picture is decoded small wherever it can be without holding
    // it whole; any other is decoded whole, within limits. Qt's readers say
    // they decode scaled down (QImageIOHandler::ScaledSize) where they decode
    // whole first: its PNG reader all but 8-bit RGB pictures stored row by
    // row, its JPEG reader progressive ones. That claim is not taken.
    QImage image;
    QSize held = size; // the largest picture the read holds
    qint64 scanBytes = -1; // what libjpeg holds of a JPEG held whole in its scans, where known
    bool damaged = false; // its strips hold their rows but do not decode
    // JPEG strips are read by libjpeg held to the reservation, never whole
    // by Qt's TIFF reader through libtiff's codec; CMYK in 16-bit samples,
    // which Qt's TIFF reader does not read, is converted row by row.
    const bool ownTiffRead = check.tiffCompression == COMPRESSION_JPEG
                             || (check.tiffPhotometric == PHOTOMETRIC_SEPARATED && check.tiffBits == 16);
    if ((large || ownTiffRead) && format == "tiff") {
        qint64 stripBytes = 0;
        bool readFailed = false;
        TiffRead tiffRead;
        tiffRead.maxBandBytes = maxBandBytes;
        // All of the reservation libjpeg may hold of a strip's coefficients.
        tiffRead.jpegHeld = qint64(check.held(PictureCheck::Reading::Rows));
        tiffRead.decoderBytes = qint64(check.tiffDecoderBytes);
        const GuardedFile &guarded = file.guarded();
        tiffRead.readAt = [&guarded](void *to, std::size_t n, std::uint64_t offset) { return guarded.read(to, n, offset); };
        tiffRead.callOff = callOff;
        tiffRead.reserve = [&](std::uint64_t bytes) { return reserve(bytes, PictureCheck::Reading::Rows); };
        image = tiffPreview(path, small, tiffRead, &stripBytes, &readFailed, &damaged);
        if (calledOff(callOff))
            return abandoned();
        if (!roomRefusal.isEmpty())
            return refuse(roomRefusal);
        // Not decoded whole instead: what failed was the file.
        if (readFailed || (image.isNull() && file.changedSinceOpened()))
            return changed();
        if (stripBytes > 0)
            return refuse(QStringLiteral("%1 x %2 pixels in a strip of %3 compressed bytes (at most %4)")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(stripBytes)
                              .arg(maxBandBytes));
    } else if (format == "png" && (large || qtMisreadsPng(file.readerDevice()))) {
        const std::string name = QFile::encodeName(path).toStdString();
        ReadHook::reach(name, ReadHook::kDecode);
        PngRowReader::Limits limits;
        limits.maxRowBytes = maxBandBytes;
        limits.maxStoredBytes = kMaxRowReadBytes;
        limits.callOff = callOff;
        limits.beforeRow = [&name](quint32 row) { ReadHook::reach(name, row); };
        QIODevice *device = file.readerDevice();
        // Rows as stored and one widened beside the preview.
        if (!reserve(std::uint64_t(small.width()) * std::uint64_t(small.height()) * 4, PictureCheck::Reading::Rows)) {
            if (calledOff(callOff))
                return abandoned();
            return refuse(roomRefusal);
        }
        const PngRowReader::Result rows =
            device->seek(0) ? PngRowReader::read(device, small, limits) : PngRowReader::Result();
        if (calledOff(callOff))
            return abandoned();
        if (file.changedSinceOpened())
            return changed();
        if (rows.tooLarge)
            return refuse(rows.error);
        if (rows.image.isNull()) {
            out.error = QStringLiteral("QImageReader load image failed: ") + rows.error;
            return out;
        }
        image = rows.image;
    } else if (large && format == "jpeg") {
        const JpegMarkers &jpeg = check.jpeg;
        const bool same = QSize(jpeg.width, jpeg.height) == size;
        reader.setScaledSize(small);
        if (same && jpeg.decodesInOneScan())
            held = qtJpegDecodeSize(size, small);
        else if (same)
            scanBytes = jpeg.coefficientBytes();
    }
    if (image.isNull()) {
        const qint64 heldPixels = qint64(held.width()) * held.height();
        const qint64 unitBytes = held == size && format == "tiff" ? tiffUnitBytes(path) : 0;
        // A JPEG held whole in its scans is judged by what libjpeg holds of
        // it, whatever size it is decoded at; any other by the picture held.
        // Held whole by Qt's readers at 4 bytes a pixel.
        const qint64 mostPixels = qint64(most / 4);
        const qint64 mostBytes = qint64(most);
        const bool tooMuch = scanBytes >= 0 ? scanBytes > mostBytes : heldPixels > mostPixels || unitBytes > mostBytes;
        // Not "too large" when its strips were read and are damaged: a
        // picture that cannot be decoded, whatever its size.
        if (damaged && tooMuch) {
            out.error = QStringLiteral("QImageReader load image failed: its strips cannot be decoded: ") + path;
            return out;
        }
        if (tooMuch) {
            const QString pictured = QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
            if (scanBytes >= 0)
                return refuse(pictured + QStringLiteral(" in scans held whole while decoded, %1 bytes (at most %2)")
                                             .arg(scanBytes)
                                             .arg(mostBytes));
            const QString heldAs = QStringLiteral(", held as %1 x %2 while decoded (at most %3 pixels)")
                                       .arg(held.width())
                                       .arg(held.height())
                                       .arg(mostPixels);
            if (format != "tiff")
                return refuse(pictured + heldAs);
            return refuse(pictured + heldAs
                          + QStringLiteral(", %1 bytes a strip or tile (at most %2)").arg(unitBytes).arg(mostBytes));
        }
        // A JPEG in several scans: its coefficients and the picture libjpeg
        // decodes it at; any other: the picture held and a strip or tile.
        const QSize scaledJpeg = qtJpegDecodeSize(size, small);
        const qint64 pictureBytes = scanBytes >= 0 ? scanBytes + qint64(scaledJpeg.width()) * scaledJpeg.height() * 4
                                                   : heldPixels * 4 + unitBytes;
        const std::uint64_t wholeBytes = std::uint64_t(pictureBytes) + PictureCheck::kDecoderBytes;
        const PictureCheck::Reading reading =
            held == size && scanBytes < 0 ? PictureCheck::Reading::Whole : PictureCheck::Reading::Rows;
        if (!reserve(wholeBytes, reading)) {
            if (calledOff(callOff))
                return abandoned();
            return refuse(roomRefusal);
        }
        ReadHook::reach(QFile::encodeName(path).toStdString(), ReadHook::kDecode);
        // Qt's JPEG reader holds libjpeg to the end of a picture's scans: a
        // read called off ends at the next piece it reads.
        // The kind is known: told again by content, Qt would read the new
        // device under the lock all its image readers share, and a slow piece
        // would hold every picture read of the program, the window's icons too.
        if (callOff && format == "jpeg") {
            reader.setDevice(file.calledOffDevice(callOff));
            reader.setDecideFormatFromContent(false);
            reader.setAutoDetectImageFormat(false);
            reader.setFormat(format);
        }
        image = reader.read();
        if (calledOff(callOff))
            return abandoned();
        if (image.isNull()) {
            if (file.changedSinceOpened())
                return changed();
            out.error = QStringLiteral("QImageReader load image failed: ") + reader.errorString();
            return out;
        }
    } else {
        held = image.size();
    }
    if (file.changedSinceOpened())
        return changed();
    image.setDotsPerMeterX(dpm.x());
    image.setDotsPerMeterY(dpm.y());
    out.decodedSize = held;
    out.pixels = size;
    setMillimetres(&out, dpm);
    if (qMax(image.width(), image.height()) > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    out.image = image;
    return out;
}
