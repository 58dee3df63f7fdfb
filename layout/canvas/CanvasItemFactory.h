#pragma once
#include "BarcodeTypes.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <memory>

class BarcodeItem;
class ImageItem;
struct CmykSource;
struct LoadedImage;

// The items the canvas's add operations put on the page, made off the page:
// the operations and the layout document build them alike.
class CanvasItemFactory
{
public:
    // A picture read as the canvas reads image files.
    struct Picture
    {
        QPixmap pixmap;
        double dpiX = 0;
        double dpiY = 0;
        std::unique_ptr<CmykSource> cmyk; // the file's separations, if it has them

        Picture();
        Picture(Picture &&) noexcept;
        Picture &operator=(Picture &&) noexcept;
        ~Picture();
    };
    // The picture an image file was read into (ImageLoader), on the
    // window's thread: pixmaps are made there.
    static Picture picture(LoadedImage &&loaded);
    // An image of the picture at its own size and resolution; the item takes
    // the separations (the picture keeps none).
    static ImageItem *image(Picture &picture, const QString &path);
    // An image of the picture's own in place of an item's placeholder (as a
    // layout document makes for a picture it reads later): the item takes
    // the picture at its own size and resolution, and the separations.
    static void fill(ImageItem *item, Picture &picture);
    // A copy that shares the pixels and copies the separations.
    static Picture copy(const Picture &picture);
    // A variable code; start rows count from 1 (0: no row offset).
    static BarcodeItem *barcode(BarcodeType type, int symbology, BarcodeMode mode, const QMap<int, QString> &rowData,
                                const QString &data, const QString &filePath, double widthMM, double heightMM,
                                const QColor &fgColor, const QColor &bgColor, const QString &fontFamily,
                                double fontSizePt, bool bold, bool italic, int startRow, bool showHumanReadable);
};
