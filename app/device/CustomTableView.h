#pragma once
#include "TrelvoPrinter.h"

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

// The head-to-colour table of the adjust page: four rows per head (the ink
// of each of its eight lines, then the Y offset and the two X offsets of
// each line), every cell painted in its line's ink.
class CustomTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CustomTableView(QWidget *parent = nullptr);

    QStandardItemModel *model() const { return m_model; }
    // Rebuilds every row from the record (at most its 32 heads).
    void loadHeadColors(const TL_PRINTER_CONFIG *config);
    void setHeaderLabels(const QStringList &labels);
    QStringList headerLabels() const { return m_headerLabels; }

    // The text of a colour code: the ink names, 6 and 7 as configured, 15
    // "Close", anything else empty.
    static QString colorName(int code);

    static constexpr int kRowsPerHead = 4;
    static constexpr int kLines = 8;
    static constexpr int kRowLabelCode = 50;

signals:
    void sigDataChanged(const QModelIndex &index);

private:
    QStringList m_headerLabels;
    QStandardItemModel *m_model;
};
