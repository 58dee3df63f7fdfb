/*
 * Draws one line of text and keeps its box and transform in step with the text, font, scale,
 * rotation and mirrors. Setters that alter the box go through relayout, those that only turn or
 * mirror it through rebuildTransform, and both ways emit transformChanged. Measuring is done on a
 * fixed 72-dpi device, while paint corrects the font for the device it draws on. Mouse events go
 * to ItemDrag, whose finish comes back through commitMove, and the itemMoved signal then puts a
 * TextMoveCommand on the undo stack.
 */
#include "TextItem.h"

#include "GroupItem.h"
#include "ItemHandles.h"
#include "RipCanvas.h"
#include "TextMoveCommand.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QUndoStack>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFourThirds = 4.0 / 3.0;

// The text box is measured at 72 dpi, where a point is one unit, and then
// taken at 4/3 (the 96-dpi size); the glyphs are drawn at that same size on
// any device, so box and glyphs always agree.
const QPaintDevice *measuringDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // QImage stores whole dots per metre: 72 / 0.0254 is about 2834.6, kept as 2835, which
        // reads back as 72 dpi.
        img.setDotsPerMeterX(qRound(72 / 0.0254));
        img.setDotsPerMeterY(qRound(72 / 0.0254));
        return img;
    }();
    return &device;
}

} // namespace

TextItem::TextItem(const QString &text, const QString &fontFamily, double fontSizePt, const QColor &color, bool bold,
                   bool italic, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_text(text), m_fontFamily(fontFamily),
      m_fontSizePt(std::isfinite(fontSizePt) ? fontSizePt : 12.0), m_color(color), m_bold(bold), m_italic(italic)
{
    setFlag(ItemIsSelectable, true);
    // Qt's own dragging stays off because ItemDrag moves the item; with both, a drag would be
    // handled twice.
    setFlag(ItemIsMovable, false);
    setFlag(ItemSendsGeometryChanges, true);
    setCursor(Qt::SizeAllCursor);
    recalcSize();
    setTransformOriginPoint(boundingRect().center());
    rebuildTransform();
}

TextItem::~TextItem() = default;

QFont TextItem::font() const
{
    QFont f(m_fontFamily, -1, -1, false);
    // QFont accepts only point sizes above zero; otherwise its default size stays.
    if (m_fontSizePt > 0)
        f.setPointSizeF(m_fontSizePt);
    // 75 and 50 are the bold and normal weights on Qt 5's scale.
    f.setWeight(m_bold ? 75 : 50);
    f.setItalic(m_italic);
    return f;
}

void TextItem::recalcSize()
{
    const QFontMetricsF metrics(font(), const_cast<QPaintDevice *>(measuringDevice()));
    // Empty text is measured as a space, so the box keeps a width that can be seen and clicked.
    const QString measured = m_text.isEmpty() ? QStringLiteral(" ") : m_text;
    // The text is drawn from x = 0, so the box reaches to the right end of
    // the ink (its left bearing included) or the advance, whichever is
    // further; a space has no ink but its advance.
    const double right = std::max(metrics.boundingRect(measured).right(), metrics.horizontalAdvance(measured));
    // The scale goes into the box itself, not into the item's transform: 30 units measured at
    // scale 2 give 30 * 4/3 * 2 = 80.
    m_width = right * kFourThirds * m_scale;
    m_height = metrics.height() * kFourThirds * m_scale;
}

void TextItem::rebuildTransform()
{
    setTransform(ItemHandles::itemTransform(QSizeF(m_width, m_height), m_mirrorH, m_mirrorV, m_rotation));
}

void TextItem::relayout()
{
    // Has to come before the size changes, since the scene still needs the old bounding box to
    // find and repaint the item. The transform comes after recalcSize because it turns about the
    // new centre.
    prepareGeometryChange();
    recalcSize();
    setTransformOriginPoint(boundingRect().center());
    rebuildTransform();
    update();
    emit transformChanged();
}

void TextItem::setText(const QString &text)
{
    m_text = text;
    relayout();
}

void TextItem::setFontFamily(const QString &family)
{
    m_fontFamily = family;
    relayout();
}

void TextItem::setFontSizePt(double sizePt)
{
    // A NaN or infinite size would spread into the box and the transform, so the old size is kept.
    if (!std::isfinite(sizePt))
        return;
    m_fontSizePt = sizePt;
    relayout();
}

void TextItem::setBold(bool on)
{
    m_bold = on;
    relayout();
}

void TextItem::setItalic(bool on)
{
    m_italic = on;
    relayout();
}

void TextItem::setScaleFactor(double factor)
{
    // std::clamp would let a NaN through; an infinite factor needs no check, as it ends at 0.1 or
    // 10.
    if (std::isnan(factor))
        return;
    m_scale = std::clamp(factor, 0.1, 10.0);
    relayout();
}

void TextItem::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// The box is kept unrotated, so a new angle needs a new transform but no new measuring.
void TextItem::setRotationAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_rotation = degrees;
    rebuildTransform();
    emit transformChanged();
}

