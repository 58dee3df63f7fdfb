// Adding images, texts and variable codes to the page.
#include "RipCanvas.h"

#include "AddItemsCommand.h"
#include "BarcodeItem.h"
#include "CanvasItemFactory.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "FreePlacement.h"
#include "ImageItem.h"
#include "TextItem.h"
#include "ZoomGraphicsView.h"

#include <QUndoStack>

// Puts new pictures, texts and codes on the page, each kind as one undo step. Each item is built
// first, since the search for a free place needs its size in mm; it is then placed, parented,
// selected and collected in a list that a single AddItemsCommand takes. Pictures take a detour:
// the reads finish later, and a callback does the placing and then reports the refusals.
QPointF RipCanvas::findEmptyPosition(const QSizeF &size, const QPointF &start)
{
    QVector<QRectF> occupied;
    const QTransform mm = toMM();
    const QList<QGraphicsItem *> items = pageItems();
    occupied.reserve(items.size());
    for (QGraphicsItem *item : items) {
        auto *c = dynamic_cast<CanvasItem *>(item);
        // Page items that are no CanvasItem take no room in the search.
        if (!c)
            continue;
        // The corner goes from scene pixels through toMM(), so zoom and pan do not shift it; the
        // size is already in mm.
        occupied.append(
            QRectF(mm.mapRect(item->sceneBoundingRect()).topLeft(), QSizeF(c->physicalWidthMM(), c->physicalHeightMM())));
    }
    return CanvasGeometry::findFreePosition(occupied, size, start, canvasSizeMM());
}

// Pushes nothing on the undo stack: the caller must push a command with the items gathered in
// added.
void RipCanvas::registerNewItem(QGraphicsItem *item, const QSizeF &sizeMM, QList<QGraphicsItem *> &added)
{
    // Searched before the item joins the page, or it would count as an obstacle to itself. In a
    // batch, earlier items are already on the page, so later ones are placed around them.
    item->setPos(findEmptyPosition(sizeMM, QPointF(0, 0)));
    addCanvasItem(item);
    // Cleared for each item, so a batch ends with just its last item selected.
    m_scene->clearSelection();
    item->setSelected(true);
    if (auto *c = dynamic_cast<CanvasItem *>(item))
        c->connectCanvasSignals(this, m_undoStack);
    added.append(item);
}

void RipCanvas::addImages(const QStringList &paths)
{
    if (pageHeldByExport() || paths.isEmpty())
        return;
    QVector<CanvasPictureReads::Wanted> wanted;
    for (const QString &path : paths)
        wanted.append({path, {CanvasPictureReads::View()}});
    readPictures(wanted, [this](std::vector<CanvasPictureReads::Read> &reads) {
        QList<QGraphicsItem *> added;
        ImageItem *last = nullptr;
        for (CanvasPictureReads::Read &read : reads) {
            if (!read.ok)
                continue; // told once all are placed
            // The read is handed over as an rvalue, yet its path is used next and readPictures()
            // tests ok again afterwards, so picture() must leave both intact.
            CanvasItemFactory::Picture picture = CanvasItemFactory::picture(std::move(read));
            ImageItem *item = CanvasItemFactory::image(picture, read.path);
            registerNewItem(item, QSizeF(item->localWidthMM(), item->localHeightMM()), added);
            last = item;
        }
        // With no picture readable there is no empty undo step, and last is still null.
        if (added.isEmpty())
            return;
        // push() calls the command's redo() at once, when the items are already on the page.
        m_undoStack->push(new AddItemsCommand(this, m_scene, m_undoStack, added, tr("Add Images")));
        updateSceneRect();
        m_view->ensureVisible(last, 10, 10);
    });
}

void RipCanvas::readPictures(const QVector<CanvasPictureReads::Wanted> &wanted, PicturesRead place)
{
    // The callback holds its own copy of place, because it runs after this call has returned.
    m_pictureReads->read(wanted, [this, place](std::vector<CanvasPictureReads::Read> &reads) {
        place(reads);
        QStringList refused, reasons;
        for (const CanvasPictureReads::Read &read : reads)
            if (!read.ok) {
                // Both lists grow together: if only the second of three pictures fails, each holds
                // one entry, at index 0.
                refused.append(read.path);
                reasons.append(read.loaded.error);
            }
        if (!refused.isEmpty())
            emit sigPicturesRefused(refused, reasons);
        // Sent even when every picture was refused.
        emit sigPicturesRead();
    });
}

bool RipCanvas::isReadingPictures() const
{
    return m_pictureReads->busy();
}

void RipCanvas::addText(const QString &text, const QString &fontFamily, double sizePt, const QColor &color, bool bold,
                        bool italic)
{
    if (pageHeldByExport())
        return;
    auto *item = new TextItem(text, fontFamily, sizePt, color, bold, italic);
    QList<QGraphicsItem *> added;
    registerNewItem(item, QSizeF(item->physicalWidthMM(), item->physicalHeightMM()), added);
    m_undoStack->push(new AddItemsCommand(this, m_scene, m_undoStack, added, tr("Add Text")));
    updateSceneRect();
}

void RipCanvas::addBarcodeItem(BarcodeType type, int symbology, BarcodeMode mode, const QMap<int, QString> &rowData,
                               const QString &data, const QString &filePath, double widthMM, double heightMM,
                               const QColor &fgColor, const QColor &bgColor, const QString &fontFamily,
                               double fontSizePt, bool bold, bool italic, int startRow, bool showHumanReadable)
{
    if (pageHeldByExport())
        return;
    BarcodeItem *item =
        CanvasItemFactory::barcode(type, symbology, mode, rowData, data, filePath, widthMM, heightMM, fgColor, bgColor,
                                   fontFamily, fontSizePt, bold, italic, startRow, showHumanReadable);
    QList<QGraphicsItem *> added;
    // Uses the size the finished item reports, not the widthMM and heightMM asked for.
    registerNewItem(item, QSizeF(item->physicalWidthMM(), item->physicalHeightMM()), added);
    m_undoStack->push(new AddItemsCommand(this, m_scene, m_undoStack, added, tr("Add Variable Code")));
    updateSceneRect();
}

void RipCanvas::addCanvasItem(QGraphicsItem *item)
{
    if (!item)
        return;
#ifdef PLATE_LAYOUT_D
    // Canvas items are the scene's top-level items.
    if (item->parentItem())
        item->setParentItem(nullptr);
    if (item->scene() != m_scene)
        m_scene->addItem(item);
#else
    // Parenting also brings the item into the root's scene and keeps its pos(), which from here on
    // counts as page mm.
    item->setParentItem(m_root);
#endif
}
