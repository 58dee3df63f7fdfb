#include "ImageLoader.h"

#include "CmykSource.h"
#include "CmykTiffSource.h"
#include "ImageExif.h"
#include "ImageIcc.h"
#include "MappedFile.h"
#include "PictureCheck.h"
#include "PictureDensity.h"
#include "PictureHold.h"
#include "PngRowReader.h"
#include "ReadHook.h"

#include <QFile>
#include <QImageReader>

#include <climits>
#include <limits>
#include <string>

LoadedImage::LoadedImage() = default;
LoadedImage::LoadedImage(LoadedImage &&) noexcept = default;
LoadedImage &LoadedImage::operator=(LoadedImage &&) noexcept = default;
LoadedImage::~LoadedImage() = default;

namespace {

// A PNG Qt's reader would give other pixels of (a 16-bit RGB picture with a
// see-through colour), read row by row at its own size; its density the
// one its header states, as Qt's reader takes it.
QImage pngAsStored(MappedFile &file, const QSize &size, qint64 maxBytes, const std::atomic<bool> *callOff)
{
    QIODevice *device = file.readerDevice();
    PngRowReader::Limits limits;
    limits.maxRowBytes = maxBytes;
    limits.maxStoredBytes = maxBytes;
    limits.callOff = callOff;
    if (!device->seek(0))
        return QImage();
    QImage image = PngRowReader::read(device, size, limits).image;
    const PictureDensity stated = PictureDensity::stated(file.guarded());
    if (stated.x > 0)
        image.setDotsPerMeterX(stated.x);
    if (stated.y > 0)
        image.setDotsPerMeterY(stated.y);
    return image;
}

// Whether the device's PNG is one Qt's reader misreads; the device is left
// where it was.
bool qtMisreadsPng(QIODevice *device)
{
    const qint64 at = device->pos();
    const bool misreads = device->seek(0) && PngRowReader::qtMisreads(device);
    return device->seek(at) && misreads;
}

} // namespace

bool ImageLoader::load(const QString &path, LoadedImage *out, const std::atomic<bool> *callOff, Beside beside,
                       std::uint64_t kept)
{
    const auto refuse = [out](const QString &why) {
        out->error = why;
        return false;
    };
    const auto calledOff = [callOff] { return callOff && callOff->load(std::memory_order_relaxed); };
    const QString abandoned = QStringLiteral("the read was called off");
    // A file cut short, written over or replaced while it is read is not
    // read at all: neither what came of it, nor another reader's try. Qt's
    // readers decode from the file's pages, mapped and guarded: Qt's TIFF
    // reader would map the file itself, unguarded.
    MappedFile file(path);
    if (!file.open())
        return refuse(file.errorString());
    // Judged before any reader is asked anything: Qt's readers of other
    // kinds state a size other than the one they decode (a GIF its screen,
    // an ICO or SVG the picture it holds or names) or read other files. Every
    // layout Qt's TIFF reader reads is taken: the canvas hands the RIP its
    // own export, never the file.
    const PictureCheck check = PictureCheck::of(file.guarded(), PictureCheck::Road::Canvas);
    if (file.readFailed())
        return refuse(QStringLiteral("the file changed while it was read"));
    if (!check.taken())
        return refuse(QString::fromStdString(check.refusal));
    // What the read holds, reserved from the process's memory room before
    // it is decoded (waiting while other works hold the room, refused by
    // name when the room could never hold it): the picture decoded whole
    // (its pixels, what its coding buffers, a separated TIFF's own
    // separations) and what the caller makes of it beside it.
    if (calledOff())
        return refuse(abandoned);
    const std::string what = QString::fromLatin1(PictureKinds::name(check.kind)).toUpper().toStdString() + " of "
                             + std::to_string(check.width) + " x " + std::to_string(check.height)
                             + " pixels: its decode";
    const std::uint64_t besides = beside ? beside(QSize(check.width, check.height)) : 0;
    const std::string beyond =
        MemoryRoom::process().neverFits(check.wholeHold + besides, what, kept, PictureHold::kKeepers);
    if (!beyond.empty())
        return refuse(QString::fromStdString(beyond));
    out->room = MemoryRoom::process().reserve(check.wholeHold + besides, what, callOff);
    if (!out->room)
        return refuse(out->room.calledOff() ? abandoned : QString::fromStdString(out->room.refusal()));
    const qint64 held = qint64(std::min<std::uint64_t>(out->room.bytes(), std::numeric_limits<qint64>::max()));
    if (check.kind == PictureKinds::Kind::Tiff) {
        CmykTiffImage separated;
        const bool cmyk = CmykTiffSource::read(path, &separated, std::min(CmykTiffSource::kMaxSampleBytes, held));
        if (file.changedSinceOpened())
            return refuse(QStringLiteral("the file changed while it was read"));
        if (cmyk) {
            out->image = std::move(separated.preview);
            out->dpiX = separated.dpiX;
            out->dpiY = separated.dpiY;
            out->format = "tiff";
            out->cmyk = std::move(separated.source);
            return true;
        }
    }

    QImageReader reader(file.readerDevice());
    reader.setDecideFormatFromContent(true);
    // Asked before reading: the reader forgets it afterwards.
    out->format = reader.format();
    if (out->format != PictureKinds::name(check.kind))
        return refuse(QString::fromStdString(PictureKinds::refusal(PictureKinds::Kind::Unknown)));
    // The size judged is the one the reader decodes (a BMP stored top down
    // states its height negative).
    QSize size = reader.size();
    if (out->format == "bmp" && size.height() < 0 && size.height() != INT_MIN)
        size.setHeight(-size.height());
    if (size != QSize(check.width, check.height))
        return refuse(QStringLiteral("the picture cannot be decoded"));
    ReadHook::reach(QFile::encodeName(path).toStdString(), ReadHook::kDecode);
    // Qt's JPEG reader holds libjpeg to the end of a picture's scans: read
    // through a device that fails once the read is called off. The kind is
    // known: told again by content, Qt would read the new device under the
    // lock all its image readers share.
    if (callOff && out->format == "jpeg") {
        reader.setDevice(file.calledOffDevice(callOff));
        reader.setDecideFormatFromContent(false);
        reader.setAutoDetectImageFormat(false);
        reader.setFormat(out->format);
    }
    QImage image = out->format == "png" && qtMisreadsPng(file.readerDevice())
                       ? pngAsStored(file, size, held, callOff)
                       : reader.read();
    if (calledOff())
        return refuse(abandoned);
    if (file.changedSinceOpened())
        return refuse(QStringLiteral("the file changed while it was read"));
    if (image.isNull() || image.size() != size)
        return refuse(QStringLiteral("the picture cannot be decoded"));
#ifndef PLATE_LAYOUT_D
    image = ImageIcc::decodeToWorkingRgb(path, std::move(image));
    if (image.isNull())
        return refuse(QStringLiteral("the picture cannot be decoded"));
#endif
    out->dpiX = image.dotsPerMeterX() * 0.0254;
    out->dpiY = image.dotsPerMeterY() * 0.0254;
#ifndef PLATE_LAYOUT_D
    double exifX = 0, exifY = 0;
    if (out->format == "jpeg" && ImageExif::jpegExifDpi(path, exifX, exifY)) {
        out->dpiX = exifX;
        out->dpiY = exifY;
    }
#endif
    if (!(out->dpiX > 0))
        out->dpiX = kDefaultDpi;
    if (!(out->dpiY > 0))
        out->dpiY = kDefaultDpi;
    // Keeps transparency as unassociated alpha.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32);
    out->image = image;
    return true;
}
