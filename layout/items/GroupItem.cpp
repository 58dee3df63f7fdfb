/*
 * Makes several items behave as one rectangle that can be scaled, copied and dragged. Scaling
 * works from a snapshot: captureReference records the children's places and sizes, and
 * setPhysicalSize applies the ratio between the new size and the recorded one, then takes a fresh
 * snapshot. The base size is the one that counts as factor 1 for scaleFactor and setScaleFactor. A
 * changed position leaves commitMove through itemMoved, which connectCanvasSignals turns into an
 * undo command.
 */
#include "GroupItem.h"

#include "BarcodeItem.h"
#include "FuzzyCompare.h"
#include "GroupMoveCommand.h"
#include "ImageItem.h"
#include "RipCanvas.h"
#include "TextItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <cmath>

GroupItem::GroupItem(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    setFlag(ItemIsSelectable, true);
    // The mouse handlers below move the group through m_drag, so Qt's own dragging stays off.
    setFlag(ItemIsMovable, false);
    setFlag(ItemSendsGeometryChanges, true);
    setCursor(Qt::SizeAllCursor);
}

GroupItem::~GroupItem() = default;

// The children's rectangle need not start at (0, 0), so its corner is kept as the origin. Base
// size and reference stay as they were, which is why clone captures the reference right after this
// call.
void GroupItem::recalcBounds()
{
    prepareGeometryChange();
    const QRectF r = childrenBoundingRect();
    m_origin = r.topLeft();
    m_width = r.width();
    m_height = r.height();
}

// Changes the rectangle alone; unlike setPhysicalSize it leaves the children where they are.
void GroupItem::setFootprintSize(double widthMM, double heightMM)
{
    prepareGeometryChange();
    m_width = widthMM;
    m_height = heightMM;
}

void GroupItem::setBaseSize(double widthMM, double heightMM)
{
    m_baseWidth = widthMM;
    m_baseHeight = heightMM;
}

void GroupItem::setBaseSize()
{
    setBaseSize(m_width, m_height);
}

double GroupItem::scaleFactor() const
{
    if (canvasFuzzyZero(m_baseWidth) || canvasFuzzyZero(m_baseHeight))
        return 1;
    // The widths alone decide: a base of 100 and a width of 150 give 1.5.
    return m_width / m_baseWidth;
}

void GroupItem::setScaleFactor(double factor)
{
    // Without a base the current size becomes factor 1, and the given factor is not applied.
    if (canvasFuzzyZero(m_baseWidth) || canvasFuzzyZero(m_baseHeight)) {
        setBaseSize();
        return;
    }
    if (canvasFuzzyZero(factor) || !std::isfinite(factor))
        return;
    setPhysicalSize(m_baseWidth * factor, m_baseHeight * factor);
}

// A child that is no QGraphicsObject cannot be held by a QPointer and is left out, so later
// scaling passes it by. Text also records its scale factor, because it is resized by factor, while
// images and codes are resized in mm.
void GroupItem::captureReference()
{
    m_ref.origin = m_origin;
    m_ref.widthMM = m_width;
    m_ref.heightMM = m_height;
    m_ref.children.clear();
    const QList<QGraphicsItem *> kids = childItems();
    for (QGraphicsItem *child : kids) {
        QGraphicsObject *object = child->toGraphicsObject();
        if (!object)
            continue;
        GroupChildRef ref;
        ref.item = object;
        ref.pos = child->pos();
        if (auto *text = dynamic_cast<TextItem *>(child)) {
            ref.widthMM = text->physicalWidthMM();
            ref.heightMM = text->physicalHeightMM();
            ref.scale = text->scaleFactor();
        } else if (dynamic_cast<ImageItem *>(child) || dynamic_cast<BarcodeItem *>(child)) {
            auto *c = dynamic_cast<CanvasItem *>(child);
            ref.widthMM = c->physicalWidthMM();
            ref.heightMM = c->physicalHeightMM();
        } else {
            ref.widthMM = child->boundingRect().width();
            ref.heightMM = child->boundingRect().height();
        }
        m_ref.children.append(ref);
    }
    m_hasRef = true;
}

void GroupItem::setReferenceState(const GroupRefState &ref)
{
    m_ref = ref;
    m_hasRef = true;
}

void GroupItem::setPhysicalSize(double widthMM, double heightMM)
{
    if (!m_hasRef)
        captureReference();
    // The reference sides are divisors below, and a zero target would leave no ratio to scale back
    // from.
    if (!std::isfinite(widthMM) || !std::isfinite(heightMM) || canvasFuzzyZero(m_ref.widthMM) ||
        canvasFuzzyZero(m_ref.heightMM) || canvasFuzzyZero(widthMM) || canvasFuzzyZero(heightMM))
        return;
    const double sx = widthMM / m_ref.widthMM, sy = heightMM / m_ref.heightMM;
    const QPointF o = m_ref.origin;
    for (const GroupChildRef &c : qAsConst(m_ref.children)) {
        QGraphicsObject *child = c.item.data();
        if (!child)
            continue;
        if (auto *image = dynamic_cast<ImageItem *>(child))
            image->setPhysicalSize(sx * c.widthMM, sy * c.heightMM);
        else if (auto *code = dynamic_cast<BarcodeItem *>(child))
            code->setPhysicalSize(sx * c.widthMM, sy * c.heightMM);
        else if (auto *text = dynamic_cast<TextItem *>(child))
            text->setScaleFactor(sx * c.scale);
        // The origin stays fixed while distances from it scale: with origin x 10 and sx 2, a child
        // at x 30 goes to (30 - 10) * 2 + 10 = 50.
        child->setPos((c.pos.x() - o.x()) * sx + o.x(), (c.pos.y() - o.y()) * sy + o.y());
    }
    prepareGeometryChange();
    m_origin = o;
    m_width = widthMM;
    m_height = heightMM;
    // The size just applied becomes the divisor of the next call.
    captureReference();
    update();
}

