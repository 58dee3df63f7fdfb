/*
 * Takes the recorded items off the page and puts them back. Redo hands them to ItemHolder, undo
 * returns them through the canvas, and the destructor has ItemHolder delete those it still holds.
 */
#include "DeleteCommand.h"

#include "CanvasLinks.h"
#include "GroupItem.h"
#include "ItemHolder.h"
#include "RipCanvas.h"

#include <QGraphicsScene>

DeleteCommand::DeleteCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack, const QList<Entry> &entries,
                             const QString &text)
    : m_canvas(canvas), m_scene(scene), m_stack(stack), m_entries(entries)
{
    setText(text);
}

DeleteCommand::~DeleteCommand()
{
    for (const Entry &e : qAsConst(m_entries))
        ItemHolder::deleteIfHeld(e.item);
}

// Both directions act whenever the scene exists, so that the page always
// follows the history.
void DeleteCommand::redo()
{
    if (!m_scene)
        return;
    for (const Entry &e : qAsConst(m_entries))
        if (e.item && e.item->scene())
            ItemHolder::takeOut(e.item);
}

void DeleteCommand::undo()
{
    if (!m_scene)
        return;
    for (const Entry &e : qAsConst(m_entries)) {
        if (!e.item)
            continue;
        m_canvas->addCanvasItem(e.item);
        // Place and stacking are set after adding, so they override what adding the item may have
        // given it.
        e.item->setPos(e.posMM);
        e.item->setZValue(e.z);
        CanvasLinks::reconnectItem(e.item, m_canvas, m_stack);
        // Kind 2 also covers items that are no group, so the cast decides; a group's children are
        // reconnected one by one besides the group itself.
        if (auto *group = qobject_cast<GroupItem *>(e.item.data()); group && e.kind == 2) {
            const QList<QGraphicsItem *> kids = group->children();
            for (QGraphicsItem *child : kids)
                CanvasLinks::reconnectItem(child, m_canvas, m_stack);
        }
    }
}
