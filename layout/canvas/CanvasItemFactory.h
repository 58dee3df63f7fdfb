#pragma once
#include "BarcodeTypes.h"
#include "CanvasPictureReads.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <memory>

class BarcodeItem;
class ImageItem;
struct CmykSource;

// The items the canvas's add operations put on the page, made off the page:
// the operations and the layout document build them alike.
class CanvasItemFactory
{
public:
    // A picture read as the canvas reads image files, with the screen copies
    // made of it for the images that show it.
    struct Picture
    {
        QPixmap pixmap;
        QVector<QPixmap> displays; // one a view asked of the read (CanvasPictureReads::View)
        QVector<QPixmap> previews; // the colour preview of each, where one was made
        quint64 previewProfile = 0; // the input profile's change count they were made with
        double dpiX = 0;
        double dpiY = 0;
        std::unique_ptr<CmykSource> cmyk; // the file's separations, if it has them
        std::shared_ptr<PictureHold> hold; // what all that holds of the memory room

        Picture();
        Picture(Picture &&) noexcept;
        Picture &operator=(Picture &&) noexcept;
        ~Picture();
    };
    // The picture a read made ready for the screen (CanvasPictureReads), on
    // the window's thread: its pixmaps take the pixels as they are.
    static Picture picture(CanvasPictureReads::Read &&read);
    // An image of the picture at its own size and resolution, showing its
    // first screen copy; the item takes the separations (the picture keeps
    // none).
    static ImageItem *image(Picture &picture, const QString &path);
    // The picture in place of an item's placeholder (as a layout document
    // makes for a picture it reads later), showing the screen copy of view
    // (-1: the item makes its own); the item takes the separations.
    static void fill(ImageItem *item, Picture &picture, int view);
    // A copy that shares the pixels and copies the separations.
    static Picture copy(const Picture &picture);
    // A variable code; start rows count from 1 (0: no row offset).
    static BarcodeItem *barcode(BarcodeType type, int symbology, BarcodeMode mode, const QMap<int, QString> &rowData,
                                const QString &data, const QString &filePath, double widthMM, double heightMM,
                                const QColor &fgColor, const QColor &bgColor, const QString &fontFamily,
                                double fontSizePt, bool bold, bool italic, int startRow, bool showHumanReadable);
};
