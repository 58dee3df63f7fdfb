/*
 * Declares a text item that stores its text, font, scale, angle and mirrors, and derives its box
 * and transform from them. The setters refresh what depends on the changed value, so callers need
 * no further call. Selected items are dragged together through the CanvasItem functions beginMove,
 * moveStartPos and commitMove, and a finished move leaves the item as a signal that
 * connectCanvasSignals ties to the undo stack.
 */
#pragma once
#include "CanvasItem.h"
#include "ItemDrag.h"

#include <QColor>
#include <QFont>
#include <QGraphicsObject>

// One line of text on the page in one font, size and colour; rotated,
// scaled and mirrored about its centre like an image.
class TextItem : public QGraphicsObject, public CanvasItem
{
    Q_OBJECT
public:
    // A font size that is not finite is replaced by 12.
    TextItem(const QString &text, const QString &fontFamily, double fontSizePt, const QColor &color, bool bold,
             bool italic, QGraphicsItem *parent = nullptr);
    ~TextItem() override;

    QString text() const { return m_text; }
    QString fontFamily() const { return m_fontFamily; }
    double fontSizePt() const { return m_fontSizePt; }
    QColor color() const { return m_color; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    double rotationAngle() const { return m_rotation; }
    double scaleFactor() const { return m_scale; }
    bool mirrorHorizontal() const { return m_mirrorH; }
    bool mirrorVertical() const { return m_mirrorV; }
    // The unscaled font of the text.
    QFont font() const;

    void setText(const QString &text);
    void setFontFamily(const QString &family);
    void setFontSizePt(double sizePt);
    void setBold(bool on);
    void setItalic(bool on);
    // Held within 0.1 .. 10.
    void setScaleFactor(double factor);
    // Only repaints: the colour affects neither box nor transform, so transformChanged is not
    // emitted.
    void setColor(const QColor &color);
    void setRotationAngle(double degrees);
    void setMirrorHorizontal(bool on);
    void setMirrorVertical(bool on);
    void resetTransform();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    double physicalWidthMM() const override;
    double physicalHeightMM() const override;
    QGraphicsItem *clone() const override;
    void connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack) override;
    void beginMove() override;
    void commitMove(const QPointF &oldPos, const QPointF &newPos) override;
    QPointF moveStartPos() const override;

signals:
    // Also sent when the text or font changes, because the box changes with them.
    void transformChanged();
    // Sent once a move is complete, and only if the two positions differ.
    void itemMoved(const QPointF &oldPos, const QPointF &newPos);
    void doubleClicked(TextItem *item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Changes what boundingRect returns, so an item already in a scene needs prepareGeometryChange
    // first; relayout sees to that.
    void recalcSize();
    void relayout();
    // Uses m_width and m_height, so it has to follow recalcSize.
    void rebuildTransform();

    QString m_text;
    QString m_fontFamily;
    double m_fontSizePt;
    QColor m_color;
    bool m_bold;
    bool m_italic;
    double m_rotation = 0;
    double m_scale = 1.0;
    bool m_mirrorH = false, m_mirrorV = false;
    // Box size before rotation, with m_scale already included.
    double m_width = 0;
    double m_height = 0;
    ItemDrag m_drag;
};
