/*
 * Gives ValueCommand the old and new data with a function that puts either one in through setData.
 */
#include "BarcodeDataCommand.h"

#include "BarcodeItem.h"

BarcodeDataCommand::BarcodeDataCommand(BarcodeItem *item, const QString &oldData, const QString &newData)
    : ValueCommand(
          item, oldData, newData, [](BarcodeItem *i, const QString &d) { i->setData(d); },
          item ? BarcodeItem::tr("Change Barcode Data") : QString())
{
}
