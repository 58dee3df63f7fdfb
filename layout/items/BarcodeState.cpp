/*
 * Copies a barcode item's content, look and size into a value and writes them back to an item.
 * Both directions use the item's public getters and setters and do nothing for a null item.
 * Position, rotation, mirroring and base size are not part of it, so apply() leaves them as they
 * are.
 */
#include "BarcodeState.h"

#include "BarcodeItem.h"

BarcodeState::BarcodeState() = default;
BarcodeState::BarcodeState(const BarcodeState &other) = default;
BarcodeState::BarcodeState(BarcodeState &&other) noexcept = default;
BarcodeState &BarcodeState::operator=(const BarcodeState &other) = default;
BarcodeState &BarcodeState::operator=(BarcodeState &&other) noexcept = default;
BarcodeState::~BarcodeState() = default;

void BarcodeState::capture(const BarcodeItem *item)
{
    if (!item)
        return;
    codeType = item->codeType();
    symbology = item->symbologyInt();
    mode = item->mode();
    data = item->data();
    filePath = item->filePath();
    rowData = item->rowDataMap();
    rowOffset = item->rowOffset();
    currentRow = item->currentRow();
    // The current size, not the base size, is what gets stored.
    widthMM = item->physicalWidthMM();
    heightMM = item->physicalHeightMM();
    fgColor = item->foregroundColor();
    bgColor = item->backgroundColor();
    fontFamily = item->fontFamily();
    fontSizePt = item->fontSizePt();
    bold = item->isBold();
    italic = item->isItalic();
    showHumanReadable = item->showHumanReadable();
}

void BarcodeState::apply(BarcodeItem *item) const
{
    if (!item)
        return;
    item->setType(codeType);
    item->setSymbology(symbology);
    item->setMode(mode);
    // A width or height of zero or less leaves the item at its present size.
    if (widthMM > 0 && heightMM > 0)
        item->setPhysicalSize(widthMM, heightMM);
    item->setForegroundColor(fgColor);
    item->setBackgroundColor(bgColor);
    item->setFontFamily(fontFamily);
    item->setFontSizePt(fontSizePt);
    item->setBold(bold);
    item->setItalic(italic);
    item->setShowHumanReadable(showHumanReadable);
    item->setData(data);
    item->setFilePath(filePath);
    if (rowData.isEmpty())
        item->clearRowData(); // no rows: no current row left over either
    else
        item->setRowDataMap(rowData);
    if (rowOffset >= 0 && rowOffset != item->rowOffset())
        item->setRowOffset(rowOffset);
    // Has to follow the rows, because setCurrentRow() ignores a row outside the map it finds.
    item->setCurrentRow(currentRow);
}
