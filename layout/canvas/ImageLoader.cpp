#include "ImageLoader.h"

#include <QImageReader>

bool ImageLoader::load(const QString &path, LoadedImage *out, qint64 maxPixels)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return false;
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > maxPixels)
        return false;
    out->format = reader.format();
    out->dpiX = image.dotsPerMeterX() * 0.0254;
    out->dpiY = image.dotsPerMeterY() * 0.0254;
    if (out->dpiX <= 0)
        out->dpiX = kDefaultDpi;
    if (out->dpiY <= 0)
        out->dpiY = kDefaultDpi;
    // Keeps transparency as unassociated alpha.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32);
    out->image = image;
    return true;
}
