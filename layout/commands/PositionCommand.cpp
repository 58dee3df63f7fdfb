/*
 * Supplies ValueCommand with setPos as the one action behind both undo and redo.
 */
#include "PositionCommand.h"

PositionCommand::PositionCommand(QGraphicsObject *item, const QPointF &oldPos, const QPointF &newPos,
                                 const QString &text)
    : ValueCommand(
          item, oldPos, newPos, [](QGraphicsObject *i, const QPointF &p) { i->setPos(p); }, text)
{
}
