/*
 * Writes the old or the new list of z values to the items, matched by index.
 */
#include "ZValueCommand.h"

ZValueCommand::ZValueCommand(const QList<QGraphicsItem *> &items, const QList<double> &oldZ, const QList<double> &newZ,
                             const QString &text)
    : m_oldZ(oldZ), m_newZ(newZ)
{
    for (QGraphicsItem *item : items)
        m_items.append(item ? item->toGraphicsObject() : nullptr);
    setText(text);
}

ZValueCommand::~ZValueCommand() = default;

void ZValueCommand::apply(const QList<double> &z)
{
    // Stops at the shorter list: with 3 items and 2 values the third item keeps its z value.
    for (int i = 0; i < m_items.size() && i < z.size(); ++i)
        if (m_items.at(i))
            m_items.at(i)->setZValue(z.at(i));
}

void ZValueCommand::redo()
{
    apply(m_newZ);
}

void ZValueCommand::undo()
{
    apply(m_oldZ);
}
