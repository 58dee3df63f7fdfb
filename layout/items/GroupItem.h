#pragma once
#include "CanvasItem.h"
#include "ItemDrag.h"
#include "GroupRefState.h"

#include <QGraphicsObject>

// Several canvas items (images, texts, codes, other groups) that move,
// scale, rotate and mirror together. Grouped children are not selectable and
// take no mouse buttons, so the pointer reaches the group.
class GroupItem : public QGraphicsObject, public CanvasItem
{
    Q_OBJECT
public:
    explicit GroupItem(QGraphicsItem *parent = nullptr);
    ~GroupItem() override;

    QList<QGraphicsItem *> children() const { return childItems(); }
    int childCount() const { return childItems().size(); }
    QPointF offset() const { return m_origin; }
    double baseWidthMM() const { return m_baseWidth; }
    double baseHeightMM() const { return m_baseHeight; }

    // Origin and size from the children's bounding rectangle.
    void recalcBounds();
    void setFootprintSize(double widthMM, double heightMM);
    void setBaseSize(double widthMM, double heightMM);
    void setBaseSize();
    // Width against the base width (1 without a base).
    double scaleFactor() const;
    void setScaleFactor(double factor);
    void captureReference();
    void restoreFromReference(const GroupRefState &ref);
    // Scales and places every child from the reference to the new size.
    void setPhysicalSize(double widthMM, double heightMM);
    GroupRefState referenceState() const { return m_ref; }
    void setReferenceState(const GroupRefState &ref);
    bool hasReference() const { return m_hasRef; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    double physicalWidthMM() const override { return m_width; }
    double physicalHeightMM() const override { return m_height; }
    QGraphicsItem *clone() const override;
    void connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack) override;
    void beginMove() override;
    void commitMove(const QPointF &oldPos, const QPointF &newPos) override;
    QPointF moveStartPos() const override;

    // Makes an item a member: it keeps its place on the page.
    static void adopt(GroupItem *group, QGraphicsItem *child);

signals:
    void itemMoved(const QPointF &oldPos, const QPointF &newPos);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    double m_width = 0, m_height = 0;
    double m_baseWidth = 0, m_baseHeight = 0;
    QPointF m_origin;
    ItemDrag m_drag;
    GroupRefState m_ref;
    bool m_hasRef = false;
};
