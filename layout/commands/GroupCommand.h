#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QUndoCommand>

#include <functional>

class GroupItem;
class QGraphicsScene;
class RipCanvas;

// Forms a group of items (grouping true) or dissolves one; undo does the
// other. A group out of the scene belongs to the command.
class GroupCommand : public QUndoCommand
{
public:
    using ItemAction = std::function<void(QGraphicsItem *)>;

    GroupCommand(RipCanvas *canvas, QGraphicsScene *scene, GroupItem *group, const QList<QGraphicsItem *> &items,
                 const QList<QPointF> &positions, bool grouping, ItemAction afterUngroup, ItemAction beforeGroup);
    ~GroupCommand() override;
    void redo() override;
    void undo() override;

private:
    void doGroup();
    void doUngroup();

    RipCanvas *m_canvas;
    QGraphicsScene *m_scene;
    QPointer<QGraphicsObject> m_group;
    QList<QPointer<QGraphicsObject>> m_items;
    QList<QPointF> m_positions;
    // Places of the items inside the group and on the page, kept once known
    // so that undo and redo give them back exactly.
    QList<QPointF> m_inGroup;
    QList<QPointF> m_onPage;
    QList<Qt::MouseButtons> m_buttons; // what each item took before it was grouped
    bool m_grouping;
    ItemAction m_afterUngroup;
    ItemAction m_beforeGroup;
};
