#pragma once
#include <QItemDelegate>

// The item delegate of the head correction table: every cell edits through a
// line edit that takes whole numbers within the bounds only.
class xNumericDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit xNumericDelegate(QObject *parent = nullptr);

    void setRange(int lower, int upper);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_lower = -999999;
    int m_upper = 999999;
};
