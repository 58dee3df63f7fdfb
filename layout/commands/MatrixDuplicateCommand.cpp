/*
 * Passes the copies to AddItemsCommand with its own undo text and adds no further behaviour.
 */
#include "MatrixDuplicateCommand.h"

#include <QObject>

MatrixDuplicateCommand::MatrixDuplicateCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack,
                                               const QList<QGraphicsItem *> &items)
    : AddItemsCommand(canvas, scene, stack, items, QObject::tr("Matrix Duplicate"))
{
}
