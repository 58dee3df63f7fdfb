/*
 * Converts rectangles between label and print-file pixels, with sx() and sy() as the shared
 * scales. Both directions test isValid() first, which also keeps toLabel() from dividing by zero.
 */
#include "PreviewMapping.h"

PreviewMapping::PreviewMapping(const QRect &imageRect, double fileWidth, double fileHeight)
    : m_image(imageRect), m_fileWidth(fileWidth), m_fileHeight(fileHeight)
{
}

bool PreviewMapping::isValid() const
{
    return m_image.width() > 0 && m_image.height() > 0 && m_fileWidth > 0 && m_fileHeight > 0;
}

double PreviewMapping::sx() const
{
    return isValid() ? m_fileWidth / m_image.width() : 0.0;
}

double PreviewMapping::sy() const
{
    return isValid() ? m_fileHeight / m_image.height() : 0.0;
}

QRect PreviewMapping::toFile(const QRect &r) const
{
    if (!isValid())
        return QRect();
    // With the image at left 10, 400 wide, and a file 4000 wide, sx() is 10 and label x 30 becomes
    // 200. Fractions are cut off.
    return QRect(int((r.x() - m_image.left()) * sx()), int((r.y() - m_image.top()) * sy()), int(r.width() * sx()),
                 int(r.height() * sy()));
}

QRect PreviewMapping::toLabel(const QRect &r) const
{
    if (!isValid())
        return QRect();
    return QRect(m_image.left() + int(r.x() / sx()), m_image.top() + int(r.y() / sy()), int(r.width() / sx()),
                 int(r.height() / sy()));
}
