/*
 * Keeps the items with their old and new z values, and each direction writes one list.
 */
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

// Moves items up or down the stacking order.
class ZValueCommand : public QUndoCommand
{
public:
    ZValueCommand(const QList<QGraphicsItem *> &items, const QList<double> &oldZ, const QList<double> &newZ,
                  const QString &text);
    ~ZValueCommand() override;
    void redo() override;
    void undo() override;

private:
    void apply(const QList<double> &z);

    // Entry i belongs to entry i of both z lists; it turns null when the item is destroyed.
    QList<QPointer<QGraphicsObject>> m_items;
    QList<double> m_oldZ;
    QList<double> m_newZ;
};
