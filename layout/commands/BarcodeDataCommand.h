#pragma once
#include "ValueCommand.h"

#include <QString>

class BarcodeItem;

// Changes the static data of a code alone.
class BarcodeDataCommand : public ValueCommand<BarcodeItem, QString>
{
public:
    BarcodeDataCommand(BarcodeItem *item, const QString &oldData, const QString &newData);
};
