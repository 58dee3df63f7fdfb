/*
 * Stores the points and title it is given and repaints them through an off-screen pixmap.
 */
#include "CWavePreview.h"
#include "WavePreviewPainter.h"

#include <QPainter>

CWavePreview::CWavePreview(QWidget *parent)
    : QWidget(parent)
{
    // Each paint covers the whole area: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CWavePreview::SetData(const std::vector<PreviewPoint> &points, const QString &title)
{
    m_points = points;
    m_title = title;
    update();
}

void CWavePreview::paintEvent(QPaintEvent *)
{
    // The pixmap is one pixel larger each way and is replaced only when the size changes.
    const QSize cacheSize(width() + 1, height() + 1);
    if (m_cache.size() != cacheSize)
        m_cache = QPixmap(cacheSize);
    {
        // The block ends this painter before m_cache is copied.
        QPainter off(&m_cache);
        WavePreviewPainter::paint(off, width(), height(), m_points, m_title);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache, 0, 0, width(), height());
}
