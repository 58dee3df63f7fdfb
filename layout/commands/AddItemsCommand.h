#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsScene;
class QUndoStack;
class RipCanvas;

// Records items that are already on the page (added, pasted, duplicated):
// undo takes them off and owns them, redo puts them back where they were.
class AddItemsCommand : public QUndoCommand
{
public:
    AddItemsCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack, const QList<QGraphicsItem *> &items,
                    const QString &text);
    ~AddItemsCommand() override;
    void redo() override;
    void undo() override;

private:
    RipCanvas *m_canvas;
    QGraphicsScene *m_scene;
    QUndoStack *m_stack;
    QList<QPointer<QGraphicsObject>> m_items;
#ifndef PLATE_LAYOUT_D
    QList<QPointF> m_positions;
#endif
    bool m_skipFirstRedo = true;
};
