/*
 * Swaps the rows and data file of a code, with the item's present values read at construction as
 * the old ones.
 */
#include "BarcodeReloadCommand.h"

#include "BarcodeItem.h"

BarcodeReloadCommand::BarcodeReloadCommand(BarcodeItem *item, const QMap<int, QString> &rowData,
                                           const QString &filePath)
    : ValueCommand(
          item, item ? BarcodeRows{item->rowDataMap(), item->filePath(), true, item->data()} : BarcodeRows(),
          BarcodeRows{rowData, filePath, false, QString()},
          [row = item ? item->currentRow() : 0](BarcodeItem *i, const BarcodeRows &r) {
              i->setRowDataMap(r.rows);
              i->setFilePath(r.filePath);
              i->setCurrentRow(row >= 0 && row < r.rows.size() ? row : 0);
              if (r.captured)
                  i->setData(r.data);
          },
          item ? BarcodeItem::tr("Reload Barcode Data") : QString())
{
}
