/*
 * Serves rows to a view straight from a string list, without an item object per cell. setRows()
 * swaps list and header inside one model reset, after which views ask for sizes and texts again.
 */
#include "BarcodeRowModel.h"

BarcodeRowModel::BarcodeRowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BarcodeRowModel::setRows(const QStringList &rows, const QString &header)
{
    beginResetModel();
    m_rows = rows;
    m_header = header;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int BarcodeRowModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent must report 0 rows.
    return parent.isValid() ? 0 : m_rows.size();
}

int BarcodeRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant BarcodeRowModel::data(const QModelIndex &index, int role) const
{
    // The tooltip repeats the cell text, so a row too long for its column can still be read.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return m_rows.at(index.row());
}

QVariant BarcodeRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_header;
    return QAbstractTableModel::headerData(section, orientation, role);
}
