/*
 * Turns pictures already read off the window's thread, and barcode parameters, into items that are
 * not yet on a page. A read becomes a Picture of pixmaps, which then either makes a new image item
 * or fills a placeholder. Both uses move the CMYK separations out of the Picture, while pixmaps
 * and the memory hold stay shared. A Picture meant for several items must therefore be copied
 * before its first use.
 */
#include "CanvasItemFactory.h"

#include "BarcodeItem.h"
#include "CmykSource.h"
#include "ImageItem.h"

// Defined here, where CmykSource is a complete type: the unique_ptr in Picture could not delete it
// from the header.
CanvasItemFactory::Picture::Picture() = default;
CanvasItemFactory::Picture::Picture(Picture &&) noexcept = default;
CanvasItemFactory::Picture &CanvasItemFactory::Picture::operator=(Picture &&) noexcept = default;
CanvasItemFactory::Picture::~Picture() = default;

CanvasItemFactory::Picture CanvasItemFactory::picture(CanvasPictureReads::Read &&read)
{
    Picture out;
    // Moved, so that a large picture is not held twice; made for pixmaps,
    // so that nothing of it is converted here.
    out.pixmap = QPixmap::fromImage(std::move(read.loaded.image), Qt::NoOpaqueDetection);
    for (QImage &display : read.displays)
        out.displays.append(QPixmap::fromImage(std::move(display), Qt::NoOpaqueDetection));
    for (QImage &preview : read.previews)
        out.previews.append(QPixmap::fromImage(std::move(preview), Qt::NoOpaqueDetection));
    out.previewProfile = read.previewProfile;
    out.dpiX = read.loaded.dpiX;
    out.dpiY = read.loaded.dpiY;
    out.cmyk = std::move(read.loaded.cmyk);
    out.hold = std::move(read.hold);
    return out;
}

CanvasItemFactory::Picture CanvasItemFactory::copy(const Picture &picture)
{
    Picture out;
    out.pixmap = picture.pixmap;
    out.displays = picture.displays;
    out.previews = picture.previews;
    out.previewProfile = picture.previewProfile;
    out.dpiX = picture.dpiX;
    out.dpiY = picture.dpiY;
    // The separations have a single owner, so the copy gets its own; the hold below is shared, so
    // the memory is counted once.
    if (picture.cmyk)
        out.cmyk = std::make_unique<CmykSource>(*picture.cmyk);
    out.hold = picture.hold;
    return out;
}

void CanvasItemFactory::fill(ImageItem *item, Picture &picture, int view)
{
    // value() gives a null pixmap for an index out of range, so view -1 is allowed.
    item->setPicture(picture.pixmap, picture.displays.value(view), picture.dpiX, picture.dpiY);
    item->setPreviewSimulation(picture.previews.value(view), picture.previewProfile);
    // Passes null when there are no separations, which also happens on a second fill from the same
    // picture.
    item->setCmykSource(picture.cmyk.release());
    item->setPictureHold(picture.hold);
}

ImageItem *CanvasItemFactory::image(Picture &picture, const QString &path)
{
    // Pixels to mm: 600 pixels at 300 dpi are 600 / 300 * 25.4 = 50.8 mm. The resolution must not
    // be 0.
    const double widthMM = picture.pixmap.width() / picture.dpiX * 25.4;
    const double heightMM = picture.pixmap.height() / picture.dpiY * 25.4;
    auto *item = picture.displays.isEmpty()
                     ? new ImageItem(picture.pixmap, picture.dpiX, picture.dpiY, widthMM, heightMM)
                     : new ImageItem(picture.pixmap, picture.displays.first(), picture.dpiX, picture.dpiY, widthMM,
                                     heightMM);
    item->setPreviewSimulation(picture.previews.value(0), picture.previewProfile);
    if (picture.cmyk)
        item->setCmykSource(picture.cmyk.release());
    item->setPictureHold(picture.hold);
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
    // Start row 3 becomes offset 2 and row 1 offset 0; at 0 or below the item's offset is not
    // touched.
    if (startRow > 0)
        item->setRowOffset(startRow - 1);
#endif
    return item;
}
