#pragma once
#include "AddItemsCommand.h"

// The copies of one matrix duplicate, recorded like added items.
class MatrixDuplicateCommand : public AddItemsCommand
{
public:
    MatrixDuplicateCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack,
                           const QList<QGraphicsItem *> &items);
};
