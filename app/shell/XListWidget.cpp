#include "XListWidget.h"

XListWidget::XListWidget(QWidget *parent)
    : QListWidget(parent)
{
}

void XListWidget::setItemWidth(int width)
{
    m_itemWidth = width;
}

void XListWidget::setItemHeight(int height)
{
    m_itemHeight = height;
}

void XListWidget::setPuctureSize(const QSize &size)
{
    m_pictureSize = size;
}

void XListWidget::loadFolder(const QString &path, int mode)
{
    m_folder = path;
    m_folderMode = mode;
}
