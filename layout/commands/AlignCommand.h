#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

// New places for several items as one step (an alignment or an automatic
// layout, which also turns images; the debug build records places only).
class AlignCommand : public QUndoCommand
{
public:
#ifdef PLATE_LAYOUT_D
    AlignCommand(const QList<QGraphicsItem *> &items, const QList<QPointF> &oldPositions,
                 const QList<QPointF> &newPositions);
#else
    AlignCommand(const QList<QGraphicsItem *> &items, const QList<QPointF> &oldPositions,
                 const QList<QPointF> &newPositions, const QList<double> &oldRotations,
                 const QList<double> &newRotations);
#endif
    ~AlignCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(const QList<QPointF> &positions, const QList<double> &rotations);

    QList<QPointer<QGraphicsObject>> m_items;
    QList<QPointF> m_oldPositions;
    QList<QPointF> m_newPositions;
#ifndef PLATE_LAYOUT_D
    QList<double> m_oldRotations;
    QList<double> m_newRotations;
#endif
};
