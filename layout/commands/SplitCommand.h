#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsScene;
class QUndoStack;
class RipCanvas;

// One item cut into tiles: the item leaves the page and the tiles take its
// place; undo does the opposite. Whatever is off the page is the command's.
class SplitCommand : public QUndoCommand
{
public:
    SplitCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack, QGraphicsItem *splitItem,
                 const QList<QGraphicsItem *> &tiles);
    ~SplitCommand() override;
    void redo() override;
    void undo() override;

private:
    RipCanvas *m_canvas;
    QGraphicsScene *m_scene;
    QUndoStack *m_stack;
    QPointer<QGraphicsObject> m_item;
    QPointF m_itemPos;
    double m_itemZ;
    QList<QGraphicsItem *> m_tiles;
    QList<QPointer<QGraphicsObject>> m_tilePointers;
#ifndef PLATE_LAYOUT_D
    QList<QPointF> m_tilePositions;
#endif
    bool m_skipFirstRedo = true;
};
