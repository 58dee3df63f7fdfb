// Splitting items into tiles, and cropping images.
#include "RipCanvas.h"

#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "CropCommand.h"
#include "ImageItem.h"
#include "SplitCommand.h"
#include "SplitGrid.h"

#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <cmath>

// Cuts selected items into a grid of clones and crops images, recording both on the undo stack. A
// split measures each item's box in millimetres, places the clones cell by cell and then swaps the
// original for them. Cropping runs in steps: startCropMode switches the selected image to
// cropping, onCropAccepted receives the chosen rectangle from that image, and cropImage converts
// it to a part of the source picture.
void RipCanvas::splitSelected(int pieces, double hSpacingMM, double vSpacingMM)
{
    if (pieces <= 1 || pieces > CanvasGeometry::kMaxSplitPieces || !std::isfinite(hSpacingMM) ||
        !std::isfinite(vSpacingMM))
        return;
    const QList<QGraphicsItem *> items = selectedTopLevelItems();
    if (items.isEmpty())
        return;
    const CanvasGeometry::SplitGrid grid = CanvasGeometry::splitGrid(pieces);
    const QTransform mm = toMM();
    for (QGraphicsItem *item : items) {
        // The list of items was taken before, so clearing the selection does not affect the loop.
        m_scene->clearSelection();
        const QRectF box = mm.mapRect(item->sceneBoundingRect());
        const double tileW = box.width() / grid.columns, tileH = box.height() / grid.rows;
        const QPointF p = item->pos();
        const int base = rowOffsetBase(item);
        QList<QGraphicsItem *> tiles;
        int t = 0;
        for (int r = 0; r < grid.rows; ++r) {
            // When the grid has more cells than pieces, t stops the loop and the last cells stay
            // empty.
            for (int k = 0; k < grid.columns && t < pieces; ++k) {
                QGraphicsItem *tile = dynamic_cast<CanvasItem *>(item)->clone();
                // A failed clone leaves its cell empty and does not use up a number, as t is not
                // raised.
                if (!tile)
                    continue;
                // The tiles count on from the base: 5 gives 5, 6, 7. The sum is made in 64 bits
                // and capped, so a base near INT_MAX cannot overflow.
                setRowOffsetsForClone(tile, int(std::min<qint64>(qint64(base) + t, INT_MAX)));
                tile->setZValue(item->zValue());
                if (auto *image = dynamic_cast<ImageItem *>(tile)) {
                    const QRectF c = image->cropRectInOriginal();
                    const double cw = c.width() / grid.columns, ch = c.height() / grid.rows;
                    // Each image tile shows its own share of the existing crop. With a crop from x
                    // 10, 90 wide, and 3 columns, the second tile starts at 40 and is 30 wide.
                    image->setCropResult(QRectF(c.x() + cw * k, c.y() + ch * r, cw, ch), tileW, tileH);
                }
                placeCopy(tile, QPointF(p.x() + (tileW + hSpacingMM) * k, p.y() + (tileH + vSpacingMM) * r), tiles);
                ++t;
            }
        }
        if (tiles.isEmpty())
            continue;
        // removeItem takes the original out without deleting it; the command still needs the
        // pointer.
        if (item->scene())
            m_scene->removeItem(item);
        item->setSelected(false);
        m_undoStack->push(new SplitCommand(this, m_scene, m_undoStack, item, tiles));
    }
    refreshAfterEdit();
}

void RipCanvas::startCropMode()
{
    ImageItem *image = currentSelectedImage();
    if (!image)
        return;
    image->setCroppingEnabled(true);
    setFocus(Qt::OtherFocusReason);
}

void RipCanvas::cancelCrop()
{
    ImageItem *image = currentSelectedImage();
    if (image && image->isCropping())
        image->cancelCrop();
}

void RipCanvas::onCropAccepted(const QRectF &rect)
{
    // The image is known only as the sender of the signal, so a direct call does nothing.
    auto *image = qobject_cast<ImageItem *>(sender());
    if (!image || !image->isCropping())
        return;
    cropImage(image, rect, m_undoStack);
    image->cancelCrop();
}

void RipCanvas::cropImage(ImageItem *item, const QRectF &rect, QUndoStack *stack)
{
    if (!item || rect.isEmpty() || !stack)
        return;
    const double w = item->boundingRect().width(), h = item->boundingRect().height();
    const QRectF r = rect.normalized().intersected(QRectF(0, 0, w, h));
    // Stops a rectangle that lies outside the image, and also keeps w and h from being 0 in the
    // divisions below.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The old crop and position must be read before setCropResult changes the item.
    const QRectF old = item->cropRectInOriginal();
    const QPointF oldPos = item->pos();
    // Scales from item units to the source. With an old crop from x 200, 1000 wide, on an item 50
    // wide, a rectangle from 10, 20 wide, gives x 400 and width 400.
    const QRectF crop(old.x() + r.x() / w * old.width(), old.y() + r.y() / h * old.height(),
                      r.width() / w * old.width(), r.height() / h * old.height());
    item->setCropResult(crop, r.width(), r.height());
    stack->beginMacro(tr("Crop Image"));
    stack->push(new CropCommand(item, old, w, h, oldPos, crop, r.width(), r.height(), item->pos()));
    stack->endMacro();
}
