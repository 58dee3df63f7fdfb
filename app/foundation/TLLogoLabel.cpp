/*
 * Reads the logo file once and keeps the picture at its own size; each paint scales from that
 * copy, so repeated resizing does not degrade it.
 */
#include "TLLogoLabel.h"

#include <QDir>
#include <QFile>
#include <QPainter>

TLLogoLabel::TLLogoLabel(QWidget *parent, const QString &appDir)
    : QLabel(parent)
{
    if (!appDir.isEmpty())
        load(appDir);
}

void TLLogoLabel::load(const QString &appDir)
{
    // Cleared first, so that a folder without a readable logo leaves the label blank instead of
    // showing the previous one.
    m_logo = QPixmap();
    const QString dir = QDir(appDir).absolutePath();
    QString path = dir + QStringLiteral("/skin/trelvoprinter/logo.dat");
    if (!QFile::exists(path))
        path = dir + QStringLiteral("/skin/trelvoprinter/applog.dat");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // With 6 bytes or fewer nothing follows the header to decode.
        if (data.size() > 6)
            m_logo.loadFromData(data.mid(6));
    }
    update();
}

void TLLogoLabel::paintEvent(QPaintEvent *event)
{
    if (m_logo.isNull())
        return;
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling to device pixels keeps the logo sharp: at ratio 1.5 a label 100 wide gets a
    // 150-pixel pixmap, drawn into the 100-wide rect.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap scaled = m_logo.scaled(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.isNull())
        painter.drawPixmap(rect(), scaled);
}
