#pragma once
#include <QStyledItemDelegate>

class PropertyGrid;

// The in-place editors of PropertyGrid's value column: a drop-down of the
// options when editing is off, a file or folder field with a chooser button,
// and a text field (checked for numbers of the row's kind) otherwise.
class PropertyGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PropertyGridDelegate(PropertyGrid *grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    PropertyGrid *m_grid;
};
