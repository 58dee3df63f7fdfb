// Placeholders: the main window's print-road operations that the frame
// already calls (event dispatch, wiring, keys) before the print road of the
// window is built. Each body is a bridge, replaced when the road is built;
// this file then goes.
#include "TrelvoPrinterClassic.h"

#include "XLogger.h"

bool TrelvoPrinterClassic::printTestFile(int code)
{
    Q_UNUSED(code)
    return false;
}

void TrelvoPrinterClassic::onRipFileInfo(const TL_PRN_IMAGE_INFO &info, const QString &taskId)
{
    Q_UNUSED(info)
    Q_UNUSED(taskId)
}

void TrelvoPrinterClassic::onRipHeadData(const QString &name) { Q_UNUSED(name) }
void TrelvoPrinterClassic::appendPropertyPage() {}
void TrelvoPrinterClassic::onBtnPrintStartClicked() {}
void TrelvoPrinterClassic::onBtnPrintStopClicked() {}
void TrelvoPrinterClassic::onPrintTestFileButtonClicked() {}
void TrelvoPrinterClassic::onQREncodeClicked() {}
void TrelvoPrinterClassic::onBtnQRBrowseClicked() {}
void TrelvoPrinterClassic::onBtnQRCodeSetClicked() {}
void TrelvoPrinterClassic::onPrintFinished() {}
void TrelvoPrinterClassic::onPrintCancelhed() {}
void TrelvoPrinterClassic::onActionPrintStart() {}
void TrelvoPrinterClassic::onActionPrintPause() {}
void TrelvoPrinterClassic::onActionPrintStop() {}
bool TrelvoPrinterClassic::printRunning() const { return false; }
QString TrelvoPrinterClassic::printingTaskId() const { return QString(); }
bool TrelvoPrinterClassic::printPaused() const { return false; }
void TrelvoPrinterClassic::setPrintingRow(int row) { Q_UNUSED(row) }
bool TrelvoPrinterClassic::printStatistics(const QString &, QString *, QString *, QString *) const { return false; }
void TrelvoPrinterClassic::onPreviewModeChanged(int index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onTreeItemDoubleClicked(const QModelIndex &index) { Q_UNUSED(index) }
