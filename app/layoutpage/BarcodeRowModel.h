#pragma once
#include <QAbstractTableModel>
#include <QStringList>

// The rows of a variable code's data file in the dialog's row table: one
// column under one header, light enough for the largest file the readers
// accept.
class BarcodeRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BarcodeRowModel(QObject *parent = nullptr);

    void setRows(const QStringList &rows, const QString &header);
    const QStringList &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_rows;
    QString m_header;
};
