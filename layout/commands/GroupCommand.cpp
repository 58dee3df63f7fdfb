/*
 * Moves a set of items between the page and a group, so that one undo step can form the group or
 * dissolve it. The grouping flag decides whether redo calls doGroup or doUngroup, and undo calls
 * the opposite one. Each direction stores the positions it used, and later runs reuse them instead
 * of mapping again. The stored lists run parallel to the item list, so an item that is gone still
 * gets a placeholder in them.
 */
#include "GroupCommand.h"

#include "GroupItem.h"
#include "ItemHolder.h"
#include "RipCanvas.h"

#include <QGraphicsScene>

GroupCommand::GroupCommand(RipCanvas *canvas, QGraphicsScene *scene, GroupItem *group,
                           const QList<QGraphicsItem *> &items, const QList<QPointF> &positions, bool grouping,
                           ItemAction afterUngroup, ItemAction beforeGroup)
    : m_canvas(canvas), m_scene(scene), m_group(group), m_positions(positions), m_grouping(grouping),
      m_afterUngroup(std::move(afterUngroup)), m_beforeGroup(std::move(beforeGroup))
{
    // A null item, or one that is no QGraphicsObject, stays as a null entry so that the indexes
    // keep matching.
    for (QGraphicsItem *item : items)
        m_items.append(item ? item->toGraphicsObject() : nullptr);
    setText(grouping ? QObject::tr("Group") : QObject::tr("Ungroup"));
}

GroupCommand::~GroupCommand()
{
    // After an ungroup the group is in no scene and is deleted here; a group still on the page
    // stays with its scene.
    ItemHolder::deleteIfHeld(m_group);
}

void GroupCommand::redo()
{
    if (m_grouping)
        doGroup();
    else
        doUngroup();
}

void GroupCommand::undo()
{
    if (m_grouping)
        doUngroup();
    else
        doGroup();
}

void GroupCommand::doGroup()
{
    auto *group = qobject_cast<GroupItem *>(m_group.data());
    if (!m_scene || !group || m_items.isEmpty())
        return;
    m_canvas->addCanvasItem(group);
    // Empty on the first run, so the sizes differ and the positions are computed.
    const bool known = m_inGroup.size() == m_items.size();
    const bool buttonsKnown = m_buttons.size() == m_items.size();
    QList<QPointF> inGroup;
    QList<Qt::MouseButtons> buttons;
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsObject *item = m_items.at(i);
        if (!item) {
            inGroup.append(QPointF());
            buttons.append(Qt::LeftButton);
            continue;
        }
        buttons.append(buttonsKnown ? m_buttons.at(i) : item->acceptedMouseButtons());
        if (m_beforeGroup)
            m_beforeGroup(item);
        // The same place on the page, now in the group's coordinates.
        const QPointF at = known ? m_inGroup.at(i) : group->mapFromItem(item->parentItem(), item->pos());
        GroupItem::adopt(group, item);
        // pos is relative to the parent, so the group's coordinates are set after adopt.
        item->setPos(at);
        inGroup.append(at);
    }
    m_inGroup = inGroup;
    m_buttons = buttons;
    group->recalcBounds();
    group->captureReference();
    group->setBaseSize();
}

void GroupCommand::doUngroup()
{
    auto *group = qobject_cast<GroupItem *>(m_group.data());
    if (!m_scene || !group || m_items.isEmpty())
        return;
    const bool known = m_onPage.size() == m_items.size();
    QList<QPointF> onPage;
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsObject *item = m_items.at(i);
        if (!item) {
            onPage.append(QPointF());
            continue;
        }
        // Mapped while the item is still the group's child: with an unturned, unscaled group at
        // (10, 5), an item at (2, 3) lands at (12, 8).
        const QPointF at = known ? m_onPage.at(i) : group->mapToParent(item->pos());
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        // An item grouped here gets back the buttons it took; a member of a
        // group made elsewhere takes the left button.
        item->setAcceptedMouseButtons(m_buttons.size() == m_items.size() ? m_buttons.at(i) : Qt::LeftButton);
        m_canvas->addCanvasItem(item);
        item->setPos(at);
        onPage.append(at);
        if (m_afterUngroup)
            m_afterUngroup(item);
    }
    m_onPage = onPage;
    // Read before addCanvasItem and set again after it, so the group leaves the scene with the
    // place it had.
    const QPointF groupPos = group->pos();
    m_canvas->addCanvasItem(group);
    group->setPos(groupPos);
    if (group->scene())
        group->scene()->removeItem(group);
}
