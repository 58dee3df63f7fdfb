/*
 * Paints the scene's background: black over the exposed area, then the page in white under a
 * checker, or the plain default background when the page is switched off.
 */
#include "CanvasScene.h"

#include <QGraphicsItem>
#include <QPainter>

namespace {

// 20 x 20 pixels: light grey with two white 10-pixel squares. Made once and
// kept for the life of the process.
const QBrush &checkerBrush()
{
    static const QBrush *brush = [] {
        QImage tile(20, 20, QImage::Format_RGB32);
        tile.fill(Qt::lightGray);
        QPainter p(&tile);
        p.fillRect(0, 0, 10, 10, Qt::white);
        p.fillRect(10, 10, 10, 10, Qt::white);
        // The painter must let go of the image before the brush takes it.
        p.end();
        return new QBrush(tile);
    }();
    return *brush;
}

} // namespace

CanvasScene::CanvasScene(QObject *parent) : QGraphicsScene(parent) {}

void CanvasScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (!m_showPageBackground) {
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }
    painter->fillRect(rect, Qt::black);
    // With a root scale of 4, a page of 100 x 50 mm covers 400 x 200 scene units.
    const QRectF page = m_contentRoot ? m_contentRoot->transform().mapRect(sceneRect()) : sceneRect();
    painter->fillRect(page, Qt::white);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(checkerBrush());
    painter->setBrushOrigin(0, 0);
    painter->drawRect(page);
    painter->restore();
}