void TextItem::setMirrorHorizontal(bool on)
{
    m_mirrorH = on;
    rebuildTransform();
    emit transformChanged();
}

void TextItem::setMirrorVertical(bool on)
{
    m_mirrorV = on;
    rebuildTransform();
    emit transformChanged();
}

// Each setter emits transformChanged, so listeners hear four signals for one reset. The item's
// position is left alone.
void TextItem::resetTransform()
{
    setRotationAngle(0);
    setScaleFactor(1);
    setMirrorHorizontal(false);
    setMirrorVertical(false);
}

QRectF TextItem::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

QPainterPath TextItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void TextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QFont f = font();
    const double dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
    // Cancels the device's own resolution: 12 pt at scale 1 on a 300-dpi device becomes 3.84 pt,
    // which is 16 device pixels, the same as 12 * 4/3.
    if (m_fontSizePt > 0 && dpi > 0)
        f.setPointSizeF(m_fontSizePt * m_scale * 96.0 / dpi);
    painter->setFont(f);
    painter->setPen(m_color);
    const QFontMetricsF metrics(font(), const_cast<QPaintDevice *>(measuringDevice()));
    // drawText takes the baseline, so the ascent, scaled like the box, puts the top of the line at
    // y = 0.
    painter->drawText(QPointF(0, metrics.ascent() * kFourThirds * m_scale), m_text);
    if (isSelected()) {
        QPen pen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        // A cosmetic pen stays 2 pixels wide at any zoom or item transform.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
}

// Width of the upright box around the turned text; mirroring does not change it. A 40 x 10 box is
// 10 wide at 90 degrees and about 39.6 wide at 30.
double TextItem::physicalWidthMM() const
{
    const double a = qDegreesToRadians(std::fabs(m_rotation));
    return std::fabs(std::cos(a)) * m_width + std::fabs(std::sin(a)) * m_height;
}

double TextItem::physicalHeightMM() const
{
    const double a = qDegreesToRadians(std::fabs(m_rotation));
    return std::fabs(std::sin(a)) * m_width + std::fabs(std::cos(a)) * m_height;
}

// The copy has no parent, scene or signal connections and stands at (0, 0); placing and connecting
// it is left to the caller, who also owns it.
QGraphicsItem *TextItem::clone() const
{
    auto *copy = new TextItem(m_text, m_fontFamily, m_fontSizePt, m_color, m_bold, m_italic);
    copy->setRotationAngle(m_rotation);
    copy->setScaleFactor(m_scale);
    copy->setMirrorHorizontal(m_mirrorH);
    copy->setMirrorVertical(m_mirrorV);
    return copy;
}

void TextItem::connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack)
{
    connect(this, &TextItem::transformChanged, canvas, &RipCanvas::updateSceneRect);
    connect(this, &TextItem::itemMoved, canvas, [this, stack](const QPointF &oldPos, const QPointF &newPos) {
        // push runs the command's redo at once, when the item already stands at newPos. The stack
        // is captured as a bare pointer and has to outlive this connection.
        stack->push(new TextMoveCommand(this, oldPos, newPos));
    });
    connect(this, &TextItem::doubleClicked, canvas, &RipCanvas::textDoubleClicked);
}

void TextItem::beginMove()
{
    m_drag.markStart(this);
}

void TextItem::commitMove(const QPointF &oldPos, const QPointF &newPos)
{
    // ItemDrag's finish also calls this for selected items that did not move; equal positions must
    // not leave an undo step.
    if (oldPos != newPos)
        emit itemMoved(oldPos, newPos);
}

QPointF TextItem::moveStartPos() const
{
    return m_drag.startPos();
}

void TextItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (dynamic_cast<GroupItem *>(parentItem())) {
        event->ignore(); // the group takes the press
        return;
    }
    // The base class settles the selection first, and start then reads it to find the items that
    // come along.
    QGraphicsObject::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_drag.start(this, event);
}

void TextItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_drag.follow(this, event))
        QGraphicsObject::mouseMoveEvent(event);
}

void TextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_drag.finish(this, this, event))
        QGraphicsObject::mouseReleaseEvent(event);
}

void TextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Qt's base handler treats a double click as a press. The left button skips it, so no drag
    // begins while the doubleClicked receivers run.
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mouseDoubleClickEvent(event);
        return;
    }
    emit doubleClicked(this);
    event->accept();
}

QVariant TextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The selected state has not changed yet at this point, but update only queues a repaint, so
    // paint sees the new state.
    if (change == ItemSelectedChange)
        update();
    return QGraphicsObject::itemChange(change, value);
}
