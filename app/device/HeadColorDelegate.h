#pragma once
#include <QColor>
#include <QStyledItemDelegate>

// Paints every cell of the head-to-colour table in the colour of its line's
// ink, its text in a colour that stands out from it, and the row labels (G01,
// "||", "<-", "->") as sections of the table's header, in the skin's header
// colours. Edits the correction rows with numeric line edits: one decimal in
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
    // The text colour on a cell of that background: the skin's own where it
    // stands out (a contrast of 3:1 at least), else black or white, whichever
    // stands out more.
    static QColor textColor(const QColor &fill, const QColor &skinText);

    static constexpr int kCodeRole = Qt::UserRole + 20;
    static constexpr int kLimit = 9999;
};
