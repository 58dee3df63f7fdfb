#pragma once
#include "ValueCommand.h"

#include <QMap>
#include <QString>

class BarcodeItem;

// The rows and data file of a code, as a reload replaces them.
struct BarcodeRows
{
    QMap<int, QString> rows;
    QString filePath;
    bool captured = false; // the item's own: undo also gives its data back
    QString data;
};

// New rows read from a data file; the current row is selected again, or
// row 0 when the rows no longer hold it.
class BarcodeReloadCommand : public ValueCommand<BarcodeItem, BarcodeRows>
{
public:
    BarcodeReloadCommand(BarcodeItem *item, const QMap<int, QString> &rowData, const QString &filePath);
};
