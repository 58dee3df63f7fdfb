#include "ImageLoader.h"

#include "CmykSource.h"
#include "CmykTiffSource.h"
#include "ImageExif.h"
#include "ImageIcc.h"
#include "MappedFile.h"
#include "ReadHook.h"

#include <QFile>
#include <QImageReader>

LoadedImage::LoadedImage() = default;
LoadedImage::~LoadedImage() = default;

bool ImageLoader::load(const QString &path, LoadedImage *out, qint64 maxPixels)
{
    // A file cut short, written over or replaced while it is read is not
    // read at all: neither what came of it, nor another reader's try. Qt's
    // readers decode from the file's pages, mapped and guarded: Qt's TIFF
    // reader would map the file itself, unguarded.
    MappedFile file(path);
    if (!file.open())
        return false;
    CmykTiffImage separated;
    const bool cmyk = CmykTiffSource::read(path, &separated, std::min(CmykTiffSource::kMaxSampleBytes, maxPixels * 4));
    if (file.changedSinceOpened())
        return false;
    if (cmyk) {
        out->image = std::move(separated.preview);
        out->dpiX = separated.dpiX;
        out->dpiY = separated.dpiY;
        out->format = "tiff";
        out->cmyk = std::move(separated.source);
        return true;
    }

    QImageReader reader(file.readerDevice());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return false;
    // Asked before reading: the reader forgets it afterwards.
    out->format = reader.format();
    ReadHook::reach(QFile::encodeName(path).toStdString(), ReadHook::kDecode);
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > maxPixels || file.changedSinceOpened())
        return false;
#ifndef PLATE_LAYOUT_D
    image = ImageIcc::decodeToWorkingRgb(path, std::move(image));
    if (image.isNull())
        return false;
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
