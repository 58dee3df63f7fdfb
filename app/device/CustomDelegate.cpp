/*
 * Draws a list row by taking its row number as the ink index and asking the combo box for the
 * current names of inks 6 and 7.
 */
#include "CustomDelegate.h"

#include "CustomColorComboBox.h"

#include <QPainter>

CustomDelegate::CustomDelegate(CustomColorComboBox *box)
    : m_box(box)
{
}

CustomDelegate::~CustomDelegate() = default;

void CustomDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CustomColorComboBox::Colors colors =
        CustomColorComboBox::colorsOf(index.row(), m_box->inkName(6), m_box->inkName(7));
    // The view's painter is shared between rows, so pen and brush are restored afterwards.
    painter->save();
    if (colors.valid) {
        if (!colors.keepPen)
            painter->setPen(colors.listPen);
        painter->setBrush(QBrush(colors.listBackground, Qt::SolidPattern));
    }
    painter->drawRects(&option.rect, 1);
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
