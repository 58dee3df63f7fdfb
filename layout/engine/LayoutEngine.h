#pragma once
#include <QList>
#include <QObject>

class QGraphicsItem;
class QGraphicsScene;

// Packs the top-level items of a page automatically inside a margin, with a
// gap between neighbours; images may be turned by 90 degrees to fit.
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

    LayoutEngine(QGraphicsScene *scene, QObject *parent);
    void setContentRoot(QGraphicsItem *root) { m_root = root; }

    // Moves (and may turn) the canvas items of the list in place; on
    // DoesNotFit every item is as it was before the call.
    Result autoLayout(QList<QGraphicsItem *> items, double canvasWidthMM, double canvasHeightMM,
                      const LayoutOptions &options);

private:
    QGraphicsScene *m_scene;
    QGraphicsItem *m_root = nullptr;
};
