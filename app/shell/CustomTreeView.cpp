#include "CustomTreeView.h"

CustomTreeView::CustomTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

void CustomTreeView::flushData()
{
}
