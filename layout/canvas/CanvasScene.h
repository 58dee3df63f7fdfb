#pragma once
#include <QGraphicsScene>

// The canvas scene: it paints the page (white with a light checker) on
// black around it, where the content root puts the page.
class CanvasScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit CanvasScene(QObject *parent = nullptr);

    bool showPageBackground() const { return m_showPageBackground; }
    void setShowPageBackground(bool on) { m_showPageBackground = on; }
    QGraphicsItem *contentRoot() const { return m_contentRoot; }
    void setContentRoot(QGraphicsItem *root) { m_contentRoot = root; }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    bool m_showPageBackground = true;
    QGraphicsItem *m_contentRoot = nullptr;
};
