// Selection queries and the selection text of the canvas.
#include "RipCanvas.h"

#include "BarcodeItem.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "SelectionText.h"
#include "TextItem.h"

#include <QTimer>

#include <algorithm>

// Answers what is on the page and what is selected, and reports the selection as text. The
// selection queries keep no state of their own: each call reads the scene's selected items afresh
// and filters them by dynamic_cast. Those named for top-level items leave out members of a group,
// while the others take a member that is itself selected. updateSelectionInfo turns the same list
// into text lines and emits them, with pagePosition supplying page millimetres for each item.
void RipCanvas::selectAll()
{
    if (pageHeldByExport())
        return;
    const QList<QGraphicsItem *> items = pageItems();
    // A member of a group is passed over, so the group alone stands for it and later edits do not
    // meet both the group and its parts.
    for (QGraphicsItem *item : items)
        if (dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item->parentItem()))
            item->setSelected(true);
}

#ifndef PLATE_LAYOUT_D
QList<QGraphicsItem *> RipCanvas::canvasChildItems() const
{
    return pageItems();
}

// Looks at the direct children of m_root only, so members inside a group are not counted one by
// one.
int RipCanvas::canvasItemCount() const
{
    // Gives 0 as long as the scene or the root does not exist, instead of following a null
    // pointer.
    if (!m_scene || !m_root)
        return 0;
    const QList<QGraphicsItem *> children = m_root->childItems();
    return int(std::count_if(children.begin(), children.end(),
                             [](QGraphicsItem *item) { return dynamic_cast<CanvasItem *>(item) != nullptr; }));
}

// Searches the whole scene, so barcodes inside groups are found too; the topmost come first.
QList<BarcodeItem *> RipCanvas::allBarcodes() const
{
    QList<BarcodeItem *> out;
    const QList<QGraphicsItem *> items = m_scene->items(Qt::DescendingOrder);
    for (QGraphicsItem *item : items)
        if (auto *code = dynamic_cast<BarcodeItem *>(item))
            out.append(code);
    return out;
}
#endif

// A barcode inside a selected group appears here only if it is selected itself.
QList<BarcodeItem *> RipCanvas::selectedBarcodes() const
{
    QList<BarcodeItem *> out;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected)
        if (auto *code = dynamic_cast<BarcodeItem *>(item))
            out.append(code);
    return out;
}

// Tests just the first entry of the selection: with an image first and a barcode second the result
// is null, although selectedBarcodes would return the barcode.
BarcodeItem *RipCanvas::currentSelectedBarcode()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<BarcodeItem *>(selected.first());
}

ImageItem *RipCanvas::currentSelectedImage()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<ImageItem *>(selected.first());
}

QList<QGraphicsItem *> RipCanvas::selectedCanvasItems() const
{
    QList<QGraphicsItem *> out;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected)
        if (dynamic_cast<CanvasItem *>(item))
            out.append(item);
    return out;
}

QList<ImageItem *> RipCanvas::selectedImages() const
{
    QList<ImageItem *> out;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected)
        if (auto *image = dynamic_cast<ImageItem *>(item))
            out.append(image);
    return out;
}

// Like selectedCanvasItems, but without members of a group. An item with no parent passes, because
// dynamic_cast of a null pointer gives null.
QList<QGraphicsItem *> RipCanvas::selectedTopLevelItems() const
{
    QList<QGraphicsItem *> out;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected)
        if (dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item->parentItem()))
            out.append(item);
    return out;
}

#ifndef PLATE_LAYOUT_D
// Takes the first selected item of a known kind. On false, xMM and yMM keep the values the caller
// put in.
bool RipCanvas::selectedItemPosition(double &xMM, double &yMM) const
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (dynamic_cast<ImageItem *>(item) || dynamic_cast<BarcodeItem *>(item) || dynamic_cast<TextItem *>(item) ||
            dynamic_cast<GroupItem *>(item)) {
            const QPointF p = pagePosition(item);
            xMM = p.x();
            yMM = p.y();
            return true;
        }
    }
    return false;
}

#endif

// Text items have no branch here, so a selection of text alone returns false and leaves both
// outputs untouched.
bool RipCanvas::selectedItemSize(double &wMM, double &hMM) const
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            wMM = image->localWidthMM();
            hMM = image->localHeightMM();
            return true;
        }
        if (dynamic_cast<BarcodeItem *>(item) || dynamic_cast<GroupItem *>(item)) {
            // The pointer is used without a null check, which relies on barcodes and groups both
            // being CanvasItems.
            auto *c = dynamic_cast<CanvasItem *>(item);
            wMM = c->physicalWidthMM();
            hMM = c->physicalHeightMM();
            return true;
        }
    }
    return false;
}

void RipCanvas::updateSelectionInfo()
{
    // This call reports the current state, so a pending shot of the timer is no longer needed.
    m_selectionInfoTimer->stop();
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty()) {
        // The empty text is sent as well, or listeners would go on showing the previous selection.
        emit selectedItemInfoChanged(QString());
        return;
    }
    const QTransform mm = toMM();
    QStringList lines;
    lines.reserve(selected.size());
    for (QGraphicsItem *item : selected) {
        QString kind = tr("Unknown");
        double rotation = 0;
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            kind = tr("Image");
            rotation = image->rotationAngle();
        } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
            kind = tr("Barcode/Text");
            rotation = code->rotationAngle();
        } else if (auto *text = dynamic_cast<TextItem *>(item)) {
            kind = tr("Text");
            rotation = text->rotationAngle();
        } else if (dynamic_cast<GroupItem *>(item)) {
            kind = tr("Group");
        }
        // This is the upright box around the item in the scene, so its size is not the item's own
        // width and height when the item is turned.
        const QRectF box = mm.mapRect(item->sceneBoundingRect());
        lines.append(CanvasGeometry::selectionLine(kind, pagePosition(item), box.size(), rotation));
    }
    emit selectedItemInfoChanged(CanvasGeometry::joinSelectionLines(lines));
}

// The row offset from which splitSelected numbers its tiles: a barcode gives its own, any other
// item that of its first direct barcode child, and 0 if there is none.
int RipCanvas::rowOffsetBase(QGraphicsItem *item) const
{
    if (auto *code = dynamic_cast<BarcodeItem *>(item))
        return code->rowOffset();
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children)
        if (auto *code = dynamic_cast<BarcodeItem *>(child))
            return code->rowOffset();
    return 0;
}

QPointF RipCanvas::pagePosition(const QGraphicsItem *item) const
{
#ifdef PLATE_LAYOUT_D
    if (!item->parentItem())
        return item->pos();
#else
    // A direct child of m_root already has its position in page units, so no conversion is made.
    if (item->parentItem() == m_root)
        return item->pos();
#endif
    // pos() is relative to the parent, so it goes through the parent to scene coordinates first
    // and then to millimetres. Without a parent it already is a scene position.
    const QPointF scene = item->parentItem() ? item->parentItem()->mapToScene(item->pos()) : item->pos();
    return toMM().map(scene);
}

QRectF RipCanvas::footprintMM(const QGraphicsItem *item) const
{
    return toMM().mapRect(item->sceneBoundingRect());
}
