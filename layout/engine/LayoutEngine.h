#pragma once
#include <QList>
#include <QObject>
#include <QRectF>

class QGraphicsItem;
class QGraphicsScene;

// Packs the top-level items of a page automatically inside a margin, with a
// gap between neighbours; images may be turned by 90 degrees to fit. The
// debug build packs with its older free-rectangle method.
class LayoutEngine : public QObject
{
    Q_OBJECT
public:
    struct LayoutOptions
    {
        double spacing = 0;        // mm kept to the right of and below each item
        double margin = 0;         // mm along all four page edges
        bool allowRotate = false;  // images may be turned by 90 degrees
        bool sortByHeight = false; // tallest first; else largest area first
    };

    enum Result { Placed = 0, DoesNotFit = 1 };

#ifdef PLATE_LAYOUT_D
    // One free rectangle of the packer, in mm.
    struct FreeRect
    {
        double x = 0;
        double y = 0;
        double w = 0;
        double h = 0;
    };
    // Smaller rectangles are not kept; containment allows this much slack.
    static constexpr double kTolerance = 0.01;
#endif

    LayoutEngine(QGraphicsScene *scene, QObject *parent);
#ifndef PLATE_LAYOUT_D
    void setContentRoot(QGraphicsItem *root) { m_root = root; }
#endif

    // Moves (and may turn) the canvas items of the list in place; on
    // DoesNotFit every item is as it was before the call.
    Result autoLayout(QList<QGraphicsItem *> items, double canvasWidthMM, double canvasHeightMM,
                      const LayoutOptions &options);

private:
#ifdef PLATE_LAYOUT_D
    friend struct LayoutEngineProbe;
    // The free rectangle with the least waste for a w x h item (gap kept to
    // its right and below); the list is split around the item.
    bool placeItem(double w, double h, double gap, QList<FreeRect> &freeRects, double &x, double &y);
    // As placeItem, also trying the item turned; kept turned only when that
    // leaves more free area.
    bool placeItemWithRotation(double w, double h, double gap, bool allowRotate, QList<FreeRect> &freeRects,
                               double &x, double &y, bool &turned);
    // Cuts an obstacle, grown by the gap, out of the free list.
    static void trimFreeRects(QList<FreeRect> &freeRects, const QRectF &obstacle, double gap);
#endif

    QGraphicsScene *m_scene;
#ifndef PLATE_LAYOUT_D
    QGraphicsItem *m_root = nullptr;
#endif
};
