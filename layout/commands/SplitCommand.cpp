/*
 * Swaps one item for its tiles and back, holding whichever side is off the page. Each swap takes
 * one side out before it puts the other in, then reconnects what came back. The place and z value
 * of the split item are read at construction, so undo does not depend on what takeOut did to them.
 */
#include "SplitCommand.h"

#include "CanvasLinks.h"
#include "ItemHolder.h"
#include "RipCanvas.h"

SplitCommand::SplitCommand(RipCanvas *canvas, QGraphicsScene *scene, QUndoStack *stack, QGraphicsItem *splitItem,
                           const QList<QGraphicsItem *> &tiles)
    : m_canvas(canvas), m_scene(scene), m_stack(stack), m_item(splitItem ? splitItem->toGraphicsObject() : nullptr),
      m_itemPos(splitItem ? splitItem->pos() : QPointF()), m_itemZ(splitItem ? splitItem->zValue() : 0), m_tiles(tiles)
{
    for (QGraphicsItem *tile : tiles) {
        m_tilePointers.append(tile ? tile->toGraphicsObject() : nullptr);
#ifndef PLATE_LAYOUT_D
        m_tilePositions.append(tile ? tile->pos() : QPointF());
#endif
    }
    setText(QObject::tr("Split"));
}

SplitCommand::~SplitCommand()
{
    // After undo the tiles are held here, after redo the split item; those in a scene are left to
    // it.
    ItemHolder::deleteIfHeld(m_item);
    for (const QPointer<QGraphicsObject> &tile : qAsConst(m_tilePointers))
        ItemHolder::deleteIfHeld(tile);
}

// Both directions act whenever the scene exists, so that the page always
// follows the history.
void SplitCommand::redo()
{
    if (!m_scene)
        return;
    // QUndoStack::push calls redo at once, so the caller must already have put the tiles in place
    // of the item.
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    if (m_item && m_item->scene())
        ItemHolder::takeOut(m_item);
    // With PLATE_LAYOUT_D no tile positions are stored, and tiles return where takeOut left them.
    for (int i = 0; i < m_tilePointers.size(); ++i)
#ifdef PLATE_LAYOUT_D
        ItemHolder::putBack(m_tilePointers.at(i), m_canvas, m_stack);
#else
        ItemHolder::putBack(m_tilePointers.at(i), m_canvas, m_stack, m_tilePositions.value(i));
#endif
}

void SplitCommand::undo()
{
    if (!m_scene)
        return;
    for (const QPointer<QGraphicsObject> &tile : qAsConst(m_tilePointers))
        if (tile && tile->scene())
            ItemHolder::takeOut(tile);
    if (!m_item)
        return;
    m_canvas->addCanvasItem(m_item);
    m_item->setPos(m_itemPos);
    m_item->setZValue(m_itemZ);
    CanvasLinks::reconnectItem(m_item, m_canvas, m_stack);
}
