#pragma once
#include "BarcodeTypes.h"

#include <QColor>
#include <QMap>
#include <QString>

// What the variable-code dialog hands to its caller, as its controls hold
// it: sizes in whole millimetres, the font size in whole points, the start
// row counted from 1 (0 and 1 both name the first row).
struct BarcodeDialogValues
{
    BarcodeType codeType = BarcodeTypeQr;
    int symbology = 58;
    BarcodeMode mode = BarcodeModeStatic;
    QString data = QStringLiteral("123");
    QString filePath;
    QMap<int, QString> rows;
    int widthMM = 30;
    int heightMM = 30;
    QColor foreground = Qt::black;
    QColor background = Qt::transparent;
    QString fontFamily;
    int fontSizePt = 12;
    bool bold = false;
    bool italic = false;
    bool showHumanReadable = false;
    int startRow = 0;
};
