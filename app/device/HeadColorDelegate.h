#pragma once
#include <QColor>
#include <QStyledItemDelegate>

// Paints every cell of the head-to-colour table in the colour of its line's
// ink and edits the correction rows with numeric line edits: one decimal in
// the Y rows ("||"), whole numbers in the X rows.
class HeadColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~HeadColorDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The background of a colour code; inks 6 and 7 by their configured names.
    static QColor background(int code, const QString &inkName6, const QString &inkName7);

    static constexpr int kCodeRole = Qt::UserRole + 20;
    static constexpr int kLimit = 9999;
};
