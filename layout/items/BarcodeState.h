#pragma once
#include "BarcodeTypes.h"

#include <QColor>
#include <QMap>
#include <QString>

class BarcodeItem;

// The whole editable state of a variable code, as the host's dialog edits
// it (the item's rotation and mirrors are not part of it).
struct BarcodeState
{
    BarcodeType codeType = BarcodeTypeQr;
    int symbology = 0;
    BarcodeMode mode = BarcodeModeStatic;
    QString data;
    QString filePath;
    QMap<int, QString> rowData;
    int rowOffset = 0;
    int currentRow = 0;
    double widthMM = 0.0;
    double heightMM = 0.0;
    QColor fgColor = Qt::black;
    QColor bgColor = Qt::transparent;
    QString fontFamily;
    double fontSizePt = 12.0;
    bool bold = false;
    bool italic = false;
    bool showHumanReadable = false;

    BarcodeState();
    BarcodeState(const BarcodeState &other);
    BarcodeState(BarcodeState &&other) noexcept;
    BarcodeState &operator=(const BarcodeState &other);
    BarcodeState &operator=(BarcodeState &&other) noexcept;
    ~BarcodeState();

    // Copies the item's state; nothing for a null item.
    void capture(const BarcodeItem *item);
    // Puts the state into the item; nothing for a null item.
    void apply(BarcodeItem *item) const;
};
