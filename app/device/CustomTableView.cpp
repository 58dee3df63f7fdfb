#include "CustomTableView.h"

CustomTableView::CustomTableView(QWidget *parent)
    : QTableView(parent)
{
}

void CustomTableView::loadHeadColors(const TL_PRINTER_CONFIG *config)
{
    Q_UNUSED(config)
}

void CustomTableView::setHeaderLabels(const QStringList &labels)
{
    m_headerLabels = labels;
}