// Puts the recorded values back as they are, with no ratio, so the group's current size does not
// matter. Children deleted since the snapshot have a null QPointer and are skipped.
void GroupItem::restoreFromReference(const GroupRefState &ref)
{
    for (const GroupChildRef &c : ref.children) {
        QGraphicsObject *child = c.item.data();
        if (!child)
            continue;
        if (auto *image = dynamic_cast<ImageItem *>(child))
            image->setPhysicalSize(c.widthMM, c.heightMM);
        else if (auto *code = dynamic_cast<BarcodeItem *>(child))
            code->setPhysicalSize(c.widthMM, c.heightMM);
        else if (auto *text = dynamic_cast<TextItem *>(child))
            text->setScaleFactor(c.scale);
        child->setPos(c.pos);
    }
    prepareGeometryChange();
    m_origin = ref.origin;
    m_width = ref.widthMM;
    m_height = ref.heightMM;
    captureReference();
    update();
}

QRectF GroupItem::boundingRect() const
{
    return QRectF(m_origin, QSizeF(m_width, m_height));
}

// The whole rectangle counts as the group, so a press in a gap between children still hits it.
QPainterPath GroupItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void GroupItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!isSelected())
        return;
    QPen pen(Qt::blue, 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

void GroupItem::adopt(GroupItem *group, QGraphicsItem *child)
{
    // Must be read before the parent changes, as parentItem() would then be the group itself. With
    // a null parent, mapFromItem takes the position as scene coordinates.
    const QPointF inGroup = group->mapFromItem(child->parentItem(), child->pos());
    child->setParentItem(group);
    child->setPos(inGroup);
    child->setFlag(ItemIsSelectable, false);
    child->setSelected(false);
    child->setAcceptedMouseButtons(Qt::NoButton);
}

// A child that is no CanvasItem, or that yields no copy, is dropped.
QGraphicsItem *GroupItem::clone() const
{
    auto *copy = new GroupItem;
    const QList<QGraphicsItem *> kids = childItems();
    for (QGraphicsItem *child : kids) {
        auto *c = dynamic_cast<CanvasItem *>(child);
        QGraphicsItem *made = c ? c->clone() : nullptr;
        if (!made)
            continue;
        made->setPos(child->pos());
        made->setTransform(child->transform());
        made->setParentItem(copy);
        made->setFlag(ItemIsSelectable, false);
        made->setAcceptedMouseButtons(Qt::NoButton);
    }
    if (copy->childItems().isEmpty()) {
        delete copy;
        return nullptr;
    }
    copy->setPos(pos());
    // Bounds and reference come from the copied children first, so that setPhysicalSize at the end
    // has a snapshot to scale from.
    copy->recalcBounds();
    copy->captureReference();
    copy->m_baseWidth = m_baseWidth;
    copy->m_baseHeight = m_baseHeight;
    copy->setTransformOriginPoint(transformOriginPoint());
    copy->setTransform(transform());
    copy->setRotation(rotation());
    const double s = scaleFactor();
    if (canvasFuzzyZero(copy->m_baseWidth) || canvasFuzzyZero(copy->m_baseHeight))
        copy->setBaseSize();
    else if (!canvasFuzzyZero(s))
        copy->setPhysicalSize(s * copy->m_baseWidth, s * copy->m_baseHeight);
    return copy;
}

void GroupItem::connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack)
{
    // With canvas as the context, the connection ends when either the group or the canvas is
    // deleted. The push runs the command's redo at once.
    connect(this, &GroupItem::itemMoved, canvas, [this, canvas, stack](const QPointF &oldPos, const QPointF &newPos) {
        stack->push(new GroupMoveCommand(this, oldPos, newPos));
        canvas->updateSceneRect();
    });
}

void GroupItem::beginMove()
{
    m_drag.markStart(this);
}

void GroupItem::commitMove(const QPointF &oldPos, const QPointF &newPos)
{
    // A press and release without movement leaves no entry on the undo stack.
    if (oldPos != newPos)
        emit itemMoved(oldPos, newPos);
}

QPointF GroupItem::moveStartPos() const
{
    return m_drag.startPos();
}

void GroupItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class settles the selection before the drag starts.
    QGraphicsObject::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_drag.start(this, event);
}

void GroupItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_drag.follow(this, event))
        QGraphicsObject::mouseMoveEvent(event);
}

void GroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_drag.finish(this, this, event))
        QGraphicsObject::mouseReleaseEvent(event);
}
