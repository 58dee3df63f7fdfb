/*
 * Takes a set of items off the page and puts them back as the history moves. The items are already
 * placed when the constructor notes them, so the first redo, which pushing the command triggers,
 * leaves them alone. After that undo and redo pass them through ItemHolder, and the destructor has
 * it delete those it still holds.
 */
#include "AddItemsCommand.h"

#include "ItemHolder.h"
#include "RipCanvas.h"

AddItemsCommand::AddItemsCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack,
                                 const QList<QGraphicsItem *> &items, const QString &text)
    : m_canvas(canvas), m_scene(scene), m_stack(stack)
{
    for (QGraphicsItem *item : items) {
        // A null entry is kept rather than skipped, so that items and positions stay matched by
        // index.
        m_items.append(item ? item->toGraphicsObject() : nullptr);
#ifndef PLATE_LAYOUT_D
        m_positions.append(item ? item->pos() : QPointF());
#endif
    }
    setText(text);
}

AddItemsCommand::~AddItemsCommand()
{
    for (const QPointer<QGraphicsObject> &item : qAsConst(m_items))
        ItemHolder::deleteIfHeld(item);
}

// Both directions act whenever the scene exists, so that the page always
// follows the history.
void AddItemsCommand::redo()
{
    if (!m_scene)
        return;
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false; // pushing: the items are on the page already
        return;
    }
    for (int i = 0; i < m_items.size(); ++i)
#ifdef PLATE_LAYOUT_D
        ItemHolder::putBack(m_items.at(i), m_canvas, m_stack);
#else
        ItemHolder::putBack(m_items.at(i), m_canvas, m_stack, m_positions.value(i));
#endif
}

void AddItemsCommand::undo()
{
    if (!m_scene)
        return;
    for (const QPointer<QGraphicsObject> &item : qAsConst(m_items)) {
        // The pointer turns null when the item is destroyed elsewhere; such items, and those
        // already off the scene, are passed over.
        if (!item || !item->scene())
            continue;
        item->setSelected(false);
        ItemHolder::takeOut(item);
    }
}
