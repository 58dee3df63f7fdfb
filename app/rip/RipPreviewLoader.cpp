#include "RipPreviewLoader.h"

#include "DecodeBudget.h"
#include "MappedFile.h"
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
QImage tiffPreview(const QString &path, const QSize &size, qint64 maxBandBytes, const std::atomic<bool> *callOff,
                   qint64 *refusedStripBytes, bool *readFailed, bool *damaged, bool mapped = false)
{
    TiffFile file;
    // Read, not mapped, unless a strip is too large to read: the pages of a
    // mapped file of some gigabytes would count as the process's own while
    // it is read.
    if (!(mapped ? file.openMapped(path, maxBandBytes) : file.open(path, "rm"))) {
        *readFailed = mapped && file.readFailed();
        return {};
    }
    TIFF *tiff = file.handle();
    char message[1024] = {};
    RgbaReader reader;
    if (TIFFRGBAImageOK(tiff, message) != 1 || TIFFRGBAImageBegin(&reader.image, tiff, 1, message) != 1)
        return {};
    reader.begun = true;
    TIFFRGBAImage &rgba = reader.image;
    const uint32_t width = rgba.width, height = rgba.height;
    uint32_t band = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::min(band, height);
    const bool byBands = band != 0 && qint64(band) * width * 4 <= maxBandBytes && tiffUnitBytes(tiff) <= maxBandBytes;
    if (!byBands && !rowReadable(tiff, rgba, maxBandBytes))
        return {};
    if (!byBands) {
        const qint64 stripBytes = largestStripBytes(tiff);
        if (stripBytes > maxBandBytes && !mapped)
            return tiffPreview(path, size, maxBandBytes, callOff, refusedStripBytes, readFailed, damaged, true);
        uint16_t fillOrder = FILLORDER_MSB2LSB;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
        if (stripBytes > maxBandBytes && (!file.isMapped() || fillOrder != FILLORDER_MSB2LSB)) {
            *refusedStripBytes = stripBytes;
            return {};
        }
    }
    // Rows as the file stores them, whatever orientation it states: as the
    // RIP prints them, and as the whole read gives them.
    rgba.req_orientation = rgba.orientation;
    QImage preview(size, rgbaFormat(tiff, rgba));
    if (preview.isNull())
        return {};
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
        std::vector<uint8_t> line(std::size_t(TIFFScanlineSize64(tiff)));
        std::vector<uint32_t> converted(width);
        // Every row up to the one shown, in order: a compressed strip
        // decodes only forward. `line` then holds the row shown.
        uint32_t next = 0;
        for (int y = 0; y < size.height(); ++y) {
            const uint32_t row = RipPreviewLoader::sampled(y, size.height(), height);
            for (; next <= row; ++next) {
                if (calledOff(callOff))
                    return {};
                if (!file.readScanline(line.data(), next)) {
                    *readFailed = file.readFailed();
                    *damaged = holdsItsRows(tiff, path);
                    return {};
                }
            }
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
    // What its read holds, judged as the engine judges it.
    const std::uint64_t budget = DecodeBudget::bytes();
    const QString over = QString::fromStdString(check.budgetRefusal(PictureCheck::Reading::Rows, budget));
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
    if (!over.isEmpty()) {
        refuse(over);
        out.refused = true;
        out.refusal = over;
        return out;
    }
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
    if (large && format == "tiff") {
        qint64 stripBytes = 0;
        bool readFailed = false;
        image = tiffPreview(path, small, maxBandBytes, callOff, &stripBytes, &readFailed, &damaged);
        if (calledOff(callOff))
            return abandoned();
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
        const qint64 mostPixels = qint64(budget / 4);
        const qint64 mostBytes = qint64(budget);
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
