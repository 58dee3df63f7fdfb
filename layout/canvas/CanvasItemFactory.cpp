#include "CanvasItemFactory.h"

#include "BarcodeItem.h"
#include "CmykSource.h"
#include "ImageItem.h"
#include "ImageLoader.h"

CanvasItemFactory::Picture::Picture() = default;
CanvasItemFactory::Picture::Picture(Picture &&) noexcept = default;
CanvasItemFactory::Picture &CanvasItemFactory::Picture::operator=(Picture &&) noexcept = default;
CanvasItemFactory::Picture::~Picture() = default;

CanvasItemFactory::Picture CanvasItemFactory::picture(LoadedImage &&loaded)
{
    Picture out;
    // Moved, so that a large picture is not held twice.
    out.pixmap = QPixmap::fromImage(std::move(loaded.image));
    out.dpiX = loaded.dpiX;
    out.dpiY = loaded.dpiY;
    out.cmyk = std::move(loaded.cmyk);
    return out;
}

CanvasItemFactory::Picture CanvasItemFactory::copy(const Picture &picture)
{
    Picture out;
    out.pixmap = picture.pixmap;
    out.dpiX = picture.dpiX;
    out.dpiY = picture.dpiY;
    if (picture.cmyk)
        out.cmyk = std::make_unique<CmykSource>(*picture.cmyk);
    return out;
}

void CanvasItemFactory::fill(ImageItem *item, Picture &picture)
{
    item->setPicture(picture.pixmap, picture.dpiX, picture.dpiY);
    item->setCmykSource(picture.cmyk.release());
}

ImageItem *CanvasItemFactory::image(Picture &picture, const QString &path)
{
    const double widthMM = picture.pixmap.width() / picture.dpiX * 25.4;
    const double heightMM = picture.pixmap.height() / picture.dpiY * 25.4;
    auto *item = new ImageItem(picture.pixmap, picture.dpiX, picture.dpiY, widthMM, heightMM);
    if (picture.cmyk)
        item->setCmykSource(picture.cmyk.release());
    item->setSourcePath(path);
    return item;
}

BarcodeItem *CanvasItemFactory::barcode(BarcodeType type, int symbology, BarcodeMode mode,
                                        const QMap<int, QString> &rowData, const QString &data,
                                        const QString &filePath, double widthMM, double heightMM,
                                        const QColor &fgColor, const QColor &bgColor, const QString &fontFamily,
                                        double fontSizePt, bool bold, bool italic, int startRow,
                                        bool showHumanReadable)
{
    auto *item = new BarcodeItem(type, symbology, mode, data, filePath, widthMM, heightMM, fgColor, bgColor, fontFamily,
                                 fontSizePt, bold, showHumanReadable);
    item->setItalic(italic);
    item->setRowDataMap(rowData);
#ifdef PLATE_LAYOUT_D
    if (startRow > 0)
        item->setRowOffset(startRow);
#else
    if (startRow > 0)
        item->setRowOffset(startRow - 1);
#endif
    return item;
}
