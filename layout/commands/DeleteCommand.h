#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

class QGraphicsScene;
class QUndoStack;
class RipCanvas;

// Takes items off the page. While the deletion stands the command owns
// them; undo puts them back at their places and stacking.
class DeleteCommand : public QUndoCommand
{
public:
    struct Entry
    {
        QPointer<QGraphicsObject> item;
        QPointF posMM;
        double z = 0;
        int kind = 2; // 0 image, 1 text, 2 group or other, 3 code
    };

    DeleteCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack, const QList<Entry> &entries,
                  const QString &text);
    ~DeleteCommand() override;
    void redo() override;
    void undo() override;

private:
    RipCanvas *m_canvas;
    QGraphicsScene *m_scene;
    QUndoStack *m_stack;
    QList<Entry> m_entries;
};
