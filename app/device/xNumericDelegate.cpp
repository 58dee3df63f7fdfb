/*
 * Gives table cells line edits whose validator is bounded by the limits setRange last stored, so a
 * new range applies to editors created after it.
 */
#include "xNumericDelegate.h"

#include <QIntValidator>
#include <QLineEdit>

xNumericDelegate::xNumericDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void xNumericDelegate::setRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

QWidget *xNumericDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setValidator(new QIntValidator(m_lower, m_upper, edit));
    return edit;
}
