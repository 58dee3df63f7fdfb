#pragma once
#include "ValueCommand.h"

#include <QGraphicsObject>

// Moves one item between two positions (mm in its parent); the move
// commands of the four item kinds differ only in their texts.
class PositionCommand : public ValueCommand<QGraphicsObject, QPointF>
{
public:
    PositionCommand(QGraphicsObject *item, const QPointF &oldPos, const QPointF &newPos, const QString &text);
};
