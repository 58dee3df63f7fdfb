#pragma once
#include <QStyledItemDelegate>

class CustomColorComboBox;

// Paints each row of an ink combo box's list in the colours of its ink: a
// filled rectangle and the name centred, without selection or hover marks.
class CustomDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CustomDelegate(CustomColorComboBox *box);
    ~CustomDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    CustomColorComboBox *m_box;
};
