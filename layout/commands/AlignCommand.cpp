/*
 * Moves several items between two recorded sets of positions and, unless PLATE_LAYOUT_D is
 * defined, turns images between two sets of angles. Undo and redo both go through apply, which
 * matches items, positions and angles by index, so the caller has to give the lists in one order.
 */
#include "AlignCommand.h"

#include "ImageItem.h"

#ifdef PLATE_LAYOUT_D
AlignCommand::AlignCommand(const QList<QGraphicsItem *> &items, const QList<QPointF> &oldPositions,
                           const QList<QPointF> &newPositions)
    : m_oldPositions(oldPositions), m_newPositions(newPositions)
#else
AlignCommand::AlignCommand(const QList<QGraphicsItem *> &items, const QList<QPointF> &oldPositions,
                           const QList<QPointF> &newPositions, const QList<double> &oldRotations,
                           const QList<double> &newRotations)
    : m_oldPositions(oldPositions), m_newPositions(newPositions), m_oldRotations(oldRotations),
      m_newRotations(newRotations)
#endif
{
    // Null stands in for anything that is no QGraphicsObject, which keeps the later items at the
    // index of their own values.
    for (QGraphicsItem *item : items)
        m_items.append(item ? item->toGraphicsObject() : nullptr);
    setText(QObject::tr("Align"));
}

AlignCommand::~AlignCommand() = default;

void AlignCommand::apply(const QList<QPointF> &positions, const QList<double> &rotations)
{
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsObject *item = m_items.at(i);
        if (!item)
            continue;
        if (i < positions.size())
            item->setPos(positions.at(i));
        // A list shorter than the items leaves the rest unchanged, so the empty list of the debug
        // build turns nothing. Angles given for items other than images are ignored.
        if (i < rotations.size())
            if (auto *image = qobject_cast<ImageItem *>(item))
                image->setRotationAngle(rotations.at(i));
    }
}

void AlignCommand::undo()
{
#ifdef PLATE_LAYOUT_D
    apply(m_oldPositions, {});
#else
    apply(m_oldPositions, m_oldRotations);
#endif
}

void AlignCommand::redo()
{
#ifdef PLATE_LAYOUT_D
    apply(m_newPositions, {});
#else
    apply(m_newPositions, m_newRotations);
#endif
}
