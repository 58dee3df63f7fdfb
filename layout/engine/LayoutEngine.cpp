/*
 * Arranges items in three steps: measure them, let packRects find places, then move them. An item
 * has the same index in kept, oldPos, oldRotation, sizes and placements, which lets a failed pack
 * be undone and a placement be matched to its item. Positions are compared in the content root's
 * coordinates, so a root has to be set before autoLayout is called.
 */
#include "LayoutEngine.h"

#ifndef PLATE_LAYOUT_D

#include "CanvasItem.h"
#include "FuzzyCompare.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "RectPacker.h"

#include <QGraphicsItem>

LayoutEngine::LayoutEngine(QGraphicsScene *scene, QObject *parent) : QObject(parent), m_scene(scene) {}

LayoutEngine::Result LayoutEngine::autoLayout(QList<QGraphicsItem *> items, double canvasWidthMM, double canvasHeightMM,
                                              const LayoutOptions &options)
{
    // Group members are left out: their positions are relative to the group, which moves as a
    // whole.
    QList<QGraphicsItem *> kept;
    for (QGraphicsItem *item : qAsConst(items))
        if (item && dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item->parentItem()))
            kept.append(item);
    if (kept.isEmpty())
        return Placed;

    const QTransform toContent = m_root ? m_root->transform().inverted() : QTransform();
    QList<QPointF> oldPos;
    QList<double> oldRotation;
    QVector<CanvasGeometry::PackItem> sizes;
    for (QGraphicsItem *item : qAsConst(kept)) {
        auto *image = dynamic_cast<ImageItem *>(item);
        oldPos.append(item->pos());
        oldRotation.append(image ? image->rotationAngle() : 0);
        // Straightened before measuring, so that a turned placement below means exactly 90
        // degrees; the old angle is already saved.
        if (image && options.allowRotate)
            image->setRotationAngle(0);
        auto *c = dynamic_cast<CanvasItem *>(item);
        sizes.append({c->physicalWidthMM(), c->physicalHeightMM(), image != nullptr});
    }

    const CanvasGeometry::PackOptions pack{options.spacing, options.margin, options.allowRotate, options.sortByHeight};
    QVector<CanvasGeometry::PackPlacement> placements;
    QVector<int> order;
    if (!CanvasGeometry::packRects(sizes, canvasWidthMM, canvasHeightMM, pack, &placements, &order)) {
        for (int i = 0; i < kept.size(); ++i) {
            kept.at(i)->setPos(oldPos.at(i));
            if (auto *image = dynamic_cast<ImageItem *>(kept.at(i)))
                image->setRotationAngle(oldRotation.at(i));
        }
        return DoesNotFit;
    }

    // The entries of order are indices into kept: with 2, 0, 1, item 2 is moved first, using
    // placement 2.
    for (int i : qAsConst(order)) {
        QGraphicsItem *item = kept.at(i);
        const CanvasGeometry::PackPlacement &p = placements.at(i);
        if (p.turned)
            if (auto *image = dynamic_cast<ImageItem *>(item))
                image->setRotationAngle(90);
        item->setPos(p.x, p.y);
        // Placed by its outline: rotated and mirrored items too.
        const QPointF corner = toContent.mapRect(item->sceneBoundingRect()).topLeft();
        // A wanted x of 10 with the outline starting at 7 shifts the item by 3.
        if (!canvasFuzzyEqual(corner.x(), p.x) || !canvasFuzzyEqual(corner.y(), p.y))
            item->setPos(item->pos() + QPointF(p.x - corner.x(), p.y - corner.y()));
    }
    return Placed;
}

#endif
